#pragma once

#include <functional>

#include "compare/AppariementColonnes.h"

namespace velmora {

class EgaliteCellules;

// Columns are paired by content only while both scopes are at most this
// wide: the work grows with the product of the widths.
inline constexpr int kColonnesParContenuMax = 256;
// The most rows of each scope (its first ones) read to pair columns by
// content.
inline constexpr int kLignesParContenuMax = 100'000;

struct ColonnesParContenu {
    enum class Issue {
        NonTente,   // the scopes are as wide, or one has no cell
        TropLarge,  // a scope is wider than kColonnesParContenuMax
        PasMieux,   // content pairs the columns no better than position
        Appariees,  // `colonnes` pairs them by content
    };
    Issue issue = Issue::NonTente;
    // By position unless `issue` is Appariees.
    AppariementColonnes colonnes;
};

// The columns of two scopes of different widths paired by what they hold,
// in order (a column that moved is not followed: it is erased where it was
// and added where it is). Each column is read as the set of its distinct
// non-empty texts, as `egalite` normalises them (letter case, blanks; the
// numeric tolerance plays no part; null compares bytes), sampled by hash so
// that rows inserted, deleted or sorted do not matter; two columns score the
// share of texts they have in common, plus one when both first rows read as
// header rows (every cell filled, none a number, no two alike) and theirs
// are equal as --match-columns header reads them. The order-preserving
// one-to-one pairing of highest score is kept when it scores at least half a
// column more than pairing by position; columns left between two paired
// ones are paired by position when both tables have as many there, else
// each is only in its table. `patienter` runs every
// BarreProgression::kLignesParPause rows read; it may throw.
ColonnesParContenu ApparierParContenu(const TableSource& grille1, const Perimetre& p1,
                                      const TableSource& grille2, const Perimetre& p2,
                                      const EgaliteCellules* egalite,
                                      const std::function<void()>& patienter);

}  // namespace velmora
