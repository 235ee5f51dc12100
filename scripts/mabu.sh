#!/usr/bin/env bash
# Installs what the build needs, builds, and then starts the program, runs
# the tests, runs them under the sanitizers, or builds the Debian package
# or the Windows packages.
set -euo pipefail

usage() {
    echo "usage: scripts/mabu.sh run|test|sanitize|bench|deb|windows|fuzz [SECONDS]" >&2
    exit 2
}
[ $# -ge 1 ] || usage
mode=$1
case "$mode" in run|test|sanitize|bench|deb|windows) [ $# -eq 1 ] || usage ;; fuzz) [ $# -le 2 ] || usage ;; *) usage ;; esac

top=$(cd "$(dirname "$0")/.." && pwd)
# The window program's needs; the test modes add the test and benchmark
# libraries. libpng-dev is asked for by the configure step (and comes with
# libfreetype-dev in any case), and so is libxlsxwriter-dev, which the
# export tool writes spreadsheets with.
packages=(g++ make cmake pkg-config libsdl2-dev libfreetype-dev libpng-dev libdeflate-dev
          libdbus-1-dev libcairo2-dev fonts-ipafont-gothic xfonts-shinonome mtools libxlsxwriter-dev)
# The tests start a bus of their own and read print PDFs; CI checks the
# desktop files; the export's OFX is read back with libofx and its
# spreadsheets with openpyxl (for /usr/bin/python3) and rendered by
# LibreOffice without its desktop parts.
[ "$mode" = run ] || [ "$mode" = deb ] || packages+=(libgtest-dev libbenchmark-dev dbus-daemon desktop-file-utils
                                                     appstream poppler-utils libofx-dev python3-openpyxl
                                                     libreoffice-calc-nogui)
# The fuzz targets are built with clang and its libFuzzer.
[ "$mode" = fuzz ] && packages+=(clang-14 libclang-rt-14-dev)
# The package: file and dpkg-shlibdeps (dpkg-dev) find its libraries,
# lintian checks it.
[ "$mode" = deb ] && packages+=(file dpkg-dev lintian)
# The side-by-side window start: a private X server when there is no
# display, and xdotool to type the keys that bring up a blinking cursor.
[ "$mode" = bench ] && packages+=(python3 xdotool xvfb xauth)
# Windows: the cross compilers, apt-get source's unpacker (dpkg-dev), NSIS,
# zip, Wine with a private X server for the tests, and the fonts shipped;
# the Linux programs (the window program's needs) to compare against, with
# what takes the window's picture (xwd, netpbm), types its keys (xdotool)
# and unpacks workbooks (unzip), and python3 to read the prints' metafiles.
[ "$mode" = windows ] && packages+=(dpkg-dev g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix nsis zip
                                    unzip wine wine64 xvfb xauth x11-apps netpbm xdotool python3)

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

# build DIR [--target TARGET] [CMAKE_OPTION...]
build() {
    local dir=$1
    shift
    local target=()
    if [ "${1:-}" = --target ]; then
        target=(--target "$2")
        shift 2
    fi
    cmake -S "$top" -B "$dir" "$@"
    cmake --build "$dir" -j "$(nproc)" "${target[@]}"
}

install_packages
case "$mode" in
run)
    # Only the window program. The test mode shares this build folder, so
    # the warning setting is left as the folder has it: changing it would
    # rebuild everything (a fresh folder has warnings as warnings).
    build "$top/build" --target mabu -DMABU_TESTS=OFF -DMABU_BENCH=OFF
    # The program's own rule: the current folder when it holds komoku.dat,
    # else ~/.local/share/mabu, set up on first start; or MABU_HOUSEHOLD.
    exec "$top/build/src/mabu" ${MABU_HOUSEHOLD:+--household "$MABU_HOUSEHOLD"}
    ;;
test)
    build "$top/build" -DMABU_TESTS=ON -DMABU_BENCH=ON -DMABU_WERROR=ON
    cd "$top/build"
    ctest --output-on-failure -j "$(nproc)"
    ;;
sanitize)
    build "$top/build-sanitize" -DMABU_SANITIZE=ON -DMABU_TESTS=ON -DMABU_BENCH=OFF \
        -DMABU_WERROR=ON -DCMAKE_BUILD_TYPE=Debug
    cd "$top/build-sanitize"
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$top/tests/lsan.supp" \
        UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --output-on-failure -j "$(nproc)"
    ;;
