#!/usr/bin/env bash
# Whole-process figures of the .xls cycle: two 65,000 x 52 workbooks read,
# compared by key, the tinted final table written as .xls (and as .xlsx),
# with LibreOffice's headless import of one of the two files beside them, and
# its conversion of that file to .xlsx (import and export).
#
#   bench/xls_cycle.sh [BUILD_DIR] [RUNS]
#
# The workbooks are written once by xlwt (bench/make_xls_pair.py, about two
# minutes) into BUILD_DIR/bench-cache and reused. Prints wall, user and
# system seconds and the peak resident memory of each run; never fails on a
# figure.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
runs="${2:-3}"
cache="$build/bench-cache"
tool="$build/bin/velmora-compare"
master="$cache/cycle-master-65000x52.xls"
amendment="$cache/cycle-amendment-65000x52.xls"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

[ -x "$tool" ] || { echo "xls_cycle: build velmora-compare first ($tool)" >&2; exit 2; }
mkdir -p "$cache"
if [ ! -f "$master" ] || [ ! -f "$amendment" ]; then
    echo "xls_cycle: writing the workbooks with xlwt (once)..."
    /usr/bin/python3 "$here/make_xls_pair.py" 65000 52 "$master" "$amendment"
fi

# One line per run: label, wall s, user s, system s, peak MB.
measure() {
    local label="$1"
    shift
    local report="$out/time.txt"
    /usr/bin/time -f '%e %U %S %M' -o "$report" "$@" >/dev/null 2>&1 || true
    read -r wall user sys kb < <(tail -n 1 "$report")
    printf '%-34s wall %6.2f s  user %6.2f s  sys %5.2f s  peak %5d MB\n' \
        "$label" "$wall" "$user" "$sys" $((kb / 1024))
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
for i in $(seq "$runs"); do
    measure "velmora-compare -o .xls #$i" "$tool" -q --keys A -o "$out/r.xls" "$master" "$amendment"
done
for i in $(seq "$runs"); do
    measure "velmora-compare -o .xlsx #$i" "$tool" -q --keys A -o "$out/r.xlsx" "$master" "$amendment"
done
if command -v soffice >/dev/null 2>&1; then
    for i in $(seq "$runs"); do
        measure "LibreOffice import of one file #$i" env HOME="$out" soffice --headless \
            --norestore "-env:UserInstallation=file://$out/profile" --convert-to csv \
            --outdir "$out/lo" "$master"
    done
    for i in $(seq "$runs"); do
        measure "LibreOffice one file to .xlsx #$i" env HOME="$out" soffice --headless \
            --norestore "-env:UserInstallation=file://$out/profile" --convert-to xlsx \
            --outdir "$out/lo" "$master"
    done
else
    echo "LibreOffice (soffice) not installed: no peer figure"
fi
