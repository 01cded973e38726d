/*
 * Reads a worksheet part into a SheetData and parses the cell texts it holds. readWorksheet runs a
 * SheetParser, whose run checks the worksheet root and sends sheetData to readRows, mergeCells to
 * readMerges and dimension to a reservation hint, skips other children, then calls finish on the
 * sheet. Rows and cells are placed by their r attribute or, without one, one past the previous.
 * Each cell comes either from the scanner's plainCell shortcut or from readCell's walk of its v
 * and is children; it gets a kind and a style and goes to storeCell.
 */
#include "workbook/xlsx/XlsxSheet.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "workbook/xlsx/XlsxSharedStrings.h"

namespace velmora::xlsx {

using Token = XmlScanner::Token;

namespace {

// Strips only spaces, line feeds, carriage returns and tabs; a text of nothing else comes back
// empty.
std::string_view trim(std::string_view s) {
    while (!s.empty() &&
           (s.front() == ' ' || s.front() == '\n' || s.front() == '\r' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\n' || s.back() == '\r' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

// The value of 1 to `most` decimal digits and nothing else; false for any
// other text.
template <typename T>
bool plainDigits(std::string_view s, std::size_t most, T& value) {
    // The loop has no overflow check: callers pass a `most` whose all-nines value fits T (9 digits
    // for 32 bits, 15 for 64).
    if (s.empty() || s.size() > most) {
        return false;
    }
    T n = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') {
            return false;
        }
        n = static_cast<T>(n * 10 + static_cast<T>(c - '0'));
    }
    value = n;
    return true;
}

template <typename T>
bool parseUnsigned(std::string_view s, T& value) {
    // Nine digits fit any type of 32 bits or more: the common case needs
    // neither the trimming nor from_chars.
    if constexpr (sizeof(T) >= 4) {
        // Falls through for surrounding whitespace, a sign or ten or more digits; digits beyond
        // T's range then fail in from_chars.
        if (plainDigits(s, 9, value)) {
            return true;
        }
    }
    s = trim(s);
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Fails on trailing text ("12a" stops ptr at 'a'), on an empty or all-whitespace text and on a
    // leading '+', which from_chars does not take.
    return ec == std::errc() && ptr == s.data() + s.size() && !s.empty();
}

bool parseNumber(std::string_view s, double& value) {
    // Whole numbers of up to 15 digits are exact as doubles: the value
    // from_chars would give.
    std::uint64_t whole = 0;
    if (plainDigits(s, 15, whole)) {
        value = static_cast<double>(whole);
        return true;
    }
    s = trim(s);
    // from_chars takes a leading '-' but not '+', so one '+' is dropped; a lone "+" leaves an
    // empty text, which fails.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
    }
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && ptr == s.data() + s.size() && !s.empty();
}

// Column letters are base 26 with no zero digit, built right to left: for column 27, c = 28 gives
// 'B', then c = 1 gives 'A', so address(0, 27) is "AB1".
std::string address(std::uint32_t row, std::uint32_t column) {
    std::string s;
    for (std::uint32_t c = column + 1; c > 0; c = (c - 1) / 26) {
        s.insert(s.begin(), static_cast<char>('A' + (c - 1) % 26));
    }
    return s + std::to_string(row + 1);
}

// Day count of a proleptic Gregorian date, with 1970-01-01 as 0. Years start in March, so the leap
// day ends a year; eras are 400-year spans of 146,097 days, floored for negative years; 719,468 is
// the day count from 0000-03-01 to 1970-01-01.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Months from March become 0 to 11, and (153 * month + 2) / 5 sums their 31/30 pattern: 1
    // March gives 0, 1 April gives 31.
    const unsigned doy = (153 * (m + (m > 2 ? static_cast<unsigned>(-3) : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool digitsAt(std::string_view s, std::size_t at, std::size_t n, unsigned& value) {
    if (at + n > s.size()) {
        return false;
    }
    value = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') {
            return false;
        }
        value = value * 10 + static_cast<unsigned>(s[i] - '0');
    }
    return true;
}

// "HH:MM[:SS[.fff]]" from `at` to the end (a trailing Z or offset is ignored:
// cells hold local times).
bool parseTime(std::string_view s, std::size_t at, double& fraction) {
    unsigned h = 0;
    unsigned m = 0;
    unsigned sec = 0;
    // The hour may be 24 and the second 60; a text cut after the hour, or with no colon there,
    // fails.
    if (!digitsAt(s, at, 2, h) || at + 2 >= s.size() || s[at + 2] != ':' ||
        !digitsAt(s, at + 3, 2, m) || h > 24 || m > 59) {
        return false;
    }
    double seconds = 0;
    std::size_t i = at + 5;
    if (i < s.size() && s[i] == ':') {
        if (!digitsAt(s, i + 1, 2, sec) || sec > 60) {
            return false;
        }
        seconds = sec;
        i += 3;
        if (i < s.size() && s[i] == '.') {
            double scale = 0.1;
            // Fraction digits add by place value: ".25" gives 0.2 + 0.05.
            for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
                seconds += (s[i] - '0') * scale;
                scale /= 10;
            }
        }
    }
    // Only the first character after the time is checked; what follows a Z or sign is not read.
    if (i < s.size() && s[i] != 'Z' && s[i] != '+' && s[i] != '-') {
        return false;
    }
    // "13:45:00" gives (46,800 + 2,700) / 86,400 = 0.5729... of a day.
    fraction = (h * 3600.0 + m * 60.0 + seconds) / 86400.0;
    return true;
}

// The common form of a cell address, "AB123": up to three capitals and
// seven digits, inside the grid. False for any other text, which
// parseCellRef() then reads.
inline bool plainCellRef(std::string_view text, CellRef& ref) {
    // "AB123" gives A = 1, then 1 * 26 + 2 = 28, and row 123, so CellRef{122, 27}. Lowercase, a
    // fourth letter, spaces or a sign fail here; three letters can exceed 16,384 (XFD), hence the
    // check.
    std::size_t i = 0;
    std::uint32_t column = 0;
    while (i < text.size() && i < 3 && text[i] >= 'A' && text[i] <= 'Z') {
        column = column * 26 + static_cast<std::uint32_t>(text[i] - 'A' + 1);
        ++i;
    }
    std::uint32_t row = 0;
    if (i == 0 || !plainDigits(text.substr(i), 7, row) || column > 16384 || row == 0 ||
        row > kMaxRows) {
        return false;
    }
    ref = CellRef{row - 1, column - 1};
    return true;
}

}  // namespace

// Up to four letters are folded to capitals, and the row goes through parseUnsigned, which takes
// surrounding whitespace and more digits: "ab12" gives CellRef{11, 27}.
std::optional<CellRef> parseCellRef(std::string_view text) {
    if (CellRef ref{}; plainCellRef(text, ref)) {
        return ref;
    }
    std::size_t i = 0;
    std::uint32_t column = 0;
    while (i < text.size() && i < 4) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        if (c < 'A' || c > 'Z') {
            break;
        }
        column = column * 26 + static_cast<std::uint32_t>(c - 'A' + 1);
        ++i;
    }
    std::uint32_t row = 0;
    // text[i] is read only after parseUnsigned succeeded, so digits follow and the index is inside
    // the text; a '+' or space before the row is refused.
    if (i == 0 || column > 16384 || !parseUnsigned(text.substr(i), row) || row == 0 ||
        row > kMaxRows || text[i] == '+' || text[i] == ' ') {
        return std::nullopt;
    }
    return CellRef{row - 1, column - 1};
}

