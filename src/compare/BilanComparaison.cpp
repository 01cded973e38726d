#include "compare/BilanComparaison.h"

#include <algorithm>
#include <unordered_map>

#include "compare/Majuscules.h"

namespace velmora {

std::vector<CleEnDouble> ClesEnDouble(const TableSource& grille, int premiereLigne, int finLigne,
                                      const std::vector<int>& colonnes) {
    struct Premiere {
        std::size_t indice;  // in `cles`
        int ligne;           // 0-based grid row of the first holder
    };
    std::unordered_map<std::string, Premiere> vues;
    vues.reserve(static_cast<std::size_t>(std::max(0, finLigne - premiereLigne)));
    std::vector<CleEnDouble> cles;
    std::vector<std::size_t> ordre;  // entries of `cles` with two rows or more
    std::string cle;
    for (int ligne = premiereLigne; ligne < finLigne; ++ligne) {
        cle.clear();
        for (int colonne : colonnes) {
            cle.append(grille.cell(colonne, ligne));
        }
        auto [place, nouvelle] = vues.try_emplace(Majuscules(cle), Premiere{cles.size(), ligne});
        if (nouvelle) {
            cles.push_back({cle, {}});
            continue;
        }
        CleEnDouble& doublon = cles[place->second.indice];
        if (doublon.lignes.empty()) {
            doublon.lignes.push_back(place->second.ligne + 1);
            ordre.push_back(place->second.indice);
        }
        doublon.lignes.push_back(ligne + 1);
    }
    std::vector<CleEnDouble> resultat;
    resultat.reserve(ordre.size());
    for (std::size_t i : ordre) {
        resultat.push_back(std::move(cles[i]));
    }
    return resultat;
}

ResumeComparaison Resumer(const TableauFinal& final, int premiereColonne) {
    ResumeComparaison r;
    for (int ligne = 0; ligne < final.rowCount(); ++ligne) {
        long long ajoutees = 0, modifiees = 0, effacees = 0, teintees = 0;
        for (int c = premiereColonne; c < final.columnCount(); ++c) {
            switch (final.couleur(c, ligne)) {
                case CouleurCellule::Ajoutee:
                    ++ajoutees;
                    break;
                case CouleurCellule::Modifiee:
                    ++modifiees;
                    break;
                case CouleurCellule::Effacee:
                    ++effacees;
                    break;
                case CouleurCellule::Aucune:
                    continue;
                default:
                    break;
            }
            ++teintees;
        }
        r.cellulesAjoutees += ajoutees;
        r.cellulesModifiees += modifiees;
        r.cellulesEffacees += effacees;
        if (ajoutees + modifiees + effacees == 0) {
            ++r.lignesInchangees;
        } else if (ajoutees == teintees) {
            ++r.lignesAjoutees;
        } else if (effacees == teintees) {
            ++r.lignesEffacees;
        } else {
            ++r.lignesModifiees;
        }
    }
    return r;
}

}  // namespace velmora
