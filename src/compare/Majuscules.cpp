/*
 * Upper-cases UTF-8 text. It decodes each two- or three-byte sequence, maps the code point through
 * MajusculeDe's ranges, and re-encodes only when the letter changes. ASCII is folded byte by byte.
 * Any other byte, including four-byte and malformed sequences, is copied unchanged.
 * MajusculesAsciiEnPlace first checks every byte, so it folds only text that is entirely ASCII and
 * otherwise leaves it untouched.
 */
#include "compare/Majuscules.h"

namespace velmora {
namespace {

char32_t MajusculeDe(char32_t c) {
    if (c >= U'a' && c <= U'z') {
        return c - 0x20;
    }
    // Code points below U+00E0 other than a–z have no capital here and are returned unchanged.
    if (c < 0xE0) {
        return c;
    }
    // Latin-1: à..þ except ÷; ÿ has its capital in Latin Extended-A.
    if (c <= 0xFE) {
        // à (U+00E0) maps to À (U+00C0); ÷ (U+00F7) is not a letter and stays.
        return c == 0xF7 ? c : c - 0x20;
    }
    if (c == 0xFF) {
        return 0x178;
    }
    // Latin Extended-A: capital and small letters alternate, but for the
    // dotless i, whose capital is the plain I.
    if (c == 0x131) {
        // ı (U+0131) maps to ASCII I, so its two bytes become one in the output.
        return U'I';
    }
    if (c >= 0x100 && c <= 0x137) {
        // In this block capitals are even and small letters odd, for example ā (U+0101) maps to Ā
        // (U+0100). İ (U+0130) is even and stays.
        return (c % 2 == 1) ? c - 1 : c;
    }
    if (c >= 0x139 && c <= 0x148) {
        // Here the parity flips: ĺ (U+013A) maps to Ĺ (U+0139).
        return (c % 2 == 0) ? c - 1 : c;
    }
    if (c >= 0x14A && c <= 0x177) {
        // The parity is back to odd small letters: ŋ (U+014B) maps to Ŋ (U+014A).
        return (c % 2 == 1) ? c - 1 : c;
    }
    if (c == 0x17A || c == 0x17C || c == 0x17E) {
        return c - 1;
    }
    // Greek: final sigma, then α..ω, then the accented forms.
    if (c == 0x3C2) {
        // Final sigma maps to the same capital Σ as σ.
        return 0x3A3;
    }
    if (c >= 0x3B1 && c <= 0x3CB) {
        // For example, ω (U+03C9) maps to Ω (U+03A9), and ϊ (U+03CA) maps to Ϊ (U+03AA).
        return c - 0x20;
    }
    if (c == 0x3AC) {
        return 0x386;
    }
    if (c >= 0x3AD && c <= 0x3AF) {
        // έ (U+03AD) maps to Έ (U+0388), and ί (U+03AF) maps to Ί (U+038A).
        return c - 0x25;
    }
    if (c == 0x3CC) {
        return 0x38C;
    }
    if (c == 0x3CD || c == 0x3CE) {
        // ύ (U+03CD) maps to Ύ (U+038E), and ώ (U+03CE) maps to Ώ (U+038F).
        return c - 0x3F;
    }
    // Cyrillic: а..я, then ѐ..џ.
    if (c >= 0x430 && c <= 0x44F) {
        return c - 0x20;
    }
    if (c >= 0x450 && c <= 0x45F) {
        // ѐ (U+0450) maps to Ѐ (U+0400).
        return c - 0x50;
    }
    return c;
}

// Every capital MajusculeDe returns for a changed letter is below U+0800, so from Majuscules only
// the one- and two-byte branches are reached.
void AjouterUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

std::string Majuscules(std::string_view texte) {
    std::string out;
    out.reserve(texte.size());
    std::size_t i = 0;
    while (i < texte.size()) {
        const auto b = static_cast<unsigned char>(texte[i]);
        if (b < 0x80) {
            // ASCII letters are folded without decoding.
            out.push_back(b >= 'a' && b <= 'z' ? static_cast<char>(b - 0x20)
                                               : static_cast<char>(b));
            ++i;
            continue;
        }
        // Decode one two- or three-byte sequence; everything else is copied.
        std::size_t len = 0;
        // Lead bytes 0xC0 and 0xC1 are excluded because they could only spell ASCII in two bytes.
        // Four-byte leads and stray continuation bytes leave len at 0.
        char32_t c = 0;
        if ((b & 0xE0) == 0xC0 && b >= 0xC2) {
            len = 2;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
            c = b & 0x0F;
        }
        // A sequence cut off by the end of the text counts as invalid.
        bool valide = len != 0 && i + len <= texte.size();
        for (std::size_t k = 1; valide && k < len; ++k) {
            const auto cont = static_cast<unsigned char>(texte[i + k]);
            valide = (cont & 0xC0) == 0x80;
            c = (c << 6) | (cont & 0x3F);
        }
        // When a sequence is invalid or overlong, only its lead byte is copied here. Any
        // continuation bytes are then copied one at a time on the following turns.
        if (!valide || (len == 3 && c < 0x800)) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        const char32_t maj = MajusculeDe(c);
        // An unchanged letter keeps its original bytes.
        if (maj == c) {
            out.append(texte.substr(i, len));
        } else {
            AjouterUtf8(out, maj);
        }
        i += len;
    }
    return out;
}

bool MajusculesAsciiEnPlace(std::string& texte) {
    // The OR of all bytes has its high bit set exactly when some byte is not ASCII.
    unsigned char ou = 0;
    for (const char ch : texte) {
        ou = static_cast<unsigned char>(ou | static_cast<unsigned char>(ch));
    }
    if (ou >= 0x80) {
        return false;
    }
    for (char& ch : texte) {
        if (ch >= 'a' && ch <= 'z') {
            ch = static_cast<char>(ch - 0x20);
        }
    }
    return true;
}

}  // namespace velmora
