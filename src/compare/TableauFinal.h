#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "compare/CouleurCellule.h"
#include "compare/Table.h"

namespace velmora {

// The final table: the texts (StringGridExcelFinal) and one verdict per cell
// (CouleursCellules), always of the same size.
//
// A cell that shows a cell of an input refers to it instead of holding a
// copy: one byte a cell (verdict and where its text lives) plus, a row, the
// rows of table 1 and table 2 it shows. Texts built by the comparison (row
// numbers) and texts given through setTexte are owned, one column at a time.
class TableauFinal {
public:
    // How the inputs are held. Copies: the comparison copies the scopes it
    // compares, so the final table stays valid whatever becomes of the
    // inputs (the windows' grids). Vues: it refers to the inputs themselves,
    // which must then outlive the final table unmodified (the command line).
    enum class Textes : std::uint8_t { Copies, Vues };
    // Which input a cell shows; see lierSources.
    enum class Source : std::uint8_t { Nouveau, Ancien };

    explicit TableauFinal(Textes textes = Textes::Copies) : textes_(textes) {}

    Textes modeTextes() const { return textes_; }
    int columnCount() const { return colonnes_; }
    int rowCount() const { return lignes_; }

    // The empty text outside the table. The view stays valid until the
    // table is next modified (and, with Vues, while the inputs are).
    std::string_view texte(int column, int row) const;
    // texte(first + k, row) into out[k] for k below count, a row's cells at
    // once (runs of cells shown from one source asked of it together).
    void textesLigne(int row, int first, int count, std::string_view* out) const;
    // Stores an owned copy of `text`.
    void setTexte(int column, int row, std::string_view text);
    // The cell of the old table (table 1) that cell (column, row) was
    // compared with, whatever the cell shows: the empty text when the row
    // has no old row. Meaningful for the compared columns only (not the
    // row-number columns, nor columns only the new table has).
    std::string_view texteAncien(int column, int row) const;

    // The inputs that cells shown through montrer() refer to: final column c
    // shows column c + decalage of its source. The final table keeps a share
    // of the sources (an empty owner for sources that live elsewhere).
    void lierSources(std::shared_ptr<const TableSource> nouveau, int decalageNouveau,
                     std::shared_ptr<const TableSource> ancien, int decalageAncien);
    // The rows of the sources that row `row` shows (-1: none).
    void definirLignesSources(int row, int ligneNouveau, int ligneAncien);
    // The row of the new source that row `row` shows; -1 for none.
    int ligneNouveau(int row) const {
        return row >= 0 && row < lignes_ ? lignesSources_[static_cast<std::size_t>(row)].nouveau
                                         : -1;
    }
    // Row `row` pairs a master row that moved against the rows paired around
    // it (rows paired by alignment). Kept through resize and keepRows; no
    // row is moved until one is marked.
    void marquerDeplacee(int row);
    bool deplacee(int row) const {
        return row >= 0 && static_cast<std::size_t>(row) < deplacees_.size() &&
               deplacees_[static_cast<std::size_t>(row)];
    }
    // Cell (column, row) shows the cell of `source` in the row set by
    // definirLignesSources. Outside the table nothing happens.
    void montrer(int column, int row, Source source) {
        if (dedans(column, row)) {
            definirOrigine(index(column, row), source == Source::Nouveau ? Nouveau : Ancien);
        }
    }
    // montrer and setCouleur at once.
    void montrer(int column, int row, Source source, CouleurCellule c) {
        if (dedans(column, row)) {
            cellules_[index(column, row)] = static_cast<std::uint8_t>(
                static_cast<std::uint8_t>(c) |
                ((source == Source::Nouveau ? Nouveau : Ancien) << kDecalageOrigine));
        }
    }

