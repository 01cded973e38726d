#include "update/TelechargementMaj.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Parametres.h"
#include "update/OptionCurl.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

std::string Lire(const fs::path& fichier) {
    std::ifstream in(fichier, std::ios::binary);
    std::ostringstream texte;
    texte << in.rdbuf();
    return texte.str();
}

// What the loopback server sends for the update file.
std::string CorpsAttendu() {
    // "MAJ" followed by 64 runs of every byte value 0 to 255 gives 3 + 16,384 = 16,387 bytes, so
    // the comparison covers zero bytes and high bytes.
    std::string corps = "MAJ";
    for (int fois = 0; fois < 64; ++fois) {
        for (int octet = 0; octet < 256; ++octet) {
            corps += static_cast<char>(octet);
        }
    }
    return corps;
}

// A port on which nothing listens: bound by the kernel, then released.
int PortLibre() {
    // sin_port is zero, so bind lets the kernel pick a free port, read back by getsockname; once
    // the socket is closed, nothing listens there.
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
    socklen_t longueur = sizeof adresse;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&adresse), &longueur);
    ::close(s);
    return ntohs(adresse.sin_port);
}

// One HTTPS server on 127.0.0.1 for the whole suite, its certificate for
// 127.0.0.1 signed by a test authority made at start, which the client trusts.
class TelechargementTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string modele = (fs::temp_directory_path() / "velmora-maj-XXXXXX").string();
        dossierSuite_ = ::mkdtemp(modele.data());
        // SOURCE_DIR joins the literal path at compile time; the script must leave autorite.pem,
        // cle.pem and certificat.pem in the suite folder, the names used below.
        const std::string commande = "sh " SOURCE_DIR "/tests/update/faire_autorite.sh " +
                                     dossierSuite_.string() + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(commande.c_str()), 0) << commande;

        // The child puts its stdout on the write end, and the parent closes its own write end so
        // that fscanf sees end of file if the child exits without printing.
        int tube[2];
        ASSERT_EQ(::pipe(tube), 0);
        serveur_ = ::fork();
        ASSERT_GE(serveur_, 0);
        if (serveur_ == 0) {
            ::dup2(tube[1], STDOUT_FILENO);
            ::close(tube[0]);
            ::close(tube[1]);
            const std::string script = SOURCE_DIR "/tests/update/serveur_tls.py";
            const std::string cle = (dossierSuite_ / "cle.pem").string();
            const std::string certificat = (dossierSuite_ / "certificat.pem").string();
            ::execl("/usr/bin/python3", "python3", script.c_str(), certificat.c_str(), cle.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(tube[1]);
        FILE* sortie = ::fdopen(tube[0], "r");
        ASSERT_NE(sortie, nullptr);
        // Blocks until the server writes its port number, and fails if it never does.
        ASSERT_EQ(std::fscanf(sortie, "%d", &port_), 1) << "the test server did not start";
        std::fclose(sortie);
    }

    static void TearDownTestSuite() {
        // serveur_ stays -1 if the fork never happened, so only a started server is killed and
        // reaped.
        if (serveur_ > 0) {
            ::kill(serveur_, SIGTERM);
            ::waitpid(serveur_, nullptr, 0);
        }
        fs::remove_all(dossierSuite_);
    }

    void SetUp() override {
        std::string modele = (fs::temp_directory_path() / "velmora-dest-XXXXXX").string();
        dossier_ = ::mkdtemp(modele.data());
        reglages_.FichierAutorites = Autorite();
        reglages_.DelaiConnexion = std::chrono::seconds(5);
        reglages_.DelaiSansDonnees = std::chrono::seconds(5);
        // Pauses are recorded rather than slept, so tests run fast and each pause can be compared
        // with Pause.
        reglages_.Attendre = [this](milliseconds duree) { attentes_.push_back(duree); };
        // Answers are taken in order; a question beyond the script fails the test and answers Non
        // so the download stops.
        reglages_.DemanderNouvelEssai = [this] {
            ++questions_;
            if (reponses_.empty()) {
                ADD_FAILURE() << "unexpected retry question";
                return false;
            }
            bool reponse = reponses_.front();
            reponses_.erase(reponses_.begin());
            return reponse;
        };
    }
    void TearDown() override { fs::remove_all(dossier_); }

    static fs::path Autorite() { return dossierSuite_ / "autorite.pem"; }
    static std::string Url(const std::string& chemin) {
        // The host is always the IP literal the certificate was issued for; the localhost case
        // below relies on this.
        return "https://127.0.0.1:" + std::to_string(port_) + chemin;
    }
    fs::path Fichier() const { return dossier_ / "MAJ_Compare.exe"; }
    // The destination folder holds nothing (no partial file, no temporary).
    bool DossierVide() const { return fs::is_empty(dossier_); }

    // Set once in SetUpTestSuite and shared by every test in the suite.
    inline static fs::path dossierSuite_;
    inline static pid_t serveur_ = -1;
    inline static int port_ = 0;

    fs::path dossier_;
    ReglagesTelechargement reglages_;
    std::vector<milliseconds> attentes_;
    std::vector<bool> reponses_;
    int questions_ = 0;
};

