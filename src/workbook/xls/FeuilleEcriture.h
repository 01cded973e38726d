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
    // sheet's width.
    using RowSource =
        std::function<void(int row, std::string_view* texts, std::optional<std::uint32_t>* fills)>;
    // Whether addRows reads and places the second half of the rows on
    // another thread. Taking in that half's texts afterwards costs about a
    // sixth of the work, so two threads only pay with a core to spare: Auto
    // splits from kSplitFrom cells when the system's load leaves one idle.
    enum class Split { Auto, Never, Always };
    static constexpr std::size_t kSplitFrom = std::size_t{1} << 18;
    // The next `count` rows, numbered from rowsAdded(), as addRow would add
    // them. `added(r)` (may be empty) is called on the calling thread for
    // each row in order: as each is placed, or, when the rows are split (see
    // Split; Auto never splits when `added` is given), once every row is in,
    // so that nothing it does can meet a read of the rows. When split,
    // `source` is called from two threads at once. Whatever `source` throws,
    // on either thread, comes out here.
    void addRows(int count, const RowSource& source, const std::function<void(int)>& added,
                 Split split = Split::Auto);

    int rowsAdded() const { return added_; }
    std::size_t truncatedTexts() const { return front_.truncatedTexts; }

    // As ClasseurEcriture::save; rows never added are empty. Once addRow or
    // addRows has thrown, the sheet is incomplete: this throws
    // std::logic_error.
    void save(const std::filesystem::path& target) const;

private:
    // What the rows placed on one thread have gathered.
    struct Part {
        explicit Part(std::size_t expected) : places(expected) {}
        TextPlaces places;
        std::uint32_t references = 0;
        std::vector<std::uint32_t> fillColours;
        std::size_t truncatedTexts = 0;

        void placeRow(WriterCell* row, std::size_t columns, const std::string_view* texts,
                      const std::optional<std::uint32_t>* fills);
    };
    void checkRoom(int count) const;
    // Takes in the cells of `back`, placed after every row of front_.
    void merge(Part& back, WriterCell* cells, std::size_t count);

    std::string name_;
    int rows_;
    int columns_;
    int added_ = 0;
    std::vector<WriterCell> cells_;  // the rows added, end to end
    Part front_;
    bool broken_ = false;
};

}  // namespace velmora
