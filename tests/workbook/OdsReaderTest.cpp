// The .ods reader on small workbooks written here: one table of value and
// layout cases, one of damaged files, and the streaming of a large part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DossierTemporaire.h"
#include "OdsFixtures.h"
#include "import/ConversionValeur.h"
#include "workbook/Classeur.h"
#include "workbook/ErreurClasseur.h"
#include "workbook/ExcelApplication.h"
#include "workbook/FichierEnMemoire.h"
#include "workbook/WorkbookReader.h"
#include "workbook/ods/ByteSource.h"
#include "workbook/ods/OdsContent.h"

namespace velmora {
namespace {

using test::contenuOds;
using test::decrire;
using test::DossierTemporaire;

// Wraps cells in one table row; attributes are pasted in unescaped, so each must begin with a
// space, and a repeat such as " table:number-rows-repeated=\"2\"" goes here.
std::string row(const std::string& cells, const std::string& attributes = "") {
    return "<table:table-row" + attributes + ">" + cells + "</table:table-row>";
}
// Builds a table element named "Feuille1" unless told otherwise; the name is inserted as is, so a
// name with & must already be written as &amp;.
std::string table(const std::string& rows, const std::string& name = "Feuille1",
                  const std::string& attributes = "") {
    return "<table:table table:name=\"" + name + "\"" + attributes + ">" + rows + "</table:table>";
}
// Builds a table cell whose attributes, like row()'s, start with a space; an empty inside gives a
// cell with no paragraph.
std::string cell(const std::string& attributes, const std::string& inside = "") {
    return "<table:table-cell" + attributes + ">" + inside + "</table:table-cell>";
}
// One text paragraph; several in a row become lines joined by a newline in the cell's text, as the
// "texts" case shows.
std::string p(const std::string& text) {
    return "<text:p>" + text + "</text:p>";
}

// Parses a content part straight from memory, with no ZIP around it, and shares the result so a
// Classeur can be built on it. The source only points into xml, which lives until readContent
// returns.
std::shared_ptr<const WorkbookData> readXml(const std::string& xml) {
    ods::MemorySource source(xml.data(), xml.size());
    return std::make_shared<const WorkbookData>(ods::readContent(source, nullptr, "t.ods"));
}

// One cell to check: its address in A1 style and the text decrire() gives for its value.
struct Expected {
    const char* address;
    std::string value;  // as decrire() writes it
};

// A named body of content XML and the cells it must yield; the name becomes the test's suffix.
struct ValueCase {
    const char* name;
    std::string body;
    std::vector<Expected> cells;
};

// Runs once per ValueCase given below.
class OdsValues : public ::testing::TestWithParam<ValueCase> {};

// Each case's body goes through contenuOds into a content part, is read without a ZIP, and every
// listed address of the first sheet is compared with its expected text.
TEST_P(OdsValues, ReadAsTheXlsReaderWouldGiveThem) {
    const ValueCase& c = GetParam();
    const Classeur book(readXml(contenuOds(c.body)));
    for (const Expected& e : c.cells) {
        // The address is streamed on failure so the failing cell is named. For times the expected
        // numbers are day fractions: PT12H30M00S is 12.5/24 = 0.520833…, PT36H is 1.5, P1DT6H is
        // 1.25, and PT0.5S is 0.5/86400 = 5.787e-06. -PT6H gives -0.25 but reads as a number, not
        // a date.
        EXPECT_EQ(decrire(book.WorkSheets(1).Range(e.address).Value()), e.value) << e.address;
    }
}

// Ends at "office:value=", so callers append the quoted value and, if they need them, more
// attributes inside the same quotes string.
const std::string kFloat = R"( office:value-type="float" office:value=)";

// Numbers: a percentage reads as a plain number, currency keeps its kind, "1E+20" and " +7 "
// (blanks around it) still parse, and F1 past the last cell is empty. Dates: 2024-03-01 is serial
// 45352; 1900-02-28 is 59 and 1900-03-01 is 61, as 60 is the 29 February the 1900 system counts.
// With a 1904 null date the same day is 45352 - 1462 = 43890. An impossible date like 2024-02-30
// falls back to its shown text.
INSTANTIATE_TEST_SUITE_P(
    Ods, OdsValues,
    ::testing::Values(
        ValueCase{
            "numbers",
            table(row(cell(kFloat + "\"3.5\"", p("3,5")) +
                      cell(R"( office:value-type="percentage" office:value="0.125")", p("12.5 %")) +
                      cell(R"( office:value-type="currency" office:currency="EUR" )"
                           R"(office:value="-12.25")",
                           p("-12,25 €")) +
                      cell(kFloat + "\"1E+20\"") + cell(kFloat + "\" +7 \""))),
            {{"A1", "number 3.5"},
             {"B1", "number 0.125"},
             {"C1", "currency -12.25"},
             {"D1", "number 1e+20"},
             {"E1", "number 7"},
             {"F1", "empty"}}},
        ValueCase{"dates",
                  table(row(cell(R"( office:value-type="date" office:date-value="2024-03-01")") +
                            cell(R"( office:value-type="date" )"
                                 R"(office:date-value="2024-03-01T18:00:00.000")") +
                            cell(R"( office:value-type="date" office:date-value="1900-01-01")") +
                            cell(R"( office:value-type="date" office:date-value="1900-02-28")") +
                            cell(R"( office:value-type="date" office:date-value="1900-03-01")") +
                            cell(R"( office:value-type="date" office:date-value="2024-02-30")",
                                 p("30/02/2024")))),
                  // The serial the 1900 system gives the date the file names,
                  // its 29 February 1900 counted before March.
                  {{"A1", "date 45352"},
                   {"B1", "date 45352.75"},
                   {"C1", "date 1"},
                   {"D1", "date 59"},
                   {"E1", "date 61"},
                   {"F1", "text \"30/02/2024\""}}},
        ValueCase{"times",
                  table(row(cell(R"( office:value-type="time" office:time-value="PT12H30M00S")") +
                            cell(R"( office:value-type="time" office:time-value="PT36H")") +
                            cell(R"( office:value-type="time" office:time-value="P1DT6H")") +
                            cell(R"( office:value-type="time" office:time-value="-PT6H")") +
                            cell(R"( office:value-type="time" office:time-value="PT0.5S")"))),
                  {{"A1", "date 0.520833333333333"},
                   {"B1", "date 1.5"},
                   {"C1", "date 1.25"},
                   {"D1", "number -0.25"},
                   {"E1", "date 5.78703703703704e-06"}}},
        ValueCase{
            "date1904",
            "<table:calculation-settings><table:null-date "
            "table:date-value=\"1904-01-01\"/></table:calculation-settings>" +
                table(row(cell(R"( office:value-type="date" office:date-value="2024-03-01")"))),
            {{"A1", "date1904 43890"}}},
        ValueCase{"booleans",
                  table(row(cell(R"( office:value-type="boolean" office:boolean-value="true")",
                                 p("VRAI")) +
                            cell(R"( office:value-type="boolean" office:boolean-value="false")"))),
                  {{"A1", "bool true"}, {"B1", "bool false"}}},
        // A formula's truth value that LibreOffice stores as a number.
        ValueCase{"formulaTruthValues",
                  table(row(cell(R"x( table:formula="of:=TRUE()" office:value-type="float" )x"
                                 R"(office:value="1" calcext:value-type="boolean")",
                                 p("TRUE")) +
                            cell(R"( table:formula="of:=1=2" office:value-type="float" )"
                                 R"(office:value="0" calcext:value-type="boolean")",
                                 p("FALSE")) +
                            cell(R"( table:formula="of:=1+1" office:value-type="float" )"
                                 R"(office:value="2" calcext:value-type="float")",
                                 p("2")))),
                  {{"A1", "bool true"}, {"B1", "bool false"}, {"C1", "number 2"}}},
        ValueCase{
            "texts",
            table(row(cell(R"( office:value-type="string")", p("a") + p("b")) +
                      cell(R"( office:value-type="string")",
                           p("<text:s/>x<text:s text:c=\"3\"/>y<text:tab/>z<text:line-break/>w")) +
                      cell(R"( office:value-type="string")",
                           "<office:annotation><text:p>note</text:p></office:annotation>" +
                               p("<text:span text:style-name=\"T1\">bold</text:span> and "
                                 "<text:a xlink:href=\"http://x\">link</text:a>")) +
                      cell(R"( office:value-type="string" office:string-value="stored")",
                           p("shown")) +
                      cell("", p("no type")) + cell(R"( table:style-name="ce1")", p("")) +
                      cell(R"( office:value-type="string")",
                           p("&lt;&amp;&gt;&quot;&apos; &#233;&#x1F600;")) +
                      cell(R"( office:value-type="string")", p("<![CDATA[<raw>]]>")))),
            {{"A1", "text \"a\nb\""},
             {"B1", "text \" x   y\tz\nw\""},
             {"C1", "text \"bold and link\""},
             {"D1", "text \"stored\""},
             {"E1", "text \"no type\""},
             {"F1", "text \"\""},
             {"G1", "text \"<&>\"' \xC3\xA9\xF0\x9F\x98\x80\""},
             {"H1", "text \"<raw>\""}}},
        ValueCase{"errors",
                  table(row(cell(R"( table:formula="of:=1/0" office:value-type="float" )"
                                 R"(office:value="0" calcext:value-type="error")",
                                 p("#DIV/0!")) +
                            cell(R"x( table:formula="of:=FLOOR(1;-1)" office:value-type="string" )x"
                                 R"(office:string-value="" calcext:value-type="error")",
                                 p("Err:502")) +
                            cell(R"x( table:formula="of:=NA()")x", p("#N/A")) +
                            cell(R"( table:formula="of:=0/0" office:value-type="float" )"
                                 R"(office:value="0")",
                                 p("#DIV/0!")) +
                            cell(R"( office:value-type="string")", p("#N/A")) +
                            cell(R"( table:formula="of:=[.A1]" office:value-type="float" )"
                                 R"(office:value="4")",
                                 p("#N/A")))),
                  {{"A1", "error #DIV/0!"},
                   {"B1", "error #VALUE!"},
                   {"C1", "error #N/A"},
                   {"D1", "error #DIV/0!"},
                   {"E1", "text \"#N/A\""},
                   {"F1", "number 4"}}},
        ValueCase{"repeats",
                  table(row(cell(kFloat + "\"1\" table:number-columns-repeated=\"3\"") +
                            cell(kFloat + "\"2\"")) +
                        row(cell(R"( table:number-columns-repeated="2")") + cell(kFloat + "\"3\""),
                            " table:number-rows-repeated=\"2\"") +
                        row(cell(kFloat + "\"4\"")) +
                        row(cell("", p("z")) +
                            "<table:covered-table-cell "
                            "table:number-columns-repeated=\"49\"/>" +
                            cell(kFloat + "\"5\" table:number-columns-repeated=\"10\""))),
                  {{"A1", "number 1"},
                   {"C1", "number 1"},
                   {"D1", "number 2"},
                   {"A2", "empty"},
                   {"C2", "number 3"},
                   {"C3", "number 3"},
                   {"A4", "number 4"},
                   {"AY5", "number 5"},
                   {"AZ5", "number 5"},
                   // Repeated copies right of AZ are kept too.
                   {"BA5", "number 5"}}}),
    [](const ::testing::TestParamInfo<ValueCase>& row) { return std::string(row.param.name); });

// Header-row and row-group wrappers must not hide their rows: "head" lands in A1 and "grouped" in
// A2 of the second sheet.
TEST(Ods, KeepsTablesInOrderWithTheirNamesAndHiddenFlags) {
    const auto book =
        readXml(contenuOds(table(row(cell("", p("a"))), "Une") +
                               table("<table:table-header-rows>" + row(cell("", p("head"))) +
                                         "</table:table-header-rows><table:table-row-group>" +
                                         row(cell("", p("grouped"))) + "</table:table-row-group>",
                                     "Deux &amp; trois", " table:style-name=\"ta2\"") +
                               table("", "Vide"),
                           R"(<style:style style:name="ta2" style:family="table">)"
                           R"(<style:table-properties table:display="false"/></style:style>)"));
    // The empty table "Vide" still counts as a sheet, so three sheets come back.
    ASSERT_EQ(book->worksheets.size(), 3U);
    EXPECT_EQ(book->worksheets[0].name, "Une");
    EXPECT_FALSE(book->worksheets[0].hidden);
    // The name's &amp; is decoded, as text in cells is.
    EXPECT_EQ(book->worksheets[1].name, "Deux & trois");
    // Hidden comes from the table's style ta2, whose table-properties say display="false".
    EXPECT_TRUE(book->worksheets[1].hidden);
    EXPECT_EQ(book->worksheets[2].name, "Vide");
    const Classeur classeur(book);
    // Sheets are numbered from 1 here, so 2 is "Deux & trois".
    EXPECT_EQ(decrire(classeur.WorkSheets(2).Range("A2").Value()), "text \"grouped\"");
}

// Floats take the kind of the data style they are shown through, from the
// cell's style, its parents or its column's default style, in the styles
// part or the content part.
TEST(Ods, FloatsShownAsDatesCurrencyOrTruthValuesBecomeThose) {
    // Needs a real file on disk because styles.xml is a separate part, so the workbook is opened
    // through ExcelApplication and not readXml.
    DossierTemporaire dossier;
    const std::string path = (dossier / "styles.ods").string();
    const std::string styles =
        R"(<?xml version="1.0" encoding="UTF-8"?><office:document-styles )"
        R"(xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
        R"(xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" )"
        R"(xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"><office:styles>)"
        R"(<number:date-style style:name="N36"><number:day/><number:text>/</number:text>)"
        R"(<number:month/></number:date-style>)"
        R"(<style:style style:name="Date" style:family="table-cell" style:data-style-name="N36"/>)"
        R"(</office:styles></office:document-styles>)";
    // Automatic styles for the content part. N104 is a number style with a currency sign, N99 a
    // boolean style, and N50 a text style whose map sends values >= 0 to the date style N50P0. N5
    // is a number style with a plain "kg" text.
    const std::string automatic =
        R"(<number:number-style style:name="N104"><number:text>$</number:text>)"
        R"(<number:number number:decimal-places="2"/></number:number-style>)"
        R"(<number:boolean-style style:name="N99"><number:boolean/></number:boolean-style>)"
        R"(<number:date-style style:name="N50P0"><number:year/></number:date-style>)"
        R"(<number:text-style style:name="N50"><number:text-content/>)"
        R"(<style:map style:condition="value()&gt;=0" style:apply-style-name="N50P0"/>)"
        R"(</number:text-style>)"
        R"(<number:number-style style:name="N5"><number:text>kg</number:text></number:number-style>)"
        R"(<style:style style:name="ce1" style:family="table-cell" style:parent-style-name="Date"/>)"
        R"(<style:style style:name="ce2" style:family="table-cell" style:data-style-name="N104"/>)"
        R"(<style:style style:name="ce3" style:family="table-cell" style:data-style-name="N99"/>)"
        R"(<style:style style:name="ce4" style:family="table-cell" style:data-style-name="N50"/>)"
        R"(<style:style style:name="ce5" style:family="table-cell" style:data-style-name="N5"/>)";
    // Column A defaults to ce2 (currency); columns B and C default to ce1, whose parent "Date" in
    // styles.xml uses the date style N36.
    const std::string columns = R"(<table:table-column table:default-cell-style-name="ce2"/>)"
                                R"(<table:table-column table:number-columns-repeated="2" )"
                                R"(table:default-cell-style-name="ce1"/>)";
    // A1 has no style and takes column A's ce2; C1 has none and takes column C's ce1. G1 is a
    // percentage, not a float, so its boolean style ce3 changes nothing. H1 names a style that
    // does not exist and stays a number.
    const std::string cells =
        cell(kFloat + "\"12.5\"") + cell(kFloat + "\"45352\" table:style-name=\"ce1\"") +
        cell(kFloat + "\"0.5\"") + cell(kFloat + "\"1\" table:style-name=\"ce3\"") +
        cell(kFloat + "\"45000\" table:style-name=\"ce4\"") +
        cell(kFloat + "\"7\" table:style-name=\"ce5\"") +
        cell(R"( office:value-type="percentage" office:value="0.5" table:style-name="ce3")") +
        cell(kFloat + "\"8\" table:style-name=\"unknown\"");
    // The mimetype member is stored first with the flag set, as in an .ods package.
    test::ecrireZip(path, {{"mimetype", test::kMimetypeOds, true},
                           {"styles.xml", styles},
                           {"content.xml", contenuOds(table(columns + row(cells)), automatic)}});
    ExcelApplication app;
    const Feuille& f = app.Workbooks().Open(path).WorkSheets(1);
    // E1 is a date only through N50's map to a date style; F1's "kg" text does not make a
    // currency.
    const std::vector<Expected> expected = {
        {"A1", "currency 12.5"}, {"B1", "date 45352"}, {"C1", "date 0.5"},   {"D1", "bool true"},
        {"E1", "date 45000"},    {"F1", "number 7"},   {"G1", "number 0.5"}, {"H1", "number 8"}};
    for (const Expected& e : expected) {
        EXPECT_EQ(decrire(f.Range(e.address).Value()), e.value) << e.address;
    }
}

