#pragma once

#include <QString>
#include <functional>
#include <string>

#include "update/ManifesteMaj.h"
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
    // The running program's version: an update must state a newer one.
    std::string VersionCourante = std::string(kVersionProgramme);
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
// place is opened at once if it matches its signed manifest; otherwise,
// after the user's Oui, the manifest and its signature are downloaded and
// checked (the vendor's key, the file's name, a version newer than this
// program's), then the file, no larger than the manifest states, whose size
// and SHA-256 must be the manifest's; then it is opened. Opening it closes
// the mode database first and ends this program; the next start removes it
// (RetirerFichiersMiseAJour). Anything refused is deleted with its manifest
// and signatures and the TelMaj01 error is shown: it is never opened.
void LancerMiseAJour(QWidget* fenetre, const QString& langueCourante);

}  // namespace velmora
