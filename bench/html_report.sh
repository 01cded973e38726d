#!/usr/bin/env bash
# Figures of the HTML page of `velmora-compare --keys A -o x.html` on a
# 100,000 x 12 CSV pair: the page's size, the time to write it
# (VELMORA_TIMINGS), and the time headless Chromium takes to load it, with
# and without scripts (from the request to the load event, and the wall time
# of a --screenshot run). Needs chromium for the last figures.
#
# usage: bench/html_report.sh [BUILD_DIR]      (default: build)
# environment: ROWS (default 100000), RUNS (default 2)
set -uo pipefail
cd "$(dirname "$0")/.."

BUILD=${1:-build}
EXE="$BUILD/bin/velmora-compare"
DATA="$BUILD/bench-data"
ROWS=${ROWS:-100000}
RUNS=${RUNS:-2}
if [ ! -x "$EXE" ]; then
    echo "$EXE: not built (cmake --build $BUILD --target velmora-compare)" >&2
    exit 2
fi
mkdir -p "$DATA"
m="$DATA/m-${ROWS}x12.csv"
a="$DATA/a-${ROWS}x12.csv"
page="$DATA/page-${ROWS}x12.html"
if [ ! -f "$m" ] || [ ! -f "$a" ]; then
    /usr/bin/python3 bench/generer_paires_csv.py "$ROWS" 12 "$m" "$a" || exit 2
fi

writes=""
for _ in $(seq "$RUNS"); do
    t=$(VELMORA_TIMINGS=1 "$EXE" --keys A -o "$page" "$m" "$a" 2>&1 >/dev/null)
    writes+=$(awk '$2 == "write" { print $3 }' <<<"$t")" "
done
printf 'page: %s rows, %s bytes\n' "$ROWS" "$(stat -c %s "$page")"
printf 'write s: %s\n' "$writes"

if ! command -v chromium >/dev/null; then
    echo "chromium: not installed, no load figures"
    exit 0
fi
for options in "" "--no-script"; do
    loads=""
    for _ in $(seq "$RUNS"); do
        loads+=$(/usr/bin/python3 tests/cli/chromium_page.py chromium "$page" $options --load-time |
            awk '$1 == "loaded" { print $3 }')" "
    done
    printf 'chromium load s %s: %s\n' "${options:-(script on)}" "$loads"
done
shots=""
for _ in $(seq "$RUNS"); do
    start=$(date +%s.%N)
    chromium --headless --no-sandbox --disable-gpu --window-size=1280,900 \
        --screenshot="$DATA/page.png" "$page" >/dev/null 2>&1
    end=$(date +%s.%N)
    shots+=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", e - s }')" "
done
printf 'chromium --screenshot wall s: %s\n' "$shots"
