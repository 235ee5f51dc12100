#!/usr/bin/env bash
# The window program under Wine on a private X server: its first screen at
# --scale 1 is the Linux build's, pixel for pixel; and the setup program
# installs silently, the installed program starts from the Start menu's
# place, books a line through keys (in Documents\まねきのはこ), prints with
# --print-metafiles (the metafiles read against the Linux jobs' bytes), the
# installed mabu-export finds the booked line, and the uninstaller takes
# the program and leaves the household.
#
# Usage: scripts/windows/window_checks.sh LINUX_BUILD WINDOWS_BUILD SETUP WORK
# Run inside xvfb-run (DISPLAY set, screen 1024x768x24). The two first
# screens are left as WORK/first-linux.png and WORK/first-windows.png, the
# two side by side as WORK/first-side-by-side.png, the prints' metafiles
# in WORK/metafiles.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
linux=$1 windows=$2 setup=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
export SDL_AUDIODRIVER=dummy
title="まねきのはこ"

# wait_window [TRIES [SIZE]]: the program's window id, once it is mapped
# (TRIES fifths of a second, 20 s by default), told by its size (its title
# is not searchable): the picture's at scale 1 unless SIZE says otherwise.
wait_window() {
    local id
    for _ in $(seq "${1:-100}"); do
        for id in $(xdotool search --onlyvisible --class . 2> /dev/null); do
            xdotool getwindowgeometry "$id" 2> /dev/null | grep -q "Geometry: ${2:-640x400}" &&
                { echo "$id"; return 0; }
        done
        sleep 0.2
    done
    return 1
}

