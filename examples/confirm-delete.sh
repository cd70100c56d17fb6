#!/bin/sh
# Asks before a step that cannot be undone: empties a folder only on a yes.
# Usage: confirm-delete.sh FOLDER
dir=${1:?usage: confirm-delete.sh FOLDER}
[ -d "$dir" ] || { echo "not a folder: $dir; nothing deleted" >&2; exit 2; }
# The folder's full name, as the warning shows it, whatever it ends in.
dir=$(cd -- "$dir" && pwd) || exit 2
count=$(find "$dir" -mindepth 1 -maxdepth 1 | wc -l)

# The name as lines of at most 74 bytes (so at most 74 cells of the box),
# broken after a / where one is, never inside a character.
break_name() {
    printf '%s\n' "$1" | LC_ALL=C awk '{
        s = $0
        while (length(s) > 74) {
            cut = 0
            for (i = 74; i > 0; i--)
                if (substr(s, i, 1) == "/") { cut = i; break }
            if (cut == 0)
                for (cut = 74; cut > 1 && substr(s, cut + 1, 1) ~ /[\200-\277]/; cut--) ;
            print substr(s, 1, cut)
            s = substr(s, cut + 1)
        }
        print s
    }'
}
set --
while IFS= read -r line; do set -- "$@" "$line"; done <<EOF
$(break_name "$dir")
EOF
if [ $# -gt 15 ]; then
    echo "the folder's name is too long to show in the box; nothing deleted" >&2
    exit 1
fi

# panelmsg leaves the cursor hidden; give it back however the script ends.
trap '{ tput cnorm >/dev/tty; } 2>/dev/null' EXIT
# dash runs no EXIT trap when a signal ends it: end by exit, with the status
# the signal would have given.
trap 'exit 130' INT
trap 'exit 143' TERM

# If the warning cannot be shown, do not ask.
panelmsg con "Everything in this folder will be deleted:" "" "$@" "" \
    "$count entries, and there is no undo." ||
    { echo "cannot show the warning (a line wider than the box); nothing deleted" >&2; exit 1; }
if ! yesno "Delete them"; then
    echo "Nothing was deleted."
    exit 0
fi
# Everything in it, hidden entries and subfolders too; the folder stays.
find "$dir" -mindepth 1 -maxdepth 1 -exec rm -rf -- {} +
# Said "Deleted." only when nothing is left.
if [ -n "$(find "$dir" -mindepth 1 -maxdepth 1 | head -n 1)" ]; then
    echo "Not everything was deleted. Still in $dir:"
    ls -A -- "$dir"
    exit 1
fi
echo "Deleted."
