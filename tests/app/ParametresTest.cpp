/*
 * Checks the Param.ini store through its public calls: where the file lives, what a missing file,
 * section or key reads as, and how writes replace values in place, add keys and sections, and keep
 * the names' spelling, line ends, encoding marks and symbolic links. Failed or refused writes must
 * leave the old file whole. Each test gets its own temporary folder, set as the executable's
 * folder in SetUp and cleared in TearDown, so the calls without a path resolve Param.ini there.
 * The raw-byte helpers let the expected contents be compared exactly, line ends included.
 */
#include "app/Parametres.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Emplacements.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// A missing file gives an empty string, since the stream that failed to open yields no bytes to
// insert.
std::string Lire(const fs::path& fichier) {
    std::ifstream in(fichier, std::ios::binary);
    std::ostringstream texte;
    texte << in.rdbuf();
    return texte.str();
}

void Ecrire(const fs::path& fichier, const std::string& contenu) {
    std::ofstream out(fichier, std::ios::binary);
    out << contenu;
}

// Splits on '\n' only, so a '\r' would stay at a line's end; the expected vectors hold none, so
// these checks also show that a new file is written with bare '\n' ends.
std::vector<std::string> Lignes(const fs::path& fichier) {
    std::vector<std::string> lignes;
    std::istringstream in(Lire(fichier));
    for (std::string ligne; std::getline(in, ligne);) {
        lignes.push_back(ligne);
    }
    return lignes;
}

// A fresh folder standing for the executable's folder.
class ParametresTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the six X of the string's own buffer and creates a folder with a unique
        // name, so tests never share a Param.ini.
        std::string modele = (fs::temp_directory_path() / "velmora-param-XXXXXX").string();
        dossier_ = ::mkdtemp(modele.data());
        DefinirDossierExecutable(dossier_);
    }
    // The override is cleared before the folder is removed, so no later call resolves Param.ini
    // into a deleted folder.
    void TearDown() override {
        DefinirDossierExecutable({});
        fs::remove_all(dossier_);
    }
    fs::path Ini() const { return dossier_ / "Param.ini"; }

    fs::path dossier_;
};

