#!/bin/sh
# Shows a message in a box, asks whether to go on, and branches on the answer:
# the way a batch script uses panelmsg and yesno.
BIN=${1:-/usr/bin}
HERE=$(dirname "$0")

"$BIN/panelmsg" "$HERE/message.txt" || exit 1
if "$BIN/yesno" "Start the backup now"; then
    echo "Answer was yes: the script takes its yes branch."
else
    echo "Answer was no: the script takes its no branch."
fi
# panelmsg leaves the cursor hidden, as scripts that go on drawing expect;
# this one is done with the screen, so it shows the cursor again.
tput cnorm 2>/dev/null || true
