#!/usr/bin/env bash
# Fails when a library calls into one it may not reach, printing each such
# symbol: every symbol a library leaves undefined must be defined in it, in
# one it may reach (tools/layers.txt), or outside the program's libraries
# (the C++ runtime, SDL, ...). A restricted folder's library may be called
# only from the places the table names; a place that is a file is that
# file's object in its folder's library. The include check cannot see a
# call whose declaration was written by hand; this one reads the built
# libraries.
#
# Usage: tools/check_links.sh [DIR | LIBRARY.a...]   the libmabu_*.a files
# in DIR (default build/src), or those named (the build names its own, so a
# library left over from an older layout is not read). A library the table does not name (the font reader,
# the PDF job) may use the platform only.
set -euo pipefail
export LC_ALL=C  # one collation for sort and comm
here=$(cd "$(dirname "$0")" && pwd)
dir="$here/../build/src"
archives=()
if [ $# -eq 1 ] && [ -d "$1" ]; then
    dir=$1
elif [ $# -gt 0 ]; then
    archives=("$@")
fi
# shellcheck source=layers.sh
. "$here/layers.sh"
layers_read "$here/layers.txt"

declare -A folder_of=()
for f in "${layer_folders[@]}"; do
    [ "${layer_library[$f]}" = - ] || folder_of[${layer_library[$f]}]=$f
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shopt -s nullglob
[ ${#archives[@]} -gt 0 ] || archives=("$dir"/libmabu_*.a)
libs=()
for archive in "${archives[@]}"; do
    name=$(basename "$archive" .a)
    name=${name#lib}
    libs+=("$name")
    # POSIX form: "symbol type value size"; member headers ("lib.a[x.o]:")
    # have no type.
    nm -g --defined-only --format=posix "$archive" | awk 'NF >= 2 && $2 ~ /^[A-Za-z]$/ { print $1 }' |
        sort -u >"$work/$name.defined"
    mkdir "$work/$name.members"
    nm -u --format=posix "$archive" | awk -v out="$work/$name.members" '
        NF == 1 && /\]:$/ { member = $1; sub(/.*\[/, "", member); sub(/\]:$/, "", member); next }
        NF >= 2 && $2 == "U" && member != "" { print $1 >> (out "/" member) }'
done
if [ ${#libs[@]} -eq 0 ]; then
    echo "check_links: no libmabu_*.a to read (build first)" >&2
    exit 2
fi

# Every symbol with the library that defines it, for one join per library.
for name in "${libs[@]}"; do sed "s/\$/ $name/" "$work/$name.defined"; done | sort -k1,1 >"$work/all.defined"

# What an object of library NAME whose place is PLACE may reach, in FILE.
allowed_for() {
    local name=$1 from=$2 place=$3 file=$4 other to
    cp "$work/$name.defined" "$file"
    for other in "${libs[@]}"; do
        to=${folder_of[$other]:-}
        [ -n "$to" ] && [ "$other" != "$name" ] && layers_allowed "$from" "$place" "$to" &&
            cat "$work/$other.defined" >>"$file"
    done
    sort -u -o "$file" "$file"
}

bad=0
for name in "${libs[@]}"; do
    from=${folder_of[$name]:-platform/-}
    [ -n "${folder_of[$name]:-}" ] || layer_reach[$from]=" ${layer_reach[platform]} "
    # The objects named by a restricted folder's places reach more than
    # the library's others.
    allowed_for "$name" "$from" "" "$work/allowed"
    : >"$work/missing"
    for undefined in "$work/$name.members"/*; do
        member=$(basename "$undefined")
        place=$from/${member%%.*}
        allowed="$work/allowed"
        for places in "${layer_only[@]}"; do
            case " $places " in
                *" $place "*)
                    allowed_for "$name" "$from" "$place" "$work/allowed.member"
                    allowed="$work/allowed.member"
                    break
                    ;;
            esac
        done
        sort -u "$undefined" | comm -23 - "$allowed" | sed "s/\$/ $member/" >>"$work/missing"
    done
    sort -k1,1 -o "$work/missing" "$work/missing"
    while read -r symbol member other; do
        [ "$other" = "$name" ] && continue
        echo "link violation: $name uses $(echo "$symbol" | c++filt) of $other (in $member)"
        bad=1
    done < <(join "$work/missing" "$work/all.defined")
done

if [ "$bad" -ne 0 ]; then
    exit 1
fi
echo "links: every layer's calls point down (${#libs[@]} libraries)"