// B1 spans three columns and two rows, so B1:D2 is one merged area; the covered cells after it
// still count as columns, which puts "after" in E1.
TEST(Ods, SpannedCellsBecomeMergedAreas) {
    const auto book = readXml(contenuOds(table(
        row(cell("", p("x")) +
            cell(R"( table:number-columns-spanned="3" table:number-rows-spanned="2")", p("X")) +
            "<table:covered-table-cell table:number-columns-repeated=\"2\"/>" +
            cell("", p("after"))) +
        row(cell("") +
            "<table:covered-table-cell table:number-columns-repeated=\"3\">"
            "<text:p>hidden</text:p></table:covered-table-cell>" +
            cell("", p("below"))))));
    // The sheet data holds the merged areas apart from the values, before any Classeur is built.
    const SheetData& sheet = *book->worksheets[0].data;
    ASSERT_EQ(sheet.mergedAreas().size(), 1U);
    // B1:D2 in zero-based indices: row 0, column 1 through row 1, column 3.
    EXPECT_EQ(sheet.mergedAreas()[0], (MergedArea{0, 1, 1, 3}));
    const Classeur classeur(book);
    const Feuille& f = classeur.WorkSheets(1);
    EXPECT_EQ(decrire(f.Range("E1").Value()), "text \"after\"");
    // Text inside a covered cell ("hidden") is not kept as a value.
    EXPECT_EQ(decrire(f.Range("C2").Value()), "empty");
    EXPECT_EQ(decrire(f.Range("E2").Value()), "text \"below\"");
    // D2 lies inside the merged area though no cell there holds a value; E2 lies just outside it.
    EXPECT_TRUE(f.Range("D2").MergeCells());
    EXPECT_FALSE(f.Range("E2").MergeCells());
}

