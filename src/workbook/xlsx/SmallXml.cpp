/*
 * Streams one package part through expat and passes its elements, names stripped of their prefix,
 * to a SmallXmlHandler. The expat callbacks share a Context holding the handler, the nesting
 * counts and the first problem met. A handler exception or a refusal is stored there and the
 * parser stopped, rather than thrown through expat. MarkupBounds screens each piece of bytes
 * before expat gets it. Once the parser is freed, parseSmallXml throws the stored exception first,
 * then a refusal, then an expat syntax error.
 */
#include "workbook/xlsx/SmallXml.h"

#include <expat.h>

#include <cstring>
#include <exception>
#include <limits>
#include <memory>

#include "workbook/ErreurClasseur.h"
#include "workbook/XmlEntities.h"
#include "workbook/ZipArchive.h"

namespace velmora::xlsx {

// Returns the text after the last colon: 'mc:Choice' gives 'Choice', and a name without a colon is
// returned whole. The parser is made without namespace processing, so names arrive with the
// prefixes the file uses.
std::string_view localName(const char* name) {
    const char* colon = std::strrchr(name, ':');
    return colon != nullptr ? std::string_view(colon + 1) : std::string_view(name);
}

// Walks the name, value pairs up to the null name. Matching by local name lets 'id' find 'r:id',
// and the first attribute whose local name matches wins.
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
    // Open elements, skipped ones included, checked against kMaxXmlDepth.
    std::size_t depth = 0;
    // Empty while nothing is refused; otherwise its text goes into the XmlRefuse error.
    std::string refusal;
    std::exception_ptr failure;
};

void stop(Context& c) {
    // Not resumable: the XML_Parse call under way returns XML_STATUS_ERROR, which ends the read
    // loop.
    XML_StopParser(c.parser, XML_FALSE);
}

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& c = *static_cast<Context*>(data);
    // Counted before the skip test so that skipped subtrees are bounded too.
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
    // Any prefixed Choice starts a skip at count 1. Each nested start adds one and each end
    // removes one, so the Choice's own end brings the count back to 0, and neither it nor its
    // content reaches the handler. An unprefixed Choice is handed on.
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
    // Mirrors the increment in onStart, whether skipping or not.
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

// The parse stops at the declaration, so no entity it declares is ever expanded.
void XMLCALL onEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                      const XML_Char*, const XML_Char*, const XML_Char*) {
    auto& c = *static_cast<Context*>(data);
    c.refusal = "it declares XML entities, which a workbook part never does";
    stop(c);
}

// expat gathers all the attributes of a tag before it reports the tag, and
// keeps an unfinished tag, comment or text whole in its buffer: both are
// bounded here, on the bytes before expat sees them. The '=' signs outside
// quotes of each start tag are counted; comments, processing instructions
// and declarations are stepped over up to their first '>' (tag-like text in
// a comment or CDATA section counts too, which could refuse a part holding
// 10,000 '=' there: no workbook part does).
class MarkupBounds {
public:
    // The problem with the next bytes of the part, empty while there is none.
    std::string feed(const char* bytes, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            const char b = bytes[i];
            // run_ counts bytes since the last '<' met in text or the last '>' closing markup; 64
            // << 20 bytes print as 64 MB.
            if (++run_ > kMaxRun) {
                return "more than " + std::to_string(kMaxRun >> 20) +
                       " MB without the end of a tag, comment or text";
            }
            switch (at_) {
                case At::Text:
                    if (b == '<') {
                        at_ = At::TagStart;
                        // Each tag gets its own '=' count. at_, quote_ and count_ last across
                        // calls, so a tag split between two pieces is still tracked.
                        count_ = 0;
                        run_ = 0;
                    }
                    break;
                case At::TagStart:
                    // After '<', a '!' or '?' opens a comment, declaration or processing
                    // instruction, and '>' closes '<>' back to text. Anything else, the '/' of an
                    // end tag included, starts a tag.
                    at_ = b == '!' || b == '?' ? At::Special : b == '>' ? At::Text : At::Tag;
                    break;
                case At::Special:
                    at_ = b == '>' ? At::Text : At::Special;
                    run_ = b == '>' ? 0 : run_;
                    break;
                case At::Tag:
                    // Inside quotes neither '>' nor '=' counts, so a="x>y" stays one attribute of
                    // an open tag.
                    if (quote_ != 0) {
                        quote_ = b == quote_ ? 0 : quote_;
                    } else if (b == '>') {
                        at_ = At::Text;
                        run_ = 0;
                    } else if (b == '"' || b == '\'') {
                        quote_ = b;
                    } else if (b == '=' && ++count_ > kMaxXmlAttributes) {
                        return "more than " + std::to_string(kMaxXmlAttributes) +
                               " attributes in one tag";
                    }
                    break;
            }
        }
        return {};
    }

