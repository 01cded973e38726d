#!/usr/bin/python3
"""Writes a staff list pair in which every salary rises by 1,000 and one
master row near the top is copied further down with its raise already
made: the amendment's row for that agent then equals the copy exactly, a
near duplicate far from its place.

usage: generer_personnel.py ROWS MASTER.csv AMENDMENT.csv
"""
import sys


def main():
    lignes = int(sys.argv[1])
    source, copie = lignes // 10 + 1, (lignes * 7) // 10 + 1
    maitre, amendement = [], []
    for i in range(lignes):
        agent, service = "Agent %d" % i, "Service %d" % (i % 7)
        maitre.append([agent, service, str(20000 + i)])
        amendement.append([agent, service, str(21000 + i)])
    maitre[copie] = [maitre[source][0], maitre[source][1], str(21000 + source)]
    for chemin, table in ((sys.argv[2], maitre), (sys.argv[3], amendement)):
        with open(chemin, "w", newline="") as f:
            f.write("Agent,Service,Salaire\r\n")
            for ligne in table:
                f.write(",".join(ligne) + "\r\n")


if __name__ == "__main__":
    main()