// The grid is 16384 columns by 1048576 rows; repeats of empty cells that fill it must not allocate
// a cell each.
TEST(Ods, EmptyRowsAndColumnsUpToTheGridEdgeCostNothing) {
    std::string rows;
    for (int i = 0; i < 3; ++i) {
        // One value then 16383 empty cells fills each of rows 1 to 3 exactly to column 16384.
        rows += row(cell(kFloat + "\"1\"") + cell(R"( table:number-columns-repeated="16383")"));
    }
    // 3 + 1048573 = 1048576, so this empty run reaches the last row and the next row would be
    // 1048577.
    rows += row(cell(R"( table:number-columns-repeated="16384")"),
                " table:number-rows-repeated=\"1048573\"");
    // Past the grid's last row nothing is kept, nor does anything wrap.
    rows += row(cell(kFloat + "\"2\""), " table:number-rows-repeated=\"5\"");
    const auto book = readXml(contenuOds(table(rows)));
    const SheetData& sheet = *book->worksheets[0].data;
    // Only the three 1s in A1:A3 are stored; the five 2s past the grid are dropped and do not wrap
    // to row 1.
    EXPECT_EQ(sheet.cellCount(), 3U);
    EXPECT_LT(sheet.memoryBytes(), 4096U);
}

// Unlike empty repeats, repeats with a value are stored cell by cell.
TEST(Ods, RepeatedRowsWithValuesAreKeptForEachRow) {
    const auto book =
        readXml(contenuOds(table(row(cell(kFloat + "\"7\" table:number-columns-repeated=\"52\""),
                                     " table:number-rows-repeated=\"1000\"") +
                                 row(cell("", p("end"))))));
    const Classeur classeur(book);
    const Feuille& f = classeur.WorkSheets(1);
    // 52 columns times 1000 rows is 52000 cells, plus the one "end" cell.
    EXPECT_EQ(book->worksheets[0].data->cellCount(), 52001U);
    EXPECT_EQ(decrire(f.Range("AZ1000").Value()), "number 7");
    EXPECT_EQ(decrire(f.Range("A1001").Value()), "text \"end\"");
}

