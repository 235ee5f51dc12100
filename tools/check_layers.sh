#!/usr/bin/env bash
# Fails when a source file includes a header of a folder it may not reach,
# printing each offending include. Which folder may reach which is the
# table in tools/layers.txt: includes point only down it, siblings (the
# three screen folders, say) never reach each other, and a restricted
# folder (the backups, the backends) only from the places it names. The
# system's own headers (POSIX, iconv, Windows) are included only where the
# system seam is implemented (platform/posix, platform/win32), by base's
# own system parts (base/posix, base/win32: the CP932 conversion) and by
# the Linux desktop services (platform/desktop: spooler, hang-up watch).
#
# Usage: tools/check_layers.sh [SRC]   (default: the project's src/)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=${1:-"$here/../src"}
src=$(cd "$src" && pwd)
# shellcheck source=layers.sh
. "$here/layers.sh"
layers_read "$here/layers.txt"

system_headers='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(unistd\.h|fcntl\.h|sys/[^>]*|dirent\.h|dlfcn\.h|spawn\.h|poll\.h|pthread\.h|iconv\.h|windows\.h)>'
system_folders=" base/posix base/win32 platform/posix platform/win32 platform/desktop "
bad=0
while IFS= read -r file; do
    rel=${file#"$src"/}
    from=$(layers_folder "$rel")
    place=$from/$(basename "${rel%.*}")
    case "$system_folders" in
        *" $from "*) ;;
        *)
            while IFS= read -r line; do
                inc=${line#*<}
                echo "system header: src/$rel includes <${inc%%>*}> (only the system seam's folders may)"
                bad=1
            done < <(grep -Ei "$system_headers" "$file" || true)
            ;;
    esac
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
