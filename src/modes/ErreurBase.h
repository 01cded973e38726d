#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace velmora {

// What went wrong with the mode database, as the user is told.
enum class NatureErreurBase {
    Autre,         // any other engine failure
    Absente,       // no such file
    Inaccessible,  // the file exists but cannot be opened (permissions, a folder...)
    Vide,          // an empty file
    PasUnMagasin,  // not a mode store (another file, a wrong password, a damaged one)
    DejaOuverte,   // held by another copy of the program
    Occupee,       // another program kept writing past the wait
    LectureSeule,  // a write to a store that may only be read
    Pleine,        // the disk is full
};

// A failure of the mode database: connection, statement or result. what()
// is one line, "<file>: <what is wrong>" in English, for the command line; it
// never holds a statement. `detail` keeps the engine's own text.
struct ErreurBase : std::runtime_error {
    // A failure that is not the store's (a misuse of the query): the text as
    // it is.
    explicit ErreurBase(const std::string& texte);
    ErreurBase(NatureErreurBase nature, std::filesystem::path fichier, std::string detail = {});

    NatureErreurBase nature = NatureErreurBase::Autre;
    std::filesystem::path fichier;
    std::string detail;
};

// The message box's text, in English or French: what is wrong, then the
// file's name on a line of its own ("\r\n" between them).
std::string MessageErreurBase(const ErreurBase& erreur, bool anglais);

}  // namespace velmora
