/*
 * Decodes XML character data or an attribute value into `out`, replacing the five predefined
 * entities and numeric character references and turning each CR or CR LF into one line end. In
 * attribute values, tabs and line ends become spaces instead. The result is an empty string on
 * success or a message naming the problem; `out` may then already hold the text decoded before it.
 */
#include "workbook/XmlEntities.h"

#include <cstdint>

#include "workbook/Utf8.h"

namespace velmora {
namespace {

// The value of one decimal or hexadecimal digit, -1 for any other character.
int digitValue(char c, bool hex) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (hex && c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (hex && c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The characters XML 1.0 allows.
bool allowedInXml(std::uint32_t cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
           (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

// One reference, the text between '&' and ';'.
std::string appendReference(std::string_view entity, std::string& out) {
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
    } else if (entity.size() >= 1 && entity[0] == '#') {
        // Only a lowercase x marks hexadecimal: "&#x41;" and "&#65;" both give 'A'.
        const bool hex = entity.size() >= 2 && entity[1] == 'x';
        const std::string_view digits = entity.substr(hex ? 2 : 1);
        if (digits.empty()) {
            return "an empty character reference";
        }
        std::uint32_t cp = 0;
        for (const char c : digits) {
            const int v = digitValue(c, hex);
            if (v < 0) {
                return "a malformed character reference &" + std::string(entity) + ";";
            }
            // Stops growing once past U+10FFFF so the value cannot overflow; such a value then
            // fails allowedInXml().
            if (cp <= 0x10FFFF) {
                cp = cp * (hex ? 16U : 10U) + static_cast<std::uint32_t>(v);
            }
        }
        if (!allowedInXml(cp)) {
            return "a character reference &" + std::string(entity) +
                   "; to a character XML does not allow";
        }
        appendUtf8(out, cp);
    } else {
        return "the undefined entity &" + std::string(entity) + ";";
    }
    return {};
}

}  // namespace

std::string decodeXml(std::string_view raw, std::string& out, XmlDecoding how) {
    const bool attribute = how == XmlDecoding::AttributeValue;
    std::size_t i = 0;
    // Most texts hold nothing to decode: appended in one piece.
    while (i < raw.size() && raw[i] != '&' && raw[i] != '\r' &&
           !(attribute && (raw[i] == '\n' || raw[i] == '\t'))) {
        ++i;
    }
    out.append(raw.substr(0, i));
    if (i == raw.size()) {
        return {};
    }
    out.reserve(out.size() + raw.size() - i);
    while (i < raw.size()) {
        const char c = raw[i];
        if (c == '&') {
            const std::size_t semi = raw.find(';', i);
            // Refuses a ';' more than 12 past the '&', which bounds the search: "&#x1F600;" has
            // its ';' 8 past.
            if (semi == std::string_view::npos || semi - i > 12) {
                return "an '&' that starts no entity";
            }
            std::string problem = appendReference(raw.substr(i + 1, semi - i - 1), out);
            if (!problem.empty()) {
                return problem;
            }
            i = semi + 1;
            continue;
        }
        if (c == '\r') {
            out += attribute ? ' ' : '\n';
            // A CR LF pair counts as one line end, as does a lone CR.
            i += i + 1 < raw.size() && raw[i + 1] == '\n' ? 2 : 1;
            continue;
        }
        out += attribute && (c == '\n' || c == '\t') ? ' ' : c;
        ++i;
    }
    return {};
}

}  // namespace velmora
