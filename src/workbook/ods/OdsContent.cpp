/*
 * Reads one XML part of an OpenDocument spreadsheet into WorkbookData. run pulls XmlScanner events
 * and tracks, as element depths, which spreadsheet, table, row, cell, paragraph and style element
 * is open; a non-zero skipFrom_ marks a subtree whose events are ignored until it ends. Cells
 * gather their attributes in startCell and their text in startInCell and onText, and become
 * PendingCell entries in endCell. endRow writes those entries into the table's SheetData once per
 * repeated row, and endTable hands the sheet to the book. readContent reads the styles part first,
 * so the shared OdsStyles knows those style names when content is read.
 */
#include "workbook/ods/OdsContent.h"

#include <algorithm>
#include <charconv>

#include "workbook/ErreurClasseur.h"
#include "workbook/ods/OdsContentParser.h"
#include "workbook/ods/OdsValues.h"

namespace velmora::ods {
namespace detail {

// A repeat or span count: a positive integer, at most 2^31 (larger ones are
// clamped; the grid ends long before). Anything else counts as 1.
std::uint64_t countOf(std::string_view v) {
    std::uint64_t n = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // An overflowing count is still a huge count, so it is clamped rather than falling back to 1.
    if (ec == std::errc::result_out_of_range) {
        return std::uint64_t{1} << 31;
    }
    // A sign, trailing text or an empty value fails here, so "-2", "3x" and "" give 1, as does
    // "0".
    if (ec != std::errc{} || end != v.data() + v.size() || n == 0) {
        return 1;
    }
    // For example, "3" gives 3 and "3000000000" gives 2^31.
    return std::min<std::uint64_t>(n, std::uint64_t{1} << 31);
}

std::uint32_t ContentParser::textId(std::string_view text) {
    // The empty string's id is fetched once and reused, so cells with empty text do not call add
    // each time.
    if (text.empty()) {
        if (!emptyText_) {
            emptyText_ = book_.strings.add("");
        }
        return *emptyText_;
    }
    return book_.strings.add(text);
}

void ContentParser::countRepeated(std::uint64_t copies) {
    // The total grows with each call, so the limit bounds how many copies repeat counts can expand
    // into. The error names the current table.
    repeatedCells_ += copies;
    if (repeatedCells_ > kMaxRepeatedCells) {
        throw ErreurClasseur(
            book_.fileName,
            Cause(CodeErreur::OdsRepetitions, {tableName_, std::to_string(kMaxRepeatedCells)}));
    }
}

WorkbookData ContentParser::run() {
    for (;;) {
        // Blanks between the cells of a row are no one's text.
        if (rowDepth_ != 0 && cellDepth_ == 0 && skipFrom_ == 0 && styleTextDepth_ == 0 &&
            plainCell()) {
            continue;
        }
        switch (xml_.next()) {
            case XmlScanner::Event::Start:
                // Depth rises before onStart, so each depth recorded for an element is its own and
                // matches what its End event sees before the decrement.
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
                // Text counts only inside an open paragraph of a cell or inside a data style's
                // text element. Other text, such as blanks between elements, is dropped.
                if (skipFrom_ == 0 && !paragraphDepths_.empty()) {
                    onText();
                } else if (skipFrom_ == 0 && styleTextDepth_ != 0) {
                    styles_.noteStyleText(dataStyleName_, xml_.text());
                }
                break;
            case XmlScanner::Event::Done:
                // The styles part, read with stylesOnly_, has no table to find. A content part
                // without a table is refused, naming the part.
                if (book_.worksheets.empty() && !stylesOnly_) {
                    throw ErreurClasseur(book_.fileName, Cause(CodeErreur::OdsSansTable, {part_}));
                }
                return std::move(book_);
        }
    }
}

void ContentParser::onStart() {
    // Namespaces are declared on the root almost always; a declaration
    // further down applies from there on (scopes are not tracked).
    for (const XmlScanner::Attribute& a : xml_.attributes()) {
        // Any attribute beginning with xmlns triggers declareNamespaces, once for the whole
        // element.
        if (a.name.size() >= 5 && a.name.compare(0, 5, "xmlns") == 0) {
            declareNamespaces();
            break;
        }
    }
    const QName q = resolve(xml_.name());
    // Inside a cell, every element goes to startInCell, so table elements nested in a cell never
    // start rows or cells.
    if (cellDepth_ != 0) {
        startInCell(q);
        return;
    }
    if (q.ns == Ns::Table) {
        if (q.local == "table-cell" || q.local == "covered-table-cell") {
            // A cell outside a row is ignored. The 'c' of covered-table-cell tells the two cell
            // kinds apart.
            if (rowDepth_ != 0) {
                startCell(q.local[0] == 'c');
            }
        } else if (q.local == "table-row") {
            if (tableDepth_ != 0) {
                // A row nested inside a row is skipped whole.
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
            // Only a table within office:spreadsheet, with no table already open, is read; any
            // other table is skipped whole with its rows.
            if (spreadsheetDepth_ != 0 && tableDepth_ == 0) {
                startTable();
            } else {
                skipFrom_ = depth_;
            }
        } else if (q.local == "null-date") {
            for (const XmlScanner::Attribute& a : xml_.attributes()) {
                const QName an = resolve(a.name);
                if (an.ns == Ns::Table && an.local == "date-value") {
                    // A null date that parseIsoDate maps to kDays1904 switches the book to the
                    // 1904 date system. Any other null date, or one that does not parse, sets it
                    // off.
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
            // Annotations, forms, scripts and font declarations are skipped with their whole
            // subtree.
            skipFrom_ = depth_;
        }
        return;
    }
    // Elements of other namespaces matter only while a styles element is open.
    if (stylesDepth_ != 0) {
        startStyle(q);
    }
}

void ContentParser::onEnd() {
    // The first kept depth that equals the closing element's depth decides what ends. endCell also
    // drops any paragraph depths still open.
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
    // wantText_, set in startCell, keeps text from being copied for cells whose value the
    // attributes already give.
    if (wantText_) {
        appendToCell(xml_.text());
    }
}

void ContentParser::appendToCell(std::string_view text) {
    // The check runs before appending, so text_ never grows past kMaxCellText.
    if (text_.size() + text.size() > kMaxCellText) {
        throw ErreurClasseur(book_.fileName, Cause(CodeErreur::OdsTexteCellule,
                                                   {tableName_, std::to_string(kMaxCellText)}));
    }
    text_.append(text);
}

void ContentParser::startTable() {
    // The name and style are cleared, so a table without those attributes takes none from the
    // table before it.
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
    // Each table gets a fresh sheet and restarts at row 0. tableFrom_ marks where its bytes begin,
    // for reserveCells.
    sheet_ = std::make_shared<SheetData>();
    row_ = 0;
    tableFrom_ = xml_.offset();
    cellsReserved_ = false;
    // Column styles belong to one table, so the previous table's are dropped.
    columnStyles_.clear();
    columnStyleNames_.clear();
}

void ContentParser::endTable() {
    tableDepth_ = 0;
    sheet_->finish();
    WorkbookData::Worksheet ws;
    ws.name = tableName_;
    // Whether the table is hidden comes from its style, as the styles parsed so far describe it.
    ws.hidden = styles_.hidesTable(tableStyleName_);
    // sheet_ is moved out here; startTable makes the next one.
    ws.data = std::move(sheet_);
    book_.worksheets.push_back(std::move(ws));
}

void ContentParser::startRow() {
    rowDepth_ = depth_;
    // rowRepeat_ defaults to 1 and column_ restarts at 0. Cells and merges gather per row until
    // endRow.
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
    // The inner min keeps kMaxRows - row_ from wrapping once row_ reaches kMaxRows. For example,
    // with row_ two short of kMaxRows and 1,000 repeats, repeats is 2; at kMaxRows it is 0.
    const std::uint64_t repeats = std::min(rowRepeat_, kMaxRows - std::min(row_, kMaxRows));
    if (repeats > 1) {
        // Only the extra copies are counted, so a row of 3 cells repeated 4 times adds 9.
        countRepeated((repeats - 1) * (rowCells_.size() + rowMerges_.size()));
    }
    // A repeated row with no cells or merges writes nothing, so long runs of blank rows cost no
    // time.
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
            // Both ends are clamped to the grid, so a span running past the last row or column is
            // cut there.
            area.lastRow = static_cast<std::uint32_t>(std::min(r + m.rows - 1, kMaxRows - 1));
            area.firstColumn = static_cast<std::uint16_t>(m.column);
            area.lastColumn =
                static_cast<std::uint16_t>(std::min(m.column + m.columns - 1, kMaxColumns - 1));
            // A false return means the sheet's merge limit is reached, and the file is refused
            // rather than the merge dropped.
            if (!sheet_->addMergedArea(area)) {
                throw ErreurClasseur(
                    book_.fileName,
                    Cause(CodeErreur::ZonesFusionneesMaxTable,
                          {tableName_, std::to_string(SheetData::kMaxMergedAreas)}));
            }
        }
    }
    // row_ moves by the full repeat count, clamped, even when fewer copies were written.
    row_ = std::min(row_ + rowRepeat_, kMaxRows);
    // Reserving waits until kCellsBeforeReserving cells give a rate to extrapolate from, and it is
    // tried once per table.
    if (!cellsReserved_ && sheet_->cellCount() >= kCellsBeforeReserving) {
        reserveCells();
    }
}

// Room for the table's cells as its first rows foretell them, should the
// rest of the part be like them: only a hint, within a bound, that spares
// the copies of a growing array and the memory they touch.
void ContentParser::reserveCells() {
    // The flag is set before the checks, so a table whose size cannot be foretold is not tried
    // again.
    cellsReserved_ = true;
    const std::uint64_t at = xml_.offset();
    // There is nothing to extrapolate from when the part's size is unknown or already passed, or
    // when no bytes of the table have been read.
    if (partSize_ <= at || at <= tableFrom_) {
        return;
    }
    const long double perByte =
        static_cast<long double>(sheet_->cellCount()) / static_cast<long double>(at - tableFrom_);
    // A sixteenth more than foretold: the array is trimmed at the end only
    // past an eighth too many.
    const long double cells = perByte * static_cast<long double>(partSize_ - tableFrom_) * 17 / 16;
    // For example, 20,000 cells in the table's first 1,000,000 bytes, with 8,000,000 bytes from
    // tableFrom_ to the part's end, foretell 160,000 cells, so 170,000 are reserved, never more
    // than kMostReserved.
    sheet_->reserve(
        static_cast<std::size_t>(std::min(cells, static_cast<long double>(kMostReserved))));
}

ContentParser::CellAttribute ContentParser::cellAttributeOf(const XmlScanner::Attribute& a) {
    // A scanner name id seen before reuses its classification and skips resolve. Unknown marks an
    // id not yet classified.
    if (a.nameId < cellAttributes_.size() && cellAttributes_[a.nameId] != CellAttribute::Unknown) {
        return cellAttributes_[a.nameId];
    }
    const QName an = resolve(a.name);
    CellAttribute what = CellAttribute::Other;
    // Only the attribute names a cell uses are told apart; every other name is Other.
    if (an.ns == Ns::Table) {
        if (an.local == "number-columns-repeated") {
            what = CellAttribute::ColumnsRepeated;
        } else if (an.local == "number-columns-spanned") {
            what = CellAttribute::ColumnsSpanned;
        } else if (an.local == "number-rows-spanned") {
            what = CellAttribute::RowsSpanned;
        } else if (an.local == "formula") {
            what = CellAttribute::Formula;
        } else if (an.local == "style-name") {
            what = CellAttribute::StyleName;
        }
    } else if (an.ns == Ns::Office) {
        if (an.local == "value-type") {
            what = CellAttribute::ValueType;
        } else if (an.local == "value") {
            what = CellAttribute::Value;
        } else if (an.local == "date-value") {
            what = CellAttribute::DateValue;
        } else if (an.local == "time-value") {
            what = CellAttribute::TimeValue;
        } else if (an.local == "boolean-value") {
            what = CellAttribute::BooleanValue;
        } else if (an.local == "string-value") {
            what = CellAttribute::StringValue;
        }
    } else if (an.ns == Ns::Calcext && an.local == "value-type") {
        what = CellAttribute::CalcValueType;
    }
    // Names the scanner gives no id to are resolved anew each time.
    if (a.nameId != XmlScanner::kNoNameId) {
        if (cellAttributes_.size() <= a.nameId) {
            // The table grows to the largest id seen, with new slots set to Unknown.
            cellAttributes_.resize(a.nameId + 1u, CellAttribute::Unknown);
        }
        cellAttributes_[a.nameId] = what;
    }
    return what;
}

void ContentParser::startCell(bool covered) {
    // Per-cell state resets here. stringValue_ keeps the last cell's text, but hasStringValue
    // stays false unless this cell sets it, and cellValue reads the text only then.
    cellDepth_ = depth_;
    covered_ = covered;
    cellRepeat_ = 1;
    columnsSpanned_ = 1;
    rowsSpanned_ = 1;
    facts_ = CellFacts{};
    text_.clear();
    std::string_view value;
    std::string_view cellStyle;
    bool styled = false;
    std::string_view dateValue;
    std::string_view timeValue;
    // A later duplicate of an attribute overwrites an earlier one.
    for (const XmlScanner::Attribute& a : xml_.attributes()) {
        switch (cellAttributeOf(a)) {
            case CellAttribute::ColumnsRepeated:
                cellRepeat_ = countOf(a.value);
                break;
            case CellAttribute::ColumnsSpanned:
                columnsSpanned_ = countOf(a.value);
                break;
            case CellAttribute::RowsSpanned:
                rowsSpanned_ = countOf(a.value);
                break;
            case CellAttribute::Formula:
                facts_.hasFormula = true;
                break;
            case CellAttribute::StyleName:
                cellStyle = a.value;
                styled = true;
                break;
            case CellAttribute::ValueType:
                facts_.type = valueTypeOf(a.value);
                break;
            case CellAttribute::Value:
                value = a.value;
                break;
            case CellAttribute::DateValue:
                dateValue = a.value;
                break;
            case CellAttribute::TimeValue:
                timeValue = a.value;
                break;
            case CellAttribute::BooleanValue:
                // Only "true", "1" and "TRUE" are true; anything else, "True" included, is false.
                facts_.boolean = a.value == "true" || a.value == "1" || a.value == "TRUE";
                break;
            case CellAttribute::StringValue:
                facts_.hasStringValue = true;
                stringValue_.assign(a.value);
                break;
            case CellAttribute::CalcValueType:
                // Any other calcext:value-type clears both flags.
                facts_.calcError = a.value == "error";
                facts_.calcBoolean = a.value == "boolean";
                break;
            case CellAttribute::Other:
            case CellAttribute::Unknown:
                break;
        }
    }
    std::optional<double> n;
    // The number comes from the attribute the type names: office:value for the numeric types,
    // office:date-value for dates and office:time-value for times. A missing or unparsable one
    // leaves hasNumber false.
    switch (facts_.type) {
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
    facts_.hasNumber = n.has_value();
    facts_.number = n.value_or(0.0);
    facts_.styleKind = StyleKind::Number;
    if ((facts_.type == ValueType::Float || facts_.type == ValueType::Time) && facts_.hasNumber) {
        // A float shown through a date, duration, currency or truth-value
        // style is one, as an .xls number is through its format; a time
        // shown through a duration style is a duration.
        if (!styled && column_ < columnStyles_.size() && columnStyles_[column_] != 0) {
            // columnStyles_ holds 1-based indices into columnStyleNames_, with 0 meaning none. A
            // cell's own style-name wins over the column's.
            cellStyle = columnStyleNames_[columnStyles_[column_] - 1];
            styled = true;
        }
        if (styled) {
            facts_.styleKind = styles_.kindOfCellStyle(cellStyle);
        }
    }
    // The attributes fully give the value when there is a number, a truth value or a string-value.
    const bool known = facts_.hasNumber || facts_.type == ValueType::Boolean ||
                       (facts_.type == ValueType::String && facts_.hasStringValue);
    // Covered cells never gather text. Other cells gather it only when the attributes do not give
    // the value, or when a formula or error may store its error as text.
    wantText_ = !covered_ && (!known || facts_.hasFormula || facts_.calcError);
}

// A cell in its most frequent form, read in one step: the same steps as
// for the events next() would have given, <table:table-cell ...>,
// <text:p>, its text, </text:p> and </table:table-cell>.
bool ContentParser::plainCell() {
    // The plain shape is worked out once per parser and cached; when there is none, this path
    // always declines.
    if (!plainShapeKnown_) {
        spellPlainShape();
    }
    XmlScanner::PlainElement plain;
    if (!plainShape_ || !xml_.plainElement(*plainShape_, plain)) {
        return false;
    }
    // Depth moves as the events would move it, so every depth that startCell and startInCell
    // record matches the ordinary path.
    ++depth_;
    startCell(false);
    if (plain.hasChild) {
        ++depth_;
        // startInCell counts the paragraph and pushes its depth, which is popped at once because
        // the text is already in hand.
        startInCell(QName{Ns::Text, "p"});
        if (wantText_) {
            appendToCell(plain.text);
        }
        paragraphDepths_.pop_back();
        --depth_;
    }
    endCell();
    --depth_;
    return true;
}

void ContentParser::startInCell(const QName& q) {
    if (q.ns == Ns::Text) {
        if (q.local == "p" || q.local == "h") {
            // Paragraphs are counted even when text is not wanted, because cellValue needs the
            // count. From the second paragraph on, a line break joins them, so <p>a</p><p>b</p>
            // gives "a\nb".
            if (facts_.paragraphs++ > 0 && wantText_) {
                appendToCell("\n");
            }
            paragraphDepths_.push_back(depth_);
            return;
        }
        // Text markup outside a paragraph, or when text is not wanted, is ignored. Inside a
        // paragraph, markup such as spans adds nothing itself; its text arrives through onText.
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
            // The blanks are totalled before the string is built, so a huge text:c is refused
            // without allocating it. text:c="3" adds three spaces.
            countedBlanks_ += count;
            if (countedBlanks_ > kMaxCountedBlanks) {
                throw ErreurClasseur(
                    book_.fileName,
                    Cause(CodeErreur::OdsBlancs, {tableName_, std::to_string(kMaxCountedBlanks)}));
            }
            appendToCell(std::string(static_cast<std::size_t>(count), ' '));
        } else if (q.local == "tab") {
            appendToCell("\t");
        } else if (q.local == "line-break") {
            appendToCell("\n");
        } else if (q.local == "note" || q.local == "ruby-text") {
            // Notes and ruby annotations are skipped together with their text.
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
    const std::uint64_t end = column_ + cellRepeat_;
    // column_ advances past every repeat, held at kMaxColumns, so the next cell's column is right
    // even when copies are not stored.
    column_ = std::min(end, kMaxColumns);
    // A covered cell only takes up columns; its value belongs to the cell that spans it.
    if (covered_) {
        return;
    }
    // A value the grid has no column for is refused, not dropped: empty
    // cells past the edge (the padding writers add) cost nothing.
    const auto pastLastColumn = [&] {
        throw ErreurClasseur(
            book_.fileName,
            Cause(CodeErreur::OdsColonneHorsFeuille,
                  {tableName_, std::to_string(std::min(row_, kMaxRows - 1) + 1), "16,384"}));
    };
    // A cell wholly past the grid is an error only when it holds a value, so empty padding cells
    // pass.
    if (first >= kMaxColumns) {
        if (cellValue(facts_, stringValue_, text_, book_.date1904).present) {
            pastLastColumn();
        }
        return;
    }
    // The merge is recorded before the value test, so an empty cell still spans.
    if (columnsSpanned_ > 1 || rowsSpanned_ > 1) {
        rowMerges_.push_back(PendingMerge{first, columnsSpanned_, rowsSpanned_});
    }

    const CellValue v = cellValue(facts_, stringValue_, text_, book_.date1904);
    if (!v.present) {
        return;
    }
    // A value whose repeats run past the last column is refused; for example, a value at the last
    // column repeated twice gives an end of kMaxColumns + 1.
    if (end > kMaxColumns) {
        pastLastColumn();
    }
    PendingCell cell{static_cast<std::uint16_t>(first), v.kind, v.small,
                     v.kind == SheetData::Kind::Text ? textId(v.text) : 0, v.number};
    // Copies are kept up to the last column: see kRepeatColumns.
    std::uint64_t last = first + 1;
    // Copies are stored only up to kRepeatColumns, and at least one always is. With first 2 and
    // five repeats, last is 7 when kRepeatColumns is 7 or more, and four copies are counted.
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

}  // namespace detail

WorkbookData readContent(ByteSource& content, ByteSource* styles, const std::string& label) {
    OdsStyles known;
    // When the styles part is given, it is read first with stylesOnly set; it fills known, and its
    // own result is discarded. The content part is then read with those styles.
    if (styles != nullptr) {
        detail::ContentParser(*styles, label, "styles.xml", known, true).run();
    }
    return detail::ContentParser(content, label, "content.xml", known, false).run();
}

}  // namespace velmora::ods
