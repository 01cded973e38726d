// Rows paired by alignment out of order: a difference, counted in the
// summary line, the report and the exit status, marked in the text view, the
// diff CSV and the page; --ignore-order makes them plain paired rows.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Parametres.h"
#include "app/VariablesEnvironnement.h"
#include "cli/DossierLigneCommande.h"
#include "compare/PiloteComparaison.h"
#include "modes/CreationBaseModes.h"
#include "modes/MagasinModes.h"
#include "modes/TDataModule1.h"
#include "report/CsvDiff.h"
#include "report/EcritureHtml.h"
#include "report/VueTexte.h"

namespace velmora {
namespace {

// figue, the master's last row, comes first in the amendment; nothing else
// changed.
const char* const kMaitre = "Article,Prix\npomme,1.20\npoire,2.10\nkiwi,0.80\nfigue,3.00\n";
// Aligned, figue pairs with master row 5 though it sits at row 2, counting the header as row 1:
// the one move the cases below expect, matching the report's [[5, 2]].
const char* const kAmendement = "Article,Prix\nfigue,3.00\npomme,1.20\npoire,2.10\nkiwi,0.80\n";

// Adds to the shared folder a fixed environment and the two tables as m.csv and a.csv, so outputs
// compared byte for byte do not depend on the terminal or locale of the run.
class LignesDeplacees : public test::DossierLigneCommande {
protected:
    void SetUp() override {
        DossierLigneCommande::SetUp();
        // Points the executable's folder at the test's folder, where
        // IgnoreOrderOnlyWhereRowsAreAligned creates the mode base that its --mode options use.
        DefinirDossierExecutable(dossier_);
        // A width of 200 columns keeps the text view's lines, such as kVue's, from depending on
        // the terminal.
        env_.definir("COLUMNS", "200");
        env_.definir("LC_ALL", "C.UTF-8");
        // Variables that commonly decide colouring are removed, so whether output is coloured does
        // not follow the shell the tests are started from.
        env_.retirer("NO_COLOR");
        env_.retirer("GIT_PAGER_IN_USE");
        env_.retirer("TERM");
        maitre_ = Fichier("m.csv", kMaitre);
        amendement_ = Fichier("a.csv", kAmendement);
    }
    void TearDown() override {
        // The executable's folder is reset before the base class removes the test's folder, so no
        // later test looks for files in a deleted folder.
        DefinirDossierExecutable({});
        DossierLigneCommande::TearDown();
    }
    // The command's output and exit status, run in the test's folder.
    std::pair<std::string, int> Shell(const std::string& ligne) const {
        // The parentheses make the redirection cover the whole line: HtmlPage joins two commands
        // with ';', and without them only the last command's errors would reach the returned text.
        return DossierLigneCommande::Shell("(" + ligne + ") 2>&1");
    }

