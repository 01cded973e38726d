#pragma once

// The parser behind readContent, shared by the files that implement it:
// OdsContent.cpp (tables, rows and cells) and OdsStyleElements.cpp (namespace
// declarations, styles and columns).
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/WorkbookData.h"
#include "workbook/ods/OdsCell.h"
#include "workbook/ods/OdsStyles.h"
#include "workbook/ods/XmlScanner.h"

namespace velmora::ods::detail {

// The grid of the spreadsheet application.
constexpr std::uint64_t kMaxRows = 1048576;
constexpr std::uint64_t kMaxColumns = 16384;
// Repeated copies of a cell are kept across the whole grid (the command line
// reads whole worksheets), within kMaxRepeatedCells.
constexpr std::uint64_t kRepeatColumns = kMaxColumns;
// Copies made by repetition (a short element can stand for a million cells).
constexpr std::uint64_t kMaxRepeatedCells = 1u << 24;
// A cell text is read whole up to this many bytes (the .xlsx reader's bound
// on one text) and refused past it, never cut.
constexpr std::size_t kMaxCellText = std::size_t{256} << 20;
// Blanks written as counts (text:s text:c="N"), over the whole workbook: a
// few bytes can stand for millions of them.
constexpr std::uint64_t kMaxCountedBlanks = std::uint64_t{64} << 20;
// A table's cells are given room once this many are read, for as many as
// the rest of the part foretells, at most kMostReserved (128 MB).
constexpr std::size_t kCellsBeforeReserving = 4096;
constexpr std::uint64_t kMostReserved = std::uint64_t{1} << 23;

enum class Ns : std::uint8_t { Other, Office, Table, Text, Style, Calcext, Number };

Ns namespaceOf(std::string_view uri);

// A repeat or span count: a positive integer, at most 2^31 (larger ones are
// clamped; the grid ends long before). Anything else counts as 1.
std::uint64_t countOf(std::string_view v);

struct PendingCell {
    std::uint16_t column;
    SheetData::Kind kind;
    std::uint8_t small;
    std::uint32_t text;
    double number;
};

struct PendingMerge {
    std::uint64_t column;
    std::uint64_t columns;
    std::uint64_t rows;
};

class ContentParser {
public:
    ContentParser(ByteSource& source, const std::string& label, const std::string& part,
                  OdsStyles& styles, bool stylesOnly)
        : xml_(source, label, part),
          part_(part),
          styles_(styles),
          stylesOnly_(stylesOnly),
          partSize_(source.sizeHint()) {
        book_.fileName = label;
        book_.datesBeforeOrigin = true;
        book_.codePage = 65001;
        // The usual prefixes, for parts that use them without declaring them.
        prefixes_ = {{"table", Ns::Table},     {"text", Ns::Text},   {"office", Ns::Office},
                     {"calcext", Ns::Calcext}, {"style", Ns::Style}, {"number", Ns::Number}};
    }

    WorkbookData run();

private:
    struct Prefix {
        Prefix(std::string n, Ns s) : name(std::move(n)), ns(s), key(keyOf(name)) {}
        std::string name;
        Ns ns;
        std::uint64_t key;  // keyOf(name)
    };
    struct QName {
        Ns ns;
        std::string_view local;
    };
    // The first eight bytes of a prefix, told apart in one comparison.
    static std::uint64_t keyOf(std::string_view prefix) {
        std::uint64_t key = 0;
        for (std::size_t i = 0; i < prefix.size() && i < 8; ++i) {
            key |= std::uint64_t{static_cast<unsigned char>(prefix[i])} << (8 * i);
        }
        return key;
    }