// Once the override is cleared, the folder comes from the target of /proc/self/exe, not from the
// working directory; the last check assumes the test is not started from the binary's own folder.
TEST_F(ParametresTest, CheminEstDansLeDossierDeLExecutable) {
    EXPECT_EQ(CheminParametres(), dossier_ / "Param.ini");
    DefinirDossierExecutable({});
    // readlink writes no terminating zero, so one byte is held back and the buffer starts zeroed.
    char lien[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", lien, sizeof lien - 1), 0);
    EXPECT_EQ(DossierExecutable(), fs::path(lien).parent_path());
    EXPECT_NE(DossierExecutable(), fs::current_path());
}

TEST_F(ParametresTest, FichierAbsentDonneLesValeursParDefaut) {
    EXPECT_EQ(LireParametre("Parametrage", "Langue", "0"), "0");
    EXPECT_EQ(LireParametre("PositionFenetre", "NormalTop", "0"), "0");
    EXPECT_FALSE(fs::exists(Ini()));  // reading never creates the file
}

// First start in French, one drag to (300, 120), one comparison with the
// default display option: the writes in the order the program makes them.
TEST_F(ParametresTest, ExempleDUnPremierDemarrage) {
    EcrireParametre("Parametrage", "Langue", "francais");
    EXPECT_EQ(Lignes(Ini()), (std::vector<std::string>{"[Parametrage]", "Langue=francais"}));

    // Sections follow the order of their first write, and so do keys within a section: NormalTop
    // comes before NormalLeft because it was written first.
    EcrireParametre("PositionFenetre", "NormalTop", "120");
    EcrireParametre("PositionFenetre", "NormalLeft", "300");
    EcrireParametre("Affichage", "CelluleSup", "FALSE");
    EXPECT_EQ(Lignes(Ini()),
              (std::vector<std::string>{"[Parametrage]", "Langue=francais", "[PositionFenetre]",
                                        "NormalTop=120", "NormalLeft=300", "[Affichage]",
                                        "CelluleSup=FALSE"}));
    EXPECT_EQ(LireParametre("PositionFenetre", "NormalTop", "0"), "120");
    EXPECT_EQ(LireParametre("PositionFenetre", "NormalLeft", "0"), "300");
    EXPECT_EQ(LireParametre("Affichage", "CelluleSup", "0"), "FALSE");
    // A section that was never written reads as the given default.
    EXPECT_EQ(LireParametre("Version", "versionexe", "0"), "0");
}

// Rewriting a key changes only its value on its own line; the section order set by the first
// writes stays, and -50 is kept as text.
TEST_F(ParametresTest, RemplaceSurPlaceEtGardeLOrdreDesSections) {
    EcrireParametre("Parametrage", "Langue", "francais");
    EcrireParametre("PositionFenetre", "NormalTop", "120");
    EcrireParametre("PositionFenetre", "NormalLeft", "300");
    EcrireParametre("Parametrage", "Langue", "anglais");
    EcrireParametre("PositionFenetre", "NormalTop", "-50");
    EXPECT_EQ(Lignes(Ini()),
              (std::vector<std::string>{"[Parametrage]", "Langue=anglais", "[PositionFenetre]",
                                        "NormalTop=-50", "NormalLeft=300"}));
    EXPECT_EQ(LireParametre("PositionFenetre", "NormalTop", "0"), "-50");
}

TEST_F(ParametresTest, NomsSansEgardALaCasseValeursExactes) {
    // Section and key names match whatever their case, while values come back exactly as written
    // ("Anglais" keeps its capital); the ';' line before any section does not disturb the lookup.
    Ecrire(Ini(),
           "; edited by hand\n[PARAMETRAGE]\nLANGUE=Anglais\n\n[affichage]\ncellulesup=true\n");
    EXPECT_EQ(LireParametre("Parametrage", "Langue", "0"), "Anglais");
    EXPECT_EQ(LireParametre("Affichage", "CelluleSup", "0"), "true");

    // The language switch rewrites the value in the hand-written section and
    // leaves the comment, the blank line and the names' spelling alone.
    EcrireParametre("Parametrage", "Langue", "francais");
    EXPECT_EQ(Lire(Ini()),
              "; edited by hand\n[PARAMETRAGE]\nLANGUE=francais\n\n[affichage]\ncellulesup=true\n");
}

TEST_F(ParametresTest, NouvelleCleVaALaFinDeSaSectionAvantLesLignesVides) {
    // With CRLF ends, the new key goes right after NormalTop and before the blank line that
    // separates the sections, and it is written with the file's own CRLF.
    Ecrire(Ini(), "[PositionFenetre]\r\nNormalTop=1\r\n\r\n[Parametrage]\r\nLangue=anglais\r\n");
    EcrireParametre("PositionFenetre", "NormalLeft", "2");
    EXPECT_EQ(Lire(Ini()),
              "[PositionFenetre]\r\nNormalTop=1\r\nNormalLeft=2\r\n\r\n[Parametrage]\r\n"
              "Langue=anglais\r\n");
    EXPECT_EQ(LireParametre("Parametrage", "Langue", "0"), "anglais");
}

TEST_F(ParametresTest, ValeursGardeesOctetPourOctet) {
    const std::string version = "2.1 b\xe9ta \xc3\xa9t\xc3\xa9 = ok";  // Latin-1 and UTF-8 mixed
    // The value is stored with no re-encoding, and the '=' inside it survives the round trip.
    EcrireParametre("Version", "versionexe", version);
    EXPECT_EQ(LireParametre("Version", "versionexe", "0"), version);
    // An empty value is stored and read back as empty, unlike a missing key, which would give the
    // "0" default.
    EcrireParametre("Version", "versionexe", "");
    EXPECT_EQ(LireParametre("Version", "versionexe", "0"), "");
}

TEST_F(ParametresTest, MarqueDOrdreDesOctetsEnTeteIgnoree) {
    // A leading UTF-8 byte order mark does not stop the first section from matching, and it is
    // written back ahead of the rewritten text.
    Ecrire(Ini(), "\xEF\xBB\xBF[Parametrage]\r\nLangue=anglais\r\n");
    EXPECT_EQ(LireParametre("Parametrage", "Langue", "0"), "anglais");
    EcrireParametre("Parametrage", "Langue", "francais");
    EXPECT_EQ(Lire(Ini()), "\xEF\xBB\xBF[Parametrage]\r\nLangue=francais\r\n");
}

// Each lookup misses in a different way: a section that is absent, a key found only in another
// section, and "Lang", which is only a prefix of "Langue". All three give the default.
TEST_F(ParametresTest, CleOuSectionAbsenteDonneLeDefaut) {
    Ecrire(Ini(), "[Parametrage]\nLangue=anglais\n[Autre]\nNormalTop=5\n");
    EXPECT_EQ(LireParametre("PositionFenetre", "NormalTop", "0"), "0");
    EXPECT_EQ(LireParametre("Parametrage", "NormalTop", "0"), "0");
    EXPECT_EQ(LireParametre("Parametrage", "Lang", "0"), "0");
}

TEST_F(ParametresTest, ValeurSurDeuxLignesRefusee) {
    // The value is refused with invalid_argument before any file is created.
    EXPECT_THROW(EcrireParametre("Parametrage", "Langue", "a\nb"), std::invalid_argument);
    EXPECT_FALSE(fs::exists(Ini()));
}

// Tests run as root, where permission bits do not stop a write: the failures
// are made real by a Param.ini that is a folder, and by a program folder that
// is a regular file.
TEST_F(ParametresTest, EcritureImpossibleNommeLeFichierEtNeDetruitRien) {
    // A folder named Param.ini makes the write fail; the error text names the full path, and the
    // folder stays.
    fs::create_directory(Ini());
    try {
        EcrireParametre("Parametrage", "Langue", "francais");
        FAIL() << "no error";
    } catch (const ErreurEcritureParametres& e) {
        EXPECT_EQ(std::string(e.what()), "Impossible d'écrire dans " + Ini().string());
    }
    EXPECT_TRUE(fs::is_directory(Ini()));
    // A Param.ini that is a folder reads as missing, so the default comes back.
    EXPECT_EQ(LireParametre("Parametrage", "Langue", "0"), "0");

    fs::path fichierOrdinaire = dossier_ / "pas-un-dossier";
    Ecrire(fichierOrdinaire, "x");
    // The executable's folder is now a regular file, so no Param.ini can be created under it.
    DefinirDossierExecutable(fichierOrdinaire);
    // Kept beside the "program" even though that folder cannot be written.
    ImposerDisposition(Disposition::Portable);
    EXPECT_THROW(EcrireParametre("Parametrage", "Langue", "francais"), ErreurEcritureParametres);
    // Clears the forced layout so that later tests get the usual choice.
    ImposerDisposition(std::nullopt);
    EXPECT_EQ(Lire(fichierOrdinaire), "x");
}

// A write that dies half-way (here: the file-size limit is hit in a child
// process) leaves the previous Param.ini whole and no temporary file behind.
TEST_F(ParametresTest, EcritureInterrompueLaisseLAncienFichierIntact) {
    const std::string ancien = "[Parametrage]\nLangue=anglais\n";
    Ecrire(Ini(), ancien);
    // The size limit is set in a child so the test process keeps its own limit; the child's exit
    // code carries the result, 0 for the expected error and 1 if the write went through.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // A 16-byte limit cannot hold the 4096-byte value, so the new content can never be written
        // in full.
        rlimit limite{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limite);
        try {
            EcrireParametre("Version", "versionexe", std::string(4096, 'v'));
        } catch (const ErreurEcritureParametres&) {
            ::_exit(0);
        }
        ::_exit(1);
    }
    int statut = 0;
    ASSERT_EQ(::waitpid(pid, &statut, 0), pid);
    ASSERT_TRUE(WIFEXITED(statut));
    EXPECT_EQ(WEXITSTATUS(statut), 0) << "the failed write raised no error";
    EXPECT_EQ(Lire(Ini()), ancien);
    // Exactly one entry is expected, so the unspecified order of directory_iterator does not
    // matter.
    std::vector<fs::path> contenu(fs::directory_iterator(dossier_), {});
    EXPECT_EQ(contenu, std::vector<fs::path>{Ini()});
}

