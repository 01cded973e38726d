#!/usr/bin/env bash
# Installs the built programs into a fresh prefix, makes it read-only and runs
# them as a user who cannot write there, with a fresh HOME: the settings, the
# mode store and the results must land in that user's folders. The same holds
# for root, who may write the prefix, and for a prefix the user owns. Then
# builds the Debian package and checks it. Run as root after scripts/build.sh.
# Usage: scripts/check-install.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-${BUILD_DIR:-build}}
UTILISATEUR=velmora-check

echoue() {
    echo "check-install: $*" >&2
    exit 1
}

racine=$(mktemp -d)
trap 'chmod -R u+w "$racine" 2>/dev/null; rm -rf "$racine"' EXIT
chmod 755 "$racine"
prefixe="$racine/prefix"
cmake --install "$BUILD_DIR" --prefix "$prefixe" >/dev/null

for f in bin/velmora bin/velmora-compare share/velmora/Comp.qnr \
    share/applications/velmora.desktop share/icons/hicolor/256x256/apps/velmora.png \
    share/icons/hicolor/48x48/apps/velmora.png share/man/man1/velmora-compare.1.gz \
    share/man/man1/velmora.1.gz share/metainfo/example.velmora.Velmora.metainfo.xml \
    share/doc/velmora/copyright share/doc/velmora/changelog.gz; do
    [ -f "$prefixe/$f" ] || echoue "missing after install: $prefixe/$f"
done
if command -v desktop-file-validate >/dev/null; then
    avis=$(desktop-file-validate "$prefixe/share/applications/velmora.desktop" 2>&1) ||
        echoue "desktop-file-validate: $avis"
    [ -z "$avis" ] || echoue "desktop-file-validate: $avis"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --explain \
        "$prefixe/share/metainfo/example.velmora.Velmora.metainfo.xml" ||
        echoue "appstreamcli rejects the metainfo"
fi
for page in velmora velmora-compare; do
    if command -v groff >/dev/null; then
        avis=$(gzip -dc "$prefixe/share/man/man1/$page.1.gz" | groff -man -Tutf8 -z -ww 2>&1) ||
            echoue "the man page of $page does not format"
        [ -z "$avis" ] || echoue "groff on the man page of $page: $avis"
    fi
done
# The help texts the man pages are made from, printed without a display.
aide=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefixe/bin/velmora" --help) ||
    echoue "velmora --help failed"
[ "${aide%%$'\n'*}" = 'Usage: velmora [--help]' ] || echoue "velmora --help does not print its usage"
[ ! -e "$prefixe/bin/velmora.portable" ] || echoue "the build folder's portable marker was installed"
chmod -R a-w "$prefixe"

id "$UTILISATEUR" >/dev/null 2>&1 ||
    useradd --system --no-create-home --shell /usr/sbin/nologin "$UTILISATEUR"
maison="$racine/home"
mkdir "$maison"
chown "$UTILISATEUR" "$maison"
# As that user, with nothing of root's environment.
en_utilisateur() {
    runuser -u "$UTILISATEUR" -- env -i HOME="$maison" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"
}
en_utilisateur test ! -w "$prefixe/bin" || echoue "the prefix is still writable"

echo "== velmora started from the read-only prefix"
en_utilisateur QT_QPA_PLATFORM=offscreen VELMORA_QUITTER_APRES_MS=3000 \
    timeout 60 "$prefixe/bin/velmora"
ini="$maison/.config/velmora/Param.ini"
[ -f "$ini" ] || echoue "no $ini"
grep -qx 'Langue=francais' "$ini" || echoue "$ini lacks Langue=francais: $(cat "$ini")"
[ -f "$maison/.local/share/velmora/Comp.qnr" ] || echoue "the window did not get a mode store"

echo "== velmora-compare --list-modes"
rm "$maison/.local/share/velmora/Comp.qnr"
modes=$(en_utilisateur "$prefixe/bin/velmora-compare" --list-modes)
[ -n "$modes" ] || echoue "no stored mode listed"
[ -f "$maison/.local/share/velmora/Comp.qnr" ] || echoue "no ~/.local/share/velmora/Comp.qnr"
echo "$modes"