// A part of several megabytes, so it is inflated on the second thread and
// its tags and texts fall across the scanner's buffer boundaries.
TEST(Ods, StreamsALargeContentPart) {
    // The file is written and then opened from disk, so the ZIP path with its inflating thread is
    // used, not readXml.
    DossierTemporaire dossier;
    std::string rows;
    // 40000 rows of 8 cells each, with paragraphs, make a content part of several megabytes.
    const int kRows = 40000;
    for (int r = 0; r < kRows; ++r) {
        std::string cells;
        for (int c = 0; c < 8; ++c) {
            const std::string v = std::to_string(r * 8 + c);
            // Even columns hold floats and odd columns text with an escaped &; in row r (from 1)
            // column c (from 1) holds (r-1)*8 + c - 1. Row 999's first cell is 7984 and its eighth
            // reads "t&7991".
            cells += c % 2 == 0 ? cell(kFloat + "\"" + v + "\"", p(v))
                                : cell(R"( office:value-type="string")", p("t&amp;" + v));
        }
        rows += row(cells);
    }
    const std::string path = (dossier / "grand.ods").string();
    test::ecrireOds(path, contenuOds(table(rows)));
    ExcelApplication app;
    const Classeur& book = app.Workbooks().Open(path);
    const Feuille& f = book.WorkSheets(1);
    // 8 x 40000 = 320000 cells, so no row or cell is lost or doubled across buffer boundaries.
    EXPECT_EQ(book.data().worksheets[0].data->cellCount(), 8U * kRows);
    // Checks the first, last and some middle rows, so both ends of the stream and parts in between
    // are covered.
    for (int r : {1, 999, 20000, kRows}) {
        const int n = (r - 1) * 8;
        EXPECT_EQ(decrire(f.Cells(r, 1).Value()), "number " + std::to_string(n));
        EXPECT_EQ(decrire(f.Cells(r, 8).Value()), "text \"t&" + std::to_string(n + 7) + "\"");
    }
}

