/*
 * Reads one XML part from a ByteSource through a buffer that refill() compacts and grows, and
 * hands it out as pull events. next() sends each token to scanText or scanMarkup, which answer
 * NeedMore while the token is not whole, so next() refills and tries again. searched_ and
 * tagQuote_ carry how far an unfinished token was already searched across those retries, and are
 * reset once a token completes. The names of open elements lie end to end in openNames_, with
 * their offsets in openStarts_; an End's name is dropped only on the following call, so name()
 * stays usable meanwhile. plainElement() reads a whole cell-like element in one pass, or leaves
 * everything to next(), and every error goes through fail(), which throws with the part and the
 * byte offset.
 */
#include "workbook/ods/XmlScanner.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "workbook/ErreurClasseur.h"
#include "workbook/XmlEntities.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmora::ods {
namespace {

// The buffer starts small (most parts are) and doubles up to kChunk as the
// part goes on, or beyond it for a token that does not fit.
constexpr std::size_t kFirstChunk = 64u << 10;
constexpr std::size_t kChunk = 1u << 20;
// A single tag or text longer than this is refused rather than buffered.
constexpr std::size_t kMaxToken = 64u << 20;

// Bit 1 marks bytes that may start a name, bit 2 those that may continue one. Every byte from 0x80
// up gets both, so a name in multibyte UTF-8 passes byte by byte without being decoded; '-', '.'
// and digits get only bit 2, so "-a" is not a name while "a-1" is.
constexpr std::array<std::uint8_t, 256> makeNameTable() {
    // 1: may start a name; 2: may continue one.
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const bool start =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
        const bool more = start || (c >= '0' && c <= '9') || c == '-' || c == '.';
        t[static_cast<std::size_t>(c)] =
            static_cast<std::uint8_t>((start ? 1 : 0) | (more ? 2 : 0));
    }
    return t;
}
constexpr std::array<std::uint8_t, 256> kName = makeNameTable();

// Used by PlainShape::of; an empty string is not a name.
bool isName(std::string_view s) {
    if (s.empty() || (kName[static_cast<unsigned char>(s[0])] & 1) == 0) {
        return false;
    }
    return std::all_of(s.begin() + 1, s.end(),
                       [](char c) { return (kName[static_cast<unsigned char>(c)] & 2) != 0; });
}

// The same n bytes at a and b: a word at a time, for the short names and
// tags of a cell, without a call.
inline bool sameBytes(const char* a, const char* b, std::size_t n) {
    // Below eight bytes a plain loop compares them; otherwise whole 8-byte words are compared, and
    // the tail is one more word ending at the last byte, which may overlap the words before it.
    if (n < 8) {
        for (std::size_t i = 0; i < n; ++i) {
            if (a[i] != b[i]) {
                return false;
            }
        }
        return true;
    }
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    // The strict i + 8 < n always leaves at least one byte for the final word. For n = 13 the loop
    // compares bytes 0 to 7 and the last word bytes 5 to 12; for n = 8 the loop does nothing and
    // the last word is bytes 0 to 7.
    for (std::size_t i = 0; i + 8 < n; i += 8) {
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) {
            return false;
        }
    }
    std::memcpy(&x, a + n - 8, 8);
    std::memcpy(&y, b + n - 8, 8);
    return x == y;
}

// The first byte in [p, end) that is one of `stops`, or end: sixteen bytes
// at a time where the processor can, so that a short value or text costs no
// branch per byte.
template <char... stops>
inline const char* findStop(const char* p, const char* end) {
#if defined(__SSE2__)
    // Each 16-byte block is compared with every stop character and the fold expression ORs the
    // results, so one mask bit is set per byte matching any stop; the lowest set bit is the first
    // such byte.
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits = (_mm_cmpeq_epi8(bytes, _mm_set1_epi8(stops)) | ...);
        const int mask = _mm_movemask_epi8(hits);
        if (mask != 0) {
            return p + std::countr_zero(static_cast<unsigned>(mask));
        }
        p += 16;
    }
