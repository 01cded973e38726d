// Stored modes on the command line when titles repeat: --mode with a shared
// title names none and lists the keys, --mode '#KEY' picks one, and
// --list-modes --with-keys shows the keys to pick with.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/Parametres.h"
#include "cli/DossierLigneCommande.h"
#include "modes/CreationBaseModes.h"
#include "modes/MagasinModes.h"
#include "modes/TDataModule1.h"

namespace velmora {
namespace {

const char* const kPrix = "Article,Prix\npomme,1.20\npoire,2.10\nkiwi,0.80\nfigue,3.00\n";
const char* const kPrixPlusUn =
    "Article,Prix\npomme,1.20\nmangue,5.00\npoire,2.10\nkiwi,0.80\nfigue,3.00\n";
// What the two stored "Prix" modes make of kPrix against kPrixPlusUn.
const char* const kParPosition = "final table: 6 rows x 2 columns; 2 added, 6 modified, 0 erased\n";
const char* const kParAlignement =
    "final table: 6 rows x 2 columns; 2 added, 0 modified, 0 erased, 0 moved\n";

// A store beside the program with two modes titled "Prix" (rows by
// position, then rows aligned) and one titled "Seul".
class ModesEnregistresCli : public test::DossierLigneCommande {
protected:
    void SetUp() override {
        DossierLigneCommande::SetUp();
        DefinirDossierExecutable(dossier_);
        CreerBaseModes(dossier_ / "Comp.qnr", {});
        TDataModule1 module(dossier_);
        ModeComparaison parPosition;
        EnregistrerModeSous(module, "Prix", parPosition);
        ModeComparaison aligne;
        aligne.Options.AlignerLignes = true;
        EnregistrerModeSous(module, "Prix", aligne);
        EnregistrerModeSous(module, "Seul", parPosition);
        for (const ModeComparaison& mode : ChargerModes(module)) {
            if (mode.Intitule == "Prix") {
                (mode.Options.AlignerLignes ? cleAligne_ : clePosition_) = mode.RefComparaison;
            }
        }
        ASSERT_FALSE(clePosition_.empty());
        ASSERT_FALSE(cleAligne_.empty());
        ASSERT_NE(clePosition_, cleAligne_);
    }
    void TearDown() override {
        DefinirDossierExecutable({});
        DossierLigneCommande::TearDown();
    }

    std::string clePosition_;
    std::string cleAligne_;
};

TEST_F(ModesEnregistresCli, SharedTitleNamesNoModeAndKeysPickOne) {
    const std::string a = Fichier("a.csv", kPrix);
    const std::string b = Fichier("b.csv", kPrixPlusUn);

    // The shared title: no comparison, one line with the title and both keys.
    EXPECT_EQ(Executer({"--mode", "Prix", a, b}), 2);
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(err_.str(), "velmora-compare: --mode: 2 stored modes are titled 'Prix': #" +
                              clePosition_ + ", #" + cleAligne_ +
                              " (choose one with --mode '#KEY')\n");

    // Each key runs its own mode; a unique title still runs by title.
    struct Cas {
        std::string mode;
        const char* resultat;
    };
    const Cas cas[] = {
        {"#" + clePosition_, kParPosition},
        {"#" + cleAligne_, kParAlignement},
        {"Seul", kParPosition},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(Executer({"--mode", c.mode, a, b}), 1) << c.mode << ": " << err_.str();
        EXPECT_EQ(out_.str(), c.resultat) << c.mode;
        EXPECT_EQ(err_.str(), "") << c.mode;
    }
}

TEST_F(ModesEnregistresCli, UnknownKeyOrTitleExitsTwoWithOneLine) {
    const std::string a = Fichier("a.csv", kPrix);
    const struct {
        const char* mode;
        const char* message;
    } cas[] = {
        {"#999", "--mode: no stored mode is titled '#999' or keyed '#999'"},
        {"#", "--mode: no stored mode is titled '#' or keyed '#'"},
        {"#prix", "--mode: no stored mode is titled '#prix' or keyed '#prix'"},
        {"Autre", "--mode: no stored mode is titled 'Autre'"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(Executer({"--mode", c.mode, a, a}), 2) << c.mode;
        EXPECT_EQ(out_.str(), "") << c.mode;
        EXPECT_EQ(err_.str(), std::string("velmora-compare: ") + c.message + "\n");
    }
}

TEST_F(ModesEnregistresCli, ListWithAndWithoutKeys) {
    // Plain: the titles alone, one a line, in the list's order.
    EXPECT_EQ(Executer({"--list-modes"}), 0);
    EXPECT_EQ(out_.str(), "Prix\nPrix\nSeul\n");
    EXPECT_EQ(err_.str(), "");

    // With the keys: #KEY, a tab, the title; the same modes in the same order,
    // and each listed key picks its mode.
    EXPECT_EQ(Executer({"--list-modes", "--with-keys"}), 0);
    EXPECT_EQ(err_.str(), "");
    std::istringstream lignes(out_.str());
    std::vector<std::string> titres;
    std::vector<std::string> cles;
    for (std::string ligne; std::getline(lignes, ligne);) {
        const std::size_t tab = ligne.find('\t');
        ASSERT_NE(tab, std::string::npos) << ligne;
        ASSERT_EQ(ligne[0], '#') << ligne;
        cles.push_back(ligne.substr(1, tab - 1));
        titres.push_back(ligne.substr(tab + 1));
    }
    EXPECT_EQ(titres, (std::vector<std::string>{"Prix", "Prix", "Seul"}));
    ASSERT_EQ(cles.size(), 3U);
    EXPECT_TRUE((cles[0] == clePosition_ && cles[1] == cleAligne_) ||
                (cles[0] == cleAligne_ && cles[1] == clePosition_))
        << out_.str();

    // --with-keys belongs to --list-modes.
    const std::string a = Fichier("a.csv", kPrix);
    EXPECT_EQ(Executer({"--with-keys", a, a}), 2);
    EXPECT_EQ(err_.str(), "velmora-compare: --with-keys: only with --list-modes\n");
    EXPECT_EQ(Executer({"--list-modes", "--with-keys=yes"}), 2);
    EXPECT_EQ(err_.str(), "velmora-compare: --with-keys: takes no value\n");
}

}  // namespace
}  // namespace velmora
