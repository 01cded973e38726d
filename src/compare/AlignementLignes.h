#pragma once

#include <vector>

#include "compare/Comparateur.h"
#include "compare/Table.h"

namespace velmora {

class EgaliteCellules;

// Rows of two scopes paired by content, in order. Row numbers here are
// positions inside the scopes (0-based, the scope's first row is 0); -1 is
// no row.
struct PaireLignes {
    int ligne1 = -1;  // master (table 1)
    int ligne2 = -1;  // amendment (table 2)

    friend bool operator==(const PaireLignes&, const PaireLignes&) = default;
};

// A part of the scopes whose rows were paired by position because pairing
// them by content would have cost too much: master rows [debut1, fin1) and
// amendment rows [debut2, fin2), ends exclusive.
struct RepliPosition {
    int debut1 = 0;
    int fin1 = 0;
    int debut2 = 0;
    int fin2 = 0;

    friend bool operator==(const RepliPosition&, const RepliPosition&) = default;
};

struct AlignementLignes {
    // One entry a final row, in the final order: every amendment row in its
    // order; each unpaired master row right after the amendment row paired
    // with the nearest paired, unmoved master row above it (first of all
    // when there is none), so before the rows added in that gap.
    std::vector<PaireLignes> ordre;
    // Pairs whose master row moved against the rows paired around it (the
    // fewest pairs outside a run that keeps both orders), in amendment
    // order. Their final rows are in `ordre` too.
    std::vector<PaireLignes> deplacees;
    std::vector<RepliPosition> replis;
    // partenaire1[i]: the amendment row paired with master row i, or -1;
    // partenaire2 the other way round.
    std::vector<int> partenaire1;
    std::vector<int> partenaire2;
};

// How much work pairing by similarity may take.
struct LimitesAlignement {
    // A gap between paired rows of at most this many (master rows x
    // amendment rows) candidate pairs is paired with every pair weighed.
    long long grillePleine = 1 << 14;
    // Larger gaps are weighed in a band of this half-width around their
    // diagonal ...
    int demiBande = 32;
    // ... as long as the band holds at most this many pairs; past that the
    // gap's rows are paired by position and the gap is reported.
    long long bandeMax = 1 << 22;
};

// Pairs the rows of scope p1 of grille1 (the master) with those of scope p2
// of grille2 (the amendment). Column j of one scope is compared with column j
// of the other, for j below the narrower scope's width, leaving out columns
// empty throughout either scope (a column only one table has).
//
// Rows equal cell by cell as `egalite` normalises them (case, blanks; under
// a numeric tolerance numbers are left out, since it cannot be hashed), as a
// 64-bit hash of their cells tells, are paired first: the common head and
// tail, then the rows unique on both sides kept in order by the longest
// increasing run, where they agree with the rows around them (a run of
// several, or neighbours paired or similar), then the rows between them the
// same way. The rows left between two paired rows are paired, in order, by
// similarity: equal cells (under `egalite`, tolerance included) over the
// columns where either cell is non-empty, a pair only at 0.5 or more. Then
// rows left unpaired on both sides: equal ones, then similar ones found
// through an index of their cell values (moved and edited rows), then empty
// rows with empty rows. Last, the pairs outside one longest run of rising
// master rows are the moved ones. `egalite` may be null (bytes compared).
//
// Large scopes are read by two threads at once, one a source: the sources
// must allow that (a Table does; a window's grid need not, so copy it).
AlignementLignes AlignerLignes(const TableSource& grille1, const Perimetre& p1,
                               const TableSource& grille2, const Perimetre& p2,
                               const EgaliteCellules* egalite,
                               const LimitesAlignement& limites = {});

}  // namespace velmora