#endif
    // Fewer than 16 bytes left, or no SSE2: byte by byte, stopping at a byte equal to any of the
    // stops, with the same answer as the block loop.
    while (p < end && ((*p != stops) && ...)) {
        ++p;
    }
    return p;
}

// False when fewer than what.size() bytes remain, so a prefix cut off by the buffer end counts as
// no match.
bool startsWith(const char* p, const char* end, std::string_view what) {
    return static_cast<std::size_t>(end - p) >= what.size() &&
           sameBytes(p, what.data(), what.size());
}

bool isBlank(char c) {
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

// Gives null rather than end when the sequence is absent, the form findFrom() returns.
const char* find(const char* begin, const char* end, std::string_view what) {
    const char* at = std::search(begin, end, what.begin(), what.end());
    return at == end ? nullptr : at;
}

}  // namespace

XmlScanner::XmlScanner(ByteSource& source, std::string label, std::string part)
    : source_(source), label_(std::move(label)), part_(std::move(part)) {
    // The ways of recentNames_ start as kNoNameId: plainElement() stops its lookup at the first
    // such way, so an empty cache costs no comparison.
    buffer_.resize(kFirstChunk);
    for (auto& ways : recentNames_) {
        ways.fill(kNoNameId);
    }
}

void XmlScanner::fail(const std::string& problem) const {
    // consumed_ + pos_ is the part offset of the token being read, since pos_ moves only once a
    // token is complete.
    throw ErreurClasseur(label_, Cause(CodeErreur::XmlMalFormeOds,
                                       {part_, std::to_string(consumed_ + pos_), problem}));
}

bool XmlScanner::refill() {
    if (sourceDone_) {
        return false;
    }
    // Unread bytes move to the front so the whole buffer can take new data; searched_ counts from
    // pos_ and stays right after the move, but every view into the buffer is stale.
    if (pos_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
        end_ -= pos_;
        consumed_ += pos_;
        pos_ = 0;
    }
    // The buffer doubles when less than half of it is free, or while it is below kChunk and the
    // last read filled it. From 64 KiB, a part that keeps filling it grows it to 128 KiB, 256 KiB
    // and so on up to 1 MiB; past that only an unread token filling more than half makes it
    // double. At 64 MiB growth is refused.
    if (buffer_.size() - end_ < buffer_.size() / 2 || (buffer_.size() < kChunk && filledLast_)) {
        if (buffer_.size() >= kMaxToken) {
            fail("an element or a text longer than " + std::to_string(kMaxToken >> 20) + " MB");
        }
        buffer_.resize(buffer_.size() * 2);
    }
    const std::size_t room = buffer_.size() - end_;
    const std::size_t got = source_.read(buffer_.data() + end_, room);
    filledLast_ = got == room;
    // A read of zero marks the source done, and every later refill returns false at once.
    if (got == 0) {
        sourceDone_ = true;
        return false;
    }
    end_ += got;
    return true;
}

XmlScanner::Event XmlScanner::next() {
    // The name of the last End is dropped now, not when it was given, so name() stayed valid until
    // this call.
    if (popPending_) {
        popPending_ = false;
        openNames_.resize(openStarts_.back());
        openStarts_.pop_back();
    }
    // <x/> gave a Start; its End comes from the stored name without reading any byte, and pops on
    // the following call like any End.
    if (closeSelf_) {
        closeSelf_ = false;
        popPending_ = true;
        name_ = std::string_view(openNames_).substr(openStarts_.back());
        return Event::End;
    }
    // The decoded value strings are reused from here on, so attribute views of the previous Start
    // are stale.
    decodedUsed_ = 0;
    for (;;) {
        // At the end of the part an open element means truncation and a part with no element at
        // all is refused; only otherwise is Done given.
        if (pos_ == end_ && !refill()) {
            if (!openStarts_.empty()) {
                fail("the part ends before the element <" + openNames_.substr(openStarts_.back()) +
                     "> is closed (truncated?)");
            }
            if (!rootSeen_) {
                fail("the part holds no XML element");
            }
            return Event::Done;
        }
        Event event = Event::Done;
        bool skipped = false;
        const Step step = buffer_[pos_] == '<' ? scanMarkup(event, skipped) : scanText(event);
        // NeedMore with no bytes coming is fatal for markup; for text, scanText sees sourceDone_
        // on the next pass and ends the text at the end of the part.
        if (step == Step::NeedMore) {
            if (!refill() && buffer_[pos_] == '<') {
                fail("the part ends inside a tag (truncated?)");
            }
            continue;  // a text ends with the part: the next pass takes it
        }
        // The token was whole, so the next token's search starts from scratch.
        searched_ = 0;
        tagQuote_ = 0;
        // Processing instructions and comments are skipped and the loop reads on.
        if (!skipped) {
            return event;
        }
    }
}

