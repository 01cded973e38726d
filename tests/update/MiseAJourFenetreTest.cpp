// The update button of the main window against a loopback HTTPS server
// whose certificate a test authority signed, serving files signed with a
// test key: nothing is really opened and the program never really ends.

#include <sodium.h>
#include <sys/prctl.h>

#include <QProcess>
#include <QtTest>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>

#include "../app/OutilsFenetres.h"
#include "app/Fenetres.h"
#include "app/Programme.h"
#include "app/TFormGrisTransparent.h"
#include "app/TFormMessageDialogInterne.h"
#include "app/TFormShowMessageInterne.h"
#include "import/TFormMain.h"
#include "modes/CreationBaseModes.h"
#include "modes/TDataModule1.h"
#include "update/MiseAJourFenetre.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

// French box texts, compared verbatim with their CR LF.
const QString kQuestionFr =
    "Vous devez télécharger le fichier MAJ_Compare.exe !\r\nVoulez-vous continuer la mise à jour ?";
const QString kNouvelEssaiFr = "Le téléchargement à échoué, voulez vous réessayer ?";
// Body published by default in init; after a download its size is compared with the local file's.
const std::string kCorps = "MZ mise a jour signee " + std::string(50000, 'm');
const QString kErreurFr =
    "Une erreur (TelMaj01) est survenue lors de la mise à jour.\r\nContactez le service "
    "technique afin de remédier à ce problème";

}  // namespace

// Drives the main window's update button. initTestCase makes the key pair and starts the loopback
// TLS server once. init builds a fresh program folder, program and update settings for each test.
// Repondre answers every modal box and records what it showed.
class MiseAJourFenetreTest : public QObject {
    Q_OBJECT

    QTemporaryDir dossierServeur_;
    // Python TLS server; the first line it prints is its port.
    QProcess serveur_;
    int port_ = 0;
    // Increased for each failing URL, so every such URL gets its own count of failures on the
    // server.
    int identifiant_ = 0;
    ClePubliqueMaj clePublique_{};
    unsigned char cleSecrete_[crypto_sign_SECRETKEYBYTES]{};

    std::unique_ptr<test::DossierProgramme> dossier_;
    std::unique_ptr<Programme> programme_;
    std::unique_ptr<test::RepondeurModal> repondeur_;

    // What the boxes showed, in order, and the answers the questions get.
    QStringList boites_;
    QStringList reponses_;
    // For each modal, the overlays shown at that moment, as returned by test::VoilesAffiches.
    QList<QList<int>> voiles_;
    // Programs handed to Ouvrir, in order.
    QStringList demarres_;
    // Calls to Terminer.
    int fins_ = 0;
    // Calls to the wait between download attempts.
    int attentes_ = 0;
    // Whether the database connection was still open when Ouvrir ran; the tests expect it to be
    // closed.
    bool connecteAuDemarrage_ = true;

    QString Autorite() const { return dossierServeur_.filePath("autorite.pem"); }
    fs::path Servis() const { return dossierServeur_.filePath("servis").toStdString(); }
    fs::path FichierMaj() const { return dossier_->chemin() / "MAJ_Compare.exe"; }
    fs::path ManifesteMaj() const { return dossier_->chemin() / "MAJ_Compare.exe.manifest"; }
    fs::path SignatureMaj() const { return dossier_->chemin() / "MAJ_Compare.exe.manifest.sig"; }
    std::string Url(const QString& chemin) const {
        return QString("https://127.0.0.1:%1%2").arg(port_).arg(chemin).toStdString();
    }
    // The served update program, signed by the test key.
    std::string UrlSignee() const { return Url("/fichiers/MAJ_Compare.exe"); }
    // A path that fails `echecs` times, then serves the signed file.
    std::string UrlEchouant(int echecs) {
        // The path carries a fresh identifier and the number of failures to give before serving.
        return Url(
            QString("/echoue/%1/%2/fichiers/MAJ_Compare.exe").arg(++identifiant_).arg(echecs));
    }

