/*
 * Builds the list of result rows, first the final table's rows with their verdict from
 * CompterLigne and their moved flag, then the master rows erased by key that the table leaves out.
 * For final-table rows, colours and texts come from the table. For left-out rows, they are rebuilt
 * from the master table through the column pairing. The object keeps references to the table, the
 * master and the pairing, so these must outlive it.
 */
#include "report/ParcoursResultat.h"

namespace velmora {

ParcoursResultat::ParcoursResultat(const TableauFinal& final, int premiereColonne,
                                   const TableSource& maitre, const AppariementColonnes& colonnes,
                                   const std::vector<int>& effaceesCachees)
    : final_(final),
      premiereColonne_(premiereColonne),
      maitre_(maitre),
      colonnesAppariees_(colonnes) {
    // Exact size: one entry per final row plus one per hidden erased row.
    lignes_.reserve(static_cast<std::size_t>(final.rowCount()) + effaceesCachees.size());
    for (int r = 0; r < final.rowCount(); ++r) {
        lignes_.push_back(
            {r, -1, CompterLigne(final, r, premiereColonne).verdict(), final.deplacee(r)});
    }
    for (const int m : effaceesCachees) {
        // Left-out rows are always erased and never marked as moved.
        lignes_.push_back({-1, m, VerdictLigne::Effacee});
    }
}

CouleurCellule ParcoursResultat::couleur(const LigneResultat& l, int colonne) const {
    if (l.ligneFinale >= 0) {
        return final_.couleur(colonne, l.ligneFinale);
    }
    // k indexes the column pairing from the first compared column; with premiereColonne 2, column
    // 3 gives k 1. Row-number columns, and columns with no master column (-1), show no colour.
    const int k = colonne - premiereColonne_;
    if (k < 0 || k >= static_cast<int>(colonnesAppariees_.colonnes1.size()) ||
        colonnesAppariees_.colonnes1[static_cast<std::size_t>(k)] < 0) {
        return CouleurCellule::Aucune;
    }
    return CouleurCellule::Effacee;
}

std::string_view ParcoursResultat::nouveau(const LigneResultat& l, int colonne) const {
    return l.ligneFinale >= 0 ? final_.texte(colonne, l.ligneFinale) : std::string_view();
}

std::string_view ParcoursResultat::ancien(const LigneResultat& l, int colonne) const {
    const CouleurCellule c = couleur(l, colonne);
    // Row-number columns, unchanged cells and added cells have no old text.
    if (colonne < premiereColonne_ ||
        (c != CouleurCellule::Modifiee && c != CouleurCellule::Effacee)) {
        return {};
    }
    if (l.ligneFinale >= 0) {
        return final_.texteAncien(colonne, l.ligneFinale);
    }
    const int k = colonne - premiereColonne_;
    // k is in range and colonnes1[k] is non-negative here, because couleur returns Effacee for a
    // left-out row only in that case.
    return maitre_.cell(colonnesAppariees_.colonnes1[static_cast<std::size_t>(k)], l.ligneMaitre);
}

std::vector<int> LignesEffaceesCachees(const BilanComparaison& bilan, const std::string& sortie) {
    // Nothing is returned when no erased rows were hidden, or when the filter keeps only other
    // kinds of rows; otherwise all master-only rows are returned.
    if (bilan.appariement.lignesEffaceesCachees == 0 ||
        (sortie != "Complet" && sortie != "Lignes")) {
        return {};
    }
    return bilan.appariement.seulsMaitre;
}

}  // namespace velmora
