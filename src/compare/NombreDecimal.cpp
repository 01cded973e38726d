/*
 * Reads decimal numbers as views of their digits and measures differences exactly. Lire splits the
 * text into a sign, integer digits and fraction digits, then strips leading and trailing zeros so
 * that equal values get equal views. EcartAuPlus adds or subtracts the two magnitudes digit by
 * digit into the caller's buffer and compares the result with the tolerance. The views point into
 * the text read or into `travail`, which must outlive them.
 */
#include "compare/NombreDecimal.h"

#include <algorithm>
#include <cstddef>

namespace velmora {

std::optional<NombreDecimal> NombreDecimal::Lire(std::string_view t, char separateur) {
    NombreDecimal n;
    std::size_t i = 0;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        n.negatif = t[0] == '-';
        i = 1;
    }
    const std::size_t debutEntier = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
        ++i;
    }
    std::string_view entier = t.substr(debutEntier, i - debutEntier);
    std::string_view fraction;
    // A period is always accepted as the mark, besides the regional separator.
    if (i < t.size() && (t[i] == '.' || t[i] == separateur)) {
        const std::size_t debutFraction = ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            ++i;
        }
        fraction = t.substr(debutFraction, i - debutFraction);
    }
    // Text left after the digits, or no digit at all ("", "-", "."), is not a number.
    if (i != t.size() || (entier.empty() && fraction.empty())) {
        return std::nullopt;
    }
    // For example, "007.50" gives entier "7" and fraction "5", and "0" gives two empty views.
    while (!entier.empty() && entier.front() == '0') {
        entier.remove_prefix(1);
    }
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.remove_suffix(1);
    }
    n.entier = entier;
    n.fraction = fraction;
    return n;
}

namespace {

// Digit k (0 = the most significant) of a number laid out on `entiers`
// integer places and `decimales` fraction places.
int Chiffre(const NombreDecimal& n, std::size_t entiers, std::size_t k) {
    // Integer digits are right-aligned on `entiers` places. For entier "42" on 4 places, zeros = 2
    // and the digits read 0, 0, 4, 2.
    const std::size_t zeros = entiers - n.entier.size();
    if (k < entiers) {
        return k < zeros ? 0 : n.entier[k - zeros] - '0';
    }
    const std::size_t f = k - entiers;
    return f < n.fraction.size() ? n.fraction[f] - '0' : 0;
}

// Compares the magnitudes of a and b: negative, zero or positive.
int ComparerGrandeurs(const NombreDecimal& a, const NombreDecimal& b) {
    // Without leading zeros, the longer integer part is the larger magnitude.
    if (a.entier.size() != b.entier.size()) {
        return a.entier.size() < b.entier.size() ? -1 : 1;
    }
    // Digit strings of equal length compare like their values.
    if (const int c = a.entier.compare(b.entier)) {
        return c;
    }
    const std::size_t n = std::max(a.fraction.size(), b.fraction.size());
    for (std::size_t k = 0; k < n; ++k) {
        // A missing fraction digit counts as '0', so "5" and "50" compare equal.
        const int x = k < a.fraction.size() ? a.fraction[k] : '0';
        const int y = k < b.fraction.size() ? b.fraction[k] : '0';
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return 0;
}

}  // namespace

bool EcartAuPlus(const NombreDecimal& a, const NombreDecimal& b, const NombreDecimal& ecart,
                 std::string& travail) {
    // The difference's digits, on one more integer place than the larger
    // operand for a carry, least significant last.
    const std::size_t entiers = std::max(a.entier.size(), b.entier.size()) + 1;
    const std::size_t decimales = std::max(a.fraction.size(), b.fraction.size());
    const std::size_t n = entiers + decimales;
    // The extra integer place holds a carry: 99 + 1 needs three places for 100.
    travail.assign(n, '0');
    // With opposite signs, |a − b| = |a| + |b|. With the same sign it is the larger magnitude
    // minus the smaller.
    const bool somme = a.negatif != b.negatif;
    const NombreDecimal* grand = &a;
    const NombreDecimal* petit = &b;
    // Putting the larger magnitude first keeps every subtraction from ending below zero.
    if (!somme && ComparerGrandeurs(a, b) < 0) {
        std::swap(grand, petit);
    }
    int retenue = 0;
    // Digits are processed from the least significant. For example, 1.5 and −0.75 are summed on
    // places 0150 and 0075: 5, then 5 + 7 = 12 giving 2 carry 1, then 1 + 1 = 2, which gives
    // "0225", or 2.25.
    for (std::size_t k = n; k-- > 0;) {
        const int x = Chiffre(*grand, entiers, k);
        const int y = Chiffre(*petit, entiers, k);
        int d = somme ? x + y + retenue : x - y - retenue;
        if (somme) {
            retenue = d >= 10;
            d -= retenue ? 10 : 0;
        } else {
            retenue = d < 0;
            d += retenue ? 10 : 0;
        }
        travail[k] = static_cast<char>('0' + d);
    }
    NombreDecimal difference;
    difference.entier = std::string_view(travail).substr(0, entiers);
    difference.fraction = std::string_view(travail).substr(entiers);
    // The zeros are stripped as Lire strips them, so ComparerGrandeurs can rely on the integer
    // part's length.
    while (!difference.entier.empty() && difference.entier.front() == '0') {
        difference.entier.remove_prefix(1);
    }
    while (!difference.fraction.empty() && difference.fraction.back() == '0') {
        difference.fraction.remove_suffix(1);
    }
    // Only the tolerance's magnitude counts; its sign is not read.
    return ComparerGrandeurs(difference, ecart) <= 0;
}

}  // namespace velmora