// Damaged files: each is refused with an error that names the file and says
// what is wrong.
struct DamageCase {
    // Becomes the test's suffix.
    const char* name;
    // When empty, the test writes bytes straight to the file instead of building a ZIP.
    std::vector<test::MembreZip> members;  // empty: `bytes` is the whole file
    std::string expected;                  // part of the error message
    // Raw file contents; used only when members is empty.
    std::string bytes = "";
};

// The smallest package the reader is given here: a stored mimetype plus the given content part and
// nothing else.
std::vector<test::MembreZip> ods(const std::string& content) {
    return {{"mimetype", test::kMimetypeOds, true}, {"content.xml", content}};
}

// Writes a real .ods and keeps the first half of its bytes, so the archive is cut short. A
// 3000-character cell gives the file some length; the read stops at 8192 bytes.
std::string truncatedZip() {
    DossierTemporaire dossier;
    const std::string path = (dossier / "t.ods").string();
    test::ecrireOds(path, contenuOds(table(row(cell("", p(std::string(3000, 'x')))))));
    FILE* f = std::fopen(path.c_str(), "rb");
    // fread's count shrinks the buffer to what the file held.
    std::string bytes(8192, '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    // Halving cuts the archive off before its end, which is what the "ZIP archive" message must
    // report.
    return bytes.substr(0, bytes.size() / 2);
}

class OdsDamage : public ::testing::TestWithParam<DamageCase> {};

// Each damaged file must throw ErreurClasseur; if Open returns, the case fails. The message must
// hold both the path and the case's expected words.
TEST_P(OdsDamage, IsRefusedWithAClearError) {
    DossierTemporaire dossier;
    const std::string path = (dossier / "abime.ods").string();
    // An empty members list marks a raw-bytes case, as for truncatedZip.
    if (GetParam().members.empty()) {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(GetParam().bytes.data(), 1, GetParam().bytes.size(), f);
        std::fclose(f);
    } else {
        test::ecrireZip(path, GetParam().members);
    }
    // The ExcelApplication is built inside the try, so an error thrown while it is built is caught
    // by the same handler.
    try {
        ExcelApplication app;
        app.Workbooks().Open(path);
        ADD_FAILURE() << "opened";
    } catch (const ErreurClasseur& e) {
        const std::string message = e.what();
        // Checks the message contains the full path, not only the file name.
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
    }
}

// A DOCTYPE defining entities that expand into ten copies each; the reader is expected to refuse
// the DOCTYPE itself, hence the expected text "DOCTYPE".
const std::string kBillionLaughs =
    R"(<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol">)"
    R"(<!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">]>)"
    R"(<office:document-content>&lol2;</office:document-content>)";

