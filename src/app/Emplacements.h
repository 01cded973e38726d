#pragma once

#include <filesystem>
#include <optional>

namespace velmora {

// Where the program keeps its files. A program folder that the user can
// write (the build folder, a portable copy) keeps Param.ini, Comp.qnr, the
// export and the update beside the executable. An installed program (its
// folder not writable, e.g. /usr/bin) keeps them in the user's folders:
// settings under $XDG_CONFIG_HOME/velmora, the mode store and the update
// under $XDG_DATA_HOME/velmora, exports in the user's documents folder.
// Every caller asks here; nothing is cached, so the answer follows the
// folder's rights and the environment of the moment.
enum class Disposition {
    Portable,     // beside the executable
    Utilisateur,  // in the user's XDG folders
};

// Portable when DossierExecutable() is a folder this process may write.
Disposition DispositionFichiers();

// Tests only: impose a disposition; nothing goes back to the check above.
void ImposerDisposition(std::optional<Disposition> disposition);

// Folder of Param.ini: the executable's, or $XDG_CONFIG_HOME/velmora
// (~/.config/velmora when unset or not absolute). Not created here.
std::filesystem::path DossierConfiguration();

// Folder of Comp.qnr and of the downloaded update: the executable's, or
// $XDG_DATA_HOME/velmora (~/.local/share/velmora when unset or not absolute).
std::filesystem::path DossierDonnees();

// DossierDonnees() / "Comp.qnr".
std::filesystem::path CheminBaseModes();

// The installed first "Comp.qnr", the template of every user's store:
// <prefix>/share/velmora/Comp.qnr, found from the executable's folder.
std::filesystem::path ModeleBaseModes();

// In the user's disposition, copies ModeleBaseModes() to CheminBaseModes()
// when the latter is missing, creating its folder; an existing store is never
// replaced. The copy is made beside the target and linked into place, so a
// failed or concurrent first start leaves either no store or a whole one.
// Does nothing in the portable disposition. Returns CheminBaseModes().
// Throws std::runtime_error naming the file when the template is missing or
// the copy fails.
std::filesystem::path PreparerBaseModes();

// Folder the export and the save dialog start in: the executable's, or
// `documents` (the desktop's documents folder, given by the window layer)
// when it is an existing folder, else the home folder.
std::filesystem::path DossierExport(const std::filesystem::path& documents);

// The user's home folder: $HOME, else the password database's entry.
std::filesystem::path DossierPersonnel();

}  // namespace velmora