    // montrer(c, row, source, verdict) for the cells from column `first` on,
    // `count` of them, at once.
    void montrerPlage(int first, int count, int row, Source source, CouleurCellule c) {
        const int debut = std::max(first, 0);
        const int fin = std::min(first + std::max(count, 0), colonnes_);
        if (row < 0 || row >= lignes_ || debut >= fin) {
            return;
        }
        const auto octet = static_cast<std::uint8_t>(
            static_cast<std::uint8_t>(c) |
            ((source == Source::Nouveau ? Nouveau : Ancien) << kDecalageOrigine));
        std::fill_n(cellules_.begin() + static_cast<std::ptrdiff_t>(index(debut, row)), fin - debut,
                    octet);
    }

    // How many cells of row `row`, from column `first` on, hold each verdict
    // (indexed by the verdict's value); none outside the table.
    std::array<long long, 8> compterCouleurs(int row, int first) const {
        std::array<long long, 8> n{};
        if (row < 0 || row >= lignes_) {
            return n;
        }
        const std::uint8_t* debut = cellules_.data() + index(0, row);
        const int c = std::max(first, 0);
        if (c >= colonnes_) {
            return n;
        }
        // The leading run of one verdict (most often the whole row) at once.
        const int v = debut[c] & kMasqueCouleur;
        int k = c + 1;
        while (k < colonnes_ && (debut[k] & kMasqueCouleur) == v) {
            ++k;
        }
        n[static_cast<std::size_t>(v)] = k - c;
        for (; k < colonnes_; ++k) {
            ++n[debut[k] & kMasqueCouleur];
        }
        return n;
    }

    // Aucune outside the table.
    CouleurCellule couleur(int column, int row) const {
        if (!dedans(column, row)) {
            return CouleurCellule::Aucune;
        }
        return static_cast<CouleurCellule>(cellules_[index(column, row)] & kMasqueCouleur);
    }
    void setCouleur(int column, int row, CouleurCellule c) {
        if (!dedans(column, row)) {
            return;
        }
        std::uint8_t& b = cellules_[index(column, row)];
        b = static_cast<std::uint8_t>((b & ~kMasqueCouleur) | static_cast<std::uint8_t>(c));
    }

    // Keeps what stays inside; new cells are empty with no verdict.
    void resize(int columns, int rows);
    // Rows whose index is flagged in `keep` stay, in their order.
    void keepRows(const std::vector<bool>& keep);

private:
    // One byte a cell: the verdict in the low bits, where the text lives
    // above them.
    static constexpr std::uint8_t kMasqueCouleur = 0x07;
    static constexpr int kDecalageOrigine = 3;
    enum Origine : std::uint8_t { Vide = 0, Nouveau = 1, Ancien = 2, Propre = 3 };

    // An owned text: up to 12 bytes inside, longer ones in the arena.
    static constexpr std::uint32_t kEnLigne = 12;
    struct TextePropre {
        std::uint32_t size = 0;
        char data[kEnLigne] = {};  // the text itself, or its arena offset
    };
    struct LignesSources {
        std::int32_t nouveau = -1;
        std::int32_t ancien = -1;
    };

    bool dedans(int column, int row) const {
        return column >= 0 && row >= 0 && column < colonnes_ && row < lignes_;
    }
    std::size_t index(int column, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(colonnes_) +
               static_cast<std::size_t>(column);
    }
    void definirOrigine(std::size_t i, Origine o) {
        cellules_[i] =
            static_cast<std::uint8_t>((cellules_[i] & kMasqueCouleur) | (o << kDecalageOrigine));
    }

    Textes textes_;
    int colonnes_ = 0;
    int lignes_ = 0;
    std::vector<std::uint8_t> cellules_;
    std::vector<LignesSources> lignesSources_;
    // Empty while no row is moved, else one flag a row.
    std::vector<bool> deplacees_;
    std::shared_ptr<const TableSource> sourceNouveau_;
    std::shared_ptr<const TableSource> sourceAncien_;
    int decalageNouveau_ = 0;
    int decalageAncien_ = 0;
    // One vector of rowCount() texts for each column that holds an owned
    // text; empty for the others.
    std::vector<std::vector<TextePropre>> propres_;
    std::vector<char> arene_;
};

}  // namespace velmora
