// The command line of an installed program (one that finds its template in
// PREFIX/share/velmora): --list-modes and --mode use the user's copy of the
// installed mode store, whoever may write the program's folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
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
    // A template removed after the installation (without one from the
    // start, the copy would be portable).
    ImposerDisposition(Disposition::Utilisateur);
    fs::remove(Modele());
    EXPECT_EQ(Executer({"--list-modes"}), 2);
    const std::string base = (racine_ / "home/.local/share/velmora/Comp.qnr").string();
    EXPECT_EQ(err_.str(), "velmora-compare: " + base + ": The mode store does not exist.\n");
}

// A home where no store can be made: the message names the folder and the
// reason, the installed modes are still listed and used, read-only and
// unchanged, and a comparison without --mode runs as ever.
TEST_F(Installe, DossierNonModifiableLitLesModesInstalles) {
    { std::ofstream(racine_ / "home/.local") << "un fichier, pas un dossier"; }
    const auto avant = fs::last_write_time(Modele());
    const std::string message = "velmora-compare: The folder " +
                                (racine_ / "home/.local/share/velmora").string() +
                                " cannot be written: " + std::strerror(ENOTDIR) +
                                ". The installed comparison modes are opened read-only.\n";
    EXPECT_EQ(Executer({"--list-modes"}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "Modèle installé\n");
    EXPECT_EQ(err_.str(), message);

    const std::string maitre = Fichier("m.csv", "1,a\n2,b\n");
    const std::string modif = Fichier("a.csv", "1,a\n2,c\n");
    EXPECT_EQ(Executer({"--mode", "Modèle installé", "-q", maitre, modif}), 1) << err_.str();
    EXPECT_EQ(err_.str(), message);
    EXPECT_EQ(Executer({"--keys", "A", "-q", maitre, modif}), 1) << err_.str();
    EXPECT_EQ(err_.str(), "");
    EXPECT_EQ(fs::last_write_time(Modele()), avant);
    EXPECT_FALSE(fs::exists(racine_ / "prefix/bin/Comp.qnr"));
}

}  // namespace
}  // namespace velmora
