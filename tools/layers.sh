# Reads tools/layers.txt for the two checks (sourced, not run): the folders
# in order, each one's library, what each may reach (uses and theirs), and
# the places a restricted folder may be reached from.
declare -a layer_folders=()
declare -A layer_library=() layer_uses=() layer_reach=() layer_only=()

layers_read() {
    local first second rest f
    while read -r first second rest; do
        case "$first" in
            '' | '#'*) ;;
            only) layer_only[$second]=$rest ;;
            *)
                layer_folders+=("$first")
                layer_library[$first]=$second
                layer_uses[$first]=${rest:--}
                ;;
        esac
    done <"$1"
    for f in "${layer_folders[@]}"; do layer_reach[$f]=" $(layers_closure "$f") "; done
}

# Every folder the folder may reach, itself included; "all" for every one.
layers_closure() {
    local start=$1 f u
    local -a todo=("$start")
    local -A seen=()
    while [ ${#todo[@]} -gt 0 ]; do
        f=${todo[0]}
        todo=("${todo[@]:1}")
        [ -n "${seen[$f]:-}" ] && continue
        seen[$f]=1
        for u in ${layer_uses[$f]:--}; do
            [ "$u" = all ] && { echo all; return; }
            [ "$u" = - ] || todo+=("$u")
        done
    done
    echo "${!seen[@]}"
}

# The table's folder a path under src/ lies in (the longest that holds it),
# else its first part.
layers_folder() {
    local path=$1 best='' f
    for f in "${layer_folders[@]}"; do
        case "$path" in "$f"/*) [ ${#f} -gt ${#best} ] && best=$f ;; esac
    done
    echo "${best:-${path%%/*}}"
}

# Whether code in folder FROM (in the file named PLACE, its folder and
# name without ending) may reach folder TO.
layers_allowed() {
    local from=$1 place=$2 to=$3 p ok
    [ "$from" = "$to" ] && return 0
    if [ -n "${layer_only[$to]:-}" ]; then
        ok=1
        for p in ${layer_only[$to]}; do
            [ "$p" = "$from" ] || [ "$p" = "$place" ] && ok=0
        done
        [ $ok -eq 0 ] || return 1
    fi
    case "${layer_reach[$from]:- }" in
        *' all '*) return 0 ;;
        *" $to "*) return 0 ;;
    esac
    return 1
}
