#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/CatalogueErreurs.h"
#include "workbook/NumberFormats.h"
#include "workbook/Valeur.h"

namespace velmora {

// One merged area, 0-based and inclusive.
struct MergedArea {
    std::uint32_t firstRow = 0;
    std::uint32_t lastRow = 0;
    std::uint16_t firstColumn = 0;
    std::uint16_t lastColumn = 0;

    friend bool operator==(const MergedArea&, const MergedArea&) = default;
};

// Texts of one workbook in one byte block: 8 bytes a text plus its bytes.
class StringPool {
public:
    StringPool() { offsets_.push_back(0); }
    std::uint32_t add(std::string_view text);
    // Room for this many more texts and bytes, for a reader that knows them.
    void reserve(std::size_t texts, std::size_t bytes);
    std::string_view get(std::uint32_t id) const;
    std::size_t size() const { return offsets_.size() - 1; }
    std::size_t bytes() const { return bytes_.capacity() + offsets_.capacity() * 8; }

private:
    std::vector<char> bytes_;
    std::vector<std::uint64_t> offsets_;
};

// The cells and merged areas of one worksheet, parsed once. Rows and columns
// are 0-based. Lookups cost a row index step and a binary search in the row.
class SheetData {
public:
    enum class Kind : std::uint8_t { Text, Number, Date, Duration, Currency, Boolean, Error };

    // The kind of a number shown through a format of this kind.
    static Kind kindOf(NumberKind k) {
        switch (k) {
            case NumberKind::Date:
                return Kind::Date;
            case NumberKind::Duration:
                return Kind::Duration;
            case NumberKind::Currency:
                return Kind::Currency;
            case NumberKind::Number:
                break;
        }
        return Kind::Number;
    }

    // One stored cell, as walked row by row by rowCells().
    struct Cell {
        std::uint32_t row;
        std::uint16_t column;
        Kind kind;
        std::uint8_t small;     // Boolean value or error code
        std::uint64_t payload;  // double bits, or the string id

        double number() const {
            double d;
            std::memcpy(&d, &payload, sizeof d);
            return d;
        }
        std::uint32_t stringId() const { return static_cast<std::uint32_t>(payload); }
    };
    static_assert(sizeof(Cell) == 16);

    // Set when the worksheet's records could not be read (the cells before
    // the fault are kept); the automation layer refuses such a sheet.
    std::optional<Cause> problem;

    // Building (the reader calls these, then finish()).
    void addText(std::uint32_t row, std::uint16_t column, std::uint32_t stringId);
    void addNumber(std::uint32_t row, std::uint16_t column, Kind kind, double value);
    void addBoolean(std::uint32_t row, std::uint16_t column, bool value);
    void addError(std::uint32_t row, std::uint16_t column, std::uint8_t code);
    // False, with the area left out, once the worksheet holds kMaxMergedAreas;
    // the reader then refuses the file with mergedAreaLimit().
    [[nodiscard]] bool addMergedArea(const MergedArea& area);
    static constexpr std::size_t kMaxMergedAreas = 1000000;
    static Cause mergedAreaLimit();
    static std::string mergedAreaLimitText();
    // Room for this many cells, for a reader that knows the count up front;
    // a guess above the count costs only untouched address space.
    void reserve(std::size_t cells) { cells_.reserve(cells); }
    // Sorts the cells (a later record for the same cell wins) and indexes rows
    // and merged areas.
    void finish();

    // Reading.
    Valeur value(std::uint32_t row, std::uint32_t column, const StringPool& strings,
                 bool date1904) const;
    // A binary search over the row runs for columns below 64 (the import reads
    // A..AZ); a scan of the areas reaching past BL for the columns there.
    bool isMerged(std::uint32_t row, std::uint32_t column) const;
    // The cells of one row (0-based) in column order; empty past the last row.
    std::span<const Cell> rowCells(std::uint32_t row) const {
        if (row + 1 >= rowStart_.size()) {
            return {};
        }
        return {cells_.data() + rowStart_[row], cells_.data() + rowStart_[row + 1]};
    }
    // One past the last row holding a cell.
    std::uint32_t rowCount() const {
        return rowStart_.empty() ? 0 : static_cast<std::uint32_t>(rowStart_.size() - 1);
    }
    const std::vector<MergedArea>& mergedAreas() const { return merged_; }
    std::size_t cellCount() const { return cells_.size(); }
    // Gives the memory pages that hold only cells of rows before `row` back
    // to the system, for a reader that walks the rows once, in order, and
    // has the data to itself: those rows read as wrong cells afterwards
    // (their cells zeroed), the other rows and the merged areas as before.
    // Const because the data is shared read-only; the caller vouches that
    // nobody else reads it.
    void releaseRowsBefore(std::uint32_t row) const;
    std::size_t memoryBytes() const;

private:
    void add(std::uint32_t row, std::uint16_t column, Kind kind, std::uint8_t small,
             std::uint64_t payload);
    const Cell* find(std::uint32_t row, std::uint32_t column) const;
    void indexMergedAreas();

    std::vector<Cell> cells_;
    // The end of the pages of cells_ already given back (releaseRowsBefore).
    mutable std::uintptr_t releasedEnd_ = 0;
    std::vector<std::uint32_t> rowStart_;  // cells of row r: [rowStart_[r], rowStart_[r+1])
    std::vector<MergedArea> merged_;
    // The merged columns below 64 as runs of rows: rows from
    // mergeRunStart_[i] up to the next start have the columns set in
    // mergeRunColumns_[i]. At most two runs an area, whatever its height.
    std::vector<std::uint32_t> mergeRunStart_;
    std::vector<std::uint64_t> mergeRunColumns_;
    // The areas reaching column 64 or past it.
    std::vector<MergedArea> wideMerged_;
};

}  // namespace velmora
