#include "workbook/xls/FeuilleEcriture.h"

#include <algorithm>
#include <stdexcept>

#include "workbook/xls/ClasseurEcriture.h"
#include "workbook/xls/Utf16Text.h"

namespace velmora {

FeuilleEcriture::FeuilleEcriture(std::string_view name, int rows, int columns)
    : name_(name),
      rows_(rows),
      columns_(columns),
      places_(static_cast<std::size_t>(std::clamp(rows, 0, ClasseurEcriture::kMaxRows)) *
              static_cast<std::size_t>(std::clamp(columns, 0, ClasseurEcriture::kMaxColumns))) {
    CheckSheetName(name);
    if (rows < 0 || rows > ClasseurEcriture::kMaxRows || columns < 0 ||
        columns > ClasseurEcriture::kMaxColumns) {
        throw std::out_of_range(
            std::to_string(rows) + " rows of " + std::to_string(columns) +
            " columns do not fit the " + std::to_string(ClasseurEcriture::kMaxRows) + " rows and " +
            std::to_string(ClasseurEcriture::kMaxColumns) + " columns of a worksheet");
    }
    cells_.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
}

std::uint16_t FeuilleEcriture::fillNumber(std::uint32_t bgr) {
    bgr &= 0xFFFFFF;
    auto it = std::find(fillColours_.begin(), fillColours_.end(), bgr);
    if (it == fillColours_.end()) {
        if (fillColours_.size() >= ClasseurEcriture::kMaxFillColours) {
            throw std::length_error("more than 56 distinct fill colours in one workbook");
        }
        fillColours_.push_back(bgr);
        it = fillColours_.end() - 1;
    }
    return static_cast<std::uint16_t>(it - fillColours_.begin() + 1);
}

void FeuilleEcriture::addRow(const std::string_view* texts,
                             const std::optional<std::uint32_t>* fills) {
    if (added_ >= rows_) {
        throw std::out_of_range("row " + std::to_string(added_) + " is past the " +
                                std::to_string(rows_) + " rows of the sheet");
    }
    const auto columns = static_cast<std::size_t>(columns_);
    // The row's texts are hashed and their slots fetched first, so that the
    // lookups then find them in the cache.
    std::string_view kept[ClasseurEcriture::kMaxColumns];
    std::uint32_t hashes[ClasseurEcriture::kMaxColumns];
    for (std::size_t c = 0; c < columns; ++c) {
        std::string_view text = texts[c];
        // Only long texts can exceed the limit: each unit takes at least one byte.
        if (text.size() > ClasseurEcriture::kMaxTextUnits) {
            const std::size_t keep = Utf8PrefixWithinUnits(text, ClasseurEcriture::kMaxTextUnits);
            if (keep < text.size()) {
                text = text.substr(0, keep);
                ++truncatedTexts_;
            }
        }
        kept[c] = text;
        if (!text.empty()) {
            hashes[c] = TextPlaces::Hash(text);
            places_.prefetch(hashes[c]);
        }
    }
    const std::size_t first = cells_.size();
    cells_.resize(first + columns);
    WriterCell* row = cells_.data() + first;
    for (std::size_t c = 0; c < columns; ++c) {
        if (!kept[c].empty()) {
            row[c].text = places_.place(kept[c], hashes[c]) + 1;
            ++references_;
        }
        if (fills[c]) {
            row[c].fill = fillNumber(*fills[c]);
        }
    }
    ++added_;
}

void FeuilleEcriture::save(const std::filesystem::path& target) const {
    BiffSheet sheet;
    sheet.name = name_;
    sheet.grid = cells_.data();
    sheet.gridRows = static_cast<std::size_t>(added_);
    sheet.width = static_cast<std::size_t>(columns_);
    const BiffStrings sst{places_.texts(), nullptr, references_, {}};
    SaveBiffWorkbook(target, {sheet}, sst, fillColours_);
}

}  // namespace velmora
