/*
 * Folds each key cell, normalised first by the equality rules when they are given and then
 * upper-cased, and joins a row's cells into one key. Member buffers are reused, so each view
 * returned lasts only until the next call.
 */
#include "compare/CleLigne.h"

#include <cstdint>

#include "compare/EgaliteCellules.h"
#include "compare/Majuscules.h"

namespace velmora {
namespace {

// Whether folding leaves the text as it is: ASCII without small letters.
bool DejaMajuscule(std::string_view texte) {
    for (const char ch : texte) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 || (b >= 'a' && b <= 'z')) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string_view CleLigne::Plier(std::string_view cellule) {
    if (egalite_ != nullptr) {
        cellule = egalite_->NormaliserCle(cellule, blancs_);
    }
    // Text that is already upper-case ASCII is returned without copying, still as a view of the
    // cell or of blancs_.
    if (DejaMajuscule(cellule)) {
        return cellule;
    }
    majuscules_.assign(cellule);
    // When the in-place ASCII fold returns false, the copy is replaced by the full Majuscules fold
    // of the cell.
    if (!MajusculesAsciiEnPlace(majuscules_)) {
        majuscules_ = Majuscules(cellule);
    }
    return majuscules_;
}

std::string_view CleLigne::Construire(const TableSource& grille, int ligne) {
    if (colonnes_.size() == 1) {
        return Plier(grille.cell(colonnes_.front(), ligne));
    }
    cle_.clear();
    for (const int colonne : colonnes_) {
        const std::string_view pliee = Plier(grille.cell(colonne, ligne));
        // Each cell is preceded by its length as four little-endian bytes, so "a"|"bc" and
        // "ab"|"c" give different keys.
        const auto n = static_cast<std::uint32_t>(pliee.size());
        const char longueur[4] = {static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF),
                                  static_cast<char>((n >> 16) & 0xFF),
                                  static_cast<char>((n >> 24) & 0xFF)};
        cle_.append(longueur, 4);
        cle_.append(pliee);
    }
    return cle_;
}

}  // namespace velmora
