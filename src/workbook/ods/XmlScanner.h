#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/ods/ByteSource.h"

namespace velmora::ods {

// A pull scanner for the XML of one document part, small enough to go fast
// over hundreds of megabytes: start tags with their attributes, end tags and
// texts, entities decoded. Well-formedness is checked as far as a reader
// needs it (names, quoting, nesting, one root element, known entities), and
// anything else is refused with an ErreurClasseur naming the file, the part
// and the byte offset. A DOCTYPE is refused: its entity declarations could
// expand without bound. Views stay valid until the next call of next().
class XmlScanner {
public:
    enum class Event { Start, End, Text, Done };
    // What plainElement() gives for a name it has not numbered.
    static constexpr std::uint16_t kNoNameId = 0xFFFF;
    struct Attribute {
        std::string_view name;
        std::string_view value;  // decoded
        // For an attribute plainElement() read: a number that stands for
        // the same name each time it comes again in the part; kNoNameId
        // otherwise.
        std::uint16_t nameId = kNoNameId;
    };

    XmlScanner(ByteSource& source, std::string label, std::string part);

    Event next();
    // The qualified name of the element a Start or End event is about.
    std::string_view name() const { return name_; }
    // Start events only.
    std::span<const Attribute> attributes() const { return given_; }
    // Text events only (character data and CDATA sections), decoded.
    std::string_view text() const { return text_; }

    // An element in the form nearly every writer gives a table cell, read
    // in one step by plainElement(): <name a="v" .../>, or <name a="v" ...>
    // holding nothing or one <child>text</child>, then </name>.
    class PlainShape {
    public:
        // Empty unless both are XML names.
        static std::optional<PlainShape> of(std::string_view name, std::string_view child);

    private:
        friend class XmlScanner;
        PlainShape() = default;
        std::string open_;        // <name
        std::string close_;       // </name>
        std::string childOpen_;   // <child>
        std::string childClose_;  // </child>
    };
    struct PlainElement {
        bool hasChild = false;
        std::string_view text;  // the child's text, empty when it has none
    };
    // Where the next markup (after blanks) is such an element, whole within
    // the bytes at hand: at most kPlainAttributes attributes, double-quoted
    // after one space each, none declaring a namespace, no value holding a
    // reference, a '<' or a blank other than a space; the child without
    // attributes, its text holding no markup, reference or carriage return:
    // consumes it and gives what next() would have given, the element's
    // attributes in attributes() and its name in name(). False, consuming
    // nothing, for any other form, which next() then reads and checks as
    // usual.
    bool plainElement(const PlainShape& shape, PlainElement& out);
    static constexpr std::size_t kPlainAttributes = 16;

    // Bytes of the part read so far, up to the current place.
    std::uint64_t offset() const { return consumed_ + pos_; }

    [[noreturn]] void fail(const std::string& problem) const;

private:
    enum class Step { Ok, NeedMore };

    bool refill();
    // Past the search of earlier calls for the end of the unfinished token:
    // where `closing` starts at or after `from` (from pos_), or null.
    const char* findFrom(std::string_view closing, std::size_t from);
    // Whether the tag at pos_ is whole in the buffer (its '>' outside quoted
    // values found), resuming where the last look stopped.
    bool tagComplete();
    Step scanText(Event& event);
    Step scanMarkup(Event& event, bool& skipped);
    Step scanStartTag();
    Step scanEndTag();
    std::size_t scanName(std::size_t at) const;
    // Decodes entities of [begin, end) into out; in attribute values blanks
    // other than spaces become spaces.
    void decode(std::string& out, const char* begin, const char* end, bool attribute) const;
    void openElement(std::string_view name);

    ByteSource& source_;
    std::string label_;
    std::string part_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::uint64_t consumed_ = 0;  // bytes dropped before buffer_[0]
    bool sourceDone_ = false;
    bool filledLast_ = false;  // the last read filled the buffer: more to come
    // Bytes from pos_ already searched for the end of the unfinished token,
    // not searched again after a refill (a long token would cost quadratic
    // time); zero once a token is complete.
    std::size_t searched_ = 0;
    char tagQuote_ = 0;  // the quote open at pos_ + searched_ inside a tag

    std::string_view name_;
    std::string_view text_;
    std::string textBuffer_;
    std::vector<Attribute> attributes_;
    std::array<Attribute, kPlainAttributes> plainAttributes_;
    std::span<const Attribute> given_;  // attributes_ or plainAttributes_
    // The attribute names plainElement() checked (the first kPlainNames),
    // numbered by their place here, and at each place in a tag the ones
    // met there lately, the likeliest to come again.
    static constexpr std::size_t kPlainNames = 64;
    static constexpr std::size_t kWays = 4;
    std::vector<std::string> plainNames_;
    std::array<std::array<std::uint16_t, kWays>, kPlainAttributes> recentNames_{};
    std::array<std::uint8_t, kPlainAttributes> nextWay_{};
    std::uint16_t numberName(std::string_view name);
    std::deque<std::string> decodedValues_;
    std::size_t decodedUsed_ = 0;

    // Names of the open elements, one after the other.
    std::string openNames_;
    std::vector<std::size_t> openStarts_;
    bool closeSelf_ = false;   // the last Start was <x/>: its End comes next
    bool popPending_ = false;  // the last event was an End: drop its name now
    bool rootSeen_ = false;
};

}  // namespace velmora::ods
