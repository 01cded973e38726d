/*
 * Builds one Feuille per worksheet of the shared workbook data, in the same order, and hands them
 * out by 1-based number, refusing numbers outside range.
 */
#include "workbook/Classeur.h"

#include "workbook/ErreurClasseur.h"

namespace velmora {

Classeur::Classeur(std::shared_ptr<const WorkbookData> data) : data_(std::move(data)) {
    feuilles_.reserve(data_->worksheets.size());
    for (const auto& sheet : data_->worksheets) {
        feuilles_.emplace_back(*data_, sheet);
    }
}

const Feuille& Classeur::WorkSheets(int n) const {
    // Zero and negatives fail too; the error carries the number asked for and the worksheet count.
    if (n < 1 || n > WorkSheetsCount()) {
        throw ErreurClasseur(data_->fileName,
                             Cause(CodeErreur::FeuilleInexistante,
                                   {std::to_string(n), std::to_string(WorkSheetsCount())}));
    }
    return feuilles_[static_cast<std::size_t>(n - 1)];
}

}  // namespace velmora
