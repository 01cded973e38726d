"""Dumps an .xlsx workbook as read by openpyxl, for the export tests.

Usage: lire_xlsx.py FILE [--resume] [--cellule SHEET ROW COL]...

Prints the lines lire_classeur.py prints for an .xls, rows and columns
0-based, cell types as xlrd numbers them (1 text, 6 blank):
    SHEET <index> <name as UTF-8 hex> <nrows> <ncols>
    CELL <sheet> <row> <col> <type> <text as UTF-8 hex> <fill RRGGBB or ->
Fields are tab-separated. Errors go to stderr with exit status 1.
"""

import sys

import openpyxl


def fill_of(cell):
    fill = cell.fill
    if fill is None or fill.fill_type != "solid":
        return "-"
    rgb = fill.fgColor.rgb
    if not isinstance(rgb, str):
        return "?"
    return rgb[-6:].upper()


def cell_line(index, sheet, row, col):
    cell = sheet.cell(row=row + 1, column=col + 1)
    value = cell.value
    if value is None:
        kind, text = (6, "") if fill_of(cell) != "-" else (0, "")
    else:
        kind, text = (1, value) if isinstance(value, str) else (2, repr(value))
    return "CELL\t%d\t%d\t%d\t%d\t%s\t%s" % (
        index, row, col, kind, text.encode("utf-8").hex(), fill_of(cell))


def main(argv):
    path = argv[1]
    summary = "--resume" in argv
    wanted = []
    i = 2
    while i < len(argv):
        if argv[i] == "--cellule":
            wanted.append(tuple(int(v) for v in argv[i + 1:i + 4]))
            i += 4
        else:
            i += 1
    book = openpyxl.load_workbook(path)
    out = []
    for index, sheet in enumerate(book.worksheets):
        out.append("SHEET\t%d\t%s\t%d\t%d" % (
            index, sheet.title.encode("utf-8").hex(), sheet.max_row, sheet.max_column))
        if summary:
            continue
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is None and fill_of(cell) == "-":
                    continue
                out.append(cell_line(index, sheet, cell.row - 1, cell.column - 1))
    for index, row, col in wanted:
        out.append(cell_line(index, book.worksheets[index], row, col))
    sys.stdout.write("\n".join(out) + "\n")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except Exception as error:  # the test shows whatever openpyxl refused
        sys.stderr.write("%s: %s\n" % (type(error).__name__, error))
        sys.exit(1)
