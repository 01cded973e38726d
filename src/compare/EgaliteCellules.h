#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "compare/NombreDecimal.h"

namespace velmora {

// The tolerant equality of two cell texts that the comparison options ask
// for. The comparator asks it only about texts that differ byte for byte, so
// a comparison without options never reaches it.
class EgaliteCellules {
public:
    // tolerance: absent for no numeric tolerance, else the text of a
    // non-negative decimal number ("." or "," as its mark; see LireTolerance).
    // separateurDecimal: the regional decimal separator, read besides ".".
    EgaliteCellules(bool ignorerCasse, bool ignorerBlancs, std::optional<std::string> tolerance,
                    char separateurDecimal);
    EgaliteCellules(const EgaliteCellules&) = delete;
    EgaliteCellules& operator=(const EgaliteCellules&) = delete;

    bool Egales(std::string_view a, std::string_view b) const;
    // Whether any option makes two different texts equal.
    bool Active() const { return casse_ || blancs_ || tolerance_.has_value(); }

    // The text as the options read it: blanks trimmed and runs made one
    // blank, then upper-cased. `tampon` holds the result when it is not the
    // text itself.
    std::string_view Normaliser(std::string_view texte, std::string& tampon) const;
    // The text as the options read it for a key: blanks as Normaliser reads
    // them (letter case is the key's own business). No tolerance.
    std::string_view NormaliserCle(std::string_view texte, std::string& tampon) const;
    bool IgnoreBlancs() const { return blancs_; }
    // Whether numbers count as equal within a tolerance, and whether a text
    // (as Normaliser gives it) reads as a number for it. Safe from several
    // threads: neither touches the scratch buffers.
    bool Tolerante() const { return tolerance_.has_value(); }
    bool EstNombre(std::string_view normalise) const {
        return NombreDecimal::Lire(normalise, separateur_).has_value();
    }

private:
    bool casse_;
    bool blancs_;
    std::optional<std::string> toleranceTexte_;  // what tolerance_ points into
    std::optional<NombreDecimal> tolerance_;
    char separateur_;
    // Reused between calls so that equal-after-options checks do not
    // allocate; the comparison runs on one thread.
    mutable std::string tamponA_, tamponB_, travail_;
};

// The tolerance text of the options: nothing for "", else the text itself
// once checked to be a non-negative decimal number ("." or "," as its mark,
// no exponent). Throws std::invalid_argument otherwise.
std::optional<std::string> LireTolerance(const std::string& texte);

}  // namespace velmora
