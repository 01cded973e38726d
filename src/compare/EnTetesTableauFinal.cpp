/*
 * Builds the column-letter and row-number labels drawn around the final grid and keeps them
 * current. Creer places ten letter labels above and eighteen number labels to the left of a grid
 * at fixed design coordinates. Renumeroter rewrites their texts as the visible corner of the grid
 * moves. Disposer widens the number column to fit the font and shifts the grid and the letters
 * right by the same amount. LettresColonneFinale spells a column's letters from the shared table,
 * and computes them once past its end.
 */
#include "compare/EnTetesTableauFinal.h"

#include <QLabel>
#include <algorithm>

#include "app/Habillage.h"
#include "app/VueCellulesEntieres.h"
#include "import/LettresColonnes.h"

namespace velmora {

namespace {

// The grid's place in the panel and its cell pitch (cell plus grid line).
constexpr int kGaucheGrille = 32;
constexpr int kHautGrille = 80;
constexpr int kPasColonne = 71;
constexpr int kPasLigne = 21;
constexpr int kHautLettres = 64;
constexpr int kGaucheNumeros = 0;
// Row numbers stand between the panel's edge and the grid.
constexpr int kLargeurNumeros = kGaucheGrille - 1;
constexpr int kPoliceEtiquettes = 11;
// The grid's design width. Disposer takes its shift off this width, so the grid's right edge stays
// at 32 + 737 = 769 whatever the number column needs.
constexpr int kLargeurGrille = 737;

// Each label is created with `panneau` as its Qt parent and uses the skin font at size 11. Its
// text colour is set to black through its own palette, whatever palette the panel has.
QLabel* Etiquette(QWidget* panneau, const QString& nom, const QRect& place, const QString& texte,
                  Qt::Alignment alignement) {
    auto* etiquette = new QLabel(texte, panneau);
    etiquette->setObjectName(nom);
    etiquette->setGeometry(place);
    etiquette->setFont(PoliceSkin(kPoliceEtiquettes, true));
    etiquette->setAlignment(alignement);
    QPalette palette = etiquette->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    etiquette->setPalette(palette);
    return etiquette;
}

}  // namespace

// The table is read at colonne + 1, so its entry 0 never names a column. Negative columns give an
// empty text.
QString LettresColonneFinale(int colonne) {
    const auto& table = LettresColonnes();
    if (colonne >= 0 && static_cast<std::size_t>(colonne) + 1 < table.size()) {
        return QString::fromStdString(table[static_cast<std::size_t>(colonne) + 1]);
    }
    if (colonne < 0) {
        return {};
    }
    QString lettres;
    // Bijective base 26, built from the last letter back. For colonne 52, n = 53 gives 'A' (52 %
    // 26 = 0) and then n = 2 gives 'B' (1 % 26 = 1), so the result is "BA". This follows A = 0 … Z
    // = 25, AA = 26 … AZ = 51.
    for (int n = colonne + 1; n > 0; n = (n - 1) / 26) {
        lettres.prepend(QChar('A' + (n - 1) % 26));
    }
    return lettres;
}

EnTetesTableauFinal EnTetesTableauFinal::Creer(QWidget* panneau) {
    EnTetesTableauFinal e;
    // Letter n starts at 32 + 71n and is one column pitch wide, so AlignCenter centres it over
    // grid column n.
    for (int n = 0; n < 10; ++n) {
        e.LbLettreExcel1[static_cast<std::size_t>(n)] =
            Etiquette(panneau, QString("LbLettreExcel1_%1").arg(n + 1),
                      QRect(kGaucheGrille + n * kPasColonne, kHautLettres, kPasColonne, 14),
                      QString(QChar('A' + n)), Qt::AlignCenter);
    }
    // Number n sits at y = 80 + 21n + 3 and is 14 high, so it is about centred in its 21-pixel
    // row. It is right-aligned to end just left of the grid's edge at 32.
    for (int n = 0; n < 18; ++n) {
        e.LbCptExcel1[static_cast<std::size_t>(n)] =
            Etiquette(panneau, QString("LbCptExcel1_%1").arg(n + 1),
                      QRect(kGaucheNumeros, kHautGrille + n * kPasLigne + 3, kLargeurNumeros, 14),
                      QString::number(n + 1), Qt::AlignRight | Qt::AlignVCenter);
    }
    return e;
}

void EnTetesTableauFinal::Disposer(QWidget* grille, int lignes) const {
    QFont police = grille->font();
    police.setBold(true);
    // The last label may stand beside the row after the last one.
    const int largeur =
        std::max(kLargeurNumeros, VueCellulesEntieres::LargeurNumeroLigne(police, lignes + 1));
    // The extra width the numbers need. For example, if they need 45 pixels, decalage is 14, so
    // the grid starts at 46 and is 723 wide.
    const int decalage = largeur - kLargeurNumeros;
    for (QLabel* numero : LbCptExcel1) {
        numero->setFont(police);
        // Only the width changes; the row position and height set by Creer stay.
        numero->setGeometry(kGaucheNumeros, numero->y(), largeur, numero->height());
    }
    grille->setGeometry(kGaucheGrille + decalage, grille->y(), kLargeurGrille - decalage,
                        grille->height());
    for (std::size_t n = 0; n < LbLettreExcel1.size(); ++n) {
        LbLettreExcel1[n]->move(kGaucheGrille + decalage + static_cast<int>(n) * kPasColonne,
                                LbLettreExcel1[n]->y());
    }
}

void EnTetesTableauFinal::Renumeroter(int topRow, int leftCol) const {
    for (int n = 0; n < 18; ++n) {
        // topRow is 0-based, so the first label shows topRow + 1.
        LbCptExcel1[static_cast<std::size_t>(n)]->setText(QString::number(topRow + n + 1));
    }
    for (int n = 0; n < 10; ++n) {
        // leftCol + n may pass AZ, which LettresColonneFinale spells on.
        LbLettreExcel1[static_cast<std::size_t>(n)]->setText(LettresColonneFinale(leftCol + n));
    }
}

}  // namespace velmora
