#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace velmora {

// Whether every byte is below 0x80: plain ASCII, its own UTF-8, Latin-1 and
// 8-bit form. Eight bytes at a time.
inline bool isAscii(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        if ((word & 0x8080808080808080ull) != 0) {
            return false;
        }
    }
    for (; i < size; ++i) {
        if (bytes[i] >= 0x80) {
            return false;
        }
    }
    return true;
}

// Appends code point `cp` (at most U+10FFFF, not a surrogate: the callers
// check) to `out` as UTF-8.
inline void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Appends `units` UTF-16 code units read from `bytes`, little-endian or
// big-endian, as UTF-8: a surrogate pair gives its one character, a lone
// surrogate U+FFFD.
inline void appendUtf16(std::string& out, const std::uint8_t* bytes, std::size_t units,
                        bool bigEndian) {
    const auto unit = [bytes, bigEndian](std::size_t i) -> std::uint32_t {
        const std::uint32_t first = bytes[2 * i];
        const std::uint32_t second = bytes[2 * i + 1];
        return bigEndian ? (first << 8) | second : (second << 8) | first;
    };
    out.reserve(out.size() + units);
    for (std::size_t i = 0; i < units; ++i) {
        std::uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const std::uint32_t low = unit(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        if (u >= 0xD800 && u <= 0xDFFF) {
            u = 0xFFFD;
        }
        appendUtf8(out, u);
    }
}

}  // namespace velmora
