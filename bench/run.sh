#!/bin/bash
# make bench: panelmsg's builds beside the floor (bench/floor.c), /bin/true,
# the hand-written writer (bench/relmove.c) and the programs a user would
# pick instead; yesno beside bash's read, dialog and whiptail. Each command
# runs under its own fresh 80 by 25 pseudo-terminal. Prints the tables and
# the targets with what they read; a target met or missed changes no exit
# status (the bench measures, it does not gate).
#   Usage: bench/run.sh BUILD STATIC_MUSL STATIC_GLIBC [UNHARDENED]
#   RUNS (1000), PEAKS (51), ASK_RUNS (100) and WAIT_RUNS (10) set the counts.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$1 musl=$2 glibc=$3 unhardened=${4:-}
runs=${RUNS:-1000} peaks=${PEAKS:-51} ask_runs=${ASK_RUNS:-100} wait_runs=${WAIT_RUNS:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

missing=""
for p in dialog whiptail strace valgrind localedef:locales; do
    command -v "${p%%:*}" >/dev/null || missing="$missing ${p#*:}"
done
[ -e /usr/include/vterm.h ] || missing="$missing libvterm-dev"
if [ -n "$missing" ]; then
    if [ "$(id -u)" = 0 ]; then
        apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >/dev/null
    else
        echo "missing:$missing; run: sudo apt-get update && sudo apt-get install -y --no-install-recommends$missing" >&2
        exit 1
    fi
fi
cc -O2 -o "$work/relmove" "$here/relmove.c"
cc -O2 -o "$work/ptybench" "$here/ptybench.c" -lvterm
cc -O2 -o "$work/stats" "$here/stats.c"
sh "$here/../tests/make_locales.sh" "$work/locales" 2>/dev/null

# Every timed run on one CPU, the last this shell may use: moved from CPU to
# CPU, runs meet caches and clock speeds that differ.
cpu=$(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' | tail -n 1 | sed 's/.*-//')
pinned=(taskset -c "$cpu")

# The 19-line message: its longest line has 70 characters.
lines=()
for i in $(seq 1 19); do
    lines+=("$(printf 'Line %02d of the message, of a common length' "$i")")
done
longest="The tenth line is the longest of them all, with seventy characters..."
lines[9]=$longest$(printf '%*s' $((70 - ${#longest})) "" | tr ' ' '.')
printf '%s\n' "${lines[@]}" >"$work/message19.txt"
text19=$(cat "$work/message19.txt")
[ "$(awk '{ if (length($0) > m) m = length($0) } END { print m }' "$work/message19.txt")" = 70 ]

export TERM=xterm LANG=C.UTF-8
unset LC_ALL LC_CTYPE

# The floors: panelmsg's own bytes for each message, kept in a program with
# no C library. Each floor is checked to send exactly those bytes.
make_floor() { # NAME ARGS...
    local name=$1
    shift
    "$work/ptybench" capture "$work/$name.bytes" "$build/panelmsg" "$@"
    { echo 'static const unsigned char bytes[] = {'
      od -An -v -tu1 "$work/$name.bytes" | tr -s ' \n' ',,' | sed 's/^,//; s/,$//'
      echo '};'; } >"$work/$name.h"
    cc -O2 -static -nostdlib -fno-pie -no-pie -fno-stack-protector -DFLOOR_BYTES="\"$work/$name.h\"" \
        -o "$work/$name" "$here/floor.c"
    "$work/ptybench" capture "$work/$name.sent" "$work/$name"
    cmp -s "$work/$name.bytes" "$work/$name.sent" || { echo "bench: $name sends other bytes" >&2; exit 1; }
}
make_floor floor con Hello
make_floor floor-19 con "${lines[@]}"

legacy=(LOCPATH="$work/locales")
names=(true floor relmove panelmsg panelmsg-glibc-static panelmsg-musl-static dialog whiptail
    floor-19 relmove-19 panelmsg-19-con panelmsg-19 panelmsg-19-glibc-static panelmsg-19-musl-static
    panelmsg-19-c panelmsg-19-latin1 panelmsg-19-koi8r panelmsg-19-eucjp dialog-19 whiptail-19)
if [ -n "$unhardened" ]; then
    names+=(unhardened)
fi
argv_of() {
    case $1 in
        true) printf '%s\0' /bin/true ;;
        floor | floor-19) printf '%s\0' "$work/$1" ;;
        relmove) printf '%s\0' "$work/relmove" Hello ;;
        relmove-19) printf '%s\0' "$work/relmove" "${lines[@]}" ;;
        panelmsg) printf '%s\0' "$build/panelmsg" con Hello ;;
        panelmsg-glibc-static) printf '%s\0' "$glibc/panelmsg" con Hello ;;
        panelmsg-musl-static) printf '%s\0' "$musl/panelmsg" con Hello ;;
        dialog) printf '%s\0' dialog --infobox Hello 0 0 ;;
        whiptail) printf '%s\0' whiptail --infobox Hello 7 15 ;;
        # The lines as arguments, as relmove takes them; then from the file.
        panelmsg-19-con) printf '%s\0' "$build/panelmsg" con "${lines[@]}" ;;
        panelmsg-19) printf '%s\0' "$build/panelmsg" "$work/message19.txt" ;;
        panelmsg-19-glibc-static) printf '%s\0' "$glibc/panelmsg" "$work/message19.txt" ;;
        panelmsg-19-musl-static) printf '%s\0' "$musl/panelmsg" "$work/message19.txt" ;;
        # The file under other locales: what each charset costs.
        panelmsg-19-c) printf '%s\0' LANG=C "$build/panelmsg" "$work/message19.txt" ;;
        panelmsg-19-latin1) printf '%s\0' "${legacy[@]}" LANG=de_DE.ISO-8859-1 "$build/panelmsg" "$work/message19.txt" ;;
        panelmsg-19-koi8r) printf '%s\0' "${legacy[@]}" LANG=ru_RU.KOI8-R "$build/panelmsg" "$work/message19.txt" ;;
        panelmsg-19-eucjp) printf '%s\0' "${legacy[@]}" LANG=ja_JP.EUC-JP "$build/panelmsg" "$work/message19.txt" ;;
        dialog-19) printf '%s\0' dialog --infobox "$text19" 0 0 ;;
        whiptail-19) printf '%s\0' whiptail --infobox "$text19" 23 78 ;;
        unhardened) printf '%s\0' "$unhardened/panelmsg" con Hello ;;
    esac
}
floor_of() { case $1 in *-19*) echo floor-19 ;; *) echo floor ;; esac; }

