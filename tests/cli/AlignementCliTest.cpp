// Rows paired by alignment on the command line: --align, its refusals, the
// report's moved rows and position fallbacks, and a stored mode that asks
// for it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Parametres.h"
#include "cli/DossierLigneCommande.h"
#include "modes/CreationBaseModes.h"
#include "modes/MagasinModes.h"
#include "modes/TDataModule1.h"

namespace velmora {
namespace {

// Fixture that points the executable's folder at the test folder for each test, so that the stored
// modes created there can be read back by --mode. TearDown clears it before the base fixture runs
// its own teardown.
class AlignementCli : public test::DossierLigneCommande {
protected:
    void SetUp() override {
        DossierLigneCommande::SetUp();
        DefinirDossierExecutable(dossier_);
    }
    void TearDown() override {
        DefinirDossierExecutable({});
        DossierLigneCommande::TearDown();
    }
};

const char* const kPrix = "Article,Prix\npomme,1.20\npoire,2.10\nkiwi,0.80\nfigue,3.00\n";
const char* const kPrixPlusUn =
    "Article,Prix\npomme,1.20\nmangue,5.00\npoire,2.10\nkiwi,0.80\nfigue,3.00\n";

// The counts are of cells. By position, the inserted mangue row pushes poire, kiwi and figue down
// one place: 3 rows of 2 cells read as modified (6), and the last row's 2 cells read as added.
// Aligned, only mangue's 2 cells are added.
TEST_F(AlignementCli, InsertedRowIsOneAddedRowAndTheReportSaysWhatMoved) {
    const std::string a = Fichier("a.csv", kPrix);
    const std::string b = Fichier("b.csv", kPrixPlusUn);
    EXPECT_EQ(Executer({a, b}), 1);
    EXPECT_EQ(out_.str(), "final table: 6 rows x 2 columns; 2 added, 6 modified, 0 erased\n");
    EXPECT_EQ(Executer({"--align", a, b}), 1);
    EXPECT_EQ(out_.str(),
              "final table: 6 rows x 2 columns; 2 added, 0 modified, 0 erased, 0 moved\n");

    // figue moved up, kiwi erased; rows 1-based as in the files.
    const std::string c =
        Fichier("c.csv", "Article,Prix\nfigue,3.00\npomme,1.20\nmangue,5.00\npoire,2.10\n");
    const std::string rapport = (dossier_ / "r.json").string();
    EXPECT_EQ(Executer({"--align", "--report", rapport, a, c}), 1);
    const std::string texte = Lire(rapport);
    // In c, figue sits at row 2 while in a it is row 5, hence the single pair [5, 2]. The fallback
    // list stays empty.
    EXPECT_NE(texte.find(",\n \"moved\": [[5, 2]],\n \"position_fallback\": []}\n"),
              std::string::npos)
        << texte;
    // Without --align the report has neither field.
    EXPECT_EQ(Executer({"--report", rapport, a, c}), 1);
    EXPECT_EQ(Lire(rapport).find("moved"), std::string::npos);
}

TEST_F(AlignementCli, RefusedWithKeysOrMode) {
    const std::string a = Fichier("a.csv", kPrix);
    struct Cas {
        std::vector<std::string> arguments;
        const char* message;
    };
    // The same refusal is expected whichever of --align and --keys comes first.
    const Cas cas[] = {
        {{"--align", "--keys", "A", a, a},
         "--align: cannot be combined with --keys (rows are paired either by key or by "
         "alignment)"},
        {{"--keys", "A", "--align", a, a},
         "--align: cannot be combined with --keys (rows are paired either by key or by "
         "alignment)"},
        {{"--align", "--mode", "M", a, a},
         "--align: cannot be combined with --mode (the stored mode says how rows are paired)"},
        {{"--align=yes", a, a}, "--align: takes no value"},
    };
    for (const Cas& c : cas) {
        // Exit status 2 marks a refused command line, apart from the 0 and 1 that a comparison
        // which ran returns. The message goes to standard error behind the program's name.
        EXPECT_EQ(Executer(c.arguments), 2) << c.message;
        EXPECT_EQ(err_.str(), std::string("velmora-compare: ") + c.message + "\n");
    }
    EXPECT_EQ(Executer({"--help"}), 0);
    EXPECT_NE(out_.str().find("--align"), std::string::npos);
}

TEST_F(AlignementCli, StoredModeRunsTheAlignment) {
    CreerBaseModes(dossier_ / "Comp.qnr", {});
    {
        TDataModule1 module(dossier_);
        ModeComparaison mode;
        mode.Options.AlignerLignes = true;
        EnregistrerModeSous(module, "Aligné", mode);
    }
    const std::string a = Fichier("a.csv", kPrix);
    const std::string b = Fichier("b.csv", kPrixPlusUn);
    // A mode stored with AlignerLignes gives the same summary, moved count included, as --align
    // did on the same files in the first test.
    EXPECT_EQ(Executer({"--mode", "Aligné", a, b}), 1);
    EXPECT_EQ(out_.str(),
              "final table: 6 rows x 2 columns; 2 added, 0 modified, 0 erased, 0 moved\n");
}

}  // namespace
}  // namespace velmora