    // Detached signature of contenu made with the test secret key, crypto_sign_BYTES long.
    std::string Signer(const std::string& contenu) const {
        std::string signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(contenu.data()), contenu.size(),
                             cleSecrete_);
        return signature;
    }
    static void Ecrire(const fs::path& fichier, const std::string& contenu) {
        std::ofstream(fichier, std::ios::binary) << contenu;
    }
    // The manifest the vendor publishes for `contenu`.
    static std::string Manifeste(const std::string& contenu, const std::string& version = "1.0.1",
                                 const std::string& nom = "MAJ_Compare.exe") {
        unsigned char empreinte[crypto_hash_sha256_BYTES];
        crypto_hash_sha256(empreinte, reinterpret_cast<const unsigned char*>(contenu.data()),
                           contenu.size());
        char hex[2 * crypto_hash_sha256_BYTES + 1];
        sodium_bin2hex(hex, sizeof hex, empreinte, sizeof empreinte);
        return "velmora-update 1\nfile " + nom + "\nsize " + std::to_string(contenu.size()) +
               "\nversion " + version + "\nsha256 " + hex + "\n";
    }
    // Puts the update on the server: the file, `manifeste` and, unless none
    // is given, `signature` as the manifest's.
    void Publier(const std::string& contenu, const std::string& manifeste,
                 std::optional<std::string> signature) {
        // Any old signature is removed first, so publishing without one really leaves none on the
        // server.
        Ecrire(Servis() / "MAJ_Compare.exe", contenu);
        Ecrire(Servis() / "MAJ_Compare.exe.manifest", manifeste);
        fs::remove(Servis() / "MAJ_Compare.exe.manifest.sig");
        if (signature) {
            Ecrire(Servis() / "MAJ_Compare.exe.manifest.sig", *signature);
        }
    }
    void PublierSigne(const std::string& contenu) {
        const std::string manifeste = Manifeste(contenu);
        Publier(contenu, manifeste, Signer(manifeste));
    }
    // The same, left in the program's folder.
    void Poser(const std::string& contenu, const std::string& manifeste) {
        Ecrire(FichierMaj(), contenu);
        Ecrire(ManifesteMaj(), manifeste);
        Ecrire(SignatureMaj(), Signer(manifeste));
    }
    // Nothing of an update stays in the program's folder.
    bool RienNeReste() const {
        return !fs::exists(FichierMaj()) && !fs::exists(ManifesteMaj()) &&
               !fs::exists(SignatureMaj());
    }

    // Records the overlays, then answers a question with the next queued answer, or "non" once the
    // queue is empty. An information box is closed through its close image, and any other modal is
    // simply closed.
    void Repondre(QWidget* modal) {
        voiles_ << test::VoilesAffiches();
        if (auto* question = qobject_cast<TFormMessageDialogInterne*>(modal)) {
            boites_ << question->LbAlert->text();
            test::RepondreQuestion(question, reponses_.isEmpty() ? "non" : reponses_.takeFirst());
        } else if (auto* message = qobject_cast<TFormShowMessageInterne*>(modal)) {
            boites_ << message->LbAlert->text();
            message->ImageFermerClick();
        } else {
            modal->close();
        }
    }

