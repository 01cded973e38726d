#!/usr/bin/env bash
# The command line reads its two workbooks on two threads. Each run is a new
# process, where the OLE2 library meets its first use on both threads at once:
# the runs must all end with a comparison, never a crash nor a complaint of
# the object system underneath.
#
#   deux_classeurs_a_la_fois.sh VELMORA_COMPARE EXAMPLES_DIR [RUNS]
set -euo pipefail
tool="$1"
examples="$2"
runs="${3:-100}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$tool" -q -o "$work/maitre.xls" "$examples/master.csv" "$examples/master.csv" || [ $? -eq 1 ]
"$tool" -q -o "$work/amendement.xls" "$examples/amendment.csv" "$examples/amendment.csv" || [ $? -eq 1 ]
for i in $(seq "$runs"); do
    status=0
    "$tool" -q --keys A "$work/maitre.xls" "$work/amendement.xls" >"$work/out" 2>"$work/err" || status=$?
    if [ "$status" -gt 1 ] || grep -q "GLib" "$work/err"; then
        echo "run $i of $runs ended with status $status:" >&2
        head -n 5 "$work/err" >&2
        exit 1
    fi
done
echo "$runs runs, every one compared"