    QName resolve(std::string_view qname) const {
        std::uint64_t key = 0;
        std::size_t colon = 0;
        if (std::endian::native == std::endian::little && qname.size() >= 8) {
            // The first ':' among the first eight bytes, all at once.
            std::uint64_t word = 0;
            std::memcpy(&word, qname.data(), 8);
            const std::uint64_t x = word ^ 0x3a3a3a3a3a3a3a3aull;
            const std::uint64_t colons = (x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull;
            if (colons != 0) {
                colon = static_cast<std::size_t>(std::countr_zero(colons)) / 8;
                key = colon == 0 ? 0 : word & (~std::uint64_t{0} >> (64 - 8 * colon));
                return lookUp(qname, colon, key);
            }
        }
        for (; colon < qname.size() && qname[colon] != ':'; ++colon) {
            if (colon < 8) {
                key |= std::uint64_t{static_cast<unsigned char>(qname[colon])} << (8 * colon);
            }
        }
        if (colon == qname.size()) {
            return {defaultNs_, qname};
        }
        return lookUp(qname, colon, key);
    }
    QName lookUp(std::string_view qname, std::size_t colon, std::uint64_t key) const {
        for (const Prefix& p : prefixes_) {
            if (p.key == key && p.name.size() == colon &&
                (colon <= 8 || std::memcmp(p.name.data() + 8, qname.data() + 8, colon - 8) == 0)) {
                return {p.ns, qname.substr(colon + 1)};
            }
        }
        return {Ns::Other, qname.substr(colon + 1)};
    }
    void declareNamespaces();
    void onStart();
    void onEnd();
    void onText();
    void startStyle(const QName& q);
    void startColumn();
    void startTable();
    void endTable();
    void startRow();
    void endRow();
    void reserveCells();
    // What an attribute of a table:table-cell gives.
    enum class CellAttribute : std::uint8_t {
        Unknown,  // not worked out yet
        Other,
        ColumnsRepeated,
        ColumnsSpanned,
        RowsSpanned,
        Formula,
        StyleName,
        ValueType,
        Value,
        DateValue,
        TimeValue,
        BooleanValue,
        StringValue,
        CalcValueType,
    };
    CellAttribute cellAttributeOf(const XmlScanner::Attribute& a);
    void startCell(bool covered);
    bool plainCell();
    void spellPlainShape();
    void endCell();
    void startInCell(const QName& q);
    void appendToCell(std::string_view text);
    void countRepeated(std::uint64_t copies);
    std::uint32_t textId(std::string_view text);

    XmlScanner xml_;
    std::string part_;
    OdsStyles& styles_;
    bool stylesOnly_;
    WorkbookData book_;
    std::vector<Prefix> prefixes_;
    Ns defaultNs_ = Ns::Other;

    std::size_t depth_ = 0;
    std::size_t skipFrom_ = 0;  // above 0: inside an element left unread
    std::size_t spreadsheetDepth_ = 0;
    std::size_t stylesDepth_ = 0;
    std::string styleName_;
    bool tableStyle_ = false;
    std::string dataStyleName_;
    std::size_t dataStyleDepth_ = 0;
    std::size_t styleTextDepth_ = 0;  // inside a data style's literal text

    std::size_t tableDepth_ = 0;
    std::string tableName_;
    std::string tableStyleName_;
    std::shared_ptr<SheetData> sheet_;
    std::uint64_t row_ = 0;
    std::uint64_t partSize_;       // 0 when not known
    std::uint64_t tableFrom_ = 0;  // where the table's rows start in the part
    bool cellsReserved_ = false;
    // Default cell style of each column: 0 none, else 1 + index in the names.
    std::vector<std::uint32_t> columnStyles_;
    std::vector<std::string> columnStyleNames_;

    std::size_t rowDepth_ = 0;
    std::uint64_t rowRepeat_ = 1;
    std::uint64_t column_ = 0;
    std::vector<PendingCell> rowCells_;
    std::vector<PendingMerge> rowMerges_;

    std::size_t cellDepth_ = 0;
    bool covered_ = false;
    std::uint64_t cellRepeat_ = 1;
    std::uint64_t columnsSpanned_ = 1;
    std::uint64_t rowsSpanned_ = 1;
    CellFacts facts_;
    bool wantText_ = false;
    std::string stringValue_;
    std::string text_;
    std::vector<std::size_t> paragraphDepths_;
    // table:table-cell holding text:p as this part spells them, for
    // plainCell(); empty when it cannot be told.
    std::optional<XmlScanner::PlainShape> plainShape_;
    bool plainShapeKnown_ = false;
    // By the scanner's name numbers: what each name gives in a cell, while
    // the prefixes stay as they are.
    std::vector<CellAttribute> cellAttributes_;

    std::uint64_t repeatedCells_ = 0;
    std::uint64_t countedBlanks_ = 0;
    std::optional<std::uint32_t> emptyText_;
};

}  // namespace velmora::ods::detail
