#!/bin/sh
# A short flow of several messages and questions, as a setup script runs it.
# It only reports what it would do.

# panelmsg leaves the cursor hidden; give it back however the script ends.
trap '{ tput cnorm >/dev/tty; } 2>/dev/null' EXIT
# dash runs no EXIT trap when a signal ends it: end by exit, with the status
# the signal would have given.
trap 'exit 130' INT
trap 'exit 143' TERM
panelmsg con "Setup of the office printer" "" \
    "Three short questions follow." "Answer each with Y or N." || exit 1
yesno "Go on" || { echo "Setup cancelled."; exit 1; }

if yesno "Is the printer switched on and connected"; then
    panelmsg con "Good." "" "The printer will be added as the default printer."
else
    panelmsg con "Switch the printer on and connect its cable," "then run this setup again."
    exit 1
fi

if yesno "Print a test page"; then
    testpage=yes
else
    testpage=no
fi
panelmsg con "Setup is done." "" "Default printer: yes" "Test page: $testpage"
