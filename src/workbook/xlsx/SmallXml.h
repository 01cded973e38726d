#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {
class ZipArchive;
}

namespace velmora::xlsx {

// Receives the elements of a small XML part read by parseSmallXml. Names are
// local names (any namespace prefix removed), so the transitional and the
// Strict namespaces read alike.
class SmallXmlHandler {
public:
    virtual ~SmallXmlHandler() = default;
    // attributes: expat's null-terminated array of name, value pairs.
    virtual void start(std::string_view name, const char** attributes) = 0;
    virtual void end(std::string_view /*name*/) {}
};

// The name after its namespace prefix.
std::string_view localName(const char* name);
// The value of the attribute with this local name, or nullptr.
const char* attributeValue(const char** attributes, std::string_view local);

// Parses a part of the package through expat, a piece at a time. The part
// is refused past ZipArchive::kMaxWholeMember, as a part read whole is, and
// so are markup without end (a tag, comment or text past 64 MB) and more
// than 4,096 nested elements or 10,000 attributes in a tag.
// Markup-compatibility choices (mc:Choice) are skipped so that their
// mc:Fallback is read instead; a DOCTYPE or entity declaration is refused
// (no entity expansion). Failures are ErreurClasseur naming the file and
// the part.
void parseSmallXml(const ZipArchive& zip, const std::string& part, SmallXmlHandler& handler);

}  // namespace velmora::xlsx
