#!/bin/sh
# Asks before a step that cannot be undone: empties a folder only on a yes.
# Usage: confirm-delete.sh FOLDER
# Status: 0 deleted; 1 not everything deleted; 2 the person said no;
# 3 refused (no folder, or one it cannot show), nothing asked.
# It acts only on the folder its box shows, and refuses whatever it cannot
# show or reach whole.
refuse() { echo "$1; nothing deleted" >&2; exit 3; }
case ${1-} in
*[![:space:]]*) ;;
*) echo "usage: confirm-delete.sh FOLDER" >&2; exit 3 ;;
esac
for program in panelmsg yesno; do
    command -v "$program" >/dev/null 2>&1 || refuse "$program not found on PATH"
done
[ -d "$1" ] || refuse "not a folder: $1"
# The folder's full name, as the warning shows it and as it is emptied: the
# folder itself, not a link to it, whatever the name ends in.
dir=$(cd -- "$1" && pwd -P) || refuse "cannot reach the folder $1"
# The root only when it was named so.
[ "$dir" != / ] || [ "$1" = / ] || refuse "$1 is the root folder /; name it so to empty it"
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
[ $# -le 15 ] || refuse "the folder's name is too long to show in the box"

# panelmsg leaves the cursor hidden; give it back however the script ends.
trap '{ tput cnorm >/dev/tty; } 2>/dev/null' EXIT
# dash runs no EXIT trap when a signal ends it: end by exit, with the status
# the signal would have given.
trap 'exit 130' INT
trap 'exit 143' TERM

# If the warning cannot be shown, do not ask.
panelmsg con "Everything in this folder will be deleted:" "" "$@" "" \
    "$count entries, and there is no undo." ||
    refuse "the warning could not be shown"
if ! yesno "Delete them"; then
    echo "Nothing was deleted."
    exit 2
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
