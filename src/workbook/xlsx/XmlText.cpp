// The text side of the scanner: entities and character references, the
// _xHHHH_ escapes of spreadsheet texts, UTF-16 parts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/Utf8.h"
#include "workbook/XmlEntities.h"
#include "workbook/xlsx/XmlScanner.h"

namespace velmora::xlsx {
namespace {

// Gives the value 0 to 15 of one hexadecimal digit in either case, or -1 for any other character;
// callers read a negative result as "not an escape".
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

// decodeXml appends the decoded text to out and returns an empty string when the text decoded; any
// non-empty result is the problem text, handed to fail.
void XmlScanner::appendDecoded(std::string_view raw, std::string& out) const {
    const std::string problem = decodeXml(raw, out, XmlDecoding::Text);
    if (!problem.empty()) {
        fail(problem);
    }
}

// Input of fewer than two bytes, or that starts with neither a UTF-16 byte order mark nor a '<'
// paired with a zero byte, comes back unchanged as UTF-8.
std::vector<char> XmlScanner::toUtf8(std::vector<char> bytes) {
    if (bytes.size() < 2) {
        return bytes;
    }
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    const auto b1 = static_cast<unsigned char>(bytes[1]);
    bool bigEndian;
    std::size_t start = 0;
    if (b0 == 0xFE && b1 == 0xFF) {
        bigEndian = true;
        start = 2;
    } else if (b0 == 0xFF && b1 == 0xFE) {
        bigEndian = false;
        start = 2;
    } else if (b0 == 0 && b1 == '<') {
        bigEndian = true;
    } else if (b0 == '<' && b1 == 0) {
        bigEndian = false;
    } else {
        return bytes;
    }
    std::string out;
    out.reserve(bytes.size() / 2);
    // The unit count is rounded down, so an odd last byte is dropped: 7 bytes after the mark give
    // 3 units.
    appendUtf16(out, reinterpret_cast<const std::uint8_t*>(bytes.data()) + start,
                (bytes.size() - start) / 2, bigEndian);
    // The declaration still names UTF-16; nothing here reads it.
    return std::vector<char>(out.begin(), out.end());
}

// Rewrites every well-formed _xHHHH_ escape in text as the UTF-8 of that code unit, leaving
// malformed ones as they are; text with no "_x" at all is left alone without building a copy.
void XmlScanner::decodeEscapes(std::string& text) {
    std::size_t at = text.find("_x");
    if (at == std::string::npos) {
        return;
    }
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    // Reads the escape starting at i: it needs seven characters, '_', 'x', four hex digits and
    // '_', so "_x0041_" gives 0x41; anything else gives -1.
    const auto unitAt = [&](std::size_t i) -> int {
        if (i + 7 > text.size() || text[i] != '_' || text[i + 1] != 'x' || text[i + 6] != '_') {
            return -1;
        }
        int v = 0;
        for (std::size_t k = i + 2; k < i + 6; ++k) {
            const int h = hexValue(text[k]);
            if (h < 0) {
                return -1;
            }
            v = v * 16 + h;
        }
        return v;
    };
    while (at != std::string::npos) {
        const int unit = unitAt(at);
        // A malformed match is not copied yet: from stays put, so the text up to the next real
        // escape is appended in one piece later.
        if (unit < 0) {
            at = text.find("_x", at + 1);
            continue;
        }
        out.append(text, from, at - from);
        std::uint32_t cp = static_cast<std::uint32_t>(unit);
        std::size_t next = at + 7;
        // A high surrogate followed at once by a low one makes one code point: _xD83D__xDE00_
        // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and both escapes are consumed. If the
        // second escape is absent, low is -1 and fails the range check.
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            const int low = unitAt(next);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<std::uint32_t>(low) - 0xDC00);
                next += 7;
            }
        }
        // A surrogate left unpaired becomes U+FFFD; only its own seven characters are consumed, so
        // an escape after it is decoded separately.
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        appendUtf8(out, cp);
        from = next;
        at = text.find("_x", from);
    }
    out.append(text, from, std::string::npos);
    text.swap(out);
}

}  // namespace velmora::xlsx
