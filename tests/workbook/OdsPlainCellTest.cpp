// The one-step reading of frequent .ods cells against the event by event
// reading it stands for. Fed one byte at a time, the scanner never holds a
// whole cell ahead, so every cell goes through its general path: that is
// the reference. Every case is then read whole and in pieces of several
// sizes, which cut cells at every place, and must give the same workbook,
// or the same error, byte for byte.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "OdsFixtures.h"
#include "workbook/ErreurClasseur.h"
#include "workbook/WorkbookData.h"
#include "workbook/ods/ByteSource.h"
#include "workbook/ods/OdsContent.h"
#include "workbook/ods/OdsValues.h"

namespace velmora {
namespace {

using test::contenuOds;

// Bytes in memory given at most `step` at a time.
class PieceSource : public ods::ByteSource {
public:
    PieceSource(const std::string& bytes, std::size_t step) : bytes_(bytes), step_(step) {}
    std::size_t read(char* out, std::size_t room) override {
        const std::size_t n = std::min({room, step_, bytes_.size() - at_});
        bytes_.copy(out, n, at_);
        at_ += n;
        return n;
    }

private:
    const std::string& bytes_;
    std::size_t step_;
    std::size_t at_ = 0;
};

// Everything a reading gives: each cell's kind, flag, payload and text, the
// merged areas, the names and flags of the tables; or the error.
std::string readAs(const std::string& xml, std::size_t step) {
    PieceSource source(xml, step);
    std::ostringstream out;
    try {
        const WorkbookData book = ods::readContent(source, nullptr, "t.ods");
        out << "date1904 " << book.date1904 << " strings " << book.strings.size() << "\n";
        for (const WorkbookData::Worksheet& ws : book.worksheets) {
            const SheetData& d = *ws.data;
            out << "table \"" << ws.name << "\" hidden " << ws.hidden << " problem \""
                << (d.problem ? Formuler(*d.problem, Langue::Anglais) : "") << "\"\n";
            for (std::uint32_t r = 0; r < d.rowCount(); ++r) {
                for (const SheetData::Cell& c : d.rowCells(r)) {
                    out << r << ":" << c.column << " " << static_cast<int>(c.kind) << " "
                        << static_cast<int>(c.small) << " " << c.payload;
                    if (c.kind == SheetData::Kind::Text) {
                        out << " \"" << book.strings.get(c.stringId()) << "\"";
                    }
                    out << "\n";
                }
            }
            for (const MergedArea& m : d.mergedAreas()) {
                out << "merged " << m.firstRow << ":" << m.firstColumn << "-" << m.lastRow << ":"
                    << m.lastColumn << "\n";
            }
        }
    } catch (const ErreurClasseur& e) {
        out << "error: " << e.what();
    }
    return out.str();
}

constexpr std::size_t kWhole = std::numeric_limits<std::size_t>::max();

void expectSameReadings(const std::string& xml) {
    const std::string reference = readAs(xml, 1);
    for (const std::size_t step : {kWhole, std::size_t{2}, std::size_t{3}, std::size_t{7},
                                   std::size_t{61}, std::size_t{4093}}) {
        EXPECT_EQ(readAs(xml, step), reference) << "read " << step << " bytes at a time";
    }
}

std::string table(const std::string& rows) {
    return "<table:table table:name=\"T\">" + rows + "</table:table>";
}
std::string row(const std::string& cells, const std::string& attributes = "") {
    return "<table:table-row" + attributes + ">" + cells + "</table:table-row>";
}

// A document whose root carries `rootAttributes` besides the declarations
// of the usual prefixes.
std::string document(const std::string& rootAttributes, const std::string& body) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>)"
           R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
           R"( xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0")"
           R"( xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0")"
           R"( xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0")" +
           rootAttributes + "><office:body><office:spreadsheet>" + body +
           "</office:spreadsheet></office:body></office:document-content>";
}

const std::string kTableUri = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
const std::string kTextUri = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";

