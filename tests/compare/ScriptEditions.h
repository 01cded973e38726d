#pragma once

// Generated edit scripts for row alignment: a master table, the amendment
// made from it by deleting, inserting and moving rows and changing cells,
// and the true master row of every amendment row. Shared by the alignment
// test and its benchmark.

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "compare/Table.h"

namespace velmora::test {

struct ParametresScript {
    int lignes = 2000;
    int colonnes = 8;
    double supprimees = 0.05;  // share of master rows deleted
    double inserees = 0.05;    // new rows, as a share of the master's rows
    double deplacees = 0.02;   // share of rows taken out and put back elsewhere
    double modifiees = 0.10;   // share of rows with 1 to a third of their cells changed
    double doublons = 0.03;    // share of master rows that copy an earlier row exactly
    double vides = 0.08;       // share of empty cells
    // Share of the moved rows that are edited as well (besides the edits
    // every row may get).
    double deplaceesModifiees = 0.0;
    double lignesVides = 0.0;  // share of master rows empty throughout
    // Master rows, among those deleted, made exact copies of an edited
    // amendment row: a near duplicate of another master row, out of place.
    int presqueDoublons = 0;
    // A column of new values inserted in the amendment in the middle.
    bool colonneInseree = false;
    unsigned graine = 1;
};

struct CasGenere {
    Table maitre;
    Table amendement;
    std::vector<int> verite;  // per amendment row: its master row, or -1 when inserted
};

inline std::string ValeurAleatoire(std::mt19937& gen, int colonne, double vides) {
    std::uniform_real_distribution<double> u(0, 1);
    if (colonne > 0 && u(gen) < vides) {
        return {};
    }
    static const char* const kMots[] = {"nord", "sud",  "est",   "ouest", "centre", "port",
                                        "gare", "parc", "halle", "pont",  "mairie", "ecole"};
    switch (colonne % 5) {
        case 0:  // a label that repeats now and then
            return std::string(kMots[gen() % 12]) + "-" + std::to_string(gen() % 2000);
        case 1:  // a category of few values
            return std::string(kMots[gen() % 5]);
        case 2:  // an amount
            return std::to_string(gen() % 10000) + "." + std::to_string(10 + gen() % 90);
        case 3:  // a small count
            return std::to_string(gen() % 50);
        default:  // a date
            return "2024-" + std::to_string(1 + gen() % 12) + "-" + std::to_string(1 + gen() % 28);
    }
}

inline CasGenere GenererCas(const ParametresScript& p) {
    std::mt19937 gen(p.graine);
    std::uniform_real_distribution<double> u(0, 1);
    using Ligne = std::vector<std::string>;
    const auto nouvelle = [&]() {
        Ligne l(static_cast<std::size_t>(p.colonnes));
        for (int c = 0; c < p.colonnes; ++c) {
            l[static_cast<std::size_t>(c)] = ValeurAleatoire(gen, c, p.vides);
        }
        return l;
    };
    std::vector<Ligne> maitre;
    maitre.reserve(static_cast<std::size_t>(p.lignes));
    for (int r = 0; r < p.lignes; ++r) {
        if (p.lignesVides > 0 && u(gen) < p.lignesVides) {
            maitre.emplace_back(static_cast<std::size_t>(p.colonnes));
        } else if (r > 0 && u(gen) < p.doublons) {
            // Often the row just above, as pasted twice; else any earlier.
            const int source = u(gen) < 0.5 ? r - 1 : static_cast<int>(gen() % r);
            maitre.push_back(maitre[static_cast<std::size_t>(source)]);
        } else {
            maitre.push_back(nouvelle());
        }
    }

    struct Element {
        Ligne cellules;
        int origine;
    };
    std::vector<Element> amendement;
    for (int r = 0; r < p.lignes; ++r) {
        if (u(gen) >= p.supprimees) {
            amendement.push_back({maitre[static_cast<std::size_t>(r)], r});
        }
    }
    const int maxModifiees = std::max(1, p.colonnes / 3);
    // One to a third of the cells of a row changed, each to a new value. An
    // empty row stays empty: filled in, it would share nothing with what it
    // was and no tool could tell it from a new row.
    const auto modifier = [&](Ligne& cellules) {
        if (std::all_of(cellules.begin(), cellules.end(),
                        [](const std::string& t) { return t.empty(); })) {
            return;
        }
        const int n = 1 + static_cast<int>(gen() % static_cast<unsigned>(maxModifiees));
        for (int k = 0; k < n; ++k) {
            const auto c = static_cast<std::size_t>(gen() % static_cast<unsigned>(p.colonnes));
            std::string v;
            do {
                v = ValeurAleatoire(gen, static_cast<int>(c), 0) + "*";
            } while (v == cellules[c]);
            cellules[c] = v;
        }
    };
    const auto nDeplacees =
        static_cast<std::size_t>(p.deplacees * static_cast<double>(amendement.size()));
    for (std::size_t k = 0; k < nDeplacees && amendement.size() > 1; ++k) {
        const std::size_t de = gen() % amendement.size();
        Element e = std::move(amendement[de]);
        amendement.erase(amendement.begin() + static_cast<std::ptrdiff_t>(de));
        const std::size_t vers = gen() % (amendement.size() + 1);
        if (p.deplaceesModifiees > 0 && u(gen) < p.deplaceesModifiees) {
            modifier(e.cellules);
        }
        amendement.insert(amendement.begin() + static_cast<std::ptrdiff_t>(vers), std::move(e));
    }
    for (Element& e : amendement) {
        if (u(gen) < p.modifiees) {
            modifier(e.cellules);
        }
    }
    if (p.presqueDoublons > 0) {
        std::vector<bool> gardee(maitre.size(), false);
        for (const Element& e : amendement) {
            if (e.origine >= 0) {
                gardee[static_cast<std::size_t>(e.origine)] = true;
            }
        }
        std::vector<int> supprimees;
        for (std::size_t r = 0; r < maitre.size(); ++r) {
            if (!gardee[r]) {
                supprimees.push_back(static_cast<int>(r));
            }
        }
        for (int k = 0; k < p.presqueDoublons && !supprimees.empty() && !amendement.empty(); ++k) {
            const std::size_t i = gen() % supprimees.size();
            const Element& modele = amendement[gen() % amendement.size()];
            maitre[static_cast<std::size_t>(supprimees[i])] = modele.cellules;
            supprimees.erase(supprimees.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    const auto nInserees = static_cast<std::size_t>(p.inserees * p.lignes);
    for (std::size_t k = 0; k < nInserees; ++k) {
        const std::size_t vers = gen() % (amendement.size() + 1);
        amendement.insert(amendement.begin() + static_cast<std::ptrdiff_t>(vers),
                          Element{nouvelle(), -1});
    }

    if (p.colonneInseree) {
        const auto milieu = static_cast<std::ptrdiff_t>(p.colonnes / 2);
        for (Element& e : amendement) {
            e.cellules.insert(e.cellules.begin() + milieu, "n" + std::to_string(gen() % 100000) +
                                                               "-" + std::to_string(gen() % 7));
        }
    }
    const int largeur2 = p.colonnes + (p.colonneInseree ? 1 : 0);
    CasGenere cas{Table(p.colonnes, 0), Table(largeur2, 0), {}};
    std::vector<std::string_view> vues;
    const auto ajouter = [&](Table& t, const Ligne& l) {
        vues.assign(l.begin(), l.end());
        t.appendRow(vues);
    };
    for (const Ligne& l : maitre) {
        ajouter(cas.maitre, l);
    }
    for (const Element& e : amendement) {
        ajouter(cas.amendement, e.cellules);
        cas.verite.push_back(e.origine);
    }
    return cas;
}

struct ScoreAppariement {
    long long vraies = 0;     // true pairs
    long long proposees = 0;  // pairs made
    long long justes = 0;     // pairs made that are true

    double precision() const {
        return proposees == 0 ? 1.0 : static_cast<double>(justes) / static_cast<double>(proposees);
    }
    double rappel() const {
        return vraies == 0 ? 1.0 : static_cast<double>(justes) / static_cast<double>(vraies);
    }
    ScoreAppariement& operator+=(const ScoreAppariement& s) {
        vraies += s.vraies;
        proposees += s.proposees;
        justes += s.justes;
        return *this;
    }
};

// partenaire2[b]: the master row paired with amendment row b, or -1. A pair
// is true when it names the row's master row, or a master row equal to it
// cell for cell (exact duplicates cannot be told apart).
inline ScoreAppariement Noter(const CasGenere& cas, const std::vector<int>& partenaire2) {
    const auto egales = [&](int a, int b) {
        for (int c = 0; c < cas.maitre.columnCount(); ++c) {
            if (cas.maitre.cell(c, a) != cas.maitre.cell(c, b)) {
                return false;
            }
        }
        return true;
    };
    ScoreAppariement s;
    for (std::size_t b = 0; b < cas.verite.size(); ++b) {
        const int vrai = cas.verite[b];
        const int propose = b < partenaire2.size() ? partenaire2[b] : -1;
        s.vraies += vrai >= 0;
        s.proposees += propose >= 0;
        s.justes += propose >= 0 && vrai >= 0 && (propose == vrai || egales(propose, vrai));
    }
    return s;
}

}  // namespace velmora::test
