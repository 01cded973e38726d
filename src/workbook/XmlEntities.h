#pragma once

#include <cstddef>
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

}  // namespace velmora
