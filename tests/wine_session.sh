#!/bin/sh
# The wine session the Windows tests run in: "start PREFIX" makes the prefix
# when it is missing (quietly, about 9 s) and starts a wineserver that stays
# up between runs, so that each run takes a tenth of a second instead of
# one and a half; "stop PREFIX" ends it and waits until it has gone.
set -eu
action=$1
export WINEPREFIX=$2 WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# The folder newer wines keep the session's sockets in (the tests set the same).
export XDG_RUNTIME_DIR=$WINEPREFIX/run
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY
case $action in
start)
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wine wineboot -i >/dev/null 2>&1
        wineserver -w
    fi
    # Detached from the caller's output, which would otherwise stay open. A
    # server already up for this prefix refuses to start again, and serves.
    wineserver -p </dev/null >/dev/null 2>&1 || true
    ;;
stop)
    wineserver -k 2>/dev/null || true
    wineserver -w
    ;;
esac
