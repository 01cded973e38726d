"""Writes one side of a keyed pair of large .xlsx workbooks for the windows'
benchmarks, as plain XML through zipfile (see make_xlsx_bench.py).

Usage: make_xlsx_keyed_pair.py OUTPUT ROWS COLUMNS master|amendment

One worksheet, "Données": a title row, then ROWS - 1 rows whose column A is
a unique key ("K0000001", an inline string). The other columns cycle
through a shared text (1,000 distinct), a number with decimals, an integer
and a date (format 14). The amendment has as many rows as the master: one
master row in 97 is gone, a new key takes its place, and about one cell in
37 of the rows kept holds another value, so a comparison by key finds
added, erased and modified rows throughout.
"""
import sys

from make_xlsx_bench import column_name, write_package

TEXTS = ["Article %d, lot %d" % (i, i * 7 % 97) for i in range(1000)]



def row_xml(r, key, seed, names, changed):
    """Row r (1-based) with key number `key`; `seed` drives the values and
    `changed(c)` says which cells hold another value."""
    cells = ['<c r="A%d" t="inlineStr"><is><t>K%07d</t></is></c>' % (r, key)]
    for c in range(1, len(names)):
        ref = "%s%d" % (names[c], r)
        shift = 1 if changed(c) else 0
        kind = c % 4
        if kind == 0:
            cells.append('<c r="%s" t="s"><v>%d</v></c>' % (ref, (seed + c + shift) % 1000))
        elif kind == 1:
            cells.append('<c r="%s"><v>%d.%02d</v></c>' % (ref, seed * 13 + c + shift, seed % 100))
        elif kind == 2:
            cells.append('<c r="%s"><v>%d</v></c>' % (ref, seed * c + shift))
        else:
            cells.append('<c r="%s" s="1"><v>%d</v></c>' % (ref, 40000 + (seed + shift) % 5000))
    return '<row r="%d">%s</row>' % (r, "".join(cells))


def main(path, rows, columns, side):
    if side not in ("master", "amendment"):
        raise SystemExit("the side is master or amendment, not " + side)
    names = [column_name(c) for c in range(columns)]
    amendment = side == "amendment"

    def row_elements():
        title = "".join('<c r="%s1" t="inlineStr"><is><t>%s</t></is></c>'
                        % (n, "Ref" if i == 0 else "Col " + n) for i, n in enumerate(names))
        yield '<row r="1">%s</row>' % title
        unchanged = lambda c: False
        for r in range(2, rows + 1):
            i = r - 1
            if amendment and i % 97 == 5:
                # Gone from the master; a new key, past every master key.
                yield row_xml(r, rows + i, i * 3 + 1, names, unchanged)
            elif amendment:
                yield row_xml(r, i, i, names, lambda c: (i * 31 + c * 7) % 37 == 0)
            else:
                yield row_xml(r, i, i, names, unchanged)

    write_package(path, TEXTS, names[-1], rows, row_elements())


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4])
