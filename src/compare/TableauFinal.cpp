/*
 * Resolves each cell's text in the final table from the origin bits of its byte: the new source,
 * the old source, an owned store kept per column, or nothing. Cells shown from a source go through
 * the shared sources and column offsets set by lierSources and the per-row source rows set by
 * definirLignesSources, so both must be set before texts are read. setTexte keeps owned texts of
 * up to 12 bytes inside the entry and appends longer ones to one arena, addressed by offset.
 * resize and keepRows move the cell bytes, source rows, moved flags and owned columns together so
 * they stay aligned row for row.
 */
#include "compare/TableauFinal.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace velmora {

std::string_view TableauFinal::texte(int column, int row) const {
    if (!dedans(column, row)) {
        return {};
    }
    const auto r = static_cast<std::size_t>(row);
    // The origin is the bits above kDecalageOrigine, and the verdict in the low three bits is
    // shifted out; byte 0x0B (origin 1, verdict 3) takes the Nouveau branch.
    switch (cellules_[index(column, row)] >> kDecalageOrigine) {
        case Nouveau:
            // The final column is moved into the source's numbering by the offset, so column 2
            // with decalageNouveau_ 1 reads source column 3 of the row's new-source row.
            return sourceNouveau_->cell(column + decalageNouveau_, lignesSources_[r].nouveau);
        case Ancien:
            return sourceAncien_->cell(column + decalageAncien_, lignesSources_[r].ancien);
        case Propre: {
            const TextePropre& t = propres_[static_cast<std::size_t>(column)][r];
            // Texts of at most kEnLigne bytes are stored in data itself; for longer ones, data's
            // first 8 bytes hold the arena offset.
            if (t.size <= kEnLigne) {
                return {t.data, t.size};
            }
            std::uint64_t offset;
            // memcpy reads the offset out of the char array without an unaligned or type-punned
            // load.
            std::memcpy(&offset, t.data, sizeof offset);
            return {arene_.data() + offset, t.size};
        }
        default:
            return {};
    }
}

void TableauFinal::textesLigne(int row, int first, int count, std::string_view* out) const {
    // Outside the rows every requested slot gets the empty view; a negative count fills nothing.
    if (row < 0 || row >= lignes_) {
        std::fill_n(out, std::max(count, 0), std::string_view());
        return;
    }
    const auto r = static_cast<std::size_t>(row);
    const std::uint8_t* cellules = cellules_.data() + index(0, row);
    for (int k = 0; k < count;) {
        const int column = first + k;
        // Columns outside the table give empty texts one by one, so first may be negative or the
        // range may run past the last column.
        if (column < 0 || column >= colonnes_) {
            out[k++] = {};
            continue;
        }
        const int origine = cellules[column] >> kDecalageOrigine;
        if (origine == Nouveau || origine == Ancien) {
            // The run grows while the next cell has the same source origin, bounded by count and
            // the last column, so one cells() call fills out[k] through out[k + run - 1].
            int run = 1;
            while (k + run < count && column + run < colonnes_ &&
                   (cellules[column + run] >> kDecalageOrigine) == origine) {
                ++run;
            }
            if (origine == Nouveau) {
                sourceNouveau_->cells(lignesSources_[r].nouveau, column + decalageNouveau_, run,
                                      out + k);
            } else {
                sourceAncien_->cells(lignesSources_[r].ancien, column + decalageAncien_, run,
                                     out + k);
            }
            k += run;
            continue;
        }
        // Vide and Propre cells fall back to texte, which reads the owned store or returns the
        // empty view.
        out[k++] = texte(column, row);
    }
}

std::string_view TableauFinal::texteAncien(int column, int row) const {
    if (!dedans(column, row) || !sourceAncien_) {
        return {};
    }
    const int ligne = lignesSources_[static_cast<std::size_t>(row)].ancien;
    // Reads the old source whatever the cell's origin, so owned or new-shown cells still give
    // their compared old text; an old row of -1 gives the empty view.
    return ligne < 0 ? std::string_view() : sourceAncien_->cell(column + decalageAncien_, ligne);
}

void TableauFinal::setTexte(int column, int row, std::string_view text) {
    if (!dedans(column, row)) {
        return;
    }
    const std::size_t i = index(column, row);
    // An empty text only marks the cell Vide; its owned slot is left as it is and is no longer
    // read.
    if (text.empty()) {
        definirOrigine(i, Vide);
        return;
    }
    // The stored size is 32 bits, so longer texts throw instead of being truncated.
    if (text.size() > UINT32_MAX) {
        throw std::length_error("cell text longer than 4 GiB");
    }
    auto& colonne = propres_[static_cast<std::size_t>(column)];
    // A column's owned vector is allocated at its first owned text and sized to the current row
    // count; columns without owned texts stay empty.
    if (colonne.empty()) {
        colonne.resize(static_cast<std::size_t>(lignes_));
    }
    TextePropre t;
    t.size = static_cast<std::uint32_t>(text.size());
    if (t.size <= kEnLigne) {
        std::memcpy(t.data, text.data(), t.size);
    } else {
        // The offset is the arena size before appending: a 20-byte text added to a 100-byte arena
        // gets offset 100 and occupies bytes 100 to 119.
        const std::uint64_t offset = arene_.size();
        arene_.insert(arene_.end(), text.begin(), text.end());
        std::memcpy(t.data, &offset, sizeof offset);
    }
    colonne[static_cast<std::size_t>(row)] = t;
    // definirOrigine keeps the cell's verdict bits and rewrites only the origin.
    definirOrigine(i, Propre);
}

