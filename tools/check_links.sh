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
# Usage: tools/check_links.sh [DIR]   DIR holds the libmabu_*.a files
# (default build/src). A library the table does not name (the font reader,
# the PDF job) may use the platform only.
set -euo pipefail
export LC_ALL=C  # one collation for sort and comm
here=$(cd "$(dirname "$0")" && pwd)
dir=${1:-"$here/../build/src"}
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
libs=()
for archive in "$dir"/libmabu_*.a; do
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
    echo "check_links: no libmabu_*.a in $dir (build first)" >&2
    exit 2
fi

bad=0
for name in "${libs[@]}"; do
    from=${folder_of[$name]:-platform/-}
    [ -n "${folder_of[$name]:-}" ] || layer_reach[$from]=" ${layer_reach[platform]} "
    for undefined in "$work/$name.members"/*; do
        member=$(basename "$undefined")
        place=$from/${member%%.*}
        sort -u -o "$undefined" "$undefined"
        # What this object may reach: its library and those it may use.
        cp "$work/$name.defined" "$work/allowed"
        for other in "${libs[@]}"; do
            to=${folder_of[$other]:-}
            [ -n "$to" ] && [ "$other" != "$name" ] && layers_allowed "$from" "$place" "$to" &&
                cat "$work/$other.defined" >>"$work/allowed"
        done
        sort -u -o "$work/allowed" "$work/allowed"
        comm -23 "$undefined" "$work/allowed" >"$work/missing"
        for other in "${libs[@]}"; do
            [ "$other" = "$name" ] && continue
            while IFS= read -r symbol; do
                echo "link violation: $name uses $(echo "$symbol" | c++filt) of $other (in $member)"
                bad=1
            done < <(comm -12 "$work/missing" "$work/$other.defined")
        done
    done
done

if [ "$bad" -ne 0 ]; then
    exit 1
fi
echo "links: every layer's calls point down (${#libs[@]} libraries)"
