#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "compare/AppariementColonnes.h"
#include "compare/BilanComparaison.h"
#include "compare/ComparaisonOptions.h"
#include "compare/CouleurCellule.h"
#include "compare/Table.h"
#include "compare/TableauFinal.h"

namespace velmora {

using VerdictLigne = ComptesLigne::Verdict;

// One row of a result: a row of the final table, or a master row erased by
// key that the final table leaves out (erased cells not shown).
struct LigneResultat {
    int ligneFinale = -1;  // row of the final table; -1 for an erased row it leaves out
    int ligneMaitre = -1;  // with ligneFinale -1: the master's grid row (0-based)
    VerdictLigne verdict = VerdictLigne::Inchangee;
    // A row paired out of order: a difference whatever its cells say.
    bool deplacee = false;

    bool changee() const { return deplacee || verdict != VerdictLigne::Inchangee; }
};

// The walk over a comparison's result that the text writers share: every
// row with its verdict and whether it moved, and each cell's verdict with its
// new and old texts.
// The rows are the final table's in its order, then the master rows erased
// by key that it leaves out, in the master's order.
class ParcoursResultat {
public:
    // `maitre`: the master table compared (the final table's old rows refer
    // to it); `premiereColonne`: the first column after the row-number
    // columns; `effaceesCachees`: the master's grid rows erased and left out
    // of the final table (empty when it holds them).
    ParcoursResultat(const TableauFinal& final, int premiereColonne, const TableSource& maitre,
                     const AppariementColonnes& colonnes, const std::vector<int>& effaceesCachees);

    int colonnes() const { return final_.columnCount(); }
    int premiereColonne() const { return premiereColonne_; }
    const std::vector<LigneResultat>& lignes() const { return lignes_; }

    CouleurCellule couleur(const LigneResultat& l, int colonne) const;
    // What the cell shows in the final table (nothing for an erased row it
    // leaves out).
    std::string_view nouveau(const LigneResultat& l, int colonne) const;
    // The master's text the cell was compared with: the empty text for
    // cells that are not modified or erased, and for the row-number columns.
    std::string_view ancien(const LigneResultat& l, int colonne) const;

private:
    const TableauFinal& final_;
    int premiereColonne_;
    const TableSource& maitre_;
    const AppariementColonnes& colonnesAppariees_;
    std::vector<LigneResultat> lignes_;
};

// The erased master rows a final table leaves out: those of a comparison by
// key whose erased cells are not shown, when the output filter `sortie`
// ("Complet", "Lignes", ...) would keep erased rows.
std::vector<int> LignesEffaceesCachees(const BilanComparaison& bilan, const std::string& sortie);

}  // namespace velmora
