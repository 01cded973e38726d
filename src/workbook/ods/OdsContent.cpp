#include "workbook/ods/OdsContent.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "workbook/ErreurClasseur.h"
#include "workbook/ods/OdsStyles.h"
#include "workbook/ods/OdsValues.h"

namespace velmora::ods {
namespace {

// The grid of the spreadsheet application.
constexpr std::uint64_t kMaxRows = 1048576;
constexpr std::uint64_t kMaxColumns = 16384;
// Repeated copies of a cell are kept only in columns A to AZ, the ones the
// import reads; a lone cell further right is kept as written.
constexpr std::uint64_t kRepeatColumns = 52;
// Copies made by repetition (a short element can stand for a million cells).
constexpr std::uint64_t kMaxRepeatedCells = 1u << 24;
// Blanks and tabs written as counts (text:s text:c="N") fill a cell's text
// up to this many bytes; the spreadsheet application keeps 32,767 characters.
constexpr std::size_t kMaxCellText = 1u << 20;

enum class Ns : std::uint8_t { Other, Office, Table, Text, Style, Calcext, Number };

Ns namespaceOf(std::string_view uri) {
    if (uri == "urn:oasis:names:tc:opendocument:xmlns:office:1.0") {
        return Ns::Office;
    }
    if (uri == "urn:oasis:names:tc:opendocument:xmlns:table:1.0") {
        return Ns::Table;
    }
    if (uri == "urn:oasis:names:tc:opendocument:xmlns:text:1.0") {
        return Ns::Text;
    }
    if (uri == "urn:oasis:names:tc:opendocument:xmlns:style:1.0") {
        return Ns::Style;
    }
    if (uri == "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0") {
        return Ns::Calcext;
    }
    if (uri == "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0") {
        return Ns::Number;
    }
    return Ns::Other;
}

enum class ValueType : std::uint8_t {
    None,
    Float,
    Percentage,
    Currency,
    Date,
    Time,
    Boolean,
    String,
    Other
};

ValueType valueTypeOf(std::string_view v) {
    if (v == "float") {
        return ValueType::Float;
    }
    if (v == "string") {
        return ValueType::String;
    }
    if (v == "percentage") {
        return ValueType::Percentage;
    }
    if (v == "currency") {
        return ValueType::Currency;
    }
    if (v == "date") {
        return ValueType::Date;
    }
    if (v == "time") {
        return ValueType::Time;
    }
    if (v == "boolean") {
        return ValueType::Boolean;
    }
    return v.empty() || v == "void" ? ValueType::None : ValueType::Other;
}

// A repeat or span count: a positive integer, at most 2^31 (larger ones are
// clamped; the grid ends long before). Anything else counts as 1.
std::uint64_t countOf(std::string_view v) {
    std::uint64_t n = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec == std::errc::result_out_of_range) {
        return std::uint64_t{1} << 31;
    }
    if (ec != std::errc{} || end != v.data() + v.size() || n == 0) {
        return 1;
    }
    return std::min<std::uint64_t>(n, std::uint64_t{1} << 31);
}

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
        : xml_(source, label, part), part_(part), styles_(styles), stylesOnly_(stylesOnly) {
        book_.fileName = label;
        book_.codePage = 65001;
        // The usual prefixes, for parts that use them without declaring them.
        prefixes_ = {{"table", Ns::Table},     {"text", Ns::Text},   {"office", Ns::Office},
                     {"calcext", Ns::Calcext}, {"style", Ns::Style}, {"number", Ns::Number}};
    }

    WorkbookData run();

private:
    struct Prefix {
        std::string name;
        Ns ns;
    };
    struct QName {
        Ns ns;
        std::string_view local;
    };

