/*
 * Builds the about dialog once at a fixed 400 by 190 pixels, then fills in its language-dependent
 * parts each time the program, not the window system, shows it. The constructor lays out a
 * coloured panel holding the title, a description label and a version label, plus one image close
 * button. FormShow then swaps the button pictures, sets and recentres the description, and reads
 * the version from Param.ini. keyPressEvent records presses in appuis_, and keyReleaseEvent closes
 * the dialog only on a matching release.
 */
#include "app/TFrmApropos.h"

#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>

#include "app/EtiquetteTexte.h"
#include "app/Fenetres.h"
#include "app/Parametres.h"
#include "app/TFormImagesLib.h"

namespace velmora {

namespace {

constexpr int kLargeur = 400;
constexpr int kHauteur = 190;

}  // namespace

// Reads before writing, so Param.ini is rewritten only when the stored version differs from this
// build's.
void InscrireVersionProgramme() {
    if (LireParametre("Version", "versionexe", "") != VELMORA_VERSION) {
        EcrireParametre("Version", "versionexe", VELMORA_VERSION);
    }
}

TFrmApropos::TFrmApropos() : QDialog(nullptr) {
    setObjectName("FrmApropos");
    PreparerFenetre(this, kLargeur, kHauteur, kCouleurDialogue);
    setModal(true);
    setFont(PoliceSkin(11));
    AjouterCadre(this, kLargeur, kHauteur);

    auto* panneau = new QWidget(this);
    panneau->setObjectName("PanelApropos");
    // The panel is inset 14 pixels on each side: 400 - 28 gives 372 pixels of width, which the
    // title and version labels span.
    panneau->setGeometry(14, 14, kLargeur - 28, 118);
    panneau->setAutoFillBackground(true);
    QPalette palette = panneau->palette();
    palette.setColor(QPalette::Window, kCouleurPanneau);
    panneau->setPalette(palette);

    LbTitre = new QLabel("Velmora", panneau);
    LbTitre->setObjectName("LbTitre");
    QFont titre("DejaVu Serif");
    titre.setPixelSize(30);
    titre.setBold(true);
    LbTitre->setFont(titre);
    LbTitre->setGeometry(0, 10, panneau->width(), 40);
    LbTitre->setAlignment(Qt::AlignCenter);
    palette = LbTitre->palette();
    palette.setColor(QPalette::WindowText, kCouleurMarron);
    LbTitre->setPalette(palette);

    LbDescription = new EtiquetteTexte(panneau, "LbDescription");
    LbDescription->setFont(PoliceSkin(12));
    LbDescription->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    LlbVersionExe = new QLabel(panneau);
    LlbVersionExe->setObjectName("LlbVersionExe");
    LlbVersionExe->setFont(PoliceSkin(12, true));
    LlbVersionExe->setGeometry(0, 90, panneau->width(), 18);
    LlbVersionExe->setAlignment(Qt::AlignCenter);

    // Left edge 200 - 53 = 147, so the 107-pixel button spans 147 to 254 around the window's
    // middle.
    const BoutonImage fermer =
        CreerBoutonImage(this, "Fermer", QRect(kLargeur / 2 - 53, 146, 107, 25));
    ImageFermer = fermer.image;
    ImageClicFermer = fermer.clic;
    LierBoutonImage(this, ImageFermer, [this] { ImageFermerClick(); });
}

void TFrmApropos::ImageFermerClick() {
    accept();
}

void TFrmApropos::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TFrmApropos::FormShow() {
    // Presses seen before this show are dropped, so only keys pressed while the window is up can
    // close it on release.
    appuis_.Oublier();
    const bool anglais = LangueStockeeAnglais();
    if (const TFormImagesLib* bibliotheque = FenetresProgramme().FormImagesLib) {
        bibliotheque->CopierBouton("FermerFonce", anglais, ImageFermer, ImageClicFermer);
    }
    LbDescription->DefinirTexte(
        anglais ? "Compares two Excel tables and tints\r\nevery added, modified or erased cell."
                : "Compare deux tableaux Excel et colore\r\nchaque cellule ajoutée, modifiée ou "
                  "supprimée.");
    // Centred from the label's width after DefinirTexte: a 300-pixel label in the 372-pixel panel
    // lands at x = 36.
    const int largeurPanneau = LbDescription->parentWidget()->width();
    LbDescription->move((largeurPanneau - LbDescription->width()) / 2, 52);
    // The start-up writes this build's version; a Param.ini that could not
    // take it and names none shows it all the same, never "0".
    LlbVersionExe->setText("Version de Velmora " + QString::fromStdString(LireParametre(
                                                       "Version", "versionexe", VELMORA_VERSION)));
}

void TFrmApropos::keyPressEvent(QKeyEvent* event) {
    // Every press is recorded and accepted without reaching QDialog, so QDialog's own Escape and
    // Enter handling on press cannot close the window before the release.
    appuis_.Appui(event);
    event->accept();
}

void TFrmApropos::keyReleaseEvent(QKeyEvent* event) {
    // Its one button closes: Escape and Enter do the same.
    if (appuis_.RelacheBoutonUnique(event)) {
        ImageFermerClick();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

}  // namespace velmora
