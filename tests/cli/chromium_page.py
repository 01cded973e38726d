#!/usr/bin/python3
"""Opens a page written by velmora-compare -o x.html in headless Chromium,
driven through its DevTools pipe, and prints what a reader sees, one line a
step, for the tests to compare with what they expect:

    switch shown | hidden
    rows N: FIRST..LAST        (the table's rows laid out, by row number)
    position TEXT              (the caption beside the page buttons)
    scrolled down, header in view   (scrolled to the bottom, the column
                               header still shows; "header gone" when not;
                               "not scrollable" when the page fits)

The steps: the page as it opens; then, when the switch is shown, "All
rows", the next page, the last page and back to "Changed rows". With
--no-script the page's scripts are disabled and only the first step runs.
--screenshot=FILE saves the window as the page opens (PNG); --load-time
prints "loaded in S s", from the request to the load event, first.

usage: chromium_page.py CHROMIUM PAGE.html [--no-script] [--screenshot=FILE] [--load-time]
exit status 0, or 2 with one line on standard error when Chromium fails.
"""
import base64
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import time

ETAT = r"""(function(){
var d=document,rows=[].slice.call(d.querySelectorAll("table:not(.counts) tbody tr"))
 .filter(function(r){return r.getClientRects().length>0});
var c=d.getElementById("choix"),p=d.getElementById("pos"),h=d.querySelector("thead th");
var n=function(r){return r.cells[0].textContent};
window.scrollTo(0,d.body.scrollHeight);
var defile=window.scrollY>0,haut=h?h.getBoundingClientRect().top:-1;
window.scrollTo(0,0);
return ["switch "+(c&&c.getClientRects().length>0?"shown":"hidden"),
 "rows "+rows.length+(rows.length?": "+n(rows[0])+".."+n(rows[rows.length-1]):""),
 "position "+(p?p.textContent:""),
 (defile?"scrolled down, ":"not scrollable, ")+
 (haut>=0&&haut<window.innerHeight?"header in view":"header gone")].join("\n");
})()"""


class Chromium:
    def __init__(self, programme, dossier):
        self.vers_chrome, ecrit = os.pipe()
        lit, self.depuis_chrome = os.pipe()

        # Chromium reads its commands on descriptor 3 and answers on 4.
        def canaux():
            a, b = os.dup(self.vers_chrome), os.dup(self.depuis_chrome)
            os.dup2(a, 3)
            os.dup2(b, 4)

        self.processus = subprocess.Popen(
            [programme, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--remote-debugging-pipe", "--user-data-dir=" + dossier,
             "--window-size=1200,900", "about:blank"],
            pass_fds=(3, 4), preexec_fn=canaux,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(self.vers_chrome)
        os.close(self.depuis_chrome)
        self.ecriture = os.fdopen(ecrit, "wb")
        self.lecture = os.fdopen(lit, "rb")
        self.numero = 0
        self.evenements = []
        self.reste = b""

    def message(self):
        while b"\0" not in self.reste:
            bloc = self.lecture.read1(1 << 16)
            if not bloc:
                raise RuntimeError("Chromium closed its DevTools pipe")
            self.reste += bloc
        texte, self.reste = self.reste.split(b"\0", 1)
        return json.loads(texte)

    def appel(self, methode, session=None, **params):
        self.numero += 1
        demande = {"id": self.numero, "method": methode, "params": params}
        if session:
            demande["sessionId"] = session
        self.ecriture.write(json.dumps(demande).encode() + b"\0")
        self.ecriture.flush()
        while True:
            m = self.message()
            if m.get("id") == self.numero:
                if "error" in m:
                    raise RuntimeError("%s: %s" % (methode, m["error"].get("message")))
                return m.get("result", {})
            self.evenements.append(m)

    def attendre(self, evenement):
        while True:
            for i, m in enumerate(self.evenements):
                if m.get("method") == evenement:
                    del self.evenements[i]
                    return m
            self.evenements.append(self.message())

    def fermer(self):
        try:
            self.appel("Browser.close")
        except (RuntimeError, OSError):
            pass
        try:
            self.processus.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.processus.kill()
            self.processus.wait()


def main():
    programme, page = sys.argv[1], pathlib.Path(sys.argv[2]).resolve()
    options = sys.argv[3:]
    sans_script = "--no-script" in options
    capture = next((o.split("=", 1)[1] for o in options if o.startswith("--screenshot=")), None)
    with tempfile.TemporaryDirectory() as profil:
        c = Chromium(programme, profil)
        try:
            cible = c.appel("Target.createTarget", url="about:blank")["targetId"]
            s = c.appel("Target.attachToTarget", targetId=cible, flatten=True)["sessionId"]
            c.appel("Page.enable", s)
            if sans_script:
                c.appel("Emulation.setScriptExecutionDisabled", s, value=True)
            debut = time.monotonic()
            c.appel("Page.navigate", s, url=page.as_uri())
            c.attendre("Page.loadEventFired")
            if "--load-time" in options:
                print("loaded in %.2f s" % (time.monotonic() - debut), flush=True)
            if capture:
                image = c.appel("Page.captureScreenshot", s, format="png")["data"]
                pathlib.Path(capture).write_bytes(base64.b64decode(image))

            def evaluer(expression):
                r = c.appel("Runtime.evaluate", s, expression=expression, returnByValue=True)
                if "exceptionDetails" in r:
                    raise RuntimeError("%s: %s" % (expression, r["exceptionDetails"]["text"]))
                return r["result"].get("value")

            vu = evaluer(ETAT)
            print(vu, flush=True)
            if "switch shown" in vu:
                for ident in ("vt", "p2", "p3", "vc"):
                    print("click", ident)
                    evaluer('document.getElementById("%s").click()' % ident)
                    print(evaluer(ETAT), flush=True)
        finally:
            c.fermer()


if __name__ == "__main__":
    try:
        main()
    except (RuntimeError, OSError, KeyError) as e:
        print("chromium_page.py:", e, file=sys.stderr)
        sys.exit(2)
