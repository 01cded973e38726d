#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The tolerant equality of two cell texts that the comparison options ask
// for. The comparator asks it only about texts that differ byte for byte, so
// a comparison without options never reaches it.
class EgaliteCellules {
public:
    // tolerance: absent for no numeric tolerance, else >= 0.
    // separateurDecimal: the regional decimal separator, read besides ".".
    EgaliteCellules(bool ignorerCasse, bool ignorerBlancs, std::optional<double> tolerance,
                    char separateurDecimal);

    bool Egales(std::string_view a, std::string_view b) const;
    // Whether any option makes two different texts equal.
    bool Active() const { return casse_ || blancs_ || tolerance_.has_value(); }

    // The text as the options read it: blanks trimmed and runs made one
    // blank, then upper-cased. `tampon` holds the result when it is not the
    // text itself.
    std::string_view Normaliser(std::string_view texte, std::string& tampon) const;
    // A decimal number: optional sign, digits with at most one "." or
    // regional separator, at least one digit; nothing else.
    std::optional<double> LireNombre(std::string_view texte) const;

private:
    bool casse_;
    bool blancs_;
    std::optional<double> tolerance_;
    char separateur_;
    // Reused between calls so that equal-after-options checks do not
    // allocate; the comparison runs on one thread.
    mutable std::string tamponA_, tamponB_;
};

// The tolerance text of the options ("" for none) as a number; throws
// std::invalid_argument when it is not a non-negative decimal number ("."
// or "," as separator).
std::optional<double> LireTolerance(const std::string& texte);

}  // namespace velmora
