#include "workbook/xls/FeuilleEcriture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "workbook/PiecesMadeAhead.h"
#include "workbook/xls/ClasseurEcriture.h"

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

void FeuilleEcriture::prepareRow(const std::string_view* texts, std::string_view* kept,
                                 std::uint32_t* hashes, std::size_t& truncated) const {
    const auto columns = static_cast<std::size_t>(columns_);
    for (std::size_t c = 0; c < columns; ++c) {
        kept[c] = TextACellKeeps(texts[c], truncated);
        hashes[c] = kept[c].empty() ? 0 : TextPlaces::Hash(kept[c]);
    }
}

void FeuilleEcriture::prefetchRow(const std::string_view* kept, const std::uint32_t* hashes) const {
    const auto columns = static_cast<std::size_t>(columns_);
    for (std::size_t c = 0; c < columns; ++c) {
        if (!kept[c].empty()) {
            places_.prefetch(hashes[c]);
        }
    }
}

void FeuilleEcriture::placeRow(WriterCell* row, const std::string_view* kept,
                               const std::uint32_t* hashes,
                               const std::optional<std::uint32_t>* fills) {
    const auto columns = static_cast<std::size_t>(columns_);
    for (std::size_t c = 0; c < columns; ++c) {
        WriterCell cell;
        if (!kept[c].empty()) {
            cell.text = places_.place(kept[c], hashes[c]) + 1;
            ++references_;
        }
        if (fills[c]) {
            cell.fill = FillNumber(fillColours_, *fills[c]);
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
    std::string_view kept[ClasseurEcriture::kMaxColumns];
    std::uint32_t hashes[ClasseurEcriture::kMaxColumns];
    const std::size_t first = cells_.size();
    cells_.resize(first + columns);
    try {
        prepareRow(texts, kept, hashes, truncatedTexts_);
        // The row's slots are fetched first, so that the lookups then find
        // them in the cache.
        prefetchRow(kept, hashes);
        placeRow(cells_.data() + first, kept, hashes, fills);
    } catch (...) {
        broken_ = true;
        throw;
    }
    ++added_;
}

namespace {

// Whether a core sits idle now: fewer tasks ready to run, this one
// included, than cores (the kernel's count in /proc/loadavg). The load
// averages would lag behind: a process busy for a few seconds, or one that
// has just started, would be counted wrong.
bool CoreToSpare() {
    const unsigned cores = std::thread::hardware_concurrency();
    if (cores < 2) {
        return false;
    }
    if (std::FILE* f = std::fopen("/proc/loadavg", "re")) {
        double averages[3];
        unsigned running = 0;
        const int read =
            std::fscanf(f, "%lf %lf %lf %u/", &averages[0], &averages[1], &averages[2], &running);
        std::fclose(f);
        if (read == 4) {
            return running < cores;
        }
    }
    double load = 0;
    return ::getloadavg(&load, 1) == 1 && load + 1.0 <= cores;
}

// Rows read ahead: their texts cut and hashed, their fills, a batch of rows
// of about kBatchCells cells at a time, at most kQueued batches waiting.
constexpr std::size_t kBatchCells = 4096;
constexpr std::size_t kQueued = 4;

struct Batch {
    int first = 0;  // rows [first, last), numbered from the first added
    int last = 0;
    std::vector<std::string_view> kept;
    std::vector<std::uint32_t> hashes;
    std::vector<std::optional<std::uint32_t>> fills;

    // Every cell of the rows is set again by the reader.
    void reset() {}
};

}  // namespace

bool FeuilleEcriture::addRowsReadAhead(int count, const RowSource& source, WriterCell* cells) {
    const auto columns = static_cast<std::size_t>(columns_);
    const int start = added_;
    const int batchRows = static_cast<int>(std::max<std::size_t>(1, kBatchCells / columns));
    const std::size_t batchCells = static_cast<std::size_t>(batchRows) * columns;
    // Used by the reading thread only, until the queue is gone.
    std::vector<std::string_view> texts(columns);
    std::size_t truncated = 0;
    int next = 0;
    const auto read = [&](Batch& batch) {
        batch.first = next;
        batch.last = std::min(count, next + batchRows);
        next = batch.last;
        if (batch.kept.size() < batchCells) {
            batch.kept.resize(batchCells);
            batch.hashes.resize(batchCells);
            batch.fills.resize(batchCells);
        }
        for (int r = batch.first; r < batch.last; ++r) {
            const std::size_t at = static_cast<std::size_t>(r - batch.first) * columns;
            source(start + r, texts.data(), batch.fills.data() + at);
            prepareRow(texts.data(), batch.kept.data() + at, batch.hashes.data() + at, truncated);
        }
        return next < count;
    };
    std::optional<PiecesMadeAhead<Batch>> batches;
    try {
        batches.emplace(read, kQueued);
    } catch (const std::system_error&) {
        return false;
    }
    // Whatever is thrown here or comes out of take() ends the queue, which
    // stops the reading thread and waits for it.
    while (std::unique_ptr<Batch> batch = batches->take()) {
        // Each row's slots are fetched while the row before is placed.
        prefetchRow(batch->kept.data(), batch->hashes.data());
        for (int r = batch->first; r < batch->last; ++r) {
            const std::size_t at = static_cast<std::size_t>(r - batch->first) * columns;
            if (r + 1 < batch->last) {
                prefetchRow(batch->kept.data() + at + columns, batch->hashes.data() + at + columns);
            }
            placeRow(cells + static_cast<std::size_t>(r) * columns, batch->kept.data() + at,
                     batch->hashes.data() + at, batch->fills.data() + at);
        }
        batches->giveBack(std::move(batch));
    }
    batches.reset();
    truncatedTexts_ += truncated;
    return true;
}

void FeuilleEcriture::addRows(int count, const RowSource& source,
                              const std::function<void(int)>& added, Split split) {
    checkRoom(count);
    const auto columns = static_cast<std::size_t>(columns_);
    const int start = added_;
    const std::size_t first = cells_.size();
    cells_.resize(first + static_cast<std::size_t>(count) * columns);
    WriterCell* cells = cells_.data() + first;
    // Progress reported as the rows come (a window's) wants them read on
    // this thread: Auto then never reads ahead.
    const bool readAhead =
        count >= 2 && columns > 0 &&
        (split == Split::Always ||
         (split == Split::Auto && !added &&
          static_cast<std::size_t>(count) * columns >= kSplitFrom && CoreToSpare()));
    try {
        if (readAhead && addRowsReadAhead(count, source, cells)) {
            added_ += count;
            if (added) {
                for (int r = 0; r < count; ++r) {
                    added(start + r);
                }
            }
            return;
        }
        std::vector<std::string_view> texts(columns);
        std::vector<std::optional<std::uint32_t>> fills(columns);
        std::string_view kept[ClasseurEcriture::kMaxColumns];
        std::uint32_t hashes[ClasseurEcriture::kMaxColumns];
        for (int r = 0; r < count; ++r) {
            source(start + r, texts.data(), fills.data());
            prepareRow(texts.data(), kept, hashes, truncatedTexts_);
            prefetchRow(kept, hashes);
            placeRow(cells + static_cast<std::size_t>(r) * columns, kept, hashes, fills.data());
            ++added_;
            if (added) {
                added(start + r);
            }
        }
    } catch (...) {
        broken_ = true;
        throw;
    }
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
    const BiffStrings sst{places_.texts(), nullptr, references_, {}};
    SaveBiffWorkbook(target, {sheet}, sst, fillColours_);
}

}  // namespace velmora
