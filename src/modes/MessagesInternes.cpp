/*
 * Shows the program's internal message box and yes/no box modally over a grey veil laid on the
 * calling window. Both entry points fetch their box from the program's window set: a missing
 * message box shows nothing, and a missing question box answers no. The shared helper places the
 * box, shows the veil, sets the text, runs the box and then lifts the veil.
 */
#include "modes/MessagesInternes.h"

#include <QDialog>

#include "app/Fenetres.h"
#include "app/Habillage.h"
#include "app/TFormGrisTransparent.h"
#include "app/TFormMessageDialogInterne.h"
#include "app/TFormShowMessageInterne.h"

namespace velmora {

namespace {

void MontrerSousVoile(QWidget* fenetre, BoiteMessage* boite, const QString& texte) {
    PlacerFenetre(fenetre, boite);
    TFormGrisTransparent* voiles = FenetresProgramme().FormGrisTransparent;
    if (voiles != nullptr) {
        // The veil is shown and hidden at the same level 1, and it is only lifted after exec
        // returns.
        voiles->AfficherVoile(fenetre, 1);
    }
    boite->LbAlert->setText(texte);
    boite->exec();
    if (voiles != nullptr) {
        voiles->MasquerVoile(1);
    }
}

}  // namespace

void AfficherMessageInterne(QWidget* fenetre, const QString& texte) {
    if (TFormShowMessageInterne* message = FenetresProgramme().FormShowMessageInterne) {
        MontrerSousVoile(fenetre, message, texte);
    }
}

bool PoserQuestionInterne(QWidget* fenetre, const QString& texte) {
    TFormMessageDialogInterne* question = FenetresProgramme().FormMessageDialogInterne;
    if (question == nullptr) {
        return false;
    }
    // A box closed without an answer hands back the previous answer, as
    // the box keeps it between questions.
    MontrerSousVoile(fenetre, question, texte);
    return question->ReponseOui;
}

}  // namespace velmora