// Cells as LibreOffice writes them.
const std::string kNumber =
    R"(<table:table-cell table:style-name="ce1" office:value-type="float" office:value="29" )"
    R"(calcext:value-type="float"><text:p>29</text:p></table:table-cell>)";
const std::string kString =
    R"(<table:table-cell table:style-name="ce1" office:value-type="string" )"
    R"(calcext:value-type="string"><text:p>R24C25</text:p></table:table-cell>)";
const std::string kDate =
    R"(<table:table-cell table:style-name="ce2" office:value-type="date" )"
    R"(office:date-value="2009-07-30" calcext:value-type="date"><text:p>30/07/2009</text:p>)"
    R"(</table:table-cell>)";

struct PlainCase {
    const char* name;
    std::string xml;
    // Part of what the reference reading gives: a cell line or an error.
    std::string expected;
};

void PrintTo(const PlainCase& c, std::ostream* out) {
    *out << c.name;
}

class OdsPlainCells : public ::testing::TestWithParam<PlainCase> {};

TEST_P(OdsPlainCells, ReadAsEventByEvent) {
    const PlainCase& c = GetParam();
    const std::string reference = readAs(c.xml, 1);
    EXPECT_NE(reference.find(c.expected), std::string::npos) << reference;
    expectSameReadings(c.xml);
}

std::string truncatedInACell() {
    const std::string xml = contenuOds(table(row(kNumber + kString)));
    return xml.substr(0, xml.find("R24C25"));
}

// More attribute names than the scanner numbers, at places that change
// from cell to cell.
std::string manyAttributeNames() {
    std::string cells;
    for (int i = 0; i < 150; ++i) {
        std::string attributes;
        for (int k = 0; k < i % 5; ++k) {
            attributes += " x:a" + std::to_string((i * 7 + k) % 90) + "=\"1\"";
        }
        const std::string type = " office:value-type=\"float\"";
        const std::string value = " office:value=\"" + std::to_string(i) + "\"";
        attributes = i % 2 == 0 ? attributes + type + value : value + attributes + type;
        cells += "<table:table-cell" + attributes + "/>";
    }
    return contenuOds(table(row(cells)));
}

std::string nested(int depth, const std::string& inner) {
    std::string open;
    std::string close;
    for (int i = 0; i < depth; ++i) {
        open += "<x>";
        close += "</x>";
    }
    return open + inner + close;
}

