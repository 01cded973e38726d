"""Writes small .xlsx workbooks for the reader tests into a folder.

Usage: make_xlsx_fixtures.py FOLDER

Most are packages written here part by part (zipfile), so that each shows one
feature of the format exactly as other writers store it; openpyxl.xlsx comes
from python3-openpyxl, a writer of its own.
"""
import datetime
import os
import sys
import zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
STRICT_MAIN = "http://purl.oclc.org/ooxml/spreadsheetml/main"
STRICT_REL = "http://purl.oclc.org/ooxml/officeDocument/relationships"

CONTENT_TYPES = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/%s" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
    "</Types>")

STYLES = (
    '<styleSheet xmlns="%s"><numFmts count="4">'
    '<numFmt numFmtId="164" formatCode="#,##0.00\\ [$\u20ac-40C]"/>'
    '<numFmt numFmtId="165" formatCode="hh:mm"/>'
    '<numFmt numFmtId="166" formatCode="0.00%%"/>'
    '<numFmt numFmtId="59" formatCode="m/d"/></numFmts>'
    '<cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs>'
    '<cellXfs count="6"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/>'
    '<xf numFmtId="165"/><xf numFmtId="166"/><xf numFmtId="59"/></cellXfs></styleSheet>')


def package(path, sheets, shared=None, date1904=False, styles=STYLES, main=MAIN, rel=REL,
            folder="xl", extra=None, sheet_types=None, workbook_extra=""):
    """sheets: list of (name, state, xml body of <worksheet>); sheet_types
    overrides the relationship type of some sheets (by index)."""
    sheet_types = sheet_types or {}
    rels = []
    entries = []
    parts = {}
    # Relationships listed in reverse: the workbook's order must win.
    for i, (name, state, body) in reversed(list(enumerate(sheets))):
        kind = sheet_types.get(i, "worksheet")
        rels.append('<Relationship Id="rId%d" Type="%s/%s" Target="%s/sheet%d.xml"/>'
                    % (i + 10, rel, kind, "worksheets" if kind == "worksheet" else "chartsheets", i + 1))
        parts["%s/%s/sheet%d.xml" % (folder, "worksheets" if kind == "worksheet" else "chartsheets", i + 1)] = (
            '<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="%s">%s</worksheet>' % (main, body)
            if kind == "worksheet" else '<chartsheet xmlns="%s"/>' % main)
    for i, (name, state, body) in enumerate(sheets):
        entries.append('<sheet name="%s" sheetId="%d"%s r:id="rId%d"/>'
                       % (name, i + 1, ' state="%s"' % state if state else "", i + 10))
    rels.append('<Relationship Id="rId1" Type="%s/styles" Target="styles.xml"/>' % rel)
    parts["%s/styles.xml" % folder] = styles % main if "%s" in styles else styles
    if shared is not None:
        rels.append('<Relationship Id="rId2" Type="%s/sharedStrings" Target="sharedStrings.xml"/>' % rel)
        parts["%s/sharedStrings.xml" % folder] = '<sst xmlns="%s">%s</sst>' % (main, shared)
    parts["%s/workbook.xml" % folder] = (
        '<workbook xmlns="%s" xmlns:r="%s">%s%s<sheets>%s</sheets></workbook>'
        % (main, rel, '<workbookPr date1904="1"/>' if date1904 else "", workbook_extra,
           "".join(entries)))
    parts["%s/_rels/workbook.xml.rels" % folder] = '<Relationships xmlns="%s">%s</Relationships>' % (
        PKG, "".join(rels))
    parts["_rels/.rels"] = ('<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/officeDocument" '
                            'Target="%s/workbook.xml"/></Relationships>' % (PKG, rel, folder))
    parts["[Content_Types].xml"] = CONTENT_TYPES % ("%s/workbook.xml" % folder)
    if extra:
        parts.update(extra)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts.items():
            if text is not None:
                z.writestr(name, text.encode("utf-8") if isinstance(text, str) else text)


def sheet(rows, after=""):
    return "<sheetData>%s</sheetData>%s" % (rows, after)