TEST_F(TelechargementTest, ReussitDuPremierCoup) {
    // An older file already at the destination must be replaced, and afterwards the folder holds
    // that one file with no temporary left behind.
    std::ofstream(Fichier()) << "ancienne version";
    ASSERT_TRUE(TelechargerFichier(Url("/velmora/MAJ_Compare.exe"), Fichier(), reglages_));
    EXPECT_EQ(Lire(Fichier()), CorpsAttendu());
    EXPECT_TRUE(attentes_.empty());
    EXPECT_EQ(questions_, 0);
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dossier_), {}),
              std::vector<fs::path>{Fichier()});
}

TEST_F(TelechargementTest, EnvoieLesEntetesDeLaRequete) {
    // The /entetes path returns the request's headers as its body, so they are checked by reading
    // the downloaded file.
    ASSERT_TRUE(TelechargerFichier(Url("/entetes"), Fichier(), reglages_));
    const std::string entetes = Lire(Fichier());
    EXPECT_NE(entetes.find("User-Agent: Mozilla/3.0 (compatible; Indy Library)"), std::string::npos)
        << entetes;
    EXPECT_NE(entetes.find("Accept: text/html, */*"), std::string::npos) << entetes;
    EXPECT_NE(entetes.find("Content-Type: text/html"), std::string::npos) << entetes;
}

