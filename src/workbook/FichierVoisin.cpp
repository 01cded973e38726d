#include "workbook/FichierVoisin.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {

FichierVoisin CreerFichierVoisin(const std::filesystem::path& cible) {
    std::filesystem::path dossier = cible.parent_path();
    if (dossier.empty()) {
        dossier = ".";
    }
    const std::string modele = (dossier / ("." + cible.filename().string() + ".XXXXXX")).string();
    std::vector<char> nom(modele.begin(), modele.end());
    nom.push_back('\0');
    const int fd = ::mkstemp(nom.data());
    if (fd < 0) {
        throw std::runtime_error(cible.string() + ": cannot create a file in " + dossier.string() +
                                 ": " + std::strerror(errno));
    }
    return FichierVoisin{nom.data(), fd};
}

mode_t ModeDuRemplacant(const std::filesystem::path& cible) {
    struct stat ancien {};
    if (::stat(cible.c_str(), &ancien) == 0) {
        return ancien.st_mode & 07777;
    }
    const mode_t masque = ::umask(0);
    ::umask(masque);
    return 0666 & ~masque;
}

}  // namespace velmora
