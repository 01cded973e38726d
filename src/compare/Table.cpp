/*
 * A grid of text cells kept in one of two forms. In the viewed form, cells are read in place from
 * parser-owned text through TableViews. In the owned form, cells are 16-byte records, with texts
 * over 12 bytes stored in a byte arena. cell, cells, sameNonEmptyRow and releaseRows read either
 * form, or the views directly. Every change first calls materialize, which copies all viewed texts
 * into owned records and drops the views, so a viewed table stays viewed only until its first
 * change.
 */
#include "compare/Table.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace velmora {

// Goes through resize, which clamps negative sizes to 0; materialize does nothing here, as viewed_
// starts false.
Table::Table(int columns, int rows) {
    resize(columns, rows);
}

namespace {

// Whether the views describe rows the table can show safely: every row's
// ends present, in one vector.
bool ViewsHold(const TableViews& v) {
    // Rejects views with no rows or columns, more rows than an int holds, or ends split across two
    // vectors. Without firstCell, each row must have exactly `columns` ends (3 rows of 4 columns
    // need 12). With firstCell, it needs rows + 1 entries, and its last may not pass the number of
    // ends.
    const std::size_t rows = v.rowStart.size();
    if (rows == 0 || v.columns < 1 || rows > static_cast<std::size_t>(INT32_MAX)) {
        return false;
    }
    const int used = (v.cellEnd8.empty() ? 0 : 1) + (v.cellEnd16.empty() ? 0 : 1) +
                     (v.cellEnd32.empty() ? 0 : 1);
    if (used > 1) {
        return false;
    }
    const std::size_t ends = v.cellEnd8.size() + v.cellEnd16.size() + v.cellEnd32.size();
    if (v.firstCell.empty()) {
        return ends == rows * static_cast<std::size_t>(v.columns);
    }
    return v.firstCell.size() == rows + 1 && v.firstCell.back() <= ends;
}

}  // namespace

Table::Table(TableViews views) {
    if (!ViewsHold(views)) {
        // Views that fail the check give an owned table of one empty row that keeps a positive
        // column count; their text is never read.
        resize(std::max(views.columns, 1), 1);
        return;
    }
    columns_ = views.columns;
    rows_ = static_cast<int>(views.rowStart.size());
    views_ = std::move(views);
    viewed_ = true;
}

std::string_view Table::viewedCell(int column, int row) const {
    std::string_view text;
    if (!views_.cellEnd8.empty()) {
        viewedCells(views_.cellEnd8.data(), row, column, 1, &text);
    } else if (!views_.cellEnd16.empty()) {
        viewedCells(views_.cellEnd16.data(), row, column, 1, &text);
    } else {
        viewedCells(views_.cellEnd32.data(), row, column, 1, &text);
    }
    return text;
}

// A row's ends start at row × columns with every column present, or at firstCell[r] with
// firstCell[r + 1] − firstCell[r] present. Example: run `ab,"c"` with ends 2 and 6 gives cell 0 as
// [0, 2) "ab". Cell 1 starts at 3, and since its first byte is a quote, its text is the single
// byte at 4, "c".
template <typename End>
void Table::viewedCells(const End* ends, int row, int firstColumn, int count,
                        std::string_view* out) const {
    const auto r = static_cast<std::size_t>(row);
    std::uint64_t first = 0;
    int present = columns_;
    if (views_.firstCell.empty()) {
        first = static_cast<std::uint64_t>(r) * static_cast<std::uint64_t>(columns_);
    } else {
        first = views_.firstCell[r];
        present = static_cast<int>(
            std::min<std::uint64_t>(views_.firstCell[r + 1] - first, std::uint64_t{INT32_MAX}));
    }
    const std::uint64_t start = views_.rowStart[r];
    // A set top bit puts the run in the arena at the offset held by the lower bits; otherwise the
    // run is in the text.
    const char* run = (start & TableViews::kInArena) != 0
                          ? views_.arena + (start & ~TableViews::kInArena)
                          : views_.text + start;
    const End* e = ends + first;
    // When firstColumn is past the present cells, this start is never used, because every
    // requested column then comes out empty.
    std::uint32_t s = firstColumn == 0 || firstColumn > present ? 0u : e[firstColumn - 1] + 1u;
    for (int k = 0; k < count; ++k) {
        const int column = firstColumn + k;
        if (column >= present) {
            out[k] = {};
            continue;
        }
        const std::uint32_t fin = e[column];
        // An end not past its start is an empty cell, as between two adjacent separators.
        if (fin <= s) {
            out[k] = {};
        } else if (run[s] == '"') {
            out[k] = {run + s + 1, fin - s - 2};
        } else {
            out[k] = {run + s, fin - s};
        }
        // The next cell starts one byte past this end, skipping the separator.
        s = fin + 1;
    }
}