INSTANTIATE_TEST_SUITE_P(
    Ods, OdsPlainCells,
    ::testing::Values(
        PlainCase{
            "frequentForms",
            contenuOds(table(
                row(kString + kNumber + kDate +
                    R"(<table:table-cell table:number-columns-repeated="2"/>)" +
                    R"(<table:table-cell/><table:table-cell></table:table-cell>)" +
                    R"(<table:table-cell office:value-type="boolean" )"
                    R"(office:boolean-value="true"><text:p>TRUE</text:p></table:table-cell>)" +
                    kNumber) +
                row(kString))),
            "1:0 0 0"},
        PlainCase{"attributeOrders",
                  contenuOds(table(
                      row(R"(<table:table-cell office:value="29" calcext:value-type="float" )"
                          R"(office:value-type="float" table:style-name="ce1"><text:p>29</text:p>)"
                          R"(</table:table-cell>)"
                          R"(<table:table-cell office:value-type="float" office:value="1" )"
                          R"(office:value="2" office:value-type="string"><text:p>x</text:p>)"
                          R"(</table:table-cell>)"))),
                  "\"x\""},
        PlainCase{
            "quotesAndBlanksInTags",
            contenuOds(table(row(
                R"(<table:table-cell office:value-type='float' office:value='3'><text:p>3</text:p></table:table-cell>)"
                R"(<table:table-cell  office:value-type="float" office:value="4"/>)"
                "<table:table-cell\noffice:value-type=\"float\"\toffice:value=\"5\" />"
                R"(<table:table-cell office:value-type = "float" office:value="6"/>)"
                R"(<table:table-cell office:value-type="string" ><text:p>a</text:p ></table:table-cell>)"
                R"(<table:table-cell office:value-type="string"><text:p>b</text:p></table:table-cell >)"))),
            "\"b\""},
        PlainCase{
            "referencesAndBlanksInValues",
            contenuOds(table(row(
                R"(<table:table-cell office:value-type="string" office:string-value="a&amp;b"><text:p>x</text:p></table:table-cell>)"
                R"(<table:table-cell office:value-type="string"><text:p>x &lt; y&#233;</text:p></table:table-cell>)"
                "<table:table-cell office:value-type=\"string\" "
                "office:string-value=\"t\tu\nv&#9;w\"/>"
                "<table:table-cell "
                "office:value-type=\"string\"><text:p>c\r\nd\re</text:p></table:table-cell>"
                R"(<table:table-cell office:value-type="float" office:value="&#49;2"/>)"
                R"(<table:table-cell office:value-type="string"><text:p>&gt;]]&gt;</text:p></table:table-cell>)"))),
            "\"t u v\tw\""},
        PlainCase{
            "repeatsAndSpans",
            contenuOds(table(
                row(R"(<table:table-cell office:value-type="float" office:value="7" )"
                    R"(table:number-columns-repeated="4"><text:p>7</text:p></table:table-cell>)"
                    R"(<table:table-cell table:number-columns-spanned="2" )"
                    R"(table:number-rows-spanned="2" office:value-type="string"><text:p>m</text:p>)"
                    R"(</table:table-cell><table:covered-table-cell/>)"
                    R"(<table:table-cell table:number-columns-repeated="16370"/>)"
                    R"(<table:table-cell office:value-type="float" office:value="9" )"
                    R"(table:number-columns-repeated="8"><text:p>9</text:p></table:table-cell>)",
                    R"( table:number-rows-repeated="3")") +
                row(R"(<table:table-cell table:number-columns-repeated="x" )"
                    R"(office:value-type="float" office:value="8"/>)"
                    R"(<table:table-cell table:number-columns-repeated="0" )"
                    R"(office:value-type="float" office:value="8"/>)"))),
            "merged 2:4-3:5"},
        PlainCase{
            "paragraphForms",
            contenuOds(table(row(
                R"(<table:table-cell office:value-type="string"><text:p>a</text:p><text:p>b</text:p></table:table-cell>)"
                R"(<table:table-cell office:value-type="string"><text:p/></table:table-cell>)"
                R"(<table:table-cell office:value-type="string"><text:p></text:p></table:table-cell>)"
                R"(<table:table-cell office:value-type="string"><text:h>h</text:h></table:table-cell>)"
                R"(<table:table-cell office:value-type="string"><text:p text:style-name="P1">s</text:p></table:table-cell>)"
                R"(<table:table-cell office:value-type="string"><text:p>u<text:s text:c="2"/>v<text:tab/>w<text:line-break/>x<text:span>y</text:span></text:p></table:table-cell>)"
                R"(<table:table-cell office:value-type="string"><office:annotation><text:p>n</text:p></office:annotation><text:p>z</text:p></table:table-cell>)"
                R"(<table:table-cell office:value-type="string"><text:p><![CDATA[<c>]]></text:p></table:table-cell>)"
                R"(<table:table-cell office:value-type="string"><text:p>d<!-- c -->e</text:p></table:table-cell>)"
                R"(<table:table-cell office:value-type="string"><text:p>q</text:p>tail</table:table-cell>)"
                R"(<table:table-cell office:value-type="string"><text:pp>q</text:pp></table:table-cell>)"))),
            "\"u  v\tw\nxy\""},
        PlainCase{"betweenCells",
                  contenuOds(table(row("\n  " + kNumber + "\n  <!-- note -->" + kString +
                                       "<?pi x?>\t" + kDate + "\r\n") +
                                   "\n")),
                  "0:2 2 0"},
        PlainCase{"formulas",
                  contenuOds(table(row(
                      R"(<table:table-cell table:formula="of:=1/0" office:value-type="float" )"
                      R"(office:value="0" calcext:value-type="error"><text:p>#DIV/0!</text:p>)"
                      R"(</table:table-cell>)"
                      R"(<table:table-cell table:formula="of:=[.A1]&amp;&quot;x&quot;" )"
                      R"(office:value-type="string" office:string-value="0x"><text:p>0x</text:p>)"
                      R"(</table:table-cell>)"
                      R"x(<table:table-cell table:formula="of:=NA()"><text:p>#N/A</text:p>)x"
                      R"(</table:table-cell>)"))),
                  "0:2 6 42"},
        PlainCase{"otherPrefixes",
                  document(" xmlns:t=\"" + kTableUri + "\" xmlns:w=\"" + kTextUri + "\"",
                           "<t:table t:name=\"T\"><t:table-row>"
                           "<t:table-cell office:value-type=\"string\"><w:p>w</w:p></t:table-cell>"
                           "<table:table-cell office:value-type=\"string\"><text:p>v</text:p>"
                           "</table:table-cell></t:table-row></t:table>"),
                  "\"w\"\n0:1 0 0"},
        PlainCase{
            "prefixesDeclaredOnTheWay",
            document("", table(row(kString) + "<table:table-row xmlns:text=\"urn:other\">" +
                               kNumber + kString + "</table:table-row>" +
                               row("<table:table-cell xmlns:q=\"" + kTableUri +
                                   "\" office:value-type=\"string\"><text:p>q</text:p>"
                                   "</table:table-cell><q:table-cell office:value-type=\"string\">"
                                   "<text:p>r</text:p></q:table-cell>"))),
            "1:0 1 0"},
        PlainCase{"manyAttributeNames", manyAttributeNames(), "0:149 1 0 4639446488005476352"},
        PlainCase{"officeDeclaredOnTheWay",
                  document("", table(row(kNumber + kString) +
                                     "<table:table-row xmlns:office=\"urn:other\">" + kNumber +
                                     "</table:table-row>")),
                  "1:0 0 0"},
        PlainCase{"declaredOnTheCell",
                  contenuOds(table(
                      row(R"(<table:table-cell xmlns:office="urn:other" office:value-type="float" )"
                          R"(office:value="1"><text:p>one</text:p></table:table-cell>)"))),
                  "\"one\""},
        PlainCase{
            "namesLikeTheCells",
            contenuOds(table(row(
                R"(<table:table-cellx office:value-type="string"><text:p>a</text:p></table:table-cellx>)"
                R"(<table:table-cell table:style-name-x="y" office:value-type="string"><text:p>b</text:p></table:table-cell>)"
                R"(<table:table-cell office:value-type="string"><text:px>c</text:px></table:table-cell>)"))),
            "\"b\""},
        // Faults the one-step reading leaves to the general path, which must
        // refuse them exactly as before.
        PlainCase{
            "mismatchedEndTags",
            contenuOds(table(row(
                R"(<table:table-cell office:value-type="string"><text:p>x</text:q></table:table-cell>)"))),
            "error: t.ods: malformed XML in the part content.xml at byte"},
        PlainCase{
            "mismatchedCellEnd",
            contenuOds(table(row(
                R"(<table:table-cell office:value-type="string"><text:p>x</text:p></table:table-celL>)"))),
            "does not close <table:table-cell>"},
        PlainCase{"lessThanInAValue",
                  contenuOds(table(row(R"(<table:table-cell office:value-type="a<b"/>)"))),
                  "'<' inside the value of the attribute office:value-type"},
        PlainCase{"unquotedValue",
                  contenuOds(table(row(R"(<table:table-cell office:value-type=float/>)"))),
                  "is not quoted"},
        PlainCase{"attributesNotSeparated",
                  contenuOds(table(
                      row(R"(<table:table-cell office:value-type="float"office:value="1"/>)"))),
                  "not separated by blanks"},
        PlainCase{"slashWithoutClose",
                  contenuOds(table(row(R"(<table:table-cell office:value-type="float"/ >)"))),
                  "'/' not followed by '>'"},
        PlainCase{"attributeNameStart", contenuOds(table(row(R"(<table:table-cell 1a="x"/>)"))),
                  "an unexpected character in the tag <table:table-cell>"},
        PlainCase{
            "undefinedEntityInText",
            contenuOds(table(row(
                R"(<table:table-cell office:value-type="string"><text:p>&nbsp;</text:p></table:table-cell>)"))),
            "undefined entity &nbsp;"},
        PlainCase{"cellNameNoXmlName",
                  document(" xmlns:table=\"urn:other\" xmlns:1t=\"" + kTableUri + "\"",
                           "<1t:table 1t:name=\"T\"><1t:table-row><1t:table-cell/>"
                           "</1t:table-row></1t:table>"),
                  "'<' that starts no element name"},
        PlainCase{"truncatedInACell", truncatedInACell(), "(truncated?)"},
        PlainCase{"repeatsBeyondMemory",
                  contenuOds(table(row(
                      R"(<table:table-cell office:value-type="float" office:value="1" )"
                      R"(table:number-columns-repeated="20"><text:p>1</text:p></table:table-cell>)",
                      R"( table:number-rows-repeated="1048576")"))),
                  "repeats its cells more than 16777216 times"},
        // The root, office:body and office:spreadsheet hold three levels.
        PlainCase{"paragraphNestedTooDeep", contenuOds(nested(4090, table(row(kString)))),
                  "elements nested more than 4096 deep"},
        PlainCase{"cellNestedTooDeep",
                  contenuOds(nested(4091, table(row(R"(<table:table-cell/>)")))),
                  "elements nested more than 4096 deep"},
        PlainCase{
            "cellAtTheDeepestLevel",
            contenuOds(nested(4090, table(row(R"(<table:table-cell )"
                                              R"(office:value-type="float" office:value="2"/>)")))),
            "0:0 1 0"}),
    [](const ::testing::TestParamInfo<PlainCase>& row) { return std::string(row.param.name); });

