#!/bin/sh
# Shows a message file kept from an old DOS system: code page 437 text with
# CR LF line ends and a Ctrl-Z at the end. Its accents, currency signs and
# block characters show as they did there.
# The script ends here, so it shows the cursor panelmsg hid.
trap '{ tput cnorm >/dev/tty; } 2>/dev/null' EXIT
# dash runs no EXIT trap when a signal ends it: end by exit, with the status
# the signal would have given.
trap 'exit 130' INT
trap 'exit 143' TERM
panelmsg "$(dirname "$0")/WELCOME.MSG"
