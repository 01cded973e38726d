#!/usr/bin/env bash
# Builds the readers' libFuzzer targets with clang in build-fuzz and runs each
# for a fixed number of inputs from a fixed random seed, so that a CI run is
# repeatable, for at most FUZZ_SECONDS each (default 120), on seeds made now:
# the test workbooks written by xlwt, small CSV texts, and the small workbooks
# of the shared corpus when present.
#   FUZZ_RUNS       inputs for the .xls reader (default 150,000)
#   FUZZ_XLSX_RUNS  inputs for the .xlsx reader (default 50,000)
#   FUZZ_ODS_RUNS   inputs for the .ods reader (default 50,000)
#   FUZZ_CSV_RUNS   inputs for the CSV reader (default 150,000)
# Exits non-zero when a fuzzer finds a crash, a leak, a timeout or an
# out-of-memory input (the input is saved in build-fuzz/findings/).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
SECONDS_TO_RUN=${FUZZ_SECONDS:-120}
RUNS=${FUZZ_RUNS:-150000}
XLSX_RUNS=${FUZZ_XLSX_RUNS:-50000}
ODS_RUNS=${FUZZ_ODS_RUNS:-50000}
CSV_RUNS=${FUZZ_CSV_RUNS:-150000}

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVELMORA_FUZZ=ON -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF -DVELMORA_GUI=OFF >/dev/null
cmake --build "$BUILD_DIR" --target velmora_fuzz_reader velmora_fuzz_xlsx velmora_fuzz_ods \
    velmora_fuzz_csv --parallel 2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$BUILD_DIR/findings"
corpus=
for dir in ../shared/corpus /work/shared/corpus; do
    if [ -d "$dir" ]; then
        corpus=$dir
        break
    fi
done

# fuzz NAME RUNS: runs velmora_fuzz_NAME on the seeds in $scratch/NAME-seeds.
status=0
fuzz() {
    local name=$1 runs=$2
    local seeds="$scratch/$name-seeds" work="$scratch/$name-work"
    mkdir -p "$work"
    echo "fuzzing velmora_fuzz_$name for $runs inputs on $(ls "$seeds" | wc -l) seeds"
    "$BUILD_DIR/bin/velmora_fuzz_$name" "$work" "$seeds" \
        -seed=1 -runs="$runs" -max_total_time="$SECONDS_TO_RUN" -max_len=65536 -timeout=10 \
        -rss_limit_mb=2048 -artifact_prefix="$BUILD_DIR/findings/$name-" \
        -print_final_stats=1 2>&1 | tail -n 20
    local result=${PIPESTATUS[0]}
    [ "$result" -eq 0 ] || status=$result
}

# .xls: the xlwt fixtures and the small .xls files of the corpus.
mkdir -p "$scratch/reader-seeds"
/usr/bin/python3 tests/data/make_xls_fixtures.py "$scratch/reader-seeds"
if [ -n "$corpus" ]; then
    find "$corpus/xls" -maxdepth 1 -name '*.xls' -size -48k -exec cp {} "$scratch/reader-seeds/" \;
fi
fuzz reader "$RUNS"

# .xlsx: the small .xlsx files of the corpus and the worksheet and
# shared-string parts inside them (mutated ZIP data rarely passes its CRC, so
# the parts are fuzzed bare as well).
mkdir -p "$scratch/xlsx-seeds"
if [ -n "$corpus" ]; then
    /usr/bin/python3 - "$corpus/xlsx" "$scratch/xlsx-seeds" <<'PY'
import os, sys, zipfile
src, dst = sys.argv[1], sys.argv[2]
for name in sorted(os.listdir(src)):
    path = os.path.join(src, name)
    if os.path.getsize(path) > 48 * 1024:
        continue
    with open(path, "rb") as f:
        open(os.path.join(dst, name), "wb").write(f.read())
    try:
        z = zipfile.ZipFile(path)
        for i, part in enumerate(z.namelist()):
            if ("worksheets/" in part or "sharedStrings" in part) and part.endswith(".xml"):
                data = z.read(part)
                if len(data) <= 65536:
                    open(os.path.join(dst, "%s.%d.xml" % (name, i)), "wb").write(data)
    except Exception:
        pass
PY
fi
fuzz xlsx "$XLSX_RUNS"

# .ods: the small .ods files of the corpus and their content parts as bare XML.
mkdir -p "$scratch/ods-seeds"
if [ -n "$corpus" ]; then
    /usr/bin/python3 - "$corpus/ods" "$scratch/ods-seeds" <<'PY'
import os, sys, zipfile
src, dst = sys.argv[1], sys.argv[2]
for name in sorted(os.listdir(src)):
    path = os.path.join(src, name)
    if not name.endswith(".ods") or os.path.getsize(path) > 32 * 1024:
        continue
    with open(path, "rb") as f:
        open(os.path.join(dst, name), "wb").write(f.read())
    try:
        data = zipfile.ZipFile(path).read("content.xml")
        if len(data) <= 65536:
            open(os.path.join(dst, name + ".content.xml"), "wb").write(data)
    except Exception:
        pass
PY
fi
fuzz ods "$ODS_RUNS"

# CSV: a seed's first byte picks the options.
mkdir -p "$scratch/csv-seeds"
for f in examples/*.csv; do { printf '\x00'; cat "$f"; } >"$scratch/csv-seeds/$(basename "$f")"; done
printf '\x00r\xe9f;"a ""b"""\r\n1;2,5\r\n' >"$scratch/csv-seeds/cp1252.csv"
printf '\x00\xff\xfea\x00\t\x00b\x00\r\x00\n\x00' >"$scratch/csv-seeds/utf16.txt"
fuzz csv "$CSV_RUNS"

exit "$status"