private:
    static constexpr std::size_t kMaxRun = std::size_t{64} << 20;
    enum class At { Text, TagStart, Tag, Special };
    At at_ = At::Text;
    char quote_ = 0;
    std::size_t count_ = 0;
    std::size_t run_ = 0;
};

}  // namespace

void parseSmallXml(const ZipArchive& zip, const std::string& part, SmallXmlHandler& handler) {
    const std::string& label = zip.label();
    // kMaxWholeMember bounds the part's inflated size on this stream.
    const std::unique_ptr<ZipArchive::Stream> stream =
        zip.openStream(part, ZipArchive::kMaxWholeMember);
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (parser == nullptr) {
        // Thrown before Context or the handler is set up, with no parser to free.
        throw ErreurClasseur(label, Cause(CodeErreur::XmlHorsMemoire, {part}));
    }
    Context c;
    c.parser = parser;
    c.handler = &handler;
    XML_SetUserData(parser, &c);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetStartDoctypeDeclHandler(parser, onDoctype);
    XML_SetEntityDeclHandler(parser, onEntity);
    // The part goes to expat a piece at a time: memory stays at a piece and
    // the unfinished markup expat keeps, which MarkupBounds bounds.
    MarkupBounds bounds;
    // 1 MB a read, so got always fits the int that XML_Parse takes.
    std::vector<char> piece(1 << 20);
    XML_Status status = XML_STATUS_OK;
    try {
        for (;;) {
            const std::size_t got = stream->read(piece.data(), piece.size());
            if (got > 0 && c.refusal.empty()) {
                c.refusal = bounds.feed(piece.data(), got);
            }
            // A screening refusal ends the loop before expat sees the piece.
            if (!c.refusal.empty()) {
                status = XML_STATUS_ERROR;
                break;
            }
            // The empty read at the end of the part is passed as the final call, so expat reports
            // elements left open.
            status = XML_Parse(parser, piece.data(), static_cast<int>(got),
                               got == 0 ? XML_TRUE : XML_FALSE);
            if (status != XML_STATUS_OK || got == 0) {
                break;
            }
        }
    } catch (...) {
        // A throwing read leaves the loop here; the parser is freed before the exception goes on.
        XML_ParserFree(parser);
        throw;
    }
    // Message and line are copied before the parser is freed. After a stop, expat's code is an
    // abort, but stop is only called with a failure or a refusal set, and both are checked first.
    const XML_LChar* expatProblem = XML_ErrorString(XML_GetErrorCode(parser));
    const std::string problem = expatProblem != nullptr ? expatProblem : "";
    const auto line = XML_GetCurrentLineNumber(parser);
    XML_ParserFree(parser);
    if (c.failure) {
        std::rethrow_exception(c.failure);
    }
    if (!c.refusal.empty()) {
        throw ErreurClasseur(label, Cause(CodeErreur::XmlRefuse, {part, c.refusal}));
    }
    if (status == XML_STATUS_ERROR) {
        throw ErreurClasseur(
            label, Cause(CodeErreur::XmlMalFormeLigne, {part, problem, std::to_string(line)}));
    }
}

}  // namespace velmora::xlsx
