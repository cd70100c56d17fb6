#!/bin/bash
# The programs as they are installed: make install, the manual pages, the
# Debian package, and what the installed binaries need at run time.
# Usage: packaging_test.sh SOURCE_DIR SCRATCH_BUILD_DIR
set -u
src=$1
build=$2
passed=0
failed=0
check() { # name, then a command that must succeed
    local name=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        echo "FAILED: $name"
        failed=$((failed + 1))
    fi
}

# The Debian package and the zip are made with Debian's tools.
for tool in dpkg-deb lintian x86_64-w64-mingw32-g++-posix; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: no $tool here, which the packages are made with"; exit 77; }
done

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

make -s -C "$src" BUILD="$build" install PREFIX=/opt/pm DESTDIR="$stage/root" >"$stage/install.log" 2>&1 ||
    { cat "$stage/install.log"; echo "0 passed, 1 failed"; exit 1; }

layout() {
    local want="bin/panelmsg bin/yesno share/man/man1/panelmsg.1.gz share/man/man1/yesno.1.gz
        share/doc/panelmsg/README.md share/doc/panelmsg/copyright share/doc/panelmsg/examples/demo.sh
        share/doc/panelmsg/examples/confirm-delete.sh share/doc/panelmsg/examples/setup-flow.sh
        share/doc/panelmsg/examples/old-message.sh share/doc/panelmsg/examples/WELCOME.MSG"
    local f ok=0
    for f in $want; do
        [ -e "$stage/root/opt/pm/$f" ] || { echo "missing after install: $f"; ok=1; }
    done
    [ -x "$stage/root/opt/pm/share/doc/panelmsg/examples/demo.sh" ] || { echo "examples not executable"; ok=1; }
    return $ok
}
check "make install lays out bin, man1 and doc under PREFIX in DESTDIR" layout

uninstall_leaves_no_file() {
    local left
    make -s -C "$src" BUILD="$build" uninstall PREFIX=/opt/pm DESTDIR="$stage/root" >"$stage/uninstall.log" 2>&1 ||
        { cat "$stage/uninstall.log"; return 1; }
    left=$(find "$stage/root" ! -type d)
    [ -z "$left" ] || { echo "left after uninstall: $left"; return 1; }
    # Reinstalled for the checks below.
    make -s -C "$src" BUILD="$build" install PREFIX=/opt/pm DESTDIR="$stage/root" >/dev/null 2>&1
}
check "make uninstall removes what make install put, for the same PREFIX and DESTDIR" uninstall_leaves_no_file

uninstall_keeps_the_rest() {
    mkdir -p "$stage/other/opt/pm/bin"
    echo keep >"$stage/other/opt/pm/bin/other-tool"
    make -s -C "$src" BUILD="$build" uninstall PREFIX=/opt/pm DESTDIR="$stage/other" >/dev/null 2>&1 &&
        [ "$(cat "$stage/other/opt/pm/bin/other-tool")" = keep ]
}
check "make uninstall removes nothing it did not install" uninstall_keeps_the_rest

switches() {
    local bin=$stage/root/opt/pm/bin out
    for prog in panelmsg yesno; do
        out=$("$bin/$prog" --version </dev/null) || { echo "$prog --version failed"; return 1; }
        [ "$out" = "$prog 1.0.0" ] || { echo "$prog --version printed: $out"; return 1; }
        out=$("$bin/$prog" --help </dev/null) || { echo "$prog --help failed"; return 1; }
        case "$out" in
        "USAGE panelmsg"* | "Usage: yesno"*) ;;
        *) echo "$prog --help printed: $out"; return 1 ;;
        esac
    done
    # Without arguments the usage stays a failure; -h is a file name.
    "$bin/panelmsg" </dev/null >/dev/null && { echo "panelmsg alone ended 0"; return 1; }
    out=$(cd "$stage" && setsid "$bin/panelmsg" -h </dev/null)
    [ "$out" = "Unable to open file -h" ] || { echo "panelmsg -h printed: $out"; return 1; }
}
check "--help and --version as the only argument, status 0" switches

installed_demo_runs() {
    local out
    out=$(cd / && echo y | PATH="$stage/root/opt/pm/bin:$PATH" setsid sh "$stage/root/opt/pm/share/doc/panelmsg/examples/demo.sh" 2>&1)
    grep -q "Answer was yes" <<<"$out" || { echo "the installed demo printed: $out"; return 1; }
}
check "the installed demo finds the programs on PATH" installed_demo_runs

hardened() {
    local bin
    for bin in panelmsg yesno; do
        readelf -d "$stage/root/opt/pm/bin/$bin" | grep -q BIND_NOW || { echo "$bin: no BIND_NOW"; return 1; }
        readelf -l "$stage/root/opt/pm/bin/$bin" | grep -q GNU_RELRO || { echo "$bin: no GNU_RELRO"; return 1; }
        readelf -h "$stage/root/opt/pm/bin/$bin" | grep -q "DYN (Position-Independent" || { echo "$bin: no PIE"; return 1; }
        nm -D "$stage/root/opt/pm/bin/$bin" | grep -q __stack_chk_fail || { echo "$bin: no stack protector"; return 1; }
    done
}
check "installed binaries are hardened: full RELRO, BIND_NOW, PIE, stack protector" hardened

