#include "compare/AppariementParContenu.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "compare/BarreProgression.h"
#include "compare/EgaliteCellules.h"
#include "compare/NombreDecimal.h"

namespace velmora {
namespace {

// The distinct texts of a column sampled by hash: the kEchantillon smallest
// hashes, ascending. The same texts give the same sample whatever their rows.
constexpr std::size_t kEchantillon = 256;
// Below this, a score is read as chance: the columns do not pair.
constexpr double kScoreMin = 0.2;
// What pairing by content must gain over pairing by position.
constexpr double kGainMin = 0.5;

using Echantillon = std::vector<std::uint64_t>;

// FNV-1a then a final mix, the same on every platform so that the sample,
// and the pairing, are too.
std::uint64_t Hacher(std::string_view texte) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const char c : texte) {
        h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb93fe51a63d9ULL;
    return h ^ (h >> 33);
}

void Ajouter(Echantillon& e, std::uint64_t h) {
    if (e.size() == kEchantillon && h >= e.back()) {
        return;
    }
    const auto place = std::lower_bound(e.begin(), e.end(), h);
    if (place != e.end() && *place == h) {
        return;
    }
    if (e.size() == kEchantillon) {
        e.pop_back();  // never `place`: h is below the last
    }
    e.insert(place, h);
}

std::vector<Echantillon> Echantillons(const TableSource& grille, const Perimetre& p, int largeur,
                                      const EgaliteCellules* egalite,
                                      const std::function<void()>& patienter) {
    std::vector<Echantillon> echantillons(static_cast<std::size_t>(largeur));
    std::vector<std::string_view> textes(static_cast<std::size_t>(largeur));
    std::string tampon;
    const int fin = p.FinLigne - p.PremiereLigne > kLignesParContenuMax
                        ? p.PremiereLigne + kLignesParContenuMax
                        : p.FinLigne;
    constexpr int kPas = BarreProgression::kLignesParPause;
    int relache = p.PremiereLigne;  // the rows above have let their pages go
    for (int r = p.PremiereLigne; r < fin; ++r) {
        if (r - relache == kPas) {
            // The rows read let their pages go, as the comparison's do.
            grille.releaseRows(relache, r);
            relache = r;
            if (patienter) {
                patienter();
            }
        }
        grille.cells(r, p.PremiereColonne, largeur, textes.data());
        for (std::size_t j = 0; j < textes.size(); ++j) {
            const std::string_view texte =
                egalite != nullptr ? egalite->Normaliser(textes[j], tampon) : textes[j];
            if (!texte.empty()) {
                Ajouter(echantillons[j], Hacher(texte));
            }
        }
    }
    grille.releaseRows(relache, fin);
    return echantillons;
}

// The share of the distinct texts of either column that both hold, as their
// samples tell: among the smallest hashes of the union that both samples
// cover, those in both.
double Commun(const Echantillon& a, const Echantillon& b) {
    if (a.empty() || b.empty()) {
        return 0;
    }
    std::uint64_t limite = UINT64_MAX;
    for (const Echantillon* e : {&a, &b}) {
        if (e->size() == kEchantillon) {
            limite = std::min(limite, e->back());
        }
    }
    std::size_t i = 0, k = 0, vus = 0, communs = 0;
    while (vus < kEchantillon && (i < a.size() || k < b.size())) {
        const std::uint64_t x = i < a.size() ? a[i] : UINT64_MAX;
        const std::uint64_t y = k < b.size() ? b[k] : UINT64_MAX;
        const std::uint64_t h = std::min(x, y);
        if (h > limite) {
            break;
        }
        communs += x == y ? 1 : 0;
        i += x == h ? 1 : 0;
        k += y == h ? 1 : 0;
        ++vus;
    }
    return vus == 0 ? 0 : static_cast<double>(communs) / static_cast<double>(vus);
}

// The first row's headers as --match-columns header reads them, when the row
// reads as a header row: every cell filled, none a number, no two alike;
// none otherwise.
std::vector<std::string> EnTetes(const TableSource& grille, const Perimetre& p, int largeur) {
    std::vector<std::string> enTetes;
    std::set<std::string> vues;
    for (int j = 0; j < largeur; ++j) {
        std::string t = EnTetePliee(grille.cell(p.PremiereColonne + j, p.PremiereLigne));
        if (t.empty() || NombreDecimal::Lire(t, ',') || !vues.insert(t).second) {
            return {};
        }
        enTetes.push_back(std::move(t));
    }
    return enTetes;
}

}  // namespace