// The zipBomb case puts 60u << 20 = 62914560 spaces in one cell, which compresses to very little.
// repeatsBeyondMemory asks for 52 x 1048576 = 54525952 stored cells. In repeatsPastTheLastColumn,
// "a" is in column 1, so the 16384 copies run to column 16385, one past XFD. cellPastTheLastColumn
// does the same with one plain cell after 16384 empty ones. notXml checks ZIP bytes inside
// content.xml give "malformed XML".
INSTANTIATE_TEST_SUITE_P(
    Ods, OdsDamage,
    ::testing::Values(
        DamageCase{"truncatedZip", {}, "ZIP archive", truncatedZip()},
        DamageCase{"noContentPart",
                   {{"mimetype", test::kMimetypeOds, true}, {"styles.xml", "<a/>"}},
                   "content.xml is missing"},
        DamageCase{"unclosedElement", ods(contenuOds(table(row(cell("", p("a"))))).substr(0, 600)),
                   "malformed XML in the part content.xml"},
        DamageCase{"mismatchedEndTag",
                   ods(contenuOds(table("<table:table-row><table:table-cell>"
                                        "</table:table-row></table:table-cell>"))),
                   "does not close <table:table-cell>"},
        DamageCase{"unquotedAttribute",
                   ods(contenuOds(table(row(cell(" office:value-type=float"))))), "is not quoted"},
        DamageCase{"undefinedEntity", ods(contenuOds(table(row(cell("", p("&nbsp;")))))),
                   "undefined entity &nbsp;"},
        DamageCase{"entityExpansion", ods(kBillionLaughs), "DOCTYPE"},
        DamageCase{"textAfterRoot", ods(contenuOds(table("")) + "junk"),
                   "text after the root element"},
        DamageCase{"notXml", ods("PK\x03\x04 binary"), "malformed XML"},
        DamageCase{"noTable", ods(contenuOds("")), "holds no worksheet"},
        DamageCase{"zipBomb", ods(contenuOds(table(row(cell("", p(std::string(60u << 20, ' '))))))),
                   "ZIP bomb"},
        DamageCase{
            "repeatsBeyondMemory",
            ods(contenuOds(table(row(cell(kFloat + "\"1\" table:number-columns-repeated=\"52\""),
                                     " table:number-rows-repeated=\"1048576\"")))),
            "repeats its cells"},
        // Values the grid has no room for, whether pushed there by repeats
        // or written one by one, are refused rather than dropped.
        DamageCase{
            "repeatsPastTheLastColumn",
            ods(contenuOds(table(row(
                cell("", p("a")) + cell(kFloat + "\"1\" table:number-columns-repeated=\"16384\""),
                " table:number-rows-repeated=\"2\"")))),
            "the table \"Feuille1\" puts a value of its row 1 past column 16,384 (XFD)"},
        DamageCase{"cellPastTheLastColumn",
                   ods(contenuOds(table(row(cell("") + cell("", p("x"))) +
                                        row(cell(" table:number-columns-repeated=\"16384\"") +
                                            cell("", p("lost")))))),
                   "puts a value of its row 2 past column 16,384"}),
    [](const ::testing::TestParamInfo<DamageCase>& row) { return std::string(row.param.name); });

