// The .xlsx reader on small packages written at test time by
// tests/data/make_xlsx_fixtures.py: one feature of the format each, then
// damaged packages that must be refused with an error naming the file and
// the problem.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "workbook/ErreurClasseur.h"
#include "workbook/ExcelApplication.h"
#include "workbook/FichierEnMemoire.h"
#include "workbook/WorkbookReader.h"
#include "workbook/xlsx/XlsxSharedStrings.h"
#include "workbook/xlsx/XlsxSheet.h"
#include "workbook/xlsx/XmlScanner.h"

namespace velmora {
namespace {

class XlsxFixtures {
public:
    static std::string path(const std::string& name) { return instance().folder_ + "/" + name; }

private:
    static XlsxFixtures& instance() {
        static XlsxFixtures fixtures;
        return fixtures;
    }
    XlsxFixtures() {
        char pattern[] = "/tmp/velmora-xlsx-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        folder_ = pattern;
        const std::string command =
            "/usr/bin/python3 '" SOURCE_DIR "/tests/data/make_xlsx_fixtures.py' '" + folder_ + "'";
        if (std::system(command.c_str()) != 0) {
            throw std::runtime_error("make_xlsx_fixtures.py failed: " + command);
        }
    }
    ~XlsxFixtures() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string folder_;
};

struct CellCase {
    const char* name;
    const char* file;
    int sheet;
    const char* cell;
    TypeValeur type;
    const char* text;  // texts and error texts
    double number;     // numbers, dates, currency; 1/0 for booleans
};

void PrintTo(const CellCase& c, std::ostream* os) {
    *os << c.name;
}

class XlsxCell : public ::testing::TestWithParam<CellCase> {};

TEST_P(XlsxCell, ReadsAsTheAutomationServerGivesIt) {
    const CellCase& c = GetParam();
    ExcelApplication app;
    const Classeur& book = app.Workbooks().Open(XlsxFixtures::path(c.file));
    const Valeur v = book.WorkSheets(c.sheet).Range(c.cell).Value();
    ASSERT_EQ(static_cast<int>(v.type), static_cast<int>(c.type)) << v.texte;
    switch (c.type) {
        case TypeValeur::Texte:
        case TypeValeur::Erreur:
            EXPECT_EQ(v.texte, c.text);
            break;
        case TypeValeur::Booleen:
            EXPECT_EQ(v.booleen, c.number != 0);
            break;
        case TypeValeur::Vide:
            break;
        default:
            EXPECT_DOUBLE_EQ(v.nombre, c.number);
    }
}

using T = TypeValeur;
INSTANTIATE_TEST_SUITE_P(
    Fixtures, XlsxCell,
    ::testing::Values(
        CellCase{"SharedString", "types.xlsx", 1, "A1", T::Texte, "plain", 0},
        CellCase{"RichRunsJoined", "types.xlsx", 1, "B1", T::Texte, "rich runs", 0},
        CellCase{"PhoneticRunSkipped", "types.xlsx", 1, "C1", T::Texte, "\u6f22\u5b57", 0},
        CellCase{"EntitiesAndEscapes", "types.xlsx", 1, "D1", T::Texte,
                 "a & b <c> \u00e9\u20ac \rx _x0041_", 0},
        CellCase{"CrLfReadAsLf", "types.xlsx", 1, "E1", T::Texte, "line\nbreak", 0},
        CellCase{"Number", "types.xlsx", 1, "A2", T::Nombre, "", -1500},
        CellCase{"Boolean", "types.xlsx", 1, "B2", T::Booleen, "", 1},
        CellCase{"ErrorDiv0", "types.xlsx", 1, "C2", T::Erreur, "#DIV/0!", 0},
        CellCase{"ErrorNA", "types.xlsx", 1, "D2", T::Erreur, "#N/A", 0},
        CellCase{"NewerError", "types.xlsx", 1, "G3", T::Erreur, "#SPILL!", 0},
        CellCase{"FormulaText", "types.xlsx", 1, "E2", T::Texte, "xy", 0},
        CellCase{"InlineString", "types.xlsx", 1, "F2", T::Texte, "inline", 0},
        CellCase{"IsoDateCell", "types.xlsx", 1, "G2", T::Date, "", 45351.5},
        CellCase{"StyledBlankIsEmpty", "types.xlsx", 1, "H2", T::Vide, "", 0},
        CellCase{"BuiltinDateFormat", "types.xlsx", 1, "A3", T::Date, "", 45351},
        CellCase{"CurrencyFormat", "types.xlsx", 1, "B3", T::Monnaie, "", 1234.5},
        CellCase{"TimeFormat", "types.xlsx", 1, "C3", T::Date, "", 0.5},
        CellCase{"PercentIsANumber", "types.xlsx", 1, "D3", T::Nombre, "", 0.25},
        CellCase{"CodeForLocaleId", "types.xlsx", 1, "E3", T::Date, "", 45351},
        CellCase{"FormulaNumber", "types.xlsx", 1, "F3", T::Nombre, "", 2},
        CellCase{"RowWithoutRef", "no_refs.xlsx", 1, "B1", T::Nombre, "", 2},
        CellCase{"NextRowWithoutRef", "no_refs.xlsx", 1, "A2", T::Nombre, "", 3},
        CellCase{"CellAfterRef", "no_refs.xlsx", 1, "D5", T::Nombre, "", 5},
        CellCase{"RowAfterNumbered", "no_refs.xlsx", 1, "A6", T::Nombre, "", 6},
        CellCase{"StrictNamespaces", "strict.xlsx", 1, "A1", T::Texte, "strict text", 0},
        CellCase{"StrictStyles", "strict.xlsx", 1, "B1", T::Date, "", 1},
        CellCase{"PrefixedElements", "prefixed.xlsx", 1, "A1", T::Nombre, "", 7},
        CellCase{"Date1904Serial", "date1904.xlsx", 1, "A1", T::Date, "", 0},
        CellCase{"Date1904IsoCell", "date1904.xlsx", 1, "B1", T::Date, "", 1},
        CellCase{"WorkbookOrderNotRelsOrder", "sheets.xlsx", 3, "A1", T::Nombre, "", 3},
        CellCase{"HiddenSheetKept", "sheets.xlsx", 2, "A1", T::Nombre, "", 2},
        CellCase{"ColumnAZKept", "wide_merged.xlsx", 1, "AZ1", T::Nombre, "", 52},
        CellCase{"ColumnBAKept", "wide_merged.xlsx", 1, "BA1", T::Nombre, "", 53},
        CellCase{"LastColumnKept", "wide_merged.xlsx", 1, "XFD1", T::Nombre, "", 9},
        CellCase{"LastRowOfTheGrid", "wide_merged.xlsx", 1, "A1048576", T::Nombre, "", 1},
        CellCase{"WorkbookPartElsewhere", "elsewhere.xlsx", 1, "A1", T::Nombre, "", 4},
        CellCase{"OpenpyxlText", "openpyxl.xlsx", 1, "A1", T::Texte, "Texte \u00e9", 0},
        CellCase{"OpenpyxlDateTime", "openpyxl.xlsx", 1, "C1", T::Date, "", 45351.25},
        CellCase{"OpenpyxlBoolean", "openpyxl.xlsx", 1, "D1", T::Booleen, "", 1},
        CellCase{"OpenpyxlCurrency", "openpyxl.xlsx", 1, "E1", T::Monnaie, "", 1234.5}),
    [](const ::testing::TestParamInfo<CellCase>& row) { return row.param.name; });

TEST(XlsxWorkbook, SheetsInWorkbookOrderWithoutChartSheets) {
    ExcelApplication app;
    const Classeur& book = app.Workbooks().Open(XlsxFixtures::path("sheets.xlsx"));
    ASSERT_EQ(book.WorkSheetsCount(), 3);
    EXPECT_EQ(book.WorkSheets(1).Name(), "First");
    EXPECT_EQ(book.WorkSheets(2).Name(), "Hidden");
    EXPECT_EQ(book.WorkSheets(3).Name(), "Last");
    EXPECT_TRUE(book.data().worksheets[1].hidden);
    EXPECT_FALSE(book.data().worksheets[2].hidden);
}

TEST(XlsxWorkbook, MergedAreasAndDateSystem) {
    ExcelApplication app;
    const Classeur& merged = app.Workbooks().Open(XlsxFixtures::path("wide_merged.xlsx"));
    EXPECT_TRUE(merged.WorkSheets(1).Range("C3").MergeCells());
    EXPECT_TRUE(merged.WorkSheets(1).Range("E9").MergeCells());
    EXPECT_FALSE(merged.WorkSheets(1).Range("D3").MergeCells());
    const Classeur& openpyxl = app.Workbooks().Open(XlsxFixtures::path("openpyxl.xlsx"));
    EXPECT_TRUE(openpyxl.WorkSheets(1).Range("B4").MergeCells());
    EXPECT_TRUE(app.Workbooks().Open(XlsxFixtures::path("date1904.xlsx")).data().date1904);
    EXPECT_FALSE(openpyxl.data().date1904);
}

TEST(XlsxWorkbook, OpensByContentWhateverTheName) {
    const std::string renamed = XlsxFixtures::path("types.xls");
    std::filesystem::copy_file(XlsxFixtures::path("types.xlsx"), renamed,
                               std::filesystem::copy_options::overwrite_existing);
    ExcelApplication app;
    EXPECT_EQ(app.Workbooks().Open(renamed).WorkSheets(1).Range("A1").Value().texte, "plain");
}

struct BadCase {
    const char* name;
    const char* file;
    const char* problem;
};

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class XlsxBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(XlsxBad, RefusedWithTheFileAndTheProblem) {
    const BadCase& c = GetParam();
    const std::string path = XlsxFixtures::path(c.file);
    ExcelApplication app;
    try {
        app.Workbooks().Open(path);
        ADD_FAILURE() << "opened";
    } catch (const ErreurClasseur& e) {
        EXPECT_EQ(e.fichier(), path);
        EXPECT_NE(e.probleme().find(c.problem), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Damaged, XlsxBad,
    ::testing::Values(
        BadCase{"TruncatedZip", "bad_truncated.xlsx", "truncated ZIP archive"},
        BadCase{"ZipWithoutWorkbook", "bad_no_workbook.xlsx",
                "a ZIP archive that holds no workbook"},
        BadCase{"MissingPart", "bad_missing_part.xlsx", "xl/worksheets/sheet1.xml is missing"},
        BadCase{"SharedStringOutOfRange", "bad_sst_index.xlsx",
                "cell A1 refers to shared string 5, but the shared-string table holds 1"},
        BadCase{"UnclosedElement", "bad_unclosed.xlsx",
                "xl/worksheets/sheet1.xml is not well-formed"},
        BadCase{"UndeclaredEntity", "bad_entity.xlsx", "undefined entity &nbsp;"},
        BadCase{"EntityExpansionInSheet", "bad_doctype_sheet.xlsx", "DOCTYPE"},
        BadCase{"EntityExpansionInWorkbook", "bad_doctype_workbook.xlsx", "DOCTYPE"},
        BadCase{"NotANumber", "bad_number.xlsx", "cell B7 holds \"12abc\""},
        BadCase{"DayPastTheMonth", "bad_date.xlsx",
                "cell D3 holds \"2024-02-31T08:00:00\" where an ISO 8601 date is expected"},
        BadCase{"February29OutsideALeapYear", "bad_date_leap.xlsx",
                "cell E3 holds \"2023-02-29\" where an ISO 8601 date is expected"},
        BadCase{"ZipBomb", "bad_bomb.xlsx", "ZIP bomb"}),
    [](const ::testing::TestParamInfo<BadCase>& row) { return row.param.name; });

TEST(XlsxBadCorpus, EncryptedPackageIsNamed) {
    const std::string path = std::string(CORPUS_DIR) + "/xlsx/poi__protected_passtika.xlsx";
    if (!std::filesystem::exists(path)) {
        GTEST_SKIP() << "no corpus";
    }
    try {
        ExcelApplication app;
        app.Workbooks().Open(path);
        ADD_FAILURE() << "opened";
    } catch (const ErreurClasseur& e) {
        EXPECT_EQ(e.probleme(), "an OOXML file encrypted with a password");
    }
}

// Parts too large to inflate whole are scanned through a window that
// refills: every split of a tag, a text or an entity must read the same.
TEST(XlsxScanner, StreamedPieceByPieceReadsAsWhole) {
    const std::string xml =
        "<?xml version=\"1.0\"?>\r\n<worksheet xmlns=\"m\"><sheetData>"
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a &amp; b&#x20AC;</t></is></c>"
        "<c r=\"B1\" s=\"1\"><f>SUM(A1:A9)</f><v>45351.5</v></c><!-- note -->"
        "<c r=\"C1\" t=\"str\"><v><![CDATA[<raw>]]></v></c></row>"
        "<row><c><v>-2.5e-3</v></c><c t=\"e\"><v>#REF!</v></c><c t=\"b\"><v>0</v></c></row>"
        "</sheetData><mergeCells><mergeCell ref=\"A1:B2\"/></mergeCells></worksheet>\n";
    const std::vector<SheetData::Kind> kinds = {SheetData::Kind::Number, SheetData::Kind::Date};
    const auto read = [&](std::size_t piece, StringPool& pool) {
        xlsx::SheetContext context;
        context.formatKinds = &kinds;
        context.strings = &pool;
        if (piece == 0) {
            xlsx::XmlScanner scanner(xml, "f.xlsx", "sheet1.xml");
            return xlsx::readWorksheet(scanner, context);
        }
        std::size_t at = 0;
        xlsx::XmlScanner scanner(
            [&](char* out, std::size_t n) {
                const std::size_t take = std::min({n, piece, xml.size() - at});
                xml.copy(out, take, at);
                at += take;
                return take;
            },
            "f.xlsx", "sheet1.xml");
        return xlsx::readWorksheet(scanner, context);
    };
    StringPool wholePool;
    const auto whole = read(0, wholePool);
    ASSERT_EQ(whole->cellCount(), 6U);
    EXPECT_EQ(whole->value(0, 0, wholePool, false).texte, "a & b\u20AC");
    EXPECT_EQ(whole->value(0, 1, wholePool, false).type, TypeValeur::Date);
    EXPECT_EQ(whole->value(0, 2, wholePool, false).texte, "<raw>");
    EXPECT_EQ(whole->value(1, 1, wholePool, false).texte, "#REF!");
    for (const std::size_t piece : {1, 2, 3, 7, 64}) {
        SCOPED_TRACE(piece);
        StringPool pool;
        const auto streamed = read(piece, pool);
        ASSERT_EQ(streamed->cellCount(), whole->cellCount());
        for (std::uint32_t r = 0; r < 2; ++r) {
            for (std::uint32_t c = 0; c < 3; ++c) {
                const Valeur a = whole->value(r, c, wholePool, false);
                const Valeur b = streamed->value(r, c, pool, false);
                EXPECT_EQ(static_cast<int>(a.type), static_cast<int>(b.type));
                EXPECT_EQ(a.texte, b.texte);
                EXPECT_EQ(a.nombre, b.nombre);
            }
        }
        EXPECT_EQ(streamed->mergedAreas(), whole->mergedAreas());
    }
}

// Each token as the readers see it: Start with the attributes r and x, End,
// Text decoded.
std::string tokensOf(xlsx::XmlScanner& scanner) {
    std::string log;
    for (;;) {
        switch (scanner.next()) {
            case xlsx::XmlScanner::Token::Start:
                log += "S " + std::string(scanner.name()) +
                       " r=" + std::string(scanner.attribute("r")) +
                       " x=" + std::string(scanner.attribute("x")) + "\n";
                break;
            case xlsx::XmlScanner::Token::End:
                log += "E " + std::string(scanner.name()) + "\n";
                break;
            case xlsx::XmlScanner::Token::Text:
                log += "T ";
                scanner.appendText(log);
                log += "\n";
                break;
            case xlsx::XmlScanner::Token::EndOfDocument:
                return log;
        }
    }
}

// Comments, CDATA sections, processing instructions and tags longer than the
// first window go on past many refills; each search resumes where the last
// stopped, so a closing sequence split by a refill ("-" | "->"), or a near
// miss of it ("--x", "]] >", "? >") at one, must read as in the whole part.
// Refills of one byte put a boundary at every place.
TEST(XlsxScanner, LongTokensReadTheSameAcrossRefills) {
    std::string comment;
    std::string cdata;
    std::string pi;
    std::string blanks;
    for (int i = 0; comment.size() < 100000; ++i) {
        comment +=
            std::string(static_cast<std::size_t>(i % 5), 'a') + "-x--y- ->-<c r=\"Z9\"/>]]>?>";
        cdata += std::string(static_cast<std::size_t>(i % 3), 'b') + "]x]]y] ]>]]&amp;<!--";
        pi += std::string(static_cast<std::size_t>(i % 4), 'c') + "?x??y? >>-->";
        blanks += std::string(static_cast<std::size_t>(i % 6), ' ') + "\n\t\r";
    }
    comment += "-";  // the part reads "--->": the comment ends at its last "-->"
    cdata += "]";    // "]]]>"
    pi += "?";       // "??>"
    const std::string xml = "<?xml version=\"1.0\"?><worksheet><!--" + comment + "-->" +
                            "<c r=\"A1\"" + blanks + "x='a>\"b'" + blanks + "><![CDATA[" + cdata +
                            "]]></c" + blanks + "><?pi " + pi + "?><c r=\"B1\"" + blanks +
                            "/></worksheet>";
    const std::string expected = "S worksheet r= x=\nS c r=A1 x=a>\"b\nT " + cdata +
                                 "\nE c\nS c r=B1 x=\nE c\nE worksheet\n";
    xlsx::XmlScanner whole(xml, "f.xlsx", "sheet1.xml");
    ASSERT_EQ(tokensOf(whole), expected);
    for (const std::size_t piece : {1, 2, 3, 7, 4096, 70000}) {
        SCOPED_TRACE(piece);
        std::size_t at = 0;
        xlsx::XmlScanner streamed(
            [&](char* out, std::size_t n) {
                const std::size_t take = std::min({n, piece, xml.size() - at});
                xml.copy(out, take, at);
                at += take;
                return take;
            },
            "f.xlsx", "sheet1.xml");
        EXPECT_EQ(tokensOf(streamed), expected);
    }
}

// One token is buffered whole, up to a bound: past it the part is refused
// naming the bound (a comment or a tag of blanks that never ends).
TEST(XlsxScanner, OneTokenPastTheBoundIsRefused) {
    // Each case buffers 64 MB: the two shapes of the hostile files only.
    const std::vector<std::pair<std::string, char>> tokens = {{"<!--", 'x'}, {"<c", ' '}};
    for (const auto& [opener, filler] : tokens) {
        SCOPED_TRACE(opener);
        const std::string head = "<worksheet><a>" + opener;
        const std::uint64_t total = head.size() + (std::uint64_t{65} << 20);
        std::uint64_t given = 0;
        xlsx::XmlScanner scanner(
            [&](char* out, std::size_t n) {
                std::size_t k = 0;
                for (; k < n && given < head.size(); ++k) {
                    out[k] = head[given++];
                }
                const auto fill =
                    static_cast<std::size_t>(std::min<std::uint64_t>(n - k, total - given));
                std::fill_n(out + k, fill, filler);
                given += fill;
                return k + fill;
            },
            "f.xlsx", "sheet1.xml");
        try {
            tokensOf(scanner);
            ADD_FAILURE() << "read";
        } catch (const ErreurClasseur& e) {
            EXPECT_NE(e.probleme().find("longer than 64 MB"), std::string::npos) << e.what();
        }
    }
}

// Cells in the usual form are read in one step, the others tag by tag: each
// form, and each near miss of it, reads the same whole and through a window
// too small to hold a cell (where every cell is read tag by tag).
TEST(XlsxScanner, EveryFormOfACellReadsAsTagByTag) {
    struct Forme {
        const char* markup;
        const char* expected;  // "B1 <type> <text> <number>", or the error
    };
    const std::vector<Forme> formes = {
        {R"(<c r="B1" s="1" t="s"><v>1</v></c>)", "B1 1 one 0"},
        {R"(<c r="B1" t="n" s="1"><v>45351.5</v></c>)", "B1 3  45351.5"},
        {R"(<c s="0" r="B1"><v>12</v></c>)", "B1 2  12"},
        {R"(<c r="B1"><v>000000000000012</v></c>)", "B1 2  12"},
        {R"(<c r="B1"><v>1234567890123456789</v></c>)", "B1 2  1.2345678901234568e+18"},
        {R"(<c r="B1" t="str"><v>a&amp;b</v></c>)", "B1 1 a&b 0"},
        {R"(<c r="B1" t="str"><v>x_x0041_y</v></c>)", "B1 1 xAy 0"},
        {R"(<c r='B1'><v>3</v></c>)", "B1 2  3"},
        {R"(<c r="B1" x="1"><v>4</v></c>)", "B1 2  4"},
        {R"(<x:c r="B1"><v>5</v></x:c>)", "B1 2  5"},
        {R"(<c r="B1"><v>6</v><f>A1</f></c>)", "B1 2  6"},
        {"<c  r=\"B1\">\n<v>7</v></c>", "B1 2  7"},
        {R"(<c r="B1" r="C1"><v>8</v></c>)", "B1 2  8"},
        {R"(<c r="B1"><v> 9 </v></c>)", "B1 2  9"},
        {R"(<c r="B1" t="b"><v>true</v></c>)", "B1 6  0"},
        {R"(<c r="b1"><v>2</v></c>)", "B1 2  2"},
        {R"(<c r="B01"><v>2</v></c>)", "B1 2  2"},
        {R"(<c r="B1"><v>1</v></c >)", "B1 2  1"},
        {R"(<c t="s"><v>0</v></c>)", "A1 1 zero 0"},
        {R"(<c r="B1" t="zz"><v>1</v></c>)", "has the unknown type \"zz\""},
        {R"(<c r="B1" s="x"><v>1</v></c>)", "has the style \"x\""},
        {R"(<c r="B0"><v>1</v></c>)", "which is no cell address"},
        {R"(<c r="XFE1"><v>1</v></c>)", "which is no cell address"},
        {R"(<c r="A1048577"><v>1</v></c>)", "which is no cell address"},
        {R"(<c r="B1"><v>1x</v></c>)", "where a number is expected"},
        {R"(<c r="B1" t="s"><v>7</v></c>)", "refers to shared string 7"},
        {R"(<c r="B1"><v>1</v></d>)", "does not match"},
        {R"(<c r="B<1"><v>1</v></c>)", "a '<' inside an attribute value"},
    };
    StringPool pool;
    const std::vector<std::uint32_t> shared = {pool.add("zero"), pool.add("one")};
    const std::vector<SheetData::Kind> kinds = {SheetData::Kind::Number, SheetData::Kind::Date};
    const auto read = [&](const std::string& xml, std::size_t piece) -> std::string {
        xlsx::SheetContext context;
        context.formatKinds = &kinds;
        context.sharedStrings = &shared;
        context.strings = &pool;
        try {
            std::size_t at = 0;
            xlsx::XmlScanner whole(xml, "f.xlsx", "sheet1.xml");
            xlsx::XmlScanner streamed(
                [&](char* out, std::size_t n) {
                    const std::size_t take = std::min({n, piece, xml.size() - at});
                    xml.copy(out, take, at);
                    at += take;
                    return take;
                },
                "f.xlsx", "sheet1.xml");
            const auto sheet = xlsx::readWorksheet(piece == 0 ? whole : streamed, context);
            std::string out;
            for (std::uint32_t r = 0; r < sheet->rowCount(); ++r) {
                for (const SheetData::Cell& c : sheet->rowCells(r)) {
                    const Valeur v = sheet->value(r, c.column, pool, false);
                    std::ostringstream line;
                    line << std::setprecision(17) << static_cast<char>('A' + c.column) << r + 1
                         << ' ' << static_cast<int>(v.type) << ' ' << v.texte << ' ' << v.nombre;
                    out += line.str();
                }
            }
            return out;
        } catch (const ErreurClasseur& e) {
            return e.what();
        }
    };
    for (const Forme& f : formes) {
        const std::string xml = std::string("<worksheet><sheetData><row r=\"1\">") + f.markup +
                                "</row></sheetData></worksheet>";
        const std::string whole = read(xml, 0);
        EXPECT_NE(whole.find(f.expected), std::string::npos) << f.markup << " gave " << whole;
        for (const std::size_t piece : {1, 5}) {
            EXPECT_EQ(read(xml, piece), whole) << f.markup << " in pieces of " << piece;
        }
    }
}

// Shared strings too: the usual forms in one step, the others tag by tag,
// the same texts whole and through a window too small to hold an item.
TEST(XlsxScanner, EveryFormOfASharedStringReadsAsTagByTag) {
    const std::vector<std::pair<std::string, std::string>> formes = {
        {"<si><t>plain</t></si>", "plain"},
        {R"(<si><t xml:space="preserve"> kept </t></si>)", " kept "},
        {"<si><t></t></si>", ""},
        {"<si><t/></si>", ""},
        {"<si><t>a &amp; b</t></si>", "a & b"},
        {"<si><t>x_x0041_y</t></si>", "xAy"},
        {"<si><t>under_score</t></si>", "under_score"},
        {"<si><t>one\r\ntwo</t></si>", "one\ntwo"},
        {"<si><r><t>ri</t></r><r><rPr><b/></rPr><t>ch</t></r></si>", "rich"},
        {"<si><t>base</t><rPh><t>kana</t></rPh></si>", "base"},
        {R"(<si><t xml:space='preserve'>q</t></si>)", "q"},
        {"<si>\n<t>spaced</t>\n</si>", "spaced"},
        {"<x:si><x:t>prefixed</x:t></x:si>", "prefixed"},
    };
    std::string xml = "<sst>";
    std::vector<std::string> expected;
    for (const auto& [markup, text] : formes) {
        xml += markup + "\n";
        expected.push_back(text);
    }
    xml += "</sst>";
    for (const std::size_t piece : {0, 1, 4, 9}) {
        SCOPED_TRACE(piece);
        std::size_t at = 0;
        xlsx::XmlScanner whole(xml, "f.xlsx", "sharedStrings.xml");
        xlsx::XmlScanner streamed(
            [&](char* out, std::size_t n) {
                const std::size_t take = std::min({n, piece, xml.size() - at});
                xml.copy(out, take, at);
                at += take;
                return take;
            },
            "f.xlsx", "sharedStrings.xml");
        StringPool pool;
        const auto ids = xlsx::readSharedStrings(piece == 0 ? whole : streamed, pool);
        ASSERT_EQ(ids.size(), expected.size());
        for (std::size_t i = 0; i < ids.size(); ++i) {
            EXPECT_EQ(pool.get(ids[i]), expected[i]) << formes[i].first;
        }
    }
    for (const char* bad : {"<si><t>a</t></sj>", "<si><t>a</si>", "<si><t>a<</t></si>"}) {
        const std::string broken = std::string("<sst>") + bad + "</sst>";
        xlsx::XmlScanner scanner(broken, "f.xlsx", "sharedStrings.xml");
        StringPool pool;
        EXPECT_THROW(xlsx::readSharedStrings(scanner, pool), ErreurClasseur) << bad;
    }
}

}  // namespace
}  // namespace velmora
