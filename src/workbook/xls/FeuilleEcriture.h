#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/xls/BiffWriter.h"
#include "workbook/xls/SharedStringsWriter.h"

namespace velmora {

// A workbook of one sheet, filled row after row from the top, saved as the
// same BIFF8 .xls file a ClasseurEcriture holding those cells saves (same
// limits, truncation, fills and string table). Each text is placed in the
// string table as its row comes; only distinct texts are kept.
class FeuilleEcriture {
public:
    // Throws std::invalid_argument for a name a sheet cannot take and
    // std::out_of_range for more rows or columns than a sheet holds.
    FeuilleEcriture(std::string_view name, int rows, int columns);

    // The next row: texts[c] and fills[c] (0xBBGGRR, or none) for each of
    // the columns. An empty text leaves the cell without a value. Throws
    // std::out_of_range once every row is added and std::length_error for
    // the 57th distinct colour.
    void addRow(const std::string_view* texts, const std::optional<std::uint32_t>* fills);

    // Gives row r's texts and fills, as addRow takes them, in arrays of the
    // sheet's width. The texts must stay readable until addRows returns.
    using RowSource =
        std::function<void(int row, std::string_view* texts, std::optional<std::uint32_t>* fills)>;
    // Whether addRows reads the rows (calls `source`, cuts and hashes the
    // texts) on a second thread, a few thousand cells ahead of this one,
    // which places them in the string table in order. The file is the same
    // either way. Auto reads ahead from kSplitFrom cells when a core is idle
    // as the rows start.
    enum class Split { Auto, Never, Always };
    static constexpr std::size_t kSplitFrom = std::size_t{1} << 18;
    // The next `count` rows, numbered from rowsAdded(), as addRow would add
    // them. `added(r)` (may be empty) is called on the calling thread for
    // each row in order: as each is placed, or, when the rows are read on a
    // second thread (see Split; Auto never does when `added` is given), once
    // every row is in, so that nothing it does can meet a read of the rows.
    // Whatever `source` throws, on either thread, comes out here.
    void addRows(int count, const RowSource& source, const std::function<void(int)>& added,
                 Split split = Split::Auto);

    int rowsAdded() const { return added_; }
    std::size_t truncatedTexts() const { return truncatedTexts_; }

    // As ClasseurEcriture::save; rows never added are empty. Once addRow or
    // addRows has thrown, the sheet is incomplete: this throws
    // std::logic_error.
    void save(const std::filesystem::path& target) const;

private:
    // Cuts each text of a row to what a cell keeps and hashes it.
    void prepareRow(const std::string_view* texts, std::string_view* kept, std::uint32_t* hashes,
                    std::size_t& truncated) const;
    // Fetches the string-table slots of a prepared row into the cache.
    void prefetchRow(const std::string_view* kept, const std::uint32_t* hashes) const;
    void placeRow(WriterCell* row, const std::string_view* kept, const std::uint32_t* hashes,
                  const std::optional<std::uint32_t>* fills);
    void checkRoom(int count) const;
    // addRows with the rows read on a second thread; false when no thread
    // could be had, before anything was placed.
    bool addRowsReadAhead(int count, const RowSource& source, WriterCell* cells);

    std::string name_;
    int rows_;
    int columns_;
    int added_ = 0;
    std::vector<WriterCell> cells_;  // the rows added, end to end
    TextPlaces places_;
    std::uint32_t references_ = 0;
    std::vector<std::uint32_t> fillColours_;
    std::size_t truncatedTexts_ = 0;
    bool broken_ = false;
};

}  // namespace velmora
