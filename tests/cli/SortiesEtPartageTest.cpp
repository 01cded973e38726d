// What the command line's outputs and mode store survive: outputs checked
// before any work and put in place all together, runs stopped by a signal,
// and a store shared with the window and with a writer.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "cli/DossierLigneCommande.h"
#include "modes/CreationBaseModes.h"
#include "modes/MagasinModes.h"
#include "modes/TDataModule1.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class Sorties : public test::DossierLigneCommande {
protected:
    std::vector<std::string> Contenu() const {
        std::vector<std::string> noms;
        for (const auto& e : fs::directory_iterator(dossier_)) {
            noms.push_back(e.path().filename().string());
        }
        std::sort(noms.begin(), noms.end());
        return noms;
    }
    // Runs the command line as the user nobody in a child process: its exit
    // status, and what it printed on its error stream.
    std::pair<int, std::string> ExecuterCommeNobody(const std::vector<std::string>& arguments) {
        int tube[2];
        EXPECT_EQ(::pipe(tube), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(tube[0]);
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
                ::_exit(99);
            }
            const int code = Executer(arguments);
            const std::string e = err_.str();
            (void)!::write(tube[1], e.data(), e.size());
            ::_exit(code);
        }
        ::close(tube[1]);
        std::string e;
        char tampon[512];
        for (ssize_t n; (n = ::read(tube[0], tampon, sizeof tampon)) > 0;) {
            e.append(tampon, static_cast<std::size_t>(n));
        }
        ::close(tube[0]);
        int statut = 0;
        ::waitpid(pid, &statut, 0);
        return {WIFEXITED(statut) ? WEXITSTATUS(statut) : -1, e};
    }
};

// Every output path is checked before anything is read: one line, exit 2,
// and no file written or changed.
TEST_F(Sorties, CheminsVerifiesAvantToutTravail) {
    const std::string a = Fichier("a.csv", "1\n");
    const std::string b = Fichier("b.csv", "2\n");
    const std::string garde = Fichier("garde.json", "avant");
    fs::create_directory(dossier_ / "dossier.json");
    const std::string dossierSortie = (dossier_ / "dossier.json").string();
    const std::string absent = (dossier_ / "absent" / "r.json").string();
    struct Cas {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Cas cas[] = {
        {{"-o", garde, "--report", garde, a, b},
         "--report: " + garde + ": names the same file as another output"},
        {{"-o", garde, "--report", (dossier_ / "." / "garde.json").string(), a, b},
         "--report: " + (dossier_ / "." / "garde.json").string() +
             ": names the same file as another output"},
        {{"-o", dossierSortie, a, b}, "-o: " + dossierSortie + ": is a folder, not a file"},
        {{"--report", dossierSortie, a, b},
         "--report: " + dossierSortie + ": is a folder, not a file"},
        {{"-o", garde, "--report", absent, a, b},
         "--report: " + absent + ": no such folder " + (dossier_ / "absent").string()},
        // The inputs are not even read.
        {{"-o", absent, a, (dossier_ / "manque.csv").string()},
         "-o: " + absent + ": no such folder " + (dossier_ / "absent").string()},
    };
    const auto avant = Contenu();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(Executer(c.arguments), 2);
        EXPECT_EQ(err_.str(), "velmora-compare: " + c.message + "\n");
        EXPECT_EQ(Lire(garde), "avant");
        EXPECT_EQ(Contenu(), avant);
    }

    if (::geteuid() != 0) {
        GTEST_SKIP() << "the unwritable-folder case runs as another user, which needs root";
    }
    // A folder the user may not write in, as that user.
    fs::create_directory(dossier_ / "ferme");
    fs::permissions(dossier_ / "ferme", fs::perms::owner_all | fs::perms::group_read |
                                            fs::perms::group_exec | fs::perms::others_read |
                                            fs::perms::others_exec);
    const std::string ferme = (dossier_ / "ferme" / "r.csv").string();
    const auto [code, erreur] = ExecuterCommeNobody({"-o", ferme, a, b});
    EXPECT_EQ(code, 2);
    EXPECT_EQ(erreur, "velmora-compare: -o: " + ferme + ": cannot write in the folder " +
                          (dossier_ / "ferme").string() + "\n");
    EXPECT_TRUE(fs::is_empty(dossier_ / "ferme"));
}

// -o and --report go in place together: when the second cannot be written
// (here the file-size limit stops it), the first keeps its previous content
// too, and no temporary file stays.
TEST_F(Sorties, ToutOuRien) {
    std::string lignes;
    for (int i = 0; i < 200; ++i) {
        lignes += std::to_string(i) + ",a\n";
    }
    const std::string a = Fichier("a.csv", lignes);
    const std::string b = Fichier("b.csv", lignes + "x,y\n");
    const std::string sortie = (dossier_ / "r.csv").string();
    const std::string rapport = (dossier_ / "rapport.json").string();
    ASSERT_EQ(Executer({"--keys", "A", "-o", sortie, "--report", rapport, a, b}), 1) << err_.str();
    const auto tailleSortie = fs::file_size(sortie);
    const auto tailleRapport = fs::file_size(rapport);
    Fichier("r.csv", "ancienne sortie");
    Fichier("rapport.json", "ancien rapport");

    // Whichever is written second fails; the first, already complete, is
    // not put in place either.
    const auto petite = std::min(tailleSortie, tailleRapport);
    const auto grande = std::max(tailleSortie, tailleRapport);
    ASSERT_LT(petite + 2, grande);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlim_t limite = static_cast<rlim_t>(petite + (grande - petite) / 2);
        rlimit r{limite, limite};
        ::setrlimit(RLIMIT_FSIZE, &r);
        const int code = Executer({"--keys", "A", "-o", sortie, "--report", rapport, a, b});
        ::_exit(code == 2 ? 0 : 1);
    }
    int statut = 0;
    ::waitpid(pid, &statut, 0);
    EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
    EXPECT_EQ(Lire(sortie), "ancienne sortie");
    EXPECT_EQ(Lire(rapport), "ancien rapport");
    EXPECT_EQ(Contenu(), (std::vector<std::string>{"a.csv", "b.csv", "r.csv", "rapport.json"}));
}