// Many rows of cells drawn at random among frequent and unusual forms: a
// part of several megabytes, so the scanner's buffer also refills and grows
// in the middle of cells, whole reads included.
TEST(OdsPlainCells, RandomRowsReadAsEventByEvent) {
    const std::vector<std::string> forms = {
        kNumber,
        kString,
        kDate,
        R"(<table:table-cell/>)",
        R"(<table:table-cell table:number-columns-repeated="3"/>)",
        R"(<table:table-cell office:value-type="string"><text:p>a&amp;b</text:p></table:table-cell>)",
        R"(<table:table-cell office:value-type='float' office:value='1.5'/>)",
        R"(<table:table-cell office:value-type="string"><text:p>p</text:p><text:p>q</text:p></table:table-cell>)",
        R"(<table:table-cell table:number-columns-spanned="2" office:value-type="float" office:value="3"><text:p>3</text:p></table:table-cell><table:covered-table-cell/>)",
        "\n ",
        R"(<table:table-cell office:value-type="percentage" office:value="0.5"><text:p>50 %</text:p></table:table-cell>)",
        R"(<table:table-cell office:value-type="string"><text:p>x<text:s/>y</text:p></table:table-cell>)",
        R"(<table:table-cell office:value-type="float" office:value="2" table:number-columns-repeated="2"><text:p>2</text:p></table:table-cell>)",
    };
    std::mt19937 random(20261213);
    std::uniform_int_distribution<std::size_t> pick(0, forms.size() - 1);
    // Two tables, the first dense and short: the room it is given from its
    // first rows is foretold for the whole part.
    std::string first;
    std::string rows;
    for (int r = 0; r < 4000; ++r) {
        if (r == 400) {
            first = table(rows);
            rows.clear();
        }
        std::string cells;
        for (int c = 0; c < 20; ++c) {
            cells += forms[pick(random)];
        }
        rows += row(cells, r % 97 == 0 ? R"( table:number-rows-repeated="2")" : "");
    }
    const std::string xml = contenuOds(first + table(rows));
    ASSERT_GT(xml.size(), 4u << 20);
    const std::string reference = readAs(xml, 1);
    ASSERT_EQ(reference.find("error"), std::string::npos) << reference.substr(0, 500);
    for (const std::size_t step : {kWhole, std::size_t{3}, std::size_t{4093}, std::size_t{65537}}) {
        EXPECT_EQ(readAs(xml, step), reference) << "read " << step << " bytes at a time";
    }
}

