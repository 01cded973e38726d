/*
 * Pairs the columns of the master's and the amendment's scopes and reads the ignored-columns
 * option, with ErreurOptionsComparaison carrying both an English message and the fields behind it.
 * PerimetresDe gives the two scopes. ApparierParPosition or ApparierParEnTete turns them into an
 * AppariementColonnes. Paires, the Seulement lists, ResoudreColonnesIgnorees and VueColonnes then
 * all read its colonnes1 and colonnes2 by final column. LettresDe and ColonneDeLettres convert
 * between 0-based columns and spreadsheet letters for messages and option items.
 */
#include "compare/AppariementColonnes.h"

#include <algorithm>
#include <map>

#include "compare/Blancs.h"
#include "compare/Majuscules.h"

namespace velmora {

// tampon may hold the trimmed text the view points into, so it stays alive until Majuscules has
// made the returned string.
std::string EnTetePliee(std::string_view t) {
    std::string tampon;
    return Majuscules(ReduireBlancs(t, tampon));
}

namespace {

// A header counts as empty when the scope has no rows or no columns, or when every cell of its
// first row folds to nothing; the loop stops at the first non-empty cell. The error carries the
// 1-based header row and column -1.
void VerifierEnTete(const TableSource& grille, const Perimetre& p, int hauteur, int largeur,
                    int tableau) {
    bool vide = hauteur <= 0 || largeur <= 0;
    if (!vide) {
        vide = true;
        for (int j = 0; j < largeur && vide; ++j) {
            vide = EnTetePliee(grille.cell(p.PremiereColonne + j, p.PremiereLigne)).empty();
        }
    }
    if (vide) {
        throw ErreurOptionsComparaison(ErreurOptionsComparaison::Nature::EnTeteVide, tableau,
                                       p.PremiereLigne + 1, -1, {});
    }
}

// Builds what() for the constructor. Tableau 1 is named the master and any other value the
// amendment. ReferenceSansPartenaire breaks out of the switch to the last return, so every nature
// yields a message.
std::string Message(ErreurOptionsComparaison::Nature nature, int tableau, int ligne, int colonne,
                    const std::string& texte) {
    const char* table = tableau == 1 ? "the master" : "the amendment";
    switch (nature) {
        case ErreurOptionsComparaison::Nature::ToleranceInvalide:
            return "tolerance: '" + texte + "' is not a non-negative number";
        case ErreurOptionsComparaison::Nature::EnTeteVide:
            return std::string("match columns by header: the header row of ") + table + " (row " +
                   std::to_string(ligne) + ") is empty";
        case ErreurOptionsComparaison::Nature::ColonneIgnoreeInvalide:
            return texte.empty() ? "ignore columns: an item of the list is empty"
                                 : "ignore columns: '" + texte + "' is not a column letter";
        case ErreurOptionsComparaison::Nature::ColonneIgnoreeHorsTable:
            return "ignore columns: column " + LettresDe(colonne) +
                   " is outside the master's compared columns";
        case ErreurOptionsComparaison::Nature::EnTeteIgnoreInconnu:
            return "ignore columns: no column has the header '" + texte + "'";
        case ErreurOptionsComparaison::Nature::ColonneIgnoreeCle:
            return "ignore columns: '" + texte + "' is a key column";
        case ErreurOptionsComparaison::Nature::TropDeColonnesIgnorees:
            return "ignore columns: more than " + std::to_string(colonne) + " columns listed";
        case ErreurOptionsComparaison::Nature::ReferenceHorsTable:
            return "reference columns: column " + NomColonne(colonne) + " is outside " + table +
                   "'s columns A to " + texte;
        case ErreurOptionsComparaison::Nature::ReferenceSansPartenaire:
            break;
    }
    return "match columns by header: the reference column " + LettresDe(colonne) + " (header '" +
           texte + "') of the master has no column of that header in the amendment";
}

}  // namespace

// The base is built before the fields, so Message reads texte_ before it is moved into texte.
ErreurOptionsComparaison::ErreurOptionsComparaison(Nature nature_, int tableau_, int ligne_,
                                                   int colonne_, std::string texte_)
    : std::runtime_error(Message(nature_, tableau_, ligne_, colonne_, texte_)),
      nature(nature_),
      tableau(tableau_),
      ligne(ligne_),
      colonne(colonne_),
      texte(std::move(texte_)) {}

// Only final columns below largeur2 can hold a pair, since later ones have only a table-1 column.
// Example: colonnes1 {5, -1, 3}, colonnes2 {10, 11, -1}, largeur2 2 gives the single pair (5, 10).
std::vector<AppariementColonnes::Paire> AppariementColonnes::Paires() const {
    std::vector<Paire> paires;
    for (std::size_t k = 0; k < colonnes1.size() && k < static_cast<std::size_t>(largeur2); ++k) {
        if (colonnes1[k] >= 0 && colonnes2[k] >= 0) {
            paires.push_back({colonnes1[k], colonnes2[k]});
        }
    }
    return paires;
}

// A master column with no partner, including one at a final column past the end of colonnes2.
std::vector<int> AppariementColonnes::SeulementTableau1() const {
    std::vector<int> seules;
    for (std::size_t k = 0; k < colonnes1.size(); ++k) {
        if (colonnes1[k] >= 0 && (k >= colonnes2.size() || colonnes2[k] < 0)) {
            seules.push_back(colonnes1[k]);
        }
    }
    return seules;
}

std::vector<int> AppariementColonnes::SeulementTableau2() const {
    std::vector<int> seules;
    for (std::size_t k = 0; k < colonnes2.size(); ++k) {
        if (colonnes2[k] >= 0 && (k >= colonnes1.size() || colonnes1[k] < 0)) {
            seules.push_back(colonnes2[k]);
        }
    }
    return seules;
}

// Runs a Comparateur over a throwaway final table and progress bar only to call
// DeterminerPerimetres, then copies its two scopes out.
void PerimetresDe(const TableSource& grille1, const TableSource& grille2, int typeTri,
                  Perimetre& p1, Perimetre& p2) {
    TableauFinal final;
    BarreProgression barre;
    Comparateur comparateur(grille1, grille2, typeTri, false, final, barre);
    comparateur.DeterminerPerimetres("Non");
    p1 = comparateur.Perimetre1;
    p2 = comparateur.Perimetre2;
}

// A scope whose end is before its start counts as width 0. Example: widths 3 and 2 starting at
// grid columns 0 and 4 give colonnes1 {0, 1, 2} and colonnes2 {4, 5, -1}.
AppariementColonnes ApparierParPosition(const Perimetre& p1, const Perimetre& p2) {
    const int largeur1 = std::max(0, p1.FinColonne - p1.PremiereColonne);
    const int largeur2 = std::max(0, p2.FinColonne - p2.PremiereColonne);
    AppariementColonnes a;
    a.largeur2 = largeur2;
    for (int j = 0; j < std::max(largeur1, largeur2); ++j) {
        a.colonnes1.push_back(j < largeur1 ? p1.PremiereColonne + j : -1);
        a.colonnes2.push_back(j < largeur2 ? p2.PremiereColonne + j : -1);
    }
    return a;
}

AppariementColonnes ApparierParEnTete(const TableSource& grille1, const Perimetre& p1,
                                      const TableSource& grille2, const Perimetre& p2) {
    const int largeur1 = std::max(0, p1.FinColonne - p1.PremiereColonne);
    const int largeur2 = std::max(0, p2.FinColonne - p2.PremiereColonne);
    VerifierEnTete(grille1, p1, p1.FinLigne - p1.PremiereLigne, largeur1, 1);
    VerifierEnTete(grille2, p2, p2.FinLigne - p2.PremiereLigne, largeur2, 2);

    // Table 1's columns of each header, in order; each pairing takes the
    // first one left.
    std::map<std::string, std::vector<int>> parEnTete;
    // Filled right to left, so each header's list is in descending order and back() is its
    // leftmost unpaired column. Example: master header "A" in columns 2 and 5 gives {5, 2}. The
    // amendment's first "A" takes 2, its second takes 5, and a third gets -1.
    for (int j = largeur1 - 1; j >= 0; --j) {
        const int colonne = p1.PremiereColonne + j;
        parEnTete[EnTetePliee(grille1.cell(colonne, p1.PremiereLigne))].push_back(colonne);
    }
    AppariementColonnes a;
    a.largeur2 = largeur2;
    std::vector<bool> apparie(static_cast<std::size_t>(largeur1), false);
    for (int j = 0; j < largeur2; ++j) {
        const int colonne = p2.PremiereColonne + j;
        a.colonnes2.push_back(colonne);
        auto trouve = parEnTete.find(EnTetePliee(grille2.cell(colonne, p2.PremiereLigne)));
        if (trouve == parEnTete.end() || trouve->second.empty()) {
            a.colonnes1.push_back(-1);
            continue;
        }
        const int partenaire = trouve->second.back();
        trouve->second.pop_back();
        // apparie is indexed by position in the scope, not by grid column.
        apparie[static_cast<std::size_t>(partenaire - p1.PremiereColonne)] = true;
        a.colonnes1.push_back(partenaire);
    }
    // Master columns left unpaired come after all of table 2's columns, in master order, against
    // -1.
    for (int j = 0; j < largeur1; ++j) {
        if (!apparie[static_cast<std::size_t>(j)]) {
            a.colonnes1.push_back(p1.PremiereColonne + j);
            a.colonnes2.push_back(-1);
        }
    }
    return a;
}

VueColonnes::VueColonnes(const TableSource& grille, std::vector<int> colonnes)
    : grille_(grille), colonnes_(std::move(colonnes)) {}

// Any column outside the view, or one mapped to -1, reads as an empty cell.
std::string_view VueColonnes::cell(int column, int row) const {
    if (column < 0 || column >= columnCount()) {
        return {};
    }
    const int colonne = colonnes_[static_cast<std::size_t>(column)];
    return colonne < 0 ? std::string_view{} : grille_.cell(colonne, row);
}

// The rows keep the grid's selection, but the columns span the whole view; an empty view gives a
// right edge of -1.
Selection VueColonnes::selection() const {
    const Selection s = grille_.selection();
    return {0, s.Top, columnCount() - 1, s.Bottom};
}

// Bijective base 26 on colonne + 1: each step takes (n - 1) % 26 as the next letter to the left.
// Example: colonne 27 gives n = 28, so 'B' with n = 1, then 'A', which makes "AB". A negative
// column gives an empty string, which is why NomColonne falls back to the number.
std::string LettresDe(int colonne) {
    std::string lettres;
    for (int n = colonne + 1; n > 0; n = (n - 1) / 26) {
        lettres.insert(lettres.begin(), static_cast<char>('A' + (n - 1) % 26));
    }
    return lettres;
}

std::string NomColonne(int colonne) {
    return colonne < 0 ? std::to_string(colonne) : LettresDe(colonne);
}

std::optional<int> ColonneDeLettres(std::string_view lettres, std::size_t lettresMax) {
    // Six letters name up to column 321,272,406, past any table's width
    // and within an int.
    if (lettres.empty() || lettres.size() > std::min<std::size_t>(lettresMax, 6)) {
        return std::nullopt;
    }
    // Each letter is a digit 1..26, so "aa" gives 1, then 1 x 26 + 1 = 27, returned as 26.
    int n = 0;
    for (const char c : lettres) {
        int chiffre = 0;
        if (c >= 'A' && c <= 'Z') {
            chiffre = c - 'A' + 1;
        } else if (c >= 'a' && c <= 'z') {
            chiffre = c - 'a' + 1;
        } else {
            return std::nullopt;
        }
        n = n * 26 + chiffre;
    }
    return n - 1;
}

// A blank list gives no items. Otherwise each comma starts a new item, and the last item runs to
// the end, because substr with npos takes the rest. So "A,,B" or a trailing comma throws for an
// empty item, and the 10,001st item throws before it is stored.
std::vector<std::string> ElementsColonnesIgnorees(const std::string& liste) {
    std::vector<std::string> elements;
    std::string tampon;
    if (ReduireBlancs(liste, tampon).empty()) {
        return elements;
    }
    std::size_t debut = 0;
    for (;;) {
        const auto virgule = liste.find(',', debut);
        const std::string_view element =
            ReduireBlancs(std::string_view(liste).substr(debut, virgule - debut), tampon);
        if (element.empty()) {
            throw ErreurOptionsComparaison(ErreurOptionsComparaison::Nature::ColonneIgnoreeInvalide,
                                           1, 0, -1, {});
        }
        if (elements.size() >= static_cast<std::size_t>(kColonnesIgnoreesMax)) {
            throw ErreurOptionsComparaison(ErreurOptionsComparaison::Nature::TropDeColonnesIgnorees,
                                           1, 0, kColonnesIgnoreesMax, {});
        }
        // The item is copied out before the next ReduireBlancs call reuses tampon.
        elements.emplace_back(element);
        if (virgule == std::string::npos) {
            return elements;
        }
        debut = virgule + 1;
    }
}

// For an empty list this returns an empty vector rather than one of false flags.
std::vector<bool> ResoudreColonnesIgnorees(const std::string& liste, bool parEnTete,
                                           const AppariementColonnes& a, const TableSource& grille1,
                                           const Perimetre& p1, const TableSource& grille2,
                                           const Perimetre& p2, const std::vector<int>& cles) {
    using Nature = ErreurOptionsComparaison::Nature;
    std::vector<bool> ignorees(a.colonnes1.size(), false);
    const std::vector<std::string> elements = ElementsColonnesIgnorees(liste);
    if (elements.empty()) {
        return {};
    }
    // The headers of the final columns, as columns are paired by them.
    std::vector<std::string> enTetes1, enTetes2;
    // Headers are folded once per final column, so each item can compare its text against them
    // without reading the grids again.
    if (parEnTete) {
        for (std::size_t k = 0; k < a.colonnes1.size(); ++k) {
            const int c1 = a.colonnes1[k];
            const int c2 = k < a.colonnes2.size() ? a.colonnes2[k] : -1;
            enTetes1.push_back(c1 < 0 ? std::string()
                                      : EnTetePliee(grille1.cell(c1, p1.PremiereLigne)));
            enTetes2.push_back(c2 < 0 ? std::string()
                                      : EnTetePliee(grille2.cell(c2, p2.PremiereLigne)));
        }
    }
    for (const std::string& element : elements) {
        bool trouve = false;
        // The key check runs on each match, so an item throws as soon as any column it names is
        // part of the key, even if it also names other columns.
        const auto marquer = [&](std::size_t k) {
            if (std::find(cles.begin(), cles.end(), static_cast<int>(k)) != cles.end()) {
                throw ErreurOptionsComparaison(Nature::ColonneIgnoreeCle, 1, 0, -1, element);
            }
            ignorees[k] = true;
            trouve = true;
        };
        if (parEnTete) {
            const std::string cherche = EnTetePliee(element);
            // A header item flags every final column where either table's header equals it, and
            // may flag several.
            for (std::size_t k = 0; k < a.colonnes1.size(); ++k) {
                if ((a.colonnes1[k] >= 0 && enTetes1[k] == cherche) ||
                    (k < a.colonnes2.size() && a.colonnes2[k] >= 0 && enTetes2[k] == cherche)) {
                    marquer(k);
                }
            }
            if (!trouve) {
                throw ErreurOptionsComparaison(Nature::EnTeteIgnoreInconnu, 1, 0, -1, element);
            }
            continue;
        }
        const auto colonne = ColonneDeLettres(element);
        if (!colonne) {
            throw ErreurOptionsComparaison(Nature::ColonneIgnoreeInvalide, 1, 0, -1, element);
        }
        // Only master columns are searched, so letters naming a column that only the amendment
        // has, or one outside the master's scope, end in ColonneIgnoreeHorsTable.
        for (std::size_t k = 0; k < a.colonnes1.size(); ++k) {
            if (a.colonnes1[k] == *colonne) {
                marquer(k);
            }
        }
        if (!trouve) {
            throw ErreurOptionsComparaison(Nature::ColonneIgnoreeHorsTable, 1, 0, *colonne,
                                           element);
        }
    }
    return ignorees;
}

}  // namespace velmora
