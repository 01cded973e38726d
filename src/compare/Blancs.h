#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// The length in bytes of the blank that starts at byte i of UTF-8 text, 0
// when none does. Blanks are Unicode's White_Space characters: tab, line
// breaks, space, U+0085, the no-break spaces U+00A0 and U+202F, U+1680,
// U+2000 to U+200A, U+2028, U+2029, U+205F and U+3000.
std::size_t LongueurBlanc(std::string_view texte, std::size_t i);

// The text with blanks trimmed at both ends and each inner run of blanks read
// as one space. Returns the text itself when that changes nothing, else a
// view of `tampon`, which then holds the result.
std::string_view ReduireBlancs(std::string_view texte, std::string& tampon);

}  // namespace velmora
