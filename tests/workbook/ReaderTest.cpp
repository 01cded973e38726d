/*
 * Tests the workbook reader through two entry points: ExcelApplication, whose Workbooks().Open
 * gives a Classeur, then WorkSheets(n) a Feuille and Range(...).Value() a Valeur; and the lower
 * WorkbookReader::readFile/readMemory, whose result holds worksheets with SheetData, the
 * shared-string table and the 1904 flag. Fixture workbooks come from XlsFixtures paths, and
 * byte-built files come from the BiffFixtures helpers, written beside them with writeFile. Bad,
 * encrypted and damaged inputs must fail only with ErreurClasseur, whose text names the file and
 * the problem.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "BiffFixtures.h"
#include "XlsFixtures.h"
#include "workbook/CatalogueErreurs.h"
#include "workbook/ErreurClasseur.h"
#include "workbook/ExcelApplication.h"
#include "workbook/WorkbookReader.h"

// libgsf leaks a directory entry on some damaged compound files; that is not
// ours to fix, and the leak checker must still see every leak of our own.
extern "C" const char* __lsan_default_suppressions() {
    // Its allocations go through GLib, whose frames end fast stack walks.
    return "leak:libgsf-1.so\nleak:libglib-2.0.so\n";
}

namespace velmora {
namespace {

using testing::XlsFixtures;

// A file that cannot be opened gives an empty vector, since the failed stream's iterator equals
// the end iterator at once.
std::vector<std::uint8_t> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes into the fixture folder, replacing any file of that name, and returns its path; the loops
// below reuse one name for every case, each case overwriting the last.
std::string writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = XlsFixtures::path(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

TEST(Reader, ReadsEveryValueKind) {
    ExcelApplication app;
    // The returned reference belongs to app's workbook collection, so it is used only while app
    // lives.
    Classeur& book = app.Workbooks().Open(XlsFixtures::path("values.xls"));
    const Feuille& sheet = book.WorkSheets(1);
    EXPECT_EQ(sheet.Name(), "valeurs");

    // Reads column A of the given 1-based row as a Valeur.
    const auto a = [&](int row) { return sheet.Range("A" + std::to_string(row)).Value(); };
    EXPECT_EQ(a(1).type, TypeValeur::Nombre);
    EXPECT_EQ(a(1).nombre, 3.5);
    // Exact equality holds because the cell stores the double itself, not a decimal rendering.
    EXPECT_EQ(a(3).nombre, 1.0 / 3);
    EXPECT_EQ(a(4).nombre, 1e20);
    EXPECT_EQ(a(5).type, TypeValeur::Texte);
    EXPECT_EQ(a(5).texte, " x ");
    EXPECT_EQ(a(6).type, TypeValeur::Booleen);
    EXPECT_TRUE(a(6).booleen);
    EXPECT_FALSE(a(7).booleen);
    EXPECT_EQ(a(8).type, TypeValeur::Date);
    EXPECT_EQ(a(8).nombre, 45365.0);  // 2024-03-14
    EXPECT_FALSE(a(8).date1904);
    EXPECT_EQ(a(9).type, TypeValeur::Date);
    // 15:04:05 is 54245 seconds, so the serial is 45365 plus 54245/86400 of a day; the tolerance
    // absorbs rounding of that fraction.
    EXPECT_NEAR(a(9).nombre, 45365.0 + (15 * 3600 + 4 * 60 + 5) / 86400.0, 1e-9);
    EXPECT_EQ(a(10).type, TypeValeur::Duree);  // [h]:mm, an elapsed time
    EXPECT_EQ(a(11).type, TypeValeur::Monnaie);
    EXPECT_EQ(a(11).nombre, 1234.56789);
    EXPECT_EQ(a(12).type, TypeValeur::Monnaie);
    EXPECT_EQ(a(13).type, TypeValeur::Nombre);  // a percentage is a number
    EXPECT_EQ(a(14).texte, "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80");
    // Longer than one record: the text runs over CONTINUE records.
    const Valeur longText = a(15);
    EXPECT_EQ(longText.texte.size(),
              1200U * std::string("ligne 00000 \xC3\xA9\xE2\x82\xAC;").size());
    const std::string lastLine = "ligne 01199 \xC3\xA9\xE2\x82\xAC;";
    EXPECT_EQ(longText.texte.substr(longText.texte.size() - lastLine.size()), lastLine);
    EXPECT_EQ(a(16).nombre, 123456789012.0);
    EXPECT_EQ(a(17).nombre, -0.75);
    EXPECT_EQ(a(18).type, TypeValeur::Erreur);
    EXPECT_EQ(a(18).texte, "#DIV/0!");
    // xlwt stores no result for its formulas: an empty text, as cached.
    EXPECT_EQ(a(19).type, TypeValeur::Texte);
    EXPECT_EQ(a(19).texte, "");
    EXPECT_EQ(a(30).type, TypeValeur::Vide);
    // IV65536 is the last cell of the 97–2003 grid and XFD1048576 the last of the larger grid;
    // cells that far out read as empty, not as an error.
    EXPECT_EQ(sheet.Range("IV65536").Value().type, TypeValeur::Vide);
    EXPECT_EQ(sheet.Range("XFD1048576").Value().type, TypeValeur::Vide);
}

TEST(Reader, Reads1904Dates) {
    ExcelApplication app;
    const Valeur v =
        app.Workbooks().Open(XlsFixtures::path("dates1904.xls")).WorkSheets(1).Range("A1").Value();
    EXPECT_EQ(v.type, TypeValeur::Date);
    EXPECT_TRUE(v.date1904);
    // The 1904 system counts 1462 fewer days for the same date, so the serial is 45365 minus 1462,
    // with date1904 set.
    EXPECT_EQ(v.nombre, 45365.0 - 1462);
}

TEST(Reader, ReportsMergedAreas) {
    ExcelApplication app;
    const Feuille& sheet = app.Workbooks().Open(XlsFixtures::path("merged.xls")).WorkSheets(1);
    // The inside and outside lists bound the area B2:D3: its corners and edges are merged, while
    // A2, E2 and B4 just beyond it are not.
    for (const char* inside : {"B2", "C2", "D2", "B3", "D3"}) {
        EXPECT_TRUE(sheet.Range(inside).MergeCells()) << inside;
    }
    for (const char* outside : {"A1", "A2", "E2", "B4", "E5", "AZ1000"}) {
        EXPECT_FALSE(sheet.Range(outside).MergeCells()) << outside;
    }
    // Only the top-left cell of the area carries the value; C3, inside it, reads as empty.
    EXPECT_EQ(sheet.Range("B2").Value().texte, "X");
    EXPECT_EQ(sheet.Range("C3").Value().type, TypeValeur::Vide);
}

TEST(Reader, CountsWorksheetsAndRefusesOthers) {
    ExcelApplication app;
    Classeur& book = app.Workbooks().Open(XlsFixtures::path("twelve_sheets.xls"));
    EXPECT_EQ(book.WorkSheetsCount(), 12);
    EXPECT_EQ(book.WorkSheets(12).Range("A1").Value().texte, "feuille 12");
    EXPECT_EQ(book.WorkSheets(12).Name(), "Onglet 12");
    // Worksheet numbers are 1-based, so both 0 and one past the count throw.
    EXPECT_THROW(book.WorkSheets(13), ErreurClasseur);
    EXPECT_THROW(book.WorkSheets(0), ErreurClasseur);
    app.Workbooks().Close(book, false);
    // Closing the only workbook leaves the collection with none.
    EXPECT_EQ(app.Workbooks().Count(), 0);
    app.Quit();
    // After Quit, asking for the collection is a logic error, not a workbook error.
    EXPECT_THROW(app.Workbooks(), std::logic_error);
}

TEST(Reader, ReadsFromMemoryLikeFromFile) {
    const auto bytes = bytesOf(XlsFixtures::path("three_sheets.xls"));
    // The third argument names the source in place of a path; worksheets here are indexed from 0,
    // so [2] is the third sheet.
    const auto book = WorkbookReader::readMemory(bytes.data(), bytes.size(), "<memory>");
    ASSERT_EQ(book->worksheets.size(), 3U);
    EXPECT_EQ(book->worksheets[2].name, "Onglet 3");
}

TEST(Reader, ParsesAddresses) {
    struct Case {
        const char* address;
        bool valid;
        int column;
        int row;
    };
    // Columns and rows come out 1-based: AZ is 26 + 26 = 52, BA is 53, XFD the last column at
    // 16384. Lower case, a row of 0 or with a leading zero, trailing characters, a column past XFD
    // and a row too large are all refused.
    const Case cases[] = {
        {"A1", true, 1, 1},     {"AZ130", true, 52, 130},
        {"BA7", true, 53, 7},   {"XFD1", true, 16384, 1},
        {"A0", false, 0, 0},    {"1A", false, 0, 0},
        {"a1", false, 0, 0},    {"A", false, 0, 0},
        {"", false, 0, 0},      {"XFE1", false, 0, 0},
        {"ABCD1", false, 0, 0}, {"A01", false, 0, 0},
        {"A1B", false, 0, 0},   {"A99999999999", false, 0, 0},
    };
    for (const Case& c : cases) {
        int column = 0;
        int row = 0;
        // On a refused address the outputs are left unchecked.
        EXPECT_EQ(Feuille::parseAddress(c.address, column, row), c.valid) << c.address;
        if (c.valid) {
            EXPECT_EQ(column, c.column) << c.address;
            EXPECT_EQ(row, c.row) << c.address;
        }
    }
}

// Bad files: each gives an ErreurClasseur naming the file and the problem.
TEST(Reader, RefusesBadFilesClearly) {
    const auto good = bytesOf(XlsFixtures::path("values.xls"));
    std::vector<std::uint8_t> noWorkbook = good;
    // Rename the "Workbook" directory entry (UTF-16 in the directory sector).
    const std::vector<std::uint8_t> name = {'W', 0, 'o', 0, 'r', 0, 'k', 0, 'b', 0};
    // The UTF-16 name has each character followed by a zero byte; the first match is taken to be
    // the directory entry.
    auto at = std::search(noWorkbook.begin(), noWorkbook.end(), name.begin(), name.end());
    ASSERT_NE(at, noWorkbook.end());
    *at = 'X';

    struct Case {
        const char* label;
        std::string path;
        const char* problem;
    };
    // Each problem is matched as a substring of probleme(), so the wording may hold more than
    // these words.
    const Case cases[] = {
        {"missing", XlsFixtures::path("absent.xls"), "does not exist"},
        {"folder", XlsFixtures::folder(), "folder"},
        {"empty", writeFile("empty.xls", {}), "empty"},
        {"cut zip", writeFile("zip.xls", {'P', 'K', 3, 4, 20, 0, 0, 0}), "ZIP"},
        {"html", writeFile("page.xls", {' ', '<', 'h', 't', 'm', 'l', '>'}), "HTML"},
        {"biff4", writeFile("biff4.xls", {0x09, 0x04, 0x06, 0x00, 0, 0, 0x10, 0, 0, 0}),
         "unsupported BIFF version"},
        {"nul bytes", writeFile("binary.xls", {'a', 'b', 0, 0, 0xFF, 3}), "binary data"},
        {"pdf", writeFile("doc.xls", {'%', 'P', 'D', 'F', '-', '1', '.', '7', '\n'}),
         "a PDF document"},
        {"truncated",
         writeFile("cut.xls", std::vector<std::uint8_t>(good.begin(), good.begin() + 1536)),
         "corrupt"},
        {"no workbook stream", writeFile("nostream.xls", noWorkbook), "no workbook stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh application per case keeps a failed open from leaving state for the next one.
        ExcelApplication app;
        try {
            app.Workbooks().Open(c.path);
            ADD_FAILURE() << "opened";
        } catch (const ErreurClasseur& e) {
            // fichier() must be the path exactly as passed in, and what() must contain it too.
            EXPECT_EQ(e.fichier(), c.path);
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
            EXPECT_NE(e.probleme().find(c.problem), std::string::npos) << e.what();
        }
    }
}

// Other text, whatever its name, is a table of one worksheet.
TEST(Reader, TextUnderAWorkbookNameReadsAsATable) {
    struct Case {
        const char* label;
        std::string path;
        const char* a1;
        const char* b1;
    };
    // The contents decide, not the extension: even a .xlsx name holding plain text reads as a
    // table, with semicolons splitting columns.
    const Case cases[] = {
        {"text", writeFile("text.xls", {'h', 'e', 'l', 'l', 'o'}), "hello", ""},
        {"semicolons", writeFile("export.xlsx", {'a', ';', 'b', '\r', '\n'}), "a", "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto book = WorkbookReader::readFile(c.path);
        ASSERT_EQ(book->worksheets.size(), 1u);
        const SheetData& sheet = *book->worksheets[0].data;
        // value takes row then column, so (0, 1) is B1 and (1, 0) is A2; the trailing CR LF starts
        // no second row.
        EXPECT_EQ(sheet.value(0, 0, book->strings, false).texte, c.a1);
        EXPECT_EQ(sheet.value(0, 1, book->strings, false).texte, c.b1);
        EXPECT_EQ(sheet.value(1, 0, book->strings, false).type, TypeValeur::Vide);
    }
}

TEST(Reader, RefusesEncryptedCorpusWorkbook) {
    // CORPUS_DIR comes from the build; without the corpus the test is skipped, not failed.
    const std::string path = std::string(CORPUS_DIR) + "/xls/poi__password.xls";
    if (!std::filesystem::exists(path)) {
        GTEST_SKIP() << "no corpus";
    }
    ExcelApplication app;
    try {
        app.Workbooks().Open(path);
        ADD_FAILURE() << "opened an encrypted workbook";
    } catch (const ErreurClasseur& e) {
        EXPECT_NE(e.probleme().find("encrypted"), std::string::npos) << e.what();
    }
}

// Every prefix of a workbook, and the workbook with bytes flipped, either
// opens or fails with ErreurClasseur; nothing else escapes.
TEST(Reader, DamagedCopiesFailCleanly) {
    const auto good = bytesOf(XlsFixtures::path("merged.xls"));
    // Reading A1 of every sheet exercises each sheet's data as well as the workbook structure; any
    // exception other than ErreurClasseur escapes and fails the test.
    const auto tryRead = [](const std::vector<std::uint8_t>& bytes) {
        try {
            const auto book = WorkbookReader::readMemory(bytes.data(), bytes.size(), "damaged");
            for (const auto& ws : book->worksheets) {
                (void)ws.data->value(0, 0, book->strings, book->date1904);
            }
        } catch (const ErreurClasseur&) {
        }
    };
    // Prefixes are taken every 97 bytes, starting with the empty one.
    for (std::size_t size = 0; size < good.size(); size += 97) {
        tryRead(std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(size)));
    }
    // Flipping starts past the 512-byte compound-file header, so damage falls in the sectors after
    // it.
    for (std::size_t i = 512; i < good.size(); i += 61) {
        auto copy = good;
        copy[i] = static_cast<std::uint8_t>(copy[i] ^ 0xFF);
        tryRead(copy);
    }
}

// A cell text must read as written or the sheet must be refused naming the
// cell: a text read as "" makes two different damaged files compare equal,
// and a character split between two records must join up again.
TEST(Reader, CellTextsReadWholeOrNameTheirCell) {
    using testing::enregistrement;
    using testing::Octets;
    // A shared-string table of "Alpha" and "A😀B", the emoji's surrogate
    // pair split by a CONTINUE record, which restarts with its width flag.
    Octets sst = {2,   0,   0,   0,   2, 0, 0, 0,   5, 0,    0,   'A',
                  'l', 'p', 'h', 'a', 4, 0, 1, 'A', 0, 0x3D, 0xD8};
    // The table record is followed by its continuation, which restarts the string with a width
    // flag, as the comment above describes.
    Octets table = enregistrement(0x00FC, sst);
    const Octets suite = enregistrement(0x003C, {1, 0x00, 0xDE, 'B', 0});
    table.insert(table.end(), suite.begin(), suite.end());
    // A LABEL record split the same way.
    Octets label = enregistrement(0x0204, {1, 0, 1, 0, 15, 0, 4, 0, 1, 'A', 0, 0x3D, 0xD8});
    label.insert(label.end(), suite.begin(), suite.end());

    // Concatenates whole records into one run of cell records.
    const auto cellules = [](std::initializer_list<Octets> records) {
        Octets o;
        for (const Octets& r : records) {
            o.insert(o.end(), r.begin(), r.end());
        }
        return o;
    };
    struct Case {
        const char* label;
        Octets sst;
        Octets cells;
        const char* b2;       // the text of B2 when the sheet reads
        const char* problem;  // or the sheet's fault
    };
    // With problem null the sheet must read and B2 must hold b2; otherwise the sheet must carry
    // exactly that English message.
    const Case cases[] = {
        {"index in the table", table, testing::labelSst(1, 1, 0), "Alpha", nullptr},
        {"pair split in the table", table, testing::labelSst(1, 1, 1), "A\U0001F600B", nullptr},
        {"pair split in a label", table, label, "A\U0001F600B", nullptr},
        {"index past the table", table,
         cellules({testing::labelSst(1, 1, 0), testing::labelSst(4, 2, 7)}), nullptr,
         "corrupt workbook: in worksheet \"Sheet1\", cell C5 refers to shared string 7, but the "
         "shared-string table holds 2"},
        {"no table",
         {},
         testing::labelSst(0, 27, 0),
         nullptr,
         "corrupt workbook: in worksheet \"Sheet1\", cell AB1 refers to shared string 0, but the "
         "shared-string table holds 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path =
            writeFile("texts.xls", testing::fichierOle2(testing::fluxBiff8(c.sst, c.cells)));
        const auto book = WorkbookReader::readFile(path);
        ASSERT_EQ(book->worksheets.size(), 1u);
        const SheetData& sheet = *book->worksheets[0].data;
        if (c.problem == nullptr) {
            // The streamed message is built only when the assertion fails, that is when a problem
            // is set, so it is dereferenced only then.
            ASSERT_FALSE(sheet.problem) << Formuler(*sheet.problem, Langue::Anglais);
            EXPECT_EQ(sheet.value(1, 1, book->strings, false).texte, c.b2);
            continue;
        }
        ASSERT_TRUE(sheet.problem);
        EXPECT_EQ(Formuler(*sheet.problem, Langue::Anglais), c.problem);
        // Importing the sheet gives the file with it.
        ExcelApplication app;
        try {
            (void)app.Workbooks().Open(path).WorkSheets(1).Cells(1, 1);
            ADD_FAILURE() << "read";
        } catch (const ErreurClasseur& e) {
            EXPECT_EQ(std::string(e.what()), path + ": " + c.problem);
        }
    }
}

// The directory's size comes from its sector chain: a header that claims
// more directory sectors than the chain has (a field version 3 files leave
// at 0) still finds the workbook stream.
TEST(Reader, DirectorySizeInTheHeaderIsNotTrusted) {
    using testing::Octets;
    // A table of the single string "ok", referred to by A1.
    const Octets sst = testing::enregistrement(0x00FC, {1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 'o', 'k'});
    for (const std::uint32_t claimed : {0u, 3u, 100u}) {
        SCOPED_TRACE(claimed);
        Octets file = testing::fichierOle2(testing::fluxBiff8(sst, testing::labelSst(0, 0, 0)));
        // Overwrites the header's claimed directory-sector count with 0, a small count and one far
        // too large; each must still find the stream through the sector chain.
        testing::ecrire32(file, 0x28, claimed);
        const std::string path = writeFile("directory.xls", file);
        const auto book = WorkbookReader::readFile(path);
        // at(0) throws if the sheet list is empty, failing the case instead of reading past the
        // end.
        EXPECT_EQ(book->worksheets.at(0).data->value(0, 0, book->strings, false).texte, "ok");
    }
}

}  // namespace
}  // namespace velmora
