/*
 * Checks the comparison that pairs the rows of two tables by key columns, through the final
 * table's texts and one letter per cell. The cases use U for an unchanged cell, G for a modified
 * one, T for an added one and M for an erased one. Parameterized cases drive
 * Comparateur::ComparerParReferences through an Essai. The repeated-key suite goes through
 * ComparerAvecOptions and also checks the pairing and the summary's cell counts. Later tests check
 * several more things: a two-thread run must pair like a single-thread one, the repeated-key flag
 * must be right, and keys outside the selection, appended rows and the reading of reference texts
 * must behave as shown.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <utility>

#include "TablesDeTest.h"
#include "compare/ComparaisonOptions.h"
#include "compare/PiloteComparaison.h"

namespace velmora {
namespace {

using test::Couleurs;
using test::Essai;
using test::FaireTable;
using test::Lignes;
using test::Textes;

// One case for ComparerParReferences: the two input grids, the run's options, and the expected
// texts and letter rows of the final table.
struct CasReference {
    const char* nom;
    Lignes t1;
    Lignes t2;
    // Key columns as text, in key order: each is a 0-based column number or "NULL" for none. With
    // {"2","0"}, the key of {"y","3","x"} is ("x","y"). That matches master row {"y","2","x"} and
    // not {"x","1","y"}, so those two rows pair and only the middle cell differs ("UGU").
    std::array<const char*, 5> refs;
    // When true, table-1 rows left without a partner are appended after table 2's rows, with every
    // cell marked M. When false, they are dropped from the final table.
    bool afficheSupprime;
    // Exactly "Oui" adds two leading columns of 1-based row numbers. The second column is blank
    // for a row that table 2 lacks, as the fourth row of RowNumbersWithAnAppendedRow shows.
    std::string ancienNumLigne;
    Lignes textes;
    // One string per final row, one letter per cell. A '.' marks a cell given no verdict. In
    // SurplusColumnsOfTable1, the unchanged row 1 and the added row 4 leave table 1's third column
    // at '.'. The modified row 2 marks that column M and keeps "y" shown.
    std::vector<std::string> couleurs;
};

class ComparerParReferences : public ::testing::TestWithParam<CasReference> {};

TEST_P(ComparerParReferences, FinalTable) {
    const auto& p = GetParam();
    Essai e(p.t1, p.t2);
    e.afficheSupprime = p.afficheSupprime;
    // The first argument is the row-number option; the five references follow in key order.
    e.comparateur().ComparerParReferences(p.ancienNumLigne, p.refs[0], p.refs[1], p.refs[2],
                                          p.refs[3], p.refs[4]);
    EXPECT_EQ(Textes(e.final), p.textes);
    EXPECT_EQ(Couleurs(e.final), p.couleurs);
}

// Column 0 alone forms the key; the other four slots stay "NULL".
constexpr std::array<const char*, 5> kColonneA = {"0", "NULL", "NULL", "NULL", "NULL"};
// Columns 0 then 1 form the key, compared as a pair of cells.
constexpr std::array<const char*, 5> kColonnesAB = {"0", "1", "NULL", "NULL", "NULL"};
// Used wherever no column forms the key, as in AllReferencesNullPairRowsInOrder and the two
// empty-row cases.
constexpr std::array<const char*, 5> kAucune = {"NULL", "NULL", "NULL", "NULL", "NULL"};

// Worked example, KthRowsOfAKeyPair: keys match without regard to case. Table 2's {"k","last"}
// takes table 1's first k row {"k","first"}, giving UG. {"K","other"} takes the second,
// {"k","last"}, where both cells differ, giving GG. Nothing is left over, so showing erased rows
// appends nothing. The lambda names each instance after nom, so nom must be a valid test name.
INSTANTIATE_TEST_SUITE_P(
    Cas, ComparerParReferences,
    ::testing::Values(
        CasReference{"ReorderedRowsAreUnchangedInTable2Order",
                     {{"1", "a"}, {"2", "b"}, {"3", "c"}},
                     {{"3", "c"}, {"1", "a"}, {"2", "b"}},
                     kColonneA,
                     false,
                     "Non",
                     {{"3", "c"}, {"1", "a"}, {"2", "b"}},
                     {"UU", "UU", "UU"}},
        CasReference{"KeysPairWithoutRegardToCaseButCellsDiffer",
                     {{"ABC", "x"}, {"Été", "y"}},
                     {{"abc", "x"}, {"éTÉ", "z"}},
                     kColonneA,
                     false,
                     "Non",
                     {{"abc", "x"}, {"éTÉ", "z"}},
                     {"GU", "GG"}},
        // Equal joined texts are not equal rows.
        CasReference{"CellsCompareOneByOne",
                     {{"k", "ab", "c"}},
                     {{"k", "a", "bc"}},
                     kColonneA,
                     false,
                     "Non",
                     {{"k", "a", "bc"}},
                     {"UGG"}},
        // A key of two columns is a pair of cells, not their joined text.
        CasReference{"CompositeKeysAreTuples",
                     {{"a", "bc", "1"}},
                     {{"ab", "c", "1"}},
                     kColonnesAB,
                     false,
                     "Non",
                     {{"ab", "c", "1"}},
                     {"TTT"}},
        CasReference{"AnyCharacterFormsAKey",
                     {{"a=b", "1"}},
                     {{"a=b", "2"}},
                     kColonneA,
                     false,
                     "Non",
                     {{"a=b", "2"}},
                     {"UG"}},
        CasReference{"NewKeyIsAddedAcrossTable2Width",
                     {{"1", "a"}},
                     {{"1", "a"}, {"9", ""}},
                     kColonneA,
                     false,
                     "Non",
                     {{"1", "a"}, {"9", ""}},
                     {"UU", "TT"}},
        CasReference{"VanishedKeyIsDroppedWhenErasedCellsAreBlank",
                     {{"1", "a"}, {"2", "b"}},
                     {{"1", "a"}},
                     kColonneA,
                     false,
                     "Non",
                     {{"1", "a"}},
                     {"UU"}},
        CasReference{"VanishedKeyIsAppendedWhenErasedCellsAreShown",
                     {{"1", "a"}, {"2", "b"}},
                     {{"1", "a"}},
                     kColonneA,
                     true,
                     "Non",
                     {{"1", "a"}, {"2", "b"}},
                     {"UU", "MM"}},
        CasReference{"KeyIsColumnCThenColumnA",
                     {{"x", "1", "y"}, {"y", "2", "x"}},
                     {{"y", "3", "x"}},
                     {"2", "0", "NULL", "NULL", "NULL"},
                     false,
                     "Non",
                     {{"y", "3", "x"}},
                     {"UGU"}},
        // The k-th row of a key in table 2 pairs with the k-th in table 1.
        CasReference{"KthRowsOfAKeyPair",
                     {{"k", "first"}, {"k", "last"}},
                     {{"k", "last"}, {"K", "other"}},
                     kColonneA,
                     true,
                     "Non",
                     {{"k", "last"}, {"K", "other"}},
                     {"UG", "GG"}},
        CasReference{"DuplicateVanishedKeysAreAllAppendedInOrder",
                     {{"k", "1"}, {"z", "0"}, {"k", "2"}},
                     {{"z", "0"}},
                     kColonneA,
                     true,
                     "Non",
                     {{"z", "0"}, {"k", "1"}, {"k", "2"}},
                     {"UU", "MM", "MM"}},
        // Every key is the empty text: rows pair in order, as by position.
        CasReference{"AllReferencesNullPairRowsInOrder",
                     {{"a", "1"}, {"b", "2"}, {"c", "3"}},
                     {{"b", "2"}, {"a", "1"}},
                     kAucune,
                     true,
                     "Non",
                     {{"b", "2"}, {"a", "1"}, {"c", "3"}},
                     {"GG", "GG", "MM"}},
        CasReference{"RowNumbersWithAnAppendedRow",
                     {{"1"}, {"2"}, {"3"}, {"4"}},
                     {{"3"}, {"1"}, {"2"}},
                     kColonneA,
                     true,
                     "Oui",
                     {{"1", "1", "3"}, {"2", "2", "1"}, {"3", "3", "2"}, {"4", "", "4"}},
                     {"UUU", "UUU", "UUU", "MMM"}},
        // Table 1 wider: modified rows erase the surplus; added and unchanged
        // rows leave it without a verdict.
        CasReference{"SurplusColumnsOfTable1",
                     {{"1", "a", ""}, {"2", "b", "y"}, {"3", "c", "z"}},
                     {{"1", "a"}, {"2", "B"}, {"4", "d"}},
                     kColonneA,
                     true,
                     "Non",
                     {{"1", "a", ""}, {"2", "B", "y"}, {"4", "d", ""}, {"3", "c", "z"}},
                     {"UU.", "UGM", "TT.", "MMM"}},
        CasReference{"Table2WiderAddsItsExtraColumns",
                     {{"1", "a"}, {"2", "b"}},
                     {{"1", "a", "n"}, {"2", "B", "m"}},
                     kColonneA,
                     true,
                     "Non",
                     {{"1", "a", "n"}, {"2", "B", "m"}},
                     {"UUT", "UGT"}},
        // A partner whose cells are all empty makes a row with text added;
        // two empty rows are alike.
        CasReference{"EmptyTable1RowCountsAsAdded",
                     {{"", ""}},
                     {{"", "x"}},
                     kAucune,
                     false,
                     "Non",
                     {{"", "x"}},
                     {"TT"}},
        CasReference{"EmptyRowsOnBothSidesAreAlike",
                     {{"", ""}},
                     {{"", ""}},
                     kAucune,
                     false,
                     "Non",
                     {{"", ""}},
                     {"UU"}}),
    [](const auto& cas) { return std::string(cas.param.nom); });

// Repeated keys: the k-th row of a key in the amendment pairs with the k-th
// row of that key in the master, both in file order; master rows left over
// are erased, amendment rows left over added, and both are counted like any
// other. Rows below are 0-based grid rows.
struct CasCleRepetee {
    // Case name, also used as the test name.
    const char* nom;
    Lignes maitre;
    Lignes amendement;
    // The expected counts are the same whether master-only rows are shown or hidden, as the two
    // FirstOfTwoDeleted cases show.
    bool afficheSupprime;
    Lignes textes;
    std::vector<std::string> couleurs;
    // Pairs of (master row, amendment row), listed in amendment-row order. For example,
    // {{1,0},{0,1}} means amendment row 0 pairs with master row 1, and amendment row 1 with master
    // row 0.
    std::vector<std::pair<int, int>> paires;
    // Master rows that found no partner.
    std::vector<int> seulsMaitre;
    // Amendment rows that found no partner.
    std::vector<int> seulsAmendement;
    // In FirstOfTwoDeleted, two cells are modified (Vis to Vis bis, 1.00 to 1.50). The three cells
    // of the left-over master row are erased. That gives 0 added, 2 modified and 3 erased.
    long long ajoutees, modifiees, effacees;  // cells, as the summary counts them
};

class ClesRepetees : public ::testing::TestWithParam<CasCleRepetee> {};

// Goes through ComparerAvecOptions rather than Essai, with the mode set to compare by reference on
// column 0. The pairing and the counts are read from the summary.
TEST_P(ClesRepetees, KthRowPairsWithKthRow) {
    const auto& p = GetParam();
    const Table t1 = FaireTable(p.maitre);
    const Table t2 = FaireTable(p.amendement);
    ModeComparaison mode;
    mode.EntreeTableau = "Reference";
    mode.Ref1 = "0";
    TableauFinal final;
    BarreProgression barre;
    BilanComparaison bilan;
    ComparerAvecOptions(mode, t1, t2, 0, p.afficheSupprime, '.', final, barre, bilan);
    EXPECT_EQ(Textes(final), p.textes);
    EXPECT_EQ(Couleurs(final), p.couleurs);
    EXPECT_EQ(bilan.appariement.paires, p.paires);
    EXPECT_EQ(bilan.appariement.seulsMaitre, p.seulsMaitre);
    EXPECT_EQ(bilan.appariement.seulsAmendement, p.seulsAmendement);
    EXPECT_EQ(bilan.resume.cellulesAjoutees, p.ajoutees);
    EXPECT_EQ(bilan.resume.cellulesModifiees, p.modifiees);
    EXPECT_EQ(bilan.resume.cellulesEffacees, p.effacees);
    // Every case repeats a key, so the repeated keys are listed.
    EXPECT_TRUE(bilan.appariement.clesRepetees);
    // Only checks that doublons1 and doublons2 are not both empty, not what they hold.
    EXPECT_FALSE(bilan.doublons1.empty() && bilan.doublons2.empty());
}

// The master holds A-1 at rows 0 and 2, and the amendment drops the first of them. Pairing goes by
// rank, so the amendment's A-1 still pairs with master row 0. Its cells then show as modified
// (UGG), and master row 2 is left over.
const Lignes kMaitreVis = {
    {"A-1", "Vis", "1.00"}, {"A-2", "Ecrou", "2.00"}, {"A-1", "Vis bis", "1.50"}};
const Lignes kAmendementVis = {{"A-2", "Ecrou", "2.00"}, {"A-1", "Vis bis", "1.50"}};

INSTANTIATE_TEST_SUITE_P(Cas, ClesRepetees,
                         ::testing::Values(
                             // The first A-1 deleted: the amendment's A-1 pairs with the master's
                             // first, the master's second is erased.
                             CasCleRepetee{"FirstOfTwoDeletedErasedShown",
                                           kMaitreVis,
                                           kAmendementVis,
                                           true,
                                           {{"A-2", "Ecrou", "2.00"},
                                            {"A-1", "Vis bis", "1.50"},
                                            {"A-1", "Vis bis", "1.50"}},
                                           {"UUU", "UGG", "MMM"},
                                           {{1, 0}, {0, 1}},
                                           {2},
                                           {},
                                           0,
                                           2,
                                           3},
                             CasCleRepetee{"FirstOfTwoDeletedErasedHidden",
                                           kMaitreVis,
                                           kAmendementVis,
                                           false,
                                           {{"A-2", "Ecrou", "2.00"}, {"A-1", "Vis bis", "1.50"}},
                                           {"UUU", "UGG"},
                                           {{1, 0}, {0, 1}},
                                           {2},
                                           {},
                                           0,
                                           2,
                                           3},
                             CasCleRepetee{"SecondAmendmentRowOfAKeyIsAdded",
                                           {{"A-1", "x"}, {"A-2", "y"}},
                                           {{"A-1", "x"}, {"A-2", "y"}, {"A-2", "y"}},
                                           false,
                                           {{"A-1", "x"}, {"A-2", "y"}, {"A-2", "y"}},
                                           {"UU", "UU", "TT"},
                                           {{0, 0}, {1, 1}},
                                           {},
                                           {2},
                                           2,
                                           0,
                                           0},
                             // Other keys between the rows of one key change nothing, nor does
                             // letter case; the third master row of k is left over.
                             CasCleRepetee{"RowsOfAKeyPairInOrderAcrossOtherKeys",
                                           {{"k", "1"}, {"j", "0"}, {"K", "2"}, {"k", "3"}},
                                           {{"j", "0"}, {"K", "1"}, {"k", "2"}},
                                           true,
                                           {{"j", "0"}, {"K", "1"}, {"k", "2"}, {"k", "3"}},
                                           {"UU", "GU", "GU", "MM"},
                                           {{1, 0}, {0, 1}, {2, 2}},
                                           {3},
                                           {},
                                           0,
                                           2,
                                           2},
                             // A key repeated the same number of times on both sides, its rows
                             // unchanged: nothing differs.
                             CasCleRepetee{"SameRepeatsOnBothSidesAreUnchanged",
                                           {{"k", "1"}, {"k", "2"}, {"z", "9"}},
                                           {{"z", "9"}, {"k", "1"}, {"k", "2"}},
                                           true,
                                           {{"z", "9"}, {"k", "1"}, {"k", "2"}},
                                           {"UU", "UU", "UU"},
                                           {{2, 0}, {0, 1}, {1, 2}},
                                           {},
                                           {},
                                           0,
                                           0,
                                           0}),
                         [](const auto& cas) { return std::string(cas.param.nom); });

// A large table 2 is compared in two halves on two threads: the partners
// must be those of one thread walking table 2 in order.
TEST(ClesRepeteesDeuxFils, HalvesPairAsOneWalkInOrder) {
    // 70000 rows over 5000 keys give each master key, K0 through K4999, exactly 14 rows.
    constexpr int kLignes = 70000;
    constexpr int kCles = 5000;
    Lignes maitre, amendement;
    for (int i = 0; i < kLignes; ++i) {
        maitre.push_back({"K" + std::to_string(i % kCles), std::to_string(i)});
        // The amendment walks the keys backwards and holds one row fewer of
        // some of them, one more of others.
        const int cle = (kLignes - 1 - i) % (kCles + 7);
        amendement.push_back({"k" + std::to_string(cle), std::to_string(i % 3 ? i : i + 1)});
    }
    const Table t1 = FaireTable(maitre);
    const Table t2 = FaireTable(amendement);
    struct Passe {
        TableauFinal final;
        BarreProgression barre;
        AppariementLignes appariement;
    };
    const auto comparer = [&](Passe& p) {
        // Each pass builds its own Comparateur over the same two tables, writing into its own
        // final table and bar.
        Comparateur c(t1, t2, 0, true, p.final, p.barre);
        c.ComparerParReferences("Non", "0", "NULL", "NULL", "NULL", "NULL");
        // The pairing is kept in the pass so it can be compared after the comparator is gone.
        p.appariement = c.Appariement;
    };
    Passe deuxFils;
    comparer(deuxFils);
    Passe unFil;
    unFil.barre.rafraichir = [](const BarreProgression&) {};  // keeps it on one thread
    // The second pass differs from the first only by the no-op rafraichir.
    comparer(unFil);

    EXPECT_TRUE(deuxFils.appariement.clesRepetees);
    EXPECT_EQ(deuxFils.appariement.paires, unFil.appariement.paires);
    EXPECT_EQ(deuxFils.appariement.seulsMaitre, unFil.appariement.seulsMaitre);
    EXPECT_EQ(deuxFils.appariement.seulsAmendement, unFil.appariement.seulsAmendement);
    EXPECT_EQ(Couleurs(deuxFils.final), Couleurs(unFil.final));
    EXPECT_EQ(Textes(deuxFils.final), Textes(unFil.final));

    // The k-th amendment row of a key holds the k-th master row of it.
    std::map<std::string, std::vector<int>> lignes1, lignes2;
    for (int i = 0; i < kLignes; ++i) {
        // Keys are respelled with an uppercase K so that both tables' spellings share one map
        // entry. Each list holds the row indices of one key in file order.
        lignes1["K" + std::string(t1.cell(0, i)).substr(1)].push_back(i);
        lignes2["K" + std::string(t2.cell(0, i)).substr(1)].push_back(i);
    }
    // Each row's rank among the rows of its key, counting from 0.
    std::map<int, int> rang1, rang2;
    for (const auto& [cle, lignes] : lignes1) {
        for (std::size_t r = 0; r < lignes.size(); ++r) {
            rang1[lignes[r]] = static_cast<int>(r);
        }
    }
    for (const auto& [cle, lignes] : lignes2) {
        for (std::size_t r = 0; r < lignes.size(); ++r) {
            rang2[lignes[r]] = static_cast<int>(r);
        }
    }
    // Every pair must join rows that have the same key and the same rank.
    for (const auto& [m, a] : deuxFils.appariement.paires) {
        ASSERT_EQ(t1.cell(0, m).substr(1), t2.cell(0, a).substr(1));
        ASSERT_EQ(rang1[m], rang2[a]) << m << " " << a;
    }
    // For each master key, the smaller of its two row counts is the number of pairs it can form.
    // That gives 4909 × 14 + 91 × 13 = 69909. The seven amendment-only keys are never visited
    // here.
    std::size_t tenus = 0;
    for (const auto& [cle, lignes] : lignes1) {
        const auto autre = lignes2.find(cle);
        tenus += std::min(lignes.size(), autre == lignes2.end() ? 0 : autre->second.size());
    }
    EXPECT_EQ(deuxFils.appariement.paires.size(), tenus);
    // Hence 70000 − 69909 = 91 master rows, those of K4909 through K4999, stay unpaired.
    EXPECT_EQ(deuxFils.appariement.paires.size() + deuxFils.appariement.seulsMaitre.size(),
              static_cast<std::size_t>(kLignes));
    // The final table has one row per amendment row, paired or added, plus the 91 appended master
    // rows: 70091 in all.
    EXPECT_EQ(deuxFils.final.rowCount(),
              kLignes + static_cast<int>(deuxFils.appariement.seulsMaitre.size()));
}

// Whether a key repeats is known from the pairing, in either table, however
// the key is spelled: it decides whether the repeated keys are listed.
TEST(ClesRepeteesDrapeau, EitherTableAnyCase) {
    // Whether Appariement.clesRepetees must come out set.
    struct Cas {
        const char* nom;
        Lignes maitre;
        Lignes amendement;
        bool repetee;
    };
    // "Master" repeats its key only through letter case. The last case repeats z/Z in the
    // amendment only, and the master has no row with that key.
    const Cas cas[] = {
        {"None", {{"a"}, {"b"}}, {{"b"}, {"c"}}, false},
        {"Master", {{"a"}, {"A"}}, {{"b"}}, true},
        {"AmendmentKeyOfTheMaster", {{"a"}}, {{"a"}, {"A"}}, true},
        {"AmendmentKeyOfItsOwn", {{"a"}}, {{"z"}, {"b"}, {"Z"}}, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Essai e(c.maitre, c.amendement);
        // Kept in a local so that Appariement can be read after the call.
        auto comparateur = e.comparateur();
        comparateur.ComparerParReferences("Non", "0", "NULL", "NULL", "NULL", "NULL");
        EXPECT_EQ(comparateur.Appariement.clesRepetees, c.repetee);
    }
}

TEST(ComparerParReferencesScope, ReferenceColumnOutsideTheScopeStillFormsTheKey) {
    Essai e({{"k1", "a"}, {"k2", "b"}}, {{"k2", "b"}, {"k1", "a"}});
    // A selection is {first column, first row, last column, last row}, as the selection test below
    // shows. With typeTri 1 and only column 1 selected, only that column reaches the final table.
    // The rows still pair by column 0 ("k2" with "k2"), so both show as unchanged, in table 2's
    // order.
    e.typeTri = 1;
    e.t1.setSelection({1, 0, 1, 1});
    e.t2.setSelection({1, 0, 1, 1});
    e.comparateur().ComparerParReferences("Non", "0", "NULL", "NULL", "NULL", "NULL");
    EXPECT_EQ(Textes(e.final), (Lignes{{"b"}, {"a"}}));
    EXPECT_EQ(Couleurs(e.final), (std::vector<std::string>{"U", "U"}));
}

// Table 1 has 250 keys and table 2 only "0". So 249 master rows are appended after the one paired
// row, making 250 final rows in master order; the last has key "249" and erased cells.
TEST(ComparerParReferencesGrowth, ManyAppendedRowsGrowTheTableInSteps) {
    Lignes t1;
    for (int i = 0; i < 250; ++i) {
        t1.push_back({std::to_string(i), "v"});
    }
    Essai e(t1, {{"0", "v"}});
    e.afficheSupprime = true;
    e.comparateur().ComparerParReferences("Non", "0", "NULL", "NULL", "NULL", "NULL");
    ASSERT_EQ(e.final.rowCount(), 250);
    EXPECT_EQ(e.final.texte(0, 249), "249");
    EXPECT_EQ(e.final.couleur(1, 249), CouleurCellule::Effacee);
    EXPECT_EQ(e.final.couleur(0, 0), CouleurCellule::Inchangee);
}

TEST(ComparerParReferencesErrors, InvalidReferenceWritesNoRow) {
    // Each text that is neither a column number nor "NULL" must throw ErreurReference. Lowercase
    // "null" and a signed fraction are included. No row may be written before the throw.
    for (const char* ref : {"x", "", "1.5", "2a", "null"}) {
        Essai e({{"a"}}, {{"a"}});
        EXPECT_THROW(
            e.comparateur().ComparerParReferences("Non", ref, "NULL", "NULL", "NULL", "NULL"),
            ErreurReference)
            << ref;
        EXPECT_EQ(e.final.rowCount(), 0) << ref;
    }
}

// "25" lies past the grid and "-3" before it, so both add empty text to the key. "+1" reads as
// column 1, whose "1" matches, so the rows pair and only the first cell is modified.
TEST(ComparerParReferencesErrors, FarAndNegativeColumnsContributeEmptyText) {
    Essai e({{"a", "1"}}, {{"b", "1"}});
    e.comparateur().ComparerParReferences("Non", "25", "-3", "+1", "NULL", "NULL");
    EXPECT_EQ(Couleurs(e.final), (std::vector<std::string>{"GU"}));
}

}  // namespace
}  // namespace velmora