ColonnesParContenu ApparierParContenu(const TableSource& grille1, const Perimetre& p1,
                                      const TableSource& grille2, const Perimetre& p2,
                                      const EgaliteCellules* egalite,
                                      const std::function<void()>& patienter) {
    ColonnesParContenu resultat;
    resultat.colonnes = ApparierParPosition(p1, p2);
    const int largeur1 = std::max(0, p1.FinColonne - p1.PremiereColonne);
    const int largeur2 = std::max(0, p2.FinColonne - p2.PremiereColonne);
    if (largeur1 == largeur2 || largeur1 == 0 || largeur2 == 0 || p1.FinLigne <= p1.PremiereLigne ||
        p2.FinLigne <= p2.PremiereLigne) {
        return resultat;
    }
    if (std::max(largeur1, largeur2) > kColonnesParContenuMax) {
        resultat.issue = ColonnesParContenu::Issue::TropLarge;
        return resultat;
    }
    resultat.issue = ColonnesParContenu::Issue::PasMieux;

    const std::vector<Echantillon> e1 = Echantillons(grille1, p1, largeur1, egalite, patienter);
    const std::vector<Echantillon> e2 = Echantillons(grille2, p2, largeur2, egalite, patienter);
    const std::vector<std::string> enTetes1 = EnTetes(grille1, p1, largeur1);
    const std::vector<std::string> enTetes2 = EnTetes(grille2, p2, largeur2);
    const bool parEnTetes = !enTetes1.empty() && !enTetes2.empty();
    const auto w1 = static_cast<std::size_t>(largeur1);
    const auto w2 = static_cast<std::size_t>(largeur2);
    std::vector<double> scores(w1 * w2);
    for (std::size_t j = 0; j < w1; ++j) {
        for (std::size_t k = 0; k < w2; ++k) {
            double s = Commun(e1[j], e2[k]);
            if (parEnTetes && enTetes1[j] == enTetes2[k]) {
                s += 1;
            }
            scores[j * w2 + k] = s < kScoreMin ? 0 : s;
        }
    }
    const auto score = [&](std::size_t j, std::size_t k) { return scores[j * w2 + k]; };

    // best[j][k]: the highest score of an order-preserving pairing of the
    // first j master columns with the first k amendment columns.
    std::vector<double> best((w1 + 1) * (w2 + 1), 0);
    const auto meilleur = [&](std::size_t j, std::size_t k) -> double& {
        return best[j * (w2 + 1) + k];
    };
    for (std::size_t j = 1; j <= w1; ++j) {
        for (std::size_t k = 1; k <= w2; ++k) {
            meilleur(j, k) = std::max({meilleur(j - 1, k), meilleur(j, k - 1),
                                       meilleur(j - 1, k - 1) + score(j - 1, k - 1)});
        }
    }
    double parPosition = 0;
    for (std::size_t j = 0; j < std::min(w1, w2); ++j) {
        parPosition += score(j, j);
    }
    if (meilleur(w1, w2) < parPosition + kGainMin) {
        return resultat;
    }

    // partenaire[k]: the master column (scope position) paired with
    // amendment column k, or -1.
    std::vector<int> partenaire(w2, -1);
    std::vector<std::pair<int, int>> ancres;  // (master, amendment), from the right
    for (std::size_t j = w1, k = w2; j > 0 && k > 0;) {
        const double s = score(j - 1, k - 1);
        if (s > 0 && meilleur(j, k) == meilleur(j - 1, k - 1) + s) {
            ancres.emplace_back(static_cast<int>(j - 1), static_cast<int>(k - 1));
            --j;
            --k;
        } else if (meilleur(j, k) == meilleur(j - 1, k)) {
            --j;
        } else {
            --k;
        }
    }
    std::reverse(ancres.begin(), ancres.end());
    ancres.emplace_back(largeur1, largeur2);  // the end, as a last anchor
    int debut1 = 0, debut2 = 0;
    for (const auto& [j, k] : ancres) {
        if (j - debut1 == k - debut2) {
            for (int d = 0; d < j - debut1; ++d) {
                partenaire[static_cast<std::size_t>(debut2 + d)] = debut1 + d;
            }
        }
        if (k < largeur2) {
            partenaire[static_cast<std::size_t>(k)] = j;
        }
        debut1 = j + 1;
        debut2 = k + 1;
    }

    AppariementColonnes a;
    a.largeur2 = largeur2;
    std::vector<bool> apparie(w1, false);
    for (int k = 0; k < largeur2; ++k) {
        const int j = partenaire[static_cast<std::size_t>(k)];
        a.colonnes2.push_back(p2.PremiereColonne + k);
        a.colonnes1.push_back(j < 0 ? -1 : p1.PremiereColonne + j);
        if (j >= 0) {
            apparie[static_cast<std::size_t>(j)] = true;
        }
    }
    for (int j = 0; j < largeur1; ++j) {
        if (!apparie[static_cast<std::size_t>(j)]) {
            a.colonnes1.push_back(p1.PremiereColonne + j);
            a.colonnes2.push_back(-1);
        }
    }
    if (a.colonnes1 == resultat.colonnes.colonnes1 && a.colonnes2 == resultat.colonnes.colonnes2) {
        return resultat;
    }
    resultat.issue = ColonnesParContenu::Issue::Appariees;
    resultat.colonnes = std::move(a);
    return resultat;
}

}  // namespace velmora
