#pragma once

#include <QTableView>

namespace velmora {

// A table view that scrolls by whole rows and columns, as a spreadsheet grid
// does: the first row and column in view always start at the top-left corner
// of the viewport, also at the end of the scroll range, where blank space is
// left after the last row or column rather than a part of a row or column
// shown before the first. The labels drawn beside such a grid can then stand
// at fixed places.
//
// Qt's own per-item scrolling aligns the last section with the far edge at
// the end of the range, so the first one in view is cut; this view puts the
// offsets back on a section's start after every scroll and layout.
class VueCellulesEntieres : public QTableView {
    Q_OBJECT

public:
    explicit VueCellulesEntieres(QWidget* parent);

    // First row and column in view, 0-based; 0 for an empty model.
    int PremiereLigneVue() const;
    int PremiereColonneVue() const;

    // The width, in pixels, of a label beside such a grid that shows every
    // row number up to `plusGrandNumero` whole in `police`, a 2-pixel margin
    // included: the row labels widen with the table rather than shrink
    // their text.
    static int LargeurNumeroLigne(const QFont& police, int plusGrandNumero);

protected:
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

private:
    // True when an offset had to move.
    bool AlignerSurCellules();
};

}  // namespace velmora
