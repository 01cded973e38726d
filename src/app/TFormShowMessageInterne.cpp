#include "app/TFormShowMessageInterne.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QShowEvent>
#include <QThread>

#include "app/Fenetres.h"
#include "app/TFormImagesLib.h"

namespace velmora {

namespace {

// Longest wait for the notice to be mapped; a window system that never
// reports it gets the notice painted anyway.
constexpr int kAttenteExpositionMs = 1000;

}  // namespace

TFormShowMessageInterne::TFormShowMessageInterne() : BoiteMessage("FormShowMessageInterne") {
    const BoutonImage fermer = CreerBoutonImage(this, "Fermer", QRect(147, 49, 107, 25));
    ImageFermer = fermer.image;
    ImageClicFermer = fermer.clic;
    LierBoutonImage(this, ImageFermer, [this] { ImageFermerClick(); });
    LierBoutonImage(this, ImageAlert, [this] { ImageFermerClick(); });
}

void TFormShowMessageInterne::ImageFermerClick() {
    accept();
}

void TFormShowMessageInterne::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TFormShowMessageInterne::FormShow() {
    if (const TFormImagesLib* bibliotheque = FenetresProgramme().FormImagesLib) {
        bibliotheque->CopierBouton("Fermer", LangueStockeeAnglais(), ImageFermer, ImageClicFermer);
    }
    const DispositionMessage d = Disposer();
    const int gauche = d.largeur / 2 - ImageFermer->width() / 2;
    ImageFermer->move(gauche, d.hautBoutons);
    ImageClicFermer->move(gauche, d.hautBoutons);
    // The box is made once at start: its window lies below every window
    // made since, and a window system without a window manager maps it
    // where it lies. It must come above the window it speaks for.
    raise();
    setFocus();
    DemarrerTimerCurseur(TimerCurseur, this, ImageFermer);
}

void TFormShowMessageInterne::keyReleaseEvent(QKeyEvent* event) {
    // The release of a key pressed before the box came up (the Enter that
    // opened it) leaves it up.
    if (!Appuis.Relache(event)) {
        QDialog::keyReleaseEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            ImageFermerClick();
            break;
        default:
            QDialog::keyReleaseEvent(event);
    }
}

void TFormShowMessageInterne::AfficherNotice(const QWidget* fenetre, const QString& texte,
                                             int dureeMs) {
    PlacerFenetre(fenetre, this);
    LbAlert->setText(texte);
    ImageFermer->hide();
    ImageClicFermer->hide();
    show();
    // The window system maps the box a little later (under X an expose
    // event comes back some milliseconds after the show), and a box that
    // has not had it paints nothing: wait for it, then paint the box at
    // once, so it is on screen for the whole pause.
    QElapsedTimer attente;
    attente.start();
    while (!testAttribute(Qt::WA_Mapped)) {
        QCoreApplication::processEvents();
        if (attente.hasExpired(kAttenteExpositionMs)) {
            break;
        }
        QThread::msleep(2);
    }
    repaint();
    QCoreApplication::processEvents();
    // A deliberate pause of the whole program: the notice is read while
    // nothing else happens.
    if (AttenteNotice) {
        AttenteNotice(dureeMs);
    } else {
        QThread::msleep(static_cast<unsigned long>(dureeMs));
    }
    ImageFermer->show();
    ImageClicFermer->show();
    close();
}

}  // namespace velmora
