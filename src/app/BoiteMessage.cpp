#include "app/BoiteMessage.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <algorithm>

#include "app/ControleImage.h"
#include "app/TFormImagesLib.h"

namespace velmora {

namespace {

// Top of the label in the box.
constexpr int kHautTexte = 21;

}  // namespace

QRect EncombrementTexte(const QFont& police, const QString& texte) {
    return QFontMetrics(police).boundingRect(QRect(0, 0, kLargeurMaxTexte, 10000),
                                             Qt::AlignLeft | Qt::AlignTop, TexteAffiche(texte));
}

DispositionMessage CalculerDisposition(int largeurIcone, int largeurTexte, bool plusieursLignes,
                                       int hauteurTexte) {
    DispositionMessage d;
    d.hautBoutons = 49;
    d.hautTraitBas = 78;
    d.hauteur = 82;
    d.largeur = std::max(400, largeurIcone + largeurTexte + 70);
    d.gaucheIcone = d.largeur / 2 - (largeurTexte + largeurIcone + 10) / 2;
    d.gaucheTexte = d.gaucheIcone + largeurIcone + 10;
    if (plusieursLignes) {
        d.hautBoutons += 24;
        d.hautTraitBas += 24;
        d.hauteur += 24;
    }
    // The label starts at kHautTexte; keep a 4-pixel gap above the buttons.
    const int manque = kHautTexte + hauteurTexte + 4 - d.hautBoutons;
    if (manque > 0) {
        d.hautBoutons += manque;
        d.hautTraitBas += manque;
        d.hauteur += manque;
    }
    return d;
}

BoiteMessage::BoiteMessage(const QString& nom) : QDialog(nullptr) {
    setObjectName(nom);
    PreparerFenetre(this, 392, 82, kCouleurDialogue);
    setModal(true);
    setFocusPolicy(Qt::StrongFocus);
    setFont(PoliceSkin(11));
    Cadre = AjouterCadre(this, 1050, 800);

    ImageAlert = new ControleImage(this, "ImageAlert", QRect(31, 9, 28, 29));
    ImageAlert->DefinirImage(QPixmap::fromImage(ChargerImageSkin("Alerte")));

    LbAlert = new EtiquetteTexte(this);
    LbAlert->setObjectName("LbAlert");
    LbAlert->setFont(PoliceSkin(13, true));
    LbAlert->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LbAlert->setTextFormat(Qt::PlainText);
    LbAlert->move(94, kHautTexte);
    QPalette palette = LbAlert->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    LbAlert->setPalette(palette);

    TimerCurseur = new QTimer(this);
    TimerCurseur->setObjectName("TimerCurseur");
    TimerCurseur->setSingleShot(true);
}

DispositionMessage BoiteMessage::Disposer() {
    // The label is sized to the rectangle its text is drawn in: widest
    // line, cut at kLargeurMaxTexte, by the height of all its lines with the
    // spacing between them (lines × font height would cut the descenders
    // of the last line).
    // Shown anew: a key already down belongs to the window the box speaks for.
    Appuis.Oublier();
    const QString texte = LbAlert->text();
    const QRect encombrement = EncombrementTexte(LbAlert->font(), texte);
    const int largeurTexte = std::min(encombrement.width(), kLargeurMaxTexte);
    LbAlert->resize(largeurTexte, encombrement.height());

    const DispositionMessage d = CalculerDisposition(ImageAlert->width(), largeurTexte,
                                                     texte.contains("\r\n"), LbAlert->height());
    setFixedSize(d.largeur, d.hauteur);
    ImageAlert->move(d.gaucheIcone, ImageAlert->y());
    LbAlert->move(d.gaucheTexte, kHautTexte);
    Cadre.bas->move(Cadre.bas->x(), d.hautTraitBas);
    Cadre.droite->move(d.largeur - Cadre.droite->width(), Cadre.droite->y());

    const QSize ecran = QGuiApplication::primaryScreen()->geometry().size();
    move(ecran.width() / 2 - d.largeur / 2, ecran.height() / 2 - d.hauteur / 2);
    return d;
}

void BoiteMessage::keyPressEvent(QKeyEvent* event) {
    // The boxes answer keys when they are released; swallow the presses that
    // QDialog would turn into accept or reject on the way down, and note
    // them: only a key pressed in the box answers it.
    Appuis.Appui(event);
    event->accept();
}

}  // namespace velmora
