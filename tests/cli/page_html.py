#!/usr/bin/python3
"""Reads a page written by velmora-compare -o x.html and prints what a reader
of it sees, one line each, for the tests to compare with what they expect:

    lang en
    scripts 2 inline
    fetched: src=... (one line per attribute or style rule that loads a file)
    sticky thead th
    switch Changed rows | All rows
    head | A | B               (one line for each table header)
    row 1 | u:id | g:[7]8     (the row number, "c" when the row is marked
                                changed, then each cell as class:text, the
                                struck-through old text in brackets)
    shown by script: N         (rows the page holds in its script's tbody)
    error ...                  (a tag closed out of order or never closed)

usage: page_html.py PAGE.html
"""
import html.parser
import re
import sys

VIDES = {"meta", "br", "input", "link", "img", "hr", "col", "base", "wbr"}


class Lecteur(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.pile = []
        self.lignes = []
        self.erreurs = []
        self.externes = []
        self.scripts = 0
        self.style = ""
        self.lang = ""
        self.etiquettes = []
        self.entetes = None
        self.tetes = []
        self.tbody = None
        self.page = 0
        self.ligne = None
        self.cellule = None
        self.dans_del = False
        self.dans_label = False
        self.dans_style = False

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        for nom in ("src", "href", "data", "action", "poster"):
            if nom in a:
                self.externes.append("%s=%s" % (nom, a[nom]))
        if tag not in VIDES:
            self.pile.append(tag)
        if tag == "html":
            self.lang = a.get("lang", "")
        elif tag == "script":
            self.scripts += 1
        elif tag == "style":
            self.dans_style = True
        elif tag == "label":
            self.dans_label = True
            self.etiquettes.append("")
        elif tag == "thead":
            self.entetes = []
        elif tag == "tbody":
            self.tbody = a.get("id", "")
        elif tag == "tr" and self.tbody is not None:
            self.ligne = {"classe": a.get("class", ""), "cellules": []}
        elif tag in ("th", "td") and (self.ligne is not None or self.entetes is not None):
            self.cellule = {"classe": a.get("class", ""), "texte": "", "ancien": None}
        elif tag == "del" and self.cellule is not None:
            self.dans_del = True
            self.cellule["ancien"] = ""
        elif tag == "br" and self.cellule is not None:
            self.ajouter("\n")

    def handle_endtag(self, tag):
        if tag in VIDES:
            return
        if not self.pile or self.pile[-1] != tag:
            self.erreurs.append("</%s> closes <%s>" % (tag, self.pile[-1] if self.pile else ""))
            if tag in self.pile:
                while self.pile.pop() != tag:
                    pass
            return
        self.pile.pop()
        if tag == "style":
            self.dans_style = False
        elif tag == "label":
            self.dans_label = False
        elif tag == "del":
            self.dans_del = False
        elif tag in ("th", "td") and self.cellule is not None:
            if self.ligne is not None:
                self.ligne["cellules"].append(self.cellule)
            elif self.entetes is not None:
                self.entetes.append(self.cellule["texte"])
            self.cellule = None
        elif tag == "tr" and self.ligne is not None:
            if self.tbody == "page":
                self.page += 1
            else:
                self.lignes.append(self.ligne)
            self.ligne = None
        elif tag == "thead":
            self.tetes.append(self.entetes)
            self.entetes = None
        elif tag == "tbody":
            self.tbody = None

    def ajouter(self, texte):
        if self.dans_del:
            self.cellule["ancien"] += texte
        else:
            self.cellule["texte"] += texte

    def handle_data(self, data):
        if self.dans_style:
            self.style += data
        elif self.cellule is not None:
            self.ajouter(data)
        elif self.dans_label:
            self.etiquettes[-1] += data


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        page = f.read()
    l = Lecteur()
    l.feed(page)
    l.close()
    for tag in l.pile:
        l.erreurs.append("<%s> never closed" % tag)
    for regle in re.findall(r"@import[^;]*|url\([^)]*\)", l.style):
        l.externes.append(regle)
    print("lang", l.lang)
    print("scripts %d inline" % l.scripts)
    for e in l.externes:
        print("fetched:", e)
    if re.search(r"thead th\{[^}]*position:sticky;top:0", l.style):
        print("sticky thead th")
    print("switch", " | ".join(e.strip() for e in l.etiquettes))
    for entetes in l.tetes:
        print("head", " | ".join(entetes))
    for ligne in l.lignes:
        cellules = ligne["cellules"]
        numero = cellules[0]["texte"] if cellules else ""
        textes = []
        for c in cellules[1:]:
            ancien = "[%s]" % c["ancien"] if c["ancien"] is not None else ""
            textes.append("%s:%s%s" % (c["classe"], ancien, c["texte"]))
        print("row %s%s | %s" % (numero, " c" if ligne["classe"] == "c" else "",
                                 " | ".join(textes)))
    print("shown by script:", l.page)
    for e in l.erreurs:
        print("error", e)


if __name__ == "__main__":
    main()
