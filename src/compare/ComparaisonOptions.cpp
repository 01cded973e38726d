#include "compare/ComparaisonOptions.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>

#include "compare/EgaliteCellules.h"
#include "compare/PiloteComparaison.h"

namespace velmora {
namespace {

// A stored reference column: nothing for "NULL" or a text that is not a
// whole number (the comparison itself reports the latter, as it always has).
std::optional<int> Reference(const std::string& ref) {
    int valeur = 0;
    const char* debut = ref.data();
    const char* fin = ref.data() + ref.size();
    if (debut != fin && *debut == '+') {
        ++debut;
    }
    const auto [ptr, ec] = std::from_chars(debut, fin, valeur);
    if (ref == "NULL" || debut == fin || ec != std::errc() || ptr != fin) {
        return std::nullopt;
    }
    return valeur;
}

// The final column (before the row-number columns) that shows table-1 grid
// column `colonne` with its partner.
int ColonneAppariee(const AppariementColonnes& a, int colonne, const TableSource& grille1,
                    int ligneEnTete) {
    for (int k = 0; k < a.largeur2; ++k) {
        if (a.colonnes1[static_cast<std::size_t>(k)] == colonne) {
            return k;
        }
    }
    throw ErreurOptionsComparaison(ErreurOptionsComparaison::Nature::ReferenceSansPartenaire, 1,
                                   ligneEnTete + 1, colonne,
                                   std::string(grille1.cell(colonne, ligneEnTete)));
}

// Columns only one table has get the verdict of their whole column: added for
// table 2's, erased for table 1's, on every row that comes from table 2 and
// has a partner (rows only one table has keep their verdict throughout).
void TeinterColonnesSeules(const AppariementColonnes& a, int decalage, TableauFinal& final) {
    const int largeur = static_cast<int>(a.colonnes1.size());
    for (int r = 0; r < final.rowCount(); ++r) {
        if (final.ligneNouveau(r) < 0) {
            continue;  // a row only table 1 has
        }
        bool ajoutee = true;
        for (int k = 0; k < a.largeur2 && ajoutee; ++k) {
            ajoutee = final.couleur(k + decalage, r) == CouleurCellule::Ajoutee;
        }
        if (ajoutee) {
            continue;
        }
        for (int k = 0; k < largeur; ++k) {
            const int c = k + decalage;
            if (k < a.largeur2) {
                if (a.colonnes1[static_cast<std::size_t>(k)] < 0) {
                    final.setCouleur(c, r, CouleurCellule::Ajoutee);
                }
            } else if (final.couleur(c, r) != CouleurCellule::Effacee) {
                final.setCouleur(c, r, CouleurCellule::Effacee);
                final.setTexte(c, r, {});
            }
        }
    }
}

}  // namespace

void ComparerAvecOptions(const ModeComparaison& mode, const TableSource& grille1,
                         const TableSource& grille2, int typeTri, bool afficheSupprime,
                         char separateurDecimal, TableauFinal& final, BarreProgression& barre,
                         BilanComparaison& bilan, bool listerDoublons) {
    const OptionsComparaison& options = mode.Options;
    std::optional<std::string> tolerance;
    try {
        tolerance = LireTolerance(options.Tolerance);
    } catch (const std::invalid_argument&) {
        throw ErreurOptionsComparaison(ErreurOptionsComparaison::Nature::ToleranceInvalide, 0, 0,
                                       -1, options.Tolerance);
    }

    Perimetre p1, p2;
    PerimetresDe(grille1, grille2, typeTri, p1, p2);
    bilan = BilanComparaison{};
    bilan.colonnes = options.ColonnesParEnTete ? ApparierParEnTete(grille1, p1, grille2, p2)
                                               : ApparierParPosition(p1, p2);
    bilan.parReferences = mode.EntreeTableau != "Identique";
    bilan.parAlignement = !bilan.parReferences && options.AlignerLignes;
    AlignementLignes alignement;

    // The key's columns in each grid and, paired by header, in the view.
    ModeComparaison aExecuter = mode;
    aExecuter.SortieTableau = "Complet";
    std::vector<int> cles1, cles2;
    bool clesValides = true;
    if (bilan.parReferences) {
        for (std::string* ref : {&aExecuter.Ref1, &aExecuter.Ref2, &aExecuter.Ref3, &aExecuter.Ref4,
                                 &aExecuter.Ref5}) {
            const auto colonne = Reference(*ref);
            if (!colonne) {
                clesValides = clesValides && *ref == "NULL";
                continue;
            }
            cles1.push_back(*colonne);
            if (options.ColonnesParEnTete) {
                const int k = ColonneAppariee(bilan.colonnes, *colonne, grille1, p1.PremiereLigne);
                cles2.push_back(bilan.colonnes.colonnes2[static_cast<std::size_t>(k)]);
                *ref = std::to_string(k);
            } else {
                cles2.push_back(*colonne);
            }
        }
    }

    const EgaliteCellules egalite(options.IgnorerCasse, options.IgnorerBlancs, tolerance,
                                  separateurDecimal);
    const EgaliteCellules* tolerante = egalite.Active() ? &egalite : nullptr;
    if (options.ColonnesParEnTete) {
        if (final.modeTextes() == TableauFinal::Textes::Vues) {
            // The column views below live only for this call: the final table
            // keeps copies of what it shows instead of referring to them.
            final = TableauFinal(TableauFinal::Textes::Copies);
        }
        const AppariementColonnes& a = bilan.colonnes;
        const VueColonnes vue1(grille1, a.colonnes1);
        const VueColonnes vue2(
            grille2, std::vector<int>(a.colonnes2.begin(), a.colonnes2.begin() + a.largeur2));
        ExecuterComparaison(aExecuter, vue1, vue2, typeTri, afficheSupprime, final, barre,
                            tolerante, &bilan.appariement, &alignement);
        TeinterColonnesSeules(a, mode.AncienNumLigne == "Oui" ? 2 : 0, final);
    } else {
        ExecuterComparaison(aExecuter, grille1, grille2, typeTri, afficheSupprime, final, barre,
                            tolerante, &bilan.appariement, &alignement);
    }
    if (bilan.parAlignement) {
        for (const PaireLignes& d : alignement.deplacees) {
            bilan.deplacees.push_back({p1.PremiereLigne + d.ligne1, p2.PremiereLigne + d.ligne2});
        }
        for (const RepliPosition& r : alignement.replis) {
            bilan.replisPosition.push_back({p1.PremiereLigne + r.debut1, p1.PremiereLigne + r.fin1,
                                            p2.PremiereLigne + r.debut2,
                                            p2.PremiereLigne + r.fin2});
        }
    }

    bilan.resume = Resumer(final, mode.AncienNumLigne == "Oui" ? 2 : 0);
    bilan.resume.lignesEffacees += bilan.appariement.lignesEffaceesCachees;
    bilan.resume.cellulesEffacees += bilan.appariement.cellulesEffaceesCachees;
    if (listerDoublons && bilan.parReferences && clesValides) {
        bilan.doublons1 = ClesEnDouble(grille1, p1.PremiereLigne, p1.FinLigne, cles1);
        bilan.doublons2 = ClesEnDouble(grille2, p2.PremiereLigne, p2.FinLigne, cles2);
    }

    AppliquerFiltre(mode.SortieTableau, final);
}

}  // namespace velmora
