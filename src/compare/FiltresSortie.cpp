/*
 * Filters that shrink the final table to one kind of row. Filtrer asks a test about every row,
 * given the column count, and then hands all the decisions to keepRows at once.
 */
#include "compare/FiltresSortie.h"

#include <vector>

namespace velmora {
namespace {

template <typename Test>
void Filtrer(TableauFinal& final, Test garder) {
    const int n = final.columnCount();
    // Every row is tested before any row is dropped, so the indices r stay valid throughout the
    // tests.
    std::vector<bool> gardees(static_cast<std::size_t>(final.rowCount()));
    for (int r = 0; r < final.rowCount(); ++r) {
        gardees[static_cast<std::size_t>(r)] = garder(final, r, n);
    }
    final.keepRows(gardees);
}

// Whether some column of row r has verdict c (egale true) or a verdict other than c (egale false).
// With n = 0 it is false, so the negated tests keep every row, or every unmoved row.
bool UneCelluleEst(const TableauFinal& final, int r, int n, bool egale, CouleurCellule c) {
    for (int col = 0; col < n; ++col) {
        if ((final.couleur(col, r) == c) == egale) {
            return true;
        }
    }
    return false;
}

}  // namespace

void SortirLignesModifiees(TableauFinal& final) {
    Filtrer(final, [](const TableauFinal& f, int r, int n) {
        return f.deplacee(r) || UneCelluleEst(f, r, n, false, CouleurCellule::Inchangee);
    });
}

void SortirLignesAjoutees(TableauFinal& final) {
    Filtrer(final, [](const TableauFinal& f, int r, int n) {
        return !UneCelluleEst(f, r, n, false, CouleurCellule::Ajoutee);
    });
}

void SortirLignesInchangees(TableauFinal& final) {
    Filtrer(final, [](const TableauFinal& f, int r, int n) {
        return !f.deplacee(r) && !UneCelluleEst(f, r, n, false, CouleurCellule::Inchangee);
    });
}

void SortirDoublonsReferences(TableauFinal& final) {
    Filtrer(final, [](const TableauFinal& f, int r, int n) {
        return UneCelluleEst(f, r, n, true, CouleurCellule::Inchangee);
    });
}

}  // namespace velmora
