/*
 * Tests ImporterFeuilleExcel against xls fixtures through the Import helper, which owns the target
 * Table, the options and the callbacks and records what each callback receives. Each test adjusts
 * the options (forced sheet, merged cells, decimal separator, language), runs one or more imports,
 * and then checks the grid size, cell texts, ResultatImport fields, error memo, chooser lists and
 * event count. The same Import can be run twice, which shows what an import leaves of the earlier
 * grid. The last test generates a large xlsx with a Python script and checks that importing from
 * the file matches importing from an opened Classeur.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../workbook/XlsFixtures.h"
#include "import/ImporterFeuilleExcel.h"
#include "workbook/ErreurClasseur.h"
#include "workbook/ExcelApplication.h"

namespace velmora {
namespace {

using testing::XlsFixtures;

// Runs imports and keeps what the window would have seen.
struct Import {
    // Starts at 3 by 3, so the size checks after a run show that the import reshaped the grid.
    Table grille{3, 3};
    OptionsImport options;
    RappelsImport rappels;
    std::vector<std::string> memo;
    std::vector<std::vector<std::string>> listes;
    // The chooser returns this value as a zero-based position in the offered list. The default 0
    // picks the first sheet and std::nullopt cancels. For example, choix 1 gives numFeuille 2.
    std::optional<int> choix = 0;
    // Counts traiterEvenements calls, so a test can check how often the import yields during long
    // reads.
    int evenements = 0;

    Import() {
        // Each chooser call appends the names it was offered, so tests can check both whether the
        // chooser was shown and what it listed.
        rappels.choisirFeuille = [this](const std::vector<std::string>& elements) {
            listes.push_back(elements);
            return choix;
        };
        rappels.traiterEvenements = [this] { ++evenements; };
        rappels.memoErreur = [this](const std::string& ligne) { memo.push_back(ligne); };
    }
    // Reuses the same grille on every call, so a second run shows what the import clears from the
    // first.
    ResultatImport run(const std::string& fichier) {
        return ImporterFeuilleExcel(grille, XlsFixtures::path(fichier), options, rappels);
    }
    // Takes the column first and then the row, both zero-based, matching Table::cell.
    std::string cell(int column, int row) const { return std::string(grille.cell(column, row)); }
    // Scans every cell of the current grid size and returns true at the first non-empty one.
    bool hasText() const {
        for (int r = 0; r < grille.rowCount(); ++r) {
            for (int c = 0; c < grille.columnCount(); ++c) {
                if (!grille.cell(c, r).empty()) {
                    return true;
                }
            }
        }
        return false;
    }
};

// sheet feeds numFeuilleImposee; rows is the expected ResultatImport::lignes and columns the
// expected grid width.
struct RowCase {
    const char* name;
    int sheet;
    int rows;
    int columns;
};

class RowScan : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowScan, EndsAfterFifteenEmptyRows) {
    Import im;
    im.options.numFeuilleImposee = GetParam().sheet;
    const ResultatImport r = im.run("rows.xls");
    EXPECT_EQ(r.lignes, GetParam().rows);
    // The grid never drops below one row, so the first15Empty case (0 rows read) expects rowCount
    // 1.
    EXPECT_EQ(im.grille.rowCount(), std::max(GetParam().rows, 1));
    EXPECT_EQ(im.grille.columnCount(), GetParam().columns);
    if (GetParam().rows > 0) {
        const int last = GetParam().rows;
        // The last row read carries its own number in column C. For rows 24, cell(2, 23) must be
        // "r24c3".
        EXPECT_EQ(im.cell(2, last - 1), "r" + std::to_string(last) + "c3");
    } else {
        EXPECT_FALSE(im.hasText());
    }
}

// gapOf13 reads past a 13-row gap to row 24, gapOf15 stops at row 10 because 15 empty rows end the
// scan, and first15Empty reads nothing.
INSTANTIATE_TEST_SUITE_P(
    Import, RowScan,
    ::testing::Values(RowCase{"rows1to10", 1, 10, 3}, RowCase{"gapOf13", 2, 24, 3},
                      RowCase{"gapOf15", 3, 10, 3}, RowCase{"first15Empty", 4, 0, 3},
                      RowCase{"rows250", 5, 250, 3}),
    [](const ::testing::TestParamInfo<RowCase>& row) { return std::string(row.param.name); });

TEST(Import, KeepsEmptyRowsInsideTheData) {
    Import im;
    im.options.numFeuilleImposee = 2;
    im.run("rows.xls");
    // Rows 11 to 23 form the 13-row gap and stay empty in the grid instead of being dropped.
    for (int r = 10; r < 23; ++r) {
        EXPECT_EQ(im.cell(0, r), "") << r;
    }
    EXPECT_EQ(im.cell(0, 23), "r24c1");
}

TEST(Import, LetsEventsRunEveryHundredRows) {
    Import im;
    im.options.numFeuilleImposee = 5;  // 250 rows, then 15 empty ones
    im.run("rows.xls");
    // With 250 rows, yielding every hundred rows gives calls at rows 100 and 200.
    EXPECT_EQ(im.evenements, 2);
}

TEST(Import, MeasuresTheWidthOnTheFirstThirtyRows) {
    Import im;
    im.options.numFeuilleImposee = 1;
    const ResultatImport r = im.run("width.xls");
    EXPECT_EQ(r.largeurFeuille, 3);
    EXPECT_EQ(im.grille.columnCount(), 3);
    // Rows 31 to 35 fall outside the 3-column width found on rows 1 to 30, so they count as empty.
    EXPECT_EQ(im.grille.rowCount(), 30);  // rows 31-35 hold values only in column E
    EXPECT_EQ(im.cell(2, 29), "r30c3");
    EXPECT_EQ(im.cell(2, 34), "");
}

TEST(Import, ReadsColumnsAToAZAndNeverBA) {
    Import im;
    im.options.numFeuilleImposee = 2;
    im.run("width.xls");
    // 52 columns are A to AZ; index 52 would be BA and must stay empty.
    ASSERT_EQ(im.grille.columnCount(), 52);
    EXPECT_EQ(im.cell(0, 0), "col1");
    EXPECT_EQ(im.cell(51, 0), "col52");
    EXPECT_EQ(im.cell(52, 0), "");
}

// An error value alone in the probed rows widens the sheet, is logged once
// and the rest is read (it used to end the reading with an empty grid).
TEST(Import, ErrorValueWhileMeasuringTheWidthIsLoggedNotFatal) {
    Import im;
    im.options.numFeuilleImposee = 3;
    const ResultatImport r = im.run("width.xls");
    // The error sits in F7, so column F makes the width 6 even though F holds no readable value.
    EXPECT_EQ(r.largeurFeuille, 6);
    EXPECT_EQ(im.grille.rowCount(), 7);
    EXPECT_EQ(im.cell(1, 3), "r4c2");
    EXPECT_EQ(im.cell(5, 6), "");
    // Memo lines take the form "address: error text", with one line for each unreadable cell.
    EXPECT_EQ(im.memo, std::vector<std::string>{"F7: #DIV/0!"});
}

TEST(Import, ErrorValueInRow40LeavesTheCellEmptyAndIsLogged) {
    Import im;
    const ResultatImport r = im.run("error_row40.xls");
    // Row 40 is past the 30 probed rows, so this exercises the per-row reading path rather than
    // the width probe.
    EXPECT_EQ(im.grille.rowCount(), 50);
    EXPECT_EQ(im.cell(1, 39), "");
    EXPECT_EQ(im.cell(0, 39), "40");
    EXPECT_EQ(im.cell(1, 40), "410");
    EXPECT_EQ(im.memo, std::vector<std::string>{"B40: #N/A"});
    // cellulesIllisibles counts the cells that were left empty because they held error values.
    EXPECT_EQ(r.cellulesIllisibles, 1);
}

TEST(Import, WritesValuesAsTextUnderTheUsersSettings) {
    Import im;
    const ResultatImport r = im.run("values.xls");
    EXPECT_EQ(r.largeurFeuille, 2);
    // With the default settings, decimals use a comma and dates are written day/month/year.
    const std::vector<std::string> expected = {
        "3,5",   "42",         "0,333333333333333",   "1E20",     " x ",       "True",
        "False", "14/03/2024", "14/03/2024 15:04:05", "06:30:00", "1234,5679", "-5,25",
        "0,125",
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Column B of each fixture row is printed on failure to name the case.
        EXPECT_EQ(im.cell(0, static_cast<int>(i)), expected[i]) << im.cell(1, static_cast<int>(i));
    }
    // A 12-digit integer is written in full, while 1E20 above it keeps the exponent form.
    EXPECT_EQ(im.cell(0, 15), "123456789012");
    EXPECT_EQ(im.cell(0, 17), "");  // #DIV/0!
    EXPECT_EQ(im.memo, std::vector<std::string>{"A18: #DIV/0!"});

    Import en;
    // Changing only the decimal separator turns "3,5" into "3.5".
    en.options.reglages.separateurDecimal = ".";
    en.run("values.xls");
    EXPECT_EQ(en.cell(0, 0), "3.5");
}

TEST(Import, ListsTheFirstTenWorksheetsInTheUsersLanguage) {
    Import fr;
    fr.choix = 1;
    const ResultatImport r = fr.run("three_sheets.xls");
    // Three sheets open the chooser exactly once, with French names by default.
    ASSERT_EQ(fr.listes.size(), 1U);
    EXPECT_EQ(fr.listes[0], (std::vector<std::string>{"Feuille 1", "Feuille 2", "Feuille 3"}));
    EXPECT_EQ(r.numFeuille, 2);
    EXPECT_EQ(fr.cell(0, 0), "feuille 2");

    Import en;
    en.options.langueCourante = "anglais";
    en.run("twelve_sheets.xls");
    ASSERT_EQ(en.listes.size(), 1U);
    // Twelve sheets are offered as ten names, "Sheet 1" to "Sheet 10" in English.
    ASSERT_EQ(en.listes[0].size(), 10U);
    EXPECT_EQ(en.listes[0][9], "Sheet 10");
    EXPECT_EQ(en.cell(0, 0), "feuille 1");

    Import one;
    one.run("one_sheet.xls");
    // A workbook with a single sheet imports it without calling the chooser.
    EXPECT_TRUE(one.listes.empty());
    EXPECT_EQ(one.cell(0, 0), "feuille 1");
}

TEST(Import, TheEleventhWorksheetCannotBeImported) {
    Import im;
    // A forced sheet number is 1-based, and 10 is the highest that imports.
    im.options.numFeuilleImposee = 10;
    im.run("twelve_sheets.xls");
    EXPECT_EQ(im.cell(0, 0), "feuille 10");
    im.options.numFeuilleImposee = 11;
    // Sheet 11 throws ErreurClasseur, and the grid filled from sheet 10 is emptied.
    EXPECT_THROW(im.run("twelve_sheets.xls"), ErreurClasseur);
    EXPECT_FALSE(im.hasText());
}

TEST(Import, CancellingTheChooserLeavesTheGridEmpty) {
    Import im;
    im.run("one_sheet.xls");
    ASSERT_TRUE(im.hasText());
    im.choix = std::nullopt;
    const ResultatImport r = im.run("three_sheets.xls");
    // Cancelling sets annule and shrinks the grid to a single empty cell.
    EXPECT_TRUE(r.annule);
    EXPECT_EQ(im.grille.columnCount(), 1);
    EXPECT_EQ(im.grille.rowCount(), 1);
    EXPECT_FALSE(im.hasText());
}

TEST(Import, MergedCellRule) {
    Import off;
    off.run("merged.xls");
    // With merging off, only the top-left cell of the merged block B2:D3 holds the value.
    EXPECT_EQ(off.cell(1, 1), "X");
    EXPECT_EQ(off.cell(2, 1), "");
    EXPECT_EQ(off.cell(3, 2), "");

    Import on;
    on.options.cellulesFusionnees = true;
    on.run("merged.xls");
    for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= 3; ++c) {
            EXPECT_EQ(on.cell(c, r), "X") << c << "," << r;
        }
    }
    EXPECT_EQ(on.cell(0, 1), "");  // not merged, stays empty
    EXPECT_EQ(on.cell(4, 1), "");

    // A1:B1 holds X over A2:B2 holding Y: the value above wins in B2.
    Import rows;
    rows.options.cellulesFusionnees = true;
    rows.options.numFeuilleImposee = 2;
    rows.run("merged.xls");
    EXPECT_EQ(rows.cell(0, 0), "X");
    EXPECT_EQ(rows.cell(1, 0), "X");
    EXPECT_EQ(rows.cell(0, 1), "Y");
    EXPECT_EQ(rows.cell(1, 1), "X");
    EXPECT_EQ(rows.cell(1, 2), "");
}

// A 52-column import followed by a one-cell import must reset the width, the height and the
// selection.
TEST(Import, ImportingTwiceLeavesNothingOfTheFirstSheet) {
    Import im;
    im.options.numFeuilleImposee = 2;
    im.run("width.xls");  // 52 columns
    im.options.numFeuilleImposee = 0;
    im.run("one_sheet.xls");
    EXPECT_EQ(im.grille.columnCount(), 1);
    EXPECT_EQ(im.grille.rowCount(), 1);
    EXPECT_EQ(im.cell(0, 0), "feuille 1");
    EXPECT_EQ(im.grille.selection(), Selection{});
}

TEST(Import, AnUnreadableWorkbookIsAnErrorAndEmptiesTheGrid) {
    Import im;
    im.run("one_sheet.xls");
    try {
        im.run("absent.xls");
        ADD_FAILURE() << "imported a missing file";
    } catch (const ErreurClasseur& e) {
        // The error message names the missing file.
        EXPECT_NE(std::string(e.what()).find("absent.xls"), std::string::npos);
    }
    EXPECT_FALSE(im.hasText());
    // After the failure the grid holds one empty row, not the rows from one_sheet.xls.
    EXPECT_EQ(im.grille.rowCount(), 1);
}

// Reading a workbook from its file lets the memory of the rows read go as
// the grid grows: the grid must come out as from a workbook kept whole (a
// caller's, which it must leave readable), over rows far past the points
// where memory is given back.
TEST(Import, RowsGivenBackOnTheWayLeaveTheSameGrid) {
    // The directory name includes the gtest random seed, so separate runs use separate
    // directories.
    const std::filesystem::path dossier =
        std::filesystem::temp_directory_path() /
        ("velmora-import-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dossier);
    const std::string fichier = (dossier / "long.xlsx").string();
    // SOURCE_DIR comes from the build. The script writes 13000 rows by 6 columns to the given
    // path.
    const std::string commande = "/usr/bin/python3 '" SOURCE_DIR "/bench/make_xlsx_bench.py' '" +
                                 fichier + "' 13000 6 >/dev/null";
    ASSERT_EQ(std::system(commande.c_str()), 0);
    // Both merged-cell settings are checked, because the merge pass reads the rows as well.
    for (const bool fusionnees : {false, true}) {
        OptionsImport options;
        options.cellulesFusionnees = fusionnees;
        Table depuisFichier;
        // This overload reads from the path and takes no callbacks. The one at 289 reads from a
        // Classeur that the caller keeps open.
        ImporterFeuilleExcel(depuisFichier, fichier, options);
        ExcelApplication app;
        const Classeur& classeur = app.Workbooks().Open(fichier);
        Table depuisClasseur;
        ImporterFeuilleExcel(depuisClasseur, classeur, options);
        ASSERT_EQ(depuisFichier.rowCount(), 13000);
        ASSERT_EQ(depuisFichier.columnCount(), 6);
        ASSERT_EQ(depuisClasseur.rowCount(), 13000);
        for (int r = 0; r < 13000; ++r) {
            for (int c = 0; c < 6; ++c) {
                ASSERT_EQ(depuisFichier.cell(c, r), depuisClasseur.cell(c, r))
                    << "cell " << c << "," << r;
            }
        }
        // The caller's workbook is still whole.
        Table encore;
        // A third import from the same Classeur must see its first and last cells unchanged.
        ImporterFeuilleExcel(encore, classeur, options);
        EXPECT_EQ(encore.cell(5, 12999), depuisClasseur.cell(5, 12999));
        EXPECT_EQ(encore.cell(0, 0), depuisClasseur.cell(0, 0));
    }
    std::filesystem::remove_all(dossier);
}

}  // namespace
}  // namespace velmora
