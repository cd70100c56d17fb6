#!/bin/bash
# make bench: panelmsg beside /bin/true, the floor (bench/floor.c) and the
# programs a user would pick instead, each run under its own fresh 80 by 25
# pseudo-terminal. Prints one table; ends non-zero when panelmsg misses a
# target.  Usage: bench/run.sh [BUILD_DIR [UNHARDENED_BUILD_DIR]]   (RUNS to
# override). The second build, made without the hardening flags, shows what
# they cost.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/release}
unhardened=${2:-}
runs=${RUNS:-1000}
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

# Every timed run on one CPU, the last this shell may use: moved from CPU to
# CPU, runs meet caches and clock speeds that differ, and the ratios between
# the commands moved by two per cent from one bench to the next.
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

export TERM=xterm LANG=C.UTF-8
unset LC_ALL LC_CTYPE
names=(true floor relmove relmove-again panelmsg dialog whiptail floor-19 relmove-19 relmove-19-again panelmsg-19-con
    panelmsg-19 dialog-19 whiptail-19 panelmsg-19-latin1 panelmsg-19-eucjp)
if [ -n "$unhardened" ]; then
    names+=(unhardened unhardened-19)
fi
argv_of() {
    case $1 in
        true) printf '%s\0' /bin/true ;;
        floor) printf '%s\0' "$work/floor" Hello ;;
        # The same program as a command of its own: how far apart two
        # medians of one program read, the resolution of every ratio.
        relmove | relmove-again) printf '%s\0' "$work/relmove" Hello ;;
        panelmsg) printf '%s\0' "$build/panelmsg" con Hello ;;
        dialog) printf '%s\0' dialog --infobox Hello 0 0 ;;
        whiptail) printf '%s\0' whiptail --infobox Hello 7 15 ;;
        floor-19) printf '%s\0' "$work/floor" "${lines[@]}" ;;
        relmove-19 | relmove-19-again) printf '%s\0' "$work/relmove" "${lines[@]}" ;;
        # The lines as arguments, as relmove takes them; then from the file.
        panelmsg-19-con) printf '%s\0' "$build/panelmsg" con "${lines[@]}" ;;
        panelmsg-19) printf '%s\0' "$build/panelmsg" "$work/message19.txt" ;;
        dialog-19) printf '%s\0' dialog --infobox "$text19" 0 0 ;;
        whiptail-19) printf '%s\0' whiptail --infobox "$text19" 23 78 ;;
        # Under legacy charsets: the converter's cost.
        panelmsg-19-latin1) printf '%s\0' LANG=de_DE.ISO-8859-1 "$build/panelmsg" "$work/message19.txt" ;;
        panelmsg-19-eucjp) printf '%s\0' LANG=ja_JP.EUC-JP "$build/panelmsg" "$work/message19.txt" ;;
        # Without the hardening flags: what they cost.
        unhardened) printf '%s\0' "$unhardened/panelmsg" con Hello ;;
        unhardened-19) printf '%s\0' "$unhardened/panelmsg" "$work/message19.txt" ;;
    esac
}
[ "$(awk '{ if (length($0) > m) m = length($0) } END { print m }' "$work/message19.txt")" = 70 ]

bench_args=()
for name in "${names[@]}"; do
    mapfile -d '' -t argv < <(argv_of "$name")
    bench_args+=(-- "$name" "${argv[@]}")
done
"${pinned[@]}" "$work/ptybench" "$runs" "${bench_args[@]}" >"$work/times"

# yesno beside bash's own one-key question: from the start to the prompt on
# the terminal, and from a key to the end.
"${pinned[@]}" "$work/ptybench" ask 100 "Continue? (Y/N): " -- yesno "$build/yesno" Continue \
    -- bash-read /bin/bash -c 'read -r -n1 -p "Continue? (Y/N): " a; echo' >"$work/ask"
printf '%-19s %16s %14s\n' question "to prompt µs" "key to end µs"
while read -r name prompt end; do printf '%-19s %16.1f %14.1f\n' "$name" "$prompt" "$end"; done <"$work/ask"
echo

