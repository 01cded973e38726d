/*
 * Decides whether two cell texts count as equal, optionally ignoring case and runs of whitespace,
 * and optionally treating two numbers within a tolerance as equal. The constructor parses the
 * tolerance with ',' as its decimal separator and refuses negatives. Egales tries the cheapest
 * test first: raw bytes, then normalized texts, then numbers read with separateur_. Normalized
 * texts live in the member buffers tamponA_ and tamponB_, which each call overwrites, so one
 * object serves one thread at a time.
 */
#include "compare/EgaliteCellules.h"

#include <algorithm>
#include <stdexcept>

#include "compare/Blancs.h"
#include "compare/Majuscules.h"

namespace velmora {

EgaliteCellules::EgaliteCellules(bool ignorerCasse, bool ignorerBlancs,
                                 std::optional<std::string> tolerance, char separateurDecimal)
    : casse_(ignorerCasse),
      blancs_(ignorerBlancs),
      toleranceTexte_(std::move(tolerance)),
      separateur_(separateurDecimal) {
    if (toleranceTexte_) {
        tolerance_ = NombreDecimal::Lire(*toleranceTexte_, ',');
        if (!tolerance_ || tolerance_->negatif) {
            throw std::invalid_argument("'" + *toleranceTexte_ + "' is not a non-negative number");
        }
    }
}

// The returned view points either into texte or into tampon, and stays valid only until tampon
// changes. When ReduireBlancs returned a view outside tampon, the text is copied in before being
// uppercased in place.
std::string_view EgaliteCellules::Normaliser(std::string_view texte, std::string& tampon) const {
    if (!blancs_ && !casse_) {
        return texte;
    }
    std::string_view source = blancs_ ? ReduireBlancs(texte, tampon) : texte;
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

// Only whitespace is reduced, never case.
std::string_view EgaliteCellules::NormaliserCle(std::string_view texte, std::string& tampon) const {
    return blancs_ ? ReduireBlancs(texte, tampon) : texte;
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
    // Numbers are read from the normalized texts, so whitespace reduction applies before parsing.
    const auto x = NombreDecimal::Lire(na, separateur_);
    if (!x) {
        return false;
    }
    const auto y = NombreDecimal::Lire(nb, separateur_);
    if (!y) {
        return false;
    }
    return EcartAuPlus(*x, *y, *tolerance_, travail_);
}

// An empty text means no tolerance. Otherwise it is validated like the constructor does and
// returned unchanged, for the constructor to parse again.
std::optional<std::string> LireTolerance(const std::string& texte) {
    if (texte.empty()) {
        return std::nullopt;
    }
    const auto valeur = NombreDecimal::Lire(texte, ',');
    if (!valeur || valeur->negatif) {
        throw std::invalid_argument("'" + texte + "' is not a non-negative number");
    }
    return texte;
}

}  // namespace velmora
