#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "compare/BarreProgression.h"
#include "compare/Comparateur.h"
#include "compare/Table.h"
#include "compare/TableauFinal.h"
#include "modes/ModeComparaison.h"

namespace velmora {

class EgaliteCellules;
struct AlignementLignes;

// Thrown from the progress callback to abandon a comparison (the window that
// shows it is closing).
class ComparaisonInterrompue : public std::exception {
public:
    const char* what() const noexcept override { return "comparison interrupted"; }
};

// Runs one comparison under `mode` the way the final-table window does: sets
// the bar's maximum to both grids' row counts, runs the comparison the mode's
// EntreeTableau names, then the filter its SortieTableau names. Any error
// leaves through an exception: the final table is then incomplete and must
// not be shown as a result.
// `egalite`, when given, is the tolerant cell equality of the mode's options;
// `appariement`, when given, receives the rows the comparison paired. A mode
// of EntreeTableau "Identique" whose options ask for it pairs rows by
// alignment; the alignment then goes to `alignement` when given.
// `ignorees`, when given, flags the scope columns that do not decide whether
// rows are equal (see Comparateur::DefinirColonnesIgnorees).
void ExecuterComparaison(const ModeComparaison& mode, const TableSource& grille1,
                         const TableSource& grille2, int typeTri, bool afficheSupprime,
                         TableauFinal& final, BarreProgression& barre,
                         const EgaliteCellules* egalite = nullptr,
                         AppariementLignes* appariement = nullptr,
                         AlignementLignes* alignement = nullptr,
                         const std::vector<bool>* ignorees = nullptr);

// Applies the filter that SortieTableau names (compared exactly); "Complet"
// and any other word keep the whole table.
void AppliquerFiltre(const std::string& SortieTableau, TableauFinal& final);
// The same on a final table whose `colonnesIgnorees` (final columns) carry no
// verdict: the filter reads each of their cells as the verdict of its row
// (Resumer's, counted from `premiereColonne` on: added, erased, else
// unchanged), so that they keep or drop no row, and they carry none again
// afterwards.
void AppliquerFiltre(const std::string& SortieTableau, TableauFinal& final,
                     const std::vector<int>& colonnesIgnorees, int premiereColonne);

}  // namespace velmora
