#!/usr/bin/env bash
# Prints the .ods figures: our import of a 65,000 x 52 .ods into the grid
# (target: under 3 s and under 600 MB), each benchmark in its own process
# under /usr/bin/time -v for its peak memory, then LibreOffice's headless
# import of the same file (converted to CSV) when soffice is installed.
# Usage: bench/ods_figures.sh [BUILD_DIR]   (velmora_bench_ods built there)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
bench="$BUILD_DIR/bin/velmora_bench_ods"
file=$("$bench" --write-only)
echo "workbook: $file ($(du -h "$file" | cut -f1) zipped)"
for name in BM_ReadOds BM_ImportOds; do
    /usr/bin/time -v "$bench" --benchmark_filter="^$name/" 2>"$BUILD_DIR/ods_time.txt" |
        grep -E "^$name" || true
    # CPU seconds of both threads (inflating and scanning), for a machine
    # too busy for the wall time to mean much.
    awk '/User time/ {u=$4} /System time/ {s=$4} /Maximum resident/ {m=$6}
        END {printf "  peak RSS %.0f MB, CPU (all threads, 3 runs + start) %.1f s\n", m/1024, u+s}' \
        "$BUILD_DIR/ods_time.txt"
done
if command -v soffice >/dev/null; then
    out=$(mktemp -d)
    profile=$(mktemp -d)
    /usr/bin/time -v soffice -env:UserInstallation="file://$profile" --headless \
        --convert-to csv --outdir "$out" "$file" >/dev/null 2>"$BUILD_DIR/ods_time.txt"
    awk '/Elapsed/ {e=$8} /User time/ {u=$4} /System time/ {s=$4} /Maximum resident/ {m=$6}
        END {printf "LibreOffice headless import (--convert-to csv): %s wall, CPU %.1f s, peak RSS %.0f MB\n", e, u+s, m/1024}' \
        "$BUILD_DIR/ods_time.txt"
    rm -rf "$out" "$profile"
else
    echo "LibreOffice: soffice not installed"
fi
