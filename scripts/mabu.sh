#!/usr/bin/env bash
# Installs what the build needs, builds, and then starts the program, runs
# the tests, or runs the tests under the sanitizers.
set -euo pipefail

usage() {
    echo "usage: scripts/mabu.sh run|test|sanitize|bench" >&2
    exit 2
}
[ $# -eq 1 ] || usage
mode=$1
case "$mode" in run|test|sanitize|bench) ;; *) usage ;; esac

top=$(cd "$(dirname "$0")/.." && pwd)
packages=(g++ make cmake pkg-config libsdl2-dev libfreetype-dev libpng-dev libdeflate-dev
          libgtest-dev libbenchmark-dev xfonts-shinonome)
# The side-by-side window start: a private X server when there is no
# display, and xdotool to type the keys that bring up a blinking cursor.
[ "$mode" = bench ] && packages+=(python3 xdotool xvfb xauth)

install_packages() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

build() {
    local dir=$1
    shift
    cmake -S "$top" -B "$dir" "$@"
    cmake --build "$dir" -j "$(nproc)"
}

install_packages
case "$mode" in
run)
    build "$top/build"
    household=${MABU_HOUSEHOLD:-$HOME/mabu-household}
    mkdir -p "$household"
    for f in komoku.dat mabu.cnf; do
        [ -e "$household/$f" ] || cp "$top/data/$f" "$household/$f"
    done
    cd "$household"
    exec "$top/build/src/mabu"
    ;;
test)
    build "$top/build"
    cd "$top/build"
    ctest --output-on-failure -j "$(nproc)"
    ;;
sanitize)
    build "$top/build-sanitize" -DMABU_SANITIZE=ON -DMABU_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
    cd "$top/build-sanitize"
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --output-on-failure -j "$(nproc)"
    ;;
bench)
    build "$top/build-bench" -DCMAKE_BUILD_TYPE=Release -DMABU_TESTS=OFF
    "$top/build-bench/bench/mabu_bench" --benchmark_repetitions=10 \
        --benchmark_report_aggregates_only=true
    python3 "$top/bench/side_by_side.py" --build "$top/build-bench"
    ;;
esac