    test::VariablesEnvironnement env_;
    std::string maitre_;
    std::string amendement_;
};

// Text view of the aligned case: '>' in the margin marks figue as moved, with no arrow since no
// cell changed, and '...' closes the rows shown.
const std::string kVue =
    "   A        B\n"
    "   Article  Prix\n"
    ">  figue    3.00\n"
    "   pomme    1.20\n"
    "   poire    2.10\n"
    "...\n";

TEST_F(LignesDeplacees, CountedInTheSummaryAndTheExitStatus) {
    struct Cas {
        const char* nom;
        std::vector<std::string> options;
        std::string amendement;
        int statut;
        std::string sortie;
    };
    // Status 1 wherever a difference is counted, moves included, and 0 otherwise. By position each
    // data row meets another article, so 4 rows x 2 columns differ, giving 8 modified; by key A
    // each article finds its own row.
    const Cas cas[] = {
        {"aligned",
         {"--align", "--format", "text"},
         amendement_,
         1,
         kVue + "final table: 5 rows x 2 columns; 0 added, 0 modified, 0 erased, 1 moved\n"},
        {"aligned, summary",
         {"--align"},
         amendement_,
         1,
         "final table: 5 rows x 2 columns; 0 added, 0 modified, 0 erased, 1 moved\n"},
        // Said even when nothing moved, so that the line's form follows the
        // options alone.
        {"aligned, nothing moved",
         {"--align"},
         maitre_,
         0,
         "final table: 5 rows x 2 columns; 0 added, 0 modified, 0 erased, 0 moved\n"},
        // The order ignored, a moved row is a plain paired row.
        {"order ignored",
         {"--align", "--ignore-order", "--format", "text"},
         amendement_,
         0,
         "final table: 5 rows x 2 columns; 0 added, 0 modified, 0 erased\n"},
        // Other pairings say nothing of moves, as before.
        {"position",
         {},
         amendement_,
         1,
         "final table: 5 rows x 2 columns; 0 added, 8 modified, 0 erased\n"},
        {"key",
         {"--keys", "A"},
         amendement_,
         0,
         "final table: 5 rows x 2 columns; 0 added, 0 modified, 0 erased\n"},
        {"all sheets",
         {"--align", "--all-sheets"},
         amendement_,
         1,
         "== worksheet \"m.csv\" with \"a.csv\"\n"
         "final table: 5 rows x 2 columns; 0 added, 0 modified, 0 erased, 1 moved\n"
         "all worksheets: 1 compared (0 only in MASTER, 0 only in AMENDMENT); 0 added, 0 "
         "modified, 0 erased, 1 moved\n"},
        {"all sheets, order ignored",
         {"--align", "--all-sheets", "--ignore-order"},
         amendement_,
         0,
         "== worksheet \"m.csv\" with \"a.csv\"\n"
         "final table: 5 rows x 2 columns; 0 added, 0 modified, 0 erased\n"
         "all worksheets: 1 compared (0 only in MASTER, 0 only in AMENDMENT); 0 added, 0 "
         "modified, 0 erased\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::vector<std::string> arguments = c.options;
        arguments.push_back(maitre_);
        arguments.push_back(c.amendement);
        EXPECT_EQ(Executer(arguments), c.statut);
        EXPECT_EQ(out_.str(), c.sortie);
        EXPECT_EQ(err_.str(), "");
    }
    // Other changes still count with the order ignored.
    const std::string autre = Fichier("b.csv", "Article,Prix\nfigue,3.00\npomme,1.25\n");
    // b.csv moves figue, changes pomme's price and lacks poire and kiwi: these alone give status
    // 1, and with the order ignored the summary carries no moved count at all.
    EXPECT_EQ(Executer({"--ignore-order", "--align", maitre_, autre}), 1);
    EXPECT_EQ(out_.str().find("moved"), std::string::npos) << out_.str();
}

TEST_F(LignesDeplacees, ReportCountsThemBesideTheList) {
    const std::string rapport = (dossier_ / "r.json").string();
    EXPECT_EQ(Executer({"--align", "--report", rapport, maitre_, amendement_}), 1);
    // Rows are numbered from 1 with the header as row 1, so [[5, 2]] pairs master row 5 with
    // amendment row 2.
    EXPECT_NE(Lire(rapport).find(",\n \"moved_rows\": 1,\n \"moved\": [[5, 2]],\n"),
              std::string::npos)
        << Lire(rapport);
    // The order ignored: none counted, the alignment's pairs still listed.
    EXPECT_EQ(Executer({"--align", "--ignore-order", "--report", rapport, maitre_, amendement_}),
              0);
    // With the order ignored the count drops to 0 but the alignment's pair stays listed, and the
    // status is 0.
    EXPECT_NE(Lire(rapport).find(",\n \"moved_rows\": 0,\n \"moved\": [[5, 2]],\n"),
              std::string::npos)
        << Lire(rapport);
    EXPECT_EQ(Executer({"--report", rapport, maitre_, amendement_}), 1);
    EXPECT_EQ(Lire(rapport).find("moved"), std::string::npos);
}

TEST_F(LignesDeplacees, DiffCsvMarksThemWithAColon) {
    const std::string sortie = (dossier_ / "d.csv").string();
    // The diff CSV's first column holds each row's mark: ':' for the moved row, empty for the
    // header and for unchanged rows; lines end in CRLF.
    EXPECT_EQ(Executer({"--align", "--csv-format", "diff", "-o", sortie, maitre_, amendement_}), 1);
    EXPECT_EQ(Lire(sortie),
              ",Article,Prix\r\n:,figue,3.00\r\n,pomme,1.20\r\n,poire,2.10\r\n,kiwi,0.80\r\n");
    EXPECT_EQ(Executer({"--align", "--ignore-order", "--csv-format", "diff", "-o", sortie, maitre_,
                        amendement_}),
              0);
    EXPECT_EQ(Lire(sortie),
              ",Article,Prix\r\n,figue,3.00\r\n,pomme,1.20\r\n,poire,2.10\r\n,kiwi,0.80\r\n");
}

// The page counts and marks them in the language of the regional settings;
// the moved row is among the changed rows. Pages of other pairings are as
// they were.
TEST_F(LignesDeplacees, HtmlPage) {
    struct Cas {
        const char* langue;
        const char* options;
        std::vector<std::string> attendus;
        std::vector<std::string> absents;
    };
    // Aligned, the moved row counts among the 5 unchanged rows and as 1 moved, is shown as a
    // changed row with its '>' escaped as &gt;, and the page gains a legend and a .d style; with
    // the order ignored or rows paired by key none of these appear.
    const Cas cas[] = {
        {"en_GB.UTF-8",
         "--align",
         {"<tr><th>Unchanged</th><td>5</td><td></td></tr>\n"
          "<tr><th>Moved</th><td>1</td><td></td></tr>\n",
          "<tr class=\"c\"><th class=\"n d\" title=\"Moved row\">&gt; 2</th><td "
          "class=\"u\">figue</td>",
          "<tr><th class=\"n\">3</th>", "<span class=\"d\"></span>Moved row (&gt;)</div></div>\n",
          ".d{background:"},
         {}},
        {"fr_FR.UTF-8",
         "--align",
         {"<tr><th>Déplacées</th><td>1</td><td></td></tr>\n",
          "<th class=\"n d\" title=\"Ligne déplacée\">&gt; 2</th>", "Ligne déplacée (&gt;)"},
         {}},
        {"en_GB.UTF-8",
         "--align --ignore-order",
         {"<tr><th class=\"n\">2</th>"},
         {"Moved", "class=\"n d\"", ".d{", "class=\"c\""}},
        {"en_GB.UTF-8", "--keys A", {"<tr><th class=\"n\">2</th>"}, {"Moved", ".d{"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.langue) + " " + c.options);
        // LC_ALL is emptied so that LANG alone picks the page's language; unlike Executer, the
        // executable runs as a child process.
        const auto [sortie, statut] =
            Shell(std::string("LC_ALL= LANG=") + c.langue + " " + VELMORA_COMPARE + " " +
                  c.options + " -o r.html m.csv a.csv");
        EXPECT_LE(statut, 1) << sortie;
        const std::string page = Lire(dossier_ / "r.html");
        for (const std::string& attendu : c.attendus) {
            EXPECT_NE(page.find(attendu), std::string::npos) << attendu << "\n" << page;
        }
        for (const std::string& absent : c.absents) {
            EXPECT_EQ(page.find(absent), std::string::npos) << absent << "\n" << page;
        }
    }
    // Read by an HTML parser: the marked row is well formed and changed.
    const auto [lue, statut] = Shell(std::string("LC_ALL= LANG=C ") + VELMORA_COMPARE +
                                     " --align -o r.html m.csv a.csv; /usr/bin/python3 " +
                                     SOURCE_DIR + "/tests/cli/page_html.py r.html");
    // The script reads the page as HTML: the moved row must come right after the header with the
    // 'c' of its class, and nothing it prints may mention an error.
    EXPECT_EQ(statut, 0) << lue;
    EXPECT_NE(lue.find("row 1 | u:Article | u:Prix\nrow > 2 c | u:figue | u:3.00\nrow 3 | "),
              std::string::npos)
        << lue;
    EXPECT_EQ(lue.find("error"), std::string::npos) << lue;
}

TEST_F(LignesDeplacees, IgnoreOrderOnlyWhereRowsAreAligned) {
    // Creates a mode base in the test's folder, then stores three modes: aligned, aligned with the
    // order ignored, and the default mode, which pairs by position.
    CreerBaseModes(dossier_ / "Comp.qnr", {});
    {
        TDataModule1 module(dossier_);
        ModeComparaison aligne;
        aligne.Options.AlignerLignes = true;
        EnregistrerModeSous(module, "Aligné", aligne);
        aligne.Options.IgnorerOrdre = true;
        EnregistrerModeSous(module, "Aligné sans ordre", aligne);
        EnregistrerModeSous(module, "Par position", ModeComparaison{});
    }
    struct Refus {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::string sansAlignement =
        "--ignore-order: only with --align (rows paired by position or by key have no order "
        "to ignore)";
    // Each refusal gives status 2, the message on err_ after the program's prefix, and nothing on
    // out_; rows paired by key count as not aligned, as does a stored mode that does not align.
    const Refus refus[] = {
        {{"--ignore-order", maitre_, amendement_}, sansAlignement},
        {{"--ignore-order", "--keys", "A", maitre_, amendement_}, sansAlignement},
        {{"--align", "--ignore-order=yes", maitre_, amendement_}, "--ignore-order: takes no value"},
        {{"--mode", "Par position", "--ignore-order", maitre_, amendement_},
         "--ignore-order: the mode 'Par position' does not align rows, so they have no order to "
         "ignore"},
    };
    for (const Refus& r : refus) {
        SCOPED_TRACE(r.message);
        EXPECT_EQ(Executer(r.arguments), 2);
        EXPECT_EQ(err_.str(), "velmora-compare: " + r.message + "\n");
        EXPECT_EQ(out_.str(), "");
    }

    // A stored mode that aligns: its own flag, or the option laid over it.
    const std::string avec =
        "final table: 5 rows x 2 columns; 0 added, 0 modified, 0 erased, 1 moved\n";
    const std::string sans = "final table: 5 rows x 2 columns; 0 added, 0 modified, 0 erased\n";
    // The flag from the stored mode and --ignore-order laid over an aligned mode give the same
    // summary; only a counted move gives status 1.
    const std::pair<std::vector<std::string>, std::string> stockes[] = {
        {{"--mode", "Aligné"}, avec},
        {{"--mode", "Aligné sans ordre"}, sans},
        {{"--mode", "Aligné", "--ignore-order"}, sans},
    };
    for (const auto& [options, ligne] : stockes) {
        SCOPED_TRACE(options[1]);
        std::vector<std::string> arguments = options;
        arguments.push_back(maitre_);
        arguments.push_back(amendement_);
        EXPECT_EQ(Executer(arguments), ligne == avec ? 1 : 0);
        EXPECT_EQ(out_.str(), ligne);
    }
    EXPECT_EQ(Executer({"--help"}), 0);
    EXPECT_NE(out_.str().find("--ignore-order"), std::string::npos);
}

// Builds a table as wide as its first row, setting cells by column then row; an empty list makes
// at() throw, and a row shorter than the first leaves its last cells as the table made them.
Table Grille(const std::vector<std::vector<std::string>>& lignes) {
    Table t(static_cast<int>(lignes.at(0).size()), static_cast<int>(lignes.size()));
    for (std::size_t r = 0; r < lignes.size(); ++r) {
        for (std::size_t c = 0; c < lignes[r].size(); ++c) {
            t.setCell(static_cast<int>(c), static_cast<int>(r), lignes[r][c]);
        }
    }
    return t;
}

// A moved row that was also edited: marked moved, its changed cells shown
// as any modified row's; counted both moved and modified. The rows are
// marked by hand, so that this holds whatever pairs them.
TEST(LigneDeplaceeModifiee, MarkedMovedWithItsChangesShown) {
    const Table t1 = Grille({{"k", "v"}, {"a", "1"}, {"b", "2"}, {"c", "3"}});
    const Table t2 = Grille({{"k", "v"}, {"a", "1"}, {"b", "5"}, {"c", "3"}});
    TableauFinal final(TableauFinal::Textes::Vues);
    BarreProgression barre;
    ExecuterComparaison(ModeComparaison{}, t1, t2, 0, false, final, barre);
    final.marquerDeplacee(1);  // unchanged
    final.marquerDeplacee(2);  // modified

    // Of the 4 rows, k, a and c count as unchanged and b as modified; moves are counted besides,
    // so a counts as moved and unchanged, and b as moved and modified.
    const ResumeComparaison r = Resumer(final, 0);
    EXPECT_EQ(r.lignesDeplacees, 2);
    EXPECT_EQ(r.lignesModifiees, 1);
    EXPECT_EQ(r.lignesInchangees, 3);
    EXPECT_TRUE(r.differences());

    const AppariementColonnes colonnes{};
    const ParcoursResultat parcours(final, 0, t1, colonnes, {});
    std::ostringstream vue;
    // The two calls differ in their options: the first writes plain text with '→' between old and
    // new value, the second ANSI colour sequences with '->'.
    EcrireVueTexte(vue, parcours, OptionsVueTexte{0, false, true, 80});
    EXPECT_EQ(vue.str(),
              "   A  B\n"
              "   k  v\n"
              ">  a  1\n"
              ">  b  2 → 5\n"
              "...\n");
    std::ostringstream couleurs;
    EcrireVueTexte(couleurs, parcours, OptionsVueTexte{0, true, false, 80});
    EXPECT_NE(couleurs.str().find("\x1b[36m>\x1b[0m  b  \x1b[31m2\x1b[0m \x1b[33m->\x1b[0m "
                                  "\x1b[32m5\x1b[0m\n"),
              std::string::npos)
        << couleurs.str();
    std::ostringstream csv;
    EcrireCsvDiff(csv, parcours);
    // Both marked rows get ':' in the mark column, and b's changed cell holds the old and new
    // value joined by '→'.
    EXPECT_EQ(csv.str(), ",k,v\r\n:,a,1\r\n:,b,2→5\r\n,c,3\r\n");

    // The marks stay with their rows when a filter drops others.
    final.keepRows({true, false, true, true});
    EXPECT_TRUE(final.deplacee(1));
    EXPECT_FALSE(final.deplacee(2));
    std::ostringstream page;
    ResumeComparaison compte = Resumer(final, 0);
    // Set by hand so that the page has its Moved line; only b is still marked, hence a count of 1.
    compte.deplaceesComptees = true;
    EcrireHtml(page, final, OptionsHtml{&compte, false, false, false});
    // b now sits at index 1 and is shown as row 2; its changed cell shows the old value struck
    // through before the new one.
    EXPECT_NE(page.str().find("<tr class=\"c\"><th class=\"n d\" title=\"Moved row\">&gt; "
                              "2</th><td class=\"u\">b</td><td class=\"g\"><del>2</del>5</td>"),
              std::string::npos)
        << page.str();
    EXPECT_NE(page.str().find("<tr><th>Moved</th><td>1</td><td></td></tr>"), std::string::npos);
}

}  // namespace
}  // namespace velmora