private slots:
    void initTestCase() {
        // Any error the program would show fails the test at once.
        DefinirAfficheurErreur([](const QString& texte) { QFAIL(qPrintable(texte)); });
        QVERIFY(dossierServeur_.isValid());
        QVERIFY(sodium_init() >= 0);
        crypto_sign_keypair(clePublique_.data(), cleSecrete_);
        fs::create_directory(Servis());
        QProcess openssl;
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        // The script writes the test authority, and the server's certificate and key, into the
        // server folder; init hands the authority file to the download settings.
        openssl.start("sh", {SOURCE_DIR "/tests/update/faire_autorite.sh", dossierServeur_.path()});
        QVERIFY(openssl.waitForFinished(60000));
        QVERIFY2(openssl.exitCode() == 0, openssl.readAll().constData());
        serveur_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The server goes with this test, however it ends.
        serveur_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        serveur_.start(
            "/usr/bin/python3",
            {SOURCE_DIR "/tests/update/serveur_tls.py", dossierServeur_.filePath("certificat.pem"),
             dossierServeur_.filePath("cle.pem"), QString::fromStdString(Servis())});
        QVERIFY(serveur_.waitForStarted());
        // Waits up to ten seconds for the server to print its port.
        QTRY_VERIFY_WITH_TIMEOUT(serveur_.canReadLine(), 10000);
        port_ = serveur_.readLine().trimmed().toInt();
        QVERIFY(port_ > 0);
    }
    void cleanupTestCase() {
        serveur_.kill();
        serveur_.waitForFinished();
    }

    void init() {
        // New program folder and mode database for each test, set to French.
        dossier_ = std::make_unique<test::DossierProgramme>(false);
        CreerBaseModes(dossier_->chemin() / "Comp.qnr", ModesInitiaux());
        dossier_->EcrireParamIni("[Parametrage]\nLangue=francais\n");
        programme_ = std::make_unique<Programme>();
        programme_->FormMain().LangueCourante = "francais";
        boites_.clear();
        reponses_.clear();
        voiles_.clear();
        demarres_.clear();
        fins_ = 0;
        attentes_ = 0;

        ReglagesMiseAJour& reglages = ReglagesMiseAJourProgramme();
        // The settings are global to the program, so each test starts from defaults and cleanup
        // resets them.
        reglages = ReglagesMiseAJour{};
        PublierSigne(kCorps);
        reglages.Url = UrlSignee();
        reglages.VersionCourante = "1.0.0";
        // 32 bytes of public key give 64 hex characters plus the NUL.
        char hex[2 * 32 + 1];
        sodium_bin2hex(hex, sizeof hex, clePublique_.data(), clePublique_.size());
        reglages.ClePublique = hex;
        reglages.Telechargement.FichierAutorites = Autorite().toStdString();
        reglages.Telechargement.DelaiConnexion = std::chrono::seconds(5);
        reglages.Telechargement.DelaiSansDonnees = std::chrono::seconds(5);
        // Replaces the pause between attempts. Each pause must be one second, and only the count
        // is kept, so the tests do not sleep.
        reglages.Telechargement.Attendre = [this](std::chrono::milliseconds duree) {
            QCOMPARE(duree, std::chrono::milliseconds(1000));
            ++attentes_;
        };
        // Ouvrir records the program and the connection state, and Terminer only counts; neither
        // opens nor ends anything.
        reglages.Ouvrir = [this](const QString& programme) {
            connecteAuDemarrage_ = programme_->DataModule1().ADOConnection1.Connected();
            demarres_ << programme;
        };
        reglages.Terminer = [this] { ++fins_; };
        repondeur_ = std::make_unique<test::RepondeurModal>([this](QWidget* m) { Repondre(m); });
    }
    void cleanup() {
        // Torn down in reverse of init: the responder first, then the settings, the program and
        // the folder.
        repondeur_.reset();
        ReglagesMiseAJourProgramme() = ReglagesMiseAJour{};
        programme_.reset();
        dossier_.reset();
    }

    // An update program already in place is opened at once when it matches
    // its signed manifest; it stays as it is, never made executable.
    void programmePresentSigneOuvertSansQuestion() {
        Poser("deja la", Manifeste("deja la"));
        // Owner read and write only. The check after the click shows that no execute permission
        // was added.
        fs::permissions(FichierMaj(), fs::perms::owner_read | fs::perms::owner_write);
        programme_->FormMain().ImageMajClick();
        QVERIFY(boites_.isEmpty());
        QCOMPARE(demarres_, QStringList{QString::fromStdString(FichierMaj().string())});
        QVERIFY(!connecteAuDemarrage_);
        QCOMPARE(fins_, 1);
        QCOMPARE(fs::status(FichierMaj()).permissions() & fs::perms::all,
                 fs::perms::owner_read | fs::perms::owner_write);
    }

    void programmePresentNonSigneSupprime_data() {
        QTest::addColumn<QString>("cas");
        QTest::newRow("sans manifeste") << "sans manifeste";
        QTest::newRow("manifeste d'un autre contenu") << "autre contenu";
        QTest::newRow("manifeste non signe") << "non signe";
        QTest::newRow("version deja installee") << "version courante";
    }
    void programmePresentNonSigneSupprime() {
        QFETCH(QString, cas);
        const std::string contenu = "deja la, mais change";
        if (cas == "sans manifeste") {
            Ecrire(FichierMaj(), contenu);
        } else if (cas == "autre contenu") {
            Poser(contenu, Manifeste("deja la, mais autre"));
        } else if (cas == "non signe") {
            Poser(contenu, Manifeste(contenu));
            Ecrire(SignatureMaj(), Signer("autre chose"));
        } else {
            Poser(contenu, Manifeste(contenu, "1.0.0"));
        }
        programme_->FormMain().ImageMajClick();
        // Each mismatch ends with the TelMaj01 error alone, without a question, and every update
        // file is removed.
        QCOMPARE(boites_, QStringList{kErreurFr});
        QVERIFY(RienNeReste());
        QVERIFY(demarres_.isEmpty());
        QCOMPARE(fins_, 0);
        // The database stays connected, since nothing was opened.
        QVERIFY(programme_->DataModule1().ADOConnection1.Connected());
    }

    void questionDeclinee_data() {
        QTest::addColumn<QString>("reponse");
        QTest::newRow("Non") << "non";
        QTest::newRow("Escape") << "escape";
    }
    void questionDeclinee() {
        QFETCH(QString, reponse);
        // A request would count here and be served on the next one.
        const std::string url = UrlEchouant(3);
        ReglagesMiseAJourProgramme().Url = url;
        reponses_ << reponse;
        programme_->FormMain().ImageMajClick();
        QCOMPARE(boites_, QStringList{kQuestionFr});
        // The one question was shown over a single overlay.
        QCOMPARE(voiles_, QList<QList<int>>{{1}});
        QVERIFY(!fs::exists(FichierMaj()));
        QVERIFY(demarres_.isEmpty());
        QCOMPARE(fins_, 0);
        QVERIFY(programme_->DataModule1().ADOConnection1.Connected());
        // Had the declined click sent a request, this one would be served.
        ReglagesMiseAJourProgramme().Url = url;
        reponses_ << "oui"
                  << "non";
        programme_->FormMain().ImageMajClick();
        // All three attempts of this click fail. Had the declined click used up a failure, the
        // third attempt would have been served and no retry question would appear.
        QCOMPARE(boites_, QStringList({kQuestionFr, kQuestionFr, kNouvelEssaiFr, kErreurFr}));
    }

    void telechargeVerifieOuvreEtTermine() {
        programme_->FormMain().LangueCourante = "anglais";
        reponses_ << "oui";
        programme_->FormMain().ImageMajClick();
        QCOMPARE(boites_, QStringList{"You must download the file MAJ_Compare.exe !\r\nDo you "
                                      "want to continue updating ?"});
        QVERIFY(fs::exists(FichierMaj()));
        // A detached signature is 64 bytes; the manifest's signature was saved beside the file.
        QCOMPARE(fs::file_size(SignatureMaj()), 64u);
        QCOMPARE(fs::file_size(FichierMaj()), kCorps.size());
        QCOMPARE(demarres_, QStringList{QString::fromStdString(FichierMaj().string())});
        QVERIFY(!connecteAuDemarrage_);
        QCOMPARE(fins_, 1);
        // Opened with its associated program, never run: not executable.
        QCOMPARE(fs::status(FichierMaj()).permissions() & fs::perms::all, fs::perms(0644));
        // The override cursor set during the transfer is restored.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // A download the vendor's signed manifest does not vouch for is deleted
    // and never opened: a tampered body, another key, a manifest for another
    // file or for a version not newer than the running one (an old update
    // coming back), or no signature on the server (its download then fails
    // like any other, and the retry is declined).
    void telechargementNonSigneRefuse_data() {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QStringList>("reponses");
        QTest::addColumn<QStringList>("boites");
        QTest::newRow("corps altere")
            << "altere" << QStringList{"oui"} << QStringList({kQuestionFr, kErreurFr});
        QTest::newRow("autre cle")
            << "autre cle" << QStringList{"oui"} << QStringList({kQuestionFr, kErreurFr});
        QTest::newRow("autre fichier")
            << "autre fichier" << QStringList{"oui"} << QStringList({kQuestionFr, kErreurFr});
        QTest::newRow("version courante")
            << "version courante" << QStringList{"oui"} << QStringList({kQuestionFr, kErreurFr});
        QTest::newRow("version ancienne")
            << "version ancienne" << QStringList{"oui"} << QStringList({kQuestionFr, kErreurFr});
        QTest::newRow("sans signature") << "sans signature" << QStringList({"oui", "non"})
                                        << QStringList({kQuestionFr, kNouvelEssaiFr, kErreurFr});
    }
    void telechargementNonSigneRefuse() {
        QFETCH(QString, cas);
        QFETCH(QStringList, reponses);
        QFETCH(QStringList, boites);
        const auto signe = [this](const std::string& contenu, const std::string& manifeste) {
            Publier(contenu, manifeste, Signer(manifeste));
        };
        if (cas == "altere") {
            // Same size, one byte changed: only the hash tells.
            signe(kCorps.substr(0, kCorps.size() - 1) + "!", Manifeste(kCorps));
        } else if (cas == "autre cle") {
            // 64 hex digits, a well-formed key that did not sign the manifest.
            ReglagesMiseAJourProgramme().ClePublique = std::string(64, '1');
        } else if (cas == "autre fichier") {
            signe(kCorps, Manifeste(kCorps, "1.0.1", "Autre.exe"));
        } else if (cas == "version courante") {
            signe(kCorps, Manifeste(kCorps, "1.0.0"));
        } else if (cas == "version ancienne") {
            signe(kCorps, Manifeste(kCorps, "0.9.12"));
        } else {
            Publier(kCorps, Manifeste(kCorps), std::nullopt);
        }
        reponses_ = reponses;
        programme_->FormMain().ImageMajClick();
        QCOMPARE(boites_, boites);
        QVERIFY(RienNeReste());
        QVERIFY(demarres_.isEmpty());
        QCOMPARE(fins_, 0);
    }

    // [Version] UrlMaj of Param.ini points the program at another server.
    void adresseLueDansParamIni() {
        // With the URL cleared from the settings, the address can only come from Param.ini.
        ReglagesMiseAJourProgramme().Url.clear();
        dossier_->EcrireParamIni(QByteArray("[Parametrage]\nLangue=francais\n[Version]\nUrlMaj=") +
                                 QByteArray::fromStdString(UrlSignee()) + "\n");
        reponses_ << "oui";
        programme_->FormMain().ImageMajClick();
        QCOMPARE(demarres_.size(), 1);
    }

    // While the body arrives the cursor is busy and the window's events run.
    void curseurOccupeEtEvenementsPendantLeTransfert() {
        // An 8 MiB body, so the transfer lasts long enough for the probe to run.
        const std::string gros(8 * 1024 * 1024, 'g');
        PublierSigne(gros);
        int occupe = 0;
        QTimer sonde;
        connect(&sonde, &QTimer::timeout, this, [&] {
            const QCursor* curseur = QApplication::overrideCursor();
            if (demarres_.isEmpty() && curseur != nullptr && curseur->shape() == Qt::WaitCursor) {
                ++occupe;
            }
        });
        // A zero-interval timer fires only when the event loop runs, so each tick shows events
        // being processed. Ticks count only while the wait cursor is set and nothing has been
        // opened yet.
        sonde.start(0);
        reponses_ << "oui";
        programme_->FormMain().ImageMajClick();
        sonde.stop();
        QCOMPARE(demarres_.size(), 1);
        QVERIFY(occupe > 0);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void troisEchecsPuisQuestionDeNouvelEssai() {
        // Four failures: three attempts, Oui gives a fourth, Non ends it.
        ReglagesMiseAJourProgramme().Url = UrlEchouant(4);
        reponses_ << "oui"
                  << "oui"
                  << "non";
        programme_->FormMain().ImageMajClick();
        QCOMPARE(boites_, QStringList({kQuestionFr, kNouvelEssaiFr, kNouvelEssaiFr, kErreurFr}));
        // The retry question comes without overlay; the error message with
        // the main window's.
        QCOMPARE(voiles_, QList<QList<int>>({{1}, {}, {}, {1}}));
        // One wait per failed attempt: four attempts, four waits.
        QCOMPARE(attentes_, 4);
        QVERIFY(!fs::exists(FichierMaj()));
        QVERIFY(demarres_.isEmpty());
        QCOMPARE(fins_, 0);
        QVERIFY(programme_->DataModule1().ADOConnection1.Connected());
    }

    // A question closed without an answer gives the answer the box kept:
    // here the Oui of the question before, so the download is tried again.
    void nouvelEssaiFermeSansReponse() {
        ReglagesMiseAJourProgramme().Url = UrlEchouant(4);
        reponses_ << "oui"
                  << "fermer"
                  << "non";
        programme_->FormMain().ImageMajClick();
        QCOMPARE(boites_, QStringList({kQuestionFr, kNouvelEssaiFr, kNouvelEssaiFr, kErreurFr}));
        // The four waits show that a fourth attempt was made after the box was closed without an
        // answer.
        QCOMPARE(attentes_, 4);
    }

    void questionFermeeSansReponseApresUnOui() {
        // Sets the answer the shared question box keeps, so closing it counts as Oui and the
        // download goes ahead.
        FenetresProgramme().FormMessageDialogInterne->ReponseOui = true;
        reponses_ << "fermer";
        programme_->FormMain().ImageMajClick();
        QCOMPARE(boites_, QStringList{kQuestionFr});
        QCOMPARE(demarres_.size(), 1);
    }

    void nouvelEssaiQuiReussit() {
        ReglagesMiseAJourProgramme().Url = UrlEchouant(3);
        reponses_ << "oui"
                  << "oui";
        programme_->FormMain().ImageMajClick();
        QCOMPARE(boites_, QStringList({kQuestionFr, kNouvelEssaiFr}));
        // Three waits for the three failures; the fourth attempt, after Oui, is served.
        QCOMPARE(attentes_, 3);
        QCOMPARE(demarres_.size(), 1);
        QCOMPARE(fins_, 1);
    }

    // The next start removes an update handed to the opener, so a later
    // click never opens it again.
    void demarrageRetireLaMiseAJourRemise() {
        reponses_ << "oui";
        programme_->FormMain().ImageMajClick();
        QCOMPARE(demarres_.size(), 1);
        QVERIFY(fs::exists(FichierMaj()));
        // A signature beside the executable, which the next start must also remove.
        Ecrire(dossier_->chemin() / "MAJ_Compare.exe.sig", "ancienne signature");
        // Destroying the program and building a new one makes a new start of the program.
        programme_.reset();
        programme_ = std::make_unique<Programme>();
        QVERIFY(RienNeReste());
        QVERIFY(!fs::exists(dossier_->chemin() / "MAJ_Compare.exe.sig"));
    }

    void dossierEnLectureSeule() {
        // Read and traverse only. If a probe file can still be created, permissions are not
        // enforced and the test is skipped.
        fs::permissions(dossier_->chemin(), fs::perms::owner_read | fs::perms::owner_exec);
        if (fs::path sonde = dossier_->chemin() / "sonde"; std::ofstream(sonde)) {
            fs::remove(sonde);
            fs::permissions(dossier_->chemin(), fs::perms::owner_all);
            QSKIP("running as root: a read-only folder stays writable");
        }
        reponses_ << "oui"
                  << "non";
        programme_->FormMain().ImageMajClick();
        fs::permissions(dossier_->chemin(), fs::perms::owner_all);
        // The download cannot be saved, so it fails like any other: retry question, declined, then
        // the error.
        QCOMPARE(boites_, QStringList({kQuestionFr, kNouvelEssaiFr, kErreurFr}));
        QVERIFY(!fs::exists(FichierMaj()));
        QCOMPARE(fins_, 0);
    }
};

// QTEST_MAIN creates the application and runs every private slot; the .moc include supplies the
// meta-object code that Q_OBJECT needs.
QTEST_MAIN(MiseAJourFenetreTest)
#include "MiseAJourFenetreTest.moc"
