#include "app/Emplacements.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "app/Parametres.h"
#include "app/VariablesEnvironnement.h"
#include "workbook/DossierTemporaire.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test::LireFichier;

void Ecrire(const fs::path& fichier, const std::string& contenu) {
    std::ofstream(fichier, std::ios::binary) << contenu;
}

// An installed layout in a fresh folder: <racine>/prefix/bin (the program's
// folder), <racine>/prefix/share/velmora/Comp.qnr (the template), and a home
// folder; HOME and the XDG variables point into it for one test.
class EmplacementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string modele = (fs::temp_directory_path() / "velmora-empl-XXXXXX").string();
        racine_ = ::mkdtemp(modele.data());
        fs::create_directories(Bin());
        fs::create_directories(racine_ / "prefix/share/velmora");
        Ecrire(Modele(), "modele");
        fs::create_directories(Personnel());
        environnement_.definir("HOME", Personnel().string());
        environnement_.retirer("XDG_CONFIG_HOME");
        environnement_.retirer("XDG_DATA_HOME");
        DefinirDossierExecutable(Bin());
    }
    void TearDown() override {
        ImposerDisposition(std::nullopt);
        DefinirDossierExecutable({});
        environnement_.restaurer();
        fs::remove_all(racine_);
    }

    fs::path Bin() const { return racine_ / "prefix/bin"; }
    fs::path Modele() const { return racine_ / "prefix/share/velmora/Comp.qnr"; }
    fs::path Personnel() const { return racine_ / "home"; }

    fs::path racine_;
    test::VariablesEnvironnement environnement_;
};

TEST_F(EmplacementsTest, DossierModifiableGardeToutAupresDuProgramme) {
    ASSERT_EQ(DispositionFichiers(), Disposition::Portable);
    EXPECT_EQ(CheminParametres(), Bin() / "Param.ini");
    EXPECT_EQ(CheminBaseModes(), Bin() / "Comp.qnr");
    EXPECT_EQ(DossierExport(Personnel()), Bin());
    // Nothing is copied beside a portable program.
    EXPECT_EQ(PreparerBaseModes(), Bin() / "Comp.qnr");
    EXPECT_FALSE(fs::exists(Bin() / "Comp.qnr"));
}

// As root every folder is writable, so the check is seen through a folder
// that does not exist, and through permission bits when not root.
TEST_F(EmplacementsTest, DossierNonModifiableEnvoieChezLUtilisateur) {
    DefinirDossierExecutable(racine_ / "absent");
    EXPECT_EQ(DispositionFichiers(), Disposition::Utilisateur);
    DefinirDossierExecutable(Bin());
    ::chmod(Bin().c_str(), 0555);
    if (::access(Bin().c_str(), W_OK) != 0) {
        EXPECT_EQ(DispositionFichiers(), Disposition::Utilisateur);
    }
    ::chmod(Bin().c_str(), 0755);
}

TEST_F(EmplacementsTest, DossiersXdgOuParDefaut) {
    struct Cas {
        const char* nom;
        const char* config;  // nullptr: unset
        const char* donnees;
        fs::path configAttendue;
        fs::path donneesAttendues;
    };
    const fs::path p = Personnel();
    const Cas cas[] = {
        {"non definis", nullptr, nullptr, p / ".config/velmora", p / ".local/share/velmora"},
        {"vides", "", "", p / ".config/velmora", p / ".local/share/velmora"},
        {"relatifs ignores", "conf", "data", p / ".config/velmora", p / ".local/share/velmora"},
        {"absolus", "/x/conf", "/y/data", "/x/conf/velmora", "/y/data/velmora"},
    };
    ImposerDisposition(Disposition::Utilisateur);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        for (auto [nom, valeur] :
             {std::pair{"XDG_CONFIG_HOME", c.config}, std::pair{"XDG_DATA_HOME", c.donnees}}) {
            if (valeur) {
                ::setenv(nom, valeur, 1);
            } else {
                ::unsetenv(nom);
            }
        }
        EXPECT_EQ(DossierConfiguration(), c.configAttendue);
        EXPECT_EQ(CheminParametres(), c.configAttendue / "Param.ini");
        EXPECT_EQ(DossierDonnees(), c.donneesAttendues);
        EXPECT_EQ(CheminBaseModes(), c.donneesAttendues / "Comp.qnr");
    }
}

TEST_F(EmplacementsTest, ParametresEcritsDansUnDossierDeConfigurationCreeAuBesoin) {
    ImposerDisposition(Disposition::Utilisateur);
    EcrireParametre("Parametrage", "Langue", "anglais");
    EXPECT_EQ(LireFichier(Personnel() / ".config/velmora/Param.ini"),
              "[Parametrage]\nLangue=anglais\n");
    EXPECT_EQ(LireParametre("Parametrage", "Langue", "0"), "anglais");
    EXPECT_FALSE(fs::exists(Bin() / "Param.ini"));
}

TEST_F(EmplacementsTest, EcritureImpossibleNommeLeCheminComplet) {
    ImposerDisposition(Disposition::Utilisateur);
    Ecrire(Personnel() / ".config", "un fichier, pas un dossier");
    try {
        EcrireParametre("Parametrage", "Langue", "anglais");
        FAIL() << "no error";
    } catch (const ErreurEcritureParametres& e) {
        EXPECT_EQ(std::string(e.what()), "Impossible d'écrire dans " +
                                             (Personnel() / ".config/velmora/Param.ini").string());
    }
}

TEST_F(EmplacementsTest, BaseCopieeDuModeleUneSeuleFois) {
    ImposerDisposition(Disposition::Utilisateur);
    const fs::path base = Personnel() / ".local/share/velmora/Comp.qnr";
    EXPECT_EQ(ModeleBaseModes(), Modele());
    fs::permissions(Modele(),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(PreparerBaseModes(), base);
    EXPECT_EQ(LireFichier(base), "modele");
    // The copy of a read-only template can take the user's modes.
    EXPECT_EQ(fs::status(base).permissions(), fs::perms(0644));
    // The user's modes are never replaced by a newer template.
    Ecrire(base, "modes de l'utilisateur");
    Ecrire(Modele(), "modele plus recent");
    EXPECT_EQ(PreparerBaseModes(), base);
    EXPECT_EQ(LireFichier(base), "modes de l'utilisateur");
    EXPECT_EQ(std::distance(fs::directory_iterator(base.parent_path()), {}), 1);
}

TEST_F(EmplacementsTest, ModeleAbsentSignaleLesDeuxChemins) {
    ImposerDisposition(Disposition::Utilisateur);
    fs::remove(Modele());
    try {
        PreparerBaseModes();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        const std::string texte = e.what();
        EXPECT_NE(texte.find((Personnel() / ".local/share/velmora/Comp.qnr").string()),
                  std::string::npos)
            << texte;
        EXPECT_NE(texte.find(Modele().string()), std::string::npos) << texte;
    }
    EXPECT_FALSE(fs::exists(Personnel() / ".local/share/velmora/Comp.qnr"));
}

TEST_F(EmplacementsTest, ExportDansLesDocumentsSinonLeDossierPersonnel) {
    ImposerDisposition(Disposition::Utilisateur);
    fs::create_directories(Personnel() / "Documents");
    EXPECT_EQ(DossierExport(Personnel() / "Documents"), Personnel() / "Documents");
    EXPECT_EQ(DossierExport(Personnel() / "Absent"), Personnel());
    EXPECT_EQ(DossierExport({}), Personnel());
}

}  // namespace
}  // namespace velmora
