#!/usr/bin/env bash
# Builds the readers' libFuzzer targets with clang in build-fuzz and runs each
# on seeds made now: the test workbooks written by xlwt, small CSV texts, and
# the small workbooks of the shared corpus when present. The .xlsx and .ods
# targets get XML dictionaries (fuzz/xml.dict with fuzz/xlsx.dict or
# fuzz/ods.dict); velmora_fuzz_xlsx_writer writes texts with the .xlsx writer
# and reads them back.
#
# Short mode (FUZZ_SECONDS unset, as CI runs it): a fixed number of inputs
# from a fixed random seed, so that a run is repeatable, for at most 120 s a
# target:
#   FUZZ_RUNS         inputs for the .xls reader (default 150,000)
#   FUZZ_XLSX_RUNS    inputs for the .xlsx reader (default 50,000)
#   FUZZ_ODS_RUNS     inputs for the .ods reader (default 50,000)
#   FUZZ_CSV_RUNS     inputs for the CSV reader (default 150,000)
#   FUZZ_WRITER_RUNS  texts for the .xlsx writer (default 5,000)
# Long mode (FUZZ_SECONDS=1800, say): each target runs that many seconds
# from a random seed, with no bound on inputs, and keeps what it learnt in
# build-fuzz/corpus/NAME for the next long run. Run it niced on a shared
# machine: nice -n 19 env FUZZ_SECONDS=1800 bash fuzz/run.sh
#   FUZZ_TARGETS      the targets to run, among "reader xlsx ods csv
#                     xlsx_writer" (default all), one after the other
# Exits non-zero when a fuzzer finds a crash, a leak, a timeout or an
# out-of-memory input (the input is saved in build-fuzz/findings/).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
if [ -n "${FUZZ_SECONDS:-}" ]; then
    LONG=1
    SECONDS_TO_RUN=$FUZZ_SECONDS
    SEED=0      # libFuzzer picks one and prints it
    UNBOUNDED=-1
else
    LONG=0
    SECONDS_TO_RUN=120
    SEED=1
    UNBOUNDED=
fi
RUNS=${FUZZ_RUNS:-${UNBOUNDED:-150000}}
XLSX_RUNS=${FUZZ_XLSX_RUNS:-${UNBOUNDED:-50000}}
ODS_RUNS=${FUZZ_ODS_RUNS:-${UNBOUNDED:-50000}}
CSV_RUNS=${FUZZ_CSV_RUNS:-${UNBOUNDED:-150000}}
WRITER_RUNS=${FUZZ_WRITER_RUNS:-${UNBOUNDED:-5000}}
TARGETS=" ${FUZZ_TARGETS:-reader xlsx ods csv xlsx_writer} "

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVELMORA_FUZZ=ON -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF -DVELMORA_GUI=OFF >/dev/null
cmake --build "$BUILD_DIR" --target velmora_fuzz_reader velmora_fuzz_xlsx velmora_fuzz_ods \
    velmora_fuzz_csv velmora_fuzz_xlsx_writer --parallel 2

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

# fuzz NAME RUNS [MAX_LEN]: runs velmora_fuzz_NAME on the seeds in
# $scratch/NAME-seeds, with fuzz/NAME.dict and fuzz/xml.dict when present.
status=0
fuzz() {
    local name=$1 runs=$2 max_len=${3:-65536}
    local seeds="$scratch/$name-seeds" work="$scratch/$name-work"
    if [ "$LONG" = 1 ]; then
        work="$BUILD_DIR/corpus/$name"
    fi
    mkdir -p "$work"
    local dict=()
    if [ -f "fuzz/$name.dict" ]; then
        cat fuzz/xml.dict "fuzz/$name.dict" >"$scratch/$name.dict"
        dict=(-dict="$scratch/$name.dict")
    fi
    echo "fuzzing velmora_fuzz_$name for $runs inputs (at most $SECONDS_TO_RUN s)" \
        "on $(ls "$seeds" | wc -l) seeds and $(ls "$work" | wc -l) inputs kept"
    "$BUILD_DIR/bin/velmora_fuzz_$name" "$work" "$seeds" "${dict[@]}" \
        -seed="$SEED" -runs="$runs" -max_total_time="$SECONDS_TO_RUN" -max_len="$max_len" \
        -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$BUILD_DIR/findings/$name-" \
        -print_final_stats=1 2>&1 | tail -n 20
    local result=${PIPESTATUS[0]}
    [ "$result" -eq 0 ] || status=$result
}
wanted() {
    [[ "$TARGETS" == *" $1 "* ]]
}

# .xls: the xlwt fixtures and the small .xls files of the corpus.
mkdir -p "$scratch/reader-seeds"
/usr/bin/python3 tests/data/make_xls_fixtures.py "$scratch/reader-seeds"
if [ -n "$corpus" ]; then
    find "$corpus/xls" -maxdepth 1 -name '*.xls' -size -48k -exec cp {} "$scratch/reader-seeds/" \;
fi
wanted reader && fuzz reader "$RUNS"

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
wanted xlsx && fuzz xlsx "$XLSX_RUNS"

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
wanted ods && fuzz ods "$ODS_RUNS"

# CSV: a seed's first byte picks the options.
mkdir -p "$scratch/csv-seeds"
for f in examples/*.csv; do { printf '\x00'; cat "$f"; } >"$scratch/csv-seeds/$(basename "$f")"; done
printf '\x00r\xe9f;"a ""b"""\r\n1;2,5\r\n' >"$scratch/csv-seeds/cp1252.csv"
printf '\x00\xff\xfea\x00\t\x00b\x00\r\x00\n\x00' >"$scratch/csv-seeds/utf16.txt"
wanted csv && fuzz csv "$CSV_RUNS"

# The .xlsx writer: texts with what its escaping handles (control
# characters, literal escapes, characters outside the BMP, blanks at the ends).
mkdir -p "$scratch/xlsx_writer-seeds"
printf 'plain text' >"$scratch/xlsx_writer-seeds/plain"
printf ' two\tblanks \r\n' >"$scratch/xlsx_writer-seeds/blanks"
printf '_x0041_ _x005F_x0041_ _xD800_' >"$scratch/xlsx_writer-seeds/escapes"
printf '\x01\x1f\x7f\xef\xbf\xbe\xef\xbf\xbf <&>"' >"$scratch/xlsx_writer-seeds/controls"
printf '\xc3\xa9\xe6\xbc\xa2\xf0\x9f\x98\x80\xff' >"$scratch/xlsx_writer-seeds/unicode"
# Found by this target: an escape's "_" closing a literal "_xA004" before it.
printf 'pln\x01_xA004\x0f0__x0' >"$scratch/xlsx_writer-seeds/found-escape-closing"
wanted xlsx_writer && fuzz xlsx_writer "$WRITER_RUNS" 32767

exit "$status"