clean_man() {
    local page out
    for page in "$src"/man/*.1; do
        out=$(groff -man -ww -z "$page" 2>&1)
        [ -z "$out" ] || { echo "$page: $out"; return 1; }
    done
}
check "each manual page formats without a warning" clean_man

man_renders() {
    local text
    text=$(zcat "$stage/root/opt/pm/share/man/man1/yesno.1.gz" | groff -man -Tutf8 -P-cbou 2>/dev/null)
    grep -q "EXIT STATUS" <<<"$text" && grep -q "SEE ALSO" <<<"$text"
}
check "installed manual pages are the compressed pages" man_renders

c_library_only() {
    local bin needed
    for bin in panelmsg yesno; do
        needed=$(readelf -d "$stage/root/opt/pm/bin/$bin" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
        [ "$needed" = "libc.so.6 " ] || { echo "$bin needs: $needed"; return 1; }
    done
}
check "installed binaries need the C library alone" c_library_only

(umask 0022 && make -s -C "$src" BUILD="$build" package) >"$stage/package.log" 2>&1 || { cat "$stage/package.log"; }
deb=$(ls "$build"/release/panelmsg_*.deb 2>/dev/null | head -1)
check "make package builds a .deb" test -n "$deb"

if [ -n "$deb" ]; then
    fields() {
        [ "$(dpkg-deb -f "$deb" Section)" = utils ] &&
            dpkg-deb -f "$deb" Depends | grep -q '^libc6' &&
            dpkg-deb -f "$deb" Description | grep -q "yesno asks a question"
    }
    check "package has section utils, computed dependencies and a description" fields

    runs_unpacked() {
        dpkg-deb -x "$deb" "$stage/deb" || return 1
        local bin=$stage/deb/usr/bin out
        # No terminal here: the box comes out as plain lines.
        out=$(setsid "$bin/panelmsg" con Hello </dev/null)
        grep -q "║  Hello  ║" <<<"$out" || { echo "panelmsg printed: $out"; return 1; }
        out=$(echo y | setsid "$bin/yesno" Continue)
        [ "$out" = "Continue? (Y/N): y" ] || { echo "yesno printed: $out"; return 1; }
        echo n | setsid "$bin/yesno" Continue >/dev/null
        [ $? = 1 ] || return 1
        [ -e "$stage/deb/usr/share/man/man1/panelmsg.1.gz" ] && [ -e "$stage/deb/usr/share/doc/panelmsg/copyright" ]
    }
    check "unpacked package runs both programs" runs_unpacked

    lintian_clean() {
        local out
        out=$(lintian --pedantic --tag-display-limit 0 "$deb" 2>&1 | grep -v "running with root privileges")
        ! grep -q '^[EWIP]:' <<<"$out" || { echo "$out"; return 1; }
    }
    check "lintian --pedantic reports nothing" lintian_clean
fi

# A second build of the same commit, from nothing, in another folder, by a
# user whose files are group-writable (umask 0002, many systems' default).
again=$build-again
rm -rf "$again"
(umask 0002 && make -s -C "$src" BUILD="$again" package) >"$stage/package-again.log" 2>&1 ||
    cat "$stage/package-again.log"
same_packages() {
    cmp "$build"/release/panelmsg_*.deb "$again"/release/panelmsg_*.deb &&
        cmp "$build"/windows/panelmsg-*-win64.zip "$again"/windows/panelmsg-*-win64.zip
}
check "two builds of one commit, under umasks 0022 and 0002, give the same .deb and zip" same_packages
rm -rf "$again"

zip=$(ls "$build"/windows/panelmsg-*-win64.zip 2>/dev/null | head -1)
check "make package builds a zip of the Windows programs" test -n "$zip"

if [ -n "$zip" ]; then
    zip_holds() {
        local list
        list=$(unzip -Z1 "$zip" | grep -v "/$" | sort | tr '\n' ' ')
        [ "$list" = "LICENSE.txt README.txt examples/confirm-delete.cmd examples/demo.cmd panelmsg.exe yesno.exe " ] ||
            { echo "the zip holds: $list"; return 1; }
    }
    check "the zip holds the two programs, README.txt and the licence at the top, the batch files in examples" zip_holds

    # type and Notepad show plain ASCII with CR LF line ends alike.
    windows_text() { # NAME
        local text lines crlf
        text=$(unzip -p "$zip" "$1")
        lines=$(printf '%s\n' "$text" | wc -l)
        crlf=$(printf '%s\n' "$text" | grep -c $'\r$')
        [ "$lines" -gt 10 ] && [ "$lines" = "$crlf" ] || { echo "$1: $lines lines, $crlf with CR LF"; return 1; }
        ! LC_ALL=C grep -q '[^ -~'$'\r\t'']' <<<"$text" || { echo "$1 is not plain ASCII"; return 1; }
    }
    check "README.txt is plain ASCII with CR LF line ends" windows_text README.txt
    # Notepad without word wrap shows a longer line cut.
    short_lines() { # NAME
        local longest
        longest=$(unzip -p "$zip" "$1" | tr -d '\r' | awk '{ if (length($0) > m) m = length($0) } END { print m + 0 }')
        [ "$longest" -le 78 ] || { echo "$1 has a line of $longest characters"; return 1; }
    }
    check "README.txt's lines are at most 78 characters" short_lines README.txt
    check "LICENSE.txt is plain ASCII with CR LF line ends" windows_text LICENSE.txt
    readme_version() { unzip -p "$zip" README.txt | head -n 1 | grep -q "panelmsg and yesno [0-9.]* for Windows"; }
    check "README.txt names the version it came with" readme_version

    system_dlls_only() {
        local exe dlls
        for exe in panelmsg yesno; do
            dlls=$(x86_64-w64-mingw32-objdump -p "$build/windows/$exe.exe" | sed -n 's/^\tDLL Name: //p' | sort | tr '\n' ' ')
            [ "$dlls" = "KERNEL32.dll msvcrt.dll " ] || { echo "$exe.exe imports: $dlls"; return 1; }
        done
    }
    check "the Windows programs import system DLLs alone" system_dlls_only
fi

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
