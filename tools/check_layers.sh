#!/usr/bin/env bash
# Fails when a source file includes a header of a folder it may not reach,
# printing each offending include. Which folder may reach which is the
# table in tools/layers.txt: includes point only down it, siblings (the
# three screen folders, say) never reach each other, and a restricted
# folder (the backups, the backends) only from the places it names.
#
# Usage: tools/check_layers.sh [SRC]   (default: the project's src/)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=${1:-"$here/../src"}
src=$(cd "$src" && pwd)
# shellcheck source=layers.sh
. "$here/layers.sh"
layers_read "$here/layers.txt"

bad=0
while IFS= read -r file; do
    rel=${file#"$src"/}
    from=$(layers_folder "$rel")
    place=$from/$(basename "${rel%.*}")
    while IFS= read -r line; do
        inc=${line#*\"}
        inc=${inc%%\"*}
        [ "$inc" = "${inc#*/}" ] && continue  # a header of the same folder
        to=$(layers_folder "$inc")
        if ! layers_allowed "$from" "$place" "$to"; then
            echo "layer violation: src/$rel includes \"$inc\" ($from may not include $to)"
            bad=1
        fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(find "$src" -name '*.h' -o -name '*.cpp' | sort)

if [ "$bad" -ne 0 ]; then
    exit 1
fi
echo "layers: every include points down"
