"""Writes the .xls pair of the command-line cycle benchmark.

    /usr/bin/python3 make_xls_pair.py ROWS COLUMNS MASTER AMENDMENT

Column A holds a unique key; the other columns mix texts (distinct ones and a
vocabulary of 1,000 words), decimals and dates. The amendment changes about
2% of the cells, drops 1% of the rows and adds as many new ones. Written by
xlwt, a writer independent of ours; the same arguments give the same files.
"""
import os
import random
import sys

import xlwt


def value(r, c):
    k = c % 4
    if k == 1:
        return 'R%dC%d' % (r, c)
    if k == 2:
        return 'mot%03d' % ((r * 52 + c) % 1000)
    if k == 3 and c % 8 == 3:
        return ('date', 40000 + r % 3000)
    return r * 0.25 + c


def write(path, rows, columns):
    wb = xlwt.Workbook(encoding='utf-8')
    ws = wb.add_sheet('banc')
    date_style = xlwt.easyxf(num_format_str='dd/mm/yyyy')
    for i, (key, cells) in enumerate(rows):
        row = ws.row(i)
        row.set_cell_text(0, 'K%07d' % key)
        for c in range(1, columns):
            v = cells[c]
            if isinstance(v, tuple):
                row.set_cell_number(c, v[1], date_style)
            elif isinstance(v, str):
                row.set_cell_text(c, v)
            else:
                row.set_cell_number(c, v)
        if i % 4096 == 4095:
            ws.flush_row_data()
    tmp = path + '.part'
    wb.save(tmp)
    os.replace(tmp, path)


def main(count, columns, master, amendment):
    rng = random.Random(12)
    rows = [(r, [None] + [value(r, c) for c in range(1, columns)]) for r in range(count)]
    write(master, rows, columns)
    changed = []
    for key, cells in rows:
        roll = rng.random()
        if roll < 0.01:
            continue  # erased row
        cells = list(cells)
        for c in range(1, columns):
            if rng.random() < 0.02:
                cells[c] = 'modifié %d' % rng.randrange(100000)
        changed.append((key, cells))
    for n in range(count - len(changed)):
        key = count + n
        changed.append((key, [None] + [value(key, c) for c in range(1, columns)]))
    write(amendment, changed, columns)


if __name__ == '__main__':
    main(int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4])
