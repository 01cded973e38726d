/*
 * Drives one comparison from start to finish. ExecuterComparaison sizes the progress bar and sets
 * up a Comparateur with the optional equality, the ignored columns and the order setting. It then
 * runs the alignment, identical-table or by-reference comparison that the mode picks, hands back
 * the pairing and filters the final table. Each filter overload chooses its filter from the output
 * word. The overload with ignored columns first paints those columns with each row's verdict so
 * they cannot sway the filter, then clears them.
 */
#include "compare/PiloteComparaison.h"

#include <utility>

#include "compare/BilanComparaison.h"
#include "compare/FiltresSortie.h"

namespace velmora {

void AppliquerFiltre(const std::string& SortieTableau, TableauFinal& final) {
    if (SortieTableau == "Lignes") {
        SortirLignesModifiees(final);
    } else if (SortieTableau == "Ajoutees") {
        SortirLignesAjoutees(final);
    } else if (SortieTableau == "Doublons") {
        SortirDoublonsReferences(final);
    } else if (SortieTableau == "Inchangees") {
        SortirLignesInchangees(final);
    }
}

void AppliquerFiltre(const std::string& SortieTableau, TableauFinal& final,
                     const std::vector<int>& colonnesIgnorees, int premiereColonne) {
    // With nothing to neutralise, or with a full output that drops no row, the plain filter is
    // enough, and the ignored columns keep the colours they already had.
    if (colonnesIgnorees.empty() || SortieTableau == "Complet") {
        AppliquerFiltre(SortieTableau, final);
        return;
    }
    for (int r = 0; r < final.rowCount(); ++r) {
        // Rows whose verdict is neither added nor erased get the unchanged colour, so an ignored
        // cell never makes its row look modified.
        CouleurCellule neutre = CouleurCellule::Inchangee;
        switch (CompterLigne(final, r, premiereColonne).verdict()) {
            case ComptesLigne::Verdict::Ajoutee:
                neutre = CouleurCellule::Ajoutee;
                break;
            case ComptesLigne::Verdict::Effacee:
                neutre = CouleurCellule::Effacee;
                break;
            default:
                break;
        }
        for (const int c : colonnesIgnorees) {
            final.setCouleur(c, r, neutre);
        }
    }
    // The filter runs while the ignored columns carry their rows' own verdicts.
    AppliquerFiltre(SortieTableau, final);
    // rowCount() is read again here, so this loop covers the table as the filter left it.
    for (int r = 0; r < final.rowCount(); ++r) {
        for (const int c : colonnesIgnorees) {
            final.setCouleur(c, r, CouleurCellule::Aucune);
        }
    }
}

void ExecuterComparaison(const ModeComparaison& mode, const TableSource& grille1,
                         const TableSource& grille2, int typeTri, bool afficheSupprime,
                         TableauFinal& final, BarreProgression& barre,
                         const EgaliteCellules* egalite, AppariementLignes* appariement,
                         AlignementLignes* alignement, const std::vector<bool>* ignorees) {
    // Each row of either grid is one step: grids of 10 and 15 rows give a maximum of 25.
    barre.Max = grille1.rowCount() + grille2.rowCount();
    barre.Position = 0;

    Comparateur comparateur(grille1, grille2, typeTri, afficheSupprime, final, barre);
    comparateur.DefinirEgalite(egalite);
    comparateur.DefinirColonnesIgnorees(ignorees);
    comparateur.DefinirOrdreIgnore(mode.Options.IgnorerOrdre);
    // Alignment is used only for "Identique" input, and `alignement` is passed on even when it is
    // null.
    if (mode.EntreeTableau == "Identique" && mode.Options.AlignerLignes) {
        comparateur.ComparerParAlignement(mode.AncienNumLigne, alignement);
    } else if (mode.EntreeTableau == "Identique") {
        comparateur.ComparerTableauxIdentiques(mode.AncienNumLigne);
    } else {
        comparateur.ComparerParReferences(mode.AncienNumLigne, mode.Ref1, mode.Ref2, mode.Ref3,
                                          mode.Ref4, mode.Ref5);
    }
    // The pairing is moved rather than copied, since comparateur is not used after this.
    if (appariement != nullptr) {
        *appariement = std::move(comparateur.Appariement);
    }
    AppliquerFiltre(mode.SortieTableau, final);
}

}  // namespace velmora
