/*
 * Routes exceptions to the user. Proteger runs an action and hands any std::exception to
 * SignalerErreur, which words it in the interface language. The text is then shown through the
 * installed display function or, when none is set, a critical message box.
 */
#include "app/Fenetres.h"

#include <QApplication>
#include <QMessageBox>

#include "app/Parametres.h"
#include "modes/ErreurBase.h"
#include "workbook/ErreurEcriture.h"

namespace velmora {

namespace {

// Empty until DefinirAfficheurErreur sets it; while it is empty, the message box is used.
std::function<void(const QString&)>& Afficheur() {
    static std::function<void(const QString&)> afficheur;
    return afficheur;
}

}  // namespace

Fenetres& FenetresProgramme() {
    static Fenetres fenetres;
    return fenetres;
}

void TerminerApplication() {
    QCoreApplication::quit();
}

void SignalerErreur(const std::exception& erreur) {
    // A mode store failure and a file that cannot be written are told in
    // the interface's language.
    const bool anglais = LireParametre("Parametrage", "Langue", "0") == "anglais";
    // Mode-store and write errors get their own wording; any other exception shows its what()
    // unchanged.
    const auto* base = dynamic_cast<const ErreurBase*>(&erreur);
    const auto* ecriture = dynamic_cast<const ErreurEcriture*>(&erreur);
    std::string message = erreur.what();
    if (base != nullptr) {
        message = MessageErreurBase(*base, anglais);
    } else if (ecriture != nullptr) {
        message = ecriture->fichier() + (anglais ? ": " : " : ") +
                  Formuler(ecriture->cause(), anglais ? Langue::Anglais : Langue::Francais);
    }
    const QString texte = QString::fromStdString(message).replace("\r\n", "\n");
    if (Afficheur()) {
        Afficheur()(texte);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                          texte);
}

void DefinirAfficheurErreur(std::function<void(const QString&)> afficheur) {
    Afficheur() = std::move(afficheur);
}

// Returns false after reporting the error. Exceptions not derived from std::exception pass through
// uncaught.
bool Proteger(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const std::exception& erreur) {
        SignalerErreur(erreur);
        return false;
    }
}

}  // namespace velmora