// Writing through the link updates the target's content, and Param.ini stays a link instead of
// becoming a regular file.
TEST_F(ParametresTest, LienSymboliqueResteUnLien) {
    fs::path vrai = dossier_ / "vrai.ini";
    Ecrire(vrai, "[Parametrage]\nLangue=anglais\n");
    fs::create_symlink(vrai, Ini());
    EcrireParametre("Parametrage", "Langue", "francais");
    EXPECT_TRUE(fs::is_symlink(Ini()));
    EXPECT_EQ(Lire(vrai), "[Parametrage]\nLangue=francais\n");
}

// The same text in each encoding a hand-edited Param.ini may have: it is
// read, and written back in its encoding with its mark, the other lines
// (non-ASCII ones included) unchanged.
std::string EnUtf16(std::u16string_view texte, bool grandBoutiste) {
    // Puts U+FEFF first, then writes each UTF-16 unit as two bytes in the chosen order; a
    // character outside the BMP is already two units in a u16string, so it comes out as four
    // bytes.
    std::string octets;
    for (char16_t u : std::u16string(u"\uFEFF") + std::u16string(texte)) {
        const char haut = static_cast<char>(u >> 8);
        const char bas = static_cast<char>(u & 0xFF);
        octets += grandBoutiste ? haut : bas;
        octets += grandBoutiste ? bas : haut;
    }
    return octets;
}