const char* XmlScanner::findFrom(std::string_view closing, std::size_t from) {
    // The last closing.size() - 1 bytes searched may begin the closing
    // sequence: they are searched again, and nothing before them.
    const std::size_t back = std::min(searched_, closing.size() - 1);
    // Searching for "-->" after 100 searched bytes gives back = 2 and restarts at 98, so "--" at
    // 98 and 99 with '>' arriving after a refill is still found. from keeps the closing off the
    // opener: with from = 4, "<!-->" does not end the comment at its own dashes.
    const std::size_t start = std::min(std::max(from, searched_ - back), end_ - pos_);
    const char* const data = buffer_.data();
    const char* at = find(data + pos_ + start, data + end_, closing);
    if (at == nullptr) {
        // Not found: the bytes up to the buffer end count as searched, so the next call resumes
        // near there rather than at the start of the token.
        searched_ = std::max(end_ - pos_, from);
    }
    return at;
}

bool XmlScanner::tagComplete() {
    // data[pos_] == '<'.
    return BaliseComplete(buffer_.data(), pos_, end_, searched_, tagQuote_);
}

XmlScanner::Step XmlScanner::scanText(Event& event) {
    const char* begin = buffer_.data() + pos_;
    const char* stop = buffer_.data() + end_;
    // Bytes searched for '<' before the buffer refilled are not searched
    // again.
    const std::size_t from = std::min(searched_, end_ - pos_);
    // The search for '<' resumes after the bytes an earlier NeedMore already looked through.
    const char* lt = static_cast<const char*>(std::memchr(begin + from, '<', end_ - pos_ - from));
    // Without '<' the text may go on in unread bytes, so it waits for more; once the source is
    // done the text runs to the end of the part.
    if (lt == nullptr) {
        if (!sourceDone_) {
            searched_ = end_ - pos_;
            return Step::NeedMore;
        }
        lt = stop;
    }
    // Blanks outside the root are consumed and give a Text event with empty text; anything else
    // there fails.
    if (openStarts_.empty()) {
        // Only blanks may stand outside the root element.
        for (const char* p = begin; p < lt; ++p) {
            if (!isBlank(*p)) {
                fail(rootSeen_ ? "text after the root element" : "text before the root element");
            }
        }
        pos_ += static_cast<std::size_t>(lt - begin);
        event = Event::Text;
        text_ = {};
        return Step::Ok;
    }
    const auto length = static_cast<std::size_t>(lt - begin);
    // Only text holding a reference or a carriage return is decoded into textBuffer_; any other
    // text is a view into the buffer, with no copy, valid until the next refill.
    if (std::memchr(begin, '&', length) != nullptr || std::memchr(begin, '\r', length) != nullptr) {
        textBuffer_.clear();
        decode(textBuffer_, begin, lt, false);
        text_ = textBuffer_;
    } else {
        text_ = std::string_view(begin, static_cast<std::size_t>(lt - begin));
    }
    pos_ += static_cast<std::size_t>(lt - begin);
    event = Event::Text;
    return Step::Ok;
}

