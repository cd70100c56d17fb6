#!/bin/sh
# Asks before a step that cannot be undone: empties a folder only on a yes.
# Usage: confirm-delete.sh FOLDER
dir=${1:?usage: confirm-delete.sh FOLDER}
[ -d "$dir" ] || { echo "not a folder: $dir" >&2; exit 2; }
# The folder's full name, as the warning shows it, whatever it ends in.
dir=$(cd -- "$dir" && pwd) || exit 2
count=$(find "$dir" -mindepth 1 -maxdepth 1 | wc -l)

# panelmsg leaves the cursor hidden; give it back however the script ends.
trap '{ tput cnorm >/dev/tty; } 2>/dev/null' EXIT
# dash runs no EXIT trap when a signal ends it: end by exit, with the status
# the signal would have given.
trap 'exit 130' INT
trap 'exit 143' TERM

# If the warning cannot be shown (a name too long for the box), do not ask.
panelmsg con "Everything in this folder will be deleted:" "" "$dir" "" \
    "$count entries, and there is no undo." ||
    { echo "cannot show the warning; nothing deleted" >&2; exit 1; }
if yesno "Delete them"; then
    find "$dir" -mindepth 1 -maxdepth 1 -exec rm -rf -- {} +
    echo "Deleted."
else
    echo "Nothing was deleted."
fi
