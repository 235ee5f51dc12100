# The libraries the programs need, built for Windows as static libraries
# from Debian's source packages into a prefix under the cache folder, keyed
# by the packages' versions and by this script and the toolchain file.
# Sourced by scripts/mabu.sh after sources.sh; needs $top, $win_cache, $jobs.

win_triplet=x86_64-w64-mingw32
win_toolchain=$top/cmake/mingw-w64-x86_64.cmake
# Source package names, in build order (each may need those before it).
win_libraries=(zlib libpng1.6 libdeflate freetype libsdl2 libxlsxwriter googletest)

# cmake_configure SOURCE BUILD [OPTION...]; the log is BUILD.log.
cmake_configure() {
    local src=$1 build=$2
    shift 2
    cmake -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$win_toolchain" -DMABU_WIN_PREFIX="$win_prefix" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$win_prefix" -DBUILD_SHARED_LIBS=OFF "$@" \
        > "$build.log" 2>&1
}

# cmake_library SOURCE BUILD [OPTION...]: configured, built and installed.
cmake_library() {
    cmake_configure "$@" &&
        cmake --build "$2" -j "$jobs" >> "$2.log" 2>&1 &&
        cmake --install "$2" >> "$2.log" 2>&1
}

# build_library PACKAGE SOURCE BUILD
build_library() {
    local src=$2 build=$3
    case "$1" in
    zlib)
        # Only the static library, under the name its zlib.pc gives.
        cmake_configure "$src" "$build" &&
            cmake --build "$build" -j "$jobs" --target zlibstatic >> "$build.log" 2>&1 &&
            install -D -m 644 "$build/libzlibstatic.a" "$win_prefix/lib/libz.a" &&
            install -D -m 644 -t "$win_prefix/include" "$src/zlib.h" "$build/zconf.h" &&
            install -D -m 644 -t "$win_prefix/lib/pkgconfig" "$build/zlib.pc"
        ;;
    libpng1.6)
        cmake_library "$src" "$build" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
            -Dld-version-script=OFF
        ;;
    libdeflate)
        # Its own Makefile (this version has no CMake build); the static library
        # only, which it names the Windows way.
        rm -rf "$build" &&
            cp -a "$src" "$build" &&
            make -C "$build" -j "$jobs" CC="$win_triplet-gcc-posix" AR="$win_triplet-gcc-ar-posix" \
                CFLAGS="-O2" libdeflatestatic.lib > "$build.log" 2>&1 &&
            install -D -m 644 "$build/libdeflatestatic.lib" "$win_prefix/lib/libdeflate.a" &&
            install -D -m 644 "$build/libdeflate.h" "$win_prefix/include/libdeflate.h" &&
            printf '%s\n' "prefix=$win_prefix" 'libdir=${prefix}/lib' 'includedir=${prefix}/include' '' \
                'Name: libdeflate' 'Description: Fast implementation of DEFLATE, zlib, and gzip' \
                "Version: $(sed -n 's/^#define LIBDEFLATE_VERSION_STRING[[:space:]]*"\(.*\)"/\1/p' "$src/libdeflate.h")" \
                'Libs: -L${libdir} -ldeflate' 'Cflags: -I${includedir}' > "$win_prefix/lib/pkgconfig/libdeflate.pc"
        ;;
    freetype)
        # The programs read .pcf.gz fonts: zlib, nothing else.
        cmake_library "$src" "$build" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
            -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
        ;;
    libsdl2)
        cmake_library "$src" "$build" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
        ;;
    libxlsxwriter)
        cmake_library "$src" "$build" -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF
        ;;
    googletest)
        cmake_library "$src" "$build" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
        ;;
    esac
}

# Sets $win_prefix to the prefix for these versions, building it first
# when the cache does not hold it yet.
win_libraries_ready() {
    local versions=() p v
    for p in "${win_libraries[@]}"; do
        v=$(source_version "$p")
        versions+=("$p=$v")
    done
    local key
    key=$( { printf '%s\n' "${versions[@]}"; cat "${BASH_SOURCE[0]}" "$win_toolchain";
             "$win_triplet-g++-posix" --version | head -n 1; } | sha256sum | cut -c1-16)
    win_prefix=$win_cache/win64-$key
    if [ -f "$win_prefix/.complete" ]; then
        echo "Windows libraries from the cache: $win_prefix"
        return 0
    fi
    echo "Building the Windows libraries into $win_prefix: ${versions[*]}"
    # Prefixes of other versions are not used again.
    rm -rf "$win_cache"/win64-* "$win_cache/build"
    mkdir -p "$win_prefix" "$win_cache/build"
    for p in "${win_libraries[@]}"; do
        v=$(source_version "$p")
        fetch_source "$p" "$v"
        echo "  $p $v"
        if ! build_library "$p" "$win_cache/src/$p-${v#*:}" "$win_cache/build/$p"; then
            tail -n 30 "$win_cache/build/$p.log" >&2
            echo "building $p for Windows failed; its log: $win_cache/build/$p.log" >&2
            return 1
        fi
    done
    printf '%s\n' "${versions[@]}" > "$win_prefix/versions"
    rm -rf "$win_cache/build"
    touch "$win_prefix/.complete"
}
