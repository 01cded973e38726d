#!/usr/bin/env bash
# Time and peak memory of velmora-compare on the hostile inputs of
# bench/hostile_inputs.py, each compared with itself (--merged, so merged
# areas are looked up), under /usr/bin/time -v: the budget for an input under
# 20 MB is 10 s plus 1 s per million kept cells and 256 MB plus 64 bytes per
# kept cell. Prints the exit status and the first line on standard error.
# usage: bench/hostile_figures.sh [BUILD_DIR]   (velmora-compare built there)
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
EXE="$BUILD/bin/velmora-compare"
DATA="$BUILD/hostile-inputs"
[ -d "$DATA" ] || /usr/bin/python3 bench/hostile_inputs.py "$DATA" || exit 2
printf '%-22s %9s %8s %9s  %s\n' input size seconds "peak MB" "status: first line"
for f in merged-8m.ods merged-200k.xlsx merged-1m.xlsx merged-2m.xlsx styles-300mb.xlsx \
    deep-85m.xlsx attributes-50m.xlsx long-text-y.ods utf8-one-stray.csv; do
    other=$DATA/$f
    [ "$f" = long-text-y.ods ] && other=$DATA/long-text-z.ods
    [ "$f" = utf8-one-stray.csv ] && other=$DATA/utf8-clean.csv
    /usr/bin/time -v "$EXE" -q --merged --keys A "$DATA/$f" "$other" >/dev/null \
        2>"$DATA/time.txt"
    status=$?
    [ "$f" = utf8-one-stray.csv ] && "$EXE" --keys A "$DATA/$f" "$other" >/dev/null \
        2>"$DATA/warning.txt"
    awk -v f="$f" -v size="$(du -k "$DATA/$f" | cut -f1)" -v status="$status" '
        NR == 1 && !/Command/ { first = $0 }
        /Elapsed/ { split($8, t, ":"); secs = t[1] * 60 + t[2] }
        /Maximum resident/ { mb = $6 / 1024 }
        END { printf "%-22s %7d K %8.2f %9.0f  %d: %s\n", f, size, secs, mb, status, first }' \
        "$DATA/time.txt"
done
echo "warning for utf8-one-stray.csv: $(head -1 "$DATA/warning.txt")"
