#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "workbook/CatalogueErreurs.h"

namespace velmora {

// A workbook that cannot be read. what() is the file and the cause in
// English, as the command line prints it; a window words cause() in its own
// language with Formuler.
class ErreurClasseur : public std::runtime_error {
public:
    ErreurClasseur(const std::string& fichier, Cause cause)
        : std::runtime_error(fichier + ": " + Formuler(cause, Langue::Anglais)),
          fichier_(fichier),
          probleme_(Formuler(cause, Langue::Anglais)),
          cause_(std::move(cause)) {}

    const std::string& fichier() const { return fichier_; }
    // The cause in English.
    const std::string& probleme() const { return probleme_; }
    const velmora::Cause& cause() const { return cause_; }

private:
    std::string fichier_;
    std::string probleme_;
    velmora::Cause cause_;
};

}  // namespace velmora
