#!/usr/bin/env bash
# Prints through a real spooler, as a user with a printer would: a private
# CUPS with a PDF queue (cups-pdf), the window program under Xvfb driven by
# key presses, a detail print and a memo print, then the same memo print
# with the spooler gone. Checks the PDFs with pdftotext and the job kept as
# a file. Needs root (cupsd, apt-get); not part of the test suite.
#
#   tools/cups_trial.sh [BUILD_DIR]     KEEP=1 keeps the work folder
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
[ "$(id -u)" -eq 0 ] || { echo "cups_trial: run as root" >&2; exit 2; }

packages=(cups printer-driver-cups-pdf fonts-ipafont poppler-utils xvfb xdotool)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
if [ ! -x "$build/src/mabu" ] || [ ! -x "$build/src/mabu-script" ]; then
    cmake -S "$top" -B "$build" -DMABU_TESTS=OFF -DMABU_BENCH=OFF
    cmake --build "$build" -j "$(nproc)"
fi

work=$(mktemp -d /tmp/mabu-cups-XXXXXX)
chmod 755 "$work"
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    if [ "${KEEP:-0}" = 1 ]; then echo "work folder kept: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

failures=0
check() {  # check WHAT COMMAND...
    local what=$1
    shift
    if "$@"; then echo "ok    $what"; else echo "FAIL  $what"; failures=$((failures + 1)); fi
}

# --- a private spooler on its own socket; the system's CUPS is not touched
mkdir -p "$work"/cups/{conf/ppd,spool/tmp,cache,state,log}
chmod 1777 "$work/cups/spool/tmp"
cat > "$work/cups/conf/cupsd.conf" <<EOF
Listen $work/cups/cups.sock
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
EOF
cat > "$work/cups/conf/cups-files.conf" <<EOF
ServerRoot $work/cups/conf
RequestRoot $work/cups/spool
CacheDir $work/cups/cache
StateDir $work/cups/state
TempDir $work/cups/spool/tmp
ErrorLog $work/cups/log/error_log
AccessLog $work/cups/log/access_log
PageLog $work/cups/log/page_log
Printcap $work/cups/printcap
SystemGroup root
ServerBin /usr/lib/cups
DataDir /usr/share/cups
EOF
cupsd -f -c "$work/cups/conf/cupsd.conf" -s "$work/cups/conf/cups-files.conf" \
    > "$work/cups/log/cupsd.out" 2>&1 < /dev/null &
cupsd_pid=$!
pids+=("$cupsd_pid")
export CUPS_SERVER=$work/cups/cups.sock
for _ in $(seq 50); do [ -S "$CUPS_SERVER" ] && break; sleep 0.1; done
# The PDF queue renders with pdftocairo so that the text stays text in the
# PDF it writes (its default turns every glyph into an outline).
lpadmin -p mabu-pdf -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
    -o pdftops-renderer-default=pdftocairo 2> /dev/null
lpadmin -d mabu-pdf
pdf_out=$(getent passwd "$(id -un)" | cut -d: -f6)/PDF  # cups-pdf's Out folder
mkdir -p "$pdf_out"
touch "$work/start"

# --- a household with three lines entered out of date order, and memos
household=$work/household
mkdir -p "$household"
cp "$top/data/komoku.dat" "$top/data/mabu.cnf" "$household/"
year=$(date +%Y)
month=$(date +%m)
book() {  # book DAY ITEM-KEYS AMOUNT NOTE
    printf 'clock %s-%s-%s 09:00:00\nkey return\nkey return\n%skey return\ntype %s\nkey return\ntype %s\nkey return\nkey esc\nkey left\nkey return\nkey left\nkey return\n' \
        "$year" "$month" "$1" "$2" "$3" "$4" > "$work/book.scr"
    (cd "$household" && "$build/src/mabu-script" "$work/book.scr" > /dev/null)
}
book 03 '' 3000 米
book 01 $'key right\nkey down 7\n' 250000 今月分給料
book 10 $'key down 4\n' 4500 家族で夕食

