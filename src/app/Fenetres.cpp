#include "app/Fenetres.h"

#include <QApplication>
#include <QMessageBox>

#include "app/Parametres.h"
#include "modes/ErreurBase.h"

namespace velmora {

namespace {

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
    // A mode store failure is told in the interface's language.
    const auto* base = dynamic_cast<const ErreurBase*>(&erreur);
    const QString texte =
        QString::fromStdString(
            base != nullptr
                ? MessageErreurBase(*base, LireParametre("Parametrage", "Langue", "0") == "anglais")
                : std::string(erreur.what()))
            .replace("\r\n", "\n");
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
