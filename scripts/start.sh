#!/usr/bin/env bash
# Starts the built Velmora window; without a display to open it on, says so in
# one line and runs the command-line example instead, writing its tinted page.
# Usage: scripts/start.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}

# A display the window can open on: Wayland, or an X server that answers.
ecran_disponible() {
    if [ -n "${WAYLAND_DISPLAY:-}" ]; then
        return 0
    fi
    [ -n "${DISPLAY:-}" ] || return 1
    if command -v xdpyinfo >/dev/null; then
        xdpyinfo >/dev/null 2>&1
    fi
}

if [ -x "$BUILD_DIR/bin/velmora" ]; then
    if ecran_disponible; then
        exec "$BUILD_DIR/bin/velmora"
    fi
    echo "start: no display to open the Velmora window on (DISPLAY='${DISPLAY:-}'); the command-line example instead:"
fi
# Compare the two sample tables on the command line. Status 1 only says that
# cells differ; 2 is an error, which ends the script.
comparer() {
    echo "+ velmora-compare $*"
    local statut=0
    "$BUILD_DIR/bin/velmora-compare" "$@" || statut=$?
    [ "$statut" -le 1 ] || exit "$statut"
}
page="$BUILD_DIR/example-result.html"
comparer --keys A examples/master.csv examples/amendment.csv
comparer --keys A --row-numbers --rows modified -o "$page" examples/master.csv examples/amendment.csv
echo "The tinted result is in $(cd "$(dirname "$page")" && pwd)/$(basename "$page")"
