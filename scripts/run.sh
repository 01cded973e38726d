#!/usr/bin/env bash
# Installs the dependencies, builds Velmora and starts it (scripts/start.sh:
# without a display, the command-line example instead).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec bash scripts/start.sh build
