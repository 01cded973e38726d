#include "compare/Table.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace velmora {

Table::Table(int columns, int rows) {
    resize(columns, rows);
}

Table::Table(TableViews views) {
    if (views.rowStart.empty() || views.columns < 1 ||
        views.rowStart.size() > static_cast<std::size_t>(INT32_MAX) ||
        views.firstCell.size() != views.rowStart.size() + 1) {
        resize(std::max(views.columns, 1), 1);
        return;
    }
    columns_ = views.columns;
    rows_ = static_cast<int>(views.rowStart.size());
    views_ = std::move(views);
    viewed_ = true;
}

std::string_view Table::viewedCell(int column, int row) const {
    const auto r = static_cast<std::size_t>(row);
    const std::uint64_t first = views_.firstCell[r];
    const auto index = static_cast<std::uint64_t>(column);
    if (index >= views_.firstCell[r + 1] - first) {
        return {};
    }
    const auto i = static_cast<std::size_t>(first + index);
    std::uint32_t s = 0;
    std::uint32_t e = 0;
    if (views_.cellEnd32.empty()) {
        s = column == 0 ? 0u : views_.cellEnd16[i - 1] + 1u;
        e = views_.cellEnd16[i];
    } else {
        s = column == 0 ? 0u : views_.cellEnd32[i - 1] + 1u;
        e = views_.cellEnd32[i];
    }
    if (e <= s) {
        return {};
    }
    const std::uint64_t start = views_.rowStart[r];
    const char* run = (start & TableViews::kInArena) != 0
                          ? views_.arena + (start & ~TableViews::kInArena)
                          : views_.text + start;
    if (run[s] == '"') {
        return {run + s + 1, e - s - 2};
    }
    return {run + s, e - s};
}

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
    if (!viewed_ || row < 0 || row >= rows_ || firstColumn < 0 || count < 0 ||
        firstColumn > columns_ - count) {
        TableSource::cells(row, firstColumn, count, out);
        return;
    }
    const auto r = static_cast<std::size_t>(row);
    const std::uint64_t first = views_.firstCell[r];
    const auto present = static_cast<int>(
        std::min<std::uint64_t>(views_.firstCell[r + 1] - first, std::uint64_t{INT32_MAX}));
    const std::uint64_t start = views_.rowStart[r];
    const char* run = (start & TableViews::kInArena) != 0
                          ? views_.arena + (start & ~TableViews::kInArena)
                          : views_.text + start;
    const auto fin = [&](int column) -> std::uint32_t {
        const auto i = static_cast<std::size_t>(first) + static_cast<std::size_t>(column);
        return views_.cellEnd32.empty() ? views_.cellEnd16[i] : views_.cellEnd32[i];
    };
    std::uint32_t s = firstColumn == 0 || firstColumn > present ? 0u : fin(firstColumn - 1) + 1u;
    for (int k = 0; k < count; ++k) {
        const int column = firstColumn + k;
        if (column >= present) {
            out[k] = {};
            continue;
        }
        const std::uint32_t e = fin(column);
        if (e <= s) {
            out[k] = {};
        } else if (run[s] == '"') {
            out[k] = {run + s + 1, e - s - 2};
        } else {
            out[k] = {run + s, e - s};
        }
        s = e + 1;
    }
}

void Table::setCell(int column, int row, std::string_view text) {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) {
        return;
    }
    materialize();
    cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column)] = make(text);
}

void Table::resize(int columns, int rows) {
    materialize();
    columns = std::max(columns, 0);
    rows = std::max(rows, 0);
    const auto newCount = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    if (columns == columns_) {
        cells_.resize(newCount);
    } else {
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
    const auto n = std::min(texts.size(), static_cast<std::size_t>(columns_));
    for (std::size_t i = 0; i < n; ++i) {
        cells_[start + i] = make(texts[i]);
    }
}

}  // namespace velmora
