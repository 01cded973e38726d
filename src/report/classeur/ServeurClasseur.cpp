/*
 * Workbooks are heap-held, so references returned by workbooksOpen survive later opens until quit
 * clears them.
 */
#include "report/classeur/ServeurClasseur.h"

namespace velmora {

ClasseurServeur& ServeurClasseur::workbooksOpen(const std::filesystem::path& chemin) {
    classeurs_.push_back(std::make_unique<ClasseurServeur>(chemin));
    return *classeurs_.back();
}

}  // namespace velmora
