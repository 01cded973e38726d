/*
 * Implements the in-memory workbook: checks sheet names, stores cells in per-sheet row vectors
 * that grow on demand, truncates texts and numbers fill colours. A cell holds a text number + 1
 * and a fill number + 1, so 0 means none in both fields. save gathers the texts still referenced,
 * in the order cells use them, and lets SstOrder build the string table's order and per-text
 * index. It then wraps each sheet as a BiffSheet view and hands everything to SaveBiffWorkbook.
 */
#include "workbook/xls/ClasseurEcriture.h"

#include <algorithm>
#include <stdexcept>

#include "workbook/ErreurEcriture.h"
#include "workbook/xls/Utf16Text.h"

namespace velmora {
namespace {

// The four-iterator std::equal returns false when the lengths differ; only A–Z fold, so non-ASCII
// letters differing in case count as different.
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::string Where(int sheet, int row, int column) {
    return "sheet " + std::to_string(sheet) + ", row " + std::to_string(row) + ", column " +
           std::to_string(column);
}

}  // namespace

void CheckSheetName(std::string_view name) {
    const std::string quoted = "sheet name \"" + std::string(name) + "\"";
    if (name.empty()) {
        throw std::invalid_argument("empty sheet name");
    }
    // Length is counted in UTF-16 units, not bytes: "é" counts as one unit and a character outside
    // the BMP as two.
    if (Utf16Length(name) > ClasseurEcriture::kMaxSheetNameUnits) {
        throw std::invalid_argument(quoted + " is longer than 31 characters");
    }
    if (name.find_first_of(":\\/?*[]") != std::string_view::npos) {
        throw std::invalid_argument(quoted + " holds one of : \\ / ? * [ ]");
    }
}

std::string_view TextACellKeeps(std::string_view text, std::size_t& truncated) {
    // Only long texts can exceed the limit: each unit takes at least one byte.
    if (text.size() > ClasseurEcriture::kMaxTextUnits) {
        const std::size_t keep = Utf8PrefixWithinUnits(text, ClasseurEcriture::kMaxTextUnits);
        // A long byte string can still fit: 40,000 bytes of three-byte characters are 13,334
        // units, so it is kept whole and not counted.
        if (keep < text.size()) {
            ++truncated;
            return text.substr(0, keep);
        }
    }
    return text;
}

std::uint16_t FillNumber(std::vector<std::uint32_t>& colours, std::uint32_t bgr) {
    // Only the low 24 bits count, so 0xFF0000FF and 0x0000FF are the same colour.
    bgr &= 0xFFFFFF;
    auto it = std::find(colours.begin(), colours.end(), bgr);
    if (it == colours.end()) {
        if (colours.size() >= ClasseurEcriture::kMaxFillColours) {
            throw std::length_error("more than 56 distinct fill colours in one workbook");
        }
        colours.push_back(bgr);
        it = colours.end() - 1;
    }
    // Numbers start at 1 so that 0 keeps meaning no fill; a colour already listed never throws,
    // even with 56 held.
    return static_cast<std::uint16_t>(it - colours.begin() + 1);
}

// `except` is the sheet being renamed, so it may take its own name in another case; -1 compares
// against every sheet.
void ClasseurEcriture::checkName(std::string_view name, int except) const {
    CheckSheetName(name);
    const std::string quoted = "sheet name \"" + std::string(name) + "\"";
    for (int i = 0; i < sheetCount(); ++i) {
        if (i != except && SameIgnoringAsciiCase(sheets_[static_cast<std::size_t>(i)].name, name)) {
            throw std::invalid_argument(quoted + " is already used");
        }
    }
}

int ClasseurEcriture::addSheet(std::string_view name) {
    checkName(name, -1);
    if (sheets_.size() >= 0xFFFF) {
        throw std::length_error("too many sheets");
    }
    sheets_.push_back(WriterSheet{std::string(name), {}});
    return sheetCount() - 1;
}

void ClasseurEcriture::renameSheet(int sheet, std::string_view name) {
    // Called only for its throw on a bad index, before the name is checked.
    sheetAt(sheet);
    checkName(name, sheet);
    sheets_[static_cast<std::size_t>(sheet)].name = std::string(name);
}

const std::string& ClasseurEcriture::sheetName(int sheet) const {
    return sheetAt(sheet).name;
}

const WriterSheet& ClasseurEcriture::sheetAt(int sheet) const {
    if (sheet < 0 || sheet >= sheetCount()) {
        throw std::out_of_range("no sheet " + std::to_string(sheet) + " in a workbook of " +
                                std::to_string(sheetCount()));
    }
    return sheets_[static_cast<std::size_t>(sheet)];
}

WriterCell& ClasseurEcriture::cellAt(int sheet, int row, int column) {
    // The cell of a row already as wide: what filling a sheet row by row
    // asks for nearly every time.
    if (sheet >= 0 && sheet < sheetCount() && row >= 0 && column >= 0) {
        auto& rows = sheets_[static_cast<std::size_t>(sheet)].rows;
        const auto r = static_cast<std::size_t>(row);
        const auto c = static_cast<std::size_t>(column);
        if (r < rows.size() && c < rows[r].size()) {
            return rows[r][c];
        }
    }
    // Anything outside the stored cells, including bad indexes, goes to newCell, which checks and
    // throws.
    return newCell(sheet, row, column);
}

WriterCell& ClasseurEcriture::newCell(int sheet, int row, int column) {
    sheetAt(sheet);
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns) {
        throw std::out_of_range(Where(sheet, row, column) + " is outside the " +
                                std::to_string(kMaxRows) + " rows and " +
                                std::to_string(kMaxColumns) + " columns of a worksheet");
    }
    auto& rows = sheets_[static_cast<std::size_t>(sheet)].rows;
    const auto r = static_cast<std::size_t>(row);
    const auto c = static_cast<std::size_t>(column);
    if (rows.size() <= r) {
        rows.resize(r + 1);
    }
    // Example: row 0 holds 10 cells and (1, 0) is written; row 1 is resized to 10 at once.
    if (rows[r].size() <= c) {
        // Rows are mostly filled left to right and as wide as the one
        // before: a new row takes that width at once, one allocation a row
        // instead of one per doubling. Cells never set stay unused and are
        // not saved.
        const std::size_t width = rows[r].empty() && r > 0 ? rows[r - 1].size() : 0;
        rows[r].resize(std::max(c + 1, width));
    }
    return rows[r][c];
}

