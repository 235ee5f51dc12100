#!/usr/bin/env bash
# The Windows programs under Wine against the Linux ones, byte for byte:
# mabu-script on a household with a key script (its screen and colour
# dumps, pictures, data files, print bytes and standard output) and
# mabu-export of the household so made, in every format.
#
# Usage: scripts/windows/same_as_linux.sh LINUX_BUILD WINDOWS_BUILD WORK
# (WINEPREFIX set by the caller). Exits non-zero on the first difference.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
linux=$1 windows=$2 work=$3
rm -rf "$work"
mkdir -p "$work"

# Into the ledger entry, a line booked with a Japanese note, back to the
# menu; dumps on the way. The run ends with the script.
cat > "$work/book.mks" <<'EOF'
clock 1993-05-17 09:05:00
shot home.png
screen home.txt
colours home.col
key return
key return
key down 2
key return
type 1500
key return
type 米と味噌
screen note.txt
colours note.col
key return
shot booked.png
screen booked.txt
colours booked.col
key esc
screen menu.txt
colours menu.col
shot menu.png
EOF

household() {
    mkdir -p "$1"
    cp "$top/data/komoku.dat" "$top/data/mabu.cnf" "$1/"
}

household "$work/linux"
household "$work/windows"
(cd "$work/linux" && "$linux/src/mabu-script" --printer printed.bin ../book.mks > stdout.txt)
(cd "$work/windows" && wine "$windows/src/mabu-script.exe" --printer printed.bin ../book.mks > stdout.txt)
wineserver -w

# The household lock's file and the daily snapshots are not the run's output.
listing() { (cd "$1" && find . -path ./backups -prune -o -type f ! -name mabu.lck -print | LC_ALL=C sort); }
# A workbook names the time it was made in its properties: the rest of it,
# unpacked, is compared.
same_export() {
    [ "$1" = xlsx ] || { cmp -s "$2" "$3"; return; }
    local a=$work/unpacked-linux b=$work/unpacked-windows
    rm -rf "$a" "$b"
    unzip -q -d "$a" "$2" && unzip -q -d "$b" "$3" || return 1
    sed -i 's#<dcterms:\(created\|modified\)[^<]*</dcterms:[a-z]*>##g' "$a/docProps/core.xml" "$b/docProps/core.xml"
    diff -r "$a" "$b" > /dev/null
}

failed=0
if ! diff <(listing "$work/linux") <(listing "$work/windows") > "$work/listing.diff"; then
    echo "same as Linux: the runs left different files:" >&2
    cat "$work/listing.diff" >&2
    failed=1
fi
compared=0
while IFS= read -r f; do
    if cmp -s "$work/linux/$f" "$work/windows/$f"; then
        compared=$((compared + 1))
    else
        echo "same as Linux: ${f#./} differs" >&2
        failed=1
    fi
done < <(listing "$work/linux")

for format in csv homebank qif ofx xlsx; do
    "$linux/src/mabu-export" --household "$work/linux" --format "$format" -o "$work/export-linux.$format"
    wine "$windows/src/mabu-export.exe" --household "$(winepath -w "$work/windows")" --format "$format" \
        -o - > "$work/export-windows.$format"
    if same_export "$format" "$work/export-linux.$format" "$work/export-windows.$format"; then
        compared=$((compared + 1))
    else
        echo "same as Linux: mabu-export --format $format differs" >&2
        failed=1
    fi
done
wineserver -w
[ "$failed" -eq 0 ] || exit 1
echo "same as Linux: $compared files alike byte for byte (dumps, pictures, data files, output, exports)"
