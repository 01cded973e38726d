#!/usr/bin/python3
"""Writes the hostile inputs of the readers' budget check into a folder:
merged areas by the million, a styles part inflating past what is read
whole, 85 million nested elements, 50 million attributes in one tag, a long
.ods text, a UTF-8 CSV with one stray byte. Large parts are streamed.

usage: hostile_inputs.py FOLDER
"""
import os
import random
import sys
import zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
OFFICE = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
          'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
          'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"')


def xlsx_parts(with_sheet=True, with_styles=True):
    parts = {
        "[Content_Types].xml": '<Types xmlns="http://schemas.openxmlformats.org/package/2006/'
                               'content-types"><Default Extension="xml" '
                               'ContentType="application/xml"/></Types>',
        "_rels/.rels": '<Relationships xmlns="%s"><Relationship Id="rId1" '
                       'Type="%s/officeDocument" Target="xl/workbook.xml"/></Relationships>'
                       % (PKG, REL),
        "xl/workbook.xml": '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Sheet1" '
                           'sheetId="1" r:id="rId1"/></sheets></workbook>' % (MAIN, REL),
        "xl/_rels/workbook.xml.rels":
            '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/worksheet" '
            'Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="%s/styles" '
            'Target="styles.xml"/></Relationships>' % (PKG, REL, REL),
    }
    if with_styles:
        parts["xl/styles.xml"] = '<styleSheet xmlns="%s"/>' % MAIN
    if with_sheet:
        parts["xl/worksheets/sheet1.xml"] = None
    return parts


def varied_chunk(a, b, units):
    """units of a, one in 128 of them a or b at random: deflates about 300:1."""
    rnd = random.Random(20)
    return "".join(b if i % 128 == 0 and rnd.random() < 0.5 else a
                   for i in range(units)).encode()


def write_zip(path, parts, streamed=None):
    """streamed: (name, head, chunk, count, tail), the chunk written count times."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=1) as z:
        for name, text in parts.items():
            if text is not None:
                z.writestr(name, text)
        if streamed:
            name, head, chunk, count, tail = streamed
            with z.open(name, "w", force_zip64=True) as out:
                out.write(head.encode())
                for _ in range(count):
                    out.write(chunk)
                out.write(tail.encode())


def sheet(body):
    return '<worksheet xmlns="%s">%s</worksheet>' % (MAIN, body)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    p = lambda name: os.path.join(folder, name)

    cells = '<table:table-cell table:number-rows-spanned="32768"/>' * 256
    content = ('<office:document-content %s><office:body><office:spreadsheet>'
               '<table:table table:name="T"><table:table-row table:number-rows-repeated="32768">'
               '%s</table:table-row></table:table></office:spreadsheet></office:body>'
               '</office:document-content>' % (OFFICE, cells))
    with zipfile.ZipFile(p("merged-8m.ods"), "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        z.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.spreadsheet")
        z.writestr("content.xml", content)

    for count, name in ((200000, "merged-200k.xlsx"), (1000000, "merged-1m.xlsx"),
                        (2000000, "merged-2m.xlsx")):
        parts = xlsx_parts()
        parts["xl/worksheets/sheet1.xml"] = sheet(
            '<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>x</t></is></c></row>'
            '</sheetData><mergeCells>' + '<mergeCell ref="A1:A65536"/>' * count +
            '</mergeCells>')
        write_zip(p(name), parts)

    units = 1 << 18
    write_zip(p("styles-300mb.xlsx"), xlsx_parts(with_styles=False) | {
        "xl/worksheets/sheet1.xml": sheet("<sheetData/>")},
        ("xl/styles.xml", '<styleSheet xmlns="%s"><!--' % MAIN,
         varied_chunk("abc", "abd", units), (300 << 20) // (3 * units), "--></styleSheet>"))
    write_zip(p("deep-85m.xlsx"), xlsx_parts(with_sheet=False),
              ("xl/worksheets/sheet1.xml", '<worksheet xmlns="%s">' % MAIN,
               varied_chunk("<a>", "<b>", units), 85000000 // units, ""))
    write_zip(p("attributes-50m.xlsx"), xlsx_parts(with_sheet=False),
              ("xl/worksheets/sheet1.xml", '<worksheet xmlns="%s"><sheetData><row' % MAIN,
               varied_chunk(' a="1"', ' b="1"', units), 50000000 // units, "/></sheetData>"))

    text = "x" * 1500000
    for suffix, name in (("y", "long-text-y.ods"), ("z", "long-text-z.ods")):
        content = ('<office:document-content %s><office:body><office:spreadsheet>'
                   '<table:table table:name="T"><table:table-row><table:table-cell '
                   'office:value-type="string"><text:p>%s%s</text:p></table:table-cell>'
                   '</table:table-row></table:table></office:spreadsheet></office:body>'
                   '</office:document-content>' % (OFFICE, text, suffix))
        with zipfile.ZipFile(p(name), "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr(zipfile.ZipInfo("mimetype"),
                       "application/vnd.oasis.opendocument.spreadsheet")
            z.writestr("content.xml", content)

    rows = ["k,v"] + ["%d,été %d" % (i, i) for i in range(100000)]
    body = "\n".join(rows).encode("utf-8")
    with open(p("utf8-clean.csv"), "wb") as f:
        f.write(b"\xef\xbb\xbf" + body + b"\n")
    with open(p("utf8-one-stray.csv"), "wb") as f:
        f.write(b"\xef\xbb\xbf" + body + b"\n100000,caf\xe9\n")


if __name__ == "__main__":
    main()
