#pragma once

#include <vector>

#include "compare/AlignementLignes.h"
#include "compare/AppariementColonnes.h"
#include "compare/BarreProgression.h"
#include "compare/BilanComparaison.h"
#include "compare/Comparateur.h"
#include "compare/Table.h"
#include "compare/TableauFinal.h"
#include "modes/ModeComparaison.h"

namespace velmora {

// What a comparison run with its options found besides the final table.
struct BilanComparaison {
    ResumeComparaison resume;  // before the output filter
    AppariementColonnes colonnes;
    // Without --match-columns header, scopes of different widths have their
    // columns paired by content when that pairs them clearly better than
    // position (see ApparierParContenu); too wide, they stay by position.
    bool colonnesParContenu = false;
    bool colonnesTropLarges = false;
    bool parReferences = false;          // the duplicate keys below were looked for
    std::vector<CleEnDouble> doublons1;  // table 1 (master)
    std::vector<CleEnDouble> doublons2;  // table 2 (amendment)
    AppariementLignes appariement;       // 0-based grid rows
    // Rows paired by alignment: the moved pairs (listed even when the order
    // is ignored; their final rows are marked moved only when it counts) and
    // the parts paired by position, as 0-based grid rows (not scope
    // positions).
    bool parAlignement = false;
    std::vector<PaireLignes> deplacees;
    std::vector<RepliPosition> replisPosition;
    // The final columns (row-number columns included) left out of the
    // comparison: they carry no verdict and count for nothing.
    std::vector<int> colonnesIgnorees;
};

// Runs the comparison of `mode` as ExecuterComparaison does, with the mode's
// options: columns paired by header (without it, by content when the scopes
// differ in width), tolerant cell equality; then counts the summary and, for
// a comparison by reference, the duplicate keys, before the output filter. A
// mode without options gives the very same final table as ExecuterComparaison
// unless it pairs the columns by content. `separateurDecimal` is the regional one, read besides
// "." by the numeric tolerance. Without `listerDoublons` the duplicate keys
// are left unlisted (a caller that shows no list saves their pass).
//
// The summary counts what the final table shows when erased cells keep their
// old text, whatever `afficheSupprime` says: that option changes only what is
// shown.
//
// Columns the options ignore carry no verdict in the final table (a row from
// table 2 shows its text there) and count for nothing; a row whose only
// differences are there is unchanged. The output filter reads them as the
// verdict of their row (see AppliquerFiltre).
//
// Throws ErreurOptionsComparaison before anything is written for a bad
// tolerance, an empty header row, a reference column past the last column of
// either grid (a grid without cells excepted), a reference column without
// partner or a list of ignored columns that names no column or a key column;
// any other error of the comparison or the filter leaves through its
// exception, the final table then incomplete.
void ComparerAvecOptions(const ModeComparaison& mode, const TableSource& grille1,
                         const TableSource& grille2, int typeTri, bool afficheSupprime,
                         char separateurDecimal, TableauFinal& final, BarreProgression& barre,
                         BilanComparaison& bilan, bool listerDoublons = true);

}  // namespace velmora
