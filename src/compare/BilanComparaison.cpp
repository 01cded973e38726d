#include "compare/BilanComparaison.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>

#include "compare/BarreProgression.h"
#include "compare/CleLigne.h"

namespace velmora {

std::vector<CleEnDouble> ClesEnDouble(const TableSource& grille, int premiereLigne, int finLigne,
                                      const std::vector<int>& colonnes,
                                      const std::function<void()>& patienter) {
    // A window lets its events run every few thousand rows.
    const auto pause = [&patienter](int i) {
        if (patienter && (i + 1) % BarreProgression::kLignesParPause == 0) {
            patienter();
        }
    };
    const int n = std::max(0, finLigne - premiereLigne);
    const auto taille = static_cast<std::size_t>(n);
    // Every row's upper-cased key, one after the other in one buffer.
    // The keys as the reference comparison builds them, so that a key of
    // several columns is a tuple here too.
    std::string cles;
    std::vector<std::size_t> debuts(taille + 1, 0);
    CleLigne cle(colonnes, nullptr);
    for (int i = 0; i < n; ++i) {
        cles.append(cle.Construire(grille, premiereLigne + i));
        debuts[static_cast<std::size_t>(i) + 1] = cles.size();
        pause(i);
    }
    const auto cleDe = [&](int i) {
        const auto k = static_cast<std::size_t>(i);
        return std::string_view(cles).substr(debuts[k], debuts[k + 1] - debuts[k]);
    };

    // Open addressing on the rows: each row finds the first row holding its
    // key. premiere[i] is that row; compte[p] how many rows hold p's key.
    std::size_t places = 16;
    while (places < taille * 2) {
        places *= 2;
    }
    std::vector<int> table(places, -1);
    std::vector<int> premiere(taille);
    std::vector<int> compte(taille, 0);
    const std::hash<std::string_view> empreinte;
    for (int i = 0; i < n; ++i) {
        const std::string_view k = cleDe(i);
        std::size_t place = empreinte(k) & (places - 1);
        while (table[place] >= 0 && cleDe(table[place]) != k) {
            place = (place + 1) & (places - 1);
        }
        if (table[place] < 0) {
            table[place] = i;
        }
        premiere[static_cast<std::size_t>(i)] = table[place];
        ++compte[static_cast<std::size_t>(table[place])];
        pause(i);
    }

    // The keys held more than once, in the order of their first row, as that
    // row spells them; compte[p] becomes the key's place in the result.
    std::vector<CleEnDouble> resultat;
    for (int i = 0; i < n; ++i) {
        int& c = compte[static_cast<std::size_t>(i)];
        if (c < 2) {
            c = -1;
            continue;
        }
        std::string texte;
        for (int colonne : colonnes) {
            texte.append(grille.cell(colonne, premiereLigne + i));
        }
        resultat.push_back({std::move(texte), {}});
        resultat.back().lignes.reserve(static_cast<std::size_t>(c));
        c = static_cast<int>(resultat.size()) - 1;
    }
    for (int i = 0; i < n; ++i) {
        const int k = compte[static_cast<std::size_t>(premiere[static_cast<std::size_t>(i)])];
        if (k >= 0) {
            resultat[static_cast<std::size_t>(k)].lignes.push_back(premiereLigne + i + 1);
        }
    }
    return resultat;
}

ComptesLigne CompterLigne(const TableauFinal& final, int ligne, int premiereColonne) {
    const std::array<long long, 8> parVerdict = final.compterCouleurs(ligne, premiereColonne);
    const auto nombre = [&](CouleurCellule v) { return parVerdict[static_cast<std::size_t>(v)]; };
    ComptesLigne n;
    n.ajoutees = nombre(CouleurCellule::Ajoutee);
    n.modifiees = nombre(CouleurCellule::Modifiee);
    n.effacees = nombre(CouleurCellule::Effacee);
    for (std::size_t v = 0; v < parVerdict.size(); ++v) {
        n.teintees += v == static_cast<std::size_t>(CouleurCellule::Aucune) ? 0 : parVerdict[v];
    }
    return n;
}

ResumeComparaison Resumer(const TableauFinal& final, int premiereColonne) {
    ResumeComparaison r;
    for (int ligne = 0; ligne < final.rowCount(); ++ligne) {
        const ComptesLigne n = CompterLigne(final, ligne, premiereColonne);
        r.lignesDeplacees += final.deplacee(ligne) ? 1 : 0;
        r.cellulesAjoutees += n.ajoutees;
        r.cellulesModifiees += n.modifiees;
        r.cellulesEffacees += n.effacees;
        switch (n.verdict()) {
            case ComptesLigne::Verdict::Inchangee:
                ++r.lignesInchangees;
                break;
            case ComptesLigne::Verdict::Ajoutee:
                ++r.lignesAjoutees;
                break;
            case ComptesLigne::Verdict::Effacee:
                ++r.lignesEffacees;
                break;
            case ComptesLigne::Verdict::Modifiee:
                ++r.lignesModifiees;
                break;
        }
    }
    return r;
}

}  // namespace velmora
