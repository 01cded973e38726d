"""Writes a large .xlsx workbook for the reading benchmarks, as plain XML
through zipfile (a row-by-row writer would take minutes for millions of cells).

Usage: make_xlsx_bench.py OUTPUT ROWS COLUMNS

One worksheet, "Données". Columns cycle through a shared text (1,000
distinct), a number with decimals, an integer, and a date (format 14).
"""
import os
import sys
import zipfile


def column_name(c):
    s = ""
    c += 1
    while c:
        c, r = divmod(c - 1, 26)
        s = chr(65 + r) + s
    return s


def package_parts(texts):
    """The parts of the one-sheet package besides the sheet itself, its
    shared strings being `texts`."""
    return {
        "[Content_Types].xml": (
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
            '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
            '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
            '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
            "</Types>"),
        "_rels/.rels": (
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'
            "</Relationships>"),
        "xl/_rels/workbook.xml.rels": (
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>'
            '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>'
            '<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>'
            "</Relationships>"),
        "xl/workbook.xml": (
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
            'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
            '<sheets><sheet name="Données" sheetId="1" r:id="rId1"/></sheets></workbook>'),
        "xl/styles.xml": (
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
            '<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
            '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>'
            '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>'
            '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
            '<cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>'
            '<xf numFmtId="14" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs>'
            "</styleSheet>"),
        "xl/sharedStrings.xml": (
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="%d" uniqueCount="%d">'
            % (len(texts), len(texts))
            + "".join("<si><t>%s</t></si>" % t for t in texts) + "</sst>"),
    }


def write_package(path, texts, last_column, rows, row_elements):
    """Writes the one-sheet package to `path` (through `path`.part): its
    shared strings `texts`, then the sheet's `rows` <row> elements as
    `row_elements` yields them, the last column being `last_column`."""
    with zipfile.ZipFile(path + ".part", "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in package_parts(texts).items():
            z.writestr(name, text)
        with z.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as out:
            out.write(b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                      b'<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
                      b'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
                      b'<dimension ref="A1:%s%d"/><sheetData>' % (last_column.encode(), rows))
            chunk = []
            for element in row_elements:
                chunk.append(element)
                if len(chunk) == 2000:
                    out.write("".join(chunk).encode())
                    chunk = []
            out.write("".join(chunk).encode())
            out.write(b"</sheetData></worksheet>")
    os.replace(path + ".part", path)


def main(path, rows, columns):
    names = [column_name(c) for c in range(columns)]
    texts = ["Article %d, lot %d" % (i, i * 7 % 97) for i in range(1000)]

    def row_elements():
        for r in range(1, rows + 1):
            cells = []
            for c in range(columns):
                ref = "%s%d" % (names[c], r)
                kind = c % 4
                if kind == 0:
                    cells.append('<c r="%s" t="s"><v>%d</v></c>' % (ref, (r + c) % 1000))
                elif kind == 1:
                    cells.append('<c r="%s"><v>%d.%02d</v></c>' % (ref, r * 13 + c, r % 100))
                elif kind == 2:
                    cells.append('<c r="%s"><v>%d</v></c>' % (ref, r * c))
                else:
                    cells.append('<c r="%s" s="1"><v>%d</v></c>' % (ref, 40000 + r % 5000))
            yield '<row r="%d">%s</row>' % (r, "".join(cells))

    write_package(path, texts, names[-1], rows, row_elements())


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]))
