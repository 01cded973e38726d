#include "workbook/FichierVoisin.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <set>
#include <string>

#include "workbook/DossierTemporaire.h"
#include "workbook/xls/ClasseurEcriture.h"
#include "workbook/xlsx/XlsxWriter.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test::DossierTemporaire;
using test::LireFichier;

void Ecrire(const fs::path& chemin, const std::string& contenu) {
    RemplacementFichier f(chemin);
    f.Ecrire(contenu);
    f.Remplacer();
}

mode_t Mode(const fs::path& chemin) {
    struct stat etat {};
    ::stat(chemin.c_str(), &etat);
    return etat.st_mode & 07777;
}

TEST(RemplacementFichier, RemplaceEnGardantLeModeEtNeLaisseRien) {
    DossierTemporaire dossier;
    const fs::path cible = dossier / "sortie.csv";
    Ecrire(cible, "ancien");
    ::chmod(cible.c_str(), 0640);
    {
        RemplacementFichier f(cible);
        f.Ecrire("nouveau");
        f.Terminer();
        // Complete but not yet in place: the target is untouched.
        EXPECT_EQ(LireFichier(cible), "ancien");
        EXPECT_EQ(dossier.contenu().size(), 2u);
        f.Remplacer();
    }
    EXPECT_EQ(LireFichier(cible), "nouveau");
    EXPECT_EQ(Mode(cible), 0640u);
    EXPECT_EQ(dossier.contenu(), std::set<std::string>{"sortie.csv"});

    {
        RemplacementFichier abandonne(cible);
        abandonne.Ecrire("jamais");
    }
    EXPECT_EQ(LireFichier(cible), "nouveau");
    EXPECT_EQ(dossier.contenu(), std::set<std::string>{"sortie.csv"});
}

// A read-only target: exports replace it as before; the settings' kind of
// replacement leaves it alone, even for root.
// A file of several times the early write-back step, written in uneven
// pieces (each past a step starts the disk's writing), comes out whole; a
// file still being written leaves the target as it was.
TEST(RemplacementFichier, GrandFichierEcritParMorceaux) {
    DossierTemporaire dossier;
    const fs::path cible = dossier / "grand.bin";
    Ecrire(cible, "ancien");
    std::string attendu;
    RemplacementFichier f(cible);
    for (std::size_t i = 0; attendu.size() < 3 * RemplacementFichier::kEcritureAnticipee; ++i) {
        const std::string morceau((i * 7919) % (1 << 20) + 1, static_cast<char>('a' + i % 26));
        f.Ecrire(morceau);
        attendu += morceau;
    }
    EXPECT_EQ(LireFichier(cible), "ancien");
    f.Remplacer();
    EXPECT_TRUE(LireFichier(cible) == attendu);
    EXPECT_EQ(dossier.contenu(), std::set<std::string>{"grand.bin"});
}

TEST(RemplacementFichier, CibleEnLectureSeule) {
    DossierTemporaire dossier;
    const fs::path cible = dossier / "Param.ini";
    Ecrire(cible, "garde");
    ::chmod(cible.c_str(), 0444);
    EXPECT_THROW(RemplacementFichier(cible, RemplacementFichier::CibleProtegee::Refusee),
                 ErreurCibleProtegee);
    EXPECT_EQ(LireFichier(cible), "garde");
    EXPECT_EQ(dossier.contenu(), std::set<std::string>{"Param.ini"});
    Ecrire(cible, "export");
    EXPECT_EQ(LireFichier(cible), "export");
    EXPECT_EQ(Mode(cible), 0444u);
}

// A write that fails says which file and why in both languages; the
// English sentence is the one the command line always printed.
TEST(RemplacementFichier, EchecsDansLesDeuxLangues) {
    DossierTemporaire dossier;
    const fs::path absent = dossier / "absent";
    const fs::path lectureSeule = dossier / "garde.ini";
    Ecrire(lectureSeule, "garde");
    ::chmod(lectureSeule.c_str(), 0444);
    struct Cas {
        std::function<void()> ecrire;
        std::string anglais;
        std::string francais;
    };
    const Cas cas[] = {
        {[&] { RemplacementFichier f(absent / "sortie.xls"); },
         (absent / "sortie.xls").string() + ": cannot create a file in " + absent.string() +
             ": No such file or directory",
         "impossible de créer un fichier dans " + absent.string() +
             " : fichier ou dossier introuvable"},
        {[&] { RemplacementFichier f(lectureSeule, RemplacementFichier::CibleProtegee::Refusee); },
         lectureSeule.string() + ": the file is read-only", "le fichier est en lecture seule"},
        {[&] { ClasseurEcriture().save(dossier / "vide.xls"); },
         (dossier / "vide.xls").string() + ": a workbook needs at least one sheet",
         "un classeur doit avoir au moins une feuille"},
        {[&] {
             RemplacementFichier f(dossier / "abandon.txt");
             f.Abandonner();
             f.Ecrire("x");
         },
         (dossier / "abandon.txt").string() + ": cannot write: the file is already complete",
         "écriture impossible : le fichier est déjà terminé"},
    };
    for (const Cas& c : cas) {
        try {
            c.ecrire();
            ADD_FAILURE() << "written: " << c.anglais;
        } catch (const ErreurEcriture& e) {
            EXPECT_EQ(std::string(e.what()), c.anglais);
            EXPECT_EQ(Formuler(e.cause(), Langue::Francais), c.francais);
        }
    }
}

