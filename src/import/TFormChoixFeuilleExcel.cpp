/*
 * Builds the modal worksheet chooser: a fixed 418 by 128 dialog with a title, a drawn drop-down
 * list and three picture buttons, whose words switch between French and English each time the
 * program shows it. Confirming writes the list's index plus one into the main window's NumFeuille
 * and accepts. Cancelling, the close cross and a released Escape clear ChoixValide and reject.
 * Presses of Escape and Enter are swallowed, so only a key release acts. While the list's popup is
 * closed, key releases on the list go through the same FormKeyUp handler.
 */
#include "import/TFormChoixFeuilleExcel.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>

#include "app/Fenetres.h"
#include "app/Habillage.h"
#include "app/TFormImagesLib.h"
#include "import/TFormMain.h"

namespace velmora {

namespace {

// Design size of the dialog, given both to PreparerFenetre and to AjouterCadre so that the frame
// matches the window.
constexpr int kLargeur = 418;
constexpr int kHauteur = 128;

}  // namespace

TFormChoixFeuilleExcel::TFormChoixFeuilleExcel() : QDialog(nullptr) {
    setObjectName("FormChoixFeuilleExcel");
    PreparerFenetre(this, kLargeur, kHauteur, kCouleurDialogue);
    setModal(true);
    setFont(PoliceSkin(11));
    AjouterCadre(this, kLargeur, kHauteur);

    // The French title set here is replaced by FormShow on each show, according to the stored
    // language.
    LbTitre = new QLabel("FEUILLES EXCEL", this);
    LbTitre->setObjectName("LbTitre");
    LbTitre->setGeometry(70, 12, 278, 29);
    LbTitre->setAlignment(Qt::AlignCenter);
    LbTitre->setFont(PoliceSkin(24, true));
    Colorer(LbTitre, QPalette::WindowText, kCouleurMarron);

    PanelCentre = new QFrame(this);
    PanelCentre->setObjectName("PanelCentre");
    PanelCentre->setGeometry(10, 52, 399, 37);
    PanelCentre->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PanelCentre->setAutoFillBackground(true);
    Colorer(PanelCentre, QPalette::Window, kCouleurPanneau);

    LbChoixFeuilleExcel = new QLabel("Choix de la feuille Excel :", PanelCentre);
    LbChoixFeuilleExcel->setObjectName("LbChoixFeuilleExcel");
    LbChoixFeuilleExcel->setGeometry(8, 9, 150, 16);
    Colorer(LbChoixFeuilleExcel, QPalette::WindowText, Qt::black);

    // The list draws its items and widens its popup through the same helpers as the main window's
    // lists; the event filter installed below lets an Escape released in the list cancel the
    // dialog.
    CbChoixFeuille = new ListeDessinee(PanelCentre, "CbChoixFeuille", QRect(160, 6, 233, 21));
    CbChoixFeuille->setFont(PoliceSkin(11));
    CbChoixFeuille->DefinirDessin(
        [](const QComboBox* liste, QPainter* peintre, int index, bool selectionne,
           const QRect& zone) { DessinerElementListe(liste, peintre, index, selectionne, zone); });
    CbChoixFeuille->DefinirAvantDeroulement([](QComboBox* liste) { AjusterLargeurListe(liste); });
    CbChoixFeuille->installEventFilter(this);

    // b is reused for the three buttons; for each one, only the normal picture and the pressed
    // picture are kept.
    BoutonImage b = CreerBoutonSkin(this, "Annuler", QRect(20, 94, 107, 25), "ImageAnnuler",
                                    "ImageClicAnnuler");
    ImageAnnuler = b.image;
    ImageClicAnnuler = b.clic;
    b = CreerBoutonSkin(this, "Valider", QRect(287, 94, 107, 25), "ImageValider",
                        "ImageClicValider");
    ImageValider = b.image;
    ImageClicValider = b.clic;
    b = CreerBoutonSkin(this, "CroixFermer", QRect(384, 8, 20, 20), "CroixDialogue",
                        "ClicCroixDialogue");
    ImageCroixFermer = b.image;
    ImageClicCroixFermer = b.clic;
    LierBoutonImage(this, ImageAnnuler, [this] { ImageAnnulerClick(); });
    LierBoutonImage(this, ImageValider, [this] { ImageValiderClick(); });
    // The close cross cancels in the same way as Annuler.
    LierBoutonImage(this, ImageCroixFermer, [this] { ImageAnnulerClick(); });
}

void TFormChoixFeuilleExcel::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show asked for by the program refreshes the texts and the focus; a spontaneous show
    // from the window system skips FormShow.
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TFormChoixFeuilleExcel::FormShow() {
    const bool anglais = LangueStockeeAnglais();
    LbTitre->setText(anglais ? "EXCEL SHEET" : "FEUILLES EXCEL");
    LbChoixFeuilleExcel->setText(anglais ? "Choice of Excel sheet :"
                                         : "Choix de la feuille Excel :");
    // The buttons' pictures carry words: "Cancel" / "Confirm" in English.
    if (const TFormImagesLib* bibliotheque = FenetresProgramme().FormImagesLib) {
        // With no picture library window, the buttons keep the pictures they already have.
        bibliotheque->CopierBouton("Annuler", anglais, ImageAnnuler, ImageClicAnnuler);
        bibliotheque->CopierBouton("Valider", anglais, ImageValider, ImageClicValider);
    }
    // Focus goes to the list, so keys pressed after showing reach it and its event filter.
    CbChoixFeuille->setFocus();
}

void TFormChoixFeuilleExcel::ImageValiderClick() {
    if (TFormMain* principale = FenetresProgramme().FormMain) {
        // With an empty list, currentIndex() is -1 and NumFeuille becomes 0. With no main window,
        // nothing is recorded, yet the dialog still accepts.
        principale->NumFeuille = CbChoixFeuille->currentIndex() + 1;
    }
    accept();
}

void TFormChoixFeuilleExcel::ImageAnnulerClick() {
    // Cleared before reject, so a caller that reads ChoixValide after the dialog closes sees the
    // cancel.
    ChoixValide = false;
    reject();
}

// Returns true when the release was handled, so that callers neither pass it on nor filter it
// further.
bool TFormChoixFeuilleExcel::FormKeyUp(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        ImageAnnulerClick();
        return true;
    }
    return false;
}

void TFormChoixFeuilleExcel::keyPressEvent(QKeyEvent* event) {
    // Escape acts when released; Enter has no effect of its own.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        // Accepting the press keeps it from QDialog, whose default handling rejects on Escape and
        // presses the default button on Enter.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormChoixFeuilleExcel::keyReleaseEvent(QKeyEvent* event) {
    if (!FormKeyUp(event)) {
        QDialog::keyReleaseEvent(event);
    }
}

bool TFormChoixFeuilleExcel::eventFilter(QObject* objet, QEvent* event) {
    // While the popup is open, Escape closes the popup, and its release must not also cancel the
    // dialog.
    if (objet == CbChoixFeuille && event->type() == QEvent::KeyRelease &&
        !CbChoixFeuille->view()->isVisible()) {
        // A true result consumes the release, so the list does not see it.
        return FormKeyUp(static_cast<QKeyEvent*>(event));
    }
    return QDialog::eventFilter(objet, event);
}

}  // namespace velmora
