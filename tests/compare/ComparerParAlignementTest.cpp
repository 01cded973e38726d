#include <gtest/gtest.h>

#include "TablesDeTest.h"
#include "compare/AlignementLignes.h"
#include "compare/ComparaisonOptions.h"

namespace velmora {
namespace {

using test::Couleurs;
using test::Essai;
using test::FaireTable;
using test::Lignes;
using test::Textes;

struct CasAligne {
    const char* nom;
    Lignes t1;
    Lignes t2;
    bool afficheSupprime;
    std::string ancienNumLigne;
    Lignes textes;
    std::vector<std::string> couleurs;
};

class ComparerParAlignement : public ::testing::TestWithParam<CasAligne> {};

TEST_P(ComparerParAlignement, FinalTable) {
    const auto& p = GetParam();
    // `Essai` holds the two tables and the final table. `afficheSupprime` must be set before the
    // comparator runs.
    Essai e(p.t1, p.t2);
    e.afficheSupprime = p.afficheSupprime;
    e.comparateur().ComparerParAlignement(p.ancienNumLigne);
    EXPECT_EQ(Textes(e.final), p.textes);
    EXPECT_EQ(Couleurs(e.final), p.couleurs);
    // The progress bar must end at its maximum, whatever the case.
    EXPECT_EQ(e.barre.Position, e.barre.Max);
}

const Lignes kPrix = {{"Article", "Prix"}, {"pomme", "1.20"}, {"poire", "2.10"}, {"kiwi", "0.80"}};
// The amendment inserts "mangue" between "pomme" and "poire", so the pairs after it shift by one
// row.
const Lignes kPrixPlusUn = {{"Article", "Prix"},
                            {"pomme", "1.20"},
                            {"mangue", "5.00"},
                            {"poire", "2.10"},
                            {"kiwi", "0.80"}};

// "Oui" adds two leading columns, the master's then the amendment's 1-based row numbers, and a row
// missing from one side has a blank number there. In PairedRowComparedCellByCell, "a b c d" pairs
// with "a b X" rather than "n n n n", and short rows are padded to four cells. A moved row is
// shown once, at the amendment's place, as U.
INSTANTIATE_TEST_SUITE_P(
    Cas, ComparerParAlignement,
    ::testing::Values(
        CasAligne{"InsertedRowIsOneTealRow",
                  kPrix,
                  kPrixPlusUn,
                  false,
                  "Non",
                  kPrixPlusUn,
                  {"UU", "UU", "TT", "UU", "UU"}},
        CasAligne{"RowNumbersAreTheTrueOnes",
                  kPrix,
                  kPrixPlusUn,
                  false,
                  "Oui",
                  {{"1", "1", "Article", "Prix"},
                   {"2", "2", "pomme", "1.20"},
                   {"", "3", "mangue", "5.00"},
                   {"3", "4", "poire", "2.10"},
                   {"4", "5", "kiwi", "0.80"}},
                  {"UUUU", "UUUU", "UUTT", "UUUU", "UUUU"}},
        // An erased row is always shown, after the row paired above it and
        // before the row added in its place.
        CasAligne{"ErasedRowIsShownBlank",
                  {{"a", "1"}, {"b", "2"}, {"c", "3"}},
                  {{"a", "1"}, {"x", "9"}, {"c", "3"}},
                  false,
                  "Non",
                  {{"a", "1"}, {"", ""}, {"x", "9"}, {"c", "3"}},
                  {"UU", "MM", "TT", "UU"}},
        CasAligne{
            "ErasedRowShowsItsOldTextsAndMasterNumber",
            {{"a", "1"}, {"b", "2"}, {"c", "3"}},
            {{"a", "1"}, {"x", "9"}, {"c", "3"}},
            true,
            "Oui",
            {{"1", "1", "a", "1"}, {"2", "", "b", "2"}, {"", "2", "x", "9"}, {"3", "3", "c", "3"}},
            {"UUUU", "MMMM", "UUTT", "UUUU"}},
        CasAligne{"PairedRowComparedCellByCell",
                  {{"k"}, {"a", "b", "c", "d"}, {"z"}},
                  {{"k"}, {"n", "n", "n", "n"}, {"a", "b", "X", ""}, {"z"}},
                  false,
                  "Non",
                  {{"k", "", "", ""}, {"n", "n", "n", "n"}, {"a", "b", "X", ""}, {"z", "", "", ""}},
                  {"UUUU", "TTTT", "UUGM", "UUUU"}},
        CasAligne{"MovedRowIsUnchangedWhereTheAmendmentHasIt",
                  {{"h"}, {"p"}, {"q"}, {"r"}, {"s"}},
                  {{"h"}, {"q"}, {"r"}, {"p"}, {"s"}},
                  false,
                  "Non",
                  {{"h"}, {"q"}, {"r"}, {"p"}, {"s"}},
                  {"U", "U", "U", "U", "U"}},
        CasAligne{"WiderMasterErasesItsSurplusColumns",
                  {{"a", "1", "x"}, {"b", "2", "y"}},
                  {{"a", "1"}, {"b", "2"}},
                  true,
                  "Non",
                  {{"a", "1", "x"}, {"b", "2", "y"}},
                  {"UUM", "UUM"}},
        CasAligne{"WiderAmendmentAddsItsColumns",
                  {{"a", "1"}, {"b", "2"}},
                  {{"a", "1", "n"}, {"b", "2", "m"}},
                  false,
                  "Non",
                  {{"a", "1", "n"}, {"b", "2", "m"}},
                  {"UUT", "UUT"}}),
    [](const auto& ligne) { return std::string(ligne.param.nom); });

TEST(ComparerParAlignementSelection, NumbersAndMovesAreGridRows) {
    // Scopes start at grid row 3 of the master and row 1 of the amendment:
    // the row-number columns and the summary's moved pair say grid rows.
    Table t1 = FaireTable({{"t"}, {"t"}, {"t"}, {"p", "1"}, {"q", "2"}, {"r", "3"}, {"s", "4"}});
    Table t2 = FaireTable({{"t"}, {"q", "2"}, {"r", "3"}, {"p", "1"}, {"s", "4"}});
    // The two selections start at different grid rows. The test checks that the numbers and moved
    // pairs follow the grid and not the selection.
    t1.setSelection({0, 3, 1, 6});
    t2.setSelection({0, 1, 1, 4});
    ModeComparaison mode;
    mode.AncienNumLigne = "Oui";
    mode.Options.AlignerLignes = true;
    TableauFinal final;
    BarreProgression barre;
    BilanComparaison bilan;
    ComparerAvecOptions(mode, t1, t2, 1, false, '.', final, barre, bilan);
    // The number columns are 1-based grid rows: "q" is master grid row 4 (0-based), so it shows
    // "5".
    EXPECT_EQ(Textes(final), (Lignes{{"5", "2", "q", "2"},
                                     {"6", "3", "r", "3"},
                                     {"4", "4", "p", "1"},
                                     {"7", "5", "s", "4"}}));
    EXPECT_TRUE(bilan.parAlignement);
    // Moved pairs are 0-based grid rows: "p" is row 3 in both grids.
    EXPECT_EQ(bilan.deplacees, (std::vector<PaireLignes>{{3, 3}}));
    EXPECT_TRUE(bilan.replisPosition.empty());
    // The moved pair's final row is marked and counted ...
    const auto marquees = [&final] {
        std::vector<int> lignes;
        for (int r = 0; r < final.rowCount(); ++r) {
            if (final.deplacee(r)) {
                lignes.push_back(r);
            }
        }
        return lignes;
    };
    EXPECT_EQ(marquees(), std::vector<int>{2});
    EXPECT_EQ(bilan.resume.lignesDeplacees, 1);
    EXPECT_TRUE(bilan.resume.deplaceesComptees);
    EXPECT_TRUE(bilan.resume.differences());

    // ... unless the order is ignored: then it is a plain paired row, and
    // the final table, reused, keeps no mark of the run before. The pairs the
    // alignment found out of order are still listed.
    mode.Options.IgnorerOrdre = true;
    // The same `final` and `bilan` are reused. The test shows that a rerun clears the old move
    // marks and counts rather than adding to them.
    ComparerAvecOptions(mode, t1, t2, 1, false, '.', final, barre, bilan);
    EXPECT_EQ(final.rowCount(), 4);
    EXPECT_TRUE(marquees().empty());
    EXPECT_EQ(bilan.resume.lignesDeplacees, 0);
    EXPECT_FALSE(bilan.resume.deplaceesComptees);
    EXPECT_FALSE(bilan.resume.differences());
    EXPECT_EQ(bilan.deplacees, (std::vector<PaireLignes>{{3, 3}}));
}

TEST(ComparerParAlignementOptions, HeadersPairColumnsAndAColumnOnlyOneTableHasDoesNotBreakRows) {
    // Columns paired by header, Stock only in the amendment: the rows still
    // align on the paired columns; the erased row stays erased throughout.
    const Table t1 = FaireTable({{"Nom", "Prix"}, {"pomme", "1"}, {"poire", "2"}, {"kiwi", "3"}});
    // "Stock" exists only in the amendment, and "poire" has no partner row.
    const Table t2 =
        FaireTable({{"Prix", "Nom", "Stock"}, {"1", "pomme", "5"}, {"3", "kiwi", "7"}});
    ModeComparaison mode;
    mode.Options.AlignerLignes = true;
    mode.Options.ColonnesParEnTete = true;
    TableauFinal final;
    BarreProgression barre;
    BilanComparaison bilan;
    ComparerAvecOptions(mode, t1, t2, 0, false, '.', final, barre, bilan);
    EXPECT_EQ(
        Textes(final),
        (Lignes{{"Prix", "Nom", "Stock"}, {"1", "pomme", "5"}, {"", "", ""}, {"3", "kiwi", "7"}}));
    // The erased "poire" row is blank and marked across all three columns, "Stock" included.
    EXPECT_EQ(Couleurs(final), (std::vector<std::string>{"UUT", "UUT", "MMM", "UUT"}));
    EXPECT_EQ(bilan.resume.lignesEffacees, 1);
}

}  // namespace
}  // namespace velmora