TEST_F(ParametresTest, CodageDuFichierLuEtRendu) {
    // The last character lies outside the BMP and is stored as a surrogate pair, so getting it
    // back unchanged shows that pairs are neither split nor altered.
    const std::u16string avant =
        u"[Parametrage]\r\nLangue=anglais\r\n[Version]\r\nversionexe=\u00e9t\u00e9 \U0001D11E\r\n";
    const std::u16string apres =
        u"[Parametrage]\r\nLangue=francais\r\n[Version]\r\nversionexe=\u00e9t\u00e9 \U0001D11E\r\n";
    struct Cas {
        const char* nom;
        std::string avant;
        std::string apres;
    };
    // In every case only the Langue line differs between avant and apres.
    const Cas cas[] = {
        {"UTF-16 LE", EnUtf16(avant, false), EnUtf16(apres, false)},
        {"UTF-16 BE", EnUtf16(avant, true), EnUtf16(apres, true)},
        {"UTF-8 avec marque",
         "\xEF\xBB\xBF[Parametrage]\r\nLangue=anglais\r\n[Version]\r\nversionexe="
         "\xC3\xA9t\xC3\xA9\r\n",
         "\xEF\xBB\xBF[Parametrage]\r\nLangue=francais\r\n[Version]\r\nversionexe="
         "\xC3\xA9t\xC3\xA9\r\n"},
    };
    // The file is rewritten for each case, so the cases don't depend on each other; SCOPED_TRACE
    // labels any failure with the encoding's name.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Ecrire(Ini(), c.avant);
        EXPECT_EQ(LireParametre("Parametrage", "Langue", "0"), "anglais");
        EcrireParametre("Parametrage", "Langue", "francais");
        EXPECT_EQ(Lire(Ini()), c.apres);
        EXPECT_EQ(LireParametre("Parametrage", "Langue", "0"), "francais");
    }
    // A section added to a UTF-16 LE file is also written in UTF-16 LE, with CRLF ends like the
    // existing lines.
    Ecrire(Ini(), EnUtf16(u"[Parametrage]\r\nLangue=francais\r\n", false));
    EcrireParametre("PositionFenetre", "NormalTop", "-40");
    EXPECT_EQ(Lire(Ini()),
              EnUtf16(u"[Parametrage]\r\nLangue=francais\r\n[PositionFenetre]\r\nNormalTop=-40\r\n",
                      false));
}

