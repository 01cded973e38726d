// Merged areas: looked up in time that does not grow with their height, in
// the whole grid of the new formats, and refused past their bound.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "DossierTemporaire.h"
#include "OdsFixtures.h"
#include "XlsxFixtures.h"
#include "workbook/ErreurClasseur.h"
#include "workbook/ExcelApplication.h"
#include "workbook/SheetData.h"
#include "workbook/WorkbookReader.h"

namespace velmora {
namespace {

using test::DossierTemporaire;

// The oracle for the lookup: a linear scan of every area with all four edges inclusive, true at
// the first area that covers the cell and false for an empty list.
bool coveredByAny(const std::vector<MergedArea>& areas, std::uint32_t row, std::uint32_t column) {
    for (const MergedArea& a : areas) {
        if (row >= a.firstRow && row <= a.lastRow && column >= a.firstColumn &&
            column <= a.lastColumn) {
            return true;
        }
    }
    return false;
}

TEST(MergedAreas, LookupAgreesWithEveryAreaTried) {
    // Overlapping, nested, touching, tall, far down and past column 64.
    std::vector<MergedArea> areas = {
        {0, 1, 0, 3},
        {1, 4, 2, 2},
        {5, 5, 0, 63},
        {70000, 70001, 0, 1},
        {0, 1048575, 51, 51},
        {10, 20, 60, 70},
        {1048575, 1048575, 16383, 16383},
        {30, 40, 5, 6},
        {30, 40, 5, 6},
    };
    // A fixed seed keeps the 300 random areas the same on every run: rows 0 to 199 with up to 29
    // more rows, so none ends past row 228, and columns 0 to 79 with up to 4 more, so none ends
    // past column 83.
    std::mt19937 random(20);
    for (int i = 0; i < 300; ++i) {
        const auto row = static_cast<std::uint32_t>(random() % 200);
        const auto column = static_cast<std::uint16_t>(random() % 80);
        areas.push_back(MergedArea{row, static_cast<std::uint32_t>(row + random() % 30), column,
                                   static_cast<std::uint16_t>(column + random() % 5)});
    }
    SheetData sheet;
    for (const MergedArea& a : areas) {
        // Every add must succeed, the repeated {30, 40, 5, 6} too; the size check below then
        // expects 309 areas, so duplicates are kept, not folded.
        ASSERT_TRUE(sheet.addMergedArea(a));
    }
    sheet.finish();
    EXPECT_EQ(sheet.mergedAreas().size(), areas.size());
    // Rows on and beside the edges of the far areas (69999 and 70002 around 70000 to 70001,
    // 1048574 beside the last row), then 0 to 239, past every random area; columns 0 to 89
    // likewise run past 83 and past 64.
    std::vector<std::uint32_t> rows = {0, 1, 2, 5, 6, 69999, 70000, 70001, 70002, 1048574, 1048575};
    for (std::uint32_t r = 0; r < 240; ++r) {
        rows.push_back(r);
    }
    for (const std::uint32_t r : rows) {
        for (std::uint32_t c = 0; c < 90; ++c) {
            ASSERT_EQ(sheet.isMerged(r, c), coveredByAny(areas, r, c))
                << "row " << r << " column " << c;
        }
    }
    // The one-cell area at the grid's last cell lies outside the columns scanned above, so it is
    // checked on its own, with its left neighbour uncovered.
    EXPECT_TRUE(sheet.isMerged(1048575, 16383));
    EXPECT_FALSE(sheet.isMerged(1048575, 16382));
}

// Filling to kMaxMergedAreas with one area repeated: the add past the bound returns false rather
// than throwing, and the areas already held still answer after finish().
TEST(MergedAreas, BoundedInNumber) {
    SheetData sheet;
    for (std::size_t i = 0; i < SheetData::kMaxMergedAreas; ++i) {
        ASSERT_TRUE(sheet.addMergedArea(MergedArea{0, 65535, 0, 0}));
    }
    EXPECT_FALSE(sheet.addMergedArea(MergedArea{0, 0, 1, 1}));
    sheet.finish();
    EXPECT_TRUE(sheet.isMerged(65535, 0));
    // 65536 is one row below the last row the areas cover.
    EXPECT_FALSE(sheet.isMerged(65536, 0));
    // The limit text names 1000000, the number the refusals below expect.
    EXPECT_NE(SheetData::mergedAreaLimitText().find("1000000"), std::string::npos);
}

// Passes only when readFile throws ErreurClasseur naming this path with `words` in its problem; a
// read that succeeds is a failure, and any other exception escapes and fails the test.
void expectRefused(const std::string& path, const std::string& words) {
    try {
        (void)WorkbookReader::readFile(path);
        ADD_FAILURE() << path << " was read";
    } catch (const ErreurClasseur& e) {
        EXPECT_EQ(e.fichier(), path);
        EXPECT_NE(e.probleme().find(words), std::string::npos) << e.what();
    }
}

// Repeats the one reference `count` times, so the areas all coincide; 0 gives an empty mergeCells
// element.
std::string mergeCells(int count, const std::string& ref) {
    std::string xml = "<mergeCells>";
    for (int i = 0; i < count; ++i) {
        xml += "<mergeCell ref=\"" + ref + "\"/>";
    }
    return xml + "</mergeCells>";
}

TEST(MergedAreas, XlsxAreasBelowRow65536AreKept) {
    const DossierTemporaire dossier;
    const std::string path = dossier / "far.xlsx";
    test::ecrireXlsx(path,
                     "<sheetData><row r=\"70000\"><c r=\"A70000\" t=\"inlineStr\"><is><t>x</t></is>"
                     "</c></row></sheetData>" +
                         mergeCells(1, "A70000:B70001"));
    // B70001 is the area's lower-right corner; C70001 and A70002 are one column and one row past
    // it.
    ExcelApplication app;
    const Feuille& f = app.Workbooks().Open(path).WorkSheets(1);
    EXPECT_TRUE(f.Range("B70001").MergeCells());
    EXPECT_TRUE(f.Range("A70000").MergeCells());
    EXPECT_FALSE(f.Range("C70001").MergeCells());
    EXPECT_FALSE(f.Range("A70002").MergeCells());
}

TEST(MergedAreas, XlsxManyTallAreasReadAndTooManyRefused) {
    const DossierTemporaire dossier;
    // Each area covers 65,536 rows: a cost by area and row would not end.
    const std::string many = dossier / "many.xlsx";
    // 200,000 areas of 65,536 rows each name about 13.1 billion covered cells, so reading and
    // lookup must not walk them.
    test::ecrireXlsx(many, "<sheetData/>" + mergeCells(200000, "A1:A65536"));
    const auto book = WorkbookReader::readFile(many);
    EXPECT_EQ(book->worksheets[0].data->mergedAreas().size(), 200000U);
    EXPECT_TRUE(book->worksheets[0].data->isMerged(65535, 0));

    const std::string tooMany = dossier / "too-many.xlsx";
    // One area past the 1000000 bound.
    test::ecrireXlsx(tooMany, "<sheetData/>" + mergeCells(1000001, "A1:A65536"));
    expectRefused(tooMany, "more than 1000000 merged areas");
}

TEST(MergedAreas, OdsAreasAnywhereAndTooManyRefused) {
    const DossierTemporaire dossier;
    const std::string far = dossier / "far.ods";
    // The first row is repeated 69,999 times, so the spanning cell sits in row 70000 and its 2 by
    // 2 span covers A70000:B70001.
    test::ecrireOds(
        far, test::contenuOds("<table:table table:name=\"T\"><table:table-row "
                              "table:number-rows-repeated=\"69999\"><table:table-cell/>"
                              "</table:table-row><table:table-row><table:table-cell "
                              "table:number-columns-spanned=\"2\" table:number-rows-spanned=\"2\">"
                              "<text:p>x</text:p></table:table-cell></table:table-row>"
                              "</table:table>"));
    ExcelApplication app;
    const Feuille& f = app.Workbooks().Open(far).WorkSheets(1);
    EXPECT_TRUE(f.Range("B70001").MergeCells());
    EXPECT_FALSE(f.Range("C70001").MergeCells());

    // 256 cells spanning 32,768 rows each, their row repeated 32,768 times:
    // a file of a few hundred bytes naming 8 million areas.
    std::string cells;
    for (int i = 0; i < 256; ++i) {
        cells += "<table:table-cell table:number-rows-spanned=\"32768\"/>";
    }
    const std::string bomb = dossier / "bomb.ods";
    // 256 cells times 32,768 repetitions gives 8,388,608 areas, refused at the bound rather than
    // stored.
    test::ecrireOds(bomb, test::contenuOds("<table:table table:name=\"T\"><table:table-row "
                                           "table:number-rows-repeated=\"32768\">" +
                                           cells + "</table:table-row></table:table>"));
    expectRefused(bomb, "more than 1000000 merged areas");
}

}  // namespace
}  // namespace velmora
