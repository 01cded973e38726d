// Columns paired by content when the scopes differ in width: the pairing
// itself, then what it changes for the three ways of pairing rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "TablesDeTest.h"
#include "compare/AppariementParContenu.h"
#include "compare/ComparaisonOptions.h"
#include "compare/EgaliteCellules.h"
#include "compare/PiloteComparaison.h"

namespace velmora {
namespace {

using test::Couleurs;
using test::FaireTable;
using test::Lignes;
using test::Textes;
using Issue = ColonnesParContenu::Issue;

// A price list: a header row, then `n` articles (Code, Article, Famille,
// Prix, Stock), A to E.
Lignes Catalogue(int n) {
    const char* const familles[] = {"fruits", "legumes", "epicerie", "boissons", "frais"};
    Lignes l = {{"Code", "Article", "Famille", "Prix", "Stock"}};
    for (int i = 1; i <= n; ++i) {
        l.push_back({"P" + std::to_string(1000 + i), "article " + std::to_string(i),
                     familles[i % 5], std::to_string(i * 37 % 900) + "." + std::to_string(i % 10),
                     std::to_string(i * 13 % 97)});
    }
    return l;
}

// Column `colonne` inserted with `enTete` over texts no other column holds.
Lignes Inserer(Lignes l, std::size_t colonne, const std::string& enTete) {
    for (std::size_t r = 0; r < l.size(); ++r) {
        l[r].insert(l[r].begin() + static_cast<std::ptrdiff_t>(colonne),
                    r == 0 ? enTete : enTete + "-" + std::to_string(r * 7));
    }
    return l;
}

Lignes Supprimer(Lignes l, std::size_t colonne) {
    for (auto& ligne : l) {
        ligne.erase(ligne.begin() + static_cast<std::ptrdiff_t>(colonne));
    }
    return l;
}

Lignes Echanger(Lignes l, std::size_t a, std::size_t b) {
    for (auto& ligne : l) {
        std::swap(ligne[a], ligne[b]);
    }
    return l;
}

Lignes Remplacer(Lignes l, std::size_t colonne, const std::string& enTete) {
    for (std::size_t r = 0; r < l.size(); ++r) {
        l[r][colonne] = r == 0 ? enTete : "nouveau " + std::to_string(r);
    }
    return l;
}

// The final columns as pairs of letters, master's first, "-" for none.
std::string Decrire(const AppariementColonnes& a) {
    std::string d;
    for (std::size_t k = 0; k < a.colonnes1.size(); ++k) {
        d += k ? " " : "";
        d += a.colonnes1[k] < 0 ? "-" : LettresDe(a.colonnes1[k]);
        d += a.colonnes2[k] < 0 ? "-" : LettresDe(a.colonnes2[k]);
    }
    return d;
}

ColonnesParContenu Apparier(const Lignes& a, const Lignes& b) {
    const Table t1 = FaireTable(a);
    const Table t2 = FaireTable(b);
    Perimetre p1, p2;
    PerimetresDe(t1, t2, 0, p1, p2);
    return ApparierParContenu(t1, p1, t2, p2, nullptr, {});
}

struct CasAppariement {
    const char* nom;
    Lignes t1;
    Lignes t2;
    Issue issue;
    const char* colonnes;
};

class AppariementParContenu_ : public ::testing::TestWithParam<CasAppariement> {};

TEST_P(AppariementParContenu_, Colonnes) {
    const CasAppariement& c = GetParam();
    const ColonnesParContenu r = Apparier(c.t1, c.t2);
    EXPECT_EQ(r.issue, c.issue);
    EXPECT_EQ(Decrire(r.colonnes), c.colonnes);
}

Lignes SansEnTete(Lignes l) {
    l.erase(l.begin());
    return l;
}

Lignes LignesRetournees(Lignes l) {
    std::reverse(l.begin() + 1, l.end());
    return l;
}

const Lignes kCatalogue = Catalogue(40);

INSTANTIATE_TEST_SUITE_P(
    Cas, AppariementParContenu_,
    ::testing::Values(CasAppariement{"InsereeAuMilieu", kCatalogue,
                                     Inserer(kCatalogue, 2, "Remise"), Issue::Appariees,
                                     "AA BB -C CD DE EF"},
                      CasAppariement{"SupprimeeAuDebut", kCatalogue, Supprimer(kCatalogue, 0),
                                     Issue::Appariees, "BA CB DC ED A-"},
                      // Position already pairs them: the result of pairing by position.
                      CasAppariement{"AjouteeALaFin", kCatalogue, Inserer(kCatalogue, 5, "Remise"),
                                     Issue::PasMieux, "AA BB CC DD EE -F"},
                      CasAppariement{"MemeLargeur", kCatalogue, Echanger(kCatalogue, 1, 2),
                                     Issue::NonTente, "AA BB CC DD EE"},
                      // In order only: of two swapped columns one pairs, the other is
                      // erased and added.
                      CasAppariement{"EchangeesEtInseree", kCatalogue,
                                     Echanger(Inserer(kCatalogue, 1, "Remise"), 4, 5),
                                     Issue::Appariees, "AA -B BC CD -E DF E-"},
                      // Rows in another order: the texts of a column are the same.
                      CasAppariement{"LignesRetournees", kCatalogue,
                                     Inserer(LignesRetournees(kCatalogue), 1, "Remise"),
                                     Issue::Appariees, "AA -B BC CD DE EF"},
                      CasAppariement{"SansLigneEnTete", SansEnTete(kCatalogue),
                                     SansEnTete(Inserer(kCatalogue, 3, "Remise")), Issue::Appariees,
                                     "AA BB CC -D DE EF"},
                      // Between two paired columns, one column a side pairs by position
                      // though nothing of it is left (Article rewritten and renamed); one
                      // column of the master alone is erased.
                      CasAppariement{"EntreDeuxPaires", kCatalogue,
                                     Supprimer(Remplacer(kCatalogue, 1, "Libelle"), 3),
                                     Issue::Appariees, "AA BB CC ED D-"},
                      // Headers alone pair two rows.
                      CasAppariement{"EnTetes",
                                     {{"Id", "Nom"}, {"1", "a"}},
                                     {{"Id", "Ville", "Nom"}, {"2", "Lyon", "b"}},
                                     Issue::Appariees,
                                     "AA -B BC"},
                      CasAppariement{"AmendementVide", {{"a", "b"}}, {}, Issue::PasMieux, "AA B-"}),
    [](const auto& ligne) { return std::string(ligne.param.nom); });

TEST(AppariementParContenu, PlusLargeQueLaBorne) {
    Lignes a(2, std::vector<std::string>(kColonnesParContenuMax, "x"));
    const Lignes b = Supprimer(a, 0);
    EXPECT_EQ(Apparier(a, b).issue, Issue::PasMieux);
    a = Inserer(a, 0, "y");
    const ColonnesParContenu r = Apparier(a, Supprimer(b, 0));
    EXPECT_EQ(r.issue, Issue::TropLarge);
    EXPECT_EQ(r.colonnes.Paires().size(), static_cast<std::size_t>(kColonnesParContenuMax - 2));
}

// The case and blank options read the texts as the comparison does.
TEST(AppariementParContenu, TextesNormalises) {
    Lignes b = Inserer(kCatalogue, 1, "Remise");
    for (std::size_t r = 1; r < b.size(); ++r) {
        for (std::size_t c = 2; c < b[r].size(); ++c) {
            std::transform(b[r][c].begin(), b[r][c].end(), b[r][c].begin(),
                           [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
            b[r][c] = " " + b[r][c] + " ";
        }
    }
    Lignes a = SansEnTete(kCatalogue);
    b = SansEnTete(b);
    const Table t1 = FaireTable(a);
    const Table t2 = FaireTable(b);
    Perimetre p1, p2;
    PerimetresDe(t1, t2, 0, p1, p2);
    EXPECT_EQ(ApparierParContenu(t1, p1, t2, p2, nullptr, {}).issue, Issue::PasMieux);
    const EgaliteCellules egalite(true, true, std::nullopt, ',');
    const ColonnesParContenu r = ApparierParContenu(t1, p1, t2, p2, &egalite, {});
    EXPECT_EQ(r.issue, Issue::Appariees);
    EXPECT_EQ(Decrire(r.colonnes), "AA -B BC CD DE EF");
}

// ------------------------------------------------------------------------
// Through the driver.

ModeComparaison Mode(const std::string& ref1 = "", bool aligner = false) {
    ModeComparaison mode;
    if (!ref1.empty()) {
        mode.EntreeTableau = "Reference";
        mode.Ref1 = ref1;
    }
    mode.Options.AlignerLignes = aligner;
    return mode;
}

struct Resultat {
    TableauFinal final;
    BilanComparaison bilan;
};

Resultat Comparer(const ModeComparaison& mode, const Lignes& a, const Lignes& b) {
    const Table t1 = FaireTable(a);
    const Table t2 = FaireTable(b);
    Resultat r;
    BarreProgression barre;
    ComparerAvecOptions(mode, t1, t2, 0, false, ',', r.final, barre, r.bilan);
    return r;
}

// Counts of each verdict in the final table's columns `colonnes`.
std::string Compter(const TableauFinal& f, std::vector<int> colonnes) {
    std::string lettres;
    for (const std::string& ligne : Couleurs(f)) {
        for (const int c : colonnes) {
            lettres += ligne[static_cast<std::size_t>(c)];
        }
    }
    std::string d;
    for (const char l : std::string("TGMU.")) {
        d += std::string(1, l) + std::to_string(std::count(lettres.begin(), lettres.end(), l));
    }
    return d;
}

// The amendment appends a column: every kind of pairing gives what it gave
// when the columns were always paired by position.
TEST(ComparaisonColonnesParContenu, ColonneAjouteeALaFinCommeParPosition) {
    Lignes b = Inserer(kCatalogue, 5, "Remise");
    b[3][1] = "autre";
    std::swap(b[5], b[9]);
    b.erase(b.begin() + 12);
    for (const ModeComparaison& mode : {Mode(), Mode("", true), Mode("0")}) {
        SCOPED_TRACE(mode.EntreeTableau + (mode.Options.AlignerLignes ? " aligned" : ""));
        const Resultat r = Comparer(mode, kCatalogue, b);
        EXPECT_FALSE(r.bilan.colonnesParContenu);
        const Table t1 = FaireTable(kCatalogue);
        const Table t2 = FaireTable(b);
        TableauFinal attendu;
        BarreProgression barre;
        ExecuterComparaison(mode, t1, t2, 0, false, attendu, barre);
        EXPECT_EQ(Textes(r.final), Textes(attendu));
        EXPECT_EQ(Couleurs(r.final), Couleurs(attendu));
    }
}

// A column inserted in the middle, the rows also inserted, moved and edited:
// every row finds its partner, the new column is added and only the edited
// cells are modified, whichever way rows are paired.
TEST(ComparaisonColonnesParContenu, ColonneInsereeAuMilieu) {
    Lignes b = Inserer(kCatalogue, 2, "Remise");
    b[4][1] = "article modifie";  // Article, master B
    b[20][4] = "999.9";           // Prix, master D
    for (const ModeComparaison& mode : {Mode(), Mode("", true), Mode("0")}) {
        SCOPED_TRACE(mode.EntreeTableau + (mode.Options.AlignerLignes ? " aligned" : ""));
        const Resultat r = Comparer(mode, kCatalogue, b);
        EXPECT_TRUE(r.bilan.colonnesParContenu);
        EXPECT_EQ(Decrire(r.bilan.colonnes), "AA BB -C CD DE EF");
        EXPECT_EQ(r.bilan.appariement.paires.size(), kCatalogue.size());
        EXPECT_EQ(Compter(r.final, {2}), "T41G0M0U0.0");
        EXPECT_EQ(Compter(r.final, {0, 1, 3, 4, 5}), "T0G2M0U203.0");
        EXPECT_EQ(r.final.texte(4, 20), "999.9");
        EXPECT_EQ(r.bilan.resume.cellulesModifiees, 2);
    }
}

// --keys names master columns: the key (master B) is read in its partner
// (amendment C), rows in any order; --ignore-columns names master columns
// too (D, the prices: the amendment's E).
TEST(ComparaisonColonnesParContenu, ClesEtColonnesIgnoreesDuMaitre) {
    Lignes b = LignesRetournees(Inserer(kCatalogue, 1, "Remise"));
    b[7][4] = "1.5";  // a price
    b[9][5] = "0";    // a stock
    ModeComparaison mode = Mode("1");
    Resultat r = Comparer(mode, kCatalogue, b);
    ASSERT_TRUE(r.bilan.colonnesParContenu);
    EXPECT_EQ(r.bilan.appariement.paires.size(), kCatalogue.size());
    EXPECT_EQ(r.bilan.resume.cellulesModifiees, 2);
    mode.Options.ColonnesIgnorees = "D";
    r = Comparer(mode, kCatalogue, b);
    EXPECT_EQ(r.bilan.resume.cellulesModifiees, 1);
    EXPECT_EQ(r.bilan.colonnesIgnorees, std::vector<int>{4});  // the amendment's E
}

// A key column that pairing by content leaves alone keeps the columns paired
// by position, the key reading the amendment's column of the same letter.
TEST(ComparaisonColonnesParContenu, CleSansPartenaireGardeLaPosition) {
    const Lignes b = Supprimer(kCatalogue, 2);
    EXPECT_TRUE(Comparer(Mode(), kCatalogue, b).bilan.colonnesParContenu);
    const Resultat r = Comparer(Mode("2"), kCatalogue, b);
    EXPECT_FALSE(r.bilan.colonnesParContenu);
    EXPECT_EQ(Decrire(r.bilan.colonnes), "AA BB CC DD E-");
}

}  // namespace
}  // namespace velmora
