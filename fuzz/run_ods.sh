#!/usr/bin/env bash
# Builds the .ods reader's libFuzzer target with clang in build-fuzz and runs
# it for FUZZ_ODS_RUNS inputs (default 50,000) from a fixed random seed, for at
# most FUZZ_SECONDS (default 120), on seeds made now: the small .ods
# workbooks of the shared corpus and their content parts as bare XML.
# Exits non-zero when the fuzzer finds a crash, a leak, a timeout or an
# out-of-memory input (the input is saved in build-fuzz/findings/).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
SECONDS_TO_RUN=${FUZZ_SECONDS:-120}
RUNS=${FUZZ_ODS_RUNS:-50000}

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVELMORA_FUZZ=ON -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF -DVELMORA_GUI=OFF >/dev/null
cmake --build "$BUILD_DIR" --target velmora_fuzz_ods --parallel 2

seeds=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$seeds" "$work"' EXIT
for corpus in ../shared/corpus/ods /work/shared/corpus/ods; do
    if [ -d "$corpus" ]; then
        for f in $(find "$corpus" -maxdepth 1 -name '*.ods' -size -32k); do
            cp "$f" "$seeds/"
            unzip -p "$f" content.xml >"$seeds/$(basename "$f").content.xml" 2>/dev/null || true
        done
        break
    fi
done
find "$seeds" -size +64k -delete
echo "fuzzing the .ods reader for ${RUNS} inputs on $(ls "$seeds" | wc -l) seeds"

mkdir -p "$BUILD_DIR/findings"
"$BUILD_DIR/bin/velmora_fuzz_ods" "$work" "$seeds" \
    -seed=1 -runs="$RUNS" -max_total_time="$SECONDS_TO_RUN" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$BUILD_DIR/findings/ods-" -print_final_stats=1 2>&1 | tail -n 40
exit "${PIPESTATUS[0]}"
