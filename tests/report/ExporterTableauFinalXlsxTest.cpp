// The .xlsx export, read back by openpyxl and opened by LibreOffice: readers
// that are not ours.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "report/classeur/ExporterTableauFinal.h"
#include "workbook/DossierTemporaire.h"
#include "workbook/LectureXlrd.h"

namespace velmora {
namespace {

using test::DossierTemporaire;
using test::LimiteTailleFichier;
using test::LireAvecOpenpyxl;
using test::LireFichier;

TableauFinal Tableau(int colonnes, int lignes) {
    TableauFinal t;
    t.resize(colonnes, lignes);
    return t;
}

// The fixture of the .xls export's test, plus what only the streamed XML can
// get wrong: bytes that are not UTF-8, markup characters and a NUL.
TableauFinal TableauVarie() {
    TableauFinal t = Tableau(4, 4);
    t.setTexte(0, 0, "Référence");
    t.setTexte(1, 0, "表格");
    t.setTexte(2, 0, "25/12/2007 14:05");
    t.setTexte(3, 0, std::string(20000, 'L'));
    t.setTexte(0, 1, "ajoutée");
    t.setCouleur(0, 1, CouleurCellule::Ajoutee);
    t.setTexte(1, 1, "modifiée");
    t.setCouleur(1, 1, CouleurCellule::Modifiee);
    t.setCouleur(2, 1, CouleurCellule::Effacee);  // erased and left blank
    t.setTexte(3, 1, "inchangée");
    t.setCouleur(3, 1, CouleurCellule::Inchangee);
    t.setTexte(0, 2, "31/02/2007");
    t.setTexte(1, 2, "<a & b> \"c\"");
    t.setTexte(2, 2, std::string("nul\0x", 5));
    t.setTexte(3, 2, "caf\xE9");  // Latin-1, not UTF-8
    t.setTexte(0, 3, "  blancs  ");
    t.setTexte(1, 3, "😀 hors BMP");
    return t;
}

TEST(EcrireTableauFinalXlsx, OpenpyxlReadsTheTextsFillsAndSheetName) {
    DossierTemporaire dossier;
    const BilanExport bilan = EcrireTableauFinalXlsx(TableauVarie(), dossier / "r.xlsx");
    EXPECT_TRUE(bilan.complet());
    EXPECT_EQ(dossier.contenu(), std::set<std::string>{"r.xlsx"});

    const auto feuilles = LireAvecOpenpyxl(dossier / "r.xlsx");
    ASSERT_EQ(feuilles.size(), 1u);
    const auto& f = feuilles[0];
    EXPECT_EQ(f.nom, "Résultat Compare");
    struct Attendu {
        int ligne, colonne;
        const char* texte;
        const char* remplissage;
    };
    const Attendu attendus[] = {
        {0, 0, "Référence", "-"},
        {0, 1, "表格", "-"},
        {0, 2, "25/12/2007 14:05", "-"},  // a text, never a date
        {1, 0, "ajoutée", "008080"},
        {1, 1, "modifiée", "808080"},
        {1, 2, "", "800000"},
        {1, 3, "inchangée", "-"},
        {2, 0, "31/02/2007", "-"},
        {2, 1, "<a & b> \"c\"", "-"},
        {2, 2, "nul\xEF\xBF\xBDx", "-"},
        {2, 3, "caf\xEF\xBF\xBD", "-"},
        {3, 0, "  blancs  ", "-"},
        {3, 1, "😀 hors BMP", "-"},
    };
    for (const Attendu& a : attendus) {
        SCOPED_TRACE(std::to_string(a.ligne) + "," + std::to_string(a.colonne));
        EXPECT_EQ(f.cellule(a.ligne, a.colonne).texte, a.texte);
        EXPECT_EQ(f.cellule(a.ligne, a.colonne).remplissage, a.remplissage);
    }
    EXPECT_EQ(f.cellule(1, 2).type, 6);  // a blank carrying its fill
    EXPECT_TRUE(f.cellule(0, 3).texte == std::string(20000, 'L'));
    for (const auto& [place, cellule] : f.cellules) {
        EXPECT_TRUE(cellule.type == 1 || cellule.type == 6);  // texts and filled blanks only
    }
}

// Several final tables: one worksheet each, in order, every fill where its
// table has it (the styles part is shared by all the sheets).
TEST(EcrireTableauxFinalsXlsx, OneWorksheetForEachTable) {
    DossierTemporaire dossier;
    TableauFinal premier = Tableau(2, 2);
    premier.setTexte(0, 0, "a");
    premier.setTexte(1, 1, "effacée");
    premier.setCouleur(1, 1, CouleurCellule::Effacee);
    TableauFinal vide = Tableau(0, 0);
    TableauFinal troisieme = TableauVarie();
    const BilanExport bilan = EcrireTableauxFinalsXlsx(
        {{"Données", &premier}, {"Vide", &vide}, {"Varié", &troisieme}}, dossier / "r.xlsx");
    EXPECT_TRUE(bilan.complet());
    const auto feuilles = LireAvecOpenpyxl(dossier / "r.xlsx");
    ASSERT_EQ(feuilles.size(), 3u);
    EXPECT_EQ(feuilles[0].nom, "Données");
    EXPECT_EQ(feuilles[0].cellule(1, 1).texte, "effacée");
    EXPECT_EQ(feuilles[0].cellule(1, 1).remplissage, "800000");
    EXPECT_EQ(feuilles[1].nom, "Vide");
    EXPECT_EQ(feuilles[1].cellule(0, 0).texte, " ");
    EXPECT_EQ(feuilles[2].nom, "Varié");
    EXPECT_EQ(feuilles[2].cellule(1, 0).remplissage, "008080");
    EXPECT_EQ(feuilles[2].cellule(1, 1).remplissage, "808080");

    // Names a workbook cannot hold together are refused before any file.
    for (const std::vector<FeuilleExport>& refusees :
         {std::vector<FeuilleExport>{{"Nom", &premier}, {"NOM", &vide}},
          std::vector<FeuilleExport>{}, std::vector<FeuilleExport>{{"a/b", &premier}},
          // Characters XML cannot carry in the name's attribute.
          std::vector<FeuilleExport>{{"Bad\x01Name", &premier}},
          std::vector<FeuilleExport>{{"fin\xEF\xBF\xBF", &premier}}}) {
        EXPECT_THROW(EcrireTableauxFinalsXlsx(refusees, dossier / "x.xlsx"), std::invalid_argument);
    }
    EXPECT_EQ(dossier.contenu(), std::set<std::string>{"r.xlsx"});
}

TEST(EcrireTableauFinalXlsx, EmptyFirstCellGetsASingleBlank) {
    struct Cas {
        const char* nom;
        TableauFinal tableau;
    };
    TableauFinal premiereVide = Tableau(2, 2);
    premiereVide.setTexte(1, 1, "x");
    premiereVide.setCouleur(0, 0, CouleurCellule::Effacee);
    for (const Cas& cas : {Cas{"sans_ligne", Tableau(3, 0)}, Cas{"sans_colonne", Tableau(0, 4)},
                           Cas{"premiere_cellule_vide", premiereVide}}) {
        SCOPED_TRACE(cas.nom);
        DossierTemporaire dossier;
        EcrireTableauFinalXlsx(cas.tableau, dossier / "r.xlsx");
        const auto f = LireAvecOpenpyxl(dossier / "r.xlsx").at(0);
        EXPECT_EQ(f.nom, "Résultat Compare");
        EXPECT_EQ(f.cellule(0, 0).texte, " ");
    }
}

// Past the format's 1,048,576 rows and 16,384 columns cells are left out and
// counted, with the format's own limits in the message; over-long texts are
// cut at 32,767 characters, a character outside the BMP counting two.
TEST(EcrireTableauFinalXlsx, WhatTheFormatCannotHoldIsCounted) {
    DossierTemporaire dossier;
    TableauFinal large = Tableau(16385, 1);
    large.setTexte(0, 0, std::string(40000, 'x'));
    large.setTexte(1, 0, std::string(32766, 'y') + "😀");
    large.setTexte(16383, 0, "dernière colonne");
    large.setTexte(16384, 0, "de trop");
    const BilanExport bilanLarge = EcrireTableauFinalXlsx(large, dossier / "large.xlsx");
    EXPECT_EQ(MessageExportTermine(bilanLarge, "anglais"),
              "EXPORT COMPLETED\r\nColumns beyond 16384 not exported: 1\r\n"
              "Texts truncated to 32767 characters: 2");
    const auto l = LireAvecOpenpyxl(dossier / "large.xlsx",
                                    "--resume --cellule 0 0 0 --cellule 0 0 1 --cellule 0 0 16383")
                       .at(0);
    EXPECT_EQ(l.colonnes, 16384);
    EXPECT_EQ(l.cellule(0, 0).texte.size(), 32767u);
    EXPECT_TRUE(l.cellule(0, 1).texte == std::string(32766, 'y'));
    EXPECT_EQ(l.cellule(0, 16383).texte, "dernière colonne");

    TableauFinal haut = Tableau(2, 1048577);
    haut.setTexte(0, 0, "A1");
    haut.setTexte(0, 1048575, "dernière ligne");
    haut.setCouleur(1, 1048575, CouleurCellule::Ajoutee);
    haut.setTexte(0, 1048576, "de trop");
    int appels = 0;
    const BilanExport bilanHaut =
        EcrireTableauFinalXlsx(haut, dossier / "haut.xlsx", [&](int) { ++appels; });
    EXPECT_EQ(appels, 1048577 + 1);
    EXPECT_EQ(MessageExportTermine(bilanHaut, "francais"),
              "EXPORTATION TERMINEE\r\nLignes au-delà de 1048576 non exportées : 1");
    const auto h = LireAvecOpenpyxl(dossier / "haut.xlsx",
                                    "--resume --cellule 0 1048575 0 --cellule 0 1048575 1")
                       .at(0);
    EXPECT_EQ(h.lignes, 1048576);
    EXPECT_EQ(h.cellule(1048575, 0).texte, "dernière ligne");
    EXPECT_EQ(h.cellule(1048575, 1).remplissage, "008080");
}

// A target that cannot be replaced, or a write that fails part-way, throws
// an error naming the file and leaves the previous file and the folder as
// they were.
TEST(EcrireTableauFinalXlsx, FailureKeepsThePreviousFile) {
    struct Cas {
        const char* nom;
        bool cibleRepertoire;  // r.xlsx is a folder
        bool lectureSeule;     // the folder loses its write permission
        bool limiteTaille;     // the file-size limit stops the write
    };
    for (const Cas& cas : {Cas{"cible_repertoire", true, false, false},
                           Cas{"dossier_lecture_seule", false, true, false},
                           Cas{"ecriture_interrompue", false, false, true}}) {
        SCOPED_TRACE(cas.nom);
        if (cas.lectureSeule && ::geteuid() == 0) {
            continue;  // root writes into read-only folders
        }
        DossierTemporaire dossier;
        const auto cible = dossier / "r.xlsx";
        std::string ancien;
        if (cas.cibleRepertoire) {
            std::filesystem::create_directory(cible);
        } else {
            TableauFinal t = Tableau(1, 1);
            t.setTexte(0, 0, "ancien");
            EcrireTableauFinalXlsx(t, cible);
            ancien = LireFichier(cible);
        }
        const auto avant = dossier.contenu();
        TableauFinal grand = Tableau(10, 20000);
        for (int r = 0; r < 20000; ++r) {
            for (int c = 0; c < 10; ++c) {
                grand.setTexte(c, r, "cellule " + std::to_string(r * 7919 + c));
            }
        }
        if (cas.lectureSeule) {
            std::filesystem::permissions(dossier.chemin(), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::remove);
        }
        std::string erreur;
        {
            std::optional<LimiteTailleFichier> limite;
            if (cas.limiteTaille) {
                limite.emplace(64 * 1024);
                ASSERT_TRUE(limite->active());
            }
            try {
                EcrireTableauFinalXlsx(grand, cible);
            } catch (const std::runtime_error& e) {
                erreur = e.what();
            }
        }
        if (cas.lectureSeule) {
            std::filesystem::permissions(dossier.chemin(), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
        }
        EXPECT_EQ(erreur.rfind(cible.string() + ": ", 0), 0u) << erreur;
        EXPECT_EQ(dossier.contenu(), avant);
        if (!ancien.empty()) {
            EXPECT_EQ(LireFichier(cible), ancien);
        }
    }
}

// The cells are asked for while the file is compressed: whatever stops the
// caller part-way (here its progress callback) comes out as it was thrown,
// and the previous file and the folder stay as they were.
TEST(EcrireTableauFinalXlsx, AnExportStoppedPartWayLeavesNothing) {
    DossierTemporaire dossier;
    const auto cible = dossier / "r.xlsx";
    TableauFinal ancien = Tableau(1, 1);
    ancien.setTexte(0, 0, "ancien");
    EcrireTableauFinalXlsx(ancien, cible);
    const std::string avant = LireFichier(cible);

    TableauFinal grand = Tableau(8, 50000);
    for (int r = 0; r < 50000; ++r) {
        for (int c = 0; c < 8; ++c) {
            grand.setTexte(c, r, "cellule " + std::to_string(r * 7919 + c));
        }
    }
    struct Arret {
        int ligne;
    };
    for (const int ligneArret : {1, 30000, 50000}) {
        SCOPED_TRACE(ligneArret);
        int arreteA = 0;
        try {
            EcrireTableauFinalXlsx(grand, cible, [&](int ligne) {
                if (ligne == ligneArret) {
                    throw Arret{ligne};
                }
            });
        } catch (const Arret& a) {
            arreteA = a.ligne;
        }
        EXPECT_EQ(arreteA, ligneArret);
        EXPECT_EQ(dossier.contenu(), std::set<std::string>{"r.xlsx"});
        EXPECT_EQ(LireFichier(cible), avant);
    }
}

// LibreOffice opens what we write: its headless conversion to CSV (UTF-8,
// every text quoted, so a date-like text shows it stayed a text) gives back
// the texts. Skipped only where LibreOffice is not installed.
TEST(EcrireTableauFinalXlsx, LibreOfficeOpensTheWorkbook) {
    const char* soffice = "/usr/bin/soffice";
    if (::access(soffice, X_OK) != 0) {
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    }
    DossierTemporaire dossier;
    TableauFinal t = Tableau(3, 4);
    t.setTexte(0, 0, "Référence");
    t.setTexte(1, 0, "表格");
    t.setTexte(2, 0, "a;b");
    t.setTexte(0, 1, "ajoutée");
    t.setCouleur(0, 1, CouleurCellule::Ajoutee);
    t.setTexte(2, 1, "25/12/2007");
    // Control characters travel as _xHHHH_ escapes: a literal escape must
    // come back as it was, not as the character it names.
    t.setTexte(0, 2, "a\x01b");
    t.setTexte(1, 2, "_x0041_");
    t.setTexte(2, 2, "  x  ");
    // Characters XML cannot carry as they stand: U+FFFF and a vertical tab.
    t.setTexte(0, 3, "x\xEF\xBF\xBFy");
    t.setTexte(1, 3, "v\x0Bw");
    t.setTexte(2, 3, "tab\tulation");
    EcrireTableauFinalXlsx(t, dossier / "r.xlsx");

    // A profile of its own, so a LibreOffice the user has open is not
    // touched and no lock is shared between test runs.
    const std::string commande =
        "HOME='" + dossier.chemin().string() + "' " + soffice +
        " --headless --norestore -env:UserInstallation=file://" + dossier.chemin().string() +
        "/profil --convert-to 'csv:Text - txt - csv (StarCalc):59,34,76,1' --outdir '" +
        (dossier / "csv").string() + "' '" + (dossier / "r.xlsx").string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(commande.c_str()), 0) << commande;
    std::string csv = LireFichier(dossier / "csv" / "r.csv");
    while (!csv.empty() && (csv.back() == '\n' || csv.back() == '\r')) {
        csv.pop_back();
    }
    EXPECT_EQ(csv,
              "\"Référence\";\"表格\";\"a;b\"\n\"ajoutée\";;\"25/12/2007\"\n"
              "\"a\x01b\";\"_x0041_\";\"  x  \"\n"
              "\"x\xEF\xBF\xBFy\";\"v\x0Bw\";\"tab\tulation\"");
}

}  // namespace
}  // namespace velmora