std::optional<std::uint8_t> errorCode(std::string_view text) {
    struct Entry {
        std::string_view text;
        std::uint8_t code;
    };
    // BIFF codes; the newer errors take the codes the automation server's
    // error values carry (2000 + code).
    static constexpr Entry kErrors[] = {
        {"#NULL!", 0x00},  {"#DIV/0!", 0x07},   {"#VALUE!", 0x0F},   {"#REF!", 0x17},
        {"#NAME?", 0x1D},  {"#NUM!", 0x24},     {"#N/A", 0x2A},      {"#GETTING_DATA", 0x2B},
        {"#SPILL!", 0x2D}, {"#CONNECT!", 0x2E}, {"#BLOCKED!", 0x2F}, {"#UNKNOWN!", 0x30},
        {"#FIELD!", 0x31}, {"#CALC!", 0x32},
    };
    // Exact match after trimming, case included: "#n/a" names no error.
    text = trim(text);
    for (const Entry& e : kErrors) {
        if (e.text == text) {
            return e.code;
        }
    }
    return std::nullopt;
}

std::optional<double> isoDateSerial(std::string_view s, bool date1904) {
    s = trim(s);
    unsigned y = 0;
    unsigned mo = 0;
    unsigned d = 0;
    double fraction = 0;
    if (s.size() >= 10 && s[4] == '-' && s[7] == '-' && digitsAt(s, 0, 4, y) &&
        digitsAt(s, 5, 2, mo) && digitsAt(s, 8, 2, d)) {
        // A day the month does not have (2024-02-31) is no date: counted on
        // it would silently become another one (2 March).
        static constexpr unsigned kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
        // February's 29 in the table is kept only for leap years: 1900-02-29 fails, 2000-02-29
        // passes.
        if (mo < 1 || mo > 12 || d < 1 || d > kMonthDays[mo - 1] || (mo == 2 && d == 29 && !leap)) {
            return std::nullopt;
        }
        // After the ten date characters only 'T' or a space may follow, then a time as parseTime
        // reads it.
        if (s.size() > 10 && (s[10] != 'T' && s[10] != ' ')) {
            return std::nullopt;
        }
        if (s.size() > 10 && !parseTime(s, 11, fraction)) {
            return std::nullopt;
        }
        const std::int64_t days = daysFromCivil(y, mo, d);
        double serial;
        if (date1904) {
            serial = static_cast<double>(days - daysFromCivil(1904, 1, 1));
        } else {
            // Serial 60 is the 29 February 1900 the 1900 system counts.
            serial = static_cast<double>(days - daysFromCivil(1899, 12, 30));
            // Before 1 March 1900 one day is taken off: 1900-01-01 is 2 - 1 = 1, 1900-02-28 is 60
            // - 1 = 59, and 1900-03-01 stays 61. In the 1904 system 1904-01-01 is 0.
            if (days < daysFromCivil(1900, 3, 1)) {
                serial -= 1;
            }
        }
        return serial + fraction;
    }
    // Text with no date part may be a bare time, the fraction of day 0.
    if (parseTime(s, 0, fraction)) {
        return fraction;
    }
    return std::nullopt;
}