// Copies every viewed cell into an owned record in row-major order, then drops the views with
// their storage reference. Until this runs, cells_ is empty, which is why every write calls it
// first.
void Table::materialize() {
    if (!viewed_) {
        return;
    }
    std::vector<Cell> cells(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_));
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) +
                  static_cast<std::size_t>(c)] = make(viewedCell(c, r));
        }
    }
    cells_ = std::move(cells);
    viewed_ = false;
    views_ = TableViews{};
}

// A text of up to 12 bytes is copied into the record. A longer one is appended to arena_, and the
// record keeps the 8-byte offset: a 20-byte text added to a 100-byte arena is stored at offset 100
// and spans bytes 100 to 119.
Table::Cell Table::make(std::string_view text) {
    if (text.size() > UINT32_MAX) {
        throw std::length_error("cell text longer than 4 GiB");
    }
    Cell c;
    c.size = static_cast<std::uint32_t>(text.size());
    if (c.size <= kInline) {
        if (c.size != 0) {
            std::memcpy(c.data, text.data(), c.size);
        }
    } else {
        const std::uint64_t offset = arena_.size();
        arena_.insert(arena_.end(), text.begin(), text.end());
        std::memcpy(c.data, &offset, sizeof offset);
    }
    return c;
}

// The size alone says whether the bytes are inline. Views into arena_ can move when a later make
// grows the vector.
std::string_view Table::view(const Cell& c) const {
    if (c.size <= kInline) {
        return {c.data, c.size};
    }
    std::uint64_t offset;
    std::memcpy(&offset, c.data, sizeof offset);
    return {arena_.data() + offset, c.size};
}

std::string_view Table::cell(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) {
        return {};
    }
    if (viewed_) {
        return viewedCell(column, row);
    }
    return view(cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                       static_cast<std::size_t>(column)]);
}

void Table::cells(int row, int firstColumn, int count, std::string_view* out) const {
    // The condition is written as firstColumn > columns_ − count so that firstColumn + count
    // cannot overflow. Owned tables and out-of-range requests use the base loop, which gives empty
    // views outside the grid.
    if (!viewed_ || row < 0 || row >= rows_ || firstColumn < 0 || count < 0 ||
        firstColumn > columns_ - count) {
        TableSource::cells(row, firstColumn, count, out);
        return;
    }
    if (!views_.cellEnd8.empty()) {
        viewedCells(views_.cellEnd8.data(), row, firstColumn, count, out);
    } else if (!views_.cellEnd16.empty()) {
        viewedCells(views_.cellEnd16.data(), row, firstColumn, count, out);
    } else {
        viewedCells(views_.cellEnd32.data(), row, firstColumn, count, out);
    }
}

void Table::releaseRows(int firstRow, int endRow) const {
    if (!viewed_ || !views_.release) {
        return;
    }
    const int first = std::max(firstRow, 0);
    const int end = std::min(endRow, rows_);
    const auto inText = [this](int r) {
        return (views_.rowStart[static_cast<std::size_t>(r)] & TableViews::kInArena) == 0;
    };
    // From the first row in the text to the next row in the text (rows in
    // the arena have their bytes in between), or to the text's end.
    int a = first;
    // Finds the first requested row whose bytes lie in the text; if the whole range is in the
    // arena, there is nothing to release.
    while (a < end && !inText(a)) {
        ++a;
    }
    if (a >= end) {
        return;
    }
    // With no text row after the range, the release runs to the end of the text.
    std::uint64_t to = views_.textSize;
    constexpr int kRecherche = 1024;  // rows of the arena passed over at most
    int b = end;
    // Looks at most 1024 rows past the range for the next row in the text. Example: rows 10 to 19
    // requested, 20 to 25 in the arena, 26 in the text: the release runs from the start of row 10
    // to the start of row 26.
    while (b < rows_ && b - end < kRecherche && !inText(b)) {
        ++b;
    }
    if (b < rows_) {
        // The search stopped short, so the release ends at the start of the last text row inside
        // the range, keeping that row's bytes. The loop stops at or before a, since a is in the
        // text.
        if (!inText(b)) {
            // No row in the text close after: up to the last one inside.
            for (b = end - 1; !inText(b); --b) {
            }
            if (b == a) {
                return;
            }
        }
        to = views_.rowStart[static_cast<std::size_t>(b)];
    }
    views_.release(views_.text + views_.rowStart[static_cast<std::size_t>(a)], views_.text + to);
}

template <typename End>
std::uint32_t Table::lastEnd(const End* ends, std::size_t row, bool& none) const {
    std::uint64_t first = static_cast<std::uint64_t>(row) * static_cast<std::uint64_t>(columns_);
    std::uint64_t count = static_cast<std::uint64_t>(columns_);
    if (!views_.firstCell.empty()) {
        first = views_.firstCell[row];
        count = views_.firstCell[row + 1] - first;
    }
    none = count == 0;
    // The last cell's end is the length of the row's run as its cells cover it.
    return none ? 0u : static_cast<std::uint32_t>(ends[first + count - 1]);
}

