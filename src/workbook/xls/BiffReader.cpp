/*
 * Parses a BIFF5 or BIFF8 workbook stream into WorkbookData. Parser::run first reads the globals:
 * BOF version, code page, date mode, number formats, XF records, the shared string table and the
 * sheet list. It then reads each sheet's substream at the offset its BOUNDSHEET gives. Formats and
 * XFs are reduced to one cell Kind per XF index, and shared texts are stored in book_.strings with
 * their ids in sst_; both must exist before any cell is read. Damage in the globals throws
 * ErreurClasseur, while damage inside a sheet is recorded as that sheet's problem and the cells
 * read so far are kept.
 */
#include "workbook/xls/BiffReader.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>

#include "workbook/ErreurClasseur.h"
#include "workbook/NumberFormats.h"
#include "workbook/TextDecoder.h"
#include "workbook/Utf8.h"
#include "workbook/xls/BiffRecords.h"

namespace velmora {

using namespace biff;

namespace {

enum : std::uint16_t {
    kBof = 0x0809,
    kBof2 = 0x0009,
    kBof3 = 0x0209,
    kBof4 = 0x0409,
    kEof = 0x000A,
    kFilepass = 0x002F,
    kCodepage = 0x0042,
    kDatemode = 0x0022,
    kFormat = 0x041E,
    kXf = 0x00E0,
    kSst = 0x00FC,
    kBoundsheet = 0x0085,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolerr = 0x0205,
    kFormula = 0x0006,
    kString = 0x0207,
    kRk = 0x027E,
    kMulrk = 0x00BD,
    kLabelSst = 0x00FD,
    kRstring = 0x00D6,
    kMergedCells = 0x00E5,
    kDimensions = 0x0200,
};

// Embedded charts nest BOF/EOF pairs inside a worksheet; deeper nesting
// only comes from damaged files.
constexpr int kMaxNesting = 8;

// Only these record types have their CONTINUE parts joined when read inside a sheet, because their
// text may run into them.
bool joinsContinues(std::uint16_t type) {
    return type == kSst || type == kLabel || type == kRstring || type == kString;
}

// With bit 1 set, the upper 30 bits are a signed integer and the signed shift keeps the sign.
// Otherwise they are the top 32 bits of a double whose low 32 bits are zero. Bit 0 then divides by
// 100. For example, 0x193 holds 100 with both bits set, which gives 1.0.
double decodeRk(std::uint32_t rk) {
    double value;
    if ((rk & 0x02U) != 0) {
        value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        const std::uint64_t bits = std::uint64_t{rk & 0xFFFFFFFCU} << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01U) != 0 ? value / 100.0 : value;
}

// "B7" for row 6, column 1 (0-based).
std::string cellAddress(std::uint32_t row, std::uint32_t column) {
    std::string letters;
    // Base-26 letters with no zero digit. Column 27 starts c at 28, giving 'B' and then c = 1
    // giving 'A', so "AB"; column 25 gives just "Z". The row is widened so row 0xFFFFFFFF does not
    // wrap.
    for (std::uint32_t c = column + 1; c > 0; c = (c - 1) / 26) {
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    }
    return letters + std::to_string(std::uint64_t{row} + 1);
}

// Uppercase hex with at least one digit: 0 gives "0x0" and 4096 gives "0x1000".
std::string hexOffset(std::size_t offset) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    do {
        s.insert(s.begin(), digits[offset % 16]);
        offset /= 16;
    } while (offset != 0);
    return "0x" + s;
}

class Parser {
public:
    Parser(const std::uint8_t* data, std::size_t size, const std::string& streamName,
           const std::string& fileName)
        : data_(data), size_(size), streamName_(streamName) {
        book_.fileName = fileName;
        // Code page 1252 applies until a CODEPAGE record sets another one.
        decoder_.setCodePage(1252);
    }

    WorkbookData run();

private:
    [[noreturn]] void fail(Cause cause) const {
        throw ErreurClasseur(book_.fileName, std::move(cause));
    }

    void readGlobals(std::vector<std::pair<std::uint32_t, WorkbookData::Worksheet>>& sheets);
    std::shared_ptr<SheetData> readSheet(std::size_t offset, const std::string& name);
    void readCell(const Record& r, SheetData& sheet);
    // Sizes the sheet's cells from its DIMENSIONS record at `position`.
    void reserveCells(const Record& r, std::size_t position, SheetData& sheet) const;

