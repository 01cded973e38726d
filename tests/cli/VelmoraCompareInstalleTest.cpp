// The command line of an installed program: its folder cannot be written, so
// --list-modes and --mode use the user's copy of the installed mode store.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/Emplacements.h"
#include "app/Parametres.h"
#include "app/VariablesEnvironnement.h"
#include "cli/DossierLigneCommande.h"
#include "cli/VelmoraCompare.h"
#include "modes/CreationBaseModes.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// <racine>/prefix/bin (the program), <racine>/prefix/share/velmora/Comp.qnr
// (the template, one mode), <racine>/home (HOME).
class Installe : public test::DossierLigneCommande {
protected:
    void SetUp() override {
        DossierLigneCommande::SetUp();
        racine_ = dossier_;
        fs::create_directories(racine_ / "prefix/bin");
        fs::create_directories(racine_ / "prefix/share/velmora");
        fs::create_directories(racine_ / "home");
        ModeComparaison complet;
        CreerBaseModes(Modele(), {{"Modèle installé", complet}});
        environnement_.definir("HOME", (racine_ / "home").string());
        environnement_.retirer("XDG_DATA_HOME");
        DefinirDossierExecutable(racine_ / "prefix/bin");
        // As root the folder stays writable: the installed case is imposed.
        ImposerDisposition(Disposition::Utilisateur);
    }
    void TearDown() override {
        ImposerDisposition(std::nullopt);
        DefinirDossierExecutable({});
        environnement_.restaurer();
        DossierLigneCommande::TearDown();
    }
    fs::path Modele() const { return racine_ / "prefix/share/velmora/Comp.qnr"; }

    fs::path racine_;
    test::VariablesEnvironnement environnement_;
};

TEST_F(Installe, ListeLesModesDeLaCopieDeLUtilisateur) {
    struct Cas {
        const char* nom;
        bool xdgDataHome;  // set to <racine>/donnees
        fs::path base;
    };
    const Cas cas[] = {
        {"par defaut", false, racine_ / "home/.local/share/velmora/Comp.qnr"},
        {"XDG_DATA_HOME", true, racine_ / "donnees/velmora/Comp.qnr"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.xdgDataHome) {
            ::setenv("XDG_DATA_HOME", (racine_ / "donnees").c_str(), 1);
        }
        EXPECT_EQ(Executer({"--list-modes"}), 0) << err_.str();
        EXPECT_EQ(out_.str(), "Modèle installé\n");
        EXPECT_TRUE(fs::exists(c.base));
        EXPECT_FALSE(fs::exists(racine_ / "prefix/bin/Comp.qnr"));
    }
}

TEST_F(Installe, ModeleAbsentNommeLaBaseDeLUtilisateur) {
    fs::remove(Modele());
    EXPECT_EQ(Executer({"--list-modes"}), 2);
    const std::string base = (racine_ / "home/.local/share/velmora/Comp.qnr").string();
    EXPECT_EQ(err_.str(), "velmora-compare: " + base + ": The mode store does not exist.\n");
}

}  // namespace
}  // namespace velmora
