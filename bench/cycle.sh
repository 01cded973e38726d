#!/usr/bin/env bash
# Whole-process figures of the command-line cycle on two 65,000 x 52
# workbooks, in each format: both files read, compared by key, the tinted
# final table written (as .xls for the .xls pair, and as .xlsx), with
# LibreOffice's headless import of one of the two files beside them (the
# peer, from the same run) and its conversion of that file to .xlsx.
#
#   bench/cycle.sh [BUILD_DIR] [RUNS]
#   environment: FORMATS (default "xls xlsx ods"); BASELINE=path/to/an
#   older velmora-compare: its outputs for the same pairs are compared
#   byte for byte with this build's, and its figures printed beside.
#
# The .xls pair is written once by xlwt (bench/make_xls_pair.py, about a
# minute); the .xlsx and .ods pairs are LibreOffice's conversions of it. All
# go into BUILD_DIR/bench-cache and are reused. Each figure is the best of
# RUNS runs (wall, then the user + system seconds and peak memory of that
# run); never fails on a figure.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
runs="${2:-3}"
formats="${FORMATS:-xls xlsx ods}"
baseline="${BASELINE:-}"
cache="$build/bench-cache"
tool="$build/bin/velmora-compare"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

[ -x "$tool" ] || { echo "cycle: build velmora-compare first ($tool)" >&2; exit 2; }
mkdir -p "$cache"
master="$cache/cycle-master-65000x52"
amendment="$cache/cycle-amendment-65000x52"
if [ ! -f "$master.xls" ] || [ ! -f "$amendment.xls" ]; then
    echo "cycle: writing the .xls workbooks with xlwt (once)..."
    /usr/bin/python3 "$here/make_xls_pair.py" 65000 52 "$master.xls" "$amendment.xls"
fi
have_soffice=0
command -v soffice >/dev/null 2>&1 && have_soffice=1
lo=(env HOME="$out" soffice --headless --norestore "-env:UserInstallation=file://$out/profile")

# Best of $runs: "wall user+sys peakMB" of the fastest run, or "failed".
best() {
    local report="$out/time.txt" line bestline="" status
    for _ in $(seq "$runs"); do
        status=0
        /usr/bin/time -f '%e %U %S %M' -o "$report" "$@" >/dev/null 2>&1 || status=$?
        # velmora-compare exits 1 when the tables differ: not a failure.
        if [ "$status" -gt 1 ]; then
            echo "failed"
            return
        fi
        line=$(tail -n 1 "$report" | awk '{ printf "%.2f %.2f %d", $1, $2 + $3, $4 / 1024 }')
        if [ -z "$bestline" ] || awk -v a="$line" -v b="$bestline" \
            'BEGIN { split(a, x, " "); split(b, y, " "); exit !(x[1] < y[1]) }'; then
            bestline="$line"
        fi
    done
    echo "$bestline"
}

# Byte for byte; a .xlsx member by member, as its ZIP headers carry the time
# it was written.
same() {
    case "$1" in
        *.xlsx)
            /usr/bin/python3 - "$1" "$2" <<'PY'
import sys, zipfile
a, b = (zipfile.ZipFile(p) for p in sys.argv[1:3])
same = a.namelist() == b.namelist() and all(a.read(n) == b.read(n) for n in a.namelist())
sys.exit(0 if same else 1)
PY
            ;;
        *) cmp -s "$1" "$2" ;;
    esac
}

row() {
    local label="$1" figures="$2"
    if [ "$figures" = failed ]; then
        printf '  %-44s failed\n' "$label"
    else
        read -r wall cpu peak <<<"$figures"
        printf '  %-44s wall %6.2f s  cpu %6.2f s  peak %5d MB\n' "$label" "$wall" "$cpu" "$peak"
    fi
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores; best of $runs runs"
for format in $formats; do
    m="$master.$format"
    a="$amendment.$format"
    if [ ! -f "$m" ] || [ ! -f "$a" ]; then
        if [ $have_soffice -eq 0 ]; then
            echo "$format: LibreOffice (soffice) not installed, cannot make the pair"
            continue
        fi
        "${lo[@]}" --convert-to "$format" --outdir "$cache" "$master.xls" "$amendment.xls" >/dev/null 2>&1
    fi
    echo "$format pair ($(du -hL "$m" | cut -f1) + $(du -hL "$a" | cut -f1)):"
    row "velmora-compare (read both, compare)" "$(best "$tool" -q --keys A "$m" "$a")"
    if [ "$format" = xls ]; then
        row "velmora-compare -o .xls" "$(best "$tool" -q --keys A -o "$out/r.xls" "$m" "$a")"
    fi
    row "velmora-compare -o .xlsx" "$(best "$tool" -q --keys A -o "$out/r.xlsx" "$m" "$a")"
    if [ -n "$baseline" ]; then
        row "baseline (read both, compare)" "$(best "$baseline" -q --keys A "$m" "$a")"
        for ext in xls xlsx json; do
            [ "$ext" = xls ] && [ "$format" != xls ] && continue
            flag=-o
            [ "$ext" = json ] && flag=--report
            "$tool" -q --keys A "$flag" "$out/new.$ext" "$m" "$a" || true
            "$baseline" -q --keys A "$flag" "$out/old.$ext" "$m" "$a" || true
            if same "$out/new.$ext" "$out/old.$ext"; then
                echo "  output .$ext: identical to the baseline's"
            else
                echo "  output .$ext: DIFFERS from the baseline's"
            fi
        done
    fi
    if [ $have_soffice -eq 1 ]; then
        row "LibreOffice import of one file (to CSV)" \
            "$(best "${lo[@]}" --convert-to csv --outdir "$out/lo" "$m")"
        row "LibreOffice one file to .xlsx" \
            "$(best "${lo[@]}" --convert-to xlsx --outdir "$out/lo" "$m")"
    else
        echo "  LibreOffice (soffice) not installed: no peer figure"
    fi
done