bench_args=()
for name in "${names[@]}"; do
    mapfile -d '' -t argv < <(argv_of "$name")
    bench_args+=(-- "$name" "${argv[@]}")
done
"${pinned[@]}" "$work/ptybench" time "$runs" "$peaks" "$work/cpu" "${bench_args[@]}" >"$work/times"
pairs=()
for name in "${names[@]}"; do pairs+=("$name/$(floor_of "$name")"); done
pairs+=(panelmsg/relmove panelmsg-19-con/relmove-19 panelmsg-19-latin1/panelmsg-19-c panelmsg-19-koi8r/panelmsg-19-c)
[ -z "$unhardened" ] || pairs+=(unhardened/panelmsg)
"$work/stats" "$work/cpu" "${pairs[@]}" >"$work/ratios"
row() { awk -v n="$1" '$1 == n' "$2"; } # the line of NAME in FILE

# What each run does, from one traced run apiece: its bytes, writes and
# system calls (strace), and the instructions of its own work, from main on
# (callgrind; "-" where main is not among the program's symbols).
for name in "${names[@]}"; do
    mapfile -d '' -t argv < <(argv_of "$name")
    env=()
    while [[ ${argv[0]} == *=* ]]; do env+=("${argv[0]}"); argv=("${argv[@]:1}"); done
    env "${env[@]}" "$work/ptybench" once strace -f -qq -s 0 -o "$work/s.$name" "${argv[@]}" || true
    env "${env[@]}" "$work/ptybench" once valgrind --tool=callgrind --toggle-collect=main \
        --callgrind-out-file="$work/cg.$name" "${argv[@]}" || true
    calls=$(grep -cvE '^([0-9]+ +)?(\+\+\+|---)|resumed>' "$work/s.$name" || true)
    writes=$(grep -cE '^([0-9]+ +)?(write|writev)\(' "$work/s.$name" || true)
    bytes=$(sed -nE 's/^([0-9]+ +)?(write|writev)\(.*\) += ([0-9]+)$/\3/p' "$work/s.$name" | awk '{s+=$1} END {print s+0}')
    own=$(sed -n 's/^summary: //p' "$work/cg.$name" 2>/dev/null | head -n 1)
    [ -n "$own" ] && [ "$own" != 0 ] || own=-
    # On the wire: the terminal's output processing sends each line feed as
    # CR LF (onlcr), so a line feed costs two bytes there.
    env "${env[@]}" "$work/ptybench" capture "$work/w.$name" "${argv[@]}" || true
    wire=$(($(wc -c <"$work/w.$name") + $(tr -cd '\n' <"$work/w.$name" | wc -c)))
    echo "$name $bytes $writes $calls $own $wire" >>"$work/traced"
