#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace velmora {

// Bounds both XML scanners keep whatever the part: deeper nesting or more
// attributes on one element are refused, naming the bound.
inline constexpr std::size_t kMaxXmlDepth = 4096;
inline constexpr std::size_t kMaxXmlAttributes = 10000;

enum class XmlDecoding { Text, AttributeValue };

// Appends character data or an attribute value as XML reads it: CR LF and a
// lone CR as LF; in an attribute value tabs and line ends as spaces; the five
// predefined entities and character references decoded. A reference to a
// character XML forbids (NUL, the other C0 controls but tab and line ends,
// surrogates, U+FFFE, U+FFFF, past U+10FFFF) is refused like an undefined
// entity. Returns the problem, empty when there is none; `out` then holds
// what came before it.
std::string decodeXml(std::string_view raw, std::string& out, XmlDecoding how);

// Whether the tag that starts with '<' at data[debut] ends (at the first '>'
// outside a quoted value) before data[fin]. The search goes on from where
// the last call stopped: `cherche` counts the bytes from debut already
// looked at and `guillemet` is the quote open there (0 for none); both are
// cleared once the tag is whole. So a tag that spans many refills has each
// of its bytes looked at once. A quote anywhere else makes the tag
// malformed, which the tag's own scan finds once it is whole.
inline bool BaliseComplete(const char* data, std::size_t debut, std::size_t fin,
                           std::size_t& cherche, char& guillemet) {
    std::size_t i = debut + (cherche > 1 ? cherche : 1);
    char quote = guillemet;
    while (i < fin) {
        if (quote != 0) {
            const void* close = std::memchr(data + i, quote, fin - i);
            if (close == nullptr) {
                i = fin;
                break;
            }
            i = static_cast<std::size_t>(static_cast<const char*>(close) - data) + 1;
            quote = 0;
            continue;
        }
        const char c = data[i];
        if (c == '>') {
            cherche = 0;
            guillemet = 0;
            return true;
        }
        if (c == '"' || c == '\'') {
            quote = c;
        }
        ++i;
    }
    cherche = i - debut;
    guillemet = quote;
    return false;
}

}  // namespace velmora
