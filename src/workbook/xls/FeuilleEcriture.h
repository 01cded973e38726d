#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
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

    int rowsAdded() const { return added_; }
    std::size_t truncatedTexts() const { return truncatedTexts_; }

    // As ClasseurEcriture::save; rows never added are empty.
    void save(const std::filesystem::path& target) const;

private:
    std::uint16_t fillNumber(std::uint32_t bgr);

    std::string name_;
    int rows_;
    int columns_;
    int added_ = 0;
    std::vector<WriterCell> cells_;  // the rows added, end to end
    TextPlaces places_;
    std::uint32_t references_ = 0;
    std::vector<std::uint32_t> fillColours_;
    std::size_t truncatedTexts_ = 0;
};

}  // namespace velmora
