"""HTTPS server on 127.0.0.1 for the download tests.

usage: serveur_tls.py CERT KEY [FOLDER]
Prints the port it listens on, then serves until killed, one thread a request:
  /velmora/MAJ_Compare.exe   the update body (200)
  /fichiers/<name>           the file <name> of FOLDER (200), else 404
  /entetes                   the request's headers as the body
  /coupe                     announces 100000 bytes, sends 10, closes
  /html                      a page of type text/html (200)
  /statut/<n>                status n with a small body
  /gros/<n>                  n bytes announced and sent
  /gros-sans-longueur/<n>    n bytes sent without a length, closing at the end
  /muet                      sends 10 bytes of a longer body, then nothing for 30 s
  /goutte                    one byte every 0.2 s, 1000 bytes announced
  /redirige-http             302 to the same file on a plain-http twin of this
                             server, which would serve it
  /redirige-https            302 to /velmora/MAJ_Compare.exe
  /echoue/<id>/<n>[/<path>]  500 for the first n requests of <id>, then what
                             /<path> serves (the update body without a path)
  anything else              404
"""
import http.server
import os
import ssl
import sys
import threading
import time

CORPS = b"MAJ" + bytes(range(256)) * 64
compteurs = {}
verrou = threading.Lock()
dossier = None


class Gestionnaire(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    timeout = 60

    def log_message(self, *args):
        pass

    def envoyer(self, statut, corps, entetes=()):
        self.send_response(statut)
        self.send_header("Content-Length", str(len(corps)))
        for nom, valeur in entetes:
            self.send_header(nom, valeur)
        self.end_headers()
        self.wfile.write(corps)

    def do_GET(self):
        try:
            self.servir(self.path)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            self.close_connection = True

    def servir(self, chemin):
        if chemin == "/velmora/MAJ_Compare.exe":
            self.envoyer(200, CORPS)
        elif chemin.startswith("/fichiers/") and dossier:
            nom = os.path.basename(chemin[len("/fichiers/"):])
            fichier = os.path.join(dossier, nom)
            if nom and os.path.isfile(fichier):
                with open(fichier, "rb") as f:
                    self.envoyer(200, f.read(), [("Content-Type", "application/octet-stream")])
            else:
                self.envoyer(404, b"absent")
        elif chemin == "/entetes":
            self.envoyer(200, str(self.headers).encode())
        elif chemin == "/coupe":
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            self.wfile.write(CORPS[:10])
            self.wfile.flush()
            self.close_connection = True
        elif chemin == "/html":
            self.envoyer(200, b"<html><body>Portail</body></html>",
                         [("Content-Type", "text/HTML; charset=utf-8")])
        elif chemin.startswith("/statut/"):
            self.envoyer(int(chemin.split("/")[2]), b"corps")
        elif chemin.startswith("/gros/"):
            self.envoyer(200, b"x" * int(chemin.split("/")[2]))
        elif chemin.startswith("/gros-sans-longueur/"):
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            reste = int(chemin.split("/")[2])
            while reste > 0:
                morceau = min(reste, 16384)
                self.wfile.write(b"y" * morceau)
                reste -= morceau
            self.close_connection = True
        elif chemin == "/muet":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(CORPS[:10])
            self.wfile.flush()
            time.sleep(30)
            self.close_connection = True
        elif chemin == "/goutte":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            for _ in range(1000):
                self.wfile.write(b"g")
                self.wfile.flush()
                time.sleep(0.2)
        elif chemin == "/redirige-http":
            port = serveur_clair.server_address[1]
            self.envoyer(302, b"", [("Location", "http://127.0.0.1:%d/velmora/MAJ_Compare.exe" % port)])
        elif chemin == "/redirige-https":
            self.envoyer(302, b"", [("Location", "/velmora/MAJ_Compare.exe")])
        elif chemin.startswith("/echoue/"):
            morceaux = chemin.split("/", 4)
            ident, nombre = morceaux[2], morceaux[3]
            with verrou:
                compteurs[ident] = compteurs.get(ident, 0) + 1
                echec = compteurs[ident] <= int(nombre)
            if echec:
                self.envoyer(500, b"erreur")
            elif len(morceaux) > 4:
                self.servir("/" + morceaux[4])
            else:
                self.envoyer(200, CORPS)
        else:
            self.envoyer(404, b"absent")


class Serveur(http.server.ThreadingHTTPServer):
    daemon_threads = True


serveur_clair = None


def main():
    global serveur_clair, dossier
    if len(sys.argv) > 3:
        dossier = sys.argv[3]
    serveur_clair = Serveur(("127.0.0.1", 0), Gestionnaire)
    threading.Thread(target=serveur_clair.serve_forever, daemon=True).start()
    contexte = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    contexte.load_cert_chain(sys.argv[1], sys.argv[2])
    serveur = Serveur(("127.0.0.1", 0), Gestionnaire)
    serveur.socket = contexte.wrap_socket(serveur.socket, server_side=True)
    print(serveur.server_address[1], flush=True)
    serveur.serve_forever()


if __name__ == "__main__":
    main()
