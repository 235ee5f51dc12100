#!/usr/bin/env bash
# Fails when a source folder includes one above it (or a sibling of its own
# rank), printing each offending include. The layers, lowest first:
#   platform <- format <- store, screen <- textinput <- home
#            <- entry, views, reports <- app
# disks stands on store and format, and only the mains may include it.
# export stands on store, format and platform, and only the mains use it.
set -euo pipefail
src=${1:-"$(cd "$(dirname "$0")/.." && pwd)/src"}

rank() {
    case "$1" in
        platform) echo 0 ;;
        format) echo 1 ;;
        store | screen) echo 2 ;;
        textinput) echo 3 ;;
        home) echo 4 ;;
        entry | views | reports) echo 5 ;;
        app) echo 6 ;;
        disks) echo 3 ;;
        *) echo 99 ;;
    esac
}

# The folder a path under src/ belongs to; the two backends are folders of
# their own inside platform, and only mains may reach them; the desktop
# services beside SDL only the window backend and the mains.
folder() {
    case "$1" in
        platform/sdl/*) echo platform/sdl ;;
        platform/desktop/*) echo platform/desktop ;;
        platform/headless/*) echo platform/headless ;;
        app/main/*) echo app/main ;;
        *) echo "${1%%/*}" ;;
    esac
}

allowed() {
    local from=$1 to=$2
    [ "$from" = "$to" ] && return 0
    case "$to" in
        platform/sdl | platform/headless | disks) [ "$from" = app/main ]; return ;;
        platform/desktop) [ "$from" = app/main ] || [ "$from" = platform/sdl ]; return ;;
        app/main) return 1 ;;
    esac
    local f=${from%%/*} t=${to%%/*}
    [ "$f" = "$t" ] && return 0
    if [ "$t" = export ]; then [ "$from" = app/main ]; return; fi
    if [ "$f" = export ]; then
        case "$t" in platform | format | store) return 0 ;; *) return 1 ;; esac
    fi
    [ "$(rank "$t")" -lt "$(rank "$f")" ]
}

bad=0
while IFS= read -r file; do
    rel=${file#"$src"/}
    from=$(folder "$rel")
    while IFS= read -r line; do
        inc=${line#*\"}
        inc=${inc%%\"*}
        [ "$inc" = "${inc#*/}" ] && continue  # a header of the same folder
        to=$(folder "$inc")
        if ! allowed "$from" "$to"; then
            echo "layer violation: src/$rel includes \"$inc\" ($from may not include $to)"
            bad=1
        fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(find "$src" -name '*.h' -o -name '*.cpp' | sort)

if [ "$bad" -ne 0 ]; then
    exit 1
fi
echo "layers: every include points down"
