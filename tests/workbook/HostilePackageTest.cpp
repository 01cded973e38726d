// Packages and XML built to cost: parts that inflate past what is read
// whole, nesting and attributes without end, references to characters XML
// forbids, one member named twice, an encrypted OpenDocument file, texts
// longer than a mebibyte. Every one is refused naming its bound, or read.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DossierTemporaire.h"
#include "GeneratedZip.h"
#include "OdsFixtures.h"
#include "XlsxFixtures.h"
#include "workbook/ErreurClasseur.h"
#include "workbook/WorkbookReader.h"
#include "workbook/XmlEntities.h"
#include "workbook/xlsx/XlsxWriter.h"

namespace velmora {
namespace {

using test::DossierTemporaire;
using test::MembreGenere;
using test::MembreZip;

void expectRefused(const std::string& path, const std::string& words) {
    try {
        (void)WorkbookReader::readFile(path);
        ADD_FAILURE() << path << " was read";
    } catch (const ErreurClasseur& e) {
        EXPECT_EQ(e.fichier(), path);
        EXPECT_NE(e.probleme().find(words), std::string::npos) << e.what();
    }
}

std::string repeated(const std::string& unit, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += unit;
    }
    return out;
}

std::string attributes(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += " a" + std::to_string(i) + "=\"1\"";
    }
    return out;
}

// The fixtures at full size: 85 million nested elements (255 MB of
// XML in a small file) and one tag with 50 million attributes, streamed to
// the archive. Both are refused at the bound, long before their end.
TEST(HostileXml, MillionsDeepOrWideAreRefusedAtTheBound) {
    const DossierTemporaire dossier;
    const std::string deep = dossier / "deep.xlsx";
    test::ecrireZipGenere(deep, test::membresXlsx("", false),
                          {MembreGenere{"xl/worksheets/sheet1.xml", test::kDebutFeuilleXlsx,
                                        85000000, test::unitesVariees("<a>", "<b>"), ""}});
    expectRefused(deep, "nested more than 4096 deep");

    const std::string wide = dossier / "wide.xlsx";
    test::ecrireZipGenere(
        wide, test::membresXlsx("", false),
        {MembreGenere{"xl/worksheets/sheet1.xml", test::kDebutFeuilleXlsx + "<sheetData><row",
                      50000000, test::unitesVariees(" a=\"1\"", " b=\"1\""), "/></sheetData>"}});
    expectRefused(wide, "more than 10000 attributes");
}