# shot ID FILE: the window's picture as PNG, and as plain pixels in
# FILE.ppm. Cut from the screen's: a window of its own may have a visual
# with alpha, whose channels the converter takes in another order.
shot() {
    local x y
    read -r x y < <(xdotool getwindowgeometry "$1" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
    xwd -silent -root | xwdtopnm 2> /dev/null | pamcut -left "$x" -top "$y" -width 640 -height 400 > "$2.ppm"
    pnmtopng < "$2.ppm" > "$2"
}

# first_screen NAME COMMAND...: starts it, takes its first screen, ends it.
# The clock shows the minute: both are taken within one, else again.
first_screen() {
    local name=$1
    shift
    "$@" > "$work/$name.log" 2>&1 &
    local pid=$! id
    id=$(wait_window) || { echo "window check: $name opened no window" >&2; kill "$pid"; return 1; }
    sleep 2  # the first picture is drawn once the fonts are in
    shot "$id" "$work/first-$name.png"
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
}

household() {
    rm -rf "$1"
    mkdir -p "$1"
    cp "$top/data/komoku.dat" "$top/data/mabu.cnf" "$1/"
}

failed=0
same=1
for _ in 1 2; do
    household "$work/linux-household"
    household "$work/windows-household"
    first_screen linux "$linux/src/mabu" --household "$work/linux-household" --scale 1
    first_screen windows wine "$windows/src/mabu.exe" --household "$(winepath -w "$work/windows-household")" --scale 1
    wineserver -w
    if cmp -s "$work/first-linux.png.ppm" "$work/first-windows.png.ppm"; then same=1; break; fi
    same=0
done
# Side by side, Linux left and Wine right, for people to see.
pnmcat -lr "$work/first-linux.png.ppm" "$work/first-windows.png.ppm" 2> /dev/null | pnmtopng > "$work/first-side-by-side.png"
if [ "$same" -eq 1 ]; then
    echo "window check: the first screen under Wine is the Linux one, pixel for pixel"
else
    echo "window check: the first screens differ ($work/first-linux.png, $work/first-windows.png)" >&2
    failed=1
fi

# The setup program in a Wine folder of its own, whose Documents is a
# folder of its own too: Wine links it into the user's home.
export WINEPREFIX=$work/wine-installed
wineboot --init > /dev/null 2>&1
wineserver -w
profile=$(winepath -u "$(wine cmd /c echo %USERPROFILE% 2> /dev/null | tr -d '\r')")
[ -L "$profile/Documents" ] && rm "$profile/Documents"
mkdir -p "$profile/Documents"
local_data=$(winepath -u "$(wine cmd /c echo %LOCALAPPDATA% 2> /dev/null | tr -d '\r')")
installed=$local_data/Programs/$title
household=$profile/Documents/$title
wine "$setup" /S
wineserver -w
# start_installed [OPTION...]: the installed program started as the Start
# menu starts it (no --household, from the install folder, at the scale
# that fits the screen), with the options given; its process in $pid, its
# window in $id (empty when none opened). A new Wine folder's first window
# may fail to open: once more then.
start_installed() {
    pid=
    id=
    for _ in 1 2; do
        (cd "$installed" && exec wine bin/mabu.exe "$@" >> "$work/installed.log" 2>&1) &
        pid=$!
        id=$(wait_window 150 '[0-9]*x[0-9]*') && break
        wineserver -k 2> /dev/null || true
        wait "$pid" 2> /dev/null || true
    done
    [ -n "$id" ] || return 1
    sleep 2
    # Keys are typed as a keyboard types (XTEST), once a click on the
    # message line has given the window the focus: Wine takes no keys sent
    # to a window, and without a window manager nothing else focuses it.
    xdotool mousemove --window "$id" 320 390 click 1
    sleep 0.5
}

type_keys() {
    local key
    for key in "$@"; do
        xdotool key "$key"
        sleep 0.4
    done
}

# end_installed: out by the window's close (which saves).
end_installed() {
    [ -n "$id" ] && { xdotool windowclose "$id" 2> /dev/null || xdotool key --window "$id" alt+F4; }
    for _ in $(seq 50); do kill -0 "$pid" 2> /dev/null || break; sleep 0.2; done
    # Still running (a message waiting for a key): ended with the Wine
    # folder's other programs.
    kill -0 "$pid" 2> /dev/null && wineserver -k
    wait "$pid" 2> /dev/null || true
}

if start_installed; then
    # Into the ledger entry, the third item, 1500 yen, a note, booked, then
    # back to the menu.
    type_keys Return Return Down Down Return 1 5 0 0 Return a Return Escape
    xwd -silent -root | xwdtopnm 2> /dev/null | pnmtopng > "$work/installed-booked.png"
fi
end_installed
# This month's ledger differs from the one a start alone leaves.
month=$(date +%m) year=$(date +%y)
ledger=$household/MAB$year/mdat$month
if [ -f "$household/komoku.dat" ] && [ -f "$ledger" ] &&
    ! cmp -s "$ledger" "$work/windows-household/MAB$year/mdat$month"; then
    echo "window check: the installed program set up Documents\\$title and booked a line in it"
else
    echo "window check: the installed program booked nothing in $household" >&2
    failed=1
fi

# Started again with its prints drawn into metafiles: the print menu (the
# main menu's fifth item), and there the detail, totals and memo prints of
# the month in turn, each once the one before has drawn its page. The same
# keys through the Linux mabu-script on a copy of the household, on the
# same day, give the jobs' bytes that every line's text and place in the
# metafiles are read against (metafile_check.py).
rm -rf "$work/print-household" "$work/metafiles"
cp -r "$household" "$work/print-household"
drawn=$work/metafiles
mkdir -p "$drawn"
printed_on=$(date '+%F %T')
if start_installed --print-metafiles "$(winepath -w "$drawn")"; then
    type_keys Right Right Right Right Return
    for n in 1 2 3; do
        type_keys Right Return
        for _ in $(seq 50); do [ "$(ls "$drawn" | wc -l)" -ge "$n" ] && break; sleep 0.2; done
    done
    xwd -silent -root | xwdtopnm 2> /dev/null | pnmtopng > "$work/installed-printed.png"
fi
end_installed
linux_prints() {
    rm -f "$work/printed.bin"
    printf '%s\n' "clock $1" "key right 4" "key return" "key right" "key return" "key right" "key return" \
        "key right" "key return" > "$work/print.mks"
    (cd "$work/print-household" &&
        "$linux/src/mabu-script" --printer ../printed.bin ../print.mks > ../printed.out 2> ../printed.log) || true
}
metafile_check() {
    python3 "$here/metafile_check.py" "$work/printed.bin" "$work/printed.out" "$drawn"
}
# Past midnight the dates differ: the later day's jobs then.
linux_prints "$printed_on"
if ! drawn_lines=$(metafile_check 2> "$work/metafile-check.log") && [ "${printed_on% *}" != "$(date +%F)" ]; then
    linux_prints "$(date '+%F %T')"
    drawn_lines=$(metafile_check 2> "$work/metafile-check.log") || true
fi
if [ -n "$drawn_lines" ]; then
    echo "window check: the installed program drew its prints into metafiles ($drawn_lines), every line's text and place the Linux jobs' bytes"
else
    echo "window check: the installed program's metafiles are not its prints ($drawn): $(cat "$work/metafile-check.log")" >&2
    failed=1
fi

# The installed export, from the install folder as a console starts it:
# it finds Documents\まねきのはこ, holds the booked line, and is the Linux
# export of the same household byte for byte.
(cd "$installed" && wine bin/mabu-export.exe -o "$(winepath -w "$work/export-windows.csv")" \
    > "$work/export.log" 2>&1) || true
"$linux/src/mabu-export" --household "$work/print-household" -o "$work/export-linux.csv" || true
if grep -q '^[0-9-]*,3,[^,]*,[^,]*,-1500,a' "$work/export-windows.csv" 2> /dev/null &&
    cmp -s "$work/export-windows.csv" "$work/export-linux.csv"; then
    echo "window check: the installed mabu-export found Documents\\$title and its booked line, as the Linux export"
else
    echo "window check: the installed mabu-export is not the Linux one ($work/export-windows.csv): $(cat "$work/export.log")" >&2
    failed=1
fi

wine "$installed/uninstall.exe" /S
wineserver -w
for _ in $(seq 50); do [ -e "$installed" ] || break; sleep 0.2; done
if [ ! -e "$installed" ] && [ -f "$household/komoku.dat" ]; then
    echo "window check: uninstalled, the household kept"
else
    echo "window check: the uninstaller left the program or took the household" >&2
    failed=1
fi
wineserver -k 2> /dev/null || true
rm -rf "$WINEPREFIX"
exit "$failed"
