#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "compare/Table.h"

namespace velmora {

class EgaliteCellules;

// Builds the keys that pair rows in the reference comparison: the texts of a
// row's reference columns, each upper-cased (and, when the options ignore
// blanks, with blanks reduced) and compared as a tuple, so that "a"|"bc" and
// "ab"|"c" are two keys. A key of one column is that cell's folded text; a
// key of several columns gives each cell's length before its text.
class CleLigne {
public:
    // `colonnes`: grid columns, in the key's order. `egalite` may be null.
    CleLigne(const std::vector<int>& colonnes, const EgaliteCellules* egalite)
        : colonnes_(colonnes), egalite_(egalite) {}

    // The key of grid row `ligne`; valid until the next call, and while the
    // grid's cells are (it may be a view of a cell).
    std::string_view Construire(const TableSource& grille, int ligne);

private:
    // The cell as keys read it, folded; a view of the cell, of blancs_ or of
    // majuscules_.
    std::string_view Plier(std::string_view cellule);

    const std::vector<int>& colonnes_;
    const EgaliteCellules* egalite_;
    std::string cle_;
    std::string blancs_;
    std::string majuscules_;
};

}  // namespace velmora
