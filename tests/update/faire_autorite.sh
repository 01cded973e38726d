#!/bin/sh
# Makes a test certificate authority and a server certificate for 127.0.0.1
# signed by it, valid one day, in FOLDER:
#   autorite.pem   the authority's certificate (what the client trusts)
#   certificat.pem the server's certificate, cle.pem its key
# usage: faire_autorite.sh FOLDER
set -eu
d=$1
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=Velmora test authority" \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign \
    -keyout "$d/cle-autorite.pem" -out "$d/autorite.pem" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 \
    -keyout "$d/cle.pem" -out "$d/demande.pem" 2>/dev/null
printf 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' \
    >"$d/extensions.cnf"
openssl x509 -req -in "$d/demande.pem" -CA "$d/autorite.pem" -CAkey "$d/cle-autorite.pem" \
    -CAcreateserial -days 1 -extfile "$d/extensions.cnf" -out "$d/certificat.pem" 2>/dev/null
