#include "compare/ComparaisonOptions.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>

#include "compare/AppariementParContenu.h"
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

// A reference column addresses the whole grid, inside the scope or not, but
// one past the grid's last column would give every row the same empty key:
// refused. A table without cells (an empty text table) has no key to read.
void VerifierReference(int colonne, const TableSource& grille, int tableau) {
    const int largeur = grille.columnCount();
    if (largeur <= 0 || grille.rowCount() <= 0 || (colonne >= 0 && colonne < largeur)) {
        return;
    }
    throw ErreurOptionsComparaison(ErreurOptionsComparaison::Nature::ReferenceHorsTable, tableau, 0,
                                   colonne, LettresDe(largeur - 1));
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

// The ignored final columns carry no verdict. A row from table 2 shows its
// own text there (in the columns table 2 has: before `finNouveau`); a row
// only table 1 has keeps what it showed.
void Desteindre(const std::vector<int>& colonnes, int finNouveau, TableauFinal& final) {
    using Source = TableauFinal::Source;
    if (colonnes.empty()) {
        return;
    }
    for (int r = 0; r < final.rowCount(); ++r) {
        const bool nouvelle = final.ligneNouveau(r) >= 0;
        for (const int c : colonnes) {
            if (nouvelle && c < finNouveau) {
                final.montrer(c, r, Source::Nouveau, CouleurCellule::Aucune);
            } else {
                final.setCouleur(c, r, CouleurCellule::Aucune);
            }
        }
    }
}

// Whether every key column of `mode` (a whole number; anything else the
// comparison reports) has a partner in `a`.
bool ClesAppariees(const AppariementColonnes& a, const ModeComparaison& mode) {
    for (const std::string* ref : {&mode.Ref1, &mode.Ref2, &mode.Ref3, &mode.Ref4, &mode.Ref5}) {
        const auto colonne = Reference(*ref);
        if (colonne && std::find(a.colonnes1.begin(), a.colonnes1.begin() + a.largeur2, *colonne) ==
                           a.colonnes1.begin() + a.largeur2) {
            return false;
        }
    }
    return true;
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

    const EgaliteCellules egalite(options.IgnorerCasse, options.IgnorerBlancs, tolerance,
                                  separateurDecimal);
    const EgaliteCellules* tolerante = egalite.Active() ? &egalite : nullptr;

    Perimetre p1, p2;
    PerimetresDe(grille1, grille2, typeTri, p1, p2);
    bilan = BilanComparaison{};
    bilan.parReferences = mode.EntreeTableau != "Identique";
    if (options.ColonnesParEnTete) {
        bilan.colonnes = ApparierParEnTete(grille1, p1, grille2, p2);
    } else {
        ColonnesParContenu contenu = ApparierParContenu(grille1, p1, grille2, p2, tolerante,
                                                        [&barre] { barre.laisserPatienter(); });
        bilan.colonnesTropLarges = contenu.issue == ColonnesParContenu::Issue::TropLarge;
        // A key column left without partner keeps the columns paired by
        // position: the key then reads the same columns as it always did.
        bilan.colonnesParContenu = contenu.issue == ColonnesParContenu::Issue::Appariees &&
                                   (!bilan.parReferences || ClesAppariees(contenu.colonnes, mode));
        bilan.colonnes =
            bilan.colonnesParContenu ? std::move(contenu.colonnes) : ApparierParPosition(p1, p2);
    }
    // Paired by header or by content, the comparison reads the columns
    // through views that put partners side by side.
    const bool parVues = options.ColonnesParEnTete || bilan.colonnesParContenu;
    bilan.parAlignement = !bilan.parReferences && options.AlignerLignes;
    AlignementLignes alignement;

    // The key's columns in each grid and, paired by header, in the view.
    ModeComparaison aExecuter = mode;
    aExecuter.SortieTableau = "Complet";
    std::vector<int> cles1, cles2;
    std::vector<int> clesFinales;  // the key's final columns
    bool clesValides = true;
    if (bilan.parReferences) {
        for (std::string* ref : {&aExecuter.Ref1, &aExecuter.Ref2, &aExecuter.Ref3, &aExecuter.Ref4,
                                 &aExecuter.Ref5}) {
            const auto colonne = Reference(*ref);
            if (!colonne) {
                clesValides = clesValides && *ref == "NULL";
                continue;
            }
            // Paired by header, table 2's key column is the partner of
            // table 1's, found below.
            VerifierReference(*colonne, grille1, 1);
            if (!options.ColonnesParEnTete) {
                VerifierReference(*colonne, grille2, 2);
            }
            cles1.push_back(*colonne);
            if (parVues) {
                const int k = ColonneAppariee(bilan.colonnes, *colonne, grille1, p1.PremiereLigne);
                cles2.push_back(bilan.colonnes.colonnes2[static_cast<std::size_t>(k)]);
                clesFinales.push_back(k);
                *ref = std::to_string(k);
            } else {
                cles2.push_back(*colonne);
                const auto& c1 = bilan.colonnes.colonnes1;
                const auto k = std::find(c1.begin(), c1.end(), *colonne);
                if (k != c1.end()) {
                    clesFinales.push_back(static_cast<int>(k - c1.begin()));
                }
            }
        }
    }

    // The ignored columns, checked before anything is written.
    const std::vector<bool> ignorees =
        ResoudreColonnesIgnorees(options.ColonnesIgnorees, options.ColonnesParEnTete,
                                 bilan.colonnes, grille1, p1, grille2, p2, clesFinales);
    const int decalage = mode.AncienNumLigne == "Oui" ? 2 : 0;
    for (std::size_t k = 0; k < ignorees.size(); ++k) {
        if (ignorees[k]) {
            bilan.colonnesIgnorees.push_back(static_cast<int>(k) + decalage);
        }
    }
    const std::vector<bool>* masque = ignorees.empty() ? nullptr : &ignorees;

    if (parVues) {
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
                            tolerante, &bilan.appariement, &alignement, masque);
        TeinterColonnesSeules(a, decalage, final);
    } else {
        ExecuterComparaison(aExecuter, grille1, grille2, typeTri, afficheSupprime, final, barre,
                            tolerante, &bilan.appariement, &alignement, masque);
    }
    Desteindre(bilan.colonnesIgnorees, decalage + bilan.colonnes.largeur2, final);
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

    bilan.resume = Resumer(final, decalage);
    bilan.resume.deplaceesComptees = bilan.parAlignement && !options.IgnorerOrdre;
    bilan.resume.lignesEffacees += bilan.appariement.lignesEffaceesCachees;
    // The hidden erased rows span every compared column, the ignored ones
    // included.
    bilan.resume.cellulesEffacees += bilan.appariement.cellulesEffaceesCachees -
                                     bilan.appariement.lignesEffaceesCachees *
                                         static_cast<long long>(bilan.colonnesIgnorees.size());
    // No key repeats (as the comparison folds keys, which may fold more
    // than the list does): nothing to list, and no pass to make.
    if (listerDoublons && bilan.parReferences && clesValides && bilan.appariement.clesRepetees) {
        if (barre.patienter) {
            const auto patienter = [&barre] { barre.laisserPatienter(); };
            bilan.doublons1 =
                ClesEnDouble(grille1, p1.PremiereLigne, p1.FinLigne, cles1, patienter);
            bilan.doublons2 =
                ClesEnDouble(grille2, p2.PremiereLigne, p2.FinLigne, cles2, patienter);
        } else {
            // Nothing waits on this thread: both tables at once.
            auto doublons2 = std::async(std::launch::async, [&] {
                return ClesEnDouble(grille2, p2.PremiereLigne, p2.FinLigne, cles2);
            });
            std::exception_ptr erreur;
            try {
                bilan.doublons1 = ClesEnDouble(grille1, p1.PremiereLigne, p1.FinLigne, cles1);
            } catch (...) {
                erreur = std::current_exception();
            }
            bilan.doublons2 = doublons2.get();  // waits, and raises its failure
            if (erreur) {
                std::rethrow_exception(erreur);
            }
        }
    }

    AppliquerFiltre(mode.SortieTableau, final, bilan.colonnesIgnorees, decalage);
}

}  // namespace velmora
