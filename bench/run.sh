#!/bin/bash
# make bench: panelmsg beside /bin/true, the floor (bench/floor.c) and the
# programs a user would pick instead, each run under its own fresh 80 by 25
# pseudo-terminal. Prints one table; ends non-zero when panelmsg misses a
# target.  Usage: bench/run.sh [BUILD_DIR]   (RUNS and BATCHES to override)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/release}
runs=${RUNS:-40}
batches=${BATCHES:-31}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

missing=""
for p in dialog whiptail strace; do command -v "$p" >/dev/null || missing="$missing $p"; done
if [ -n "$missing" ]; then
    if [ "$(id -u)" = 0 ]; then
        apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >/dev/null
    else
        echo "missing:$missing; run: sudo apt-get install -y$missing" >&2
        exit 1
    fi
fi
cc -O2 -o "$work/floor" "$here/floor.c"
cc -O2 -o "$work/relmove" "$here/relmove.c"
cc -O2 -o "$work/ptybench" "$here/ptybench.c"

# The 19-line message: its longest line has 70 characters.
lines=()
for i in $(seq 1 19); do
    lines+=("$(printf 'Line %02d of the message, of a common length' "$i")")
done
longest="The tenth line is the longest of them all, with seventy characters..."
lines[9]=$longest$(printf '%*s' $((70 - ${#longest})) "" | tr ' ' '.')
printf '%s\n' "${lines[@]}" >"$work/message19.txt"
text19=$(cat "$work/message19.txt")

export TERM=xterm LANG=C.UTF-8
unset LC_ALL LC_CTYPE
names=(true floor relmove panelmsg dialog whiptail floor-19 relmove-19 panelmsg-19 dialog-19 whiptail-19)
argv_of() {
    case $1 in
        true) printf '%s\0' /bin/true ;;
        floor) printf '%s\0' "$work/floor" Hello ;;
        relmove) printf '%s\0' "$work/relmove" Hello ;;
        panelmsg) printf '%s\0' "$build/panelmsg" con Hello ;;
        dialog) printf '%s\0' dialog --infobox Hello 0 0 ;;
        whiptail) printf '%s\0' whiptail --infobox Hello 7 15 ;;
        floor-19) printf '%s\0' "$work/floor" "${lines[@]}" ;;
        relmove-19) printf '%s\0' "$work/relmove" "${lines[@]}" ;;
        panelmsg-19) printf '%s\0' "$build/panelmsg" "$work/message19.txt" ;;
        dialog-19) printf '%s\0' dialog --infobox "$text19" 0 0 ;;
        whiptail-19) printf '%s\0' whiptail --infobox "$text19" 23 78 ;;
    esac
}
[ "$(awk '{ if (length($0) > m) m = length($0) } END { print m }' "$work/message19.txt")" = 70 ]

bench_args=()
for name in "${names[@]}"; do
    mapfile -d '' -t argv < <(argv_of "$name")
    bench_args+=(-- "$name" "${argv[@]}")
done
"$work/ptybench" "$runs" "$batches" "${bench_args[@]}" >"$work/times"

printf '%-12s %10s %8s %8s %7s %7s %9s %9s\n' command "µs/run" "×true" "×floor" bytes writes syscalls "peak KiB"
for name in "${names[@]}"; do
    mapfile -d '' -t argv < <(argv_of "$name")
    "$work/ptybench" once strace -f -qq -e trace=write,writev -o "$work/w.$name" "${argv[@]}" || true
    "$work/ptybench" once strace -f -qq -c -o "$work/c.$name" "${argv[@]}" || true
    writes=$(grep -cE '^([0-9]+ +)?(write|writev)\(' "$work/w.$name" || true)
    bytes=$(sed -nE 's/^([0-9]+ +)?(write|writev)\(.*\) += ([0-9]+)$/\3/p' "$work/w.$name" | awk '{s+=$1} END {print s+0}')
    calls=$(awk '$NF == "total" {print $(NF-2) ~ /^[0-9]+$/ && $(NF-1) ~ /^[0-9]+$/ ? $(NF-2) : $(NF-1)}' "$work/c.$name")
    read -r _ us kib < <(grep "^$name " "$work/times")
    echo "$name $us $kib $bytes $writes $calls" >>"$work/rows"
done
awk -v runs="$runs" -v batches="$batches" '
    { name[NR] = $1; us[NR] = $2; kib[NR] = $3; bytes[NR] = $4; writes[NR] = $5; calls[NR] = $6; at[$1] = NR }
    END {
        t = us[at["true"]]
        for (i = 1; i <= NR; i++) {
            f = us[at[name[i] ~ /-19$/ ? "floor-19" : "floor"]]
            printf "%-12s %10.1f %8.2f %8.2f %7d %7d %9d %9d\n", name[i], us[i], us[i] / t, us[i] / f, bytes[i], writes[i], calls[i], kib[i]
        }
        printf "\nmedian of %d batches of %d runs each, commands taking turns batch by batch\n", batches, runs
        fail = 0
        for (k = 0; k < 2; k++) {
            p = at[k ? "panelmsg-19" : "panelmsg"]; f = at[k ? "floor-19" : "floor"]; m = at[k ? "relmove-19" : "relmove"]
            ok1 = us[p] <= 1.05 * us[f]; ok2 = bytes[p] <= bytes[m]; ok3 = writes[p] == 1; ok4 = kib[p] <= 1.2 * kib[at["true"]]
            printf "%-12s time %.3f x floor (target 1.05) %s; bytes %d vs relmove %d %s; writes %d %s; peak %.2f x true (target 1.2) %s\n",
                name[p], us[p] / us[f], ok1 ? "ok" : "MISSED", bytes[p], bytes[m], ok2 ? "ok" : "MISSED",
                writes[p], ok3 ? "ok" : "MISSED", kib[p] / kib[at["true"]], ok4 ? "ok" : "MISSED"
            if (!(ok1 && ok2 && ok3 && ok4)) fail = 1
        }
        exit fail
    }' "$work/rows"
