#pragma once

#include "app/VueCellulesEntieres.h"
#include "compare/Table.h"

namespace velmora {

class ModeleGrille;

// An input grid of the main window: a view over a ModeleGrille, 70 × 20
// cells scrolled by whole rows and columns, no headers of its own, ranges
// selected by dragging the left mouse button over the cells, never edited.
// The grid's selection rectangle lives in the model's table so that the
// comparison reads it there; it may reach past the grid's cells (a header
// label standing beyond the last column or row), in which case the view
// highlights only the part that exists. A press beside the cells (right of
// the last column, below the last row) selects nothing.
class GrilleSaisie : public VueCellulesEntieres {
    Q_OBJECT

public:
    GrilleSaisie(QWidget* parent, const QString& nom, ModeleGrille* modele);

    ModeleGrille* modele() const { return modele_; }

    // First visible row and column, 0-based.
    int PremiereLigne() const;
    int PremiereColonne() const;

    // The normalised selection rectangle (Left ≤ Right, Top ≤ Bottom).
    Selection SelectionCourante() const;
    // Sets the selection to the rectangle spanned by anchor (gauche, haut)
    // and current cell (droite, bas), which SHIFT with an arrow key or a
    // click then extends as after a drag from the anchor to the current
    // cell. The view does not move and SelectCell is not emitted. Corners
    // past the grid's cells stay in the rectangle; the view's anchor and
    // current cell take the nearest cell.
    void DefinirSelection(int gauche, int haut, int droite, int bas);

    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event = nullptr) const override;

    // An emptied grid: current cell and selection on [0, 0], view at the
    // top-left corner.
    void Reinitialiser();

signals:
    // The first visible row or column changed.
    void TopLeftChanged();
    // A cell is about to become the current cell.
    void SelectCell(int colonne, int ligne);
    // A mouse button was released, after the view handled it.
    void MouseUp();

protected:
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void SelectionVueChangee();
    void MontrerSelection(const Selection& zone);
    void PlacerAncreEtCourante(int gauche, int haut, int droite, int bas);

    ModeleGrille* modele_;
    // Set while the view's selection is changed from code, so that the
    // change is not read back as a selection of the user.
    bool synchronisation_ = false;
    // Set while the anchor is placed: the view then takes its current index
    // as the start of the next SHIFT extension.
    bool ancrage_ = false;
    // A left press beside the cells: nothing is selected until its release.
    bool pressionHorsCellules_ = false;
    int premiereLigne_ = 0;
    int premiereColonne_ = 0;
};

}  // namespace velmora
