#!/usr/bin/python3
"""Writes a Master/Amendment CSV pair shaped like the comparison benchmark's
tables: a unique key in column A, then short texts, whole numbers, decimals
and dates as text; the amendment changes about 1% of the cells, drops 0.5% of
the rows and inserts 0.5% new ones.

usage: generer_paires_csv.py ROWS COLUMNS MASTER.csv AMENDMENT.csv
"""
import random
import sys

MOTS = ["alpha", "bravo", "charlie", "delta", "echo",
        "foxtrot", "golf", "hotel", "india", "juliet"]


def main():
    lignes, colonnes = int(sys.argv[1]), int(sys.argv[2])
    alea = random.Random(12345)
    rnd = alea.random
    mots2 = [a + " " + b for a in MOTS for b in MOTS]
    nombres = [str(n) for n in range(100000)]
    dates = ["%02d/%02d/20%02d" % (1 + j, 1 + m, a)
             for j in range(28) for m in range(12) for a in range(30)]

    def valeur(c):
        k = c % 4
        if k == 0:
            return mots2[int(rnd() * 100)]
        if k == 1:
            return nombres[int(rnd() * 100000)]
        if k == 2:
            return "%d.%02d" % (int(rnd() * 10000), int(rnd() * 100))
        return dates[int(rnd() * len(dates))]

    nouvelles = 0
    with open(sys.argv[3], "w", newline="") as m, open(sys.argv[4], "w", newline="") as a:
        for r in range(lignes):
            ligne = ["K%d" % r] + [valeur(c) for c in range(1, colonnes)]
            m.write(",".join(ligne) + "\r\n")
            tirage = int(rnd() * 1000)
            if tirage < 5:
                continue  # deleted row
            for c in range(1, colonnes):
                if rnd() < 0.01:
                    ligne[c] = valeur(c)
            a.write(",".join(ligne) + "\r\n")
            if tirage >= 995:  # inserted row after this one
                nouvelle = ["N%d" % nouvelles] + [valeur(c) for c in range(1, colonnes)]
                nouvelles += 1
                a.write(",".join(nouvelle) + "\r\n")


if __name__ == "__main__":
    main()
