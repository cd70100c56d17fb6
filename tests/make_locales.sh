#!/bin/sh
# Makes the legacy locales the charset tests run under, in a folder of their
# own (read through LOCPATH, so nothing is installed). fr_FR.ISO-8859-15 is
# left out on purpose: a locale named but not installed.
# Usage: make_locales.sh DIR
set -eu
dir=${1:?usage: make_locales.sh DIR}
mkdir -p "$dir"
# Each word: the locale's source, its charmap, and the name it is made as.
for wanted in de_DE:ISO-8859-1:de_DE.ISO-8859-1 de_DE:ISO-8859-1:de_DE ru_RU:KOI8-R:ru_RU.KOI8-R \
    ja_JP:EUC-JP:ja_JP.EUC-JP vi_VN:TCVN5712-1:vi_VN.TCVN5712-1; do
    input=${wanted%%:*}
    rest=${wanted#*:}
    charmap=${rest%%:*}
    name=${rest#*:}
    [ -d "$dir/$name" ] || localedef -i "$input" -f "$charmap" "$dir/$name"
done
