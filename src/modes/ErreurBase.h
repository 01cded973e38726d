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

// Why a mode store cannot be written, for the message that refuses a save.
enum class CauseLectureSeule {
    Aucune,     // writable, or not known
    Ouverture,  // opened for reading only (the installed modes, a reader)
    Droits,     // the user may not write the file
    Dossier,    // the user may not write its folder, where the engine keeps its journal
    Immuable,   // the file is marked immutable
    Montage,    // the file system is mounted read-only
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
    // For LectureSeule: why, when known; the message then says it.
    CauseLectureSeule cause = CauseLectureSeule::Aucune;
};

// A write refused on a store that cannot be written, for `cause`.
ErreurBase ErreurLectureSeule(const std::filesystem::path& fichier, CauseLectureSeule cause);

// The reason, one sentence in English or French; empty for Aucune.
std::string PhraseCauseLectureSeule(CauseLectureSeule cause, bool anglais);

// The message box's text, in English or French: what is wrong, then the
// file's name on a line of its own ("\r\n" between them), then, for a store
// that cannot be written and whose cause is known, the reason on a third.
std::string MessageErreurBase(const ErreurBase& erreur, bool anglais);

}  // namespace velmora