def main(folder):
    os.makedirs(folder, exist_ok=True)
    p = lambda name: os.path.join(folder, name)
    shared = ("<si><t>plain</t></si>"
              "<si><r><rPr><b/></rPr><t>rich </t></r><r><t xml:space=\"preserve\">runs</t></r></si>"
              "<si><t>\u6f22\u5b57</t><rPh sb=\"0\" eb=\"2\"><t>\u304b\u3093\u3058</t></rPh>"
              "<phoneticPr fontId=\"1\"/></si>"
              "<si><t>a &amp; b &lt;c&gt; &#233;&#x20AC; _x000D_x _x005F_x0041_</t></si>"
              "<si><t>line\r\nbreak</t></si>")
    package(p("types.xlsx"), [("Types", None, sheet(
        '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>'
        '<c r="C1" t="s"><v>2</v></c><c r="D1" t="s"><v>3</v></c><c r="E1" t="s"><v>4</v></c></row>'
        '<row r="2"><c r="A2"><v>-1.5E3</v></c><c r="B2" t="b"><v>1</v></c>'
        '<c r="C2" t="e"><v>#DIV/0!</v></c><c r="D2" t="e"><v>#N/A</v></c>'
        '<c r="E2" t="str"><f>"x"&amp;"y"</f><v>xy</v></c>'
        '<c r="F2" t="inlineStr"><is><r><t>in</t></r><r><t>line</t></r></is></c>'
        '<c r="G2" t="d"><v>2024-02-29T12:00:00</v></c><c r="H2" s="1"/></row>'
        '<row r="3"><c r="A3" s="1"><v>45351</v></c><c r="B3" s="2"><v>1234.5</v></c>'
        '<c r="C3" s="3"><v>0.5</v></c><c r="D3" s="4"><v>0.25</v></c><c r="E3" s="5"><v>45351</v></c>'
        '<c r="F3"><f>1+1</f><v>2</v></c><c r="G3" t="e"><v>#SPILL!</v></c></row>'))],
        shared=shared)
    package(p("no_refs.xlsx"), [("NoRefs", None, sheet(
        "<row><c><v>1</v></c><c><v>2</v></c></row><row><c><v>3</v></c></row>"
        '<row r="5"><c r="C5"><v>4</v></c><c><v>5</v></c></row><row><c><v>6</v></c></row>'))])
    package(p("strict.xlsx"), [("Strict", None, sheet(
        '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" s="1"><v>1</v></c></row>'))],
        shared="<si><t>strict text</t></si>", main=STRICT_MAIN, rel=STRICT_REL)
    with zipfile.ZipFile(p("strict.xlsx"), "a") as z:
        pass
    package(p("prefixed.xlsx"), [("Prefixed", None,
        sheet('<x:row r="1"><x:c r="A1"><x:v>7</x:v></x:c></x:row>').replace("sheetData", "x:sheetData"))],
        main=MAIN)
    # The prefixed sheet needs its prefix declared.
    with zipfile.ZipFile(p("prefixed.xlsx")) as z:
        parts = {n: z.read(n) for n in z.namelist()}
    parts["xl/worksheets/sheet1.xml"] = parts["xl/worksheets/sheet1.xml"].replace(
        b'<worksheet xmlns="%s">' % MAIN.encode(), b'<x:worksheet xmlns:x="%s">' % MAIN.encode()).replace(
        b"</worksheet>", b"</x:worksheet>")
    with zipfile.ZipFile(p("prefixed.xlsx"), "w", zipfile.ZIP_DEFLATED) as z:
        for n, d in parts.items():
            z.writestr(n, d)
    package(p("date1904.xlsx"), [("D", None, sheet(
        '<row r="1"><c r="A1" s="1"><v>0</v></c><c r="B1" t="d"><v>1904-01-02</v></c></row>'))],
        date1904=True)
    package(p("sheets.xlsx"), [
        ("First", None, sheet('<row r="1"><c r="A1"><v>1</v></c></row>')),
        ("Chart", None, ""),
        ("Hidden", "hidden", sheet('<row r="1"><c r="A1"><v>2</v></c></row>')),
        ("Last", None, sheet('<row r="1"><c r="A1"><v>3</v></c></row>'))],
        sheet_types={1: "chartsheet"})
    package(p("wide_merged.xlsx"), [("Wide", None, sheet(
        '<row r="1"><c r="AZ1"><v>52</v></c><c r="BA1"><v>53</v></c><c r="XFD1"><v>9</v></c></row>'
        '<row r="1048576"><c r="A1048576"><v>1</v></c></row>',
        '<mergeCells count="2"><mergeCell ref="B2:C3"/><mergeCell ref="E5:E9"/></mergeCells>'))])
    package(p("elsewhere.xlsx"), [("Moved", None, sheet('<row r="1"><c r="A1"><v>4</v></c></row>'))],
            folder="book")

    # Damaged packages.
    package(p("bad_sst_index.xlsx"), [("S", None, sheet('<row r="1"><c r="A1" t="s"><v>5</v></c></row>'))],
            shared="<si><t>only</t></si>")
    package(p("bad_missing_part.xlsx"), [("S", None, sheet(""))],
            extra={"xl/worksheets/sheet1.xml": None})
    package(p("bad_unclosed.xlsx"), [("S", None, sheet('<row r="1"><c r="A1"><v>1</v></row>'))])
    package(p("bad_doctype_sheet.xlsx"), [("S", None, sheet(""))], extra={
        "xl/worksheets/sheet1.xml": '<?xml version="1.0"?><!DOCTYPE w [<!ENTITY a "aaaa">'
        '<!ENTITY b "&a;&a;&a;&a;">]><worksheet xmlns="%s"><sheetData><row><c t="inlineStr">'
        "<is><t>&b;</t></is></c></row></sheetData></worksheet>" % MAIN})
    package(p("bad_doctype_workbook.xlsx"), [("S", None, sheet(""))], extra={
        "xl/workbook.xml": '<?xml version="1.0"?><!DOCTYPE w [<!ENTITY a "aaaa">]>'
        '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="&a;" sheetId="1" r:id="rId10"/>'
        "</sheets></workbook>" % (MAIN, REL)})
    package(p("bad_entity.xlsx"), [("S", None, sheet(
        '<row><c t="inlineStr"><is><t>&nbsp;</t></is></c></row>'))])
    package(p("bad_number.xlsx"), [("S", None, sheet('<row><c r="B7"><v>12abc</v></c></row>'))])
    # A day its month does not have: refused, never counted on into March.
    package(p("bad_date.xlsx"), [("S", None, sheet(
        '<row r="3"><c r="C3" t="d"><v>2024-02-29</v></c>'
        '<c r="D3" t="d"><v>2024-02-31T08:00:00</v></c></row>'))])
    package(p("bad_date_leap.xlsx"), [("S", None, sheet(
        '<row r="3"><c r="E3" t="d"><v>2023-02-29</v></c></row>'))])
    with zipfile.ZipFile(p("bad_bomb.xlsx"), "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        with zipfile.ZipFile(p("types.xlsx")) as good:
            for n in good.namelist():
                if n != "xl/worksheets/sheet1.xml":
                    z.writestr(n, good.read(n))
        z.writestr("xl/worksheets/sheet1.xml",
                   b'<worksheet xmlns="' + MAIN.encode() + b'">' + b" " * (4 << 20) + b"</worksheet>")
    data = open(p("types.xlsx"), "rb").read()
    open(p("bad_truncated.xlsx"), "wb").write(data[: len(data) // 2])
    with zipfile.ZipFile(p("bad_no_workbook.xlsx"), "w") as z:
        z.writestr("hello.txt", "not a workbook")

    # A writer of its own.
    import openpyxl
    from openpyxl.styles import numbers
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Valeurs"
    ws["A1"] = "Texte é"
    ws["B1"] = 3.25
    ws["C1"] = datetime.datetime(2024, 2, 29, 6, 0, 0)
    ws["D1"] = True
    ws["E1"] = 1234.5
    ws["E1"].number_format = numbers.FORMAT_CURRENCY_EUR_SIMPLE
    ws.merge_cells("A3:B4")
    hidden = wb.create_sheet("Cachée")
    hidden.sheet_state = "hidden"
    hidden["A1"] = 1
    wb.save(p("openpyxl.xlsx"))


if __name__ == "__main__":
    main(sys.argv[1])
