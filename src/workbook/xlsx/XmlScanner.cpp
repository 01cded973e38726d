/*
 * A pull scanner for XML that reads either a buffer held whole or bytes refilled piece by piece
 * into a window of its own. next() looks at the byte at pos_. It hands text up to the next '<'
 * back itself, sends comments, processing instructions and CDATA sections to scanSpecial(), and
 * sends tags to scanTag(). When a token runs past the bytes at hand, more() slides the window and
 * refills it, and searched_ keeps the bytes already examined from being scanned again. depth_ and
 * stack_ follow the open elements so that each closing tag can be checked. plainCell(),
 * plainStringItem() and textUpToEnd() take whole common forms in one step, but only when those
 * bytes are already in the window.
 */
#include "workbook/xlsx/XmlScanner.h"

#include <algorithm>
#include <cstring>

#include "workbook/ErreurClasseur.h"
#include "workbook/XmlEntities.h"

namespace velmora::xlsx {
namespace {

// The window the Refill constructor starts with, 64 KiB. more() doubles it only when one
// unfinished token fills it, so it goes 64 KiB, 128 KiB and so on up to kMaxWindow.
constexpr std::size_t kFirstWindow = 64 << 10;
// One token (tag, text, comment, CDATA section, processing instruction)
// longer than this is refused rather than buffered.
constexpr std::size_t kMaxWindow = std::size_t{64} << 20;

// Character classes, one table lookup per byte in the hot loops.
constexpr std::uint8_t kSpace = 1;
// Name bytes are every byte but blanks, NUL and / > = < " ' &. UTF-8 lead and continuation bytes
// therefore count as name bytes, and so does ':', which local() later splits on.
constexpr std::uint8_t kName = 2;

// Built at compile time, so the hot loops pay one table lookup per byte and nothing at startup.
struct CharClasses {
    std::uint8_t of[256] = {};
    constexpr CharClasses() {
        for (int c = 0; c < 256; ++c) {
            const bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t';
            const bool name = !space && c != '/' && c != '>' && c != '=' && c != '<' && c != '"' &&
                              c != '\'' && c != '&' && c != 0;
            of[c] = static_cast<std::uint8_t>((space ? kSpace : 0) | (name ? kName : 0));
        }
    }
};
constexpr CharClasses kClasses;

inline bool isSpace(char c) {
    return (kClasses.of[static_cast<unsigned char>(c)] & kSpace) != 0;
}

// Names are a few bytes: a loop beats a call to memcmp.
inline bool sameBytes(const char* a, const char* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

inline bool same(std::string_view a, std::string_view b) {
    return a.size() == b.size() && sameBytes(a.data(), b.data(), a.size());
}

inline bool isNameChar(char c) {
    return (kClasses.of[static_cast<unsigned char>(c)] & kName) != 0;
}

}  // namespace

// With the whole part in memory, atEof_ starts true, so more() never calls a refill and data_
// points straight into the caller's bytes.
XmlScanner::XmlScanner(std::string_view whole, std::string label, std::string part)
    : data_(whole.data()),
      end_(whole.size()),
      atEof_(true),
      label_(std::move(label)),
      part_(std::move(part)) {
    // Starting pos_ past a UTF-8 byte-order mark keeps consumed_ + pos_ equal to the offset from
    // the start of the part.
    if (end_ >= 3 && std::memcmp(data_, "\xEF\xBB\xBF", 3) == 0) {
        pos_ = 3;
    }
}

// The window is filled once before the byte-order mark is checked, because the check reads the
// first three bytes.
XmlScanner::XmlScanner(Refill refill, std::string label, std::string part)
    : refill_(std::move(refill)), label_(std::move(label)), part_(std::move(part)) {
    window_.resize(kFirstWindow);
    data_ = window_.data();
    more();
    if (end_ >= 3 && std::memcmp(data_, "\xEF\xBB\xBF", 3) == 0) {
        pos_ = 3;
    }
}

// pos_ stays on the first byte of the token being scanned until that token is complete, so the
// offset in the error points at the start of the faulty token within the whole part.
void XmlScanner::fail(const std::string& what) const {
    throw ErreurClasseur(
        label_, Cause(CodeErreur::XmlMalForme, {part_, what, std::to_string(consumed_ + pos_)}));
}

void XmlScanner::failContent(const std::string& what) const {
    throw ErreurClasseur(label_, Cause(CodeErreur::PartieContenu, {part_, what}));
}

void XmlScanner::failContent(Cause what) const {
    throw ErreurClasseur(label_, Cause(CodeErreur::PartieContenuCause, {part_}, std::move(what)));
}

// Any call that refills invalidates the views handed out earlier, because memmove and resize move
// the window's bytes. It returns false once the Refill gives 0, and from then on.
bool XmlScanner::more() {
    if (atEof_) {
        return false;
    }
    // Example: window 65536, pos_ 60000, end_ 65536. The 5536 unread bytes move to the front,
    // consumed_ grows by 60000, end_ becomes 5536 and pos_ becomes 0.
    if (pos_ > 0) {
        std::memmove(window_.data(), window_.data() + pos_, end_ - pos_);
        consumed_ += pos_;
        end_ -= pos_;
        pos_ = 0;
    }
    // The window is full only when one token fills it from pos_ 0, so it grows only for long
    // tokens, never for long parts.
    if (end_ == window_.size()) {
        if (window_.size() >= kMaxWindow) {
            fail("one tag, text, comment, CDATA section or processing instruction is longer than " +
                 std::to_string(kMaxWindow >> 20) + " MB");
        }
        window_.resize(window_.size() * 2);
    }
    data_ = window_.data();
    // The Refill may give fewer bytes than asked for; only 0 marks the end.
    const std::size_t got = refill_(window_.data() + end_, window_.size() - end_);
    if (got == 0) {
        atEof_ = true;
        return false;
    }
    end_ += got;
    return true;
}

// Keeps what follows the last colon: "x:c" gives "c", and "c" stays "c".
std::string_view XmlScanner::local(std::size_t at, std::size_t size) const {
    std::string_view n(data_ + at, size);
    const std::size_t colon = n.rfind(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

// Slots of stack_ are reused from earlier elements at the same depth, and a name is copied only
// when it differs, so sibling rows of the same name do not allocate.
void XmlScanner::pushName(std::string_view name) {
    if (depth_ >= kMaxXmlDepth) {
        fail("elements nested more than " + std::to_string(kMaxXmlDepth) + " deep");
    }
    if (depth_ < stack_.size()) {
        if (!same(stack_[depth_], name)) {
            stack_[depth_].assign(name);
        }
    } else {
        stack_.emplace_back(name);
    }
    ++depth_;
}

// Example: closing "-->" and searched_ 100 give back = 2, so the search starts at 98 (or at
// `from`, if that is later). A "--" at bytes 98 to 99 followed by '>' after a refill is still
// found.
std::size_t XmlScanner::findFrom(std::string_view closing, std::size_t from) {
    // The last closing.size() - 1 bytes searched may begin the closing
    // sequence: they are searched again, and nothing before them.
    const std::size_t back = std::min(searched_, closing.size() - 1);
    const std::size_t start = std::max(from, searched_ - back);
    const std::string_view rest(data_ + pos_, end_ - pos_);
    const std::size_t at = rest.find(closing, start);
    // A miss records the whole rest as searched; a hit resets searched_ to 0, since the token is
    // then complete.
    searched_ = at == std::string_view::npos ? std::max(rest.size(), from) : 0;
    return at;
}

// Comments and processing instructions are skipped, returning Done with produced false; only a
// CDATA section produces a token, a Text.
XmlScanner::Step XmlScanner::scanSpecial(Token& token, bool& produced) {
    // data_[pos_] == '<' and the next byte is '?' or '!'.
    produced = false;
    const std::string_view rest(data_ + pos_, end_ - pos_);
    const auto skipPast = [&](std::string_view closing, std::size_t from) -> Step {
        const std::size_t at = findFrom(closing, from);
        if (at == std::string_view::npos) {
            return Step::NeedMore;
        }
        pos_ += at + closing.size();
        return Step::Done;
    };
    // Processing instructions, the XML declaration among them, end at the first "?>", which is
    // searched for from the third byte on.
    if (rest[1] == '?') {
        return skipPast("?>", 2);
    }
    // Nine bytes, the length of "<![CDATA[" and "<!DOCTYPE", must be at hand before any of the
    // three forms is chosen.
    if (rest.size() < 9) {
        return Step::NeedMore;
    }
    if (rest.substr(0, 4) == "<!--") {
        return skipPast("-->", 4);
    }
    // Marking the text as CDATA makes appendText() copy it without decoding entities.
    if (rest.substr(0, 9) == "<![CDATA[") {
        if (depth_ == 0) {
            fail("character data outside the root element");
        }
        const std::size_t at = findFrom("]]>", 9);
        if (at == std::string_view::npos) {
            return Step::NeedMore;
        }
        text_ = rest.substr(9, at - 9);
        textIsCdata_ = true;
        pos_ += at + 3;
        token = Token::Text;
        produced = true;
        return Step::Done;
    }
    if (rest.substr(0, 9) == "<!DOCTYPE") {
        fail("a DOCTYPE declaration, refused so that no entity can expand");
    }
    fail("an unknown markup declaration");
}

bool XmlScanner::tagComplete() {
    // data[pos_] == '<'.
    return BaliseComplete(data_, pos_, end_, searched_, tagQuote_);
}

// Scans ahead from pos_ + 1 without moving pos_. Every NeedMore leaves pos_ on the '<', so after a
// refill the whole tag is scanned again from its start.
XmlScanner::Step XmlScanner::scanTag(Token& token) {
    // data_[pos_] == '<'
    std::size_t i = pos_ + 1;
    if (i >= end_) {
        return Step::NeedMore;
    }
    // A closing tag is compared with the open element's full name, prefix included; blanks may
    // come before its '>'.
    if (data_[i] == '/') {
        const std::size_t nameAt = ++i;
        while (i < end_ && isNameChar(data_[i])) {
            ++i;
        }
        const std::size_t nameSize = i - nameAt;
        while (i < end_ && isSpace(data_[i])) {
            ++i;
        }
        if (i >= end_) {
            return Step::NeedMore;
        }
        if (data_[i] != '>' || nameSize == 0) {
            fail("a malformed closing tag");
        }
        const std::string_view full(data_ + nameAt, nameSize);
        if (depth_ == 0 || !same(stack_[depth_ - 1], full)) {
            fail("closing tag </" + std::string(full) + "> does not match " +
                 (depth_ == 0 ? std::string("any open element") : "<" + stack_[depth_ - 1] + ">"));
        }
        --depth_;
        name_ = local(nameAt, nameSize);
        pos_ = i + 1;
        token = Token::End;
        return Step::Done;
    }
    const std::size_t nameAt = i;
    while (i < end_ && isNameChar(data_[i])) {
        ++i;
    }
    if (i >= end_) {
        return Step::NeedMore;
    }
    const std::size_t nameSize = i - nameAt;
    if (nameSize == 0) {
        fail("a '<' that starts no tag");
    }
    attributes_.clear();
    for (;;) {
        // spaced records whether blanks came before this attribute, so a='1'b='2' is refused.
        const bool spaced = i < end_ && isSpace(data_[i]);
        while (i < end_ && isSpace(data_[i])) {
            ++i;
        }
        if (i >= end_) {
            return Step::NeedMore;
        }
        const char c = data_[i];
        bool selfClosing = false;
        if (c == '/') {
            if (i + 1 >= end_) {
                return Step::NeedMore;
            }
            if (data_[i + 1] != '>') {
                fail("a '/' inside a tag");
            }
            selfClosing = true;
        } else if (c != '>') {
            if (!spaced) {
                fail("attributes not separated by white space");
            }
            const std::size_t attrAt = i;
            while (i < end_ && isNameChar(data_[i])) {
                ++i;
            }
            const std::size_t attrSize = i - attrAt;
            while (i < end_ && isSpace(data_[i])) {
                ++i;
            }
            if (i >= end_) {
                return Step::NeedMore;
            }
            if (attrSize == 0 || data_[i] != '=') {
                fail("an attribute without a value");
            }
            ++i;
            while (i < end_ && isSpace(data_[i])) {
                ++i;
            }
            if (i >= end_) {
                return Step::NeedMore;
            }
            const char quote = data_[i];
            if (quote != '"' && quote != '\'') {
                fail("an attribute value without quotes");
            }
            const std::size_t valueAt = ++i;
            // The value ends at the next quote of the kind that opened it; the other kind may
            // appear inside it.
            const void* close = std::memchr(data_ + i, quote, end_ - i);
            if (close == nullptr) {
                return Step::NeedMore;
            }
            i = static_cast<std::size_t>(static_cast<const char*>(close) - data_);
            if (std::memchr(data_ + valueAt, '<', i - valueAt) != nullptr) {
                fail("a '<' inside an attribute value");
            }
            // Attributes are looked up by local name: keep where it starts.
            std::size_t localAt = attrAt;
            for (std::size_t k = attrAt; k < attrAt + attrSize; ++k) {
                if (data_[k] == ':') {
                    localAt = k + 1;
                }
            }
            // Bounds the attribute list for any one tag.
            if (attributes_.size() >= kMaxXmlAttributes) {
                fail("more than " + std::to_string(kMaxXmlAttributes) + " attributes in one tag");
            }
            attributes_.push_back(
                Attribute{localAt, attrAt + attrSize - localAt, valueAt, i - valueAt});
            ++i;
            continue;
        }
        // The tag is complete.
        if (depth_ == 0) {
            if (rootSeen_) {
                fail("a second root element");
            }
            rootSeen_ = true;
        }
        const std::string_view full(data_ + nameAt, nameSize);
        name_ = local(nameAt, nameSize);
        // A self-closing tag raises depth_ without pushing a name. pendingEnd_ makes the next call
        // to next() give its End and lower depth_ again.
        if (selfClosing) {
            if (depth_ >= kMaxXmlDepth) {
                fail("elements nested more than " + std::to_string(kMaxXmlDepth) + " deep");
            }
            ++depth_;
            pendingEnd_ = true;
            pos_ = i + 2;
        } else {
            pushName(full);
            pos_ = i + 1;
        }
        token = Token::Start;
        return Step::Done;
    }
}

XmlScanner::Token XmlScanner::next() {
    if (pendingEnd_) {
        pendingEnd_ = false;
        --depth_;
        return Token::End;
    }
    for (;;) {
        // With the input exhausted, an unclosed element or a missing root fails; otherwise each
        // further call gives EndOfDocument.
        if (pos_ >= end_ && !more()) {
            if (depth_ > 0) {
                fail("the part ends before <" + stack_[depth_ - 1] + "> is closed");
            }
            if (!rootSeen_) {
                fail("no root element");
            }
            return Token::EndOfDocument;
        }
        if (data_[pos_] != '<') {
            // Bytes already searched for '<' before the window refilled are
            // not searched again (a long text would cost quadratic time).
            const std::size_t from = pos_ + std::min(searched_, end_ - pos_);
            const void* lt = std::memchr(data_ + from, '<', end_ - from);
            // A text is returned whole: with no '<' in sight and more input to come, the window is
            // refilled and the search resumes.
            if (lt == nullptr && !atEof_) {
                searched_ = end_ - pos_;
                more();
                continue;
            }
            searched_ = 0;
            const std::size_t stop =
                lt == nullptr ? end_
                              : static_cast<std::size_t>(static_cast<const char*>(lt) - data_);
            text_ = std::string_view(data_ + pos_, stop - pos_);
            pos_ = stop;
            // Text outside the root is skipped when it is all blanks and fails otherwise.
            if (depth_ == 0) {
                if (!std::all_of(text_.begin(), text_.end(), isSpace)) {
                    fail("text outside the root element");
                }
                continue;
            }
            textIsCdata_ = false;
            return Token::Text;
        }
        // A '<' as the last byte at hand needs the next byte before the kind of token can be
        // known.
        if (pos_ + 1 >= end_ && !atEof_) {
            more();
            continue;
        }
        Token token = Token::Text;
        Step step;
        if (pos_ + 1 < end_ && (data_[pos_ + 1] == '?' || data_[pos_ + 1] == '!')) {
            bool produced = false;
            step = scanSpecial(token, produced);
            if (step == Step::Done && !produced) {
                continue;
            }
        } else if (searched_ > 0 && !tagComplete()) {
            // A long tag: its bytes are looked at once more only when whole.
            step = Step::NeedMore;
        } else {
            // After a NeedMore, tagComplete() records how far the search for the tag's '>' got.
            // Later rounds take the branch above and call scanTag() again only once the tag is
            // whole.
            step = scanTag(token);
            if (step == Step::NeedMore) {
                tagComplete();
            }
        }
        if (step == Step::Done) {
            return token;
        }
        // Any token still unfinished when no more input comes is an error.
        if (!more()) {
            fail("the part ends inside a tag");
        }
    }
}

// Works only on bytes already in the window. Example: open element "t" and bytes "abc</t>" give
// "abc", with pos_ past the '>'. "abc</t >", or a closing tag not yet read, gives false.
bool XmlScanner::textUpToEnd(std::string_view& text) {
    if (pendingEnd_ || depth_ == 0 || pos_ >= end_) {
        return false;
    }
    const void* lt = std::memchr(data_ + pos_, '<', end_ - pos_);
    if (lt == nullptr) {
        return false;
    }
    const auto at = static_cast<std::size_t>(static_cast<const char*>(lt) - data_);
    const std::string& open = stack_[depth_ - 1];
    // The bounds check comes first so that the closing tag's bytes are all in the window before
    // any of them are read.
    if (at + open.size() + 3 > end_ || data_[at + 1] != '/' ||
        !sameBytes(data_ + at + 2, open.data(), open.size()) ||
        data_[at + 2 + open.size()] != '>') {
        return false;
    }
    text = std::string_view(data_ + pos_, at - pos_);
    text_ = text;
    textIsCdata_ = false;
    pos_ = at + open.size() + 3;
    // The End is consumed here, so depth_ drops without an End token; name_ keeps the element's
    // name.
    --depth_;
    return true;
}

// Skips blanks through a local pointer only, so a caller that gives up has consumed nothing.
const char* XmlScanner::plainStart() const {
    if (pendingEnd_ || depth_ == 0) {
        return nullptr;
    }
    const char* p = data_ + pos_;
    const char* const end = data_ + end_;
    while (p < end && isSpace(*p)) {
        ++p;
    }
    return p;
}

// A match is all or nothing: any deviation returns false before pos_ moves, and next() then reads
// the same bytes.
bool XmlScanner::plainCell(PlainCell& cell) {
    const char* p = plainStart();
    if (p == nullptr) {
        return false;
    }
    const char* const end = data_ + end_;
    if (end - p < 3 || p[0] != '<' || p[1] != 'c' || p[2] != ' ') {
        return false;
    }
    // p is left on the blank after "c", so each pass of the loop starts at an attribute's ' '.
    p += 2;
    cell = PlainCell{};
    bool hasS = false;
    bool hasT = false;
    for (;;) {
        if (p >= end) {
            return false;
        }
        if (*p == '>') {
            ++p;
            break;
        }
        // ' ' name '=' '"'
        if (end - p < 4 || p[0] != ' ' || p[2] != '=' || p[3] != '"') {
            return false;
        }
        std::string_view* value = nullptr;
        bool* seen = nullptr;
        // Attribute names must be the single letters r, s or t; anything else, a prefixed name
        // included, falls back.
        switch (p[1]) {
            case 'r':
                value = &cell.r;
                seen = &cell.hasR;
                break;
            case 's':
                value = &cell.s;
                seen = &hasS;
                break;
            case 't':
                value = &cell.t;
                seen = &hasT;
                break;
            default:
                return false;
        }
        if (*seen) {
            return false;
        }
        *seen = true;
        p += 4;
        const char* q = p;
        // A '<' before the closing quote sends the cell back to next() for the usual checks.
        while (q < end && *q != '"' && *q != '<') {
            ++q;
        }
        if (q >= end || *q != '"') {
            return false;
        }
        *value = std::string_view(p, static_cast<std::size_t>(q - p));
        p = q + 1;
    }
    if (end - p < 3 || p[0] != '<' || p[1] != 'v' || p[2] != '>') {
        return false;
    }
    p += 3;
    const char* q = p;
    // Stopping at '&' keeps out any reference, so the value needs no decoding; what follows must
    // be exactly "</v></c>".
    while (q < end && *q != '<' && *q != '&') {
        ++q;
    }
    constexpr std::string_view kClose = "</v></c>";
    if (static_cast<std::size_t>(end - q) < kClose.size() ||
        std::memcmp(q, kClose.data(), kClose.size()) != 0) {
        return false;
    }
    cell.v = std::string_view(p, static_cast<std::size_t>(q - p));
    // The cell opens and closes in one step, so depth_ and stack_ stay as they were; searched_ is
    // reset because a token is complete.
    pos_ = static_cast<std::size_t>(q + kClose.size() - data_);
    searched_ = 0;
    return true;
}

bool XmlScanner::plainStringItem(std::string_view& text) {
    const char* p = plainStart();
    if (p == nullptr) {
        return false;
    }
    const char* const end = data_ + end_;
    constexpr std::string_view kOpen = "<si><t>";
    constexpr std::string_view kOpenPreserved = "<si><t xml:space=\"preserve\">";
    if (static_cast<std::size_t>(end - p) >= kOpen.size() &&
        std::memcmp(p, kOpen.data(), kOpen.size()) == 0) {
        p += kOpen.size();
    } else if (static_cast<std::size_t>(end - p) >= kOpenPreserved.size() &&
               std::memcmp(p, kOpenPreserved.data(), kOpenPreserved.size()) == 0) {
        p += kOpenPreserved.size();
    } else {
        return false;
    }
    const char* q = p;
    // The text stops at '<', '&', '\r' or '_', so whatever it holds is already the same as its
    // decoded form.
    while (q < end && *q != '<' && *q != '&' && *q != '\r' && *q != '_') {
        ++q;
    }
    constexpr std::string_view kClose = "</t></si>";
    if (static_cast<std::size_t>(end - q) < kClose.size() ||
        std::memcmp(q, kClose.data(), kClose.size()) != 0) {
        return false;
    }
    text = std::string_view(p, static_cast<std::size_t>(q - p));
    pos_ = static_cast<std::size_t>(q + kClose.size() - data_);
    searched_ = 0;
    return true;
}

// Example: after the Start of an element that brought depth_ to 3, the loop ends when its End
// brings depth_ back to 2. After a self-closing tag, that End is the pending one.
void XmlScanner::skipElement() {
    const std::size_t target = depth_ - 1;
    while (depth_ > target) {
        if (next() == Token::EndOfDocument) {
            return;
        }
    }
}

// A linear search by local name, so "r:id" is found by "id". The value stays raw, and the view is
// valid only until the window next moves.
std::string_view XmlScanner::attribute(std::string_view want, bool* found) const {
    for (const Attribute& a : attributes_) {
        if (same(std::string_view(data_ + a.nameAt, a.nameSize), want)) {
            if (found != nullptr) {
                *found = true;
            }
            return {data_ + a.valueAt, a.valueSize};
        }
    }
    if (found != nullptr) {
        *found = false;
    }
    return {};
}

// CDATA text is copied as it stands; other text goes through appendDecoded.
void XmlScanner::appendText(std::string& out) const {
    if (textIsCdata_) {
        out.append(text_);
    } else {
        appendDecoded(text_, out);
    }
}

}  // namespace velmora::xlsx
