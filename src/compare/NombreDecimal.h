#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// A decimal number read from its text, digit for digit: no binary rounding,
// so 20-digit numbers keep every digit. The views point into the text read.
struct NombreDecimal {
    bool negatif = false;
    std::string_view entier;    // without leading zeros; empty for 0
    std::string_view fraction;  // without trailing zeros

    // An optional sign, then digits with at most one decimal mark ("." or
    // `separateur`), at least one digit: [+-]?(d+([.s]d*)?|[.s]d+). No
    // exponent, grouping, percent or currency.
    static std::optional<NombreDecimal> Lire(std::string_view texte, char separateur);
};

// Whether |a - b| <= ecart, computed exactly on the digits. `travail` is
// scratch space, reused between calls.
bool EcartAuPlus(const NombreDecimal& a, const NombreDecimal& b, const NombreDecimal& ecart,
                 std::string& travail);

}  // namespace velmora
