#!/usr/bin/env bash
# Figures of the text view of `velmora-compare --format text --keys A` on the
# 65,536 x 52 CSV pair of compare_peers.sh: the view's own wall and processor
# time (VELMORA_TIMINGS) and the whole run's wall time, at 80 and 200
# characters wide, output to /dev/null.
#
# usage: bench/text_view.sh [BUILD_DIR]      (default: build)
# environment: RUNS (default 5)
set -uo pipefail
cd "$(dirname "$0")/.."

BUILD=${1:-build}
EXE="$BUILD/bin/velmora-compare"
DATA="$BUILD/bench-data"
RUNS=${RUNS:-5}
if [ ! -x "$EXE" ]; then
    echo "$EXE: not built (cmake --build $BUILD --target velmora-compare)" >&2
    exit 2
fi
mkdir -p "$DATA"
m="$DATA/m-65536x52.csv"
a="$DATA/a-65536x52.csv"
if [ ! -f "$m" ] || [ ! -f "$a" ]; then
    /usr/bin/python3 bench/generer_paires_csv.py 65536 52 "$m" "$a" || exit 2
fi
"$EXE" -q --keys A "$m" "$a" >/dev/null 2>&1

printf '%-8s %12s %14s %13s %12s\n' "width" "view min s" "view median s" "view cpu s" "run median s"
for width in 80 200; do
    views="" cpus="" runs=""
    for _ in $(seq "$RUNS"); do
        start=$(date +%s.%N)
        t=$(COLUMNS=$width LC_ALL=C.UTF-8 VELMORA_TIMINGS=1 "$EXE" --format text --keys A "$m" "$a" 2>&1 >/dev/null)
        end=$(date +%s.%N)
        views+=$(awk '$2 == "view" { print $3 }' <<<"$t")$'\n'
        cpus+=$(awk '$2 == "view" { print $6 }' <<<"$t")$'\n'
        runs+=$(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }')$'\n'
    done
    stats() { sort -g | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.3f %.3f\n", v[1], m }'; }
    read -r vmin vmed <<<"$(printf '%s' "$views" | stats)"
    read -r _ cmed <<<"$(printf '%s' "$cpus" | stats)"
    read -r _ rmed <<<"$(printf '%s' "$runs" | stats)"
    printf '%-8s %12s %14s %13s %12s\n' "$width" "$vmin" "$vmed" "$cmed" "$rmed"
done
