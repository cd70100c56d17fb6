#!/bin/sh
# Building as new users do, where the machine is not this one: without
# Debian's package tools (Fedora, Arch, Alpine, macOS, the BSDs), and with a
# compiler that takes a hardening flag only to warn that it does nothing.
# Usage: build_test.sh SOURCE_DIR SCRATCH_DIR
set -u
src=$1
scratch=$2
passed=0
failed=0
check() { # name, then a command that must succeed
    name=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        echo "FAILED: $name"
        failed=$((failed + 1))
    fi
}
rm -rf "$scratch"
mkdir -p "$scratch/bin"

# Every command on PATH but dpkg's and apt's.
IFS=:
for dir in $PATH; do
    for cmd in "$dir"/*; do
        name=${cmd##*/}
        case $name in dpkg* | apt*) continue ;; esac
        [ -x "$cmd" ] && [ ! -e "$scratch/bin/$name" ] && ln -s "$cmd" "$scratch/bin/$name"
    done
done
unset IFS

no_debian() {
    PATH=$scratch/bin make -s -C "$src" BUILD="$scratch/nodeb" demo </dev/null >"$scratch/demo.log" 2>&1 &&
        grep -q "Start the backup now? (Y/N):" "$scratch/demo.log" &&
        grep -q "Answer was no: the script takes its no branch." "$scratch/demo.log" ||
        { cat "$scratch/demo.log"; return 1; }
    ! grep -q "Entering directory" "$scratch/demo.log" || { echo "make's bookkeeping in make demo"; return 1; }
}
check "make and make demo need nothing of dpkg or apt" no_debian

# clang 14 on aarch64 takes -fstack-clash-protection with a warning that it
# is unused: this one warns so wherever it runs.
warning_compiler() {
    command -v clang++ >/dev/null 2>&1 || { echo "skipped: no clang++ to stand for such a compiler"; return 0; }
    cat >"$scratch/clang++" <<'EOF'
#!/bin/sh
case " $* " in
*" -fstack-clash-protection "*" -c "* | *" -c "*" -fstack-clash-protection "*)
    exec clang++ "$@" -Xlinker --as-needed ;;
esac
exec clang++ "$@"
EOF
    chmod +x "$scratch/clang++"
    cmake -S "$src" -B "$scratch/warns" -DCMAKE_BUILD_TYPE=Release -DPANELMSG_WERROR=ON \
        -DCMAKE_CXX_COMPILER="$scratch/clang++" -DCMAKE_C_COMPILER=clang >"$scratch/warns.log" 2>&1 &&
        cmake --build "$scratch/warns" -j 4 --target panelmsg yesno >>"$scratch/warns.log" 2>&1 ||
        { tail -20 "$scratch/warns.log"; return 1; }
}
check "a flag the compiler only warns about is left out, not made an error" warning_compiler

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