void TableauFinal::lierSources(std::shared_ptr<const TableSource> nouveau, int decalageNouveau,
                               std::shared_ptr<const TableSource> ancien, int decalageAncien) {
    sourceNouveau_ = std::move(nouveau);
    sourceAncien_ = std::move(ancien);
    decalageNouveau_ = decalageNouveau;
    decalageAncien_ = decalageAncien;
}

void TableauFinal::definirLignesSources(int row, int ligneNouveau, int ligneAncien) {
    // Rows outside the table are ignored.
    if (row >= 0 && row < lignes_) {
        lignesSources_[static_cast<std::size_t>(row)] = {ligneNouveau, ligneAncien};
    }
}

void TableauFinal::marquerDeplacee(int row) {
    if (row < 0 || row >= lignes_) {
        return;
    }
    // The flags are created at the first mark, sized to the row count, so deplacees_ stays empty
    // until then.
    deplacees_.resize(static_cast<std::size_t>(lignes_), false);
    deplacees_[static_cast<std::size_t>(row)] = true;
}

void TableauFinal::resize(int columns, int rows) {
    columns = std::max(columns, 0);
    rows = std::max(rows, 0);
    const auto count = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    // With the same column count the row-major layout is unchanged and a plain resize suffices;
    // otherwise each kept row is copied to its new stride, e.g. going from 3×2 to 2×2 copies the
    // first 2 bytes of each 3-byte row.
    if (columns == colonnes_) {
        cellules_.resize(count, 0);
    } else {
        std::vector<std::uint8_t> next(count, 0);
        const int keepColumns = std::min(columns, colonnes_);
        const int keepRows = std::min(rows, lignes_);
        for (int r = 0; r < keepRows; ++r) {
            const auto from = cellules_.begin() + static_cast<std::ptrdiff_t>(r) * colonnes_;
            std::copy(from, from + keepColumns,
                      next.begin() + static_cast<std::ptrdiff_t>(r) * columns);
        }
        cellules_ = std::move(next);
    }
    // New rows get -1 for both source rows, the LignesSources defaults.
    lignesSources_.resize(static_cast<std::size_t>(rows));
    if (!deplacees_.empty()) {
        deplacees_.resize(static_cast<std::size_t>(rows), false);
    }
    propres_.resize(static_cast<std::size_t>(columns));
    for (auto& colonne : propres_) {
        if (!colonne.empty()) {
            colonne.resize(static_cast<std::size_t>(rows));
        }
    }
    colonnes_ = columns;
    lignes_ = rows;
    // When the table holds no cell, the arena, every owned column and both sources are released.
    if (count == 0) {
        // Nothing refers to the arena or to the sources any more.
        std::vector<char>().swap(arene_);
        std::vector<std::vector<TextePropre>>(static_cast<std::size_t>(columns)).swap(propres_);
        sourceNouveau_.reset();
        sourceAncien_.reset();
    }
}

void TableauFinal::keepRows(const std::vector<bool>& keep) {
    const auto n = static_cast<std::size_t>(colonnes_);
    // Only the first min(rowCount, keep.size()) rows are examined, so rows beyond the end of keep
    // are dropped.
    const auto rows = std::min(static_cast<std::size_t>(lignes_), keep.size());
    std::size_t w = 0;
    for (std::size_t r = 0; r < rows; ++r) {
        if (!keep[r]) {
            continue;
        }
        // Compacts in place: w never passes r, so a kept row only overwrites rows already dropped
        // or copied. For keep = {1, 0, 1}, row 2 is copied to row 1 and 2 rows remain.
        if (w != r) {
            std::copy_n(cellules_.begin() + static_cast<std::ptrdiff_t>(r * n), n,
                        cellules_.begin() + static_cast<std::ptrdiff_t>(w * n));
            lignesSources_[w] = lignesSources_[r];
            if (!deplacees_.empty()) {
                deplacees_[w] = deplacees_[r];
            }
            for (auto& colonne : propres_) {
                if (!colonne.empty()) {
                    // The owned entry is copied as it stands, so an arena offset in it still
                    // points at the same arena bytes.
                    colonne[w] = colonne[r];
                }
            }
        }
        ++w;
    }
    cellules_.resize(w * n);
    cellules_.shrink_to_fit();
    lignesSources_.resize(w);
    if (!deplacees_.empty()) {
        deplacees_.resize(w);
    }
    for (auto& colonne : propres_) {
        if (!colonne.empty()) {
            colonne.resize(w);
        }
    }
    lignes_ = static_cast<int>(w);
}

}  // namespace velmora
