#include "app/VueCellulesEntieres.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>
#include <utility>

namespace velmora {

namespace {

// The offset, in pixels, that puts section `index` of `entete` at the start
// of the viewport.
int DebutSection(const QHeaderView* entete, int index) {
    if (entete->count() == 0) {
        return 0;
    }
    return std::max(0, entete->sectionPosition(std::clamp(index, 0, entete->count() - 1)));
}

}  // namespace

VueCellulesEntieres::VueCellulesEntieres(QWidget* parent) : QTableView(parent) {
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
}

int VueCellulesEntieres::LargeurNumeroLigne(const QFont& police, int plusGrandNumero) {
    const QFontMetrics mesure(police);
    const qsizetype chiffres = QString::number(std::max(plusGrandNumero, 1)).size();
    // Any number of that many digits, whatever the font's digit widths.
    int largeur = 0;
    for (char chiffre = '0'; chiffre <= '9'; ++chiffre) {
        largeur = std::max(largeur, mesure.horizontalAdvance(QString(chiffres, QChar(chiffre))));
    }
    return largeur + 2;
}

int VueCellulesEntieres::PremiereLigneVue() const {
    return verticalHeader()->count() == 0 ? 0 : verticalScrollBar()->value();
}

int VueCellulesEntieres::PremiereColonneVue() const {
    return horizontalHeader()->count() == 0 ? 0 : horizontalScrollBar()->value();
}

bool VueCellulesEntieres::AlignerSurCellules() {
    bool deplace = false;
    const std::pair<QHeaderView*, const QScrollBar*> axes[] = {
        {verticalHeader(), verticalScrollBar()}, {horizontalHeader(), horizontalScrollBar()}};
    for (const auto& [entete, barre] : axes) {
        // With per-item scrolling the bar's value is the first section in
        // view; its range already stops where the last sections fit whole.
        const int decalage = DebutSection(entete, barre->value());
        if (entete->offset() != decalage) {
            entete->setOffset(decalage);
            deplace = true;
        }
    }
    return deplace;
}

void VueCellulesEntieres::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    if (AlignerSurCellules()) {
        viewport()->update();
    }
}

void VueCellulesEntieres::updateGeometries() {
    QTableView::updateGeometries();
    if (AlignerSurCellules()) {
        viewport()->update();
    }
}

}  // namespace velmora
