/*
 * Tests where the program keeps its settings file, its modes store Comp.qnr and its export folder:
 * either beside the executable (portable) or under HOME and the XDG folders (user). Each test gets
 * a throwaway installed tree from the fixture. The fixture points HOME into that tree, clears both
 * XDG variables and names prefix/bin as the executable's folder. TearDown undoes each step and
 * deletes the tree. Some tests force the layout with ImposerDisposition so that the marker and
 * template play no part. The others let DispositionFichiers decide from what lies on disk.
 */
#include "app/Emplacements.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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

// Creates or truncates the file and writes contenu as is. The stream is a temporary, so it is
// flushed and closed before the call returns, and the reads that follow see the bytes.
void Ecrire(const fs::path& fichier, const std::string& contenu) {
    std::ofstream(fichier, std::ios::binary) << contenu;
}

// An installed layout in a fresh folder: <racine>/prefix/bin (the program's
// folder), <racine>/prefix/share/velmora/Comp.qnr (the template), and a home
// folder; HOME and the XDG variables point into it for one test.
class EmplacementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the trailing XXXXXX in place, so it needs the string's own writable
        // buffer. It returns the unique folder it created.
        std::string modele = (fs::temp_directory_path() / "velmora-empl-XXXXXX").string();
        racine_ = ::mkdtemp(modele.data());
        fs::create_directories(Bin());
        fs::create_directories(racine_ / "prefix/share/velmora");
        Ecrire(Modele(), "modele");
        fs::create_directories(Personnel());
        // definir and retirer are undone by restaurer in TearDown. Both XDG variables are removed
        // so that every path defaults to HOME unless a test sets them.
        environnement_.definir("HOME", Personnel().string());
        environnement_.retirer("XDG_CONFIG_HOME");
        environnement_.retirer("XDG_DATA_HOME");
        // The code under test looks for the portable marker and the portable files in this folder.
        DefinirDossierExecutable(Bin());
    }
    void TearDown() override {
        // The forced layout is cleared first, so the next test decides from the disk again.
        ImposerDisposition(std::nullopt);
        DefinirDossierExecutable({});
        environnement_.restaurer();
        // Tests that make folders 0555 give them 0755 back before this point; otherwise the tree's
        // entries could not be removed.
        fs::remove_all(racine_);
    }

    fs::path Bin() const { return racine_ / "prefix/bin"; }
    fs::path Modele() const { return racine_ / "prefix/share/velmora/Comp.qnr"; }
    fs::path Personnel() const { return racine_ / "home"; }

    fs::path racine_;
    test::VariablesEnvironnement environnement_;
};

// The layout is Portable only when the marker lies beside the program or no template is installed.
// Whether the program's folder is writable never changes the answer.
TEST_F(EmplacementsTest, PortableSeulementAvecLeMarqueurOuSansModeleInstalle) {
    struct Cas {
        const char* nom;
        bool marqueur;
        bool modele;
        bool dossierModifiable;
        Disposition attendue;
    };
    const Cas cas[] = {
        // An installed program, even in a folder its user may write (root
        // in /usr/bin, a prefix in the user's home).
        {"installe, dossier modifiable", false, true, true, Disposition::Utilisateur},
        {"installe, dossier en lecture seule", false, true, false, Disposition::Utilisateur},
        {"marqueur (dossier de construction)", true, true, true, Disposition::Portable},
        {"marqueur, lecture seule", true, true, false, Disposition::Portable},
        {"copie sans modele installe", false, false, true, Disposition::Portable},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Every case starts from a writable bin with neither marker nor template, since the
        // previous case may have left any of them. The folder must be writable again before the
        // marker can be removed from it.
        fs::permissions(Bin(), fs::perms(0755));
        fs::remove(Bin() / kMarqueurPortable);
        fs::remove(Modele());
        if (c.marqueur) {
            Ecrire(Bin() / kMarqueurPortable, "");
        }
        if (c.modele) {
            Ecrire(Modele(), "modele");
        }
        if (!c.dossierModifiable) {
            // With 0555 the folder stays readable and enterable but not writable.
            fs::permissions(Bin(), fs::perms(0555));
        }
        EXPECT_EQ(DispositionFichiers(), c.attendue);
    }
    // Gives back the write permission that TearDown's remove_all needs.
    fs::permissions(Bin(), fs::perms(0755));
}