// A file that is not text is never rewritten: it reads as missing, and
// only the first write of the run says so.
TEST_F(ParametresTest, FichierQuiNEstPasDuTexteLaisseTelQuel) {
    // The three forms: a UTF-16 file with an odd byte count, UTF-16 text whose last two bytes are
    // not valid UTF-16, and text followed by NUL bytes.
    const std::string cas[] = {
        std::string("\xFF\xFE[\0P\0a", 7),  // UTF-16 cut in a unit
        EnUtf16(u"[Parametrage]\r\nLangue=anglais", false) + std::string("\x00\xD8", 2),
        std::string("[Parametrage]\nLangue=anglais\n\0\0\0\x01", 32),  // binary
    };
    for (const std::string& contenu : cas) {
        SCOPED_TRACE(::testing::PrintToString(contenu));
        // The three contents differ in size, so each case gets its own file.
        fs::path ini = dossier_ / ("illisible" + std::to_string(contenu.size()) + ".ini");
        Ecrire(ini, contenu);
        // The forms with a path argument work on the given file instead of the Param.ini of the
        // executable's folder.
        EXPECT_EQ(LireParametre(ini, "Parametrage", "Langue", "0"), "0");
        try {
            EcrireParametre(ini, "Parametrage", "Langue", "francais");
            ADD_FAILURE() << "no error";
        } catch (const ErreurParametresIllisibles& e) {
            EXPECT_NE(std::string(e.what()).find(ini.string()), std::string::npos) << e.what();
        }
        // A second write to the same file raises nothing, and the byte comparison after it shows
        // that this write also changed nothing.
        EXPECT_NO_THROW(EcrireParametre(ini, "PositionFenetre", "NormalTop", "3"));
        EXPECT_EQ(Lire(ini), contenu);
    }
}

// A Param.ini the user made read-only keeps its content and its mode: as
// root, whom the bits do not stop, and as another user, whom they do.
TEST_F(ParametresTest, ParamIniEnLectureSeuleJamaisRemplace) {
    const std::string ancien = "[Parametrage]\nLangue=anglais\n";
    Ecrire(Ini(), ancien);
    // Only the read bits remain, with no write bit for anyone.
    fs::permissions(Ini(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    try {
        EcrireParametre("Parametrage", "Langue", "francais");
        ADD_FAILURE() << "no error";
    } catch (const ErreurEcritureParametres& e) {
        EXPECT_EQ(std::string(e.what()), "Impossible d'écrire dans " + Ini().string());
    }
    EXPECT_EQ(Lire(Ini()), ancien);
    // Masking with perms::all keeps only the permission bits, so this shows the failed write
    // neither restored nor widened them.
    EXPECT_EQ(fs::status(Ini()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dossier_), {}),
              std::vector<fs::path>{Ini()});

    // The half above runs for any user; the switch to another user below needs setuid, hence root.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "the other-user case needs root";
    }
    // Writable folder, a file the other user may only read.
    fs::permissions(Ini(), fs::perms::owner_write, fs::perm_options::add);
    // The folder gets every bit, so only Param.ini's own bits can refuse the other user's write.
    fs::permissions(dossier_, fs::perms::all);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The group is changed before the user, because after setuid the process may no longer
        // change its group; exit code 3 marks a failed switch.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(3);
        }
        try {
            EcrireParametre(Ini(), "Parametrage", "Langue", "francais");
        } catch (const ErreurEcritureParametres&) {
            ::_exit(0);
        }
        ::_exit(1);
    }
    int statut = 0;
    ASSERT_EQ(::waitpid(pid, &statut, 0), pid);
    ASSERT_TRUE(WIFEXITED(statut));
    // Exit 0 means the other user got ErreurEcritureParametres, and the content check shows
    // nothing was written in the file's place.
    EXPECT_EQ(WEXITSTATUS(statut), 0);
    EXPECT_EQ(Lire(Ini()), ancien);
}

}  // namespace
}  // namespace velmora
