#pragma once

#include <filesystem>
#include <functional>
#include <ostream>

namespace velmora {

// Writes a file through `ecrire` into a temporary file beside it, then renames
// it over the target, so that a failure never leaves a truncated file in
// place of a good one. A link is followed and a pipe or a device written
// into, as RemplacementFichier does. Throws std::runtime_error naming the
// file.
void EcrireFichierAtomique(const std::filesystem::path& chemin,
                           const std::function<void(std::ostream&)>& ecrire);

}  // namespace velmora