// Dates are ISO texts in an .ods: each reads as the day it names, those the
// 1900 system cannot count (before 1900) and those around its 29 February
// included, whatever the null date.
TEST(Ods, DatesBefore1900ReadAsTheirDay) {
    // Fixed formats so the expected texts do not depend on the machine's regional settings.
    ReglagesRegionaux reglages;
    reglages.formatDateCourte = "yyyy-MM-dd";
    reglages.formatHeure = "HH:mm";
    const auto date = [](const char* iso) {
        return cell(std::string(" office:value-type=\"date\" office:date-value=\"") + iso + "\"");
    };
    const auto nullDate = [](const char* iso) {
        return std::string("<table:calculation-settings><table:null-date table:date-value=\"") +
               iso + "\"/></table:calculation-settings>";
    };
    // Covers days before 1900, 1899-12-29 and 1899-12-31 next to the usual null date, a date with
    // a time, both sides of the 1900 system's 29 February, year 1, and a real leap day.
    const std::vector<const char*> days = {"1899-12-31",       "1900-01-01", "1899-12-29",
                                           "1850-06-15T06:30", "1900-02-28", "1900-03-01",
                                           "0001-01-01",       "1903-12-31", "2024-02-29"};
    std::string cells;
    for (const char* d : days) {
        cells += date(d);
    }
    // A float shown as a date counts from the null date too.
    cells += cell(R"( office:value-type="float" office:value="2" table:style-name="ce1")");
    const std::string styles =
        R"(<number:date-style style:name="N36"><number:year/></number:date-style>)"
        R"(<style:style style:name="ce1" style:family="table-cell" style:data-style-name="N36"/>)";
    // Each list of days must read the same under both null dates; only the trailing float's day
    // depends on the origin.
    for (const char* origin : {"1899-12-30", "1904-01-01"}) {
        SCOPED_TRACE(origin);
        const auto book = readXml(contenuOds(nullDate(origin) + table(row(cells)), styles));
        const SheetData& sheet = *book->worksheets[0].data;
        std::vector<std::string> read;
        // Runs one past days.size() so index 9, the float styled with ce1, is read too.
        for (std::uint32_t c = 0; c <= days.size(); ++c) {
            Valeur v = sheet.value(0, c, book->strings, book->date1904);
            // The sheet value alone does not carry the workbook's datesBeforeOrigin, so it is
            // copied in before formatting.
            v.avantOrigine = book->datesBeforeOrigin;
            read.push_back(texteDeValeur(v, reglages));
        }
        // The float 2 counted from 1899-12-30 is 1900-01-01, and from 1904-01-01 it is 1904-01-03.
        EXPECT_EQ(read, (std::vector<std::string>{
                            "1899-12-31", "1900-01-01", "1899-12-29", "1850-06-15 06:30",
                            "1900-02-28", "1900-03-01", "0001-01-01", "1903-12-31", "2024-02-29",
                            std::string(origin) == "1904-01-01" ? "1904-01-03" : "1900-01-01"}));
    }
}