TEST_F(EmplacementsTest, PortableGardeToutAupresDuProgramme) {
    Ecrire(Bin() / kMarqueurPortable, "");
    ASSERT_EQ(DispositionFichiers(), Disposition::Portable);
    EXPECT_EQ(CheminParametres(), Bin() / "Param.ini");
    EXPECT_EQ(CheminBaseModes(), Bin() / "Comp.qnr");
    // In the portable layout the export folder is the program's folder, even when a home folder is
    // offered.
    EXPECT_EQ(DossierExport(Personnel()), Bin());
    // Nothing is copied beside a portable program.
    EXPECT_EQ(PreparerBaseModes(), Bin() / "Comp.qnr");
    // Only the path is returned; no Comp.qnr file is made in bin.
    EXPECT_FALSE(fs::exists(Bin() / "Comp.qnr"));
}

// With no marker and the template installed, the layout is the user one. The first preparation
// copies the template into the data folder under HOME.
TEST_F(EmplacementsTest, InstalleGardeToutChezLUtilisateurMemeDossierModifiable) {
    ASSERT_EQ(DispositionFichiers(), Disposition::Utilisateur);
    EXPECT_EQ(CheminParametres(), Personnel() / ".config/velmora/Param.ini");
    EXPECT_EQ(PreparerBaseModes(), Personnel() / ".local/share/velmora/Comp.qnr");
    EXPECT_EQ(LireFichier(Personnel() / ".local/share/velmora/Comp.qnr"), "modele");
    EXPECT_FALSE(fs::exists(Bin() / "Comp.qnr"));
}

// Unset, empty and relative XDG values all fall back to the HOME defaults. Only an absolute value
// is used, with velmora appended.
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
    // The layout is forced so that the bin folder's contents play no part.
    ImposerDisposition(Disposition::Utilisateur);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each pass sets or unsets both variables, so no case inherits the previous one's values.
        // setenv's last argument 1 overwrites any existing value.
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

// ~/.config/velmora does not exist beforehand. The write creates it and produces an INI file with
// one section and one newline-terminated key.
TEST_F(EmplacementsTest, ParametresEcritsDansUnDossierDeConfigurationCreeAuBesoin) {
    ImposerDisposition(Disposition::Utilisateur);
    EcrireParametre("Parametrage", "Langue", "anglais");
    EXPECT_EQ(LireFichier(Personnel() / ".config/velmora/Param.ini"),
              "[Parametrage]\nLangue=anglais\n");
    // The "0" default is not returned, so the value was read back from the file just written.
    EXPECT_EQ(LireParametre("Parametrage", "Langue", "0"), "anglais");
    EXPECT_FALSE(fs::exists(Bin() / "Param.ini"));
}

TEST_F(EmplacementsTest, EcritureImpossibleNommeLeCheminComplet) {
    ImposerDisposition(Disposition::Utilisateur);
    // A plain file named .config keeps the velmora folder from being made. The error still names
    // the full settings path, not just the folder that failed.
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
    // The template is the installed Comp.qnr under prefix/share/velmora.
    EXPECT_EQ(ModeleBaseModes(), Modele());
    // The template is made read-only (0444) before the first copy.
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
    // The data folder holds exactly one entry, so no side copy or backup is left beside the store.
    EXPECT_EQ(std::distance(fs::directory_iterator(base.parent_path()), {}), 1);
}

// With no template, the error names both the store it meant to create and the template it looked
// for. No partial store is left behind.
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

