#pragma once

#include <QString>
#include <functional>
#include <string>

#include "update/SignatureMaj.h"
#include "update/TelechargementMaj.h"

class QWidget;

namespace velmora {

// Where the update action reaches outside the program: the server, the
// signer's key, the download's settings, the opening of the update program
// and the end of this one. The program keeps the defaults; tests point them
// at a loopback server, a test key and recorders, so that nothing is really
// opened or ended.
struct ReglagesMiseAJour {
    // Empty: UrlMiseAJour(), read at each click.
    std::string Url;
    // The signer's public key, 64 hexadecimal digits.
    std::string ClePublique = std::string(kClePubliqueMiseAJour);
    // The retry question and the waits are filled in by the action itself
    // when left unset.
    ReglagesTelechargement Telechargement;
    // Opens the update program with its associated program; unset hands it
    // to the desktop's opener (QDesktopServices::openUrl).
    std::function<void(const QString& programme)> Ouvrir;
    // Ends this program; unset ends the event loop.
    std::function<void()> Terminer;
};

// The settings the update action uses, for the whole run.
ReglagesMiseAJour& ReglagesMiseAJourProgramme();

// The update button of `fenetre`, with its texts in `langueCourante`
// ("anglais", or French for anything else). An update program already in
// place is opened at once if its signature holds; otherwise, after the
// user's Oui, it is downloaded with its signature, checked and opened.
// Opening it closes the mode database first and ends this program. A file
// whose signature does not hold is deleted with its signature and the
// TelMaj01 error is shown: it is never opened.
void LancerMiseAJour(QWidget* fenetre, const QString& langueCourante);

}  // namespace velmora