namespace {

// Holds the scanner and context by reference, so both must outlive it; value_ and inline_ are
// buffers reused per cell.
class SheetParser {
public:
    SheetParser(XmlScanner& scanner, const SheetContext& context)
        : s_(scanner), c_(context), sheet_(std::make_shared<SheetData>()) {}

    std::shared_ptr<SheetData> run() {
        if (s_.next() != Token::Start || s_.name() != "worksheet") {
            s_.failContent(Cause(CodeErreur::PartieSansFeuille));
        }
        while (s_.nextChild(1)) {
            if (s_.name() == "sheetData") {
                readRows();
            } else if (s_.name() == "mergeCells") {
                readMerges();
            } else if (s_.name() == "dimension") {
                reserveFor(s_.attribute("ref"));
                s_.skipElement();
            } else {
                s_.skipElement();
            }
        }
        while (s_.next() != Token::EndOfDocument) {
        }
        sheet_->finish();
        return sheet_;
    }

private:
    // The cells' room from the extent the worksheet announces ("A1:AZ65000"),
    // up to a bound: only a hint, read or not (the cells count, whatever it
    // says), that spares the copies of a growing array. The bound covers a
    // full 1,048,576-row sheet of 32 columns (512 MB of address space, whose
    // untouched pages cost nothing): a copy of a growing array of such a
    // sheet would hold it twice.
    void reserveFor(std::string_view ref) {
        // 1 << 25 is 33,554,432 cells: 1,048,576 rows times 32 columns.
        constexpr std::uint64_t kMostReserved = 1u << 25;
        const std::size_t colon = ref.find(':');
        const auto first = parseCellRef(ref.substr(0, colon));
        const auto last =
            colon == std::string_view::npos ? first : parseCellRef(ref.substr(colon + 1));
        // An unreadable or reversed range reserves nothing and is no error; a ref without a colon
        // counts one cell.
        if (!first || !last || last->row < first->row || last->column < first->column) {
            return;
        }
        // "A1:AZ65000" gives 65,000 rows times 52 columns = 3,380,000 cells; the 64-bit product
        // cannot overflow on a grid of 2^34 cells.
        const std::uint64_t cells =
            std::uint64_t{last->row - first->row + 1} * (last->column - first->column + 1);
        sheet_->reserve(static_cast<std::size_t>(std::min(cells, kMostReserved)));
    }