done

printf '%-25s %8s %22s %9s %8s %6s %6s %6s %8s %6s %8s\n' command "CPU µs" "×floor [95 %]" "own Ir" "wall µs" \
    bytes wire writes syscalls faults "peak KiB"
for name in "${names[@]}"; do
    read -r _ cpu wall faults kib < <(row "$name" "$work/times")
    read -r _ ratio low high < <(row "$name/$(floor_of "$name")" "$work/ratios")
    read -r _ bytes writes calls own wire < <(row "$name" "$work/traced")
    printf '%-25s %8.1f %7.3f [%.3f-%.3f] %9s %8.1f %6d %6d %6d %8d %6d %8d\n' "$name" "$cpu" "$ratio" "$low" "$high" \
        "$own" "$wall" "$bytes" "$wire" "$writes" "$calls" "$faults" "$kib"
done
printf '\nCPU, wall and faults: medians of %d runs of each, the commands taking turns run by run;\n' "$runs"
printf 'CPU is user+system time from wait4; ×floor is its ratio to the floor for the same message,\n'
printf 'with the 95 %% interval of a bootstrap over the rounds; peak is the median VmHWM at exit of %d runs.\n' "$peaks"
printf 'The intervals are those of this run alone: whole runs on other days spread about three times\n'
printf 'as wide, so a ratio within a few hundredths of a limit is within the noise either way.\n'
printf 'bytes are those written, wire those the terminal receives (each line feed sent as CR LF).\n'

# The targets, with what they read: met or missed by the median, and said
# when the interval reaches across the limit.
verdict() { # VALUE LOW HIGH LIMIT
    awk -v v="$1" -v l="$2" -v h="$3" -v t="$4" -f "$here/verdict.awk"
}

# yesno beside bash's own one-key question, dialog and whiptail, at the
# terminal and with the output through tee: from the key to what shows next
# (yesno's echo), and to the terminal given back.
ask=()
add_ask() { # NAME PROMPT KEY CMD... ; then the same through | tee
    local name=$1 prompt=$2 key=$3
    shift 3
    ask+=(-- "$name" "$prompt" "$key" "$@")
    ask+=(-- "$name|tee" "$prompt" "$key" /bin/sh -c '"$@" | tee "$0"' "$work/tee.log" "$@")
}
add_ask yesno "Continue? (Y/N): " y "$build/yesno" Continue
add_ask yesno-musl-static "Continue? (Y/N): " y "$musl/yesno" Continue
add_ask bash-read "Continue? (Y/N): " y /bin/bash -c 'read -r -n1 -p "Continue? (Y/N): " a; echo'
add_ask dialog Continue y dialog --yesno Continue 0 0
add_ask whiptail Continue $'\r' whiptail --yesno Continue 8 30
"${pinned[@]}" "$work/ptybench" ask "$ask_runs" "$work/echo" "$work/end" "${ask[@]}" >"$work/prompt"
mapfile -t asked < <(awk '{print $1}' "$work/prompt")
"$work/stats" "$work/echo" "${asked[@]}" >"$work/echo.stats"
"$work/stats" "$work/end" "${asked[@]}" >"$work/end.stats"
printf '\n%-25s %12s %24s %24s\n' question "to prompt µs" "key to echo µs [95 %]" "key to end µs [95 %]"
for name in "${asked[@]}"; do
    read -r _ prompt < <(row "$name" "$work/prompt")
    read -r _ echo elow ehigh < <(row "$name" "$work/echo.stats")
    read -r _ end low high < <(row "$name" "$work/end.stats")
    printf '%-25s %12.1f %9.1f [%.1f-%.1f] %9.1f [%.1f-%.1f]\n' "$name" "$prompt" "$echo" "$elow" "$ehigh" \
        "$end" "$low" "$high"
done
printf '\nmedians of %d questions each, taking turns; the key typed 20 ms after the prompt shows.\n' "$ask_runs"
printf 'yesno ends half a second after its key, as an Enter typed by habit in that time is the\n'
printf "answer's and never reaches the shell; dialog takes y, whiptail Enter.\n"

