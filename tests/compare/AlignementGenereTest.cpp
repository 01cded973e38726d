// Pairing quality of the row alignment on generated edit scripts: rows
// deleted, inserted and moved, one cell to a third of the cells of some rows
// changed, exact duplicate rows in the master.

#include <gtest/gtest.h>

#include <string>

#include "ScriptEditions.h"
#include "compare/AlignementLignes.h"
#include "compare/ComparaisonOptions.h"

namespace velmora {
namespace {

using test::CasGenere;
using test::ParametresScript;
using test::ScoreAppariement;

// The name becomes the test suffix through the lambda at the end of INSTANTIATE_TEST_SUITE_P.
struct CasScript {
    const char* nom;
    ParametresScript parametres;
};

class AlignementGenere : public ::testing::TestWithParam<CasScript> {};

// Each script runs with seeds 1 to 4. The scores are summed and the thresholds checked once on the
// total, so one seed's misses are weighed against all pairs.
TEST_P(AlignementGenere, PrecisionAndRecallOfTruePairs) {
    ScoreAppariement total;
    for (unsigned graine = 1; graine <= 4; ++graine) {
        ParametresScript p = GetParam().parametres;
        p.graine = graine;
        const CasGenere cas = test::GenererCas(p);
        // The scope covers the whole table: all rows and all columns of each side.
        const Perimetre p1{0, cas.maitre.rowCount(), 0, cas.maitre.columnCount()};
        const Perimetre p2{0, cas.amendement.rowCount(), 0, cas.amendement.columnCount()};
        const AlignementLignes r = AlignerLignes(cas.maitre, p1, cas.amendement, p2, nullptr);
        // An empty replis means no gap fell back to pairing by position.
        EXPECT_TRUE(r.replis.empty()) << "seed " << graine;
        // Noter compares the amendment-to-master pairing with the pairs the generator knows to be
        // true.
        total += test::Noter(cas, r.partenaire2);
    }
    EXPECT_GE(total.precision(), 0.995) << total.justes << " of " << total.proposees;
    EXPECT_GE(total.rappel(), 0.99) << total.justes << " of " << total.vraies;
}

// The arguments follow the column order shown in the table of cases below.
ParametresScript Script(int lignes, int colonnes, double supprimees, double inserees,
                        double deplacees, double modifiees, double doublons) {
    ParametresScript p;
    p.lignes = lignes;
    p.colonnes = colonnes;
    p.supprimees = supprimees;
    p.inserees = inserees;
    p.deplacees = deplacees;
    p.modifiees = modifiees;
    p.doublons = doublons;
    return p;
}

// A column inserted in the middle of the amendment: the whole comparison
// pairs the columns by content first, then the rows.
TEST(AlignementGenereColonne, ColumnInsertedInTheMiddleLosesNoPair) {
    ScoreAppariement total;
    for (unsigned graine = 1; graine <= 3; ++graine) {
        ParametresScript p;
        p.lignes = 1500;
        p.colonneInseree = true;
        p.deplaceesModifiees = 0.5;
        p.graine = graine;
        const CasGenere cas = test::GenererCas(p);
        ModeComparaison mode;
        mode.Options.AlignerLignes = true;
        TableauFinal final;
        BarreProgression barre;
        BilanComparaison bilan;
        ComparerAvecOptions(mode, cas.maitre, cas.amendement, 0, true, '.', final, barre, bilan,
                            false);
        // The result is rebuilt in the same shape as AlignementLignes::partenaire2: for each
        // amendment row, its master row or -1. This lets Noter score both tests alike.
        std::vector<int> partenaire2(static_cast<std::size_t>(cas.amendement.rowCount()), -1);
        for (const auto& [a, b] : bilan.appariement.paires) {
            partenaire2[static_cast<std::size_t>(b)] = a;
        }
        total += test::Noter(cas, partenaire2);
    }
    EXPECT_GE(total.precision(), 0.995) << total.justes << " of " << total.proposees;
    EXPECT_GE(total.rappel(), 0.99) << total.justes << " of " << total.vraies;
}

// Works on a copy of the parameters, so that fields Script does not take, such as lignesVides, can
// be set inline.
template <typename F>
ParametresScript Avec(ParametresScript p, F&& changer) {
    changer(p);
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, AlignementGenere,
    ::testing::Values(
        //                                 rows  cols  del   ins   move  mod   dup
        CasScript{"FewEdits", Script(3000, 8, 0.01, 0.01, 0.005, 0.02, 0.02)},
        CasScript{"UsualEdits", Script(3000, 8, 0.05, 0.05, 0.02, 0.10, 0.03)},
        CasScript{"HeavyEdits", Script(2000, 10, 0.15, 0.15, 0.05, 0.30, 0.03)},
        CasScript{"ManyDuplicates", Script(2000, 6, 0.05, 0.05, 0.02, 0.10, 0.25)},
        CasScript{"EveryRowModified", Script(1500, 9, 0.05, 0.05, 0.0, 1.0, 0.0)},
        CasScript{"NarrowRows", Script(2000, 3, 0.05, 0.05, 0.02, 0.10, 0.03)},
        CasScript{"WideRows", Script(500, 52, 0.05, 0.05, 0.02, 0.10, 0.03)},
        CasScript{"MovedAndEdited", Avec(Script(3000, 8, 0.03, 0.03, 0.05, 0.05, 0.02),
                                         [](ParametresScript& p) { p.deplaceesModifiees = 1.0; })},
        CasScript{"EmptyRows", Avec(Script(3000, 8, 0.03, 0.03, 0.03, 0.10, 0.02),
                                    [](ParametresScript& p) { p.lignesVides = 0.05; })},
        CasScript{"EveryRowModifiedWithNearDuplicates",
                  Avec(Script(2000, 6, 0.02, 0.02, 0.0, 1.0, 0.0),
                       [](ParametresScript& p) { p.presqueDoublons = 3; })}),
    [](const auto& ligne) { return std::string(ligne.param.nom); });

}  // namespace
}  // namespace velmora
