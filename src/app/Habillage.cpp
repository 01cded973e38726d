/*
 * Shared helpers that give the windows their skin: palette colours, frameless fixed-size windows,
 * the DejaVu Sans pixel font, the four image strips of the frame, and owner-drawn combo box items.
 * The pure functions PositionPlacee and PositionSurUnEcran compute where a dialog or window goes,
 * and the widget-moving callers apply them. MontrerTexteEntier shrinks a label's font step by step
 * until its text fits, remembering the original font on the label. The language flag is read from
 * Param.ini on each call.
 */
#include "app/Habillage.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <algorithm>

#include "app/ControleImage.h"
#include "app/Parametres.h"
#include "app/TFormImagesLib.h"

namespace velmora {

bool LangueStockeeAnglais() {
    // A missing file or key yields "0", so French is the default.
    return LireParametre("Parametrage", "Langue", "0") == "anglais";
}

void Colorer(QWidget* controle, QPalette::ColorRole role, const QColor& couleur) {
    // The palette is copied, changed and set back, because a widget's palette cannot be edited in
    // place.
    QPalette palette = controle->palette();
    palette.setColor(role, couleur);
    controle->setPalette(palette);
}

void PreparerFenetre(QWidget* fenetre, int largeur, int hauteur, const QColor& fond) {
    // Qt hides a widget whose flags change, so this belongs before the window is shown.
    fenetre->setWindowFlags(fenetre->windowFlags() | Qt::FramelessWindowHint);
    fenetre->setFixedSize(largeur, hauteur);
    fenetre->setAutoFillBackground(true);
    QPalette palette = fenetre->palette();
    palette.setColor(QPalette::Window, fond);
    palette.setColor(QPalette::WindowText, Qt::black);
    fenetre->setPalette(palette);
}

QFont PoliceSkin(int pixels, bool gras) {
    QFont police("DejaVu Sans");
    police.setPixelSize(pixels);
    police.setBold(gras);
    return police;
}

CadreFenetre AjouterCadre(QWidget* fenetre, int largeurHorizontale, int hauteurVerticale) {
    const QPixmap horizontal = QPixmap::fromImage(ChargerImageSkin("TraitHorizontal"));
    const QPixmap vertical = QPixmap::fromImage(ChargerImageSkin("TraitVertical"));
    // The right and bottom strips are placed from the current size, so the window must already
    // have its final size. For example, 400x300 puts the right strip at x=396 and the bottom one
    // at y=296.
    const int largeur = fenetre->width();
    const int hauteur = fenetre->height();
    CadreFenetre cadre;
    cadre.gauche = new ControleImage(fenetre, "ImageTraitGauche", QRect(0, 0, 4, hauteurVerticale));
    cadre.haut = new ControleImage(fenetre, "ImageTraitHaut", QRect(0, 0, largeurHorizontale, 4));
    cadre.droite =
        new ControleImage(fenetre, "ImageTraitDroite", QRect(largeur - 4, 0, 4, hauteurVerticale));
    cadre.bas =
        new ControleImage(fenetre, "ImageTraitBas", QRect(0, hauteur - 4, largeurHorizontale, 4));
    for (ControleImage* trait : {cadre.gauche, cadre.droite}) {
        trait->DefinirImage(vertical);
    }
    for (ControleImage* trait : {cadre.haut, cadre.bas}) {
        trait->DefinirImage(horizontal);
    }
    return cadre;
}

void MontrerTexteEntier(QLabel* etiquette, const QString& texte) {
    // The design font is kept on the label, so a short text gets it back.
    QVariant base = etiquette->property("velmoraPoliceBase");
    // Only the first call records the font. Later calls always start from it, so a label shrunk
    // for a long number grows back for a short one.
    if (!base.isValid()) {
        base = etiquette->font();
        etiquette->setProperty("velmoraPoliceBase", base);
    }
    QFont police = base.value<QFont>();
    // The text must leave at least one pixel of the width free.
    const int largeur = etiquette->width() - 1;
    const auto tient = [&] { return QFontMetrics(police).horizontalAdvance(texte) <= largeur; };
    // A point-sized font reports -1 here. Counting then starts from 11, so its first shrink sets
    // 10 pixels.
    int pixels = police.pixelSize() > 0 ? police.pixelSize() : 11;
    while (!tient() && pixels > 7) {
        police.setPixelSize(--pixels);
    }
    // Reached only at the smallest size. Spacing is tightened in four steps from -0.5 to -2.0; if
    // none fits, -2.0 stays.
    for (qreal espace = -0.5; !tient() && espace >= -2.0; espace -= 0.5) {
        police.setLetterSpacing(QFont::AbsoluteSpacing, espace);
    }
    etiquette->setFont(police);
    etiquette->setText(texte);
}

QPoint PositionSurUnEcran(const QRect& fenetre, const QList<QRect>& ecrans) {
    if (ecrans.isEmpty()) {
        return fenetre.topLeft();
    }
    const QRect* plusProche = nullptr;
    long long distanceMin = 0;
    for (const QRect& ecran : ecrans) {
        if (ecran.intersects(fenetre)) {
            return fenetre.topLeft();  // partly visible: it stays
        }
        // Gap between the two rectangles along each axis.
        const long long dx =
            std::max({0, ecran.left() - fenetre.right(), fenetre.left() - ecran.right()});
        const long long dy =
            std::max({0, ecran.top() - fenetre.bottom(), fenetre.top() - ecran.bottom()});
        // The squared distance is kept in long long so that large coordinates cannot overflow;
        // only the order between screens matters.
        const long long distance = dx * dx + dy * dy;
        if (plusProche == nullptr || distance < distanceMin) {
            plusProche = &ecran;
            distanceMin = distance;
        }
    }
    // plusProche is set here, since the list is not empty and no screen intersected the window.
    const QRect& e = *plusProche;
    const int gauche =
        std::clamp(fenetre.left(), e.left(), std::max(e.left(), e.right() + 1 - fenetre.width()));
    const int haut =
        std::clamp(fenetre.top(), e.top(), std::max(e.top(), e.bottom() + 1 - fenetre.height()));
    return {gauche, haut};
}

QPoint PositionPlacee(const QRect& reference, const QSize& dialogue, const QSize& ecran) {
    // Example: reference (100,100,800,600), dialog 400x300, screen 1024x768 gives gauche 300 and
    // haut 250, within the limits 624 and 468.
    int gauche = reference.left() + reference.width() / 2 - dialogue.width() / 2;
    int haut = reference.top() + reference.height() / 2 - dialogue.height() / 2;
    if (haut > ecran.height() - dialogue.height()) {
        haut = ecran.height() - dialogue.height();
    }
    if (gauche > ecran.width() - dialogue.width()) {
        gauche = ecran.width() - dialogue.width();
    }
    return {gauche, haut};
}

void PlacerFenetre(const QWidget* reference, QWidget* dialogue) {
    // pos() is the frame's top-left. Only the primary screen's size is used, not its offset.
    const QRect cadre(reference->pos(), reference->size());
    dialogue->move(PositionPlacee(cadre, dialogue->size(),
                                  QGuiApplication::primaryScreen()->geometry().size()));
}

void AjusterLargeurListe(QComboBox* liste) {
    const QFontMetrics mesure(liste->font());
    int plusLarge = 0;
    for (int i = 0; i < liste->count(); ++i) {
        plusLarge = std::max(plusLarge, mesure.horizontalAdvance(liste->itemText(i)));
    }
    // Only the popup view's minimum width is raised; for example, a widest item of 180 pixels
    // gives 200.
    liste->view()->setMinimumWidth(LargeurListe(plusLarge));
}

void DessinerElementListe(const QComboBox* liste, QPainter* peintre, int index, bool selectionne,
                          const QRect& zone) {
    QColor texte = liste->palette().color(QPalette::Text);
    QColor fond = liste->palette().color(QPalette::Base);
    if (selectionne) {
        texte = kTexteSelection;
        fond = kFondSelection;
    }
    peintre->fillRect(zone, fond);
    peintre->setPen(texte);
    peintre->setFont(liste->font());
    const QFontMetrics mesure(liste->font());
    // The baseline sits one ascent below the zone's top, 2 pixels in from its left edge.
    peintre->drawText(QPoint(zone.left() + 2, zone.top() + mesure.ascent()),
                      liste->itemText(index));
}

void DemarrerTimerCurseur(QTimer* timer, const QWidget* fenetre, const QWidget* bouton) {
    // Drops the connections made by earlier calls, so one tick never runs several handlers.
    timer->disconnect();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, fenetre, bouton] {
        // Stopping at the first tick makes the timer fire only once.
        timer->stop();
        const QRect b = bouton->geometry();
        // The centre of bouton's geometry is offset by the window's position.
        QCursor::setPos(fenetre->x() + b.left() + b.width() / 2,
                        fenetre->y() + b.top() + b.height() / 2);
    });
    timer->start();
}

QString TexteAffiche(const QString& texte) {
    QString affiche = texte;
    affiche.replace("\r\n", "\n");
    return affiche;
}

}  // namespace velmora
