/*
 * Tests for ExporterTableauFinal, which writes the final table to Temp_Result.xls in a given
 * folder and drives the window through CrochetsExport callbacks: busy cursor, progress maximum and
 * positions, normal cursor, then a message. Fenetre records those calls in order, so each test can
 * compare the exact sequence and the texts shown. Each written workbook is read back with
 * LireAvecXlrd to check the sheet name, texts, fills and cell types. Other cases cover replacing
 * an earlier file, unwritable targets, a write cut short by a file-size limit, and losses beyond
 * the XLS limits. A last test checks that EcrireTableauFinal and EcrireTableauFinalXlsx keep file
 * permissions.
 */
#include "report/classeur/ExporterTableauFinal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "workbook/DossierTemporaire.h"
#include "workbook/LectureXlrd.h"

namespace velmora {
namespace {

using test::DossierTemporaire;
using test::LimiteTailleFichier;
using test::LireAvecXlrd;
using test::LireFichier;

// Records what the export asks of the window.
struct Fenetre {
    // Cursor, maximum and message calls as strings, compared whole against the expected order.
    std::vector<std::string> evenements;
    // Every progress position, kept apart from evenements so that long exports do not flood the
    // event list.
    std::vector<int> positions;
    // Each text passed to the message hook, in call order.
    std::vector<std::string> messages;