echo "== a comparison written into the home folder"
en_utilisateur sh -c 'printf "1,a\n2,b\n" >"$HOME/maitre.csv"; printf "1,a\n2,c\n3,d\n" >"$HOME/modif.csv"'
statut=0
en_utilisateur "$prefixe/bin/velmora-compare" --keys A -o "$maison/resultat.xls" \
    "$maison/maitre.csv" "$maison/modif.csv" || statut=$?
[ "$statut" -eq 1 ] || echoue "velmora-compare ended with status $statut, expected 1 (differences)"
[ -s "$maison/resultat.xls" ] || echoue "no $maison/resultat.xls"
[ -z "$(find "$prefixe" -newer "$ini" -print -quit)" ] || echoue "something was written in the prefix"
echo "check-install: installed layout works for a user without write access to it"

# An installed program uses the XDG folders whoever runs it: root, who may
# write the prefix, and a user who owns it (cmake --install --prefix ~/...).
chmod -R u+w "$prefixe"
echo "== root runs the installed program"
maison="$racine/home-root"
mkdir "$maison"
env -i HOME="$maison" PATH=/usr/bin:/bin LANG=C.UTF-8 \
    "$prefixe/bin/velmora-compare" --list-modes >/dev/null
[ -f "$maison/.local/share/velmora/Comp.qnr" ] || echoue "root got no ~/.local/share/velmora/Comp.qnr"
env -i HOME="$maison" PATH=/usr/bin:/bin LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
    VELMORA_QUITTER_APRES_MS=3000 timeout 60 "$prefixe/bin/velmora"
[ -f "$maison/.config/velmora/Param.ini" ] || echoue "root's window wrote no ~/.config/velmora/Param.ini"
[ -z "$(ls "$prefixe/bin" | grep -v '^velmora\(-compare\)\?$')" ] ||
    echoue "root's run wrote into $prefixe/bin: $(ls "$prefixe/bin")"

echo "== a prefix the user owns"
chown -R "$UTILISATEUR" "$prefixe"
maison="$racine/home-proprietaire"
mkdir "$maison"
chown "$UTILISATEUR" "$maison"
en_utilisateur test -w "$prefixe/bin" || echoue "the user cannot write the prefix they own"
en_utilisateur "$prefixe/bin/velmora-compare" --list-modes >/dev/null
[ -f "$maison/.local/share/velmora/Comp.qnr" ] || echoue "the prefix's owner got no user store"
en_utilisateur QT_QPA_PLATFORM=offscreen VELMORA_QUITTER_APRES_MS=3000 \
    timeout 60 "$prefixe/bin/velmora"
[ -f "$maison/.config/velmora/Param.ini" ] || echoue "the prefix's owner got no ~/.config/velmora/Param.ini"
[ -z "$(ls "$prefixe/bin" | grep -v '^velmora\(-compare\)\?$')" ] ||
    echoue "the owner's run wrote into $prefixe/bin: $(ls "$prefixe/bin")"
chown -R root "$prefixe"
echo "check-install: root and a prefix's owner use their own folders"

echo "== Debian package"
rm -f "$BUILD_DIR"/velmora_*.deb
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
paquet=$(ls "$BUILD_DIR"/velmora_*.deb)
dpkg-deb --info "$paquet"
dpkg-deb --field "$paquet" Depends | grep -q 'libqt6widgets6' ||
    echoue "$paquet: its dependencies do not name the Qt libraries"
dpkg-deb --field "$paquet" Depends | grep -q 'libcurl4 (>= 7\.85' ||
    echoue "$paquet: it does not depend on libcurl 7.85, which the download needs"
if command -v lintian >/dev/null; then
    echo "== lintian"
    lintian --fail-on error --display-info "$paquet" || echoue "lintian finds errors in $paquet"
fi
dpkg-deb --contents "$paquet" | grep -q './usr/share/velmora/Comp.qnr' ||
    echoue "$paquet lacks /usr/share/velmora/Comp.qnr"
# The package's own files, unpacked rather than installed on this machine:
# its /usr/bin finds its /usr/share template the same way.
dpkg-deb -x "$paquet" "$racine/paquet"
chmod -R a-w "$racine/paquet"
maison="$racine/home-paquet"
mkdir "$maison"
chown "$UTILISATEUR" "$maison"
en_utilisateur "$racine/paquet/usr/bin/velmora-compare" --list-modes >/dev/null
[ -f "$maison/.local/share/velmora/Comp.qnr" ] || echoue "the packaged program made no user store"
echo "check-install: $paquet built and its programs run"
