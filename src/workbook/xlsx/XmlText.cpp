// The text side of the scanner: entities and character references, the
// _xHHHH_ escapes of spreadsheet texts, UTF-16 parts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/Utf8.h"
#include "workbook/xlsx/XmlScanner.h"

namespace velmora::xlsx {
namespace {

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

void XmlScanner::appendDecoded(std::string_view raw, std::string& out) const {
    std::size_t amp = raw.find('&');
    if (raw.find('\r') != std::string_view::npos) {
        // XML reads a CR LF pair or a lone CR as one LF; a character
        // reference (&#13;) still gives a CR.
        std::string lines;
        lines.reserve(raw.size());
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\r') {
                lines += '\n';
                if (i + 1 < raw.size() && raw[i + 1] == '\n') {
                    ++i;
                }
            } else {
                lines += raw[i];
            }
        }
        appendDecoded(lines, out);
        return;
    }
    if (amp == std::string_view::npos) {
        out.append(raw);
        return;
    }
    std::size_t from = 0;
    while (amp != std::string_view::npos) {
        out.append(raw.substr(from, amp - from));
        const std::size_t semi = raw.find(';', amp);
        if (semi == std::string_view::npos || semi - amp > 12) {
            fail("an '&' that starts no entity");
        }
        const std::string_view entity = raw.substr(amp + 1, semi - amp - 1);
        if (entity == "lt") {
            out += '<';
        } else if (entity == "gt") {
            out += '>';
        } else if (entity == "amp") {
            out += '&';
        } else if (entity == "quot") {
            out += '"';
        } else if (entity == "apos") {
            out += '\'';
        } else if (entity.size() >= 2 && entity[0] == '#') {
            const bool hex = entity[1] == 'x';
            std::uint32_t cp = 0;
            const std::string_view digits = entity.substr(hex ? 2 : 1);
            if (digits.empty()) {
                fail("an empty character reference");
            }
            for (const char c : digits) {
                const int v = hex ? hexValue(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
                if (v < 0 || cp > 0x10FFFF) {
                    fail("a malformed character reference");
                }
                cp = cp * (hex ? 16U : 10U) + static_cast<std::uint32_t>(v);
            }
            if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                fail("a character reference to no character");
            }
            appendUtf8(out, cp);
        } else {
            fail("the undeclared entity &" + std::string(entity) + ";");
        }
        from = semi + 1;
        amp = raw.find('&', from);
    }
    out.append(raw.substr(from));
}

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
    appendUtf16(out, reinterpret_cast<const std::uint8_t*>(bytes.data()) + start,
                (bytes.size() - start) / 2, bigEndian);
    // The declaration still names UTF-16; nothing here reads it.
    return std::vector<char>(out.begin(), out.end());
}

void XmlScanner::decodeEscapes(std::string& text) {
    std::size_t at = text.find("_x");
    if (at == std::string::npos) {
        return;
    }
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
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
        if (unit < 0) {
            at = text.find("_x", at + 1);
            continue;
        }
        out.append(text, from, at - from);
        std::uint32_t cp = static_cast<std::uint32_t>(unit);
        std::size_t next = at + 7;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            const int low = unitAt(next);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<std::uint32_t>(low) - 0xDC00);
                next += 7;
            }
        }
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