fuzz)
    # Each reader's target for SECONDS (default 5) from the committed seeds;
    # new inputs go to a scratch folder, a finding is kept in build-fuzz/.
    seconds=${2:-5}
    fuzz_dir=$top/build-fuzz
    CC=clang-14 CXX=clang++-14 cmake -S "$top" -B "$fuzz_dir" -DMABU_FUZZ=ON -DMABU_TESTS=OFF \
        -DMABU_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$fuzz_dir" -j "$(nproc)" --target mabu_fuzz
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    for target in item_master configuration amount_file ledger_file memo_file disk_image script; do
        # No household file needs a block of 1 MB; a disk image's list of
        # damaged sectors may (a 4 MB floppy of 128-byte sectors all missing
        # is 32,768 entries of 72 bytes, twice that while the list grows).
        # A typed script line as long as the input is a key of 32 bytes per
        # character, twice that while the list grows.
        malloc_limit=1
        case $target in disk_image|script) malloc_limit=8 ;; esac
        mkdir "$work/$target"
        echo "fuzzing $target for $seconds s"
        if ! "$fuzz_dir/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len=70000 -timeout=10 \
            -malloc_limit_mb="$malloc_limit" -rss_limit_mb=1024 -artifact_prefix="$fuzz_dir/${target}-" \
            "$work/$target" "$top/fuzz/corpus/$target" > "$work/$target.log" 2>&1; then
            tail -n 40 "$work/$target.log" >&2
            echo "fuzz target $target failed; the input is in $fuzz_dir" >&2
            exit 1
        fi
        grep -E '^Done [0-9]+ runs' "$work/$target.log"
    done
    ;;
deb)
    # Release, hardened, warnings as errors; then the package and lintian,
    # which fails on any error or warning not overridden on purpose.
    build "$top/build-deb" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DMABU_TESTS=OFF \
        -DMABU_BENCH=OFF -DMABU_WERROR=ON -DMABU_DEB_PACKAGE=ON
    rm -f "$top"/build-deb/mabu_*.deb
    (cd "$top/build-deb" && cpack)
    deb=$(echo "$top"/build-deb/mabu_*.deb)
    lintian --fail-on error,warning --display-info "$deb"
    echo "package: $deb"
    ;;
windows)
    # The libraries from Debian's source packages, built once per version
    # into a cache outside the clone; then the programs, their tests under
    # Wine, the packages in build-win/, and the setup program's own check.
    win_cache=${MABU_WIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mabu-win}
    jobs=$(nproc)
    . "$top/scripts/windows/sources.sh"
    . "$top/scripts/windows/libraries.sh"
    . "$top/scripts/windows/package.sh"
    win_apt_setup
    win_libraries_ready
    build "$top/build-win" -DCMAKE_TOOLCHAIN_FILE="$win_toolchain" -DMABU_WIN_PREFIX="$win_prefix" \
        -DCMAKE_BUILD_TYPE=Release -DMABU_WERROR=ON -DMABU_TESTS=ON -DMABU_BENCH=OFF
    # Wine's own folder beside the libraries, not the user's ~/.wine.
    export WINEPREFIX=${WINEPREFIX:-$win_cache/wine} WINEDEBUG=${WINEDEBUG:--all}
    # At most eight at once; the longest test (a year of daily snapshots)
    # takes a minute and a half there.
    test_jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
    (cd "$top/build-win" && xvfb-run -a ctest --output-on-failure -j "$test_jobs" --timeout 180)
    # The write-count kill test at every kill point, with the write-fault
    # seam (about two minutes under Wine).
    MABU_KILL_WRITES=all timeout 900 wine "$top/build-win/tests/mabu_tests.exe" --gtest_filter='App/AppKillWrites.*'
    win_package "$top/build-win"
    win_setup_check "$win_setup"
    # The same runs on Linux, byte for byte and pixel for pixel; the two
    # first screens are left in build-win/.
    # (build/ as the Linux steps left it, else a new one without the tests)
    [ -f "$top/build/CMakeCache.txt" ] || cmake -S "$top" -B "$top/build" -DMABU_TESTS=OFF -DMABU_BENCH=OFF
    cmake --build "$top/build" -j "$(nproc)" --target mabu mabu-script mabu-export
    "$top/scripts/windows/same_as_linux.sh" "$top/build" "$top/build-win" "$top/build-win/same-as-linux"
    xvfb-run -a -s "-screen 0 1024x768x24" "$top/scripts/windows/window_checks.sh" "$top/build" \
        "$top/build-win" "$win_setup" "$top/build-win/window-checks"
    ;;
bench)
    build "$top/build-bench" -DCMAKE_BUILD_TYPE=Release -DMABU_TESTS=OFF
    "$top/build-bench/bench/mabu_bench" --benchmark_repetitions=10 \
        --benchmark_report_aggregates_only=true
    python3 "$top/bench/side_by_side.py" --build "$top/build-bench"
    ;;
esac
