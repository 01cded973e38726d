#pragma once

#include <string>

namespace velmora {

// The comparison options of a mode, all off by default, so that a mode
// without them compares exactly as modes always have. Kept in the mode
// store's table OptionsComparaison, one row per mode that has any.
struct OptionsComparaison {
    // The first row of each scope is a header row; columns are paired by
    // header text (trimmed, letter case ignored) instead of by position.
    bool ColonnesParEnTete = false;
    // Two cells are equal when their upper-cased texts are.
    bool IgnorerCasse = false;
    // Two cells are equal when their texts are, leading and trailing blanks
    // trimmed and inner runs of blanks read as one.
    bool IgnorerBlancs = false;
    // Empty: off. Otherwise a non-negative decimal number with "." as its
    // separator: two cells that both read as numbers are equal when they
    // differ by at most this much.
    std::string Tolerance;
    // With EntreeTableau "Identique": rows are paired by aligning their
    // contents instead of by position. A program that does not know this
    // flag pairs such a mode's rows by position.
    bool AlignerLignes = false;
    // Empty: off. Otherwise a comma list of the columns left out of the
    // comparison: master column letters ("D,F"), or header texts when
    // ColonnesParEnTete. Their cells are neither compared nor counted and
    // carry no verdict. A program that does not know this list compares
    // every column.
    std::string ColonnesIgnorees;
    // With AlignerLignes: a row paired out of order (moved) is a plain
    // paired row, so that moves alone leave the tables equal. Meaningless
    // without alignment. A program that does not know this flag counts moves
    // (or, without alignment, pairs by position).
    bool IgnorerOrdre = false;

    bool Actives() const {
        return ColonnesParEnTete || IgnorerCasse || IgnorerBlancs || !Tolerance.empty() ||
               AlignerLignes || !ColonnesIgnorees.empty() || IgnorerOrdre;
    }

    friend bool operator==(const OptionsComparaison&, const OptionsComparaison&) = default;
};

}  // namespace velmora
