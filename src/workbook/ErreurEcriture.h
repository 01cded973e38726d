#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

#include "workbook/CatalogueErreurs.h"

namespace velmora {

// A file that cannot be written. what() is the file and the cause in
// English, as the command line prints it; a window words cause() in its own
// language with Formuler.
class ErreurEcriture : public std::runtime_error {
public:
    ErreurEcriture(const std::filesystem::path& fichier, Cause cause)
        : std::runtime_error(fichier.string() + ": " + Formuler(cause, Langue::Anglais)),
          fichier_(fichier.string()),
          cause_(std::move(cause)) {}

    const std::string& fichier() const { return fichier_; }
    const velmora::Cause& cause() const { return cause_; }

private:
    std::string fichier_;
    velmora::Cause cause_;
};

}  // namespace velmora
