/*
 * Stores a workbook's texts in one byte block addressed by id, and a worksheet's cells as flat
 * 16-byte records that a reader appends in any order. finish() must run once, after all adds and
 * before any read: it sorts the cells by row then column, drops repeats, and builds rowStart_ and
 * the merged-area runs. find(), value(), rowCells() and isMerged() then search those indexes.
 * releaseRowsBefore() can afterwards hand back the pages of early rows to a reader making a single
 * in-order pass.
 */
#include "workbook/SheetData.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <sys/mman.h>
#include <unistd.h>

namespace velmora {

namespace {
// Columns 0..63 fit one bit each in the uint64 masks of mergeRunColumns_; areas reaching further
// also go to wideMerged_.
constexpr std::uint32_t kRunColumns = 64;
}  // namespace

// offsets_ starts with a 0 and gets each text's end offset, so text id spans
// offsets_[id]..offsets_[id+1]. The first add on an empty pool makes offsets_ {0, len} and returns
// id 0.
std::uint32_t StringPool::add(std::string_view text) {
    if (offsets_.size() > UINT32_MAX - 1) {
        throw std::length_error("too many texts in one workbook");
    }
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    offsets_.push_back(bytes_.size());
    return static_cast<std::uint32_t>(offsets_.size() - 2);
}

void StringPool::reserve(std::size_t texts, std::size_t bytes) {
    offsets_.reserve(offsets_.size() + texts);
    bytes_.reserve(bytes_.size() + bytes);
}

// An id with no end offset after it, any id at or past size(), gives an empty view.
std::string_view StringPool::get(std::uint32_t id) const {
    if (id + 1 >= offsets_.size()) {
        return {};
    }
    return {bytes_.data() + offsets_[id],
            static_cast<std::size_t>(offsets_[id + 1] - offsets_[id])};
}

void SheetData::add(std::uint32_t row, std::uint16_t column, Kind kind, std::uint8_t small,
                    std::uint64_t payload) {
    cells_.push_back(Cell{row, column, kind, small, payload});
}

void SheetData::addText(std::uint32_t row, std::uint16_t column, std::uint32_t stringId) {
    add(row, column, Kind::Text, 0, stringId);
}

void SheetData::addNumber(std::uint32_t row, std::uint16_t column, Kind kind, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    add(row, column, kind, 0, bits);
}

void SheetData::addBoolean(std::uint32_t row, std::uint16_t column, bool value) {
    add(row, column, Kind::Boolean, value ? 1 : 0, 0);
}

void SheetData::addError(std::uint32_t row, std::uint16_t column, std::uint8_t code) {
    add(row, column, Kind::Error, code, 0);
}

// The limit is tested first, so once full every call reports false. An area whose first row or
// column is past its last is dropped but still reported as accepted.
bool SheetData::addMergedArea(const MergedArea& area) {
    if (merged_.size() >= kMaxMergedAreas) {
        return false;
    }
    if (area.firstRow <= area.lastRow && area.firstColumn <= area.lastColumn) {
        merged_.push_back(area);
    }
    return true;
}

Cause SheetData::mergedAreaLimit() {
    return Cause(CodeErreur::ZonesFusionneesMax, {std::to_string(kMaxMergedAreas)});
}

std::string SheetData::mergedAreaLimitText() {
    return Formuler(mergedAreaLimit(), Langue::Anglais);
}

void SheetData::finish() {
    const auto before = [](const Cell& a, const Cell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    };
    // Readers mostly add cells in order and once each: one pass finds out.
    bool sorted = true;
    bool repeated = false;
    // Stops at the first cell out of order, since a sort follows anyway; equal neighbours seen
    // before that mark repeats.
    for (std::size_t i = 1; i < cells_.size() && sorted; ++i) {
        if (before(cells_[i], cells_[i - 1])) {
            sorted = false;
        } else if (!before(cells_[i - 1], cells_[i])) {
            repeated = true;
        }
    }
    if (!sorted) {
        // Stable, so records of one cell keep their add order and the pass below can keep the
        // last.
        std::stable_sort(cells_.begin(), cells_.end(), before);
        repeated = true;
    }
    if (repeated) {
        // Keep the last record written for a cell.
        std::size_t out = 0;
        // out - 1 is the last kept cell; a cell at the same position overwrites it, so the latest
        // record added for a cell survives.
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            if (out > 0 && cells_[out - 1].row == cells_[i].row &&
                cells_[out - 1].column == cells_[i].column) {
                cells_[out - 1] = cells_[i];
            } else {
                cells_[out++] = cells_[i];
            }
        }
        cells_.resize(out);
    }
    // A close reservation is kept rather than copied into a tight one.
    if (cells_.capacity() - cells_.size() > cells_.size() / 8) {
        cells_.shrink_to_fit();
    }

