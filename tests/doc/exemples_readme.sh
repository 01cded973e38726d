#!/usr/bin/env bash
# The README's command-line examples print what the program prints: every
# ```text block whose first line is "$ velmora-compare ..." (or
# "$ build/bin/velmora-compare ...") is run from the source folder with the
# built program, as on a terminal 120 characters wide, and its output must be
# the rest of the block.
# Usage: exemples_readme.sh <velmora-compare> <source folder>
set -euo pipefail
programme=$1
cd "$2"
export COLUMNS=120 NO_COLOR=1 LC_ALL=C.UTF-8

blocs=$(mktemp -d)
trap 'rm -rf "$blocs"' EXIT
# One file per block: the command line, then the expected output.
awk -v dossier="$blocs" '
    /^```text$/ { dans = 1; n = 0; next }
    /^```/ && dans { dans = 0; if (fichier) close(fichier); fichier = ""; next }
    dans && n == 0 && /^\$ (build\/bin\/)?velmora-compare / {
        fichier = sprintf("%s/%03d", dossier, ++compte)
    }
    dans && fichier { print > fichier; n++ }
    dans { n++ }
' README.md

trouves=0
echecs=0
for bloc in "$blocs"/*; do
    [ -e "$bloc" ] || continue
    trouves=$((trouves + 1))
    commande=$(head -n 1 "$bloc" | sed -E 's/^\$ (build\/bin\/)?velmora-compare //')
    attendu=$(tail -n +2 "$bloc")
    # The text view, as a terminal shows it; status 1 only says cells differ.
    statut=0
    obtenu=$(eval "\"\$programme\" --format text $commande" 2>&1) || statut=$?
    if [ "$statut" -gt 1 ] || [ "$obtenu" != "$attendu" ]; then
        echo "README example differs (status $statut): velmora-compare $commande"
        diff <(printf '%s\n' "$attendu") <(printf '%s\n' "$obtenu") || true
        echecs=$((echecs + 1))
    fi
done
if [ "$trouves" -eq 0 ]; then
    echo "README.md holds no example of velmora-compare with its output"
    exit 1
fi
[ "$echecs" -eq 0 ]
