#include "compare/EgaliteCellules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "compare/Majuscules.h"

namespace velmora {
namespace {

// Blanks: space, tab, line breaks, and the no-break space U+00A0 that
// spreadsheets often carry. Returns the blank's length in bytes, 0 if none.
std::size_t Blanc(std::string_view t, std::size_t i) {
    const char c = t[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
        return 1;
    }
    if (static_cast<unsigned char>(c) == 0xC2 && i + 1 < t.size() &&
        static_cast<unsigned char>(t[i + 1]) == 0xA0) {
        return 2;
    }
    return 0;
}

std::optional<double> Nombre(std::string_view t, char separateur) {
    char tampon[64];
    if (t.empty() || t.size() >= sizeof tampon) {
        return std::nullopt;
    }
    std::size_t n = 0;
    std::size_t i = 0;
    if (t[0] == '+' || t[0] == '-') {
        if (t[0] == '-') {
            tampon[n++] = '-';
        }
        ++i;
    }
    bool chiffre = false;
    bool virgule = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            chiffre = true;
            tampon[n++] = c;
        } else if ((c == '.' || c == separateur) && !virgule) {
            virgule = true;
            tampon[n++] = '.';
        } else {
            return std::nullopt;
        }
    }
    if (!chiffre) {
        return std::nullopt;
    }
    double valeur = 0;
    const auto [fin, erreur] = std::from_chars(tampon, tampon + n, valeur);
    if (erreur != std::errc() || fin != tampon + n) {
        return std::nullopt;
    }
    return valeur;
}

}  // namespace

EgaliteCellules::EgaliteCellules(bool ignorerCasse, bool ignorerBlancs,
                                 std::optional<double> tolerance, char separateurDecimal)
    : casse_(ignorerCasse),
      blancs_(ignorerBlancs),
      tolerance_(tolerance),
      separateur_(separateurDecimal) {}

std::string_view EgaliteCellules::Normaliser(std::string_view texte, std::string& tampon) const {
    if (!blancs_ && !casse_) {
        return texte;
    }
    std::string_view source = texte;
    if (blancs_) {
        tampon.clear();
        bool enBlanc = false;
        for (std::size_t i = 0; i < texte.size();) {
            if (const std::size_t n = Blanc(texte, i)) {
                enBlanc = true;
                i += n;
                continue;
            }
            if (enBlanc && !tampon.empty()) {
                tampon += ' ';
            }
            enBlanc = false;
            tampon += texte[i++];
        }
        source = tampon;
    }
    if (!casse_) {
        return source;
    }
    const bool ascii = std::all_of(source.begin(), source.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        tampon = Majuscules(source);
        return tampon;
    }
    if (source.data() != tampon.data()) {
        tampon.assign(source);
    }
    for (char& c : tampon) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return tampon;
}

std::optional<double> EgaliteCellules::LireNombre(std::string_view texte) const {
    return Nombre(texte, separateur_);
}

bool EgaliteCellules::Egales(std::string_view a, std::string_view b) const {
    if (a == b) {
        return true;
    }
    const std::string_view na = Normaliser(a, tamponA_);
    const std::string_view nb = Normaliser(b, tamponB_);
    if (na == nb) {
        return true;
    }
    if (!tolerance_) {
        return false;
    }
    const auto x = LireNombre(na);
    if (!x) {
        return false;
    }
    const auto y = LireNombre(nb);
    if (!y) {
        return false;
    }
    // A little slack for the binary form of decimals: 3.15 - 3.1 must be
    // within a tolerance of 0.05.
    const double ecart = std::fabs(*x - *y);
    const double jeu = 1e-12 * std::max({std::fabs(*x), std::fabs(*y), *tolerance_});
    return ecart <= *tolerance_ + jeu;
}

std::optional<double> LireTolerance(const std::string& texte) {
    if (texte.empty()) {
        return std::nullopt;
    }
    const auto valeur = Nombre(texte, ',');
    if (!valeur || *valeur < 0 || texte[0] == '-' || !std::isfinite(*valeur)) {
        throw std::invalid_argument("'" + texte + "' is not a non-negative number");
    }
    return valeur;
}

}  // namespace velmora
