# The Windows packages from a cross build: the setup program (NSIS) and
# the portable zip, holding the same folder:
#   bin\          the five programs
#   share\mabu\   the sample household files
#   share\fonts\  the Shinonome screen fonts and the print font
#   share\doc\    the licences of the fonts and of what the programs carry
# Sourced by scripts/mabu.sh after libraries.sh; needs $top and $win_cache.

win_programs=(mabu mabu-script mabu-export mabu-import mabu-backup)
# The screen fonts the program reads, from Debian's xfonts-shinonome, and
# the print font, from fonts-ipafont-gothic, with their licences.
win_screen_fonts=(/usr/share/fonts/X11/misc/shnm8x16r.pcf.gz /usr/share/fonts/X11/misc/shnmk16.pcf.gz)
win_print_font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf

# win_stage BUILD STAGE: the installed folder, laid out in STAGE.
win_stage() {
    local build=$1 stage=$2 p
    rm -rf "$stage"
    mkdir -p "$stage/bin" "$stage/share/mabu" "$stage/share/fonts" "$stage/share/doc/licences"
    for p in "${win_programs[@]}"; do
        install -m 755 "$build/src/$p.exe" "$stage/bin/$p.exe"
    done
    # The window's icon too: the program sets it from this file.
    install -m 644 "$top/data/komoku.dat" "$top/data/mabu.cnf" "$top/desktop/icons/jp.manekinohako.Mabu.bmp" \
        "$stage/share/mabu/"
    install -m 644 "${win_screen_fonts[@]}" "$win_print_font" "$stage/share/fonts/"
    install -m 644 /usr/share/doc/xfonts-shinonome/copyright "$stage/share/doc/licences/xfonts-shinonome.txt"
    install -m 644 /usr/share/doc/fonts-ipafont-gothic/copyright "$stage/share/doc/licences/fonts-ipafont-gothic.txt"
    # The libraries and runtimes linked into the programs.
    local v
    for p in "${win_libraries[@]}"; do
        [ "$p" = googletest ] && continue  # the tests' only
        v=$(source_version "$p")
        install -m 644 "$win_cache/src/$p-${v#*:}/debian/copyright" "$stage/share/doc/licences/$p.txt"
    done
    for p in mingw-w64-x86-64-dev gcc-mingw-w64-base; do
        install -m 644 "/usr/share/doc/$p/copyright" "$stage/share/doc/licences/$p.txt"
    done
}

# win_package BUILD: BUILD/mabu-VERSION-setup.exe (its path left in
# $win_setup) and BUILD/mabu-VERSION-portable.zip.
win_package() {
    local build=$1 version
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
    local name=mabu-$version
    local stage=$build/package/$name-portable
    win_stage "$build" "$stage"
    win_setup=$build/$name-setup.exe
    rm -f "$win_setup" "$build/$name-portable.zip"
    makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$build/$name-setup.exe" \
        "$top/packaging/windows/mabu.nsi"
    # The folder itself in the zip, so that it unpacks as one.
    (cd "$build/package" && zip -q -r -X "$build/$name-portable.zip" "$name-portable")
    echo "setup program: $build/$name-setup.exe ($(du -k "$build/$name-setup.exe" | cut -f1) KiB)"
    echo "portable zip: $build/$name-portable.zip ($(du -k "$build/$name-portable.zip" | cut -f1) KiB)"
}

# win_setup_check SETUP: the setup program under Wine, in a Wine folder of
# its own: a silent install puts the programs, fonts and Start menu entry
# in the user's place; the silent uninstall takes them away again and
# leaves the household in Documents.
win_setup_check() (
    local setup=$1
    # In the build folder: never shared with another build's check.
    export WINEPREFIX=$(dirname "$setup")/wine-setup-check
    rm -rf "$WINEPREFIX"
    wineboot --init > /dev/null 2>&1
    wineserver -w
    local local_data profile
    local_data=$(winepath -u "$(wine cmd /c echo %LOCALAPPDATA% 2> /dev/null | tr -d '\r')")
    profile=$(winepath -u "$(wine cmd /c echo %USERPROFILE% 2> /dev/null | tr -d '\r')")
    # Wine links Documents into the user's home: the check's household goes
    # in a folder of the Wine folder's own.
    [ -L "$profile/Documents" ] && rm "$profile/Documents"
    mkdir -p "$profile/Documents"
    local dir=$local_data/Programs/まねきのはこ
    local menu=$profile/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/まねきのはこ.lnk
    local household=$profile/Documents/まねきのはこ
    local failed=0 p
    wine "$setup" /S
    wineserver -w
    for p in "${win_programs[@]}"; do
        [ -f "$dir/bin/$p.exe" ] || { echo "setup check: bin/$p.exe not installed" >&2; failed=1; }
    done
    for p in shnm8x16r.pcf.gz shnmk16.pcf.gz ipag.ttf; do
        [ -f "$dir/share/fonts/$p" ] || { echo "setup check: font $p not installed" >&2; failed=1; }
    done
    [ -f "$menu" ] || { echo "setup check: no Start menu entry" >&2; failed=1; }
    mkdir -p "$household"
    printf 'kept' > "$household/komoku.dat"
    wine "$dir/uninstall.exe" /S
    wineserver -w
    # The uninstaller goes on from a copy of itself.
    for _ in $(seq 50); do [ -e "$dir" ] || break; sleep 0.2; done
    [ ! -e "$dir" ] || { echo "setup check: the uninstaller left $dir" >&2; failed=1; }
    [ ! -e "$menu" ] || { echo "setup check: the uninstaller left the Start menu entry" >&2; failed=1; }
    [ "$(cat "$household/komoku.dat" 2> /dev/null)" = kept ] ||
        { echo "setup check: the uninstaller took the household" >&2; failed=1; }
    wineserver -k 2> /dev/null || true
    rm -rf "$WINEPREFIX"
    [ "$failed" -eq 0 ] && echo "setup check: installed, Start menu entry made, uninstalled, household kept"
    return "$failed"
)