// Several outputs go in place together; when one cannot, none changes.
TEST(LotDeRemplacements, TousOuAucun) {
    DossierTemporaire dossier;
    const fs::path a = dossier / "a.json";
    const fs::path b = dossier / "b.json";
    const fs::path nouveau = dossier / "nouveau.json";
    Ecrire(a, "A0");
    Ecrire(b, "B0");
    {
        LotDeRemplacements lot;
        Ecrire(a, "A1");
        Ecrire(nouveau, "N1");
        Ecrire(b, "B1");
        EXPECT_EQ(LireFichier(a), "A0");  // nothing in place before Valider
        lot.Valider();
    }
    EXPECT_EQ(LireFichier(a), "A1");
    EXPECT_EQ(LireFichier(b), "B1");
    EXPECT_EQ(LireFichier(nouveau), "N1");

    // A batch dropped (a later output failed) leaves every target as it was.
    {
        LotDeRemplacements lot;
        Ecrire(a, "A2");
        Ecrire(b, "B2");
    }
    EXPECT_EQ(LireFichier(a), "A1");
    EXPECT_EQ(LireFichier(b), "B1");
    EXPECT_EQ(dossier.contenu(), (std::set<std::string>{"a.json", "b.json", "nouveau.json"}));

    // The last rename fails (a folder is in the way): the first targets get
    // their previous content back, a new one goes again.
    fs::remove(nouveau);
    const fs::path dossierGenant = dossier / "z.json";
    fs::create_directory(dossierGenant);
    Ecrire(dossierGenant / "occupe", "x");
    {
        LotDeRemplacements lot;
        Ecrire(a, "A3");
        Ecrire(nouveau, "N3");
        Ecrire(dossierGenant, "Z3");
        EXPECT_THROW(lot.Valider(), std::runtime_error);
    }
    EXPECT_EQ(LireFichier(a), "A1");
    EXPECT_FALSE(fs::exists(nouveau));
    EXPECT_EQ(dossier.contenu(), (std::set<std::string>{"a.json", "b.json", "z.json"}));
}

// A process ended by SIGINT or SIGTERM in the middle of a write leaves no
// temporary file, whichever writer was at work, and still ends by the signal.
TEST(NettoyageSignaux, FichiersProvisoiresSupprimes) {
    struct Ecrivain {
        const char* nom;
        std::function<void(const fs::path&)> ecrire;  // raises the signal part-way
    };
    static int signalLeve = 0;
    const Ecrivain ecrivains[] = {
        {"fichier",
         [](const fs::path& cible) {
             RemplacementFichier f(cible);
             f.Ecrire(std::string(100000, 'x'));
             ::raise(signalLeve);
         }},
        {"xlsx",
         [](const fs::path& cible) {
             XlsxWriter classeur(cible, "Feuille");
             classeur.write(5000, [](int ligne, XlsxWriter::Row& cellules) {
                 cellules.setCell(0, "cellule " + std::to_string(ligne), std::nullopt);
                 if (ligne == 4000) {
                     ::raise(signalLeve);
                 }
             });
         }},
        {"xls",
         [](const fs::path& cible) {
             ClasseurEcriture classeur;
             const int f = classeur.addSheet("Feuille");
             for (int i = 0; i < 2000; ++i) {
                 classeur.setCellText(f, i, 0, "cellule " + std::to_string(i));
             }
             // The save renames at its very end: the signal comes from a
             // timer while it runs, or right after when it is too quick.
             ::signal(SIGALRM, [](int) { ::raise(signalLeve); });
             ::ualarm(2000, 0);
             classeur.save(cible);
             ::pause();
         }},
    };
    for (int signal : {SIGINT, SIGTERM}) {
        for (const Ecrivain& e : ecrivains) {
            SCOPED_TRACE(std::string(e.nom) + " " + std::to_string(signal));
            DossierTemporaire dossier;
            const fs::path cible = dossier / "sortie";
            Ecrire(cible, "avant");
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                signalLeve = signal;
                InstallerNettoyageSignaux();
                e.ecrire(cible);
                ::_exit(0);
            }
            int statut = 0;
            ASSERT_EQ(::waitpid(pid, &statut, 0), pid);
            ASSERT_TRUE(WIFSIGNALED(statut)) << statut;
            EXPECT_EQ(WTERMSIG(statut), signal);
            EXPECT_EQ(dossier.contenu(), std::set<std::string>{"sortie"});
        }
    }
}

}  // namespace
}  // namespace velmora