// Numbers of the frequent forms are worked out without from_chars: they
// must come out as the same doubles, bit for bit, and the other forms
// still go through it.
TEST(OdsPlainCells, NumbersReadAsFromCharsReadsThem) {
    const auto fromChars = [](const std::string& s) -> std::optional<double> {
        double v = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc{} || end != s.data() + s.size()) {
            return std::nullopt;
        }
        return v;
    };
    const auto same = [&](const std::string& s) {
        const auto ours = ods::parseNumber(s);
        const auto theirs = fromChars(s);
        ASSERT_EQ(ours.has_value(), theirs.has_value()) << s;
        if (ours) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*ours), std::bit_cast<std::uint64_t>(*theirs))
                << s;
        }
    };
    for (const char* s : {"0",
                          "-0",
                          "0.0",
                          "-0.0",
                          "29",
                          "10.25",
                          "-12.5",
                          "007",
                          "0.1",
                          "0.3",
                          "1.005",
                          "123456789012345",
                          "1234567890123456",
                          "12345678901234567890",
                          "0.000000000000001",
                          "9007199254740993",
                          "999999999999999.9",
                          "1.",
                          ".5",
                          "-.5",
                          "-",
                          ".",
                          "1..2",
                          "1.2.3",
                          "1e5",
                          "1E-3",
                          "0x10",
                          "inf",
                          "nan",
                          "12a",
                          "--1",
                          "1-"}) {
        same(s);
    }
    std::mt19937_64 random(20261213);
    for (int i = 0; i < 200000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 17);
        std::string s = random() % 4 == 0 ? "-" : "";
        const int point = static_cast<int>(random() % (digits + 1));
        for (int d = 0; d < digits; ++d) {
            if (d == point && d > 0) {
                s += '.';
            }
            s += static_cast<char>('0' + random() % 10);
        }
        same(s);
    }
}