    void readRows() {
        const std::size_t level = s_.depth();
        // From -1, a first row without r is row 0; a later one is one past whichever row came
        // last, even when r went back.
        std::int64_t lastRow = -1;
        while (s_.nextChild(level)) {
            if (s_.name() != "row") {
                s_.skipElement();
                continue;
            }
            bool hasR = false;
            const std::string_view r = s_.attribute("r", &hasR);
            std::uint32_t row = 0;
            if (hasR) {
                // r is 1-based, within 1..1,048,576; made 0-based below.
                if (!parseUnsigned(r, row) || row == 0 || row > kMaxRows) {
                    s_.failContent("a row numbered \"" + std::string(r) +
                                   "\", outside the 1,048,576 rows of a worksheet");
                }
                row -= 1;
            } else {
                if (lastRow + 1 >= kMaxRows) {
                    s_.failContent(Cause(CodeErreur::LignesMax));
                }
                row = static_cast<std::uint32_t>(lastRow + 1);
            }
            lastRow = row;
            readRow(row);
        }
    }

    void readRow(std::uint32_t row) {
        const std::size_t level = s_.depth();
        std::int64_t lastColumn = -1;
        XmlScanner::PlainCell plain;
        for (;;) {
            // When plainCell succeeds, plain holds the cell's r, t, s and v texts and the cell's
            // element is neither walked nor skipped; otherwise nextChild moves on and non-c
            // children are skipped.
            const bool isPlain = s_.plainCell(plain);
            if (!isPlain) {
                if (!s_.nextChild(level)) {
                    break;
                }
                if (s_.name() != "c") {
                    s_.skipElement();
                    continue;
                }
            }
            // plain is reused between cells; for a cell that is not plain, the attribute call
            // overwrites hasR.
            bool hasR = plain.hasR;
            const std::string_view r = isPlain ? plain.r : s_.attribute("r", &hasR);
            std::uint32_t cellRow = row;
            std::uint32_t column = 0;
            // A cell's own address wins over the row, so cellRow may differ from `row`.
            if (hasR) {
                CellRef ref{};
                if (!plainCellRef(r, ref)) {
                    const auto other = parseCellRef(r);
                    if (!other) {
                        s_.failContent("a cell at \"" + std::string(r) +
                                       "\", which is no cell address");
                    }
                    ref = *other;
                }
                cellRow = ref.row;
                column = ref.column;
            } else {
                // Without r, a cell takes the column after the previous one in this row, column 0
                // first.
                if (lastColumn + 1 >= 16384) {
                    s_.failContent(Cause(CodeErreur::CellulesLigneMax));
                }
                column = static_cast<std::uint32_t>(lastColumn + 1);
            }
            lastColumn = column;
            // Dropped columns still set lastColumn; only a cell reached through nextChild has an
            // element left to skip.
            if (column >= kColumnsKept) {
                if (!isPlain) {
                    s_.skipElement();
                }
                continue;
            }
            if (isPlain) {
                const auto at = static_cast<std::uint16_t>(column);
                const char kind = cellKind(cellRow, at, plain.t);
                const std::uint32_t style = cellStyle(cellRow, at, plain.s);
                // A plain cell counts as having its v text as value and no inline text.
                storeCell(cellRow, at, kind, style, true, false, plain.v);
            } else {
                readCell(cellRow, static_cast<std::uint16_t>(column));
            }
        }
    }