XmlScanner::Step XmlScanner::scanMarkup(Event& event, bool& skipped) {
    const char* begin = buffer_.data() + pos_;
    // Two bytes tell a start tag, an end tag, a processing instruction and a declaration apart.
    if (end_ - pos_ < 2) {
        return Step::NeedMore;
    }
    const char second = begin[1];
    if (second != '?' && second != '!') {
        // A long tag: its bytes are looked at once more only when whole.
        if (searched_ > 0 && !tagComplete()) {
            return Step::NeedMore;
        }
        const Step s = second == '/' ? scanEndTag() : scanStartTag();
        if (s == Step::NeedMore) {
            // Its result is not needed here: the call leaves in searched_ and tagQuote_ how far
            // the tag was looked at, for the check above on the next pass.
            tagComplete();
            return s;
        }
        event = second == '/' ? Event::End : Event::Start;
        return s;
    }
    if (second == '?') {
        // Starting at 2 keeps "<?>" from closing itself.
        const char* close = findFrom("?>", 2);
        if (close == nullptr) {
            return Step::NeedMore;
        }
        pos_ += static_cast<std::size_t>(close + 2 - begin);
        skipped = true;
        return Step::Ok;
    }
    // second == '!'
    if (end_ - pos_ < 9) {
        // Nine bytes, the length of "<![CDATA[", are awaited before any of the forms below is
        // chosen.
        return Step::NeedMore;
    }
    if (std::memcmp(begin, "<!--", 4) == 0) {
        const char* close = findFrom("-->", 4);
        if (close == nullptr) {
            return Step::NeedMore;
        }
        pos_ += static_cast<std::size_t>(close + 3 - begin);
        skipped = true;
        return Step::Ok;
    }
    if (std::memcmp(begin, "<![CDATA[", 9) == 0) {
        if (openStarts_.empty()) {
            fail("a CDATA section outside the root element");
        }
        const char* close = findFrom("]]>", 9);
        if (close == nullptr) {
            return Step::NeedMore;
        }
        // CDATA content is given as it stands, with no entity decoding, as a view into the buffer.
        text_ = std::string_view(begin + 9, static_cast<std::size_t>(close - begin - 9));
        pos_ += static_cast<std::size_t>(close + 3 - begin);
        event = Event::Text;
        return Step::Ok;
    }
    if (std::memcmp(begin, "<!DOCTYPE", 9) == 0) {
        fail("a DOCTYPE declaration, refused (its entities could expand without bound)");
    }
    fail("an unknown markup declaration");
}

std::size_t XmlScanner::scanName(std::size_t at) const {
    // Returns at itself when no name starts there. A name reaching end_ may go on in unread bytes;
    // callers then meet end_ and answer NeedMore.
    if (at >= end_ || (kName[static_cast<unsigned char>(buffer_[at])] & 1) == 0) {
        return at;
    }
    ++at;
    while (at < end_ && (kName[static_cast<unsigned char>(buffer_[at])] & 2) != 0) {
        ++at;
    }
    return at;
}

void XmlScanner::openElement(std::string_view name) {
    // Only one root: once it has closed, no element may open at the top level.
    if (openStarts_.empty() && rootSeen_) {
        fail("a second root element <" + std::string(name) + ">");
    }
    if (openStarts_.size() >= kMaxXmlDepth) {
        fail("elements nested more than " + std::to_string(kMaxXmlDepth) + " deep");
    }
    rootSeen_ = true;
    // openStarts_ holds the offset in openNames_ where this name begins; end tags compare the
    // substring from there.
    openStarts_.push_back(openNames_.size());
    openNames_.append(name);
}