const char* Table::rowRun(int row, std::uint32_t& size) const {
    const auto r = static_cast<std::size_t>(row);
    const std::uint64_t start = views_.rowStart[r];
    if ((start & TableViews::kInArena) != 0) {
        return nullptr;
    }
    bool none = true;
    if (!views_.cellEnd8.empty()) {
        size = lastEnd(views_.cellEnd8.data(), r, none);
    } else if (!views_.cellEnd16.empty()) {
        size = lastEnd(views_.cellEnd16.data(), r, none);
    } else {
        size = lastEnd(views_.cellEnd32.data(), r, none);
    }
    return none ? nullptr : views_.text + start;
}

bool Table::sameNonEmptyRow(int row, const Table& other, int otherRow) const {
    const char sep = views_.separator;
    // Equal bytes mean equal cells only for text runs cut at the same nonzero separator, per the
    // TableViews rules; anything else is left to a cell-by-cell comparison.
    if (!viewed_ || !other.viewed_ || sep == 0 || other.views_.separator != sep || row < 0 ||
        row >= rows_ || otherRow < 0 || otherRow >= other.rows_) {
        return false;
    }
    std::uint32_t n = 0;
    std::uint32_t m = 0;
    const char* a = rowRun(row, n);
    const char* b = other.rowRun(otherRow, m);
    if (a == nullptr || b == nullptr || n != m || std::memcmp(a, b, n) != 0) {
        return false;
    }
    // Any byte but separators and quotes belongs to a cell's text; a run of
    // those alone may hold nothing but empty cells.
    for (std::uint32_t i = 0; i < n; ++i) {
        if (a[i] != sep && a[i] != '"') {
            return true;
        }
    }
    return false;
}

void Table::setCell(int column, int row, std::string_view text) {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) {
        return;
    }
    // Materializes first, because cells_ holds nothing while the table is viewed.
    materialize();
    cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column)] = make(text);
}

void Table::resize(int columns, int rows) {
    materialize();
    columns = std::max(columns, 0);
    rows = std::max(rows, 0);
    const auto newCount = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    // At the same width, row-major order keeps every row in place, so a plain resize cuts or pads
    // whole rows.
    if (columns == columns_) {
        cells_.resize(newCount);
    } else {
        // Example: 3 × 2 to 2 × 3 keeps columns 0 and 1 of rows 0 and 1, and row 2 comes out
        // empty.
        std::vector<Cell> next(newCount);
        const int keepColumns = std::min(columns, columns_);
        const int keepRows = std::min(rows, rows_);
        for (int r = 0; r < keepRows; ++r) {
            const auto from = cells_.begin() + static_cast<std::ptrdiff_t>(r) * columns_;
            std::copy(from, from + keepColumns,
                      next.begin() + static_cast<std::ptrdiff_t>(r) * columns);
        }
        cells_ = std::move(next);
    }
    columns_ = columns;
    rows_ = rows;
}

void Table::clearCells() {
    // A viewed table drops its views and gets empty owned records of the same size without copying
    // any text.
    if (viewed_) {
        viewed_ = false;
        views_ = TableViews{};
        cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), Cell{});
    }
    std::fill(cells_.begin(), cells_.end(), Cell{});
    arena_.clear();
    arena_.shrink_to_fit();
}

void Table::reserveRows(int rows) {
    materialize();
    if (rows > 0) {
        cells_.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns_));
    }
}

void Table::appendRow(const std::vector<std::string_view>& texts) {
    materialize();
    const auto start = cells_.size();
    cells_.resize(start + static_cast<std::size_t>(columns_));
    ++rows_;
    // Texts past the width are ignored, and any missing ones leave their cells empty.
    const auto n = std::min(texts.size(), static_cast<std::size_t>(columns_));
    for (std::size_t i = 0; i < n; ++i) {
        cells_[start + i] = make(texts[i]);
    }
}

void Table::appendRows(const Table& source, int firstRow, int count) {
    materialize();
    const int first = std::max(firstRow, 0);
    // The range is clamped to the source's rows, and a negative count appends nothing.
    const int end = std::min(firstRow + std::max(count, 0), source.rows_);
    if (first >= end) {
        return;
    }
    const auto width = static_cast<std::size_t>(columns_);
    const auto shared = static_cast<std::size_t>(std::min(columns_, source.columns_));
    std::size_t at = cells_.size();
    cells_.resize(at + static_cast<std::size_t>(end - first) * width);
    rows_ += end - first;
    for (int r = first; r < end; ++r, at += width) {
        if (source.viewed_) {
            for (std::size_t c = 0; c < shared; ++c) {
                cells_[at + c] = make(source.viewedCell(static_cast<int>(c), r));
            }
            continue;
        }
        const Cell* row = source.cells_.data() +
                          static_cast<std::size_t>(r) * static_cast<std::size_t>(source.columns_);
        for (std::size_t c = 0; c < shared; ++c) {
            // A short text is the record itself; a long one moves to this
            // table's arena.
            cells_[at + c] = row[c].size <= kInline ? row[c] : make(source.view(row[c]));
        }
    }
}

}  // namespace velmora
