/*
 * Tests how the output filters keep final-table rows by their cell verdicts, and how the
 * comparison driver chooses a comparison and a filter from the mode's words. Fabriquer builds a
 * final table from letter strings, one letter per cell. Couleurs reads a filtered table back as
 * such strings, so expected rows are written the same way. The parameterised suites give the
 * filter or mode words and the rows or texts that must remain. The last tests check that a bad
 * reference and an interruption come out of ExecuterComparaison as exceptions.
 */
#include <gtest/gtest.h>

#include "TablesDeTest.h"
#include "compare/FiltresSortie.h"
#include "compare/PiloteComparaison.h"

namespace velmora {
namespace {

using test::Couleurs;
using test::Essai;
using test::Lignes;
using test::Textes;

// A final table whose rows carry the verdicts given one letter a cell, and
// whose texts name their row, so that kept rows can be recognised.
TableauFinal Fabriquer(const std::vector<std::string>& lignes) {
    // The width comes from the first string and each string must be at least that long, since
    // every row is indexed up to it. T, G, M and U map to added, modified, erased and unchanged;
    // any other character, such as '.', gives Aucune. Every cell's text is "r" plus its row, so a
    // kept row still shows where it came from.
    TableauFinal f;
    f.resize(static_cast<int>(lignes.front().size()), static_cast<int>(lignes.size()));
    for (int r = 0; r < f.rowCount(); ++r) {
        for (int c = 0; c < f.columnCount(); ++c) {
            const char l = lignes[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            f.setCouleur(c, r,
                         l == 'T'   ? CouleurCellule::Ajoutee
                         : l == 'G' ? CouleurCellule::Modifiee
                         : l == 'M' ? CouleurCellule::Effacee
                         : l == 'U' ? CouleurCellule::Inchangee
                                    : CouleurCellule::Aucune);
            f.setTexte(c, r, "r" + std::to_string(r));
        }
    }
    return f;
}

// nom names the generated test, sortie is the filter word passed to AppliquerFiltre, and gardees
// lists the expected remaining rows as letter strings.
struct CasFiltre {
    const char* nom;
    std::string sortie;
    std::vector<std::string> gardees;
};

class Filtres : public ::testing::TestWithParam<CasFiltre> {};

// Rows: all unchanged, one modified cell, all added, all erased, added with
// an empty entry, unchanged with an empty entry, row numbers + added cells.
const std::vector<std::string> kLignes = {"UUU", "UGU", "TTT", "MMM", "TT.", "UU.", "UUT"};

// The seven patterns in kLignes are all different, so finding a kept row's letters in kLignes
// recovers its original index. For example, a kept "TTT" must still read "r2" in column 2.
TEST_P(Filtres, KeepRowsByTheirVerdictsOnly) {
    const auto& p = GetParam();
    TableauFinal f = Fabriquer(kLignes);
    AppliquerFiltre(p.sortie, f);
    EXPECT_EQ(Couleurs(f), p.gardees);
    EXPECT_EQ(f.columnCount(), 3);
    // Kept rows keep their texts unchanged.
    for (int r = 0; r < f.rowCount(); ++r) {
        const auto ligne = Couleurs(f)[static_cast<std::size_t>(r)];
        const auto origine = std::find(kLignes.begin(), kLignes.end(), ligne) - kLignes.begin();
        EXPECT_EQ(f.texte(2, r), "r" + std::to_string(origine));
    }
}

// Words are matched exactly: lowercase "lignes" is not "Lignes" and keeps every row, as "Complet"
// does.
INSTANTIATE_TEST_SUITE_P(
    Cas, Filtres,
    ::testing::Values(CasFiltre{"Lignes", "Lignes", {"UGU", "TTT", "MMM", "TT.", "UU.", "UUT"}},
                      CasFiltre{"Ajoutees", "Ajoutees", {"TTT"}},
                      CasFiltre{"Inchangees", "Inchangees", {"UUU"}},
                      CasFiltre{"Doublons", "Doublons", {"UUU", "UGU", "UU.", "UUT"}},
                      CasFiltre{"Complet", "Complet", kLignes},
                      CasFiltre{"UnknownWordKeepsAll", "lignes", kLignes}),
    [](const auto& cas) { return std::string(cas.param.nom); });

// A moved row is a changed row, whatever its cells say.
TEST(Filtres, MovedRowsAreChangedRows) {
    // Rows 0 ("UUU") and 1 ("UGU") are marked moved. Lignes therefore keeps row 0 as a changed
    // row. Inchangees drops it and keeps only row 3's "UUU". Doublons keeps rows 0, 1 and 3.
    struct Cas {
        const char* sortie;
        std::vector<std::string> gardees;
    };
    for (const Cas& c : {Cas{"Lignes", {"UUU", "UGU", "TTT"}}, Cas{"Inchangees", {"UUU"}},
                         Cas{"Ajoutees", {"TTT"}}, Cas{"Doublons", {"UUU", "UGU", "UUU"}}}) {
        SCOPED_TRACE(c.sortie);
        TableauFinal f = Fabriquer({"UUU", "UGU", "TTT", "UUU"});
        f.marquerDeplacee(0);
        f.marquerDeplacee(1);
        AppliquerFiltre(c.sortie, f);
        EXPECT_EQ(Couleurs(f), c.gardees);
        // The marks stay with the rows kept.
        for (int r = 0; r < f.rowCount(); ++r) {
            // deplacee must be true exactly for the rows whose text shows they came from rows 0 or
            // 1.
            EXPECT_EQ(f.deplacee(r), f.texte(0, r) == "r0" || f.texte(0, r) == "r1") << r;
        }
    }
}

TEST(Filtres, NoKeptRowLeavesAnEmptyTableOfTheSameWidth) {
    TableauFinal f = Fabriquer({"UU", "UU"});
    // Every row is unchanged, so the modified-rows filter keeps none, yet the column count stays
    // 2.
    SortirLignesModifiees(f);
    EXPECT_EQ(f.rowCount(), 0);
    EXPECT_EQ(f.columnCount(), 2);
}

TEST(Filtres, RowNumberColumnsMakeAjouteesKeepNothing) {
    Essai e({{"a"}}, {{"a"}, {"new"}});
    // With "Oui" the added row is not kept as added. With "Non" the same data leaves only the
    // "new" row.
    e.comparateur().ComparerTableauxIdentiques("Oui");
    SortirLignesAjoutees(e.final);
    EXPECT_EQ(e.final.rowCount(), 0);

    Essai e2({{"a"}}, {{"a"}, {"new"}});
    e2.comparateur().ComparerTableauxIdentiques("Non");
    SortirLignesAjoutees(e2.final);
    EXPECT_EQ(Textes(e2.final), (Lignes{{"new"}}));
}

TEST(Filtres, DoublonsDropsRowsOnlyTable1HasWithRowNumbers) {
    Essai e({{"a"}, {"b"}, {"gone"}}, {{"a"}, {"B"}});
    // With afficheSupprime set and "Oui", each kept row starts with two number cells. The "gone"
    // row, which only table 1 has, is dropped, while "b" changed to "B" stays as row 2.
    e.afficheSupprime = true;
    e.comparateur().ComparerTableauxIdentiques("Oui");
    SortirDoublonsReferences(e.final);
    EXPECT_EQ(Textes(e.final), (Lignes{{"1", "1", "a"}, {"2", "2", "B"}}));
}

struct CasPilote {
    const char* nom;
    ModeComparaison mode;
    Lignes textes;
};

class Pilote : public ::testing::TestWithParam<CasPilote> {};

ModeComparaison Mode(std::string entree, std::string ref1, std::string sortie) {
    ModeComparaison m;
    m.EntreeTableau = std::move(entree);
    m.Ref1 = std::move(ref1);
    m.SortieTableau = std::move(sortie);
    return m;
}

// Table 2 swaps the two rows of table 1 and changes one cell of the second.
TEST_P(Pilote, ChoosesComparisonAndFilterByExactWords) {
    // Table 2 holds the same two rows swapped, with row "1" changed to "x". The bar's maximum is 4
    // in every case, whichever comparison and filter the words choose.
    const auto& p = GetParam();
    Essai e({{"1", "a"}, {"2", "b"}}, {{"2", "b"}, {"1", "x"}});
    ExecuterComparaison(p.mode, e.t1, e.t2, 0, false, e.final, e.barre);
    EXPECT_EQ(Textes(e.final), p.textes);
    EXPECT_EQ(e.barre.Max, 4);
}

// "identique" in lowercase does not select the by-position comparison, so it is compared by
// references and only the changed row {"1","x"} remains. "Tout" is an unknown output word and
// keeps both rows.
INSTANTIATE_TEST_SUITE_P(
    Cas, Pilote,
    ::testing::Values(
        CasPilote{"ByPosition", Mode("Identique", "NULL", "Lignes"), {{"2", "b"}, {"1", "x"}}},
        CasPilote{"OtherCaseMeansReferences", Mode("identique", "0", "Lignes"), {{"1", "x"}}},
        CasPilote{"ByReferenceUnchanged", Mode("Reference", "0", "Inchangees"), {{"2", "b"}}},
        CasPilote{
            "UnknownOutputKeepsAll", Mode("Reference", "0", "Tout"), {{"2", "b"}, {"1", "x"}}}),
    [](const auto& cas) { return std::string(cas.param.nom); });

// A bad reference is an error of the whole comparison, never an empty result.
TEST(Pilote, BadReferenceFails) {
    Essai e({{"1", "a"}}, {{"1", "a"}});
    // A Ref1 of "A" makes the whole call throw ErreurReference rather than return with an empty
    // final table.
    EXPECT_THROW(ExecuterComparaison(Mode("Reference", "A", "Lignes"), e.t1, e.t2, 0, false,
                                     e.final, e.barre),
                 ErreurReference);
}

TEST(Pilote, InterruptionIsNotDropped) {
    Lignes grand(100, {"x"});
    Essai e(grand, grand);
    // The bar's refresh callback throws, and the test requires the exception to leave
    // ExecuterComparaison unchanged in type.
    e.barre.rafraichir = [](const BarreProgression&) { throw ComparaisonInterrompue(); };
    EXPECT_THROW(ExecuterComparaison(ModeComparaison{}, e.t1, e.t2, 0, false, e.final, e.barre),
                 ComparaisonInterrompue);
}

}  // namespace
}  // namespace velmora
