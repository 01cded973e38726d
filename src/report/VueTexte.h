#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "report/ParcoursResultat.h"

namespace velmora {

struct OptionsVueTexte {
    int contexte = 2;       // unchanged rows shown around each change
    bool couleurs = false;  // ANSI colours
    bool utf8 = true;       // the arrow "→" and "…"; "->" and "..." otherwise
    int largeur = 80;       // characters a line may take
};

// The changed rows of a result as an aligned table: the final table's column
// letters, its first row (the header row), then each added (+), erased (-),
// modified (~) or moved (>, modified or not) row with `contexte` unchanged
// rows around it, "..." where rows are skipped. A changed cell of a modified
// row, moved or not, shows "old → new".
// Columns that do not fit in `largeur` are left out, with a line saying so;
// a cell is cut at 40 characters. Control characters of the texts are shown
// as escapes. Prints nothing when no row changed.
void EcrireVueTexte(std::ostream& out, const ParcoursResultat& resultat,
                    const OptionsVueTexte& options);

// `texte` as the text view shows it: control characters as escapes, so that
// it cannot move the cursor or break the line.
std::string TexteVisible(std::string_view texte);

// The options for standard output from the environment: colours when
// `couleur` is "always", or "auto" with `terminal` (or git's pager) and
// NO_COLOR empty or unset; UTF-8 when the locale (LC_ALL, LC_CTYPE, LANG)
// names it; the width from COLUMNS, else the terminal's, else 80.
OptionsVueTexte OptionsVueTexteSortie(const std::string& couleur, int contexte, bool terminal);

}  // namespace velmora