const WriterCell* ClasseurEcriture::findCell(int sheet, int row, int column) const {
    const auto& rows = sheetAt(sheet).rows;
    // Never grows the sheet: cells past what is stored read as absent, which callers treat as
    // empty.
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= rows.size()) {
        return nullptr;
    }
    const auto& cells = rows[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(column) >= cells.size()) {
        return nullptr;
    }
    return &cells[static_cast<std::size_t>(column)];
}

void ClasseurEcriture::setCellText(int sheet, int row, int column, std::string_view text) {
    WriterCell& cell = cellAt(sheet, row, column);
    if (text.empty()) {
        // The text stays in strings_; save leaves out texts no cell references.
        cell.text = 0;
        return;
    }
    // TextACellKeeps runs first, so the string table only ever holds the kept prefix.
    cell.text = strings_.add(TextACellKeeps(text, truncatedTexts_)) + 1;
}

std::string_view ClasseurEcriture::cellText(int sheet, int row, int column) const {
    const WriterCell* cell = findCell(sheet, row, column);
    if (cell == nullptr || cell->text == 0) {
        return {};
    }
    return strings_.text(cell->text - 1);
}

void ClasseurEcriture::setFill(int sheet, int row, int column, std::uint32_t bgr) {
    WriterCell& cell = cellAt(sheet, row, column);
    // The cell is created before FillNumber can throw for a 57th colour, so a throw can leave an
    // unused cell behind.
    cell.fill = FillNumber(fillColours_, bgr);
}

void ClasseurEcriture::clearFill(int sheet, int row, int column) {
    // Goes through cellAt, so clearing an absent cell creates it and bad coordinates throw.
    cellAt(sheet, row, column).fill = 0;
}

std::optional<std::uint32_t> ClasseurEcriture::fill(int sheet, int row, int column) const {
    const WriterCell* cell = findCell(sheet, row, column);
    if (cell == nullptr || cell->fill == 0) {
        return std::nullopt;
    }
    return fillColours_[cell->fill - 1u];
}

void ClasseurEcriture::save(const std::filesystem::path& target) const {
    if (sheets_.empty()) {
        throw ErreurEcriture(target, Cause(CodeErreur::ClasseurSansFeuilleAEcrire));
    }
    // The SST lists the texts in the order the cells use them, each once;
    // texts no cell uses any more are left out.
    std::vector<std::uint32_t> used;
    // Counts every stored cell as an upper bound, so `used` is allocated once.
    std::size_t cells = 0;
    for (const WriterSheet& sheet : sheets_) {
        for (const auto& row : sheet.rows) {
            cells += row.size();
        }
    }
    used.reserve(cells);
    for (const WriterSheet& sheet : sheets_) {
        for (const auto& row : sheet.rows) {
            for (const WriterCell& cell : row) {
                if (cell.text != 0) {
                    used.push_back(cell.text - 1);
                }
            }
        }
    }
    if (used.size() > UINT32_MAX) {
        throw ErreurEcriture(target, Cause(CodeErreur::TextesTropNombreux));
    }
    const auto references = static_cast<std::uint32_t>(used.size());
    std::vector<std::uint32_t> order;
    std::vector<std::uint32_t> index;
    // Afterwards SST entry n is strings_.text(order[n]), and a cell with text t shows entry
    // index[t - 1].
    SstOrder(strings_, used, order, index);
    // Frees the reference list before the stream is written.
    used = {};
    // `references` counts every text cell, repeats included: two cells showing "a" give 2
    // references and one SST entry.
    const BiffStrings sst{strings_, &order, references, index};
    std::vector<BiffSheet> sheets;
    for (const WriterSheet& sheet : sheets_) {
        // The views point into sheets_, which must stay unchanged until SaveBiffWorkbook returns.
        sheets.push_back(BiffSheet::Of(sheet));
    }
    SaveBiffWorkbook(target, std::move(sheets), sst, fillColours_);
}

}  // namespace velmora
