/*
 * Decides whether the program runs portable or installed, and derives every folder and file path
 * from that answer. Each path function asks DispositionFichiers afresh, unless ImposerDisposition
 * has stored an override in a function-local optional. Installed paths come from the XDG variables
 * or the home folder, and portable ones from DossierExecutable. PreparerBaseModes uses these paths
 * to copy the installed template into the user's data folder through a temporary file and link(),
 * so the store only ever appears whole.
 */
#include "app/Emplacements.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/Parametres.h"

#ifndef VELMORA_MODELE_RELATIF
#define VELMORA_MODELE_RELATIF "../share/velmora"
#endif

namespace velmora {

namespace {

// Holds the imposed disposition for the whole process; while it is empty, DispositionFichiers
// checks the files.
std::optional<Disposition>& DispositionImposee() {
    static std::optional<Disposition> disposition;
    return disposition;
}

// An XDG variable counts only when it holds an absolute path.
std::filesystem::path DossierXdg(const char* variable, const char* defautSousPersonnel) {
    // A relative value is ignored: with XDG_DATA_HOME=data the result is
    // DossierPersonnel()/.local/share/velmora.
    if (const char* valeur = std::getenv(variable); valeur != nullptr && valeur[0] == '/') {
        return std::filesystem::path(valeur) / "velmora";
    }
    return DossierPersonnel() / defautSousPersonnel / "velmora";
}

std::runtime_error ErreurModele(const std::filesystem::path& modele,
                                const std::filesystem::path& cible, const std::string& raison) {
    return std::runtime_error("Impossible de créer la base des modes " + cible.string() +
                              " depuis " + modele.string() + " : " + raison);
}

}  // namespace

ErreurDossierUtilisateur::ErreurDossierUtilisateur(std::filesystem::path dossierNonModifiable,
                                                   std::string raisonSysteme)
    : std::runtime_error([&] {
          std::string texte =
              MessageDossierNonModifiable(dossierNonModifiable, raisonSysteme, true);
          const std::size_t saut = texte.find("\r\n");
          return texte.replace(saut, 2, " ");
      }()),
      dossier(std::move(dossierNonModifiable)),
      raison(std::move(raisonSysteme)) {}

std::string MessageDossierNonModifiable(const std::filesystem::path& dossier,
                                        const std::string& raison, bool anglais) {
    if (anglais) {
        return "The folder " + dossier.string() + " cannot be written: " + raison +
               ".\r\nThe installed comparison modes are opened read-only.";
    }
    return "Le dossier " + dossier.string() + " ne peut pas être écrit : " + raison +
           ".\r\nLes modes de comparaison installés sont ouverts en lecture seule.";
}

Disposition DispositionFichiers() {
    if (DispositionImposee()) {
        return *DispositionImposee();
    }
    std::error_code ec;
    // With the error_code overloads a failed check counts as absent: an unreadable marker does not
    // make the copy portable, but an unreadable template does.
    if (std::filesystem::exists(DossierExecutable() / kMarqueurPortable, ec) ||
        !std::filesystem::exists(ModeleBaseModes(), ec)) {
        return Disposition::Portable;
    }
    return Disposition::Utilisateur;
}

void ImposerDisposition(std::optional<Disposition> disposition) {
    DispositionImposee() = disposition;
}

std::filesystem::path DossierPersonnel() {
    // An empty HOME is treated like an unset one. The password entry of the real user id comes
    // next, and when neither gives a folder the call throws.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return home;
    }
    if (const passwd* entree = ::getpwuid(::getuid());
        entree != nullptr && entree->pw_dir != nullptr) {
        return entree->pw_dir;
    }
    throw std::runtime_error("Dossier personnel introuvable (HOME non défini)");
}

std::filesystem::path DossierConfiguration() {
    if (DispositionFichiers() == Disposition::Portable) {
        return DossierExecutable();
    }
    return DossierXdg("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path DossierDonnees() {
    if (DispositionFichiers() == Disposition::Portable) {
        return DossierExecutable();
    }
    return DossierXdg("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path CheminBaseModes() {
    return DossierDonnees() / "Comp.qnr";
}

std::filesystem::path ModeleBaseModes() {
    // lexically_normal folds the "..", so an executable in /usr/bin with the default relative path
    // gives /usr/share/velmora/Comp.qnr.
    return (DossierExecutable() / VELMORA_MODELE_RELATIF / "Comp.qnr").lexically_normal();
}

std::filesystem::path PreparerBaseModes() {
    const std::filesystem::path cible = CheminBaseModes();
    if (DispositionFichiers() == Disposition::Portable) {
        return cible;
    }
    std::error_code ec;
    // symlink_status makes a dangling link count as present, so it is left in place rather than
    // replaced by a copy.
    if (std::filesystem::exists(std::filesystem::symlink_status(cible, ec))) {
        return cible;
    }
    const std::filesystem::path modele = ModeleBaseModes();
    if (!std::filesystem::is_regular_file(modele, ec)) {
        throw ErreurModele(modele, cible, "modèle introuvable");
    }
    const std::filesystem::path dossier = cible.parent_path();
    // Creates any missing parents; every failure is reported as the user's folder being
    // unwritable.
    std::filesystem::create_directories(dossier, ec);
    if (ec) {
        throw ErreurDossierUtilisateur(dossier, ec.message());
    }
    // mkostemp needs a writable, NUL-terminated template ending in XXXXXX, hence the char vector.
    // The temporary file sits in the target folder so that link() stays on one file system.
    std::string gabarit = (dossier / ".Comp.qnr.XXXXXX").string();
    std::vector<char> nom(gabarit.begin(), gabarit.end());
    nom.push_back('\0');
    const int fd = ::mkostemp(nom.data(), O_CLOEXEC);
    if (fd < 0) {
        throw ErreurDossierUtilisateur(dossier, std::strerror(errno));
    }
    ::close(fd);
    const std::filesystem::path provisoire(nom.data());
    // overwrite_existing is required because mkostemp has already created the file, empty; only
    // its name is used from here on.
    std::filesystem::copy_file(modele, provisoire,
                               std::filesystem::copy_options::overwrite_existing, ec);
    // The installed template is read-only; the user's copy is theirs to write.
    if (!ec) {
        using std::filesystem::perms;
        std::filesystem::permissions(
            provisoire,
            perms::owner_read | perms::owner_write | perms::group_read | perms::others_read, ec);
    }
    // link() fails with EEXIST instead of replacing: a store made meanwhile
    // by another start wins, whole.
    int erreur = 0;
    // A failed copy or permission change leaves erreur at 0, and the existence check below catches
    // it.
    if (!ec && ::link(provisoire.c_str(), cible.c_str()) != 0 && errno != EEXIST) {
        erreur = errno;
    }
    // The temporary file is removed on every path and this resets ec. After a failed copy no link
    // was made, so cible is absent and the check below throws "copie impossible".
    std::filesystem::remove(provisoire, ec);
    if (erreur != 0) {
        throw ErreurModele(modele, cible, std::strerror(erreur));
    }
    if (!std::filesystem::exists(cible, ec)) {
        throw ErreurModele(modele, cible, "copie impossible");
    }
    return cible;
}

std::filesystem::path DossierExport(const std::filesystem::path& documents) {
    if (DispositionFichiers() == Disposition::Portable) {
        return DossierExecutable();
    }
    std::error_code ec;
    // An empty path, a path that is not a folder, or one whose check fails falls back to the home
    // folder.
    if (!documents.empty() && std::filesystem::is_directory(documents, ec)) {
        return documents;
    }
    return DossierPersonnel();
}

}  // namespace velmora
