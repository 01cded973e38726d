#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/CatalogueErreurs.h"

namespace velmora::xlsx {

// A pull scanner for the large parts of a workbook package (worksheets and
// the shared-string table): no tree, no copy of the document. It checks what
// the readers rely on (tags nest and close in order, attributes are quoted,
// entities are the five predefined ones or character references, one root
// element) and refuses DOCTYPE declarations. Failures are ErreurClasseur
// naming the file and the part.
//
// The views it hands out (names, attribute values, text) stay valid until
// the next call to next() or skipElement().
class XmlScanner {
public:
    enum class Token : std::uint8_t { Start, End, Text, EndOfDocument };
    // Fills up to n bytes at out; returns 0 at the end of the part.
    using Refill = std::function<std::size_t(char* out, std::size_t n)>;

    // The whole part in memory (it must outlive the scanner).
    XmlScanner(std::string_view whole, std::string label, std::string part);
    // The part read piece by piece.
    XmlScanner(Refill refill, std::string label, std::string part);

    Token next();
    // Start or End: the element's local name. An empty element <a/> gives a
    // Start then an End.
    std::string_view name() const { return name_; }
    // Start only: the raw (undecoded) value of the attribute with this local
    // name, or an empty view with found == false.
    std::string_view attribute(std::string_view local, bool* found = nullptr) const;
    // Text only: the raw text.
    std::string_view text() const { return text_; }
    // Appends the current text decoded (entities, character references).
    void appendText(std::string& out) const;
    // Appends an attribute value decoded.
    void appendDecoded(std::string_view raw, std::string& out) const;
    // Right after a Start: when the element holds only text (no markup),
    // consumes it and its End tag and gives the raw text (appendText
    // decodes it); false, consuming nothing, otherwise.
    bool textUpToEnd(std::string_view& text);
    // A worksheet cell in the form nearly every writer gives it, read in one
    // step by plainCell(): the raw values of its attributes r, s and t (each
    // absent or given once) and the raw text of its one <v> child.
    struct PlainCell {
        std::string_view r, s, t, v;
        bool hasR = false;
    };
    // Inside an element, where the next markup (after white space) is a
    // whole <c r="A1" s="1" t="s"><v>text</v></c> within the bytes at hand:
    // those attributes only, unprefixed, each once, double-quoted after one
    // blank, the text holding no reference: consumes it and gives its parts,
    // as next() would have read them. False, consuming nothing, for any
    // other form, which next() then reads and checks as usual.
    bool plainCell(PlainCell& cell);
    // The same for a shared string written <si><t>text</t></si> (the <t>
    // with no attribute or xml:space="preserve" alone), its text holding no
    // reference, no carriage return and no '_' (no _xHHHH_ escape): gives
    // the text as it reads decoded.
    bool plainStringItem(std::string_view& text);
    // After a Start: consumes everything up to and including its End.
    void skipElement();
    // Inside the element whose content is at depth `level` (depth() right
    // after its Start): moves to the Start of its next child element, past
    // text and the End tags of earlier children; false once the element's
    // own End is consumed.
    bool nextChild(std::size_t level) {
        for (;;) {
            const Token t = next();
            if (t == Token::Start) {
                return true;
            }
            if (t == Token::EndOfDocument || (t == Token::End && depth_ < level)) {
                return false;
            }
        }
    }
    // Current nesting depth (1 inside the root element).
    std::size_t depth() const { return depth_; }

    // A content error in a well-formed part ("the part X is damaged: ..."):
    // a detail in English, which the French wording leaves out, or a cause
    // worded in both languages.
    [[noreturn]] void failContent(const std::string& what) const;
    [[noreturn]] void failContent(Cause what) const;

    // A part stored as UTF-16 (byte-order mark, or "<" as a 16-bit unit)
    // turned into UTF-8; other bytes are returned as they are.
    static std::vector<char> toUtf8(std::vector<char> bytes);
    // Replaces the _xHHHH_ escapes of spreadsheet texts by the characters
    // they stand for.
    static void decodeEscapes(std::string& text);

private:
    // Where a plain element may start: past the blanks at the current
    // place; null when the scanner is not inside an element, or has an End
    // still to give.
    const char* plainStart() const;
    struct Attribute {
        std::size_t nameAt, nameSize;  // the local name
        std::size_t valueAt, valueSize;
    };
    enum class Step : std::uint8_t { Done, NeedMore };

    [[noreturn]] void fail(const std::string& what) const;
    bool more();
    // Past the search of earlier calls (bytes from pos_ in searched_), for
    // `closing` at or after `from`: where it starts, relative to pos_, or
    // npos; the bytes searched are then counted in searched_.
    std::size_t findFrom(std::string_view closing, std::size_t from);
    // Whether the tag at pos_ is whole in the window: its '>' outside quoted
    // values found, resuming where the last look stopped.
    bool tagComplete();
    Step scanTag(Token& token);
    Step scanSpecial(Token& token, bool& produced);
    void pushName(std::string_view name);
    std::string_view local(std::size_t at, std::size_t size) const;

    const char* data_ = nullptr;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::uint64_t consumed_ = 0;  // bytes dropped from the window so far
    bool atEof_ = false;
    // Bytes from pos_ already searched for the end of the unfinished token
    // (a '<' for a text, "-->" for a comment, '>' for a tag...), not searched
    // again after a refill: a long token would cost quadratic time. Zero
    // whenever a token is complete.
    std::size_t searched_ = 0;
    char tagQuote_ = 0;  // the quote open at pos_ + searched_ inside a tag
    Refill refill_;
    std::vector<char> window_;

    std::string label_;
    std::string part_;
    std::vector<std::string> stack_;
    std::size_t depth_ = 0;
    bool rootSeen_ = false;
    bool pendingEnd_ = false;
    std::string_view name_;
    std::string_view text_;
    bool textIsCdata_ = false;
    std::vector<Attribute> attributes_;
};

}  // namespace velmora::xlsx