// A copy of the program in the test's folder, with its own mode store beside
// it, run as a process of its own.
class Processus : public Sorties {
protected:
    void SetUp() override {
        Sorties::SetUp();
        programme_ = dossier_ / "velmora-compare";
        fs::copy_file(VELMORA_COMPARE, programme_);
        ModeComparaison complet;
        CreerBaseModes(dossier_ / "Comp.qnr", {{"Premier", complet}});
    }
    pid_t Lancer(const std::vector<std::string>& arguments) const {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int nul = ::open("/dev/null", O_WRONLY);
            ::dup2(nul, 1);
            ::dup2(nul, 2);
            std::vector<char*> argv{const_cast<char*>(programme_.c_str())};
            for (const std::string& a : arguments) {
                argv.push_back(const_cast<char*>(a.c_str()));
            }
            argv.push_back(nullptr);
            ::execv(programme_.c_str(), argv.data());
            ::_exit(127);
        }
        return pid;
    }
    static int Attendre(pid_t pid) {
        int statut = 0;
        ::waitpid(pid, &statut, 0);
        return WIFEXITED(statut) ? WEXITSTATUS(statut) : 128 + WTERMSIG(statut);
    }

    fs::path programme_;
};

// Stopped by SIGINT or SIGTERM while it writes its .xlsx output, the
// program removes its temporary files and ends by the signal; the previous
// output stays.
TEST_F(Processus, InterrompuPendantLEcritureNeLaisseRien) {
    std::string lignes;
    for (int i = 0; i < 60000; ++i) {
        lignes += std::to_string(i) + ",texte " + std::to_string(i * 7) + ",autre colonne,1.5\n";
    }
    const std::string a = Fichier("a.csv", lignes);
    const std::string b = Fichier("b.csv", lignes + "fin,x,y,z\n");
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const std::string sortie = Fichier("x.xlsx", "avant");
        const auto avant = Contenu();
        const pid_t pid = Lancer({"-o", sortie, a, b});
        // Waits for the file beside the output, then stops the run.
        bool vu = false;
        const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!vu && std::chrono::steady_clock::now() < fin) {
            for (const auto& e : fs::directory_iterator(dossier_)) {
                vu = vu || e.path().filename().string().rfind(".x.xlsx.", 0) == 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(vu) << "the run never began its output";
        ::kill(pid, signal);
        EXPECT_EQ(Attendre(pid), 128 + signal);
        EXPECT_EQ(Contenu(), avant);
        EXPECT_EQ(Lire(sortie), "avant");
    }
}

// The window holds the store while listing runs go on, and another program
// saves modes meanwhile: every listing succeeds, every mode is kept.
TEST_F(Processus, ListesPendantQueLaFenetreEstOuverteEtQuUnAutreEcrit) {
    TDataModule1 fenetre(dossier_);
    ASSERT_TRUE(VerifierBase(fenetre));
    const pid_t ecrivain = ::fork();
    ASSERT_GE(ecrivain, 0);
    if (ecrivain == 0) {
        try {
            TDataModule1 module(dossier_, AccesModes::Lecture);
            module.ADOConnection1.SetConnected(false);
            module.ADOConnection1.SetConnectionString(
                "Data Source=" + (dossier_ / "Comp.qnr").string() +
                ";Mode=ReadWrite|Share Deny None;Jet OLEDB:Database Password=m3xq7vwe2k");
            module.ADOConnection1.SetConnected(true);
            for (int i = 0; i < 30; ++i) {
                EnregistrerModeSous(module, "Ecrit " + std::to_string(i), ModeComparaison{});
            }
        } catch (const std::exception&) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    std::vector<pid_t> listes;
    for (int i = 0; i < 20; ++i) {
        listes.push_back(Lancer({"--list-modes"}));
    }
    int reussies = 0;
    for (pid_t pid : listes) {
        reussies += Attendre(pid) == 0 ? 1 : 0;
    }
    EXPECT_EQ(reussies, 20);
    EXPECT_EQ(Attendre(ecrivain), 0);
    EXPECT_EQ(ChargerModes(fenetre).size(), 31u);
    // The window saves too while the others have gone.
    EnregistrerModeSous(fenetre, "Fenetre", ModeComparaison{});
    EXPECT_EQ(ChargerModes(fenetre).size(), 32u);
}

}  // namespace
}  // namespace velmora
