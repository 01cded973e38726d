#include "compare/AlignementLignes.h"
#include "compare/AlignementOutils.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TablesDeTest.h"
#include "compare/EgaliteCellules.h"

namespace velmora {
namespace {

using test::FaireTable;
using test::Lignes;

Perimetre Tout(const Table& t) {
    return {0, t.rowCount(), 0, t.columnCount()};
}

// The final order as "m:a" items, "-" for no row, 0-based scope rows.
std::string Ordre(const AlignementLignes& r) {
    std::string s;
    for (const PaireLignes& p : r.ordre) {
        if (!s.empty()) {
            s += ' ';
        }
        s += (p.ligne1 < 0 ? "-" : std::to_string(p.ligne1)) + ":" +
             (p.ligne2 < 0 ? "-" : std::to_string(p.ligne2));
    }
    return s;
}

struct CasAlignement {
    const char* nom;
    Lignes maitre;
    Lignes amendement;
    std::string ordre;
    std::vector<PaireLignes> deplacees;
};

class Aligner : public ::testing::TestWithParam<CasAlignement> {};

TEST_P(Aligner, PairsRowsInFinalOrder) {
    const auto& c = GetParam();
    const Table t1 = FaireTable(c.maitre);
    const Table t2 = FaireTable(c.amendement);
    const AlignementLignes r = AlignerLignes(t1, Tout(t1), t2, Tout(t2), nullptr);
    EXPECT_EQ(Ordre(r), c.ordre);
    EXPECT_EQ(r.deplacees, c.deplacees);
    EXPECT_TRUE(r.replis.empty());
    // The partner tables agree with the final order.
    for (const PaireLignes& p : r.ordre) {
        if (p.ligne1 >= 0) {
            EXPECT_EQ(r.partenaire1[static_cast<std::size_t>(p.ligne1)], p.ligne2);
        }
        if (p.ligne2 >= 0) {
            EXPECT_EQ(r.partenaire2[static_cast<std::size_t>(p.ligne2)], p.ligne1);
        }
    }
}

const Lignes kPrix = {{"Article", "Prix"}, {"pomme", "1.20"}, {"poire", "2.10"},
                      {"kiwi", "0.80"},    {"figue", "3.00"}, {"datte", "4.50"}};

INSTANTIATE_TEST_SUITE_P(
    Cas, Aligner,
    ::testing::Values(CasAlignement{"Identical", kPrix, kPrix, "0:0 1:1 2:2 3:3 4:4 5:5", {}},
                      CasAlignement{"InsertedRowNearTheTop",
                                    kPrix,
                                    {{"Article", "Prix"},
                                     {"pomme", "1.20"},
                                     {"mangue", "5.00"},
                                     {"poire", "2.10"},
                                     {"kiwi", "0.80"},
                                     {"figue", "3.00"},
                                     {"datte", "4.50"}},
                                    "0:0 1:1 -:2 2:3 3:4 4:5 5:6",
                                    {}},
                      // An erased row follows the row paired above it, before that gap's
                      // added rows.
                      CasAlignement{"ErasedThenAddedInOneGap",
                                    kPrix,
                                    {{"Article", "Prix"},
                                     {"pomme", "1.20"},
                                     {"mangue", "5.00"},
                                     {"kiwi", "0.80"},
                                     {"figue", "3.00"},
                                     {"datte", "4.50"}},
                                    "0:0 1:1 2:- -:2 3:3 4:4 5:5",
                                    {}},
                      CasAlignement{"ErasedFirstRowGoesOnTop",
                                    kPrix,
                                    {{"pomme", "1.20"},
                                     {"poire", "2.10"},
                                     {"kiwi", "0.80"},
                                     {"figue", "3.00"},
                                     {"datte", "4.50"}},
                                    "0:- 1:0 2:1 3:2 4:3 5:4",
                                    {}},
                      CasAlignement{
                          "ModifiedRowPairsBySimilarityPastAnInsertedOne",
                          {{"a", "1", "x", "p"}, {"b", "2", "y", "q"}, {"c", "3", "z", "r"}},
                          {{"a", "1", "x", "p"},
                           {"NEW", "9", "w", "s"},
                           {"b", "2", "y", "CHANGED"},
                           {"c", "3", "z", "r"}},
                          "0:0 -:1 1:2 2:3",
                          {}},
                      // Two cells of four equal is half: paired; one of four is not.
                      CasAlignement{"HalfTheCellsIsEnough",
                                    {{"k", "k"}, {"a", "b", "c", "d"}, {"z", "z"}},
                                    {{"k", "k"}, {"a", "b", "C", "D"}, {"z", "z"}},
                                    "0:0 1:1 2:2",
                                    {}},
                      CasAlignement{"LessThanHalfIsNotAPair",
                                    {{"k", "k"}, {"a", "b", "c", "d"}, {"z", "z"}},
                                    {{"k", "k"}, {"a", "B", "C", "D"}, {"z", "z"}},
                                    "0:0 1:- -:1 2:2",
                                    {}},
                      // Cells empty on both sides do not count: one equal of three, not
                      // three of five.
                      CasAlignement{"EmptyCellsOnBothSidesDoNotCount",
                                    {{"k"}, {"a", "", "", "b", "c"}, {"z"}},
                                    {{"k"}, {"a", "", "", "B", "C"}, {"z"}},
                                    "0:0 1:- -:1 2:2",
                                    {}},
                      CasAlignement{"RowMovedUnchangedIsPairedWithItsOriginal",
                                    kPrix,
                                    {{"Article", "Prix"},
                                     {"poire", "2.10"},
                                     {"kiwi", "0.80"},
                                     {"figue", "3.00"},
                                     {"pomme", "1.20"},
                                     {"datte", "4.50"}},
                                    "0:0 2:1 3:2 4:3 1:4 5:5",
                                    {{1, 4}}},
                      CasAlignement{"DuplicateRowInserted",
                                    {{"h"}, {"x"}, {"x"}, {"y"}, {"z"}},
                                    {{"h"}, {"x"}, {"x"}, {"x"}, {"y"}, {"z"}},
                                    "0:0 1:1 2:2 -:3 3:4 4:5",
                                    {}},
                      CasAlignement{"DuplicateRowErased",
                                    {{"h"}, {"x"}, {"x"}, {"x"}, {"y"}},
                                    {{"h"}, {"x"}, {"x"}, {"y"}},
                                    "0:0 1:1 2:2 3:- 4:3",
                                    {}},
                      // Cells are hashed as a tuple: ab|c is not a|bc.
                      CasAlignement{"CellsAreNotJoined",
                                    {{"h", "h"}, {"ab", "c"}, {"t", "t"}},
                                    {{"h", "h"}, {"a", "bc"}, {"t", "t"}},
                                    "0:0 1:- -:1 2:2",
                                    {}},
                      CasAlignement{"EmptyTables", {{""}}, {{""}}, "0:0", {}}),
    [](const auto& ligne) { return std::string(ligne.param.nom); });

TEST(AlignementOutils, LongestRunAndBestOrderedPairs) {
    // One longest strictly increasing run of 3, 1, 2, 5, 4: 1, 2, 4 (or 5).
    const std::vector<int> valeurs = {3, 1, 2, 5, 4};
    const std::vector<int> suite = PlusLongueSuite(valeurs);
    ASSERT_EQ(suite.size(), 3u);
    for (std::size_t k = 1; k < suite.size(); ++k) {
        EXPECT_LT(suite[k - 1], suite[k]);
        EXPECT_LT(valeurs[static_cast<std::size_t>(suite[k - 1])],
                  valeurs[static_cast<std::size_t>(suite[k])]);
    }
    EXPECT_TRUE(PlusLongueSuite({}).empty());

    // Scores of 3 x 4 pairs, -1 forbidden: the crossing pair (0, 3) worth 9
    // loses to (0, 0) + (1, 1) + (2, 3) worth 10.
    const int notes[3][4] = {{4, -1, -1, 9}, {-1, 3, -1, -1}, {-1, -1, -1, 3}};
    const auto note = [&](int x, int y) { return notes[x][y]; };
    using Paires = std::vector<std::pair<int, int>>;
    EXPECT_EQ(MeilleuresPaires(3, 4, 4, note), (Paires{{0, 0}, {1, 1}, {2, 3}}));
    // Transposed (the longer side first) the same pairs come back swapped.
    EXPECT_EQ(MeilleuresPaires(4, 3, 4, [&](int x, int y) { return notes[y][x]; }),
              (Paires{{0, 0}, {1, 1}, {3, 2}}));
    // Worth 20, (0, 3) wins when every pair is weighed, but a band of 1 (0
    // counts as 1) weighs only pairs near the diagonal, out of its reach.
    const auto autre = [&](int x, int y) { return x == 0 && y == 3 ? 20 : notes[x][y]; };
    EXPECT_EQ(MeilleuresPaires(3, 4, 4, autre), (Paires{{0, 3}}));
    EXPECT_EQ(MeilleuresPaires(3, 4, 1, autre), (Paires{{0, 0}, {1, 1}, {2, 3}}));
    EXPECT_EQ(MeilleuresPaires(3, 4, 0, autre), (Paires{{0, 0}, {1, 1}, {2, 3}}));
    EXPECT_TRUE(MeilleuresPaires(0, 3, 2, note).empty());
}

TEST(AlignerAvecOptions, NormalisedTextsAnchorAndToleranceCountsOnlyInSimilarity) {
    // Upper-cased, the swapped rows are equal: one pairs in order, the other
    // as moved. 10.00 against 10.04 is equal within the tolerance, so the
    // third row pairs by similarity (2 of 3 cells), though it is no anchor.
    const Table t1 =
        FaireTable({{"alpha", "1"}, {"beta", "2"}, {"g", "x", "10.00"}, {"omega", "9"}});
    const Table t2 =
        FaireTable({{"BETA", "2"}, {"ALPHA", "1"}, {"G", "y", "10.04"}, {"OMEGA", "9"}});
    const EgaliteCellules casse(true, false, std::string("0.05"), ',');
    const AlignementLignes r = AlignerLignes(t1, Tout(t1), t2, Tout(t2), &casse);
    EXPECT_EQ(Ordre(r), "1:0 0:1 2:2 3:3");
    EXPECT_EQ(r.deplacees.size(), 1u);

    const EgaliteCellules octets(false, false, std::nullopt, ',');
    const AlignementLignes brut = AlignerLignes(t1, Tout(t1), t2, Tout(t2), &octets);
    EXPECT_EQ(brut.partenaire1[2], -1);
}

TEST(AlignerAvecOptions, ScopesAreReadFromTheirFirstRowAndColumn) {
    // The scopes skip a title row and a column of row labels; positions are
    // counted inside them.
    const Table t1 = FaireTable({{"titre"}, {"L1", "a", "1"}, {"L2", "b", "2"}, {"L3", "c", "3"}});
    const Table t2 = FaireTable({{"L1", "a", "1"}, {"L2", "c", "3"}});
    const AlignementLignes r =
        AlignerLignes(t1, Perimetre{1, 4, 1, 3}, t2, Perimetre{0, 2, 1, 3}, nullptr);
    EXPECT_EQ(Ordre(r), "0:0 1:- 2:1");
}

TEST(AlignerGrandsEcarts, ColumnOfUniqueCellsCutsAGapWithoutEqualRows) {
    // Every row modified (its last cell), one row inserted at the top: no
    // equal row at all, a gap too large to weigh whole; the unique first
    // column pairs it.
    Lignes a, b{{"new", "n", "n"}};
    for (int i = 0; i < 400; ++i) {
        a.push_back({"id" + std::to_string(i), "same", "old"});
        b.push_back({"id" + std::to_string(i), "same", "new"});
    }
    const Table t1 = FaireTable(a);
    const Table t2 = FaireTable(b);
    const AlignementLignes r = AlignerLignes(t1, Tout(t1), t2, Tout(t2), nullptr);
    EXPECT_TRUE(r.replis.empty());
    EXPECT_EQ(r.partenaire2[0], -1);
    for (int i = 0; i < 400; ++i) {
        EXPECT_EQ(r.partenaire1[static_cast<std::size_t>(i)], i + 1);
    }
}

TEST(AlignerGrandsEcarts, BandFindsPairsNearTheDiagonal) {
    // No unique cell in any column: the band pairs the shifted rows.
    Lignes a, b{{"zz", "zz"}};
    for (int i = 0; i < 300; ++i) {
        a.push_back({std::to_string(i % 3), "v", "old"});
        b.push_back({std::to_string(i % 3), "v", "new"});
    }
    const Table t1 = FaireTable(a);
    const Table t2 = FaireTable(b);
    const AlignementLignes r = AlignerLignes(t1, Tout(t1), t2, Tout(t2), nullptr);
    EXPECT_TRUE(r.replis.empty());
    int bien = 0;
    for (int i = 0; i < 300; ++i) {
        bien += r.partenaire1[static_cast<std::size_t>(i)] == i + 1;
    }
    EXPECT_EQ(bien, 300);
}

TEST(AlignerGrandsEcarts, PathologicalGapFallsBackToPositionAndIsReported) {
    Lignes a{{"head", "h", "h"}}, b{{"head", "h", "h"}};
    for (int i = 0; i < 50; ++i) {
        a.push_back({"x", "y", std::to_string(i)});
        b.push_back({"x", "y", std::to_string(i + 1000)});
    }
    b.push_back({"x", "y", "extra"});
    a.push_back({"tail", "t", "t"});
    b.push_back({"tail", "t", "t"});
    const Table t1 = FaireTable(a);
    const Table t2 = FaireTable(b);
    LimitesAlignement serrees;
    serrees.grillePleine = 10;
    serrees.bandeMax = 10;
    const AlignementLignes r = AlignerLignes(t1, Tout(t1), t2, Tout(t2), nullptr, serrees);
    ASSERT_EQ(r.replis.size(), 1u);
    EXPECT_EQ(r.replis[0], (RepliPosition{1, 51, 1, 52}));
    EXPECT_EQ(r.partenaire1[1], 1);
    EXPECT_EQ(r.partenaire1[50], 50);
    EXPECT_EQ(r.partenaire2[51], -1);
    EXPECT_EQ(r.partenaire1[51], 52);

    // Within the default limits the same gap is weighed: 2 of 3 cells equal.
    const AlignementLignes large = AlignerLignes(t1, Tout(t1), t2, Tout(t2), nullptr);
    EXPECT_TRUE(large.replis.empty());
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// Staff rows "Agent i", "Service i % 7", a salary; master row `copie` is a
// copy of row `source` with its salary raised by 1,000, and the amendment
// raises every salary by 1,000: amendment row `source` then equals master
// row `copie` exactly, a lone equal row far from its place.
struct Personnel {
    Table maitre, amendement;
};
Personnel PersonnelAugmente(int lignes, int source, int copie) {
    test::Lignes m, a;
    for (int i = 0; i < lignes; ++i) {
        const std::vector<std::string> agent = {"Agent " + std::to_string(i),
                                                "Service " + std::to_string(i % 7)};
        m.push_back({agent[0], agent[1], std::to_string(20000 + i)});
        a.push_back({agent[0], agent[1], std::to_string(21000 + i)});
    }
    m[static_cast<std::size_t>(copie)] = m[static_cast<std::size_t>(source)];
    m[static_cast<std::size_t>(copie)][2] = std::to_string(21000 + source);
    return {FaireTable(m), FaireTable(a)};
}

TEST(AlignerSansEffondrement, ANearCopyOutOfPlaceCostsOnlyItsOwnRow) {
    for (const auto& [lignes, source, copie] :
         {std::tuple{1000, 101, 701}, std::tuple{1000, 900, 5}, std::tuple{60, 10, 40}}) {
        const Personnel p = PersonnelAugmente(lignes, source, copie);
        const AlignementLignes r =
            AlignerLignes(p.maitre, Tout(p.maitre), p.amendement, Tout(p.amendement), nullptr);
        int justes = 0;
        for (int i = 0; i < lignes; ++i) {
            justes += i != copie && r.partenaire1[static_cast<std::size_t>(i)] == i;
        }
        EXPECT_EQ(justes, lignes - 1) << lignes << " rows, copy of " << source << " at " << copie;
        EXPECT_EQ(r.partenaire1[static_cast<std::size_t>(copie)], -1);
        EXPECT_TRUE(r.deplacees.empty());
    }
}

const Lignes kStock = {{"ref", "article", "prix", "stock"}, {"A1", "vis", "0.10", "500"},
                       {"A2", "ecrou", "0.05", "800"},      {"A3", "rondelle", "0.02", "900"},
                       {"A4", "cheville", "0.08", "300"},   {"A5", "equerre", "1.90", "40"},
                       {"A6", "charniere", "3.45", "25"},   {"A7", "joint", "0.30", "150"}};

INSTANTIATE_TEST_SUITE_P(
    Deplacements, Aligner,
    ::testing::Values(
        // A2 moved to the end and its price changed: paired, and moved.
        CasAlignement{"MovedAndEdited",
                      kStock,
                      {kStock[0],
                       kStock[1],
                       kStock[3],
                       kStock[4],
                       kStock[5],
                       kStock[6],
                       kStock[7],
                       {"A2", "ecrou", "0.06", "800"}},
                      "0:0 1:1 3:2 4:3 5:4 6:5 7:6 2:7",
                      {{2, 7}}},
        // Two rows swapped, one edited: one of them is the moved one.
        CasAlignement{"SwappedAndEdited",
                      kStock,
                      {kStock[0],
                       kStock[1],
                       kStock[2],
                       kStock[3],
                       kStock[5],
                       {"A4", "cheville", "0.09", "300"},
                       kStock[6],
                       kStock[7]},
                      "0:0 1:1 2:2 3:3 5:4 4:5 6:6 7:7",
                      {{5, 4}}},
        // A block holding an empty row moved to the top (as long as the rows
        // it passed: either counts as the moved one). Empty rows pair, and
        // never count as moved.
        CasAlignement{"EmptyRowInsideAMovedBlock",
                      {kStock[0], kStock[1], kStock[2], kStock[3], {}, kStock[4], kStock[5]},
                      {kStock[3], {}, kStock[4], kStock[0], kStock[1], kStock[2], kStock[5]},
                      "3:0 4:1 5:2 0:3 1:4 2:5 6:6",
                      {{3, 0}, {5, 2}}},
        // Sorted by price: the empty rows, first in the sort, pair too (with
        // either empty row: they are alike).
        CasAlignement{"SortedTableWithEmptyRows",
                      {kStock[1], {}, kStock[2], kStock[3], {}, kStock[4]},
                      {{}, {}, kStock[3], kStock[2], kStock[4], kStock[1]},
                      "4:0 1:1 3:2 2:3 5:4 0:5",
                      {{3, 2}, {0, 5}}}),
    [](const auto& ligne) { return std::string(ligne.param.nom); });

TEST(AlignerAvecOptions, OptionsDecideWhichMovedRowsAreEqual) {
    // A row moved to the end whose cells differ only as the options allow
    // pairs as moved; without the options it is erased and added, being no
    // more than half equal.
    struct Cas {
        const char* nom;
        std::vector<std::string> deplacee;
        EgaliteCellules egalite;
    };
    const std::vector<std::string> original = {"A-17", "Vis inox", "2100.00", "Lyon"};
    Cas cas[] = {
        {"tolerance", {"A-17 ", "Vis inox", "2100.001", "LYON "}, {true, true, "0.01", ','}},
        {"case", {"a-17", "VIS INOX", "2100.00", "lyon"}, {true, false, std::nullopt, ','}},
        {"blanks", {"A-17 ", "Vis  inox", "2100.00", " Lyon"}, {false, true, std::nullopt, ','}},
    };
    for (Cas& c : cas) {
        Lignes m{{"h1", "h2", "h3", "h4"}, original};
        Lignes a{{"h1", "h2", "h3", "h4"}};
        for (int i = 0; i < 6; ++i) {
            const std::string n = std::to_string(i);
            m.push_back({"B-" + n, "piece " + n, n + ".50", "Paris"});
            a.push_back(m.back());
        }
        a.push_back(c.deplacee);
        // Differ in every cell but one beside the one moved, so that
        // similarity alone would pair nothing else with it.
        const Table t1 = FaireTable(m);
        const Table t2 = FaireTable(a);
        const AlignementLignes r = AlignerLignes(t1, Tout(t1), t2, Tout(t2), &c.egalite);
        EXPECT_EQ(r.partenaire1[1], 7) << c.nom;
        EXPECT_EQ(r.deplacees, (std::vector<PaireLignes>{{1, 7}})) << c.nom;
        const AlignementLignes brut = AlignerLignes(t1, Tout(t1), t2, Tout(t2), nullptr);
        EXPECT_EQ(brut.partenaire1[1], -1) << c.nom;
    }
}

TEST(AlignerAvecOptions, NumbersWithinToleranceAnchorRowsOnTheirOtherCells) {
    // Every amount rewritten within the tolerance and one row inserted near
    // the top: rows still pair in order, none moved.
    Lignes m, a{{"new", "n", "1"}};
    for (int i = 0; i < 300; ++i) {
        m.push_back({"id" + std::to_string(i), "x", std::to_string(i) + ".00"});
        a.push_back({"id" + std::to_string(i), "x", std::to_string(i) + ".001"});
    }
    const Table t1 = FaireTable(m);
    const Table t2 = FaireTable(a);
    const EgaliteCellules tolerance(false, false, std::string("0.01"), ',');
    const AlignementLignes r = AlignerLignes(t1, Tout(t1), t2, Tout(t2), &tolerance);
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(r.partenaire1[static_cast<std::size_t>(i)], i + 1) << i;
    }
    EXPECT_TRUE(r.deplacees.empty());
}

}  // namespace
}  // namespace velmora
