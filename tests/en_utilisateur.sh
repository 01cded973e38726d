#!/bin/sh
# Runs a test program as an ordinary user. Root writes into read-only folders,
# so the checks of permissions only mean something under another user: when
# the tests run as root (CI), the program runs as nobody through setpriv, with
# a HOME of its own. A test that still skips itself is a failure here.
# Usage: tests/en_utilisateur.sh PROGRAM [ARGUMENTS...]
set -u
if [ "$(id -u)" -eq 0 ]; then
    # A checkout in a folder closed to other users (/root) cannot be run as
    # nobody: said, and counted as skipped (77), not as passed.
    if ! setpriv --reuid=nobody --regid=nogroup --clear-groups -- test -x "$1"; then
        echo "en_utilisateur: nobody cannot run $1 (a parent folder is closed to other users)" >&2
        exit 77
    fi
    set -- setpriv --reuid=nobody --regid=nogroup --clear-groups -- \
        sh -c 'HOME=$(mktemp -d) && export HOME && "$@"; s=$?; rm -rf "$HOME"; exit $s' sh "$@"
fi
sortie=$(mktemp)
"$@" >"$sortie" 2>&1
statut=$?
cat "$sortie"
if grep -q -e '^\[  SKIPPED \]' -e '^SKIP   :' "$sortie"; then
    echo "en_utilisateur: a test skipped itself although it runs as $(id -un 2>/dev/null || id -u)" >&2
    statut=1
fi
if grep -q -e '0 tests, listed below' -e '^\[==========\] 0 tests' "$sortie"; then
    echo "en_utilisateur: no test matched" >&2
    statut=1
fi
rm -f "$sortie"
exit $statut