    // The kind of a cell from its raw t attribute: n, s, f (formula text),
    // i (inline), b, e or d.
    char cellKind(std::uint32_t row, std::uint16_t column, std::string_view type) const {
        if (type.empty() || type == "n") {
            return 'n';
        }
        if (type == "s") {
            return 's';
        }
        if (type == "str") {
            return 'f';
        }
        if (type == "inlineStr") {
            return 'i';
        }
        if (type == "b") {
            return 'b';
        }
        if (type == "e") {
            return 'e';
        }
        if (type == "d") {
            return 'd';
        }
        s_.failContent("cell " + address(row, column) + " has the unknown type \"" +
                       std::string(type) + "\"");
    }

    std::uint32_t cellStyle(std::uint32_t row, std::uint16_t column,
                            std::string_view styleText) const {
        // A cell without s takes style 0.
        std::uint32_t style = 0;
        if (!styleText.empty() && !parseUnsigned(styleText, style)) {
            s_.failContent("cell " + address(row, column) + " has the style \"" +
                           std::string(styleText) + "\"");
        }
        return style;
    }

    void readCell(std::uint32_t row, std::uint16_t column) {
        const char kind = cellKind(row, column, s_.attribute("t"));
        const std::uint32_t style = cellStyle(row, column, s_.attribute("s"));
        bool hasValue = false;
        bool hasInline = false;
        // readValue and readStringItem append, so several v or is children have their texts
        // joined.
        value_.clear();
        inline_.clear();
        const std::size_t level = s_.depth();
        while (s_.nextChild(level)) {
            if (s_.name() == "v") {
                hasValue = true;
                readValue();
            } else if (s_.name() == "is") {
                hasInline = true;
                readStringItem(s_, inline_);
            } else {
                s_.skipElement();  // formulas, extensions
            }
        }
        storeCell(row, column, kind, style, hasValue, hasInline, value_);
    }

    // One cell of a known kind and style from, when it has them, its <v>
    // text `value` (decoded but for the _xHHHH_ escapes) and its inline text
    // in inline_.
    void storeCell(std::uint32_t row, std::uint16_t column, char kind, std::uint32_t style,
                   bool hasValue, bool hasInline, std::string_view value) {
        // An inline cell prefers its is text, then its v text with escapes decoded; with neither,
        // nothing is stored.
        if (kind == 'i') {
            if (hasInline) {
                sheet_->addText(row, column, c_.strings->add(inline_));
            } else if (hasValue) {
                sheet_->addText(row, column, c_.strings->add(unescaped(value)));
            }
            return;
        }
        if (!hasValue) {
            return;  // a cell that carries only a format
        }
        switch (kind) {
            case 'n': {
                if (trim(value).empty()) {
                    return;
                }
                double number = 0;
                if (!parseNumber(value, number)) {
                    bad(row, column, value, "a number");
                }
                // formatKinds gives the number's kind for the style when it covers the index;
                // otherwise plain Number (style 5 of a 3-entry table gives Number).
                const auto* kinds = c_.formatKinds;
                const SheetData::Kind k = kinds != nullptr && style < kinds->size()
                                              ? (*kinds)[style]
                                              : SheetData::Kind::Number;
                sheet_->addNumber(row, column, k, number);
                return;
            }
            case 's': {
                std::uint32_t index = 0;
                if (!parseUnsigned(value, index)) {
                    bad(row, column, value, "a shared-string index");
                }
                // With no table the count is 0, so any s cell stops the read; the stored text is
                // the pool id the table holds.
                const std::size_t count =
                    c_.sharedStrings != nullptr ? c_.sharedStrings->size() : 0;
                if (index >= count) {
                    s_.failContent("cell " + address(row, column) + " refers to shared string " +
                                   std::to_string(index) + ", but the shared-string table holds " +
                                   std::to_string(count));
                }
                sheet_->addText(row, column, (*c_.sharedStrings)[index]);
                return;
            }
            case 'f':
                sheet_->addText(row, column, c_.strings->add(unescaped(value)));
                return;
            case 'b': {
                const std::string_view v = trim(value);
                if (v == "1" || v == "true") {
                    sheet_->addBoolean(row, column, true);
                } else if (v == "0" || v == "false") {
                    sheet_->addBoolean(row, column, false);
                } else {
                    bad(row, column, value, "a boolean");
                }
                return;
            }
            case 'e': {
                // An error this reader does not know reads as #VALUE!.
                sheet_->addError(row, column, errorCode(value).value_or(0x0F));
                return;
            }
            case 'd': {
                if (trim(value).empty()) {
                    return;
                }
                const auto serial = isoDateSerial(value, c_.date1904);
                if (!serial) {
                    bad(row, column, value, "an ISO 8601 date");
                }
                sheet_->addNumber(row, column, SheetData::Kind::Date, *serial);
                return;
            }
            default:
                return;
        }
    }

