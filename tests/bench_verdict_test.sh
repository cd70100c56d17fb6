#!/bin/sh
# The bench's verdicts under each awk a machine may have: the same words,
# and no file written (a bare > in awk's print is a redirection).
# Usage: bench_verdict_test.sh SOURCE_DIR
set -u
verdict=$1/bench/verdict.awk
passed=0
failed=0
ran=""
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
for awk in mawk gawk "busybox awk"; do
    set -- $awk
    command -v "$1" >/dev/null 2>&1 || continue
    ran="$ran $1"
    for case in "1.2 1.1 1.4 1.3|met, within the noise" "1.4 1.35 1.5 1.3|MISSED" "1.0 0.9 1.1 1.3|met" \
        "1.31 1.29 1.33 1.3|MISSED, within the noise"; do
        set -- ${case%|*}
        got=$($awk -v v="$1" -v l="$2" -v h="$3" -v t="$4" -f "$verdict")
        if [ "$got" = "${case#*|}" ]; then
            passed=$((passed + 1))
        else
            echo "FAILED: $awk on $1 [$2-$3] within $4: \"$got\", not \"${case#*|}\""
            failed=$((failed + 1))
        fi
    done
done
if [ -n "$(ls -A)" ]; then
    echo "FAILED: a verdict wrote files: $(ls -A)"
    failed=$((failed + 1))
fi
[ -n "$ran" ] || echo "no awk of mawk, gawk or busybox here"
echo "verdicts under:$ran"
echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