    rowStart_.clear();
    releasedEnd_ = 0;
    if (!cells_.empty()) {
        // Cells are sorted, so the last cell has the highest row; rowStart_ gets one entry per row
        // plus an end entry.
        const std::uint32_t rows = cells_.back().row + 1;
        rowStart_.resize(static_cast<std::size_t>(rows) + 1);
        // Row r starts at the first cell of a row >= r.
        std::uint32_t r = 0;
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            // Fills every row up to this cell's row, so rows with no cell get an empty range: rows
            // 0, 0, 2 give rowStart_ {0, 2, 2, 3}, row 1 being [2, 2).
            while (r <= cells_[i].row) {
                rowStart_[r++] = static_cast<std::uint32_t>(i);
            }
        }
        while (r <= rows) {
            rowStart_[r++] = static_cast<std::uint32_t>(cells_.size());
        }
    }
    indexMergedAreas();
}

void SheetData::releaseRowsBefore(std::uint32_t row) const {
    if (rowStart_.empty()) {
        return;
    }
    // fin is the index of the first cell of row `row` or later; a row past the last clamps to the
    // end entry, all cells.
    const std::size_t fin = rowStart_[std::min<std::size_t>(row, rowStart_.size() - 1)];
    static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // Whole pages inside the cells' own block only.
    const auto debut = reinterpret_cast<std::uintptr_t>(cells_.data());
    // Rounds the block start up to a page and skips what earlier calls released, so partial pages
    // shared with other memory stay.
    const std::uintptr_t premiere = std::max((debut + page - 1) / page * page, releasedEnd_);
    // Rounds down: with 4096-byte pages, cells at 0x10010 and fin 1000 (16000 bytes) end at
    // 0x13E90, so 0x11000 to 0x13000, two pages, go back.
    const std::uintptr_t derniere = (debut + fin * sizeof(Cell)) / page * page;
    if (derniere > premiere) {
        // The pages read as zeros from now on; a failure only keeps them.
        ::madvise(reinterpret_cast<void*>(premiere), derniere - premiere, MADV_DONTNEED);
        releasedEnd_ = derniere;
    }
}

void SheetData::indexMergedAreas() {
    mergeRunStart_.clear();
    mergeRunColumns_.clear();
    wideMerged_.clear();
    // A sweep down the rows: each area adds its columns at its first row and
    // takes them off after its last; a count a column lets areas overlap.
    struct Event {
        std::uint32_t row;
        std::uint8_t firstColumn;
        std::uint8_t lastColumn;
        bool start;
    };
    std::vector<Event> events;
    for (const MergedArea& a : merged_) {
        // An area reaching column 64 or past is kept whole for the scan in isMerged(); its part
        // below 64 still goes into the runs.
        if (a.lastColumn >= kRunColumns) {
            wideMerged_.push_back(a);
        }
        if (a.firstColumn >= kRunColumns) {
            continue;
        }
        const auto first = static_cast<std::uint8_t>(a.firstColumn);
        const auto last = static_cast<std::uint8_t>(std::min<std::uint32_t>(a.lastColumn, 63));
        events.push_back(Event{a.firstRow, first, last, true});
        // An area ending on the last possible row has no row after it, so it gets no end event.
        if (a.lastRow < UINT32_MAX) {
            events.push_back(Event{a.lastRow + 1, first, last, false});
        }
    }
    // Only the row orders events; all events of a row are applied before its mask is recorded, and
    // the unsigned counts end the same whatever their order within the row.
    std::sort(events.begin(), events.end(),
              [](const Event& a, const Event& b) { return a.row < b.row; });
    std::uint32_t counts[kRunColumns] = {};
    std::uint64_t columns = 0;
    for (std::size_t i = 0; i < events.size();) {
        const std::uint32_t row = events[i].row;
        for (; i < events.size() && events[i].row == row; ++i) {
            const Event& e = events[i];
            for (std::uint32_t c = e.firstColumn; c <= e.lastColumn; ++c) {
                // counts[c] is how many areas cover column c; the bit stays set while it is
                // non-zero, so overlapping areas end correctly.
                counts[c] = e.start ? counts[c] + 1 : counts[c] - 1;
                const std::uint64_t bit = std::uint64_t{1} << c;
                columns = counts[c] != 0 ? columns | bit : columns & ~bit;
            }
        }
        // A row whose mask equals the last run adds no run: rows 2..5 over columns 1..3 give
        // starts {2, 6} with masks {0b1110, 0}.
        if (!mergeRunColumns_.empty() && mergeRunColumns_.back() == columns) {
            continue;
        }
        mergeRunStart_.push_back(row);
        mergeRunColumns_.push_back(columns);
    }
    mergeRunStart_.shrink_to_fit();
    mergeRunColumns_.shrink_to_fit();
}