    QName resolve(std::string_view qname) const {
        const auto colon = qname.find(':');
        if (colon == std::string_view::npos) {
            return {defaultNs_, qname};
        }
        const std::string_view prefix = qname.substr(0, colon);
        for (const Prefix& p : prefixes_) {
            if (p.name.size() == prefix.size() &&
                std::memcmp(p.name.data(), prefix.data(), prefix.size()) == 0) {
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
    void startCell(bool covered);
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
    ValueType type_ = ValueType::None;
    StyleKind styleKind_ = StyleKind::Number;
    bool hasNumber_ = false;
    double number_ = 0;
    bool boolean_ = false;
    bool hasFormula_ = false;
    bool calcError_ = false;
    bool hasStringValue_ = false;
    bool wantText_ = false;
    std::string stringValue_;
    std::string text_;
    std::size_t paragraphs_ = 0;
    std::vector<std::size_t> paragraphDepths_;

    std::uint64_t repeatedCells_ = 0;
    std::optional<std::uint32_t> emptyText_;
};

void ContentParser::declareNamespaces() {
    for (const XmlScanner::Attribute& a : xml_.attributes()) {
        if (a.name.size() < 5 || a.name.compare(0, 5, "xmlns") != 0) {
            continue;
        }
        const Ns ns = namespaceOf(a.value);
        if (a.name.size() == 5) {
            defaultNs_ = ns;
            continue;
        }
        if (a.name[5] != ':') {
            continue;
        }
        const std::string_view prefix = a.name.substr(6);
        auto it = std::find_if(prefixes_.begin(), prefixes_.end(),
                               [&](const Prefix& p) { return p.name == prefix; });
        if (it != prefixes_.end()) {
            it->ns = ns;
        } else if (prefixes_.size() < 256) {
            prefixes_.push_back(Prefix{std::string(prefix), ns});
        }
    }
    // The spreadsheet's own prefixes first: they name almost every element.
    std::stable_partition(prefixes_.begin(), prefixes_.end(),
                          [](const Prefix& p) { return p.ns != Ns::Other; });
}

std::uint32_t ContentParser::textId(std::string_view text) {
    if (text.empty()) {
        if (!emptyText_) {
            emptyText_ = book_.strings.add("");
        }
        return *emptyText_;
    }
    return book_.strings.add(text);
}

void ContentParser::countRepeated(std::uint64_t copies) {
    repeatedCells_ += copies;
    if (repeatedCells_ > kMaxRepeatedCells) {
        throw ErreurClasseur(book_.fileName, "the table \"" + tableName_ +
                                                 "\" repeats its cells more than " +
                                                 std::to_string(kMaxRepeatedCells) +
                                                 " times, more than this reader keeps in memory");
    }
}

WorkbookData ContentParser::run() {
    for (;;) {
        switch (xml_.next()) {
            case XmlScanner::Event::Start:
                ++depth_;
                if (skipFrom_ == 0) {
                    onStart();
                }
                break;
            case XmlScanner::Event::End:
                if (skipFrom_ == 0) {
                    onEnd();
                } else if (depth_ == skipFrom_) {
                    skipFrom_ = 0;
                }
                --depth_;
                break;
            case XmlScanner::Event::Text:
                if (skipFrom_ == 0 && !paragraphDepths_.empty()) {
                    onText();
                } else if (skipFrom_ == 0 && styleTextDepth_ != 0) {
                    styles_.noteStyleText(dataStyleName_, xml_.text());
                }
                break;
            case XmlScanner::Event::Done:
                if (book_.worksheets.empty() && !stylesOnly_) {
                    throw ErreurClasseur(
                        book_.fileName,
                        "the workbook holds no worksheet (no table in the part " + part_ + ")");
                }
                return std::move(book_);
        }
    }
}

void ContentParser::onStart() {
    // Namespaces are declared on the root almost always; a declaration
    // further down applies from there on (scopes are not tracked).
    for (const XmlScanner::Attribute& a : xml_.attributes()) {
        if (a.name.size() >= 5 && a.name.compare(0, 5, "xmlns") == 0) {
            declareNamespaces();
            break;
        }
    }
    const QName q = resolve(xml_.name());
    if (cellDepth_ != 0) {
        startInCell(q);
        return;
    }
    if (q.ns == Ns::Table) {
        if (q.local == "table-cell" || q.local == "covered-table-cell") {
            if (rowDepth_ != 0) {
                startCell(q.local[0] == 'c');
            }
        } else if (q.local == "table-row") {
            if (tableDepth_ != 0) {
                if (rowDepth_ != 0) {
                    skipFrom_ = depth_;
                } else {
                    startRow();
                }
            }
        } else if (q.local == "table-column") {
            if (tableDepth_ != 0) {
                startColumn();
            }
        } else if (q.local == "table") {
            if (spreadsheetDepth_ != 0 && tableDepth_ == 0) {
                startTable();
            } else {
                skipFrom_ = depth_;
            }
        } else if (q.local == "null-date") {
            for (const XmlScanner::Attribute& a : xml_.attributes()) {
                const QName an = resolve(a.name);
                if (an.ns == Ns::Table && an.local == "date-value") {
                    const auto days = parseIsoDate(a.value);
                    book_.date1904 = days && *days == kDays1904;
                }
            }
        }
        return;
    }
    if (q.ns == Ns::Office) {
        if (q.local == "spreadsheet") {
            spreadsheetDepth_ = depth_;
        } else if (q.local == "automatic-styles" || q.local == "styles") {
            stylesDepth_ = depth_;
        } else if (q.local == "annotation" || q.local == "forms" || q.local == "scripts" ||
                   q.local == "font-face-decls") {
            skipFrom_ = depth_;
        }
        return;
    }
    if (stylesDepth_ != 0) {
        startStyle(q);
    }
}

void ContentParser::startStyle(const QName& q) {
    const auto attribute = [&](Ns ns, std::string_view local) {
        for (const XmlScanner::Attribute& a : xml_.attributes()) {
            const QName an = resolve(a.name);
            if (an.ns == ns && an.local == local) {
                return a.value;
            }
        }
        return std::string_view{};
    };
    if (q.ns == Ns::Number && q.local.size() > 6 &&
        q.local.substr(q.local.size() - 6) == "-style") {
        const std::string_view kind = q.local.substr(0, q.local.size() - 6);
        StyleKind k = StyleKind::Number;
        if (kind == "date" || kind == "time") {
            k = StyleKind::Date;
        } else if (kind == "currency") {
            k = StyleKind::Currency;
        } else if (kind == "boolean") {
            k = StyleKind::Boolean;
        }
        dataStyleName_.assign(attribute(Ns::Style, "name"));
        dataStyleDepth_ = depth_;
        styles_.addDataStyle(dataStyleName_, k, kind == "text");
        return;
    }
    if (q.ns == Ns::Number && dataStyleDepth_ != 0 &&
        (q.local == "text" || q.local == "currency-symbol")) {
        styleTextDepth_ = depth_;
        return;
    }
    if (q.ns != Ns::Style) {
        return;
    }
    if (q.local == "map" && dataStyleDepth_ != 0 && depth_ == dataStyleDepth_ + 1) {
        styles_.addDataStyleMap(dataStyleName_, attribute(Ns::Style, "apply-style-name"));
    } else if (q.local == "style") {
        const std::string_view family = attribute(Ns::Style, "family");
        styleName_.assign(attribute(Ns::Style, "name"));
        tableStyle_ = family == "table";
        if (family == "table-cell") {
            styles_.addCellStyle(styleName_, attribute(Ns::Style, "parent-style-name"),
                                 attribute(Ns::Style, "data-style-name"));
        }
    } else if (q.local == "table-properties" && tableStyle_ &&
               attribute(Ns::Table, "display") == "false") {
        styles_.hideTableStyle(styleName_);
    }
}

void ContentParser::startColumn() {
    std::uint64_t repeat = 1;
    std::string_view style;
    for (const XmlScanner::Attribute& a : xml_.attributes()) {
        const QName an = resolve(a.name);
        if (an.ns == Ns::Table && an.local == "number-columns-repeated") {
            repeat = countOf(a.value);
        } else if (an.ns == Ns::Table && an.local == "default-cell-style-name") {
            style = a.value;
        }
    }
    const std::size_t first = columnStyles_.size();
    const auto count =
        static_cast<std::size_t>(std::min<std::uint64_t>(repeat, kMaxColumns - first));
    std::uint32_t id = 0;
    if (!style.empty() && count > 0) {
        if (columnStyleNames_.empty() || columnStyleNames_.back() != style) {
            columnStyleNames_.emplace_back(style);
        }
        id = static_cast<std::uint32_t>(columnStyleNames_.size());
    }
    columnStyles_.resize(first + count, id);
}

void ContentParser::onEnd() {
    if (depth_ == cellDepth_) {
        endCell();
    } else if (!paragraphDepths_.empty() && depth_ == paragraphDepths_.back()) {
        paragraphDepths_.pop_back();
    } else if (depth_ == rowDepth_) {
        endRow();
    } else if (depth_ == tableDepth_) {
        endTable();
    } else if (depth_ == spreadsheetDepth_) {
        spreadsheetDepth_ = 0;
    } else if (depth_ == stylesDepth_) {
        stylesDepth_ = 0;
    } else if (depth_ == styleTextDepth_) {
        styleTextDepth_ = 0;
    } else if (depth_ == dataStyleDepth_) {
        dataStyleDepth_ = 0;
    }
}

void ContentParser::onText() {
    if (wantText_) {
        appendToCell(xml_.text());
    }
}

void ContentParser::appendToCell(std::string_view text) {
    if (text_.size() + text.size() > kMaxCellText) {
        text = text.substr(0, kMaxCellText - std::min(kMaxCellText, text_.size()));
    }
    text_.append(text);
}

void ContentParser::startTable() {
    tableDepth_ = depth_;
    tableName_.clear();
    tableStyleName_.clear();
    for (const XmlScanner::Attribute& a : xml_.attributes()) {
        const QName an = resolve(a.name);
        if (an.ns == Ns::Table && an.local == "name") {
            tableName_.assign(a.value);
        } else if (an.ns == Ns::Table && an.local == "style-name") {
            tableStyleName_.assign(a.value);
        }
    }
    sheet_ = std::make_shared<SheetData>();
    row_ = 0;
    columnStyles_.clear();
    columnStyleNames_.clear();
}

void ContentParser::endTable() {
    tableDepth_ = 0;
    sheet_->finish();
    WorkbookData::Worksheet ws;
    ws.name = tableName_;
    ws.hidden = styles_.hidesTable(tableStyleName_);
    ws.data = std::move(sheet_);
    book_.worksheets.push_back(std::move(ws));
}

void ContentParser::startRow() {
    rowDepth_ = depth_;
    rowRepeat_ = 1;
    column_ = 0;
    rowCells_.clear();
    rowMerges_.clear();
    for (const XmlScanner::Attribute& a : xml_.attributes()) {
        const QName an = resolve(a.name);
        if (an.ns == Ns::Table && an.local == "number-rows-repeated") {
            rowRepeat_ = countOf(a.value);
        }
    }
}

void ContentParser::endRow() {
    rowDepth_ = 0;
    const std::uint64_t repeats = std::min(rowRepeat_, kMaxRows - std::min(row_, kMaxRows));
    if (repeats > 1) {
        countRepeated((repeats - 1) * (rowCells_.size() + rowMerges_.size()));
    }
    for (std::uint64_t k = 0; k < repeats && (!rowCells_.empty() || !rowMerges_.empty()); ++k) {
        const auto r = static_cast<std::uint32_t>(row_ + k);
        for (const PendingCell& c : rowCells_) {
            switch (c.kind) {
                case SheetData::Kind::Text:
                    sheet_->addText(r, c.column, c.text);
                    break;
                case SheetData::Kind::Boolean:
                    sheet_->addBoolean(r, c.column, c.small != 0);
                    break;
                case SheetData::Kind::Error:
                    sheet_->addError(r, c.column, c.small);
                    break;
                default:
                    sheet_->addNumber(r, c.column, c.kind, c.number);
                    break;
            }
        }
        for (const PendingMerge& m : rowMerges_) {
            MergedArea area;
            area.firstRow = r;
            area.lastRow = static_cast<std::uint32_t>(std::min(r + m.rows - 1, kMaxRows - 1));
            area.firstColumn = static_cast<std::uint16_t>(m.column);
            area.lastColumn =
                static_cast<std::uint16_t>(std::min(m.column + m.columns - 1, kMaxColumns - 1));
            sheet_->addMergedArea(area);
        }
    }
    row_ = std::min(row_ + rowRepeat_, kMaxRows);
}

void ContentParser::startCell(bool covered) {
    cellDepth_ = depth_;
    covered_ = covered;
    cellRepeat_ = 1;
    columnsSpanned_ = 1;
    rowsSpanned_ = 1;
    type_ = ValueType::None;
    hasNumber_ = false;
    number_ = 0;
    boolean_ = false;
    hasFormula_ = false;
    calcError_ = false;
    hasStringValue_ = false;
    text_.clear();
    paragraphs_ = 0;
    std::string_view value;
    std::string_view cellStyle;
    bool styled = false;
    std::string_view dateValue;
    std::string_view timeValue;
    for (const XmlScanner::Attribute& a : xml_.attributes()) {
        const QName an = resolve(a.name);
        if (an.ns == Ns::Table) {
            if (an.local == "number-columns-repeated") {
                cellRepeat_ = countOf(a.value);
            } else if (an.local == "number-columns-spanned") {
                columnsSpanned_ = countOf(a.value);
            } else if (an.local == "number-rows-spanned") {
                rowsSpanned_ = countOf(a.value);
            } else if (an.local == "formula") {
                hasFormula_ = true;
            } else if (an.local == "style-name") {
                cellStyle = a.value;
                styled = true;
            }
        } else if (an.ns == Ns::Office) {
            if (an.local == "value-type") {
                type_ = valueTypeOf(a.value);
            } else if (an.local == "value") {
                value = a.value;
            } else if (an.local == "date-value") {
                dateValue = a.value;
            } else if (an.local == "time-value") {
                timeValue = a.value;
            } else if (an.local == "boolean-value") {
                boolean_ = a.value == "true" || a.value == "1" || a.value == "TRUE";
            } else if (an.local == "string-value") {
                hasStringValue_ = true;
                stringValue_.assign(a.value);
            }
        } else if (an.ns == Ns::Calcext && an.local == "value-type") {
            calcError_ = a.value == "error";
        }
    }
    std::optional<double> n;
    switch (type_) {
        case ValueType::Float:
        case ValueType::Percentage:
        case ValueType::Currency:
            n = parseNumber(value);
            break;
        case ValueType::Date:
            n = parseIsoDate(dateValue);
            break;
        case ValueType::Time:
            n = parseDuration(timeValue);
            break;
        default:
            break;
    }
    hasNumber_ = n.has_value();
    number_ = n.value_or(0.0);
    styleKind_ = StyleKind::Number;
    if (type_ == ValueType::Float && hasNumber_) {
        // A float shown through a date, currency or truth-value style is one,
        // as an .xls number is through its format.
        if (!styled && column_ < columnStyles_.size() && columnStyles_[column_] != 0) {
            cellStyle = columnStyleNames_[columnStyles_[column_] - 1];
            styled = true;
        }
        if (styled) {
            styleKind_ = styles_.kindOfCellStyle(cellStyle);
        }
    }
    const bool known = hasNumber_ || type_ == ValueType::Boolean ||
                       (type_ == ValueType::String && hasStringValue_);
    wantText_ = !covered_ && (!known || hasFormula_ || calcError_);
}

void ContentParser::startInCell(const QName& q) {
    if (q.ns == Ns::Text) {
        if (q.local == "p" || q.local == "h") {
            if (paragraphs_++ > 0 && wantText_) {
                appendToCell("\n");
            }
            paragraphDepths_.push_back(depth_);
            return;
        }
        if (paragraphDepths_.empty() || !wantText_) {
            return;
        }
        if (q.local == "s") {
            std::uint64_t count = 1;
            for (const XmlScanner::Attribute& a : xml_.attributes()) {
                const QName an = resolve(a.name);
                if (an.ns == Ns::Text && an.local == "c") {
                    count = countOf(a.value);
                }
            }
            const std::size_t room = kMaxCellText - std::min(kMaxCellText, text_.size());
            text_.append(static_cast<std::size_t>(std::min<std::uint64_t>(count, room)), ' ');
        } else if (q.local == "tab") {
            appendToCell("\t");
        } else if (q.local == "line-break") {
            appendToCell("\n");
        } else if (q.local == "note" || q.local == "ruby-text") {
            skipFrom_ = depth_;
        }
        return;
    }
    // Comments, drawings and tables inside a cell are not the cell's text.
    skipFrom_ = depth_;
}

void ContentParser::endCell() {
    cellDepth_ = 0;
    paragraphDepths_.clear();
    const std::uint64_t first = column_;
    column_ = std::min(column_ + cellRepeat_, kMaxColumns);
    if (covered_ || first >= kMaxColumns) {
        return;
    }
    if (columnsSpanned_ > 1 || rowsSpanned_ > 1) {
        rowMerges_.push_back(PendingMerge{first, columnsSpanned_, rowsSpanned_});
    }

    PendingCell cell{static_cast<std::uint16_t>(first), SheetData::Kind::Text, 0, 0, 0.0};
    const auto error = [&](std::uint8_t code) {
        cell.kind = SheetData::Kind::Error;
        cell.small = code;
    };
    const bool numeric =
        type_ == ValueType::Float || type_ == ValueType::Percentage || type_ == ValueType::Currency;
    bool store = true;
    if (calcError_) {
        error(*errorCode(text_, true));
    } else if (const auto code = hasFormula_ ? errorCode(text_, false) : std::nullopt;
               code && paragraphs_ == 1 &&
               (type_ == ValueType::None || type_ == ValueType::String ||
                (numeric && hasNumber_ && number_ == 0))) {
        // Other programs store a formula's error as its text, over a zero.
        error(*code);
    } else if (type_ == ValueType::Float && hasNumber_ && styleKind_ == StyleKind::Date) {
        cell.kind = SheetData::Kind::Date;
        cell.number = number_;  // already a serial in the workbook's date system
    } else if (type_ == ValueType::Float && hasNumber_ && styleKind_ == StyleKind::Boolean) {
        cell.kind = SheetData::Kind::Boolean;
        cell.small = number_ != 0 ? 1 : 0;
    } else if (numeric && hasNumber_) {
        cell.kind = type_ == ValueType::Currency || styleKind_ == StyleKind::Currency
                        ? SheetData::Kind::Currency
                        : SheetData::Kind::Number;
        cell.number = number_;
    } else if (type_ == ValueType::Date && hasNumber_) {
        cell.kind = SheetData::Kind::Date;
        cell.number = serialOfDate(number_, book_.date1904);
    } else if (type_ == ValueType::Time && hasNumber_) {
        cell.kind = SheetData::Kind::Date;
        cell.number = number_;
    } else if (type_ == ValueType::Boolean) {
        cell.kind = SheetData::Kind::Boolean;
        cell.small = boolean_ ? 1 : 0;
    } else if (type_ == ValueType::String && hasStringValue_) {
        cell.text = textId(stringValue_);
    } else if (paragraphs_ > 0) {
        cell.text = textId(text_);
    } else {
        store = false;
    }
    if (!store) {
        return;
    }
    // Copies right of column AZ are not kept: see kRepeatColumns.
    std::uint64_t last = first + 1;
    if (cellRepeat_ > 1) {
        last = std::max(last, std::min(first + cellRepeat_, kRepeatColumns));
    }
    if (last - first > 1) {
        countRepeated(last - first - 1);
    }
    for (std::uint64_t c = first; c < last && c < kMaxColumns; ++c) {
        cell.column = static_cast<std::uint16_t>(c);
        rowCells_.push_back(cell);
    }
}

}  // namespace

WorkbookData readContent(ByteSource& content, ByteSource* styles, const std::string& label) {
    OdsStyles known;
    if (styles != nullptr) {
        ContentParser(*styles, label, "styles.xml", known, true).run();
    }
    return ContentParser(content, label, "content.xml", known, false).run();
}

}  // namespace velmora::ods
