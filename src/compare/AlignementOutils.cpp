/*
 * Two order-keeping pairing helpers. PlusLongueSuite picks one longest strictly rising subsequence
 * of a list of values. MeilleuresPaires finds the order-keeping pairing of two sequences with the
 * highest total score, weighing only a band of cells around the diagonal. Both return indices in
 * ascending order, and neither keeps state between calls.
 */
#include "compare/AlignementOutils.h"

#include <algorithm>
#include <limits>

namespace velmora {

// Returns the indices, not the values, of one longest strictly rising subsequence, and an empty
// vector for empty input. For {3, 1, 2, 5, 4}, fins ends as {1, 2, 4}, and the walk back through
// precedent gives indices {1, 2, 4}, which hold the values 1, 2, 4.
std::vector<int> PlusLongueSuite(const std::vector<int>& valeurs) {
    std::vector<int> fins;  // fins[k]: index ending the best run of length k + 1
    std::vector<int> precedent(valeurs.size(), -1);
    for (std::size_t i = 0; i < valeurs.size(); ++i) {
        const int v = valeurs[i];
        // lower_bound finds the first run whose last value is not below v, so an equal value
        // replaces that run's end rather than extending it; runs are therefore strictly rising.
        const auto it = std::lower_bound(fins.begin(), fins.end(), v, [&](int idx, int x) {
            return valeurs[static_cast<std::size_t>(idx)] < x;
        });
        if (it != fins.begin()) {
            precedent[i] = *(it - 1);
        }
        if (it == fins.end()) {
            fins.push_back(static_cast<int>(i));
        } else {
            *it = static_cast<int>(i);
        }
    }
    std::vector<int> suite(fins.size());
    // Walks back from the end of the longest run, filling the result from its last slot to its
    // first.
    int k = fins.empty() ? -1 : fins.back();
    for (std::size_t n = fins.size(); n-- > 0;) {
        suite[n] = k;
        k = precedent[static_cast<std::size_t>(k)];
    }
    return suite;
}

// Returns (index on the first side, index on the second side) pairs, rising on both sides. A
// negative score forbids a pair, so the result maximises the sum of the chosen non-negative
// scores.
std::vector<std::pair<int, int>> MeilleuresPaires(int p, int q, int demiBande,
                                                  const std::function<int(int, int)>& score) {
    std::vector<std::pair<int, int>> paires;
    if (p <= 0 || q <= 0) {
        return paires;
    }
    // The longer side runs down the table, so that the diagonal moves by at
    // most one column a row and the band stays connected.
    const bool transpose = q > p;
    const long long P = transpose ? q : p;
    const long long Q = transpose ? p : q;
    const auto note = [&](long long i, long long j) {
        return transpose ? score(static_cast<int>(j), static_cast<int>(i))
                         : score(static_cast<int>(i), static_cast<int>(j));
    };
    // At least 1: a band one cell wide would leave cells no path reaches.
    const long long w = std::max(1LL, std::min<long long>(demiBande, Q));
    std::vector<long long> bas(static_cast<std::size_t>(P) + 1),
        debut(static_cast<std::size_t>(P) + 2);
    for (long long i = 0; i <= P; ++i) {
        // Band rows are stored back to back, and debut[i] is where row i starts in total and
        // choix. With P >= Q the centre rises by at most one per row. For P = 100, Q = 10 and w =
        // 10, row 50 has centre 5 and spans columns 0..10. At i = P the centre is Q, so the end
        // cell always lies inside the band.
        const long long centre = i * Q / P;
        bas[static_cast<std::size_t>(i)] = std::max(0LL, centre - w);
        const long long haut = std::min(Q, centre + w);
        debut[static_cast<std::size_t>(i) + 1] =
            debut[static_cast<std::size_t>(i)] + haut - bas[static_cast<std::size_t>(i)] + 1;
    }
    const auto haut = [&](long long i) {
        return bas[static_cast<std::size_t>(i)] + debut[static_cast<std::size_t>(i) + 1] -
               debut[static_cast<std::size_t>(i)] - 1;
    };
    const auto taille = static_cast<std::size_t>(debut[static_cast<std::size_t>(P) + 1]);
    // Half of the minimum, so adding a score to an unreached total cannot overflow.
    constexpr std::int64_t kInaccessible = std::numeric_limits<std::int64_t>::min() / 2;
    std::vector<std::int64_t> total(taille, kInaccessible);
    std::vector<std::uint8_t> choix(taille, 0);
    const auto cellule = [&](long long i, long long j) -> std::size_t {
        return static_cast<std::size_t>(debut[static_cast<std::size_t>(i)] + j -
                                        bas[static_cast<std::size_t>(i)]);
    };
    const auto dedans = [&](long long i, long long j) {
        return j >= bas[static_cast<std::size_t>(i)] && j <= haut(i);
    };
    // Row 0 costs nothing and points left, so the walk back runs along it to (0, 0).
    for (long long j = 0; j <= haut(0); ++j) {
        total[cellule(0, j)] = 0;
        choix[cellule(0, j)] = 2;
    }
    for (long long i = 1; i <= P; ++i) {
        for (long long j = bas[static_cast<std::size_t>(i)]; j <= haut(i); ++j) {
            std::int64_t meilleur = kInaccessible;
            std::uint8_t c = 0;
            // In choix, 3 pairs row i-1 with column j-1, 1 skips row i-1 and 2 skips column j-1. A
            // later option must be strictly better to win, so a tie keeps the pair.
            if (j >= 1 && dedans(i - 1, j - 1) && total[cellule(i - 1, j - 1)] > kInaccessible) {
                const int s = note(i - 1, j - 1);
                if (s >= 0) {
                    meilleur = total[cellule(i - 1, j - 1)] + s;
                    c = 3;
                }
            }
            if (dedans(i - 1, j) && total[cellule(i - 1, j)] > meilleur) {
                meilleur = total[cellule(i - 1, j)];
                c = 1;
            }
            if (j - 1 >= bas[static_cast<std::size_t>(i)] && total[cellule(i, j - 1)] > meilleur) {
                meilleur = total[cellule(i, j - 1)];
                c = 2;
            }
            total[cellule(i, j)] = meilleur;
            choix[cellule(i, j)] = c;
        }
    }
    long long i = P;
    long long j = Q;
    while (i > 0 || j > 0) {
        const std::uint8_t c = choix[cellule(i, j)];
        if (c == 3) {
            --i;
            --j;
            paires.emplace_back(static_cast<int>(transpose ? j : i),
                                static_cast<int>(transpose ? i : j));
        } else if (c == 1) {
            --i;
        } else {
            --j;
        }
    }
    // Pairs were collected from the end backwards.
    std::reverse(paires.begin(), paires.end());
    return paires;
}

}  // namespace velmora
