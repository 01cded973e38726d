#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace velmora {

// The most cells (rows × columns) a table that takes part in a comparison may
// span, the final table included: a grid of 16 bytes a cell then stays under
// 2 GB.
inline constexpr long long kCellulesTableMax = 100'000'000;

// A rectangle of a grid: 0-based, Right and Bottom inclusive.
struct Selection {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    friend bool operator==(const Selection&, const Selection&) = default;
};

// What the comparison reads from an input grid. The command line implements
// it with a Table; the main window's grids implement it over their view's
// selection.
class TableSource {
public:
    virtual ~TableSource() = default;
    virtual int columnCount() const = 0;
    virtual int rowCount() const = 0;
    // The text of cell [column, row]; the empty text outside the grid. The
    // view stays valid until the source is next modified.
    virtual std::string_view cell(int column, int row) const = 0;
    virtual Selection selection() const = 0;
    // cell(firstColumn + k, row) into out[k] for k below count; a source may
    // do it faster than cell by cell.
    virtual void cells(int row, int firstColumn, int count, std::string_view* out) const {
        for (int k = 0; k < count; ++k) {
            out[k] = cell(firstColumn + k, row);
        }
    }
    // Rows [firstRow, endRow) will not be read for a while: a source that
    // shows text held elsewhere may let that memory go, the cells reading the
    // same afterwards. Nothing by default.
    virtual void releaseRows(int firstRow, int endRow) const {
        (void)firstRow;
        (void)endRow;
    }
};

// Rows of text cut by a parser and left where they are, for a Table to show
// without copying them. Row r is a run of bytes at text + rowStart[r] (at
// arena + (rowStart[r] & ~kInArena) when the top bit is set); its cells are
// ends firstCell[r] .. firstCell[r + 1] - 1 (r * columns .. r * columns +
// columns - 1 when firstCell is empty: every row then has all the columns):
// cell i spans [s, e) of the run, e its end and s one past the previous
// cell's end (0 for the first); cells past a row's last are empty. A cell
// whose first byte is a double quote shows the bytes between its first and
// its last. The ends are in exactly one of cellEnd8, cellEnd16 and cellEnd32.
//
// When `separator` is set, the runs in the text (not those in the arena) are
// CSV records cut at that separator, so that two equal runs hold the same
// cells. When `release` is set, it lets the memory pages of the text between
// two rows go (the pages of a mapped file).
struct TableViews {
    static constexpr std::uint64_t kInArena = std::uint64_t{1} << 63;

    std::shared_ptr<const void> storage;  // keeps text and arena alive
    const char* text = nullptr;
    std::size_t textSize = 0;
    const char* arena = nullptr;
    char separator = 0;
    std::function<void(const char* from, const char* to)> release;
    int columns = 1;
    std::vector<std::uint64_t> rowStart;
    std::vector<std::uint64_t> firstCell;  // one more entry than rows, or none
    std::vector<std::uint8_t> cellEnd8;
    std::vector<std::uint16_t> cellEnd16;
    std::vector<std::uint32_t> cellEnd32;
};

// A grid of UTF-8 text cells, stored row by row. Short texts live inside the
// cell record; longer ones in one byte arena, so a grid of tens of millions
// of cells costs 16 bytes a cell plus its long texts.
//
// A table made from TableViews instead shows text held elsewhere, at 2 to 4
// bytes a cell and 16 a row; it turns into the first form, copying its
// texts, the first time it is changed.
class Table final : public TableSource {
public:
    explicit Table(int columns = 1, int rows = 1);
    // Rows past the last of `views` do not exist: the table has exactly
    // views.rowStart.size() rows (at least 1) and views.columns columns.
    explicit Table(TableViews views);

    int columnCount() const override { return columns_; }
    int rowCount() const override { return rows_; }
    std::string_view cell(int column, int row) const override;
    Selection selection() const override { return selection_; }
    // Walks a viewed row's cell ends once instead of once a cell.
    void cells(int row, int firstColumn, int count, std::string_view* out) const override;
    // Lets the views' text under the rows go (see TableViews::release).
    void releaseRows(int firstRow, int endRow) const override;

    // Whether row `row` and row `otherRow` of `other` are known to hold the
    // same cells, one at least not empty, from their bytes alone: both rows
    // shown in place from CSV text cut at the same separator, and equal.
    // False tells nothing: the cells must then be compared.
    bool sameNonEmptyRow(int row, const Table& other, int otherRow) const;

    // Writing outside the grid does nothing.
    void setCell(int column, int row, std::string_view text);
    // Keeps the texts of the cells that stay inside; new cells are empty.
    // Negative sizes count as 0.
    void resize(int columns, int rows);
    // Same size, every cell empty, the arena released.
    void clearCells();
    void setSelection(Selection selection) { selection_ = selection; }
    // Reserves room for this many rows at the current width.
    void reserveRows(int rows);
    // Appends one row built from the given texts (missing ones empty).
    void appendRow(const std::vector<std::string_view>& texts);
    // Appends rows [firstRow, firstRow + count) of `source`, whose columns
    // past this table's width are left out. Rows outside `source` are not
    // appended.
    void appendRows(const Table& source, int firstRow, int count);

private:
    static constexpr std::uint32_t kInline = 12;
    struct Cell {
        std::uint32_t size = 0;
        char data[kInline] = {};  // the text itself, or its arena offset
    };
    static_assert(sizeof(Cell) == 16);

    Cell make(std::string_view text);
    std::string_view view(const Cell& c) const;
    std::string_view viewedCell(int column, int row) const;
    // cells() on a viewed row whose ends are of type End.
    template <typename End>
    void viewedCells(const End* ends, int row, int firstColumn, int count,
                     std::string_view* out) const;
    // Copies the viewed texts into cells_ and drops the views.
    void materialize();
    // The bytes of a viewed row in the text (its cells' ends included), when
    // it has cells and is not in the arena; nullptr otherwise.
    const char* rowRun(int row, std::uint32_t& size) const;
    template <typename End>
    std::uint32_t lastEnd(const End* ends, std::size_t row, bool& none) const;

    int columns_ = 0;
    int rows_ = 0;
    std::vector<Cell> cells_;
    std::vector<char> arena_;
    Selection selection_;
    bool viewed_ = false;
    TableViews views_;
};

}  // namespace velmora
