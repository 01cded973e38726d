#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace velmora {

// Folder of the running executable, read from /proc/self/exe, whatever the
// working directory is. Where the settings, the mode store and the update
// live depends on whether it can be written: see app/Emplacements.h.
std::filesystem::path DossierExecutable();

// Tests only: make DossierExecutable() answer `dossier` instead; an empty path
// goes back to /proc/self/exe.
void DefinirDossierExecutable(std::filesystem::path dossier);

// DossierConfiguration() / "Param.ini", built anew at every call.
std::filesystem::path CheminParametres();

// A write to the settings file that could not be completed. The file is left
// as it was before the write.
struct ErreurEcritureParametres : std::runtime_error {
    explicit ErreurEcritureParametres(const std::filesystem::path& fichier);
    std::filesystem::path fichier;
};

// Param.ini holds something that is not text (NUL bytes, broken UTF-16):
// it is read as missing and never rewritten. Thrown by the first write of
// the run only; later writes to it do nothing.
struct ErreurParametresIllisibles : ErreurEcritureParametres {
    explicit ErreurParametresIllisibles(const std::filesystem::path& fichier);
    const char* what() const noexcept override;

private:
    std::string message_;
};

// One value of Param.ini (CheminParametres()). Section and key names match
// without regard to ASCII case; the value comes back byte for byte (UTF-8
// for a file in UTF-16, which opens with its byte-order mark). A missing
// or unreadable file, section or key yields `defaut`.
std::string LireParametre(const std::string& section, const std::string& cle,
                          const std::string& defaut);

// Writes one value of Param.ini (CheminParametres()): creates the file, the
// section or the key when missing (and the user's configuration folder), replaces an existing value
// in place, in the encoding the file had (its byte-order mark kept). The change is on disk when
// the call returns. A file without any write permission (mode 0444) is never replaced. Throws
// ErreurEcritureParametres, the old file left as it was.
void EcrireParametre(const std::string& section, const std::string& cle, const std::string& valeur);

// The same two on an explicit file.
std::string LireParametre(const std::filesystem::path& fichier, const std::string& section,
                          const std::string& cle, const std::string& defaut);
void EcrireParametre(const std::filesystem::path& fichier, const std::string& section,
                     const std::string& cle, const std::string& valeur);

}  // namespace velmora
