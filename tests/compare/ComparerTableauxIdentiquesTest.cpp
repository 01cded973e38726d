/*
 * Checks the comparison that sets each cell of table 2 against the cell at the same row and column
 * of table 1, along with the single-cell verdict ClasserCellule. Results are read through the
 * final table's texts and letters. Further tests cover selections that narrow or overrun each
 * grid, the row-number columns and how the progress bar steps. They also cover the pauses that let
 * the window run its events while large grids are copied or ClesEnDouble searches for repeated
 * keys.
 */
#include <gtest/gtest.h>

#include "TablesDeTest.h"
#include "compare/BilanComparaison.h"

namespace velmora {
namespace {

using test::Couleurs;
using test::Essai;
using test::Lignes;
using test::Textes;

// Texts are compared exactly, so a change of case or a trailing blank counts as a modification.
// afficheSupprime changes only the text written for an erased cell, from empty to the old text.
TEST(ClasserCellule, VerdictAndTextShown) {
    struct Cas {
        const char* ancien;
        const char* nouveau;
        bool afficheSupprime;
        CouleurCellule couleur;
        const char* texte;
    };
    const Cas cas[] = {
        {"abc", "abc", false, CouleurCellule::Inchangee, "abc"},
        {"", "", false, CouleurCellule::Inchangee, ""},
        {"", "x", false, CouleurCellule::Ajoutee, "x"},
        {"x", "", false, CouleurCellule::Effacee, ""},
        {"x", "", true, CouleurCellule::Effacee, "x"},
        {"abc", "ABC", true, CouleurCellule::Modifiee, "ABC"},
        {"abc", "abc ", false, CouleurCellule::Modifiee, "abc "},
    };
    for (const auto& c : cas) {
        Essai e({{"a"}}, {{"b"}});
        e.afficheSupprime = c.afficheSupprime;
        // The final table is given its one cell first, the cell that ClasserCellule writes to.
        e.final.resize(1, 1);
        e.comparateur().ClasserCellule(c.ancien, c.nouveau, 0, 0);
        EXPECT_EQ(e.final.couleur(0, 0), c.couleur) << c.ancien << " -> " << c.nouveau;
        EXPECT_EQ(e.final.texte(0, 0), c.texte) << c.ancien << " -> " << c.nouveau;
    }
}

// Same shape as CasReference without the references. ancienNumLigne is matched exactly, so "OUI"
// and "oui" add no number columns.
struct CasIdentique {
    const char* nom;
    Lignes t1;
    Lignes t2;
    bool afficheSupprime;
    std::string ancienNumLigne;
    Lignes textes;
    std::vector<std::string> couleurs;
};

class ComparerTableauxIdentiques : public ::testing::TestWithParam<CasIdentique> {};

TEST_P(ComparerTableauxIdentiques, FinalTable) {
    const auto& p = GetParam();
    Essai e(p.t1, p.t2);
    e.afficheSupprime = p.afficheSupprime;
    e.comparateur().ComparerTableauxIdentiques(p.ancienNumLigne);
    EXPECT_EQ(Textes(e.final), p.textes);
    EXPECT_EQ(Couleurs(e.final), p.couleurs);
}

// Worked example, UncoveredCornerIsErasedAndEmpty: table 1 is 2 rows × 1 column and table 2 is 1 ×
// 2, so the final table is 2 × 2. "n" has no table-1 cell and is added. "b" is erased but keeps
// its text because afficheSupprime is true. The cell that neither grid covers is erased and left
// empty.
INSTANTIATE_TEST_SUITE_P(
    Cas, ComparerTableauxIdentiques,
    ::testing::Values(
        CasIdentique{"IdenticalTables",
                     {{"a", "b"}, {"c", ""}},
                     {{"a", "b"}, {"c", ""}},
                     false,
                     "Non",
                     {{"a", "b"}, {"c", ""}},
                     {"UU", "UU"}},
        CasIdentique{"CaseAndTrailingBlankAreModifications",
                     {{"abc", "abc"}},
                     {{"ABC", "abc "}},
                     false,
                     "Non",
                     {{"ABC", "abc "}},
                     {"GG"}},
        CasIdentique{"FilledAndEmptiedCellsBlank",
                     {{"", "old"}},
                     {{"new", ""}},
                     false,
                     "Non",
                     {{"new", ""}},
                     {"TM"}},
        CasIdentique{"ErasedCellKeepsOldText",
                     {{"", "old"}},
                     {{"new", ""}},
                     true,
                     "Non",
                     {{"new", "old"}},
                     {"TM"}},
        CasIdentique{"Table2TallerAddsRowsEmptyCellsIncluded",
                     {{"a", "b"}},
                     {{"a", "b"}, {"c", ""}, {"", ""}},
                     false,
                     "Non",
                     {{"a", "b"}, {"c", ""}, {"", ""}},
                     {"UU", "TT", "TT"}},
        CasIdentique{"Table1TallerErasesRowsBlank",
                     {{"a"}, {"b"}, {"c"}},
                     {{"a"}},
                     false,
                     "Non",
                     {{"a"}, {""}, {""}},
                     {"U", "M", "M"}},
        CasIdentique{"Table1TallerErasedRowsShowOldTexts",
                     {{"a"}, {"b"}, {"c"}},
                     {{"a"}},
                     true,
                     "Non",
                     {{"a"}, {"b"}, {"c"}},
                     {"U", "M", "M"}},
        CasIdentique{"Table1WiderErasesLastColumn",
                     {{"a", "x"}, {"b", "y"}},
                     {{"a"}, {"b"}},
                     false,
                     "Non",
                     {{"a", ""}, {"b", ""}},
                     {"UM", "UM"}},
        CasIdentique{"Table1WiderLastColumnShowsOldTexts",
                     {{"a", "x"}, {"b", "y"}},
                     {{"a"}, {"b"}},
                     true,
                     "Non",
                     {{"a", "x"}, {"b", "y"}},
                     {"UM", "UM"}},
        // One table wider, the other taller: the corner neither covers is erased.
        CasIdentique{"UncoveredCornerIsErasedAndEmpty",
                     {{"a"}, {"b"}},
                     {{"a", "n"}},
                     true,
                     "Non",
                     {{"a", "n"}, {"b", ""}},
                     {"UT", "MM"}},
        CasIdentique{"RowNumbersWholeGrids",
                     {{"a"}, {"b"}, {"c"}},
                     {{"a"}, {"b"}, {"c"}},
                     false,
                     "Oui",
                     {{"1", "1", "a"}, {"2", "2", "b"}, {"3", "3", "c"}},
                     {"UUU", "UUU", "UUU"}},
        CasIdentique{"RowNumbersOfRowOnlyTable1Has",
                     {{"a"}, {"b"}, {"c"}, {"d"}},
                     {{"a"}, {"b"}, {"c"}},
                     false,
                     "Oui",
                     {{"1", "1", "a"}, {"2", "2", "b"}, {"3", "3", "c"}, {"4", "", ""}},
                     {"UUU", "UUU", "UUU", "MMM"}},
        CasIdentique{
            "OuiInOtherCaseInsertsNothing", {{"a"}}, {{"a"}}, false, "OUI", {{"a"}}, {"U"}},
        CasIdentique{"LowerCaseOuiInsertsNothing", {{"a"}}, {{"a"}}, false, "oui", {{"a"}}, {"U"}}),
    [](const auto& cas) { return std::string(cas.param.nom); });

// Table 1's scope is 3 rows × 4 columns and table 2's is 5 rows × 2 columns. The final table takes
// the taller height, 5, and the wider width, 4, plus the two number columns. The first number
// column counts from table 1's first scoped row (row 10 gives "11") and keeps counting past its
// scope up to "15". The second counts table 2's rows from 1.
TEST(ComparerTableauxIdentiquesSelections, SizesAndRowNumbersFollowTheScopes) {
    Lignes grand(13, std::vector<std::string>(4, "v"));
    Essai e(grand, Lignes(5, std::vector<std::string>(3, "v")));
    e.typeTri = 1;
    e.t1.setSelection({0, 10, 3, 12});  // rows 10..12, 4 columns
    e.t2.setSelection({1, 0, 2, 4});    // rows 0..4, 2 columns
    e.comparateur().ComparerTableauxIdentiques("Oui");
    ASSERT_EQ(e.final.rowCount(), 5);
    ASSERT_EQ(e.final.columnCount(), 4 + 2);
    const Lignes numeros = {{"11", "1"}, {"12", "2"}, {"13", "3"}, {"14", "4"}, {"15", "5"}};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(e.final.texte(0, r), numeros[static_cast<std::size_t>(r)][0]);
        EXPECT_EQ(e.final.texte(1, r), numeros[static_cast<std::size_t>(r)][1]);
    }
    // Rows past table 1's scope are added; columns past table 2's are erased.
    EXPECT_EQ(Couleurs(e.final),
              (std::vector<std::string>{"UUUUMM", "UUUUMM", "UUUUMM", "UUTTMM", "UUTTMM"}));
}

// Both scopes take columns 1 to 2 and rows 0 to 1 of a grid with one row and two columns. Cells
// outside the grid read as empty on both sides, so they compare as unchanged.
TEST(ComparerTableauxIdentiquesSelections, ScopeMayReachPastTheGrid) {
    Essai e({{"a", "b"}}, {{"a", "b"}});
    e.typeTri = 1;
    e.t1.setSelection({1, 0, 2, 1});
    e.t2.setSelection({1, 0, 2, 1});
    e.comparateur().ComparerTableauxIdentiques("Non");
    EXPECT_EQ(Textes(e.final), (Lignes{{"b", ""}, {"", ""}}));
    EXPECT_EQ(Couleurs(e.final), (std::vector<std::string>{"UU", "UU"}));
}

// In each case the last position is the sum of both heights (20, 70, 32). Before that, the bar
// moves at every 31st counted row: 35 + 35 stops at 31 and 62, then 70.
TEST(AvancerProgression, MovesEvery31RowsThenToTheMaximum) {
    struct Cas {
        int lignes1;
        int lignes2;
        std::vector<int> positions;
    };
    const Cas cas[] = {
        {10, 10, {20}},
        {35, 35, {31, 62, 70}},
        // The rows only table 1 has count too, and may carry the bar past
        // its maximum before the last step.
        {31, 1, {31, 62, 32}},
    };
    for (const auto& c : cas) {
        Essai e(Lignes(static_cast<std::size_t>(c.lignes1), {"x"}),
                Lignes(static_cast<std::size_t>(c.lignes2), {"x"}));
        e.comparateur().ComparerTableauxIdentiques("Non");
        EXPECT_EQ(e.positions, c.positions) << c.lignes1 << "+" << c.lignes2;
    }
}

// Copying large grids for the final table lets the window run its events
// every few thousand rows without moving the bar, and a window that closes
// meanwhile stops the comparison there.
TEST(AvancerProgression, LargeGridsAreCopiedWithPauses) {
    // Table 1's second column differs from table 2's "y". So the final cell shows "y", while
    // texteAncien keeps table 1's text.
    Essai e(Lignes(20000, {"x", "un texte de plus de douze octets"}), Lignes(20000, {"x", "y"}));
    int pauses = 0;
    e.barre.patienter = [&pauses] { ++pauses; };
    e.comparateur().ComparerTableauxIdentiques("Non");
    EXPECT_GE(pauses, 4);  // at least two for each grid
    EXPECT_EQ(e.final.texte(1, 19999), "y");
    EXPECT_EQ(e.final.texteAncien(1, 19999), "un texte de plus de douze octets");

    struct Fermee {};
    Essai f(Lignes(20000, {"x"}), Lignes(20000, {"x"}));
    // The comparison does not catch the exception thrown by patienter; it reaches the caller.
    f.barre.patienter = [] { throw Fermee{}; };
    EXPECT_THROW(f.comparateur().ComparerTableauxIdentiques("Non"), Fermee);
}

// The search for repeated keys lets the window run its events too, and finds
// the same keys with or without the pauses.
TEST(AvancerProgression, RepeatedKeysAreSearchedWithPauses) {
    Lignes lignes;
    for (int i = 0; i < 20000; ++i) {
        lignes.push_back({"k" + std::to_string(i % 19999)});  // k0 twice
    }
    const Table t = test::FaireTable(lignes);
    int pauses = 0;
    // The same search runs with and without the callback, and both results must match.
    const auto avec = ClesEnDouble(t, 0, 20000, {0}, [&pauses] { ++pauses; });
    EXPECT_GE(pauses, 4);
    const auto sans = ClesEnDouble(t, 0, 20000, {0});
    ASSERT_EQ(avec.size(), 1u);
    ASSERT_EQ(sans.size(), 1u);
    EXPECT_EQ(avec[0].cle, "k0");
    EXPECT_EQ(avec[0].lignes, sans[0].lignes);
    // The two k0 rows, 0 and 19999, are reported numbered from 1: 1 and 20000.
    EXPECT_EQ(avec[0].lignes, (std::vector<int>{1, 20000}));
}

}  // namespace
}  // namespace velmora
