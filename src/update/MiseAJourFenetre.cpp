#include "update/MiseAJourFenetre.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <optional>
#include <system_error>

#include "app/Fenetres.h"
#include "app/MessagesProgrammeQt.h"
#include "app/TFormMessageDialogInterne.h"
#include "modes/MessagesInternes.h"
#include "modes/TDataModule1.h"

namespace velmora {

namespace {

QString MessageErreur(bool anglais) {
    return TexteMessage(messages::ErreurMiseAJour, anglais);
}

// The busy cursor while the download runs, lifted for the questions.
class CurseurOccupe {
public:
    CurseurOccupe() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CurseurOccupe() { QApplication::restoreOverrideCursor(); }
    CurseurOccupe(const CurseurOccupe&) = delete;
    CurseurOccupe& operator=(const CurseurOccupe&) = delete;
};

bool Acceptee(const std::filesystem::path& fichier) {
    const ReglagesMiseAJour& reglages = ReglagesMiseAJourProgramme();
    const std::optional<ClePubliqueMaj> cle = LireClePublique(reglages.ClePublique);
    return cle && VerifierMiseAJour(fichier, *cle, reglages.VersionCourante) == RefusMaj::Aucun;
}

// The signed manifest beside `fichier`, when it may be followed.
std::optional<ManifesteMaj> ManifesteAccepte(const std::filesystem::path& fichier) {
    const ReglagesMiseAJour& reglages = ReglagesMiseAJourProgramme();
    const std::optional<ClePubliqueMaj> cle = LireClePublique(reglages.ClePublique);
    ManifesteMaj manifeste;
    if (!cle ||
        VerifierManifeste(fichier, *cle, reglages.VersionCourante, &manifeste) != RefusMaj::Aucun) {
        return std::nullopt;
    }
    return manifeste;
}

void Supprimer(const std::filesystem::path& fichier) {
    RetirerFichiersMiseAJour(fichier);
}

// Closes the database so the update program can replace it, opens the
// update program with the desktop's opener (never run directly) and ends
// this one. Whether the opening succeeded is not known here: this program
// ends in any case.
void OuvrirEtTerminer(const std::filesystem::path& programme) {
    const ReglagesMiseAJour& reglages = ReglagesMiseAJourProgramme();
    if (TDataModule1* module = FenetresProgramme().DataModule1) {
        module->ADOConnection1.SetConnected(false);
    }
    const QString chemin = QString::fromStdString(programme.string());
    if (reglages.Ouvrir) {
        reglages.Ouvrir(chemin);
    } else {
        QDesktopServices::openUrl(QUrl::fromLocalFile(chemin));
    }
    if (reglages.Terminer) {
        reglages.Terminer();
    } else {
        TerminerApplication();
    }
}

// Opens `fichier` when it matches the vendor's signed manifest; otherwise
// deletes it with its manifest and shows the error.
void VerifierPuisOuvrir(QWidget* fenetre, bool anglais, const std::filesystem::path& fichier) {
    if (Acceptee(fichier)) {
        OuvrirEtTerminer(fichier);
        return;
    }
    Supprimer(fichier);
    AfficherMessageInterne(fenetre, MessageErreur(anglais));
}

}  // namespace

ReglagesMiseAJour& ReglagesMiseAJourProgramme() {
    static ReglagesMiseAJour reglages;
    return reglages;
}

void LancerMiseAJour(QWidget* fenetre, const QString& langueCourante) {
    // The download lets events run: a second click meanwhile does nothing.
    static bool enCours = false;
    if (enCours) {
        return;
    }
    const bool anglais = langueCourante == "anglais";
    const std::filesystem::path fichier = FichierMiseAJour();
    std::error_code erreur;
    if (std::filesystem::exists(fichier, erreur)) {
        VerifierPuisOuvrir(fenetre, anglais, fichier);
        return;
    }
    if (!PoserQuestionInterne(fenetre, TexteMessage(messages::TelechargerMiseAJour, anglais))) {
        return;
    }

    const ReglagesMiseAJour& reglages = ReglagesMiseAJourProgramme();
    ReglagesTelechargement telechargement = reglages.Telechargement;
    // The retry question comes without placement or overlay: the download
    // has the window to itself.
    telechargement.DemanderNouvelEssai = [anglais] {
        TFormMessageDialogInterne* question = FenetresProgramme().FormMessageDialogInterne;
        if (question == nullptr) {
            return false;
        }
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        question->LbAlert->setText(TexteMessage(messages::NouvelEssaiTelechargement, anglais));
        question->exec();
        QApplication::restoreOverrideCursor();
        return question->ReponseOui;
    };
    if (!telechargement.Patienter) {
        telechargement.Patienter = [] { QCoreApplication::processEvents(); };
    }
    if (!telechargement.Attendre) {
        // The pause between attempts keeps the window alive too.
        telechargement.Attendre = [](std::chrono::milliseconds duree) {
            QElapsedTimer ecoule;
            ecoule.start();
            while (!ecoule.hasExpired(duree.count())) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                QThread::msleep(10);
            }
        };
    }
    // The manifest holds a few lines and its signature 64 bytes: anything
    // larger is neither.
    ReglagesTelechargement telechargementManifeste = telechargement;
    telechargementManifeste.TailleMax = 4096;

    const std::string url = reglages.Url.empty() ? UrlMiseAJour() : reglages.Url;
    const std::filesystem::path manifeste = FichierManifeste(fichier);
    enCours = true;
    bool telecharge = false;
    try {
        CurseurOccupe curseur;
        // The manifest first: a file older than this program, or not the
        // vendor's, is never fetched.
        std::optional<ManifesteMaj> accepte;
        telecharge = TelechargerFichier(url + ".manifest", manifeste, telechargementManifeste) &&
                     TelechargerFichier(url + ".manifest.sig", FichierSignature(manifeste),
                                        telechargementManifeste) &&
                     (accepte = ManifesteAccepte(fichier)).has_value();
        if (telecharge) {
            telechargement.TailleMax = std::min(telechargement.TailleMax, accepte->Taille);
            telecharge = TelechargerFichier(url, fichier, telechargement);
        }
    } catch (const std::exception&) {
        // An address that is not https: the same failure as any other.
        telecharge = false;
    }
    enCours = false;

    if (telecharge && std::filesystem::exists(fichier, erreur)) {
        VerifierPuisOuvrir(fenetre, anglais, fichier);
        return;
    }
    AfficherMessageInterne(fenetre, MessageErreur(anglais));
    Supprimer(fichier);
}

}  // namespace velmora
