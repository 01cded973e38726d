#!/usr/bin/env bash
# Row alignment beside the table-diff tool daff (installed from npm under the
# build folder, as compare_peers.sh does):
#  1. whole-process figures of `velmora-compare -q --align` on keyless CSV
#     pairs of 65,000 x 52 and 1,000,000 x 20 cells (wall seconds, peak MB),
#     and of `daff diff --all --index` on the same files (PEER_SIZES, by
#     default the 65,000-row pair only: daff takes minutes on a million rows);
#  2. pairing quality on generated edit scripts (velmora_bench_align): the
#     precision and recall of the true row pairs for both tools.
#
# usage: bench/align_peers.sh [BUILD_DIR]      (default: build)
#  3. the staff list whose salaries all rise, with one near duplicate out of
#     place (STAFF_SIZES, default 1,000 and 100,000 rows): time and counts.
#
# environment: RUNS (velmora runs a size, default 5), SIZES, PEER_SIZES,
# STAFF_SIZES.
set -uo pipefail
cd "$(dirname "$0")/.."

BUILD=${1:-build}
EXE="$BUILD/bin/velmora-compare"
QUALITY="$BUILD/bin/velmora_bench_align"
DATA="$BUILD/bench-data"
PEER="$BUILD/peer"
RUNS=${RUNS:-5}
SIZES=${SIZES:-"65000x52 1000000x20"}
PEER_SIZES=${PEER_SIZES:-"65000x52"}
TIME=/usr/bin/time

for f in "$EXE" "$QUALITY"; do
    if [ ! -x "$f" ]; then
        echo "$f: not built (cmake --build $BUILD --target velmora-compare velmora_bench_align)" >&2
        exit 2
    fi
done
if [ ! -x "$TIME" ]; then
    echo "$TIME: missing (apt-get install time)" >&2
    exit 2
fi
mkdir -p "$DATA"

DAFF="$PEER/node_modules/daff/bin/daff.js"
if [ ! -f "$DAFF" ] && command -v npm >/dev/null; then
    timeout 300 npm install --silent --prefix "$PEER" daff >/dev/null 2>&1
fi
if [ ! -f "$DAFF" ] || ! command -v node >/dev/null; then
    echo "peer unavailable (npm install --prefix $PEER daff failed); velmora figures only"
    DAFF=""
fi

# Runs "$@" $2 times; a status above $1 is a failure. Prints "wall_min
# wall_median peakMB_max" or "failed".
measure() {
    local max_status=$1 runs=$2
    shift 2
    local walls="" peak=0 tmp status e k
    tmp=$(mktemp)
    for _ in $(seq "$runs"); do
        $TIME -o "$tmp" -f "%e %M" "$@" >/dev/null 2>&1
        status=$?
        if [ $status -gt "$max_status" ]; then
            rm -f "$tmp"
            echo "failed"
            return
        fi
        read -r e k <<<"$(tail -n 1 "$tmp")"
        walls+="$e"$'\n'
        peak=$(( k > peak ? k : peak ))
    done
    rm -f "$tmp"
    printf '%s' "$walls" | sort -g | awk -v p="$peak" '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.3f %.3f %.0f\n", v[1], m, p / 1024 }'
}

echo "Whole process, keyless pairs (1% of cells changed, 0.5% of rows inserted, 0.5% deleted):"
printf '%-12s %-8s %10s %13s %8s\n' "pair" "tool" "wall min s" "wall median s" "peak MB"
for size in $SIZES; do
    rows=${size%x*}
    cols=${size#*x}
    m="$DATA/m-$size.csv"
    a="$DATA/a-$size.csv"
    if [ ! -f "$m" ] || [ ! -f "$a" ]; then
        /usr/bin/python3 bench/generer_paires_csv.py "$rows" "$cols" "$m" "$a" || exit 2
    fi
    "$EXE" -q --align "$m" "$a" >/dev/null 2>&1
    read -r wmin wmed peak <<<"$(measure 1 "$RUNS" "$EXE" -q --align "$m" "$a")"
    printf '%-12s %-8s %10s %13s %8s\n' "$size" "velmora" "$wmin" "$wmed" "${peak:-}"
    if [ -n "$DAFF" ] && [[ " $PEER_SIZES " == *" $size "* ]]; then
        read -r wmin wmed peak <<<"$(measure 0 1 node --max-old-space-size=16384 "$DAFF" diff --all --index --output "$DATA/daff-out.csv" "$m" "$a")"
        printf '%-12s %-8s %10s %13s %8s\n' "$size" "daff" "$wmin" "$wmed" "${peak:-}"
        rm -f "$DATA/daff-out.csv"
    fi
done

echo
echo "All salaries raised, one near duplicate out of place (--align):"
printf '%-12s %-8s %10s %13s %8s %s\n' "rows" "tool" "wall min s" "wall median s" "peak MB" "pairing"
for rows in ${STAFF_SIZES:-1000 100000}; do
    m="$DATA/staff-m-$rows.csv"
    a="$DATA/staff-a-$rows.csv"
    if [ ! -f "$m" ] || [ ! -f "$a" ]; then
        /usr/bin/python3 bench/generer_personnel.py "$rows" "$m" "$a" || exit 2
    fi
    read -r wmin wmed peak <<<"$(measure 1 "$RUNS" "$EXE" -q --align "$m" "$a")"
    summary=$("$EXE" --align "$m" "$a" 2>/dev/null | tail -n 1)
    printf '%-12s %-8s %10s %13s %8s %s\n' "$rows" "velmora" "$wmin" "$wmed" "${peak:-}" "$summary"
    if [ -n "$DAFF" ] && [ "$rows" -le 20000 ]; then
        read -r wmin wmed peak <<<"$(measure 0 1 node --max-old-space-size=16384 "$DAFF" diff --all --index --output "$DATA/daff-staff.csv" "$m" "$a")"
        node "$DAFF" diff --all --index --output "$DATA/daff-staff.csv" "$m" "$a" >/dev/null 2>&1
        modified=$(grep -c '^[^,]*,->' "$DATA/daff-staff.csv" 2>/dev/null || true)
        printf '%-12s %-8s %10s %13s %8s %s\n' "$rows" "daff" "$wmin" "$wmed" "${peak:-}" "$modified rows modified"
        rm -f "$DATA/daff-staff.csv"
    fi
done

echo
echo "Pairing quality on generated edit scripts (velmora: the alignment alone; daff: whole process):"
"$QUALITY" "$DAFF" "$DATA/align"
