#include "update/MiseAJourFenetre.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QThread>
#include <QUrl>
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

bool SigneParLeVendeur(const std::filesystem::path& fichier) {
    const std::optional<ClePubliqueMaj> cle =
        LireClePublique(ReglagesMiseAJourProgramme().ClePublique);
    return cle && SignatureValide(fichier, FichierSignature(fichier), *cle);
}

void Supprimer(const std::filesystem::path& fichier) {
    std::error_code ignoree;
    std::filesystem::remove(fichier, ignoree);
    std::filesystem::remove(FichierSignature(fichier), ignoree);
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

// Opens `fichier` when the vendor signed it; otherwise deletes it with its
// signature and shows the error.
void VerifierPuisOuvrir(QWidget* fenetre, bool anglais, const std::filesystem::path& fichier) {
    if (SigneParLeVendeur(fichier)) {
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
    // The signature is 64 bytes: anything larger is not one.
    ReglagesTelechargement telechargementSignature = telechargement;
    telechargementSignature.TailleMax = 1024;

    const std::string url = reglages.Url.empty() ? UrlMiseAJour() : reglages.Url;
    enCours = true;
    bool telecharge = false;
    try {
        CurseurOccupe curseur;
        telecharge =
            TelechargerFichier(url, fichier, telechargement) &&
            TelechargerFichier(url + ".sig", FichierSignature(fichier), telechargementSignature);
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