memo_record() {  # the 70-byte Shift-JIS record of a memo
    local LC_ALL=C s
    s=$(printf '%s' "$1" | iconv -f UTF-8 -t CP932)
    printf '%s%*s' "$s" $((70 - ${#s})) ''
}
area=$household/MAB${year:2:2}
{
    for day in $(seq 31); do
        case $day in
            1) memo_record "給料日" ;;
            5) memo_record "こどもの日　公園へ" ;;
            31) memo_record "月末の締め" ;;
            *) memo_record "" ;;
        esac
    done
} > "$area/memo$month"

# --- the window program on a virtual display, driven by key presses
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3> "$work/display" 2> /dev/null &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
(cd "$household" && SDL_AUDIODRIVER=dummy exec "$build/src/mabu" > "$work/mabu.out" 2>&1) &
mabu_pid=$!
pids+=("$mabu_pid")
window=$(xdotool search --sync --pid "$mabu_pid" | head -n 1)
sleep 2  # start-up: the title page, then the home screen
xdotool windowfocus --sync "$window"
keys() { xdotool key --delay 200 "$@"; sleep 1; }

wait_pdf() {  # wait_pdf TITLE: the new PDF cups-pdf wrote for the job
    local f
    for _ in $(seq 100); do
        f=$(find "$pdf_out" -maxdepth 1 -name "$1*.pdf" -newer "$work/start" | head -n 1)
        if [ -n "$f" ]; then sleep 0.5; mv "$f" "$work/$1.pdf"; echo "$work/$1.pdf"; return 0; fi
        sleep 0.2
    done
    return 1
}
in_order() {  # in_order FILE PATTERN...: each pattern on a later line
    local file=$1 last=0 n
    shift
    for pattern in "$@"; do
        n=$(grep -n -E -m 1 "$pattern" "$file" | cut -d: -f1)
        [ -n "$n" ] && [ "$n" -gt "$last" ] || { echo "      missing or out of order: $pattern" >&2; return 1; }
        last=$n
    done
}
pages() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }

job=${year:2:2}-$month
keys Right Right Right Right Return Left Left Left Return  # print menu, detail print
if detail=$(wait_pdf "detail-$job"); then
    pdftotext -layout "$detail" "$work/detail.txt"
    check "detail print: one page" test "$(pages "$detail")" = 1
    check "detail print: Japanese lines in date order with the running balance" in_order "$work/detail.txt" \
        "$year-$month-[0-9]{2}" "月度分 +明細データ" "日付 +科目" \
        "${month}01 +給与 +250000 +250000 +今月分給料" \
        "${month}03 +主食 +3000 +247000 +米" \
        "${month}10 +外食 +4500 +242500 +家族で夕食"
else
    check "detail print arrives as a PDF" false
fi

keys Right Right Return  # memo print
if memo=$(wait_pdf "memo-$job"); then
    pdftotext -layout "$memo" "$work/memo.txt"
    check "memo print: one page" test "$(pages "$memo")" = 1
    check "memo print: 31 day lines" test "$(grep -c -E '^ *[0-9]+/ *[0-9]+' "$work/memo.txt")" = 31
    m=$((10#$month))
    check "memo print: Japanese memos in day order" in_order "$work/memo.txt" \
        "月度分 +メモ" "$m/ 1 +給料日" "$m/ 5 +こどもの日 +公園へ" "$m/31 +月末の締め"
else
    check "memo print arrives as a PDF" false
fi

# The spooler gone: lp fails, the job is kept in the household folder.
kill "$cupsd_pid"
wait "$cupsd_pid" 2> /dev/null || true
keys Return
kept=$(find "$household" -maxdepth 1 -name "print-memo-$job-*.txt" | head -n 1)
check "with the spooler gone the memo print is kept as a file" test -n "$kept"
if [ -n "$kept" ]; then
    check "the kept file is the Shift-JIS job ending in a form feed" \
        bash -c "tail -c 1 '$kept' | od -An -c | grep -q '\\\\f' && iconv -f CP932 -t UTF-8 '$kept' | grep -q '給料日'"
fi

kill -TERM "$mabu_pid"
wait "$mabu_pid" 2> /dev/null || true
[ "${KEEP:-0}" = 1 ] && cp "$work/mabu.out" "$work/cups/log/"* "$work/" 2> /dev/null || true
echo "$failures failure(s)"
[ "$failures" -eq 0 ]
