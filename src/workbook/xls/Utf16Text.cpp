/*
 * Turns UTF-8 bytes into UTF-16 through one strict decoder, Decode. Each public function calls it
 * at every position and steps on by the length it reports, so all of them read a malformed byte
 * the same way: as one U+FFFD unit that moves on a single byte.
 */
#include "workbook/xls/Utf16Text.h"

#include <cstdint>

namespace velmora {
namespace {

// Checks the lead byte's range, then the continuation bytes, the minimum, surrogates and the top
// of the range. For 'é', bytes C3 A9: lead 0xC3 gives need 1 and value 0x03, then (0x03 << 6) |
// 0x29 = 0xE9, with length 2.
char32_t Decode(std::string_view text, std::size_t pos, std::size_t& length) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t b0 = byte(pos);
    length = 1;
    if (b0 < 0x80) {
        return b0;
    }
    std::size_t need = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // 0xC0 and 0xC1 are left out because they can only start overlong two-byte forms; leads above
    // 0xF4 would pass U+10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        value = b0 & 0x1Fu;
        minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        value = b0 & 0x0Fu;
        minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        value = b0 & 0x07u;
        minimum = 0x10000;
    } else {
        return 0xFFFD;
    }
    // All need bytes must follow pos; a sequence cut short by the end of text gives U+FFFD with
    // length 1.
    if (pos + need >= text.size()) {
        return 0xFFFD;
    }
    for (std::size_t i = 1; i <= need; ++i) {
        const std::uint8_t b = byte(pos + i);
        if ((b & 0xC0u) != 0x80u) {
            return 0xFFFD;
        }
        value = (value << 6) | (b & 0x3Fu);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0xFFFD;
    }
    // length only goes past 1 here, so every early return leaves it at 1 and the caller resumes at
    // the next byte.
    length = need + 1;
    return value;
}

}  // namespace

char32_t DecodeUtf8(std::string_view text, std::size_t pos, std::size_t& length) {
    return Decode(text, pos, length);
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t length = 0;
        units += Decode(text, pos, length) > 0xFFFF ? 2 : 1;
        pos += length;
    }
    return units;
}

std::size_t Utf8PrefixWithinUnits(std::string_view text, std::size_t maxUnits) {
    std::size_t units = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t length = 0;
        // Stops before a character that would not fit. For 'a' then U+1F600 with maxUnits 2, 'a'
        // takes 1 unit and the emoji would make 3, so 1 byte is returned.
        const std::size_t width = Decode(text, pos, length) > 0xFFFF ? 2 : 1;
        if (units + width > maxUnits) {
            break;
        }
        units += width;
        pos += length;
    }
    return pos;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // text.size() is an upper bound, since no character takes more units than bytes.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t length = 0;
        const char32_t c = Decode(text, pos, length);
        if (c > 0xFFFF) {
            // For U+1F600, v = 0xF600, the high unit is 0xD800 + 0x3D = 0xD83D and the low unit is
            // 0xDC00 + 0x200 = 0xDE00.
            const char32_t v = c - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
        pos += length;
    }
    return out;
}

}  // namespace velmora