XmlScanner::Step XmlScanner::scanStartTag() {
    const char* data = buffer_.data();
    std::size_t at = pos_ + 1;
    const std::size_t nameEnd = scanName(at);
    if (nameEnd == at) {
        if (at >= end_) {
            return Step::NeedMore;
        }
        fail("'<' that starts no element name");
    }
    const std::string_view name(data + at, nameEnd - at);
    at = nameEnd;
    // Cleared on each attempt: after a NeedMore the tag is read again from pos_, and views from
    // the last attempt may point into bytes a refill moved.
    attributes_.clear();
    for (;;) {
        const std::size_t blanksFrom = at;
        while (at < end_ && isBlank(data[at])) {
            ++at;
        }
        if (at >= end_) {
            return Step::NeedMore;
        }
        const char c = data[at];
        if (c == '>' || c == '/') {
            bool selfClosing = false;
            if (c == '/') {
                if (at + 1 >= end_) {
                    return Step::NeedMore;
                }
                if (data[at + 1] != '>') {
                    fail("'/' not followed by '>' in the tag <" + std::string(name) + ">");
                }
                selfClosing = true;
                ++at;
            }
            // Nothing is opened until the whole tag has been read, so a NeedMore above leaves the
            // nesting unchanged.
            openElement(name);
            given_ = attributes_;
            // Like the attribute views, the name points into the buffer,
            // which stays put until the next refill.
            name_ = name;
            closeSelf_ = selfClosing;
            pos_ = at + 1;
            return Step::Ok;
        }
        // An attribute right after a value, as in a="1"b="2", has no blank before it and is
        // refused.
        if (at == blanksFrom) {
            fail("attributes of <" + std::string(name) + "> not separated by blanks");
        }
        const std::size_t attrEnd = scanName(at);
        if (attrEnd == at) {
            fail("an unexpected character in the tag <" + std::string(name) + ">");
        }
        const std::string_view attrName(data + at, attrEnd - at);
        at = attrEnd;
        while (at < end_ && isBlank(data[at])) {
            ++at;
        }
        if (at >= end_) {
            return Step::NeedMore;
        }
        if (data[at] != '=') {
            fail("the attribute " + std::string(attrName) + " of <" + std::string(name) +
                 "> has no value");
        }
        ++at;
        while (at < end_ && isBlank(data[at])) {
            ++at;
        }
        if (at >= end_) {
            return Step::NeedMore;
        }
        const char quote = data[at];
        if (quote != '"' && quote != '\'') {
            fail("the value of the attribute " + std::string(attrName) + " is not quoted");
        }
        ++at;
        const char* valueBegin = data + at;
        // The value ends at the first matching quote; the other kind of quote may stand inside it.
        const char* close = static_cast<const char*>(std::memchr(valueBegin, quote, end_ - at));
        if (close == nullptr) {
            return Step::NeedMore;
        }
        bool plain = true;
        for (const char* p = valueBegin; p < close; ++p) {
            const char v = *p;
            if (v == '<') {
                fail("'<' inside the value of the attribute " + std::string(attrName));
            }
            // Values with a reference, a tab, a newline or a carriage return go through decode;
            // the others stay views into the buffer.
            if (v == '&' || v == '\n' || v == '\t' || v == '\r') {
                plain = false;
            }
        }
        std::string_view value(valueBegin, static_cast<std::size_t>(close - valueBegin));
        if (!plain) {
            // Each decoded value gets its own string in a deque, so adding one does not move the
            // strings earlier views point into; decodedUsed_ counts those in use.
            if (decodedUsed_ == decodedValues_.size()) {
                decodedValues_.emplace_back();
            }
            std::string& out = decodedValues_[decodedUsed_++];
            out.clear();
            decode(out, valueBegin, close, true);
            value = out;
        }
        if (attributes_.size() >= kMaxXmlAttributes) {
            fail("more than " + std::to_string(kMaxXmlAttributes) + " attributes in the tag <" +
                 std::string(name) + ">");
        }
        attributes_.push_back(Attribute{attrName, value});
        // Reading goes on just past the closing quote.
        at = static_cast<std::size_t>(close - data) + 1;
    }
}