// Comments, CDATA sections, processing instructions and tags longer than the
// first buffer go on past many refills; each search resumes where the last
// stopped, so a closing sequence split by a refill ("-" | "->"), or a near
// miss of it ("--x", "]] >", "? >") at one, must read as in the whole part.
// Pieces of one byte put a boundary at every place.
TEST(OdsScanner, LongTokensReadTheSameAcrossRefills) {
    std::string comment;
    std::string cdata;
    std::string pi;
    std::string blanks;
    for (int i = 0; comment.size() < 100000; ++i) {
        comment += std::string(static_cast<std::size_t>(i % 5), 'a') + "-x--y- ->-<x/>]]>?>";
        cdata += std::string(static_cast<std::size_t>(i % 3), 'b') + "]x]]y] ]>]]&amp;<!--";
        pi += std::string(static_cast<std::size_t>(i % 4), 'c') + "?x??y? >>-->";
        blanks += std::string(static_cast<std::size_t>(i % 6), ' ') + "\n\t\r";
    }
    comment += "-";  // "--->": the comment ends at its last "-->"
    cdata += "]";    // "]]]>"
    pi += "?";       // "??>"
    const std::string xml =
        contenuOds("<table:table table:name=\"T\"><!--" + comment + "--><table:table-row" + blanks +
                   "><table:table-cell office:value-type=\"string\"" + blanks + "x='a>\"b'" +
                   blanks + "><text:p><![CDATA[" + cdata + "]]></text:p" + blanks + "><?pi " + pi +
                   "?></table:table-cell></table:table-row></table:table>");
    const std::string whole = readAs(xml, xml.size());
    ASSERT_NE(whole.find("0:0 "), std::string::npos) << whole.substr(0, 300);
    EXPECT_NE(whole.find("\"" + cdata + "\""), std::string::npos);
    for (const std::size_t step : {1, 2, 3, 7, 4096, 70000}) {
        SCOPED_TRACE(step);
        EXPECT_EQ(readAs(xml, step), whole);
    }
}

}  // namespace
}  // namespace velmora