// Failures that the server or the transfer cause, each counted as one failed
// attempt: three without asking, a wait of the pause after each, then the
// question; here answered Non. The limits are scaled down: 100,000 bytes,
// 3 s in all, 1 s without data.
TEST_F(TelechargementTest, EchecsComptesPuisQuestion) {
    struct Cas {
        const char* nom;
        std::string url;
    };
    reglages_.TailleMax = 100000;
    reglages_.DureeMax = std::chrono::seconds(3);
    reglages_.DelaiSansDonnees = std::chrono::seconds(1);
    const Cas cas[] = {
        {"statut 404", Url("/velmora/absent.exe")},
        {"statut 203, pas 200", Url("/statut/203")},
        {"page text/html", Url("/html")},
        {"taille annoncee au-dela de la limite", Url("/gros/100001")},
        {"corps sans longueur au-dela de la limite", Url("/gros-sans-longueur/150000")},
        {"transfert muet", Url("/muet")},
        {"transfert trop long", Url("/goutte")},
        {"transfert coupe", Url("/coupe")},
        {"rien n'ecoute", "https://127.0.0.1:" + std::to_string(PortLibre()) + "/velmora/x"},
        {"redirection vers http", Url("/redirige-http")},
        {"nom d'hote different du certificat",
         "https://localhost:" + std::to_string(port_) + "/velmora/MAJ_Compare.exe"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        attentes_.clear();
        questions_ = 0;
        // Each case restarts the counters and scripts a single Non.
        reponses_ = {false};
        EXPECT_FALSE(TelechargerFichier(c.url, Fichier(), reglages_));
        // With the default Pause of 1000 ms, each cause (status, content type, size, stall, cut
        // transfer, refused connection, redirect to http, host mismatch) gives the same three
        // pauses.
        EXPECT_EQ(attentes_, std::vector<milliseconds>(3, milliseconds(1000)));
        EXPECT_EQ(questions_, 1);
        // No partial or temporary file may remain, even when a body is cut off mid-transfer.
        EXPECT_TRUE(DossierVide());
    }
}

TEST_F(TelechargementTest, CertificatNonReconnuSansSesAutorites) {
    reglages_.FichierAutorites.clear();  // the system's authorities only
    // Without the test authority the server's certificate cannot be verified, which counts as a
    // failed attempt, and the first question ends the download.
    reponses_ = {false};
    EXPECT_FALSE(TelechargerFichier(Url("/velmora/MAJ_Compare.exe"), Fichier(), reglages_));
    EXPECT_TRUE(DossierVide());
}

TEST_F(TelechargementTest, OuiDonneUnSeulEssaiDePlus) {
    reponses_ = {true, false};
    EXPECT_FALSE(TelechargerFichier(Url("/velmora/absent.exe"), Fichier(), reglages_));
    // Three failures, Oui, a fourth failure, then Non: four pauses and two questions.
    EXPECT_EQ(attentes_.size(), 4u);
    EXPECT_EQ(questions_, 2);
    EXPECT_TRUE(DossierVide());
}

TEST_F(TelechargementTest, ReussitApresDesEchecs) {
    struct Cas {
        const char* chemin;
        std::vector<bool> reponses;
        std::size_t attentes;
    };
    // The last number in each path equals the expected pauses, so it is how many attempts fail
    // before the body is served; 3 needs one Oui and 5 needs three.
    const Cas cas[] = {
        {"/echoue/a/2", {}, 2},      // third attempt, no question
        {"/echoue/b/3", {true}, 3},  // fourth attempt after one Oui
        {"/echoue/c/5", {true, true, true}, 5},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.chemin);
        attentes_.clear();
        questions_ = 0;
        // The hooks share the fixture's vectors, so they are reset for each case.
        reponses_ = c.reponses;
        EXPECT_TRUE(TelechargerFichier(Url(c.chemin), Fichier(), reglages_));
        EXPECT_EQ(attentes_.size(), c.attentes);
        EXPECT_EQ(static_cast<std::size_t>(questions_), c.reponses.size());
        EXPECT_EQ(Lire(Fichier()), CorpsAttendu());
    }
}

TEST_F(TelechargementTest, LimiteDeTailleAtteintePileEstAcceptee) {
    reglages_.TailleMax = 100000;
    // The limit is inclusive, whether or not the server announces the length.
    for (const char* chemin : {"/gros/100000", "/gros-sans-longueur/100000"}) {
        SCOPED_TRACE(chemin);
        EXPECT_TRUE(TelechargerFichier(Url(chemin), Fichier(), reglages_));
        EXPECT_EQ(fs::file_size(Fichier()), 100000u);
    }
}

// The window's events run while the body arrives.
TEST_F(TelechargementTest, PatienterPendantLeTransfert) {
    int appels = 0;
    reglages_.Patienter = [&appels] { ++appels; };
    // Two million bytes arrive in several pieces, so Patienter runs during the transfer; the
    // default TailleMax allows this size.
    EXPECT_TRUE(TelechargerFichier(Url("/gros/2000000"), Fichier(), reglages_));
    EXPECT_GT(appels, 0);
}

TEST_F(TelechargementTest, RedirectionHttpsSuivie) {
    // Unlike the redirect to http, which fails, a redirect to https is followed to the real body.
    EXPECT_TRUE(TelechargerFichier(Url("/redirige-https"), Fichier(), reglages_));
    EXPECT_EQ(Lire(Fichier()), CorpsAttendu());
}

// Tests run as root, where permission bits stop no write: the folder that
// cannot take the file is a path under a regular file.
TEST_F(TelechargementTest, DossierOuLeFichierNePeutEtreCree) {
    const fs::path pasUnDossier = dossier_ / "fichier";
    std::ofstream(pasUnDossier) << "x";
    reponses_ = {true, false};
    // Failing to create the file counts as a failed attempt, like a network failure, giving four
    // pauses across Oui and then Non.
    EXPECT_FALSE(TelechargerFichier(Url("/velmora/MAJ_Compare.exe"),
                                    pasUnDossier / "MAJ_Compare.exe", reglages_));
    EXPECT_EQ(attentes_.size(), 4u);
    EXPECT_EQ(questions_, 2);
}