// The package's type is in its mimetype member, blanks around it or not,
// or else in its manifest; a package that names another type is no workbook.
TEST(Ods, IsKnownByItsMimetypeOrElseItsManifest) {
    // Builds a manifest whose root entry "/" carries the given media type; content.xml is listed
    // as plain XML.
    const auto manifest = [](const std::string& type) {
        return test::MembreZip{
            "META-INF/manifest.xml",
            R"(<?xml version="1.0" encoding="UTF-8"?>)"
            R"(<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0">)"
            R"(<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>)"
            "<manifest:file-entry manifest:media-type=\"" +
                type + "\" manifest:full-path=\"/\"/></manifest:manifest>"};
    };
    // Kept as a std::string so the cases below can add blanks and line ends with +.
    const std::string ods = test::kMimetypeOds;
    const test::MembreZip content{"content.xml", contenuOds(table(row(cell("", p("ici")))))};
    struct Case {
        const char* name;
        std::vector<test::MembreZip> members;
        bool workbook;
    };
    // The first three cases must open; the other three, a text document's manifest, no mimetype
    // and no manifest, or a mimetype naming another type, must be refused.
    const Case cases[] = {
        {"newline after the type", {{"mimetype", ods + "\n", true}, content}, true},
        {"blanks around the type", {{"mimetype", " " + ods + " \r\n", true}, content}, true},
        {"no mimetype, the manifest says", {manifest(ods), content}, true},
        {"no mimetype, a text document",
         {manifest("application/vnd.oasis.opendocument.text"), content},
         false},
        {"no mimetype, no manifest", {content}, false},
        {"another type",
         {{"mimetype", "application/vnd.oasis.opendocument.text", true}, content},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DossierTemporaire dossier;
        const std::string path = (dossier / "classeur.ods").string();
        test::ecrireZip(path, c.members);
        ExcelApplication app;
        if (c.workbook) {
            EXPECT_EQ(decrire(app.Workbooks().Open(path).WorkSheets(1).Range("A1").Value()),
                      "text \"ici\"");
            continue;
        }
        try {
            app.Workbooks().Open(path);
            ADD_FAILURE() << "opened";
        } catch (const ErreurClasseur& e) {
            // All three refusals must give this same problem text.
            EXPECT_EQ(e.probleme(), "a ZIP archive that holds no workbook");
        }
    }
}

// The file is named .xls but holds an .ods package; both the detection and the opening must go by
// the bytes.
TEST(Ods, IsChosenByContentWhateverTheName) {
    DossierTemporaire dossier;
    const std::string path = (dossier / "classeur.xls").string();
    test::ecrireOds(path, contenuOds(table(row(cell("", p("ici"))))));
    const FichierEnMemoire bytes(path);
    // detect gets the path as well as the bytes, yet must still answer Ods despite the .xls
    // extension.
    EXPECT_EQ(WorkbookReader::detect(bytes.data(), bytes.size(), path), FormatClasseur::Ods);
    ExcelApplication app;
    Classeur& book = app.Workbooks().Open(path);
    EXPECT_EQ(decrire(book.WorkSheets(1).Range("A1").Value()), "text \"ici\"");
}

}  // namespace
}  // namespace velmora