XmlScanner::Step XmlScanner::scanEndTag() {
    const char* data = buffer_.data();
    const std::size_t at = pos_ + 2;
    const std::size_t nameEnd = scanName(at);
    std::size_t close = nameEnd;
    // Blanks may stand between the name and '>', as in </a >.
    while (close < end_ && isBlank(data[close])) {
        ++close;
    }
    if (close >= end_) {
        return Step::NeedMore;
    }
    const std::string_view name(data + at, nameEnd - at);
    // An empty name fails here too, as in "</>".
    if (nameEnd == at || data[close] != '>') {
        fail("a malformed end tag");
    }
    if (openStarts_.empty()) {
        fail("the end tag </" + std::string(name) + "> closes no element");
    }
    const std::string_view open = std::string_view(openNames_).substr(openStarts_.back());
    // Only the innermost open element may be closed: <a><b></a> fails at </a>.
    if (open != name) {
        fail("the end tag </" + std::string(name) + "> does not close <" + std::string(open) + ">");
    }
    name_ = name;
    // The name stays in openNames_ until the next call pops it; name_ itself points into the
    // buffer.
    popPending_ = true;
    pos_ = close + 1;
    return Step::Ok;
}

std::optional<XmlScanner::PlainShape> XmlScanner::PlainShape::of(std::string_view name,
                                                                 std::string_view child) {
    if (!isName(name) || !isName(child)) {
        return std::nullopt;
    }
    PlainShape shape;
    // open_ has no '>', so attributes or "/>" may follow it; the other three are whole tags
    // matched byte for byte.
    shape.open_ = "<" + std::string(name);
    shape.close_ = "</" + std::string(name) + ">";
    shape.childOpen_ = "<" + std::string(child) + ">";
    shape.childClose_ = "</" + std::string(child) + ">";
    return shape;
}

std::uint16_t XmlScanner::numberName(std::string_view name) {
    // A linear search over at most kPlainNames names; the recentNames_ cache keeps most lookups
    // away from it.
    for (std::size_t i = 0; i < plainNames_.size(); ++i) {
        if (plainNames_[i] == name) {
            return static_cast<std::uint16_t>(i);
        }
    }
    // Once kPlainNames names are numbered, a new name gets kNoNameId: its attribute is still read,
    // but not cached.
    if (plainNames_.size() == kPlainNames) {
        return kNoNameId;
    }
    plainNames_.emplace_back(name);
    return static_cast<std::uint16_t>(plainNames_.size() - 1);
}