    // BIFF8 text: character count already read, then flags and characters,
    // continuing over parts. False when the data ends first (out keeps what was read).
    bool readUnicode(PartCursor& c, std::size_t count, std::string& out);
    bool readUnicodeString(PartCursor& c, bool longCount, std::string& out);
    // A cell text (LABEL, RSTRING, STRING) starting at byte `at` of the record.
    std::string cellText(const Record& r, std::size_t at);
    void readSst(const Record& r);

    SheetData::Kind kindOfXf(std::uint16_t xf) const {
        // An XF index past the XF records read counts as a plain number.
        return xf < xfKinds_.size() ? xfKinds_[xf] : SheetData::Kind::Number;
    }
    std::uint32_t emptyText() {
        // The empty text is stored once, on first need, and its id is reused afterwards.
        if (!emptyText_) {
            emptyText_ = book_.strings.add("");
        }
        return *emptyText_;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::string streamName_;
    WorkbookData book_;
    TextDecoder decoder_;
    std::vector<std::uint32_t> sst_;
    std::vector<SheetData::Kind> xfKinds_;
    std::optional<std::uint32_t> emptyText_;
    // Cell of a FORMULA whose text result comes in the next STRING record.
    std::optional<std::pair<std::uint32_t, std::uint16_t>> pendingText_;
    // The name of the worksheet being read, for the faults its cells show.
    std::string sheetName_;
    // The UTF-16 characters of a text so far, kept whole across its parts so
    // that a surrogate pair split by a CONTINUE record joins up again.
    std::vector<std::uint8_t> wide_;
};

// A 0x08 flag announces a 2-byte run count and 0x04 a 4-byte phonetic size; 0x01 means 2-byte
// characters, otherwise 1-byte. UTF-16 bytes gather in wide_ and are converted only when an 8-bit
// stretch follows or the text ends. When the data ends early, what was read is still converted
// before returning false.
bool Parser::readUnicode(PartCursor& c, std::size_t count, std::string& out) {
    std::uint8_t flags = 0;
    if (!c.read(&flags, 1)) {
        return false;
    }
    std::uint16_t runs = 0;
    std::uint32_t extra = 0;
    std::uint8_t buf[4];
    if ((flags & 0x08U) != 0) {
        if (!c.read(buf, 2)) {
            return false;
        }
        runs = u16(buf);
    }
    if ((flags & 0x04U) != 0) {
        if (!c.read(buf, 4)) {
            return false;
        }
        extra = u32(buf);
    }
    bool wide = (flags & 0x01U) != 0;
    std::size_t left = count;
    wide_.clear();
    const auto flushWide = [&] {
        appendUtf16(out, wide_.data(), wide_.size() / 2, false);
        wide_.clear();
    };
    while (left > 0) {
        if (c.leftInPart() == 0) {
            // Characters split over records restart with their width flag.
            if (!c.nextPart()) {
                flushWide();
                return false;
            }
            // The next part is empty: its width flag cannot be read yet, so the loop moves to the
            // part after it.
            if (c.leftInPart() == 0) {
                continue;
            }
            wide = (*c.here() & 0x01U) != 0;
            c.advance(1);
        }
        const std::size_t unit = wide ? 2 : 1;
        const std::size_t available = c.leftInPart() / unit;
        if (available == 0) {
            c.advance(c.leftInPart());  // an odd byte before a split: damaged
            continue;
        }
        const std::size_t take = std::min(available, left);
        if (wide) {
            wide_.insert(wide_.end(), c.here(), c.here() + take * 2);
        } else {
            flushWide();
            TextDecoder::appendLatin1(out, c.here(), take);
        }
        c.advance(take * unit);
        left -= take;
    }
    flushWide();
    // Formatting runs (4 bytes each) and phonetic data follow the characters.
    return c.skip(std::size_t{runs} * 4) && c.skip(extra);
}

// The character count is 16-bit for cell and format texts and 8-bit for sheet names.
bool Parser::readUnicodeString(PartCursor& c, bool longCount, std::string& out) {
    std::uint8_t buf[2] = {0, 0};
    if (!c.read(buf, longCount ? 2 : 1)) {
        return false;
    }
    return readUnicode(c, longCount ? u16(buf) : buf[0], out);
}

// BIFF8 text may cross CONTINUE parts, and a text cut short keeps what was read. Earlier versions
// have a 16-bit count then code-page bytes; the count is clamped to the bytes left, and a record
// too short for the count gives an empty text.
std::string Parser::cellText(const Record& r, std::size_t at) {
    std::string text;
    if (book_.biffVersion == 8) {
        PartCursor c(r.parts, at);
        readUnicodeString(c, true, text);
    } else if (r.size() >= at + 2) {
        const std::size_t count = std::min<std::size_t>(u16(r.data() + at), r.size() - at - 2);
        decoder_.appendCodePage(text, r.data() + at + 2, count);
    }
    return text;
}

// Only the first SST of at least 8 bytes is read, and the unique-text count comes from bytes 4 to
// 7. LABELSST index i reads sst_[i]. Reading stops at the end of the data or at a cut-off text,
// which is still stored.
void Parser::readSst(const Record& r) {
    if (!sst_.empty() || r.size() < 8) {
        return;
    }
    const std::uint32_t unique = u32(r.data() + 4);
    std::size_t bytes = 0;
    for (const Span& s : r.parts) {
        bytes += s.size;
    }
    // Each text takes at least 3 bytes, whatever the count claims.
    sst_.reserve(std::min<std::size_t>(unique, bytes / 3));
    // Latin-1 texts grow when a character passes 0x7F, UTF-16 ones shrink:
    // the record's size is a fair guess of the UTF-8 bytes.
    book_.strings.reserve(sst_.capacity(), bytes);
    PartCursor c(r.parts, 8);
    std::string text;
    for (std::uint32_t i = 0; i < unique && !c.atEnd(); ++i) {
        // Most texts are short ASCII, stored 8-bit without runs or phonetic
        // data and whole within the record: taken as they stand.
        if (c.leftInPart() >= 3) {
            const std::uint8_t* h = c.here();
            const std::size_t count = u16(h);
            // A zero flag byte means 8-bit characters with no runs or phonetic data. The fast path
            // also needs the whole text inside this part and in ASCII, so its bytes are already
            // valid UTF-8.
            if (h[2] == 0 && c.leftInPart() - 3 >= count && isAscii(h + 3, count)) {
                sst_.push_back(book_.strings.add({reinterpret_cast<const char*>(h + 3), count}));
                c.advance(3 + count);
                continue;
            }
        }
        text.clear();
        const bool complete = readUnicodeString(c, true, text);
        sst_.push_back(book_.strings.add(text));
        if (!complete) {
            break;
        }
    }
}

// Reads with CONTINUEs joined until EOF or the end of the data. A cut-off record throws
// EnregistrementTronque with its hex offset. Afterwards every XF is given a Kind in xfKinds_, in
// record order, which is the XF index that cells use.
void Parser::readGlobals(std::vector<std::pair<std::uint32_t, WorkbookData::Worksheet>>& sheets) {
    std::map<std::uint16_t, std::string> formats;
    std::vector<std::uint16_t> xfFormats;
    RecordStream rs(data_, size_, 0);
    Record r;
    try {
        rs.next(r, false);
        if (r.type == kBof2 || r.type == kBof3 || r.type == kBof4) {
            fail(Cause(CodeErreur::VersionBiffAncienne));
        }
        if (r.type != kBof) {
            fail(Cause(CodeErreur::BiffSansBof));
        }
        const std::uint16_t version = r.size() >= 2 ? u16(r.data()) : 0;
        if (version == 0x0600) {
            book_.biffVersion = 8;
        } else if (version == 0x0500) {
            book_.biffVersion = 5;
        } else {
            const bool book = streamName_.size() == 4;  // "Book", against "Workbook"
            book_.biffVersion = book ? 5 : 8;
        }
        const std::uint16_t kind = r.size() >= 4 ? u16(r.data() + 2) : 0x0005;
        if (kind == 0x0010) {
            // A lone worksheet stream without workbook globals.
            sheets.emplace_back(0, WorkbookData::Worksheet{"Sheet1", false, nullptr});
            // Offset 0 is this very BOF, so readSheet reads the whole stream as the one sheet.
            return;
        }
        while (!rs.atEnd()) {
            rs.next(r, true);
            const std::uint8_t* d = r.data();
            const std::size_t n = r.size();
            switch (r.type) {
                // EOF only leaves the switch, reaching the break after it that ends the loop;
                // every other case continues the loop.
                case kEof:
                    break;
                case kFilepass:
                    fail(Cause(CodeErreur::ClasseurChiffre));
                case kCodepage:
                    if (n >= 2) {
                        book_.codePage = u16(d);
                        decoder_.setCodePage(book_.codePage);
                    }
                    continue;
                case kDatemode:
                    if (n >= 2) {
                        book_.date1904 = u16(d) != 0;
                    }
                    continue;
                case kFormat:
                    // The format index is in bytes 0 and 1. A BIFF8 code is a Unicode string at
                    // byte 2; a BIFF5 code has an 8-bit length at byte 2 and code-page characters
                    // from byte 3. A later FORMAT with the same index replaces the earlier one.
                    if (n >= 3) {
                        std::string code;
                        if (book_.biffVersion == 8) {
                            std::vector<Span> part{Span{d, n}};
                            PartCursor c(part, 2);
                            readUnicodeString(c, true, code);
                        } else {
                            decoder_.appendCodePage(code, d + 3,
                                                    std::min<std::size_t>(d[2], n - 3));
                        }
                        formats[u16(d)] = std::move(code);
                    }
                    continue;
                case kXf:
                    if (n >= 4) {
                        xfFormats.push_back(u16(d + 2));
                    }
                    continue;
                case kSst:
                    if (book_.biffVersion == 8) {
                        readSst(r);
                    }
                    continue;
                case kBoundsheet:
                    // Bytes 0 to 3 hold the offset of the sheet's BOF and byte 4 its hidden state.
                    // Only entries with byte 5 at 0 are kept, and the name starts at byte 6 with
                    // an 8-bit count.
                    if (n >= 7 && d[5] == 0) {
                        WorkbookData::Worksheet ws;
                        ws.hidden = d[4] != 0;
                        if (book_.biffVersion == 8) {
                            std::vector<Span> part{Span{d, n}};
                            PartCursor c(part, 6);
                            readUnicodeString(c, false, ws.name);
                        } else {
                            decoder_.appendCodePage(ws.name, d + 7,
                                                    std::min<std::size_t>(d[6], n - 7));
                        }
                        sheets.emplace_back(u32(d), std::move(ws));
                    }
                    continue;
                default:
                    continue;
            }
            break;  // EOF
        }
    } catch (const Truncated& t) {
        fail(Cause(CodeErreur::EnregistrementTronque, {hexOffset(t.offset)}));
    }

    xfKinds_.reserve(xfFormats.size());
    // Caches the Kind per format index, so each format code is classified only once however many
    // XFs share it.
    std::map<std::uint16_t, SheetData::Kind> kinds;
    for (const std::uint16_t f : xfFormats) {
        auto known = kinds.find(f);
        if (known == kinds.end()) {
            NumberKind k = builtinFormatKind(f);
            const auto code = formats.find(f);
            if (code != formats.end()) {
                // Built-in numbers keep their meaning whatever text the
                // writer stored with them; only custom formats are read.
                const NumberKind byCode = formatCodeKind(code->second);
                // Format indexes from 164 up always go by their code. A lower one keeps its
                // built-in kind, except that a built-in Number whose stored code reads as Currency
                // becomes Currency.
                if (f >= 164 || (k == NumberKind::Number && byCode == NumberKind::Currency)) {
                    k = byCode;
                }
            }
            const SheetData::Kind kind = SheetData::kindOf(k);
            known = kinds.emplace(f, kind).first;
        }
        xfKinds_.push_back(known->second);
    }
}

void Parser::readCell(const Record& r, SheetData& sheet) {
    const std::uint8_t* d = r.data();
    const std::size_t n = r.size();
    if (r.type == kMergedCells) {
        if (n >= 2) {
            // The count is clamped to the 8-byte entries actually present. When addMergedArea
            // refuses an area, the limit cause is thrown for the whole workbook.
            const std::size_t count = std::min<std::size_t>(u16(d), (n - 2) / 8);
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint8_t* a = d + 2 + 8 * i;
                if (!sheet.addMergedArea(MergedArea{u16(a), u16(a + 2), u16(a + 4), u16(a + 6)})) {
                    fail(SheetData::mergedAreaLimit());
                }
            }
        }
        return;
    }
    if (r.type == kString) {
        // A STRING record with no text formula waiting is ignored.
        if (pendingText_) {
            sheet.addText(pendingText_->first, pendingText_->second,
                          book_.strings.add(cellText(r, 0)));
            pendingText_.reset();
        }
        return;
    }
    if (n < 6) {
        return;
    }
    const std::uint32_t row = u16(d);
    const std::uint16_t col = u16(d + 2);
    const std::uint16_t xf = u16(d + 4);
    const bool cell = r.type == kNumber || r.type == kRk || r.type == kMulrk || r.type == kLabel ||
                      r.type == kRstring || r.type == kLabelSst || r.type == kBoolerr ||
                      r.type == kFormula;
    // Any cell record ends a waiting text formula, so its value becomes an empty text.
    if (cell && pendingText_) {
        // A text formula whose STRING record never came: an empty text.
        sheet.addText(pendingText_->first, pendingText_->second, emptyText());
        pendingText_.reset();
    }
    switch (r.type) {
        case kNumber:
            if (n >= 14) {
                sheet.addNumber(row, col, kindOfXf(xf), f64(d + 6));
            }
            break;
        case kRk:
            if (n >= 10) {
                sheet.addNumber(row, col, kindOfXf(xf), decodeRk(u32(d + 6)));
            }
            break;
        case kMulrk: {
            // After the row and first column come 6-byte entries of xf and RK. For example, n = 24
            // gives 3 entries; the last 2 bytes are not counted. Columns stop at 0xFFFF.
            const std::size_t count = (n - 6) / 6;
            for (std::size_t i = 0; i < count && col + i <= 0xFFFF; ++i) {
                const std::uint8_t* e = d + 4 + 6 * i;
                sheet.addNumber(row, static_cast<std::uint16_t>(col + i), kindOfXf(u16(e)),
                                decodeRk(u32(e + 2)));
            }
            break;
        }
        case kLabel:
        case kRstring:
            sheet.addText(row, col, book_.strings.add(cellText(r, 6)));
            break;
        case kLabelSst:
            if (n >= 10) {
                const std::uint32_t index = u32(d + 6);
                if (index >= sst_.size()) {
                    // Read as an empty text, two damaged files would compare
                    // equal whatever their texts.
                    sheet.problem = Cause(CodeErreur::TexteHorsTable,
                                          {sheetName_, cellAddress(row, col), std::to_string(index),
                                           std::to_string(sst_.size())});
                    break;
                }
                sheet.addText(row, col, sst_[index]);
            }
            break;
        case kBoolerr:
            if (n >= 8) {
                // A nonzero byte 7 makes byte 6 an error code; otherwise byte 6 is a boolean.
                if (d[7] != 0) {
                    sheet.addError(row, col, d[6]);
                } else {
                    sheet.addBoolean(row, col, d[6] != 0);
                }
            }
            break;
        case kFormula:
            if (n >= 14) {
                // When bytes 12 and 13 are not 0xFFFF, bytes 6 to 13 are a double. Otherwise byte
                // 6 picks the result: 0 is a text in the next STRING record, 1 a boolean at byte
                // 8, 2 an error at byte 8, and 3 an empty text. Any other value adds no cell.
                if (u16(d + 12) != 0xFFFF) {
                    sheet.addNumber(row, col, kindOfXf(xf), f64(d + 6));
                } else if (d[6] == 0) {
                    pendingText_.emplace(row, col);
                } else if (d[6] == 1) {
                    sheet.addBoolean(row, col, d[8] != 0);
                } else if (d[6] == 2) {
                    sheet.addError(row, col, d[8]);
                } else if (d[6] == 3) {
                    sheet.addText(row, col, emptyText());
                }
            }
            break;
        default:
            break;
    }
}

// The cell count is rows times columns, each the end value minus the first, and 0 when reversed.
// For example, 1,000,000 rows by 200 columns with 60,000 bytes left reserves 10,000 cells, not
// 200,000,000.
void Parser::reserveCells(const Record& r, std::size_t position, SheetData& sheet) const {
    const std::uint8_t* d = r.data();
    std::uint64_t rows = 0;
    std::uint64_t columns = 0;
    if (r.size() >= 14) {  // BIFF8: 32-bit rows
        rows = u32(d + 4) > u32(d) ? u32(d + 4) - u32(d) : 0;
        columns = u16(d + 10) > u16(d + 8) ? u16(d + 10) - u16(d + 8) : 0;
    } else if (r.size() >= 10) {
        rows = u16(d + 2) > u16(d) ? u16(d + 2) - u16(d) : 0;
        columns = u16(d + 6) > u16(d + 4) ? u16(d + 6) - u16(d + 4) : 0;
    }
    // The used range may be claimed by a damaged file: a cell takes at
    // least 6 bytes of the records that follow (one entry of a MULRK).
    const std::uint64_t atMost = (size_ - position) / 6;
    sheet.reserve(static_cast<std::size_t>(std::min(rows * columns, atMost)));
}

// Without a BOF at the offset, the sheet is returned empty with FeuilleHorsPlace. depth counts
// nested BOF/EOF pairs, and only records at depth 1 are cells, so embedded charts are skipped. A
// cut-off record keeps the cells read and records FeuilleTronquee.
std::shared_ptr<SheetData> Parser::readSheet(std::size_t offset, const std::string& name) {
    auto sheet = std::make_shared<SheetData>();
    pendingText_.reset();
    sheetName_ = name;
    if (offset + 4 > size_ || u16(data_ + offset) != kBof) {
        sheet->problem = Cause(CodeErreur::FeuilleHorsPlace, {name, hexOffset(offset)});
        return sheet;
    }
    RecordStream rs(data_, size_, offset);
    Record r;
    int depth = 0;
    try {
        while (!rs.atEnd()) {
            // Peek the type so only text records gather their CONTINUEs.
            const std::uint16_t type =
                rs.position() + 2 <= size_ ? u16(data_ + rs.position()) : std::uint16_t{0};
            rs.next(r, joinsContinues(type));
            if (r.type == kBof) {
                if (++depth > kMaxNesting) {
                    sheet->problem =
                        Cause(CodeErreur::FeuilleTropImbriquee, {name, hexOffset(r.offset)});
                    break;
                }
            } else if (r.type == kEof) {
                if (--depth == 0) {
                    break;
                }
            } else if (depth == 1) {
                // Only a DIMENSIONS record seen before any cell reserves space.
                if (r.type == kDimensions && sheet->cellCount() == 0) {
                    reserveCells(r, rs.position(), *sheet);
                }
                readCell(r, *sheet);
                // A problem recorded by readCell, such as a LABELSST index outside the table, ends
                // this sheet.
                if (sheet->problem) {
                    break;
                }
            }
        }
    } catch (const Truncated& t) {
        sheet->problem = Cause(CodeErreur::FeuilleTronquee, {name, hexOffset(t.offset)});
    }
    if (pendingText_) {
        sheet->addText(pendingText_->first, pendingText_->second, emptyText());
        pendingText_.reset();
    }
    // The text formula still waiting above has been closed before finish() runs.
    sheet->finish();
    return sheet;
}

// BOUNDSHEET entries with the same offset share one SheetData that is read only once, while each
// entry keeps its own name and hidden flag. A workbook with no kept sheet fails with
// ClasseurSansFeuille.
WorkbookData Parser::run() {
    std::vector<std::pair<std::uint32_t, WorkbookData::Worksheet>> sheets;
    readGlobals(sheets);
    if (sheets.empty()) {
        fail(Cause(CodeErreur::ClasseurSansFeuille));
    }
    std::map<std::uint32_t, std::shared_ptr<const SheetData>> byOffset;
    for (auto& [offset, ws] : sheets) {
        auto known = byOffset.find(offset);
        if (known == byOffset.end()) {
            known = byOffset.emplace(offset, readSheet(offset, ws.name)).first;
        }
        ws.data = known->second;
        book_.worksheets.push_back(std::move(ws));
    }
    return std::move(book_);
}

}  // namespace

WorkbookData BiffReader::parse(const std::uint8_t* data, std::size_t size,
                               const std::string& streamName, const std::string& fileName) {
    // Each call builds a fresh Parser, so no state carries over from one parse to the next.
    return Parser(data, size, streamName, fileName).run();
}

}  // namespace velmora