printf '%-19s %8s %15s %9s %8s %6s %6s %8s %6s %8s\n' command "CPU µs" "p10-p90" "×relmove" "wall µs" bytes writes syscalls faults "peak KiB"
for name in "${names[@]}"; do
    mapfile -d '' -t argv < <(argv_of "$name")
    case ${argv[0]} in *=*) env=("${argv[0]}"); argv=("${argv[@]:1}") ;; *) env=() ;; esac
    env "${env[@]}" "$work/ptybench" once strace -f -qq -e trace=write,writev -o "$work/w.$name" "${argv[@]}" || true
    env "${env[@]}" "$work/ptybench" once strace -f -qq -c -o "$work/c.$name" "${argv[@]}" || true
    writes=$(grep -cE '^([0-9]+ +)?(write|writev)\(' "$work/w.$name" || true)
    bytes=$(sed -nE 's/^([0-9]+ +)?(write|writev)\(.*\) += ([0-9]+)$/\3/p' "$work/w.$name" | awk '{s+=$1} END {print s+0}')
    calls=$(awk '$NF == "total" {print $(NF-2) ~ /^[0-9]+$/ && $(NF-1) ~ /^[0-9]+$/ ? $(NF-2) : $(NF-1)}' "$work/c.$name")
    read -r _ cpu p10 p90 wall faults kib < <(grep "^$name " "$work/times")
    echo "$name $cpu $p10 $p90 $wall $faults $kib $bytes $writes $calls" >>"$work/rows"
done
awk -v runs="$runs" '
    { name[NR] = $1; cpu[NR] = $2; p10[NR] = $3; p90[NR] = $4; wall[NR] = $5; faults[NR] = $6; kib[NR] = $7
      bytes[NR] = $8; writes[NR] = $9; calls[NR] = $10; at[$1] = NR }
    END {
        for (i = 1; i <= NR; i++) {
            m = at[name[i] ~ /-19/ ? "relmove-19" : "relmove"]
            printf "%-19s %8.1f %7.1f-%-7.1f %9.3f %8.1f %6d %6d %8d %6d %8d\n", name[i], cpu[i], p10[i], p90[i],
                cpu[i] / cpu[m], wall[i], bytes[i], writes[i], calls[i], faults[i], kib[i]
        }
        printf "\nmedians (p10-p90 for CPU) of %d runs of each, the commands taking turns run by run;\n", runs
        printf "CPU is user+system time from wait4, peak the program'"'"'s own VmHWM at exit\n"
        printf "relmove as a second command reads %.3f and %.3f x itself: the ratios resolve no finer\n",
            cpu[at["relmove-again"]] / cpu[at["relmove"]], cpu[at["relmove-19-again"]] / cpu[at["relmove-19"]]
        fail = 0
        # The two messages as relmove takes them are the targets; the file
        # (which relmove does not read) is shown beside them.
        split("panelmsg panelmsg-19-con panelmsg-19", targets, " ")
        for (k = 1; k <= 3; k++) {
            p = at[targets[k]]; m = at[k > 1 ? "relmove-19" : "relmove"]
            ok1 = cpu[p] <= 1.05 * cpu[m]; ok2 = bytes[p] <= bytes[m]; ok3 = writes[p] == 1; ok5 = kib[p] <= kib[m]
            printf "%-15s CPU %.3f x relmove (within 1.05) %s; bytes %d vs %d %s; writes %d %s; peak %d vs %d KiB %s; faults %d vs %d%s\n",
                name[p], cpu[p] / cpu[m], ok1 ? "ok" : "MISSED", bytes[p], bytes[m], ok2 ? "ok" : "MISSED",
                writes[p], ok3 ? "ok" : "MISSED", kib[p], kib[m], ok5 ? "ok" : "MISSED", faults[p], faults[m],
                k < 3 ? "" : " (beside the targets)"
            if (k < 3 && !(ok1 && ok2 && ok3 && ok5)) fail = 1
        }
        exit fail
    }' "$work/rows"
