#!/usr/bin/env bash
# Whole-process figures of `velmora-compare -q --keys A` on CSV pairs of
# 10,000 x 20, 65,536 x 52 and 1,000,000 x 20 cells, with the same figures for
# the JavaScript table-diff tool `daff` (installed from npm under the build
# folder) and for GNU diff on the same files in the same run, then
# velmora-compare's split of its time between reading, comparing and writing
# (VELMORA_TIMINGS).
#
# Targets: 1,000,000 x 20 in at most 0.6 s and 450 MB peak, 65,536 x 52 in at
# most 0.09 s (wall, whole process, best of the runs on an idle machine).
# The inputs are mapped and their pages go back as the read and the walk pass
# them: the peak is mostly the records' cell ends, the key index and the final
# table (about 170 MB for 1,000,000 x 20, where diff holds both files).
#
# usage: bench/compare_peers.sh [BUILD_DIR]      (default: build)
# environment: RUNS (velmora runs a size, default 5), PEER_RUNS (daff runs a
# size, default 3; 1 for the million-row pair), SIZES (e.g. "10000x20").
set -uo pipefail
cd "$(dirname "$0")/.."

BUILD=${1:-build}
EXE="$BUILD/bin/velmora-compare"
DATA="$BUILD/bench-data"
PEER="$BUILD/peer"
RUNS=${RUNS:-5}
SIZES=${SIZES:-"10000x20 65536x52 1000000x20"}
TIME=/usr/bin/time

if [ ! -x "$EXE" ]; then
    echo "$EXE: not built (cmake --build $BUILD --target velmora-compare)" >&2
    exit 2
fi
if [ ! -x "$TIME" ]; then
    echo "$TIME: missing (apt-get install time)" >&2
    exit 2
fi
mkdir -p "$DATA"

# The peer, installed once; the figures go on without it when npm cannot
# reach the registry.
DAFF="$PEER/node_modules/daff/bin/daff.js"
if [ ! -f "$DAFF" ] && command -v npm >/dev/null; then
    timeout 300 npm install --silent --prefix "$PEER" daff >/dev/null 2>&1
fi
PEER_OK=0
if [ -f "$DAFF" ] && command -v node >/dev/null; then
    PEER_OK=1
else
    echo "peer unavailable (npm install --prefix $PEER daff failed); velmora figures only"
fi

# "min median" of the numbers on stdin.
min_median() {
    sort -g | awk '{ v[NR] = $1 } END {
        if (NR == 0) { print "- -"; exit }
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.3f %.3f\n", v[1], m }'
}

# Runs "$@" $2 times under /usr/bin/time, a status above $1 counting as a
# failure; prints "wall_min wall_median cpu_median peakMB_median" or "failed"
# (cpu: user + system seconds).
measure() {
    local max_status=$1 runs=$2
    shift 2
    local walls="" cpus="" peaks="" out status tmp
    tmp=$(mktemp)
    for _ in $(seq "$runs"); do
        $TIME -o "$tmp" -f "%e %M %U %S" "$@" >/dev/null 2>&1
        status=$?
        out=$(tail -n 1 "$tmp")
        if [ $status -gt "$max_status" ] || ! [[ $out =~ ^[0-9.]+\ [0-9]+\ [0-9.]+\ [0-9.]+$ ]]; then
            rm -f "$tmp"
            echo "failed"
            return
        fi
        read -r e k u y <<<"$out"
        walls+="$e"$'\n'
        cpus+=$(awk -v u="$u" -v y="$y" 'BEGIN { print u + y }')$'\n'
        peaks+=$(awk -v k="$k" 'BEGIN { printf "%.0f", k / 1024 }')$'\n'
    done
    rm -f "$tmp"
    local w c p
    w=$(printf '%s' "$walls" | min_median)
    c=$(printf '%s' "$cpus" | min_median | cut -d' ' -f2)
    p=$(printf '%s' "$peaks" | min_median | awk '{ printf "%.0f", $2 }')
    echo "$w $c $p"
}

printf '%-12s %-9s %10s %12s %11s %9s\n' "pair" "tool" "wall min s" "wall median s" "cpu median s" "peak MB"
declare -A SPLIT
for size in $SIZES; do
    rows=${size%x*}
    cols=${size#*x}
    m="$DATA/m-$size.csv"
    a="$DATA/a-$size.csv"
    if [ ! -f "$m" ] || [ ! -f "$a" ]; then
        /usr/bin/python3 bench/generer_paires_csv.py "$rows" "$cols" "$m" "$a" || exit 2
    fi
    # One warm-up run brings the files into the page cache.
    "$EXE" -q --keys A "$m" "$a" >/dev/null 2>&1

    # velmora-compare exits 1 when there are differences: not a failure.
    read -r wmin wmed cpu peak <<<"$(measure 1 "$RUNS" "$EXE" -q --keys A "$m" "$a")"
    printf '%-12s %-9s %10s %12s %11s %9s\n' "$size" "velmora" "$wmin" "$wmed" "${cpu:-}" "${peak:-}"

    if [ $PEER_OK -eq 1 ]; then
        peer_runs=${PEER_RUNS:-$([ "$rows" -ge 1000000 ] && echo 1 || echo 3)}
        # daff reads the first record as the header: column A is named by
        # the first key, K0.
        read -r pmin pmed pcpu ppeak <<<"$(measure 0 "$peer_runs" node --max-old-space-size=16384 "$DAFF" --id K0 "$m" "$a")"
        printf '%-12s %-9s %10s %12s %11s %9s\n' "$size" "daff" "$pmin" "$pmed" "${pcpu:-}" "${ppeak:-}"
    fi

    # GNU diff, line by line on the same files, is the floor a table
    # comparison is held against (it exits 1 when the files differ).
    read -r dmin dmed dcpu dpeak <<<"$(measure 1 "$RUNS" diff "$m" "$a")"
    printf '%-12s %-9s %10s %12s %11s %9s\n' "$size" "diff" "$dmin" "$dmed" "${dcpu:-}" "${dpeak:-}"

    # The split: reading and comparing of the same command, then writing the
    # final table as JSON (a separate run with -o).
    # Lines "velmora-compare: PHASE WALL s (cpu CPU s)".
    declare -A phase_wall=() phase_cpu=()
    for _ in $(seq 3); do
        t=$(VELMORA_TIMINGS=1 "$EXE" -q --keys A -o "$DATA/result.json" "$m" "$a" 2>&1 >/dev/null)
        for p in read compare write; do
            phase_wall[$p]+=$(awk -v p=$p '$2 == p { print $3 }' <<<"$t")$'\n'
            phase_cpu[$p]+=$(awk -v p=$p '$2 == p { print $6 }' <<<"$t")$'\n'
        done
    done
    rm -f "$DATA/result.json"
    SPLIT[$size]=""
    for p in read compare write; do
        w=$(printf '%s' "${phase_wall[$p]}" | min_median | cut -d' ' -f2)
        c=$(printf '%s' "${phase_cpu[$p]}" | min_median | cut -d' ' -f2)
        SPLIT[$size]+="$p $w s (cpu $c s)  "
    done
done

echo
echo "velmora-compare --keys A, median phase times, wall and processor (compare includes the"
echo "final table and the count of differences; write is -o result.json, not part of the -q"
echo "figures above; on a busy machine the processor time is the steadier figure):"
for size in $SIZES; do
    printf '%-12s %s\n' "$size" "${SPLIT[$size]}"
done
