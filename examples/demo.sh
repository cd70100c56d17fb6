#!/bin/sh
# Shows a message in a box, asks whether to go on, and branches on the answer:
# the way a batch script uses panelmsg and yesno.
# Usage: demo.sh [FOLDER]  (the folder that holds the programs; without it
# they are taken from PATH, or from beside this script)
HERE=$(dirname "$0")
if [ -n "$1" ]; then
    PATH=$1:$PATH
elif ! command -v panelmsg >/dev/null 2>&1; then
    PATH=$HERE:$PATH
fi

# panelmsg leaves the cursor hidden, as scripts that go on drawing expect;
# this one is done with the screen, so it shows the cursor again however it
# ends, on the terminal and never into a log.
trap '{ tput cnorm >/dev/tty; } 2>/dev/null' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

panelmsg "$HERE/message.txt" || exit 1
if yesno "Start the backup now"; then
    echo "Answer was yes: the script takes its yes branch."
else
    echo "Answer was no: the script takes its no branch."
fi