# How long yesno holds the terminal once its answer is known, or once none
# can come: with nobody typing (the clock from the prompt), with a key (from
# the key), and on a terminal that never answers a cursor report (@silent).
waits=()
add_wait() { # NAME KEY FIGURE-MS CMD...
    local name=$1 key=$2 figure=$3
    shift 3
    waits+=(-- "$name" "Continue? (Y/N): " "$key" "$@")
    figures+=("$name $figure")
}
figures=()
tee_to=(/bin/sh -c '"$@" | tee "$0"' "$work/tee.log")
add_wait default-at-once "" 10 "$build/yesno" Continue --timeout 0 --default y
add_wait timeout-1 "" 1050 "$build/yesno" Continue --timeout 1
add_wait typed y 550 "$build/yesno" Continue
add_wait "tee@silent" y 1000 "${tee_to[@]}" "$build/yesno" Continue
add_wait "timeout-3|tee@silent" "" 3050 "${tee_to[@]}" "$build/yesno" Continue --timeout 3
"${pinned[@]}" "$work/ptybench" ask "$wait_runs" "$work/wait.echo" "$work/wait.end" "${waits[@]}" >/dev/null
"$work/stats" "$work/wait.end" $(printf '%s\n' "${figures[@]}" | awk '{print $1}') >"$work/wait.stats"
printf '\n%-25s %26s %10s\n' wait "to the end ms [95 %]" "figure ms"
for line in "${figures[@]}"; do
    read -r name figure <<<"$line"
    read -r _ end low high < <(row "$name" "$work/wait.stats" |
        awk '{ printf "%s %.1f %.1f %.1f\n", $1, $2 / 1000, $3 / 1000, $4 / 1000 }')
    printf '%-25s %10.1f [%.1f-%.1f] %10s  %s\n' "$name" "$end" "$low" "$high" "$figure" \
        "$(verdict "$end" "$low" "$high" "$figure")"
done
printf '\nmedians of %d runs each, taking turns. Nobody typing: from the prompt; typed: from the\n' "$wait_runs"
printf 'key, whose Enter by habit is waited for half a second; @silent: no cursor report comes.\n'

target() { # TEXT PAIR LIMIT FILE
    read -r _ value low high < <(row "$2" "$4")
    printf '  %-58s %8.3f [%.3f-%.3f]  %s\n' "$1 (within $3)" "$value" "$low" "$high" \
        "$(verdict "$value" "$low" "$high" "$3")"
}
echo
echo targets:
target "static musl panelmsg, Hello, × the floor" panelmsg-musl-static/floor 1.15 "$work/ratios"
target "static musl panelmsg, 19 lines, × the floor" panelmsg-19-musl-static/floor-19 1.3 "$work/ratios"
target "ISO-8859-1 × the C locale, 19 lines" panelmsg-19-latin1/panelmsg-19-c 1.05 "$work/ratios"
target "KOI8-R × the C locale, 19 lines" panelmsg-19-koi8r/panelmsg-19-c 1.05 "$work/ratios"
target "panelmsg, Hello, × relmove" panelmsg/relmove 1.05 "$work/ratios"
target "panelmsg, 19 lines, × relmove" panelmsg-19-con/relmove-19 1.05 "$work/ratios"
read -r _ echo elow ehigh < <(row yesno "$work/echo.stats")
printf '  %-58s %8.1f [%.1f-%.1f]  %s\n' "yesno's key to echo at a terminal, µs (within 1000)" "$echo" "$elow" "$ehigh" \
    "$(verdict "$echo" "$elow" "$ehigh" 1000)"
awk '$1 == "panelmsg" || $1 == "panelmsg-19-con" || $1 == "relmove" || $1 == "relmove-19" { b[$1] = $2; w[$1] = $3 }
    END { printf "  %-58s %8s\n", "bytes (no more than relmove), Hello and 19 lines",
              b["panelmsg"] "/" b["relmove"] " " b["panelmsg-19-con"] "/" b["relmove-19"]
          printf "  %-58s %8s\n", "writes to the terminal (one), Hello and 19 lines", w["panelmsg"] " " w["panelmsg-19-con"] }' \
    "$work/traced"
if [ -n "$unhardened" ]; then
    read -r _ value low high < <(row unhardened/panelmsg "$work/ratios")
    printf '  %-58s %8.3f [%.3f-%.3f]\n' "(beside them) unhardened × hardened, Hello" "$value" "$low" "$high"
fi
