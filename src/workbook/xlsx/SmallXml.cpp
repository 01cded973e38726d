#include "workbook/xlsx/SmallXml.h"

#include <expat.h>

#include <cstring>
#include <exception>
#include <limits>

#include "workbook/ErreurClasseur.h"
#include "workbook/XmlEntities.h"

namespace velmora::xlsx {

std::string_view localName(const char* name) {
    const char* colon = std::strrchr(name, ':');
    return colon != nullptr ? std::string_view(colon + 1) : std::string_view(name);
}

const char* attributeValue(const char** attributes, std::string_view local) {
    for (const char** a = attributes; a[0] != nullptr; a += 2) {
        if (localName(a[0]) == local) {
            return a[1];
        }
    }
    return nullptr;
}

namespace {

struct Context {
    XML_Parser parser = nullptr;
    SmallXmlHandler* handler = nullptr;
    int skipping = 0;  // depth inside an mc:Choice being skipped
    std::size_t depth = 0;
    std::string refusal;
    std::exception_ptr failure;
};

void stop(Context& c) {
    XML_StopParser(c.parser, XML_FALSE);
}

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& c = *static_cast<Context*>(data);
    if (++c.depth > kMaxXmlDepth) {
        c.refusal = "elements nested more than " + std::to_string(kMaxXmlDepth) + " deep";
        stop(c);
        return;
    }
    if (c.skipping > 0) {
        ++c.skipping;
        return;
    }
    const std::string_view local = localName(name);
    if (local == "Choice" && std::strchr(name, ':') != nullptr) {
        c.skipping = 1;
        return;
    }
    try {
        c.handler->start(local, attributes);
    } catch (...) {
        c.failure = std::current_exception();
        stop(c);
    }
}

void XMLCALL onEnd(void* data, const XML_Char* name) {
    auto& c = *static_cast<Context*>(data);
    --c.depth;
    if (c.skipping > 0) {
        --c.skipping;
        return;
    }
    try {
        c.handler->end(localName(name));
    } catch (...) {
        c.failure = std::current_exception();
        stop(c);
    }
}

void XMLCALL onDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    auto& c = *static_cast<Context*>(data);
    c.refusal = "it holds a DOCTYPE declaration, which a workbook part never has";
    stop(c);
}

void XMLCALL onEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                      const XML_Char*, const XML_Char*, const XML_Char*) {
    auto& c = *static_cast<Context*>(data);
    c.refusal = "it declares XML entities, which a workbook part never does";
    stop(c);
}

// expat gathers all the attributes of a tag before it reports the tag, so
// the '=' signs outside quotes of each start tag are counted first. Comments,
// processing instructions and declarations are stepped over up to their
// first '>'; tag-like text inside a comment or CDATA section counts too,
// which could refuse a part holding 10,000 '=' there (no workbook part does).
bool tooManyAttributes(const std::vector<char>& bytes) {
    std::size_t count = 0;
    enum class At { Text, TagStart, Tag, Special } at = At::Text;
    char quote = 0;
    for (const char b : bytes) {
        switch (at) {
            case At::Text:
                at = b == '<' ? At::TagStart : At::Text;
                count = 0;
                break;
            case At::TagStart:
                at = b == '!' || b == '?' ? At::Special : b == '>' ? At::Text : At::Tag;
                break;
            case At::Special:
                at = b == '>' ? At::Text : At::Special;
                break;
            case At::Tag:
                if (quote != 0) {
                    quote = b == quote ? 0 : quote;
                } else if (b == '>') {
                    at = At::Text;
                } else if (b == '"' || b == '\'') {
                    quote = b;
                } else if (b == '=' && ++count > kMaxXmlAttributes) {
                    return true;
                }
                break;
        }
    }
    return false;
}

}  // namespace

void parseSmallXml(const std::vector<char>& bytes, const std::string& label,
                   const std::string& part, SmallXmlHandler& handler) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw ErreurClasseur(label, "the part " + part + " is too large");
    }
    if (tooManyAttributes(bytes)) {
        throw ErreurClasseur(label, "the part " + part + " is refused: more than " +
                                        std::to_string(kMaxXmlAttributes) +
                                        " attributes in one tag");
    }
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (parser == nullptr) {
        throw ErreurClasseur(label, "out of memory while reading the part " + part);
    }
    Context c;
    c.parser = parser;
    c.handler = &handler;
    XML_SetUserData(parser, &c);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetStartDoctypeDeclHandler(parser, onDoctype);
    XML_SetEntityDeclHandler(parser, onEntity);
    const XML_Status status =
        XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
    const std::string problem =
        status == XML_STATUS_ERROR ? XML_ErrorString(XML_GetErrorCode(parser)) : "";
    const auto line = XML_GetCurrentLineNumber(parser);
    XML_ParserFree(parser);
    if (c.failure) {
        std::rethrow_exception(c.failure);
    }
    if (!c.refusal.empty()) {
        throw ErreurClasseur(label, "the part " + part + " is refused: " + c.refusal);
    }
    if (status == XML_STATUS_ERROR) {
        throw ErreurClasseur(label, "the part " + part + " is not well-formed XML (" + problem +
                                        ", line " + std::to_string(line) + ")");
    }
}

}  // namespace velmora::xlsx