const SheetData::Cell* SheetData::find(std::uint32_t row, std::uint32_t column) const {
    if (row + 1 >= rowStart_.size()) {
        return nullptr;
    }
    const auto first = cells_.begin() + rowStart_[row];
    const auto last = cells_.begin() + rowStart_[row + 1];
    // Cells of a row are sorted by column after finish(), so a binary search finds the column.
    const auto it = std::lower_bound(
        first, last, column, [](const Cell& c, std::uint32_t col) { return c.column < col; });
    if (it == last || it->column != column) {
        return nullptr;
    }
    return &*it;
}

Valeur SheetData::value(std::uint32_t row, std::uint32_t column, const StringPool& strings,
                        bool date1904) const {
    Valeur v;
    const Cell* c = find(row, column);
    if (c == nullptr) {
        return v;
    }
    double number;
    std::memcpy(&number, &c->payload, sizeof number);
    switch (c->kind) {
        case Kind::Text:
            v.type = TypeValeur::Texte;
            // The low 32 bits of the payload are the string id; an unknown id gives an empty text.
            v.texte = strings.get(static_cast<std::uint32_t>(c->payload));
            break;
        case Kind::Number:
            v.type = TypeValeur::Nombre;
            v.nombre = number;
            break;
        case Kind::Date:
            v.type = TypeValeur::Date;
            v.nombre = number;
            v.date1904 = date1904;
            break;
        case Kind::Duration:
            v.type = TypeValeur::Duree;
            v.nombre = number;
            break;
        case Kind::Currency:
            v.type = TypeValeur::Monnaie;
            v.nombre = number;
            break;
        case Kind::Boolean:
            v.type = TypeValeur::Booleen;
            v.booleen = c->small != 0;
            break;
        case Kind::Error:
            v.type = TypeValeur::Erreur;
            v.codeErreur = c->small;
            v.texte = Valeur::texteErreur(c->small);
            break;
    }
    return v;
}

bool SheetData::isMerged(std::uint32_t row, std::uint32_t column) const {
    if (column < kRunColumns) {
        // Finds the last run starting at or before row: with starts {2, 6}, row 4 lands in run 0,
        // and row 1 comes before any run and is not merged.
        const auto next = std::upper_bound(mergeRunStart_.begin(), mergeRunStart_.end(), row);
        if (next == mergeRunStart_.begin()) {
            return false;
        }
        const auto run = static_cast<std::size_t>(next - mergeRunStart_.begin() - 1);
        return (mergeRunColumns_[run] >> column) & 1U;
    }
    for (const MergedArea& a : wideMerged_) {
        if (row >= a.firstRow && row <= a.lastRow && column >= a.firstColumn &&
            column <= a.lastColumn) {
            return true;
        }
    }
    return false;
}

std::size_t SheetData::memoryBytes() const {
    // Counts capacities, not sizes, so reserved but unused room is included; 4 and 8 are the
    // element sizes of the uint32 and uint64 vectors.
    return cells_.capacity() * sizeof(Cell) + rowStart_.capacity() * 4 +
           (merged_.capacity() + wideMerged_.capacity()) * sizeof(MergedArea) +
           mergeRunStart_.capacity() * 4 + mergeRunColumns_.capacity() * 8;
}

}  // namespace velmora
