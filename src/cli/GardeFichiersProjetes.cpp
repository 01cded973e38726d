#include "cli/GardeFichiersProjetes.h"

#include <unistd.h>

#include <csignal>

#include "workbook/FichierEnMemoire.h"
#include "workbook/FichiersProvisoires.h"

namespace velmora {
namespace {

const char* prefixe = "";

// write(2) of a whole text; nothing else is safe in a handler.
void ecrire(const char* texte) noexcept {
    std::size_t n = 0;
    while (texte[n] != '\0') {
        ++n;
    }
    while (n > 0) {
        const ssize_t fait = ::write(STDERR_FILENO, texte, n);
        if (fait <= 0) {
            return;
        }
        texte += fait;
        n -= static_cast<std::size_t>(fait);
    }
}

void surSigbus(int, siginfo_t* info, void*) {
    const char* chemin = FichierEnMemoire::projection(info->si_addr);
    if (chemin == nullptr) {
        // Not one of our files: the default action, as soon as the handler
        // returns (the signal is blocked until then).
        std::signal(SIGBUS, SIG_DFL);
        std::raise(SIGBUS);
        return;
    }
    SupprimerFichiersProvisoires();
    ecrire(prefixe);
    ecrire(chemin);
    ecrire(": the file changed while it was read\n");
    ::_exit(2);
}

}  // namespace

void InstallerGardeFichiersProjetes(const char* prefix) noexcept {
    prefixe = prefix;
    struct sigaction action {};
    action.sa_sigaction = surSigbus;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    if (::sigaction(SIGBUS, &action, nullptr) == 0) {
        FichierEnMemoire::projeterLesFichiers(true);
    }
}

}  // namespace velmora
