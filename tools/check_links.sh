#!/usr/bin/env bash
# Fails when a layer's library calls into a layer above it (or a sibling of
# its own rank), printing each such symbol: every symbol a layer leaves
# undefined must be defined in that layer, in one below it, or outside the
# program's libraries (the C++ runtime, SDL, ...). The include check cannot
# see a call whose declaration was written by hand; this one reads the
# built libraries.
#
# Usage: tools/check_links.sh [DIR]   DIR holds the libmabu_*.a files
# (default build/src). Libraries other than the layers below are backends
# and desktop services, which may use the platform only; the window backend
# also uses the desktop services.
set -euo pipefail
export LC_ALL=C  # one collation for sort and comm
dir=${1:-"$(cd "$(dirname "$0")/.." && pwd)/build/src"}

# The layers each layer may use, as src/CMakeLists.txt links them.
below() {
    case "$1" in
        mabu_platform) echo "" ;;
        mabu_format) echo "mabu_platform" ;;
        mabu_store | mabu_screen) echo "mabu_format mabu_platform" ;;
        mabu_textinput) echo "mabu_screen mabu_format mabu_platform" ;;
        mabu_home) echo "mabu_textinput mabu_screen mabu_store mabu_format mabu_platform" ;;
        mabu_screens) echo "mabu_home mabu_textinput mabu_screen mabu_store mabu_format mabu_platform" ;;
        mabu_app) echo "mabu_screens mabu_home mabu_textinput mabu_screen mabu_store mabu_format mabu_platform" ;;
        mabu_export | mabu_disks) echo "mabu_store mabu_format mabu_platform" ;;
        mabu_sdl) echo "mabu_desktop mabu_platform" ;;
        *) echo "mabu_platform" ;;
    esac
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shopt -s nullglob
libs=()
for archive in "$dir"/libmabu_*.a; do
    name=$(basename "$archive" .a)
    name=${name#lib}
    libs+=("$name")
    # POSIX form: "symbol type value size"; member headers have no type.
    nm -g --defined-only --format=posix "$archive" | awk 'NF >= 2 && $2 ~ /^[A-Za-z]$/ { print $1 }' |
        sort -u >"$work/$name.defined"
    nm -u --format=posix "$archive" | awk 'NF >= 2 && $2 == "U" { print $1 }' | sort -u >"$work/$name.undefined"
done
if [ ${#libs[@]} -eq 0 ]; then
    echo "check_links: no libmabu_*.a in $dir (build first)" >&2
    exit 2
fi

bad=0
for name in "${libs[@]}"; do
    # What this layer may reach: itself and the layers below it.
    cat "$work/$name.defined" >"$work/allowed"
    for lower in $(below "$name"); do
        [ -f "$work/$lower.defined" ] && cat "$work/$lower.defined" >>"$work/allowed"
    done
    sort -u -o "$work/allowed" "$work/allowed"
    comm -23 "$work/$name.undefined" "$work/allowed" >"$work/missing"
    for other in "${libs[@]}"; do
        [ "$other" = "$name" ] && continue
        while IFS= read -r symbol; do
            echo "link violation: $name uses $(echo "$symbol" | c++filt) of $other"
            bad=1
        done < <(comm -12 "$work/missing" "$work/$other.defined")
    done
done

if [ "$bad" -ne 0 ]; then
    exit 1
fi
echo "links: every layer's calls point down (${#libs[@]} libraries)"
