/*
 * Maps a 1-based cell handle onto the writer's 0-based cell calls: each accessor subtracts one
 * from row and column and forwards to classeur_.
 */
#include "report/classeur/CelluleServeur.h"

#include "workbook/xls/ClasseurEcriture.h"

namespace velmora {

std::string CelluleServeur::value() const {
    return std::string(classeur_.cellText(feuille_, ligne_ - 1, colonne_ - 1));
}

void CelluleServeur::setValue(std::string_view texte) {
    classeur_.setCellText(feuille_, ligne_ - 1, colonne_ - 1, texte);
}

void CelluleServeur::setInteriorColor(std::uint32_t bgr) {
    classeur_.setFill(feuille_, ligne_ - 1, colonne_ - 1, bgr);
}

}  // namespace velmora
