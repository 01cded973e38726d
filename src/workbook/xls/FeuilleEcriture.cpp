#include "workbook/xls/FeuilleEcriture.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "workbook/xls/ClasseurEcriture.h"

namespace velmora {

FeuilleEcriture::FeuilleEcriture(std::string_view name, int rows, int columns)
    : name_(name),
      rows_(rows),
      columns_(columns),
      front_(static_cast<std::size_t>(std::clamp(rows, 0, ClasseurEcriture::kMaxRows)) *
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

void FeuilleEcriture::Part::placeRow(WriterCell* row, std::size_t columns,
                                     const std::string_view* texts,
                                     const std::optional<std::uint32_t>* fills) {
    // The row's texts are hashed and their slots fetched first, so that the
    // lookups then find them in the cache.
    std::string_view kept[ClasseurEcriture::kMaxColumns];
    std::uint32_t hashes[ClasseurEcriture::kMaxColumns];
    for (std::size_t c = 0; c < columns; ++c) {
        kept[c] = TextACellKeeps(texts[c], truncatedTexts);
        if (!kept[c].empty()) {
            hashes[c] = TextPlaces::Hash(kept[c]);
            places.prefetch(hashes[c]);
        }
    }
    for (std::size_t c = 0; c < columns; ++c) {
        WriterCell cell;
        if (!kept[c].empty()) {
            cell.text = places.place(kept[c], hashes[c]) + 1;
            ++references;
        }
        if (fills[c]) {
            cell.fill = FillNumber(fillColours, *fills[c]);
        }
        row[c] = cell;
    }
}

void FeuilleEcriture::checkRoom(int count) const {
    if (count < 0 || count > rows_ - added_) {
        throw std::out_of_range("row " + std::to_string(added_ + std::max(count, 1) - 1) +
                                " is past the " + std::to_string(rows_) + " rows of the sheet");
    }
}

void FeuilleEcriture::addRow(const std::string_view* texts,
                             const std::optional<std::uint32_t>* fills) {
    checkRoom(1);
    const auto columns = static_cast<std::size_t>(columns_);
    const std::size_t first = cells_.size();
    cells_.resize(first + columns);
    try {
        front_.placeRow(cells_.data() + first, columns, texts, fills);
    } catch (...) {
        broken_ = true;
        throw;
    }
    ++added_;
}

namespace {

// Whether the system has a core no process asked for over the last minute.
bool CoreToSpare() {
    double load = 0;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores >= 2 && ::getloadavg(&load, 1) == 1 && load + 1.0 <= cores;
}

}  // namespace

void FeuilleEcriture::addRows(int count, const RowSource& source,
                              const std::function<void(int)>& added, Split split) {
    checkRoom(count);
    const auto columns = static_cast<std::size_t>(columns_);
    const int start = added_;
    const std::size_t first = cells_.size();
    cells_.resize(first + static_cast<std::size_t>(count) * columns);
    WriterCell* cells = cells_.data() + first;
    // Rows [start, start + mine) are placed here, the others on `second`.
    // Progress reported as the rows come (a window's) wants them on this
    // thread: Auto then never splits.
    const bool splitting =
        count >= 2 && (split == Split::Always ||
                       (split == Split::Auto && !added &&
                        static_cast<std::size_t>(count) * columns >= kSplitFrom && CoreToSpare()));
    const int mine = splitting ? count / 2 : count;
    const auto placeRows = [&](Part& part, int from, int to, bool report) {
        std::vector<std::string_view> texts(columns);
        std::vector<std::optional<std::uint32_t>> fills(columns);
        for (int r = from; r < to; ++r) {
            source(start + r, texts.data(), fills.data());
            part.placeRow(cells + static_cast<std::size_t>(r) * columns, columns, texts.data(),
                          fills.data());
            if (report) {
                added(start + r);
            }
        }
    };
    std::optional<Part> back;
    std::optional<std::thread> second;
    std::exception_ptr backFailure;
    if (mine < count) {
        back.emplace(static_cast<std::size_t>(count - mine) * columns);
        try {
            second.emplace([&] {
                try {
                    placeRows(*back, mine, count, false);
                } catch (...) {
                    backFailure = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            // No thread to be had: this one places every row.
        }
    }
    try {
        placeRows(front_, 0, second ? mine : count, added && !second);
    } catch (...) {
        if (second) {
            second->join();
        }
        broken_ = true;
        throw;
    }
    if (second) {
        second->join();
        if (backFailure) {
            broken_ = true;
            std::rethrow_exception(backFailure);
        }
        try {
            merge(*back, cells + static_cast<std::size_t>(mine) * columns,
                  static_cast<std::size_t>(count - mine) * columns);
        } catch (...) {
            broken_ = true;
            throw;
        }
    }
    added_ += count;
    if (added && second) {
        for (int r = 0; r < count; ++r) {
            added(start + r);
        }
    }
}

void FeuilleEcriture::merge(Part& back, WriterCell* cells, std::size_t count) {
    // The second part's texts in its order of first use: those the first
    // part has keep their place there, the others follow in that order, as
    // one pass over all the rows would have placed them. Colours alike.
    const SharedStringsWriter& texts = back.places.texts();
    std::vector<std::uint32_t> movedTexts(texts.size());
    // The slots of the texts a few places ahead are fetched meanwhile.
    constexpr std::size_t kAhead = 16;
    std::uint32_t hashes[kAhead];
    const auto ahead = [&](std::size_t p) {
        hashes[p % kAhead] = TextPlaces::Hash(texts.text(static_cast<std::uint32_t>(p)));
        front_.places.prefetch(hashes[p % kAhead]);
    };
    for (std::size_t p = 0; p < texts.size() && p < kAhead; ++p) {
        ahead(p);
    }
    for (std::size_t p = 0; p < texts.size(); ++p) {
        const std::uint32_t hash = hashes[p % kAhead];
        if (p + kAhead < texts.size()) {
            ahead(p + kAhead);
        }
        movedTexts[p] = front_.places.place(texts.text(static_cast<std::uint32_t>(p)), hash);
    }
    std::vector<std::uint16_t> movedFills;
    for (const std::uint32_t bgr : back.fillColours) {
        movedFills.push_back(FillNumber(front_.fillColours, bgr));
    }
    for (std::size_t i = 0; i < count; ++i) {
        WriterCell& cell = cells[i];
        if (cell.text != 0) {
            cell.text = movedTexts[cell.text - 1] + 1;
        }
        if (cell.fill != 0) {
            cell.fill = movedFills[cell.fill - 1u];
        }
    }
    front_.references += back.references;
    front_.truncatedTexts += back.truncatedTexts;
}

void FeuilleEcriture::save(const std::filesystem::path& target) const {
    if (broken_) {
        throw std::logic_error(target.string() +
                               ": the sheet cannot be saved: adding its rows failed");
    }
    BiffSheet sheet;
    sheet.name = name_;
    sheet.grid = cells_.data();
    sheet.gridRows = static_cast<std::size_t>(added_);
    sheet.width = static_cast<std::size_t>(columns_);
    const BiffStrings sst{front_.places.texts(), nullptr, front_.references, {}};
    SaveBiffWorkbook(target, {sheet}, sst, front_.fillColours);
}

}  // namespace velmora
