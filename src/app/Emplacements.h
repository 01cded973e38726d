#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace velmora {

// Where the program keeps its files. A portable copy (the build folder, a
// folder copied onto a stick) keeps Param.ini, Comp.qnr, the export and the
// update beside the executable. An installed program keeps them in the
// user's folders, whoever runs it (root, who may write /usr/bin, included):
// settings under $XDG_CONFIG_HOME/velmora, the mode store and the update
// under $XDG_DATA_HOME/velmora, exports in the user's documents folder.
// Every caller asks here; nothing is cached, so the answer follows the
// files and the environment of the moment.
enum class Disposition {
    Portable,     // beside the executable
    Utilisateur,  // in the user's XDG folders
};

// The file beside the executable that makes a copy portable even where an
// installed template lies (the build folder gets one).
inline constexpr const char* kMarqueurPortable = "velmora.portable";

// Portable when DossierExecutable() holds kMarqueurPortable, or when there is
// no installed template (ModeleBaseModes()) to find from it; otherwise the
// program is installed and uses the user's folders. Whether the folder is
// writable plays no part.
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

// A folder of the user's (HOME, an XDG folder, velmora under it) that cannot
// be created or written, and the system's reason (strerror). what() is the
// English message of MessageDossierNonModifiable on one line.
class ErreurDossierUtilisateur : public std::runtime_error {
public:
    ErreurDossierUtilisateur(std::filesystem::path dossier, std::string raison);
    std::filesystem::path dossier;
    std::string raison;
};

// The one message for that folder, in French or English ("\r\n" between
// its two lines): the folder and the reason, then the consequence, that the
// installed modes are opened read-only.
std::string MessageDossierNonModifiable(const std::filesystem::path& dossier,
                                        const std::string& raison, bool anglais);

// In the user's disposition, copies ModeleBaseModes() to CheminBaseModes()
// when the latter is missing, creating its folder; an existing store is never
// replaced. The copy is made beside the target and linked into place, so a
// failed or concurrent first start leaves either no store or a whole one.
// Does nothing in the portable disposition. Returns CheminBaseModes().
// Throws ErreurDossierUtilisateur when the store's folder cannot be created
// or written, std::runtime_error naming the files when the template is
// missing or its copy fails.
std::filesystem::path PreparerBaseModes();

// Folder the export and the save dialog start in: the executable's, or
// `documents` (the desktop's documents folder, given by the window layer)
// when it is an existing folder, else the home folder.
std::filesystem::path DossierExport(const std::filesystem::path& documents);

// The user's home folder: $HOME, else the password database's entry.
std::filesystem::path DossierPersonnel();

}  // namespace velmora