    // The lambdas capture this, so the Fenetre must outlive the hooks it returns; every test keeps
    // it alive for the whole export.
    CrochetsExport crochets() {
        CrochetsExport c;
        c.curseurOccupe = [this] { evenements.push_back("occupe"); };
        c.curseurNormal = [this] { evenements.push_back("normal"); };
        c.debutProgression = [this](int maximum) {
            evenements.push_back("maximum " + std::to_string(maximum));
        };
        c.progression = [this](int position) { positions.push_back(position); };
        c.message = [this](const std::string& texte) {
            evenements.push_back("message");
            messages.push_back(texte);
        };
        return c;
    }
};

// Every cell starts empty and untinted.
TableauFinal Tableau(int colonnes, int lignes) {
    TableauFinal t;
    t.resize(colonnes, lignes);
    return t;
}

TEST(ExporterTableauFinal, WritesTextsAndTintsToTempResult) {
    DossierTemporaire dossier;
    TableauFinal t = Tableau(4, 3);
    const std::string long_texte(20000, 'L');
    t.setTexte(0, 0, "Référence");
    t.setTexte(1, 0, "表格");
    // Date-like text must stay text; the cell-type loop at the end rejects anything but text or
    // filled blanks.
    t.setTexte(2, 0, "25/12/2007 14:05");
    t.setTexte(3, 0, long_texte);
    t.setTexte(0, 1, "ajoutée");
    t.setCouleur(0, 1, CouleurCellule::Ajoutee);
    t.setTexte(1, 1, "modifiée");
    t.setCouleur(1, 1, CouleurCellule::Modifiee);
    // This cell has a tint but no text, and is read back as an empty cell that keeps its fill.
    t.setCouleur(2, 1, CouleurCellule::Effacee);  // erased and left blank
    t.setTexte(3, 1, "inchangée");
    t.setCouleur(3, 1, CouleurCellule::Inchangee);
    // An impossible date, which must also be written as plain text.
    t.setTexte(0, 2, "31/02/2007");

    Fenetre fenetre;
    EXPECT_EQ(ExporterTableauFinal(t, dossier.chemin(), "francais", fenetre.crochets()),
              IssueExport::Terminee);
    // The maximum equals the row count (3). The normal cursor comes back before the message is
    // shown.
    EXPECT_EQ(fenetre.evenements,
              (std::vector<std::string>{"occupe", "maximum 3", "normal", "message"}));
    // One position per row (1, 2, 3), then 0 to reset the bar.
    EXPECT_EQ(fenetre.positions, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(fenetre.messages, std::vector<std::string>{"EXPORTATION TERMINEE"});
    // Only the final file remains, with no temporary file beside it.
    EXPECT_EQ(dossier.contenu(), std::set<std::string>{"Temp_Result.xls"});

    const auto feuilles = LireAvecXlrd(dossier / "Temp_Result.xls");
    ASSERT_EQ(feuilles.size(), 1u);
    const auto& f = feuilles[0];
    // The sheet name is the same whichever language is requested.
    EXPECT_EQ(f.nom, "Résultat Compare");
    // cellule takes row then column, the reverse of setTexte, so setTexte(2, 1, ...) is read back
    // as cellule(1, 2).
    EXPECT_EQ(f.cellule(0, 0).texte, "Référence");
    EXPECT_EQ(f.cellule(0, 1).texte, "表格");
    EXPECT_EQ(f.cellule(0, 2).texte, "25/12/2007 14:05");
    EXPECT_TRUE(f.cellule(0, 3).texte == long_texte);
    EXPECT_EQ(f.cellule(1, 0).remplissage, "008080");
    EXPECT_EQ(f.cellule(1, 1).remplissage, "808080");
    EXPECT_EQ(f.cellule(1, 2).remplissage, "800000");
    EXPECT_EQ(f.cellule(1, 2).texte, "");
    // "-" marks a cell with no fill: Inchangee adds none, just like untinted cells.
    EXPECT_EQ(f.cellule(1, 3).remplissage, "-");
    EXPECT_EQ(f.cellule(1, 3).texte, "inchangée");
    EXPECT_EQ(f.cellule(0, 0).remplissage, "-");
    EXPECT_EQ(f.cellule(2, 0).texte, "31/02/2007");
    for (const auto& [place, cellule] : f.cellules) {
        EXPECT_EQ(cellule.type == 1 || cellule.type == 6, true);  // texts and filled blanks only
    }
}

// When the output would have no text at (0,0), a single cell holding one space is written there.
TEST(ExporterTableauFinal, EmptyFirstCellGetsASingleBlank) {
    struct Cas {
        const char* nom;
        TableauFinal tableau;
    };
    TableauFinal premiereVide = Tableau(2, 2);
    premiereVide.setTexte(1, 1, "x");
    // Cases: no rows, no columns, and a table whose only text sits at column 1, row 1.
    for (const Cas& cas : {Cas{"sans_ligne", Tableau(3, 0)}, Cas{"sans_colonne", Tableau(0, 4)},
                           Cas{"premiere_cellule_vide", premiereVide}}) {
        SCOPED_TRACE(cas.nom);
        DossierTemporaire dossier;
        Fenetre fenetre;
        ExporterTableauFinal(cas.tableau, dossier.chemin(), "anglais", fenetre.crochets());
        EXPECT_EQ(fenetre.messages, std::vector<std::string>{"EXPORT COMPLETED"});
        const auto f = LireAvecXlrd(dossier / "Temp_Result.xls").at(0);
        EXPECT_EQ(f.nom, "Résultat Compare");
        EXPECT_EQ(f.cellule(0, 0).texte, " ");
    }
}

// The second, smaller export must replace the first file, not merge into it.
TEST(ExporterTableauFinal, ExportingAgainReplacesTheFile) {
    DossierTemporaire dossier;
    TableauFinal grand = Tableau(3, 3);
    grand.setTexte(2, 2, "premier");
    grand.setCouleur(2, 2, CouleurCellule::Modifiee);
    ExporterTableauFinal(grand, dossier.chemin(), "francais");
    TableauFinal petit = Tableau(1, 1);
    petit.setTexte(0, 0, "second");
    ExporterTableauFinal(petit, dossier.chemin(), "francais");

    EXPECT_EQ(dossier.contenu(), std::set<std::string>{"Temp_Result.xls"});
    const auto f = LireAvecXlrd(dossier / "Temp_Result.xls").at(0);
    // One cell only: "premier" and everything else from the 3x3 table is gone.
    EXPECT_EQ(f.cellules.size(), 1u);
    EXPECT_EQ(f.cellule(0, 0).texte, "second");
}

TEST(ExporterTableauFinal, AccessMessageNamesTheFullPath) {
    const std::filesystem::path cible = "/dossier/absent/Temp_Result.xls";
    // The path follows the heading with no separator, then CRLF and the advice.
    EXPECT_EQ(MessageAccesFichier(cible, "francais"),
              "Problème d'accès au fichier/dossier/absent/Temp_Result.xls\r\n"
              "Vérifiez qu'il ne soit pas ouvert par une autre application.");
    EXPECT_EQ(MessageAccesFichier(cible, "anglais"),
              "Problem file access/dossier/absent/Temp_Result.xls\r\n"
              "Make sure it is not open by another application.");
    // Language names are case-sensitive: "Anglais" is not matched and falls back to French.
    EXPECT_EQ(MessageAccesFichier(cible, "Anglais").rfind("Problème", 0), 0u);
}

// The target cannot be replaced: the access message, nothing written, and
// any previous file left as it was.
TEST(ExporterTableauFinal, UnwritableTargetGivesTheAccessMessage) {
    // Three ways to make the target impossible to replace.
    struct Cas {
        const char* nom;
        bool lectureSeule;     // the folder loses its write permission
        bool cibleRepertoire;  // Temp_Result.xls is a folder
        bool dossierAbsent;
    };
    for (const Cas& cas :
         {Cas{"dossier_absent", false, false, true}, Cas{"cible_repertoire", false, true, false},
          Cas{"dossier_lecture_seule", true, false, false}}) {
        SCOPED_TRACE(cas.nom);
        // Root ignores the missing write permission, so the read-only case would not fail.
        if (cas.lectureSeule && ::geteuid() == 0) {
            continue;  // root writes into read-only folders
        }
        DossierTemporaire dossier;
        // In the missing-folder case, the target's parent folder is never created.
        const auto ici = cas.dossierAbsent ? dossier / "absent" : dossier.chemin();
        const auto cible = ici / "Temp_Result.xls";
        std::string ancien;
        if (cas.cibleRepertoire) {
            std::filesystem::create_directory(cible);
        } else if (!cas.dossierAbsent) {
            TableauFinal t = Tableau(1, 1);
            t.setTexte(0, 0, "ancien");
            ExporterTableauFinal(t, ici, "francais");
            ancien = LireFichier(cible);
        }
        // Listing taken before the failure, to show that nothing was added or removed.
        const auto avant = dossier.contenu();
        // Write permission is removed only after the earlier file has been written.
        if (cas.lectureSeule) {
            std::filesystem::permissions(ici, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::remove);
        }
        Fenetre fenetre;
        TableauFinal nouveau = Tableau(1, 1);
        nouveau.setTexte(0, 0, "nouveau");
        EXPECT_EQ(ExporterTableauFinal(nouveau, ici, "anglais", fenetre.crochets()),
                  IssueExport::AccesRefuse);
        // Restored so that DossierTemporaire can delete the folder.
        if (cas.lectureSeule) {
            std::filesystem::permissions(ici, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
        }
        EXPECT_EQ(fenetre.messages,
                  std::vector<std::string>{MessageAccesFichier(cible, "anglais")});
        // No maximum and no positions: the failure stops the export before any progress. The
        // cursor is still restored before the message.
        EXPECT_EQ(fenetre.evenements, (std::vector<std::string>{"occupe", "normal", "message"}));
        EXPECT_TRUE(fenetre.positions.empty());
        EXPECT_EQ(dossier.contenu(), avant);
        // ancien stays empty in the missing-folder and directory cases, which have no earlier
        // file.
        if (!ancien.empty()) {
            EXPECT_EQ(LireFichier(cible), ancien);
        }
    }
}

// A write that fails part-way (the file-size limit) is not reported as done:
// the error names the file, the cursor comes back and the previous workbook
// stays in place.
TEST(ExporterTableauFinal, FailedWriteKeepsThePreviousWorkbook) {
    DossierTemporaire dossier;
    const auto cible = dossier / "Temp_Result.xls";
    TableauFinal petit = Tableau(1, 1);
    petit.setTexte(0, 0, "ancien");
    ExporterTableauFinal(petit, dossier.chemin(), "francais");
    const std::string ancien = LireFichier(cible);

    // 30000 texts, far more than the 32 KiB size limit below lets through.
    TableauFinal grand = Tableau(10, 3000);
    for (int r = 0; r < 3000; ++r) {
        for (int c = 0; c < 10; ++c) {
            grand.setTexte(c, r, "cellule " + std::to_string(r) + "," + std::to_string(c));
        }
    }
    Fenetre fenetre;
    std::string erreur;
    {
        // The limit lasts only for this block, so reading the results afterwards is not
        // restricted. It is asserted active, because without it the write would succeed and the
        // test would prove nothing.
        const LimiteTailleFichier limite(32 * 1024);
        ASSERT_TRUE(limite.active());
        // This failure arrives as a runtime_error, not through the message hook.
        try {
            ExporterTableauFinal(grand, dossier.chemin(), "francais", fenetre.crochets());
        } catch (const std::runtime_error& e) {
            erreur = e.what();
        }
    }

    EXPECT_NE(erreur.find(cible.string()), std::string::npos) << erreur;
    // "maximum 3000" shows the writing had begun. The cursor is restored, but no message is shown.
    EXPECT_EQ(fenetre.evenements, (std::vector<std::string>{"occupe", "maximum 3000", "normal"}));
    EXPECT_TRUE(fenetre.messages.empty());
    // The earlier bytes survive, and the listing shows no partial file left behind.
    EXPECT_EQ(LireFichier(cible), ancien);
    EXPECT_EQ(dossier.contenu(), std::set<std::string>{"Temp_Result.xls"});
}

// What the format cannot hold is written as far as it goes and said in the
// completion message instead of being dropped silently.
TEST(ExporterTableauFinal, LossesAreReportedInTheCompletionMessage) {
    DossierTemporaire dossier;
    // 65537 rows, one more than an XLS sheet holds.
    TableauFinal t = Tableau(1, 65537);
    // 40000 characters, beyond the 32767 that fit, so the text is cut.
    t.setTexte(0, 0, std::string(40000, 'x'));
    t.setTexte(0, 65535, "dernière");
    t.setTexte(0, 65536, "de trop");
    Fenetre fenetre;
    ExporterTableauFinal(t, dossier.chemin(), "anglais", fenetre.crochets());
    ASSERT_EQ(fenetre.messages.size(), 1u);
    EXPECT_EQ(fenetre.messages[0],
              "EXPORT COMPLETED\r\nRows beyond 65536 not exported: 1\r\n"
              "Texts truncated to 32767 characters: 1");
    // 65537 rows plus the closing 0 give 65538 positions, so the dropped row still advances the
    // bar.
    EXPECT_EQ(fenetre.positions.size(), 65538u);
    const auto f =
        LireAvecXlrd(dossier / "Temp_Result.xls", "--resume --cellule 0 0 0 --cellule 0 65535 0")
            .at(0);
    // The sheet ends at 65536 rows, and the last kept row, 65535, holds "dernière".
    EXPECT_EQ(f.lignes, 65536);
    EXPECT_EQ(f.cellule(65535, 0).texte, "dernière");
    EXPECT_EQ(f.cellule(0, 0).texte.size(), 32767u);

    // Calls MessageExportTermine directly to cover loss fields the export above does not trigger.
    BilanExport bilan;
    bilan.cellulesEnEchec = 2;
    bilan.remplissageInterrompu = "panne";
    EXPECT_EQ(MessageExportTermine(bilan, "francais"),
              "EXPORTATION TERMINEE\r\nCellules non écrites : 2\r\nRemplissage interrompu : panne");
}

// Writes to any file name, with no window hooks.
TEST(EcrireTableauFinal, WritesToTheGivenPathWithoutHooks) {
    DossierTemporaire dossier;
    TableauFinal t = Tableau(2, 1);
    t.setTexte(0, 0, "a");
    t.setTexte(1, 0, "b");
    t.setCouleur(1, 0, CouleurCellule::Effacee);
    // complet() holds because nothing was dropped or cut.
    const BilanExport bilan = EcrireTableauFinal(t, dossier / "result.xls");
    EXPECT_TRUE(bilan.complet());
    const auto f = LireAvecXlrd(dossier / "result.xls").at(0);
    EXPECT_EQ(f.cellule(0, 1).texte, "b");
    // Effacee gives the same fill here as in the tinted export above.
    EXPECT_EQ(f.cellule(0, 1).remplissage, "800000");
}

// Both workbook exports build their file under another name and rename it:
// the result takes the permissions of the file it replaces, and a new file
// those the umask leaves, not the owner-only mode of a temporary file.
TEST(EcrireTableauFinal, TheResultKeepsThePermissionsOfTheFileItReplaces) {
    using Ecrire = std::function<void(const TableauFinal&, const std::filesystem::path&)>;
    struct Cas {
        const char* nom;
        Ecrire ecrire;
    };
    const Cas exports[] = {
        {"xls", [](const TableauFinal& t, const auto& p) { EcrireTableauFinal(t, p, {}); }},
        {"xlsx", [](const TableauFinal& t, const auto& p) { EcrireTableauFinalXlsx(t, p, {}); }},
    };
    const auto mode = [](const std::filesystem::path& p) {
        struct stat s {};
        EXPECT_EQ(::stat(p.c_str(), &s), 0);
        // Masking with 07777 keeps the permission and special bits and drops the file-type bits.
        return s.st_mode & 07777;
    };
    TableauFinal t;
    t.resize(1, 1);
    t.setTexte(0, 0, "x");
    // Under umask 027 a new file gets 0666 & ~027 = 0640. The old mask is saved so it can be
    // restored.
    const mode_t masqueAvant = ::umask(027);
    for (const Cas& cas : exports) {
        SCOPED_TRACE(cas.nom);
        DossierTemporaire dossier;
        const auto nouveau = dossier / "nouveau";
        cas.ecrire(t, nouveau);
        // A new file takes the umask result, not a temporary file's owner-only mode.
        EXPECT_EQ(mode(nouveau), 0640u);

        const auto ancien = dossier / "ancien";
        cas.ecrire(t, ancien);
        // 0604 (others may read, the group may not) cannot come from umask 027, so after the
        // rewrite it can only have come from the replaced file.
        ASSERT_EQ(::chmod(ancien.c_str(), 0604), 0);
        cas.ecrire(t, ancien);
        EXPECT_EQ(mode(ancien), 0604u);
    }
    ::umask(masqueAvant);
}

}  // namespace
}  // namespace velmora