    // After <v>: its text into value_, up to </v>.
    void readValue() {
        std::string_view plain;
        // The shortcut serves a v of bare text; otherwise the walk appends each text token, skips
        // nested elements and returns at the End below the v's depth.
        if (s_.textUpToEnd(plain)) {
            s_.appendText(value_);
            return;
        }
        const std::size_t level = s_.depth();
        for (;;) {
            const Token t = s_.next();
            if (t == Token::End && s_.depth() < level) {
                return;
            }
            if (t == Token::Text) {
                s_.appendText(value_);
            } else if (t == Token::Start) {
                s_.skipElement();
            }
        }
    }

    // The text with its _xHHHH_ escapes replaced.
    const std::string& unescaped(std::string_view value) {
        // readCell passes value_ itself, decoded in place; other text, such as a plain cell's v,
        // is copied in first. The result lives in value_, so it must be used before the next cell
        // clears it.
        if (value.data() != value_.data()) {
            value_.assign(value);
        }
        XmlScanner::decodeEscapes(value_);
        return value_;
    }

    [[noreturn]] void bad(std::uint32_t row, std::uint16_t column, std::string_view value,
                          const char* expected) {
        s_.failContent("cell " + address(row, column) + " holds \"" +
                       std::string(value.substr(0, 40)) + "\" where " + expected + " is expected");
    }

    void readMerges() {
        const std::size_t level = s_.depth();
        while (s_.nextChild(level)) {
            if (s_.name() == "mergeCell") {
                const std::string_view ref = s_.attribute("ref");
                const std::size_t colon = ref.find(':');
                const auto first = parseCellRef(ref.substr(0, colon));
                const auto last =
                    colon == std::string_view::npos ? first : parseCellRef(ref.substr(colon + 1));
                // A ref with no colon gives one cell; min and max order the corners, so "C3:A1"
                // merges A1:C3.
                if (!first || !last) {
                    s_.failContent("a merged area \"" + std::string(ref) +
                                   "\" that is no range of cells");
                }
                if (!sheet_->addMergedArea(MergedArea{
                        std::min(first->row, last->row), std::max(first->row, last->row),
                        static_cast<std::uint16_t>(std::min(first->column, last->column)),
                        static_cast<std::uint16_t>(std::max(first->column, last->column))})) {
                    s_.failContent(SheetData::mergedAreaLimit());
                }
            }
            // Every child is skipped once read, mergeCell too, since only its ref is used.
            s_.skipElement();
        }
    }

    XmlScanner& s_;
    const SheetContext& c_;
    std::shared_ptr<SheetData> sheet_;
    std::string value_;
    std::string inline_;
};

}  // namespace

std::shared_ptr<SheetData> readWorksheet(XmlScanner& scanner, const SheetContext& context) {
    return SheetParser(scanner, context).run();
}

}  // namespace velmora::xlsx
