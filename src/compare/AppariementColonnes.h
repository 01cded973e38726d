#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "compare/Comparateur.h"
#include "compare/Table.h"

namespace velmora {

// Bad input for the comparison options, found before anything is written.
// what() is an English sentence naming the option and the table, column or
// text; the fields let a window say it in its own language.
class ErreurOptionsComparaison : public std::runtime_error {
public:
    enum class Nature {
        ToleranceInvalide,        // texte: the tolerance as given
        EnTeteVide,               // tableau 1 or 2, ligne: its 1-based header row
        ReferenceSansPartenaire,  // colonne: table 1's grid column, texte: its header
        // Ignored columns; texte: the item of the list as given.
        ColonneIgnoreeInvalide,   // not a column letter (or an empty item)
        ColonneIgnoreeHorsTable,  // colonne: its grid column, outside the master's scope
        EnTeteIgnoreInconnu,      // no column of either table has that header
        ColonneIgnoreeCle,        // a column of the key
        TropDeColonnesIgnorees,   // colonne: kColonnesIgnoreesMax
        // A reference column past the last column of table `tableau` (or
        // negative): colonne: the grid column, texte: the letters of that
        // table's last column.
        ReferenceHorsTable,
    };
    ErreurOptionsComparaison(Nature nature, int tableau, int ligne, int colonne, std::string texte);

    Nature nature;
    int tableau;
    int ligne;
    int colonne;
    std::string texte;
};

// How the columns of the two scopes are paired, as grid columns (0-based,
// whole grid). Final column k (before the row-number columns) shows
// colonnes2[k] of table 2 against colonnes1[k] of table 1; -1 where a table
// has no column there. Table 2's columns come first in its order, then the
// columns only table 1 has, in its order.
struct AppariementColonnes {
    std::vector<int> colonnes1;
    std::vector<int> colonnes2;
    int largeur2 = 0;  // table 2's columns: final columns 0 .. largeur2 - 1

    struct Paire {
        int colonne1;
        int colonne2;
    };
    std::vector<Paire> Paires() const;
    std::vector<int> SeulementTableau1() const;
    std::vector<int> SeulementTableau2() const;
};

// The scopes as the comparison determines them.
void PerimetresDe(const TableSource& grille1, const TableSource& grille2, int typeTri,
                  Perimetre& p1, Perimetre& p2);

// Column j of one scope against column j of the other.
AppariementColonnes ApparierParPosition(const Perimetre& p1, const Perimetre& p2);

// A header as columns are paired by it: blanks trimmed and inner runs read as
// one, letter case ignored.
std::string EnTetePliee(std::string_view t);

// A table-2 column is paired with the table-1 column of equal header (the
// first row of each scope, trimmed, letter case ignored); equal headers are
// paired in the order they appear. Throws ErreurOptionsComparaison when a
// scope has no row or an empty header row.
AppariementColonnes ApparierParEnTete(const TableSource& grille1, const Perimetre& p1,
                                      const TableSource& grille2, const Perimetre& p2);

// A grid seen through a pairing: column k is grid column colonnes[k] (empty
// where -1), rows unchanged, the selection covering the same rows and every
// presented column. The grid must outlive the view.
class VueColonnes final : public TableSource {
public:
    VueColonnes(const TableSource& grille, std::vector<int> colonnes);

    int columnCount() const override { return static_cast<int>(colonnes_.size()); }
    int rowCount() const override { return grille_.rowCount(); }
    std::string_view cell(int column, int row) const override;
    Selection selection() const override;

private:
    const TableSource& grille_;
    std::vector<int> colonnes_;
};

// The spreadsheet letters of a 0-based column: A .. Z, AA ...
std::string LettresDe(int colonne);
// A column as messages name it: its letters, or its number when negative.
std::string NomColonne(int colonne);
// The 0-based column of spreadsheet letters in either case ("A" = 0,
// "aa" = 26); nothing for anything else or more than `lettresMax` letters
// (six at most).
std::optional<int> ColonneDeLettres(std::string_view lettres, std::size_t lettresMax = 6);

// The most items a list of ignored columns may hold.
inline constexpr int kColonnesIgnoreesMax = 10000;

// The items of a comma list of ignored columns, blanks around each trimmed;
// none for an empty or blank list. Throws ErreurOptionsComparaison for an
// empty item and past kColonnesIgnoreesMax items.
std::vector<std::string> ElementsColonnesIgnorees(const std::string& liste);

// The final columns (before the row-number columns) that a list of ignored
// columns names, flagged: with `parEnTete` each item is a header text, read
// as columns are paired by header, naming every column whose master or
// amendment header it is; otherwise each item is the letters of a master
// column inside the master's scope. `cles`: the final columns of the key.
// Throws ErreurOptionsComparaison for an item that names no column or a
// column of the key. None flagged (an empty vector) for an empty list.
std::vector<bool> ResoudreColonnesIgnorees(const std::string& liste, bool parEnTete,
                                           const AppariementColonnes& a, const TableSource& grille1,
                                           const Perimetre& p1, const TableSource& grille2,
                                           const Perimetre& p2, const std::vector<int>& cles);

}  // namespace velmora
