/*
 * Finds Unicode blanks in UTF-8 text and collapses them. LongueurBlanc checks the bytes at one
 * position and returns the blank's length in bytes. ReduireBlancs calls it to scan the text twice:
 * first to see whether anything must change, then to rebuild the text in the caller's buffer.
 */
#include "compare/Blancs.h"

namespace velmora {

std::size_t LongueurBlanc(std::string_view t, std::size_t i) {
    // A byte past the end reads as 0, which matches no blank byte, so a multi-byte sequence cut
    // short at the end of the text gives 0 instead of reading out of bounds.
    const auto octet = [&](std::size_t k) {
        return k < t.size() ? static_cast<unsigned char>(t[k]) : 0u;
    };
    const unsigned b = octet(i);
    if (b == ' ' || (b >= 0x09 && b <= 0x0D)) {
        return 1;
    }
    if (b == 0xC2) {
        const unsigned b1 = octet(i + 1);
        return b1 == 0x85 || b1 == 0xA0 ? 2 : 0;
    }
    if (b == 0xE1) {
        return octet(i + 1) == 0x9A && octet(i + 2) == 0x80 ? 3 : 0;
    }
    if (b == 0xE2) {
        const unsigned b1 = octet(i + 1);
        const unsigned b2 = octet(i + 2);
        if (b1 == 0x80) {
            return (b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF ? 3 : 0;
        }
        return b1 == 0x81 && b2 == 0x9F ? 3 : 0;
    }
    if (b == 0xE3) {
        return octet(i + 1) == 0x80 && octet(i + 2) == 0x80 ? 3 : 0;
    }
    return 0;
}

std::string_view ReduireBlancs(std::string_view texte, std::string& tampon) {
    // Most texts hold no blank but single spaces between words: keep them.
    bool inchange = true;
    for (std::size_t i = 0; i < texte.size() && inchange;) {
        const std::size_t n = LongueurBlanc(texte, i);
        if (n == 0) {
            ++i;
            continue;
        }
        // The text stays as it is only while every blank is one ASCII space with a non-blank byte
        // on each side: "a b" passes, while " a", "a  b" or "a\tb" force a rebuild.
        inchange = texte[i] == ' ' && n == 1 && i > 0 && i + 1 < texte.size() &&
                   LongueurBlanc(texte, i + 1) == 0;
        i += n;
    }
    if (inchange) {
        return texte;
    }
    tampon.clear();
    bool enBlanc = false;
    for (std::size_t i = 0; i < texte.size();) {
        if (const std::size_t n = LongueurBlanc(texte, i)) {
            enBlanc = true;
            i += n;
            continue;
        }
        // A space is written only for a run between two kept bytes. A leading run finds tampon
        // empty, and a trailing run has no byte after it, so both ends are trimmed: "  a \t b "
        // gives "a b".
        if (enBlanc && !tampon.empty()) {
            tampon += ' ';
        }
        enBlanc = false;
        tampon += texte[i++];
    }
    return tampon;
}

}  // namespace velmora