bool XmlScanner::plainElement(const PlainShape& shape, PlainElement& out) {
    // A pending End of <x/> must come from next() first.
    if (closeSelf_) {
        return false;
    }
    // This path bypasses next(), so it drops the name of the last End itself.
    if (popPending_) {
        popPending_ = false;
        openNames_.resize(openStarts_.back());
        openStarts_.pop_back();
    }
    // Outside the root, or where the element and its child would nest too
    // deep, next() has the checks to make.
    const std::size_t depthLeft = kMaxXmlDepth - std::min(openStarts_.size(), kMaxXmlDepth);
    // The element takes one level of nesting and its child a second; with no level left, or
    // outside the root, next() reports the error.
    if (openStarts_.empty() || depthLeft == 0) {
        return false;
    }
    const char* const data = buffer_.data();
    const char* const end = data + end_;
    const char* p = data + pos_;
    // Leading blanks are skipped; when the element is taken they are consumed with it and give no
    // Text event.
    while (p < end && isBlank(*p)) {
        ++p;
    }
    if (!startsWith(p, end, shape.open_)) {
        return false;
    }
    const char* const nameAt = p + 1;
    p += shape.open_.size();
    std::size_t count = 0;
    bool selfClosing = false;
    for (;;) {
        // An element cut off by the buffer end is left to next(), which refills.
        if (p == end) {
            return false;
        }
        if (*p == '>') {
            ++p;
            break;
        }
        if (*p == '/') {
            if (end - p < 2 || p[1] != '>') {
                return false;
            }
            selfClosing = true;
            p += 2;
            break;
        }
        // ' ' name '=' '"' value '"'
        if (*p != ' ' || count == kPlainAttributes) {
            return false;
        }
        ++p;
        const char* const attrAt = p;
        // Cells in a row mostly name the same attributes in the same order:
        // a name met lately at this place needs only a comparison.
        std::uint16_t id = kNoNameId;
        // The ways at this attribute place are tried in order; a hit needs the known name followed
        // by '=', so "a" does not match "ab=". The size check keeps p[known.size()] inside the
        // buffer.
        for (const std::uint16_t way : recentNames_[count]) {
            if (way == kNoNameId) {
                break;
            }
            const std::string& known = plainNames_[way];
            if (static_cast<std::size_t>(end - p) > known.size() &&
                sameBytes(p, known.data(), known.size()) && p[known.size()] == '=') {
                id = way;
                p += known.size();
                break;
            }
        }
        // On a miss the name is scanned and numbered, and the new id replaces the ways at this
        // place in turn, oldest first.
        if (id == kNoNameId) {
            if (p == end || (kName[static_cast<unsigned char>(*p)] & 1) == 0) {
                return false;
            }
            ++p;
            while (p < end && (kName[static_cast<unsigned char>(*p)] & 2) != 0) {
                ++p;
            }
            id = numberName(std::string_view(attrAt, static_cast<std::size_t>(p - attrAt)));
            if (id != kNoNameId) {
                recentNames_[count][nextWay_[count]] = id;
                nextWay_[count] = static_cast<std::uint8_t>((nextWay_[count] + 1) % kWays);
            }
        }
        const auto attrSize = static_cast<std::size_t>(p - attrAt);
        // Only =" may follow the name, with no blanks; any name beginning with xmlns is left to
        // next().
        if (end - p < 2 || p[0] != '=' || p[1] != '"' ||
            (attrSize >= 5 && std::memcmp(attrAt, "xmlns", 5) == 0)) {
            return false;
        }
        p += 2;
        const char* const valueAt = p;
        // The value must end at a double quote; a '<', a reference or a blank that would need
        // decoding stops the search first and leaves the element to next().
        p = findStop<'"', '<', '&', '\n', '\t', '\r'>(p, end);
        if (p == end || *p != '"') {
            return false;
        }
        plainAttributes_[count++] =
            Attribute{std::string_view(attrAt, attrSize),
                      std::string_view(valueAt, static_cast<std::size_t>(p - valueAt)), id};
        ++p;
    }
    out = PlainElement{};
    if (!selfClosing) {
        // The child must follow '>' directly; blank content or any other child fails the close_
        // check below and goes to next().
        if (startsWith(p, end, shape.childOpen_)) {
            // With one level left the child would nest too deep.
            if (depthLeft < 2) {
                return false;
            }
            p += shape.childOpen_.size();
            const char* const textAt = p;
            p = findStop<'<', '&', '\r'>(p, end);
            if (!startsWith(p, end, shape.childClose_)) {
                return false;
            }
            out.hasChild = true;
            out.text = std::string_view(textAt, static_cast<std::size_t>(p - textAt));
            p += shape.childClose_.size();
        }
        if (!startsWith(p, end, shape.close_)) {
            return false;
        }
        p += shape.close_.size();
    }
    // name_ skips the '<' of open_. The element opens and closes within this call, so openNames_
    // is untouched.
    name_ = std::string_view(nameAt, shape.open_.size() - 1);
    given_ = std::span<const Attribute>(plainAttributes_.data(), count);
    // Nothing was decoded here, so the string slots are free again, as after next().
    decodedUsed_ = 0;
    pos_ = static_cast<std::size_t>(p - data);
    return true;
}

void XmlScanner::decode(std::string& out, const char* begin, const char* end,
                        bool attribute) const {
    // decodeXml reports a failure as non-empty text, which fail() throws with the current offset.
    const std::string problem =
        decodeXml(std::string_view(begin, static_cast<std::size_t>(end - begin)), out,
                  attribute ? XmlDecoding::AttributeValue : XmlDecoding::Text);
    if (!problem.empty()) {
        fail(problem);
    }
}

}  // namespace velmora::ods
