#include "compare/AppariementColonnes.h"

#include <algorithm>
#include <map>

#include "compare/Blancs.h"
#include "compare/Majuscules.h"

namespace velmora {
namespace {

// A header as columns are paired by it: blanks trimmed and inner runs read as
// one, letter case ignored.
std::string EnTetePliee(std::string_view t) {
    std::string tampon;
    return Majuscules(ReduireBlancs(t, tampon));
}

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

std::string Message(ErreurOptionsComparaison::Nature nature, int tableau, int ligne, int colonne,
                    const std::string& texte) {
    const char* table = tableau == 1 ? "the master" : "the amendment";
    switch (nature) {
        case ErreurOptionsComparaison::Nature::ToleranceInvalide:
            return "tolerance: '" + texte + "' is not a non-negative number";
        case ErreurOptionsComparaison::Nature::EnTeteVide:
            return std::string("match columns by header: the header row of ") + table + " (row " +
                   std::to_string(ligne) + ") is empty";
        case ErreurOptionsComparaison::Nature::ReferenceSansPartenaire:
            break;
    }
    return "match columns by header: the reference column " + LettresDe(colonne) + " (header '" +
           texte + "') of the master has no column of that header in the amendment";
}

}  // namespace

ErreurOptionsComparaison::ErreurOptionsComparaison(Nature nature_, int tableau_, int ligne_,
                                                   int colonne_, std::string texte_)
    : std::runtime_error(Message(nature_, tableau_, ligne_, colonne_, texte_)),
      nature(nature_),
      tableau(tableau_),
      ligne(ligne_),
      colonne(colonne_),
      texte(std::move(texte_)) {}

std::vector<AppariementColonnes::Paire> AppariementColonnes::Paires() const {
    std::vector<Paire> paires;
    for (std::size_t k = 0; k < colonnes1.size() && k < static_cast<std::size_t>(largeur2); ++k) {
        if (colonnes1[k] >= 0 && colonnes2[k] >= 0) {
            paires.push_back({colonnes1[k], colonnes2[k]});
        }
    }
    return paires;
}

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

void PerimetresDe(const TableSource& grille1, const TableSource& grille2, int typeTri,
                  Perimetre& p1, Perimetre& p2) {
    TableauFinal final;
    BarreProgression barre;
    Comparateur comparateur(grille1, grille2, typeTri, false, final, barre);
    comparateur.DeterminerPerimetres("Non");
    p1 = comparateur.Perimetre1;
    p2 = comparateur.Perimetre2;
}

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
        apparie[static_cast<std::size_t>(partenaire - p1.PremiereColonne)] = true;
        a.colonnes1.push_back(partenaire);
    }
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

std::string_view VueColonnes::cell(int column, int row) const {
    if (column < 0 || column >= columnCount()) {
        return {};
    }
    const int colonne = colonnes_[static_cast<std::size_t>(column)];
    return colonne < 0 ? std::string_view{} : grille_.cell(colonne, row);
}

Selection VueColonnes::selection() const {
    const Selection s = grille_.selection();
    return {0, s.Top, columnCount() - 1, s.Bottom};
}

std::string LettresDe(int colonne) {
    std::string lettres;
    for (int n = colonne + 1; n > 0; n = (n - 1) / 26) {
        lettres.insert(lettres.begin(), static_cast<char>('A' + (n - 1) % 26));
    }
    return lettres;
}

}  // namespace velmora
