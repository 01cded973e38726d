#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/xls/SharedStringsWriter.h"

namespace velmora {

// Where the BIFF8 stream goes: a buffer, a byte counter or the compound file.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void write(const std::uint8_t* data, std::size_t size) = 0;
};

// One cell of a sheet being written.
struct WriterCell {
    std::uint32_t text = 0;  // 0 = no text, else the text's number + 1 (see BiffStrings)
    std::uint16_t fill = 0;  // 0 = no fill, else index into the fill colours + 1

    bool used() const { return text != 0 || fill != 0; }
};

// A sheet being written: rows[r][c] is cell (r, c), both 0-based; rows and
// row vectors are only as long as the cells set so far.
struct WriterSheet {
    std::string name;  // UTF-8, already checked by the caller
    std::vector<std::vector<WriterCell>> rows;
};

// The cells of a sheet as the writer reads them, row after row: either the
// rows of a WriterSheet or a grid of `gridRows` rows of `width` cells laid
// end to end. The cells stay the caller's.
struct BiffSheet {
    std::string_view name;  // UTF-8, already checked by the caller
    const std::vector<std::vector<WriterCell>>* rows = nullptr;
    const WriterCell* grid = nullptr;
    std::size_t gridRows = 0;
    std::size_t width = 0;

    static BiffSheet Of(const WriterSheet& sheet) { return {sheet.name, &sheet.rows}; }
    std::size_t rowCount() const { return rows != nullptr ? rows->size() : gridRows; }
    std::span<const WriterCell> row(std::size_t r) const {
        if (rows != nullptr) {
            return (*rows)[r];
        }
        return {grid + r * width, width};
    }
};

// The shared string table (SST): each distinct cell text once, in the order
// the cells first use them.
struct BiffStrings {
    const SharedStringsWriter& store;
    // SST entry n is store.text((*order)[n]); store.text(n) without `order`.
    const std::vector<std::uint32_t>* order = nullptr;
    std::uint32_t references = 0;  // cells with a text
    // A cell whose `text` is t shows SST entry index[t - 1]; entry t - 1
    // when `index` is empty.
    std::span<const std::uint32_t> index;

    std::size_t size() const { return order != nullptr ? order->size() : store.size(); }
    std::string_view text(std::size_t n) const {
        return store.text(order != nullptr ? (*order)[n] : static_cast<std::uint32_t>(n));
    }
};

class BackgroundSink;

class BiffWriter {
public:
    // `fillColours` are 0xBBGGRR values; at most 56 distinct ones fit the
    // palette. Texts must be at most 65,535 UTF-16 units (the caller
    // truncates to 32,767).
    BiffWriter(std::vector<BiffSheet> sheets, const BiffStrings& strings,
               const std::vector<std::uint32_t>& fillColours);

    // Writes the whole stream. Throws std::runtime_error when the workbook
    // cannot be encoded (too many colours, a stream past 4 GiB).
    void write(ByteSink& out) const;

private:
    // The workbook globals: the records before the string table, the table
    // in a buffer of its own (it can take tens of megabytes, written out as
    // it is), the records after it.
    struct Globals {
        std::vector<std::uint8_t> head;
        std::unique_ptr<std::uint8_t[]> sst;
        std::size_t sstSize = 0;
        std::vector<std::uint8_t> tail;
        std::size_t size() const { return head.size() + sstSize + tail.size(); }
    };
    // Builds the globals; sheetOffsetAt gets where, in `head`, each sheet's
    // stream position is to be patched.
    void buildGlobals(Globals& globals, std::vector<std::size_t>& sheetOffsetAt) const;
    // The used range of a sheet, and the bytes its ROW and cell records take.
    struct SheetLayout {
        std::uint32_t firstRow = 0;
        std::uint32_t lastRow = 0;  // one past
        std::uint16_t firstCol = 0;
        std::uint16_t lastCol = 0;  // one past
        std::uint64_t cellBytes = 0;
    };
    static SheetLayout layout(const BiffSheet& sheet);
    static std::uint64_t sheetSize(const SheetLayout& layout, bool first);
    static void writeSheetHead(ByteSink& out, const SheetLayout& layout);
    static void writeSheetTail(ByteSink& out, bool first);
    void writeSheet(BackgroundSink& out, const BiffSheet& sheet, const SheetLayout& layout,
                    bool first) const;
    std::uint32_t sstPlace(std::uint32_t text) const {
        return strings_.index.empty() ? text - 1 : strings_.index[text - 1];
    }

    std::vector<BiffSheet> sheets_;
    const BiffStrings& strings_;
    std::vector<std::uint8_t> fillPaletteIndex_;  // per fill colour
    std::vector<std::uint32_t> palette_;          // 56 RGB values, entry 0 = index 8
    bool customPalette_ = false;
};

// Writes the sheets through BiffWriter into an Ole2Writer beside `target`
// and puts the file in place; a failure throws std::runtime_error naming
// `target`, which is then untouched.
void SaveBiffWorkbook(const std::filesystem::path& target, std::vector<BiffSheet> sheets,
                      const BiffStrings& strings, const std::vector<std::uint32_t>& fillColours);

}  // namespace velmora