TEST(HostileXml, OneDepthAndOneAttributeBoundForEveryScanner) {
    const DossierTemporaire dossier;
    const auto nested = [](int depth) { return repeated("<x>", depth) + repeated("</x>", depth); };
    const auto odsTable = [](const std::string& inside) {
        return test::contenuOds(
            "<table:table table:name=\"T\"><table:table-row><table:table-cell>" + inside +
            "</table:table-cell></table:table-row></table:table>");
    };
    struct Cas {
        const char* nom;
        std::function<void(const std::string&)> ecrire;
        const char* refus;  // nullptr: read
    };
    const std::string styles =
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/"
        "spreadsheetml/2006/main\">";
    const Cas cas[] = {
        // The worksheet root is at depth 1.
        {"XlsxSheetAtTheBound", [&](const std::string& p) { test::ecrireXlsx(p, nested(4095)); },
         nullptr},
        {"XlsxSheetPastIt", [&](const std::string& p) { test::ecrireXlsx(p, nested(4096)); },
         "nested more than 4096 deep"},
        {"XlsxStylesPastIt",
         [&](const std::string& p) {
             test::ecrireXlsx(p, "", {{"xl/styles.xml", styles + nested(4096) + "</styleSheet>"}});
         },
         "nested more than 4096 deep"},
        {"OdsContentPastIt",
         [&](const std::string& p) { test::ecrireOds(p, odsTable(nested(4096))); },
         "nested more than 4096 deep"},
        {"XlsxSheetAttributesAtTheBound",
         [&](const std::string& p) {
             test::ecrireXlsx(p, "<sheetData><row r=\"1\"" + attributes(9999) + "/></sheetData>");
         },
         nullptr},
        {"XlsxSheetAttributesPastIt",
         [&](const std::string& p) {
             test::ecrireXlsx(p, "<sheetData><row" + attributes(10001) + "/></sheetData>");
         },
         "more than 10000 attributes"},
        {"XlsxStylesAttributesPastIt",
         [&](const std::string& p) {
             test::ecrireXlsx(
                 p, "", {{"xl/styles.xml", styles + "<x" + attributes(10001) + "/></styleSheet>"}});
         },
         "more than 10000 attributes"},
        {"OdsContentAttributesPastIt",
         [&](const std::string& p) {
             test::ecrireOds(p, odsTable("<text:p" + attributes(10001) + "/>"));
         },
         "more than 10000 attributes"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string path = dossier / (std::string(c.nom) + ".bin");
        c.ecrire(path);
        if (c.refus == nullptr) {
            EXPECT_NO_THROW((void)WorkbookReader::readFile(path));
        } else {
            expectRefused(path, c.refus);
        }
    }
}

TEST(HostileXml, OneEntityRuleForBothScanners) {
    struct Cas {
        const char* raw;
        XmlDecoding how;
        const char* decoded;  // nullptr: refused
    };
    const Cas cas[] = {
        {"a&lt;b&gt;&amp;&quot;&apos;", XmlDecoding::Text, "a<b>&\"'"},
        {"&#233;&#xE9;&#x1F600;", XmlDecoding::Text, "é\xC3\xA9\xF0\x9F\x98\x80"},
        {"&#9;&#10;&#13;", XmlDecoding::Text, "\t\n\r"},
        {"a\r\nb\rc", XmlDecoding::Text, "a\nb\nc"},
        {"a\tb\r\nc\nd", XmlDecoding::AttributeValue, "a b c d"},
        {"&#x10FFFF;", XmlDecoding::Text, "\xF4\x8F\xBF\xBF"},
        {"&#0;", XmlDecoding::Text, nullptr},
        {"&#1;", XmlDecoding::Text, nullptr},
        {"&#x1F;", XmlDecoding::Text, nullptr},
        {"&#xD800;", XmlDecoding::Text, nullptr},
        {"&#xFFFE;", XmlDecoding::Text, nullptr},
        {"&#x110000;", XmlDecoding::Text, nullptr},
        {"&#99999999999999999999;", XmlDecoding::Text, nullptr},
        {"&#;", XmlDecoding::Text, nullptr},
        {"&#x;", XmlDecoding::Text, nullptr},
        {"&#12a;", XmlDecoding::Text, nullptr},
        {"&nbsp;", XmlDecoding::Text, nullptr},
        {"a & b", XmlDecoding::Text, nullptr},
    };
    for (const Cas& c : cas) {
        std::string out;
        const std::string problem = decodeXml(c.raw, out, c.how);
        if (c.decoded == nullptr) {
            EXPECT_NE(problem, "") << c.raw;
        } else {
            EXPECT_EQ(problem, "") << c.raw;
            EXPECT_EQ(out, c.decoded) << c.raw;
        }
    }
    // Both scanners refuse what the rule refuses, in texts and attributes.
    const DossierTemporaire dossier;
    const std::string xlsx = dossier / "control.xlsx";
    test::ecrireXlsx(xlsx,
                     "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a&#1;</t></is>"
                     "</c></row></sheetData>");
    expectRefused(xlsx, "to a character XML does not allow");
    const std::string ods = dossier / "control.ods";
    test::ecrireOds(ods, test::contenuOds("<table:table table:name=\"T&#x1;\"/>"));
    expectRefused(ods, "to a character XML does not allow");
}

// A small part is bounded by 256 MB: a styles part that inflates to more is
// refused from the sizes the archive gives, before any allocation.
TEST(HostilePackage, SmallPartPastItsBoundIsRefused) {
    const DossierTemporaire dossier;
    const std::string path = dossier / "styles.xlsx";
    test::ecrireZipGenere(
        path, test::membresXlsx("<sheetData/>", true, false),
        {MembreGenere{"xl/styles.xml",
                      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
                      "main\"><!--",
                      (257u << 20) / 3, test::unitesVariees("abc", "abd"), "--></styleSheet>"}});
    expectRefused(path, "more than the 256 MB");

    // Under the bound, the part is read a piece at a time; one comment of
    // 65 MB would still sit whole in the parser's buffer, and is refused.
    const std::string comment = dossier / "comment.xlsx";
    test::ecrireZipGenere(
        comment, test::membresXlsx("<sheetData/>", true, false),
        {MembreGenere{"xl/styles.xml",
                      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
                      "main\"><!--",
                      (65u << 20) / 3, test::unitesVariees("abc", "abd"), "--></styleSheet>"}});
    expectRefused(comment, "more than 64 MB without the end of a tag, comment or text");
}

// UTF-16LE, for the ASCII texts and the one emoji these tests write.
std::string utf16le(const std::string& ascii) {
    std::string out;
    for (const char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// A UTF-16 worksheet too large to inflate whole is streamed: it reads as the
// same worksheet stored as UTF-8 would, its characters split between pieces
// joined up (U+1F600 is a surrogate pair).
TEST(HostilePackage, LargeUtf16WorksheetIsStreamed) {
    const DossierTemporaire dossier;
    const std::string path = dossier / "utf16.xlsx";
    const std::string emoji("\x3D\xD8\x00\xDE", 4);
    constexpr std::uint64_t kRows = 700000;  // 114 bytes a row: 80 MB
    const std::string head =
        std::string("\xFF\xFE") + utf16le(
                                      "<worksheet xmlns=\"http://schemas.openxmlformats.org/"
                                      "spreadsheetml/2006/main\"><sheetData>");
    test::ecrireZipGenere(
        path, test::membresXlsx("", false),
        {MembreGenere{"xl/worksheets/sheet1.xml", head, kRows,
                      [&](std::uint64_t i, std::string& out) {
                          const std::string n = std::to_string(1000000 + i);
                          out += utf16le("<row><c t=\"inlineStr\"><is><t>" + n.substr(1)) + emoji +
                                 utf16le("</t></is></c></row>");
                      },
                      utf16le("</sheetData></worksheet>")}});
    const auto book = WorkbookReader::readFile(path);
    const SheetData& sheet = *book->worksheets.at(0).data;
    EXPECT_EQ(sheet.rowCount(), kRows);
    for (const std::uint32_t row : {0u, 349525u, 699999u}) {
        const std::string n = std::to_string(1000000 + row).substr(1);
        EXPECT_EQ(sheet.value(row, 0, book->strings, false).texte, n + "\U0001F600") << row;
    }
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Renames every occurrence of `from` in the archive's bytes to `to` (the
// same length), so that two members end up with one name.
void renameInPlace(const std::string& path, const std::string& from, const std::string& to) {
    std::string bytes = readBytes(path);
    for (std::size_t at = bytes.find(from); at != std::string::npos;
         at = bytes.find(from, at + 1)) {
        bytes.replace(at, to.size(), to);
    }
    writeBytes(path, bytes);
}

TEST(HostilePackage, MemberNamedTwiceIsADamagedPackage) {
    const DossierTemporaire dossier;
    const std::string xlsx = dossier / "twice.xlsx";
    test::ecrireXlsx(xlsx, "<sheetData/>",
                     {{"xl/worksheets/sheetX.xml", test::kDebutFeuilleXlsx + "</worksheet>"}});
    renameInPlace(xlsx, "xl/worksheets/sheetX.xml", "xl/worksheets/sheet1.xml");
    expectRefused(xlsx, "the ZIP archive holds the part xl/worksheets/sheet1.xml twice");

    const std::string ods = dossier / "twice.ods";
    test::ecrireZip(ods, {{"mimetype", test::kMimetypeOds, true},
                          {"content.xml", test::contenuOds("")},
                          {"contenX.xml", test::contenuOds("")}});
    renameInPlace(ods, "contenX.xml", "content.xml");
    expectRefused(ods, "the ZIP archive holds the part content.xml twice");
}

// Points the central directory entry of `member` at the local header of
// `target`, `shift` bytes on.
void pointEntryAt(const std::string& path, const std::string& member, const std::string& target,
                  std::uint32_t shift) {
    std::string bytes = readBytes(path);
    const auto field = [&](std::size_t at, int size) {
        std::uint32_t v = 0;
        for (int i = size - 1; i >= 0; --i) {
            v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
        }
        return v;
    };
    std::size_t memberEntry = std::string::npos;
    std::uint32_t targetOffset = 0;
    const std::string signature("PK\x01\x02", 4);
    for (std::size_t at = bytes.find(signature); at != std::string::npos;
         at = bytes.find(signature, at + 1)) {
        const std::string name = bytes.substr(at + 46, field(at + 28, 2));
        if (name == member) {
            memberEntry = at;
        } else if (name == target) {
            targetOffset = field(at + 42, 4);
        }
    }
    ASSERT_NE(memberEntry, std::string::npos) << member;
    const std::uint32_t offset = targetOffset + shift;
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[memberEntry + 42 + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
    }
    writeBytes(path, bytes);
}

// Entries sharing bytes would have one stored part read once for each (a
// small package costing as much as a large one): the package is damaged,
// whichever entry comes first in the directory and however far the ranges
// overlap.
TEST(HostilePackage, MembersSharingBytesAreADamagedPackage) {
    const DossierTemporaire dossier;
    struct Cas {
        const char* member;
        const char* target;
        std::uint32_t shift;
    };
    const std::string sheet = "xl/worksheets/sheet1.xml";
    const std::string media = "xl/media/image1.bin";
    const std::vector<Cas> cases = {
        {media.c_str(), sheet.c_str(), 0},
        {sheet.c_str(), media.c_str(), 0},
        {media.c_str(), sheet.c_str(), 40},
        {sheet.c_str(), media.c_str(), 1},
    };
    for (const Cas& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " at " + c.target + " +" + std::to_string(c.shift));
        const std::string xlsx = dossier / "overlap.xlsx";
        test::ecrireXlsx(xlsx, "<sheetData><row><c><v>1</v></c></row></sheetData>",
                         {{media, std::string(3000, 'm'), true}});
        pointEntryAt(xlsx, c.member, c.target, c.shift);
        expectRefused(xlsx, "the parts ");
        expectRefused(xlsx, " share the same bytes");
    }

    const std::string ods = dossier / "overlap.ods";
    test::ecrireZip(ods, {{"mimetype", test::kMimetypeOds, true},
                          {"content.xml", test::contenuOds("")},
                          {"styles.xml", test::contenuOds("")}});
    pointEntryAt(ods, "styles.xml", "content.xml", 0);
    expectRefused(ods, "the parts content.xml and styles.xml share the same bytes");
}

TEST(HostilePackage, PasswordProtectedOdsIsNamed) {
    const DossierTemporaire dossier;
    const std::string path = dossier / "secret.ods";
    test::ecrireZip(
        path,
        {{"mimetype", test::kMimetypeOds, true},
         {"META-INF/manifest.xml",
          "<manifest:manifest "
          "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
          "<manifest:file-entry manifest:full-path=\"content.xml\" "
          "manifest:media-type=\"text/xml\">"
          "<manifest:encryption-data manifest:checksum-type=\"SHA1/1K\"/></manifest:file-entry>"
          "</manifest:manifest>"},
         {"content.xml", std::string("\x8B\x1F\x00\x93 ciphered", 13)},
         {"styles.xml", std::string("\x07\xFF ciphered", 11)}});
    expectRefused(path, "an OpenDocument file encrypted with a password");
}

TEST(HostileOds, TextsAreReadWholeOrRefusedNeverCut) {
    const DossierTemporaire dossier;
    const auto cellule = [](const std::string& inside) {
        return test::contenuOds(
            "<table:table table:name=\"T\"><table:table-row><table:table-cell "
            "office:value-type=\"string\"><text:p>" +
            inside + "</text:p></table:table-cell></table:table-row></table:table>");
    };
    const std::string longText = std::string(1500000, 'x') + "y";
    const std::string path = dossier / "long.ods";
    test::ecrireOds(path, cellule(longText + "<text:s text:c=\"3\"/>z"));
    const auto book = WorkbookReader::readFile(path);
    const SheetData& sheet = *book->worksheets[0].data;
    EXPECT_EQ(sheet.value(0, 0, book->strings, false).texte, longText + "   z");

    const std::string blanks = dossier / "blanks.ods";
    test::ecrireOds(blanks, cellule(repeated("<text:s text:c=\"2000000000\"/>", 3)));
    expectRefused(blanks, "blanks as counts");
}

// Texts the .xlsx writer escapes, read back by our reader as they were
// written (the writer's fuzz target found the third: a control character's
// escape closed the literal "_xA004" before it into an escape of its own).
TEST(XlsxWriterEscapes, ReadBackAsWritten) {
    const std::string texts[] = {
        "plain",
        "a\x01b\rc\x1F",
        std::string("pln\x01_xA004\x0F"
                    "0__x0",
                    16),
        "_x0041_ and _x005F_x0041_",
        "_x0041\x02",
        "_xABCD\xEF\xBF\xBE",
        " <&> \t\n ",
        "\xC3\xA9\xE6\xBC\xA2\xF0\x9F\x98\x80",
    };
    const DossierTemporaire dossier;
    const std::string path = dossier / "texts.xlsx";
    XlsxWriter writer(path, "Sheet1");
    writer.write(static_cast<int>(std::size(texts)),
                 [&](int r, XlsxWriter::Row& row) { row.setCell(0, texts[r], std::nullopt); });
    const auto book = WorkbookReader::readFile(path);
    for (std::size_t r = 0; r < std::size(texts); ++r) {
        EXPECT_EQ(book->worksheets[0]
                      .data->value(static_cast<std::uint32_t>(r), 0, book->strings, false)
                      .texte,
                  texts[r])
            << r;
    }
}

}  // namespace
}  // namespace velmora