// A home where the store's folder cannot be made: the folder and the
// system's reason, in one message of each language.
TEST_F(EmplacementsTest, DossierDeLaBaseImpossibleNommeEtRaison) {
    // A file at .local keeps share/velmora from being made, and the system reports ENOTDIR.
    Ecrire(Personnel() / ".local", "un fichier, pas un dossier");
    const fs::path dossier = Personnel() / ".local/share/velmora";
    try {
        PreparerBaseModes();
        FAIL() << "no error";
    } catch (const ErreurDossierUtilisateur& e) {
        EXPECT_EQ(e.dossier, dossier);
        // raison carries the system's text for the error code, not the code itself.
        EXPECT_EQ(e.raison, std::strerror(ENOTDIR));
        // what() joins the two sentences with a space. MessageDossierNonModifiable below joins
        // them with CRLF.
        EXPECT_EQ(std::string(e.what()), "The folder " + dossier.string() +
                                             " cannot be written: " + std::strerror(ENOTDIR) +
                                             ". The installed comparison modes are opened "
                                             "read-only.");
    }
    // The last argument picks the language: false gives French, true gives English.
    EXPECT_EQ(MessageDossierNonModifiable("/h/.local/share/velmora", "Permission denied", false),
              "Le dossier /h/.local/share/velmora ne peut pas être écrit : Permission denied.\r\n"
              "Les modes de comparaison installés sont ouverts en lecture seule.");
    EXPECT_EQ(MessageDossierNonModifiable("/h/.local/share/velmora", "Permission denied", true),
              "The folder /h/.local/share/velmora cannot be written: Permission denied.\r\n"
              "The installed comparison modes are opened read-only.");
}

// The same with a home the user may not write (run as a user: root writes
// anyway), the folder made and left empty, and a data folder given by
// XDG_DATA_HOME.
TEST_F(EmplacementsTest, DossierInterditEnEcritureNommeEtRaison) {
    // Root is not stopped by directory permissions, so no EACCES would occur.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders (velmora_settings_tests.as-user)";
    }
    struct Cas {
        const char* nom;
        fs::path interdit;  // made read-only
        bool xdgDataHome;   // XDG_DATA_HOME is the read-only folder
        fs::path attendu;   // named in the error
    };
    const Cas cas[] = {
        {"HOME", Personnel(), false, Personnel() / ".local/share/velmora"},
        {"XDG_DATA_HOME", racine_ / "donnees", true, racine_ / "donnees/velmora"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        fs::create_directories(c.interdit);
        // Either the home itself or the XDG data folder becomes 0555, so creating the velmora
        // folder beneath it fails with EACCES.
        fs::permissions(c.interdit, fs::perms(0555));
        if (c.xdgDataHome) {
            // Only the second case sets XDG_DATA_HOME. The first keeps it unset from SetUp, so the
            // data folder comes from HOME.
            environnement_.definir("XDG_DATA_HOME", c.interdit.string());
        }
        try {
            PreparerBaseModes();
            // ADD_FAILURE, unlike FAIL, does not return. The permissions below are still given
            // back and the next case still runs.
            ADD_FAILURE() << "no error";
        } catch (const ErreurDossierUtilisateur& e) {
            EXPECT_EQ(e.dossier, c.attendu);
            EXPECT_EQ(e.raison, std::strerror(EACCES));
        }
        // Made writable again before the check, and so that TearDown can delete the tree.
        fs::permissions(c.interdit, fs::perms(0755));
        // The failed preparation did not create the named folder.
        EXPECT_FALSE(fs::exists(c.attendu));
    }
}

// DossierExport returns the given folder when it exists, and otherwise the home. An empty path
// also gives the home.
TEST_F(EmplacementsTest, ExportDansLesDocumentsSinonLeDossierPersonnel) {
    ImposerDisposition(Disposition::Utilisateur);
    fs::create_directories(Personnel() / "Documents");
    EXPECT_EQ(DossierExport(Personnel() / "Documents"), Personnel() / "Documents");
    EXPECT_EQ(DossierExport(Personnel() / "Absent"), Personnel());
    EXPECT_EQ(DossierExport({}), Personnel());
}

}  // namespace
}  // namespace velmora