TEST_F(TelechargementTest, UrlEnClairRefuseeSansRienCreer) {
    for (const char* url : {"http://127.0.0.1/velmora/MAJ_Compare.exe", "ftp://x/y", "https:/x",
                            "file:///etc/passwd"}) {
        // Each URL that is not well-formed https, including "https:/x" with one slash, throws
        // before any attempt: no pause and no file.
        EXPECT_THROW(TelechargerFichier(url, Fichier(), reglages_), std::invalid_argument) << url;
    }
    EXPECT_TRUE(attentes_.empty());
    EXPECT_TRUE(DossierVide());
}

TEST(TelechargementSansServeur, ReglagesParDefaut) {
    ReglagesTelechargement reglages;
    EXPECT_EQ(reglages.Pause, milliseconds(1000));
    EXPECT_EQ(reglages.DelaiSansDonnees, std::chrono::seconds(30));
    EXPECT_EQ(reglages.DureeMax, std::chrono::minutes(10));
    // 200 × 1024 × 1024 = 209,715,200 bytes.
    EXPECT_EQ(reglages.TailleMax, 200u * 1024 * 1024);
    EXPECT_EQ(std::string(kUrlMiseAJour).rfind("https://", 0), 0u);
    EXPECT_EQ(FichierMiseAJour().filename(), "MAJ_Compare.exe");
    // The signature path is the full file name with ".sig" added.
    EXPECT_EQ(FichierSignature("/a/MAJ_Compare.exe"), "/a/MAJ_Compare.exe.sig");
}

// [Version] UrlMaj of Param.ini points the update elsewhere; it is only read.
TEST(TelechargementSansServeur, AdresseDeParamIni) {
    std::string modele = (fs::temp_directory_path() / "velmora-url-XXXXXX").string();
    const fs::path dossier = ::mkdtemp(modele.data());
    // With no Param.ini in the folder, the built-in URL is used.
    DefinirDossierExecutable(dossier);
    EXPECT_EQ(UrlMiseAJour(), kUrlMiseAJour);
    // The lowercase section and key still match, so the lookup ignores case.
    std::ofstream(dossier / "Param.ini") << "[version]\nurlmaj=https://127.0.0.1:1/x.exe\n";
    EXPECT_EQ(UrlMiseAJour(), "https://127.0.0.1:1/x.exe");
    // An empty UrlMaj falls back to the built-in URL instead of giving an empty one.
    std::ofstream(dossier / "Param.ini") << "[Version]\nUrlMaj=\n";
    EXPECT_EQ(UrlMiseAJour(), kUrlMiseAJour);
    // Resetting the folder keeps later tests from reading this folder, which is deleted next.
    DefinirDossierExecutable({});
    fs::remove_all(dossier);
}

// An option this libcurl does not know or refuses stops the transfer with
// the option's name, rather than leaving a limit silently unset.
TEST(OptionCurl, RefuseeEstUneErreurQuiLaNomme) {
    CURL* curl = curl_easy_init();
    ASSERT_NE(curl, nullptr);
    struct Cas {
        CURLoption option;
        const char* nom;
        long valeur;
    };
    const Cas cas[] = {
        // What a libcurl older than the program's needs answers.
        {static_cast<CURLoption>(CURLOPTTYPE_LONG + 9999), "CURLOPT_INCONNUE", 1L},
        {CURLOPT_MAXREDIRS, "CURLOPT_MAXREDIRS", -5L},
    };
    // Each refused option must raise runtime_error whose message contains the name passed in.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        try {
            ReglerOptionCurl(curl, c.option, c.nom, c.valeur);
            // Reached only when ReglerOptionCurl returned without throwing.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.nom), std::string::npos) << e.what();
        }
    }
    // The macro supplies the option's own name, and the libcurl in use must accept this protocol
    // restriction.
    EXPECT_NO_THROW(VELMORA_OPTION_CURL(curl, CURLOPT_PROTOCOLS_STR, "https"));
    curl_easy_cleanup(curl);
}

}  // namespace
}  // namespace velmora
