// Build tool: the manual pages, made from the programs' --help texts, and the
// Debian changelog, made from CHANGELOG.md.
//   velmora_documentation manuel PROGRAMME VERSION CHANGELOG.md SORTIE
//   velmora_documentation journal VERSION CHANGELOG.md RESPONSABLE SORTIE
//   velmora_documentation metainfo VERSION CHANGELOG.md MODELE SORTIE
//     (MODELE's line holding only "@RELEASES@" becomes the <releases> element)
// Both stop with status 2 when CHANGELOG.md's newest version is not VERSION:
// a release is described before it is built.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AideVelmora.h"
#include "cli/OptionsLigneCommande.h"
#include "doc/JournalDebian.h"
#include "doc/ManuelDepuisAide.h"

namespace {

// Reads the whole file in binary mode so its bytes pass through unchanged; an unreadable file
// throws, and main reports it with status 2.
std::string Lire(const std::filesystem::path& chemin) {
    std::ifstream entree(chemin, std::ios::binary);
    if (!entree) {
        throw std::runtime_error(chemin.string() + ": cannot be read");
    }
    std::ostringstream texte;
    texte << entree.rdbuf();
    return texte.str();
}

// Written beside, then renamed: a failed run leaves the previous file.
void Ecrire(const std::filesystem::path& chemin, const std::string& contenu) {
    // The temporary file sits beside the target, so the rename stays within one directory.
    const std::filesystem::path provisoire = chemin.string() + ".tmp";
    {
        std::ofstream sortie(provisoire, std::ios::binary | std::ios::trunc);
        sortie << contenu;
        sortie.close();
        // The stream is checked after close so errors raised while flushing are caught too; the
        // partial temporary is then removed and the target is left untouched.
        if (!sortie) {
            std::filesystem::remove(provisoire);
            throw std::runtime_error(chemin.string() + ": cannot be written");
        }
    }
    std::filesystem::rename(provisoire, chemin);
}

std::vector<velmora::VersionPubliee> Versions(const std::string& changelog,
                                              const std::string& version) {
    std::vector<velmora::VersionPubliee> versions = velmora::LireJournal(Lire(changelog));
    // LireJournal's first entry is taken as the newest; an empty changelog or a different version
    // throws.
    if (versions.empty() || versions.front().Version != version) {
        throw std::runtime_error(changelog + ": its newest version is " +
                                 (versions.empty() ? "none" : versions.front().Version) +
                                 ", the build's is " + version +
                                 "; describe the release there first");
    }
    return versions;
}

int Executer(const std::vector<std::string>& a) {
    if (a.size() == 5 && a[0] == "manuel") {
        const auto versions = Versions(a[3], a[2]);
        // For manuel, a[1] is the program, a[2] the version, a[3] the changelog and a[4] the
        // output; the header's date is the newest version's, and Resume and VoirAussi start empty
        // and are set for each program below.
        velmora::EnteteManuel entete{a[1], "", a[2], versions.front().Date, ""};
        const char* aide = nullptr;
        if (a[1] == "velmora-compare") {
            aide = velmora::kAideLigneCommande;
            entete.Resume = "compare two spreadsheet tables on the command line";
            entete.VoirAussi = "velmora(1)";
        } else if (a[1] == "velmora") {
            aide = velmora::kAideVelmora;
            entete.Resume = "compare two spreadsheet tables and see every changed cell";
            entete.VoirAussi = "velmora-compare(1)";
        } else {
            // Only these two programs have a help text to build a page from.
            throw std::runtime_error("no help text for the program '" + a[1] + "'");
        }
        Ecrire(a[4], velmora::ManuelDepuisAide(aide, entete));
        return 0;
    }
    if (a.size() == 5 && a[0] == "journal") {
        // For journal, a[1] is the version, a[2] the changelog and a[3] the maintainer.
        Ecrire(a[4], velmora::JournalDebian(Versions(a[2], a[1]), "velmora", a[3]));
        return 0;
    }
    if (a.size() == 5 && a[0] == "metainfo") {
        const auto versions = Versions(a[2], a[1]);
        std::string modele = Lire(a[3]);
        const std::size_t marque = modele.find("@RELEASES@");
        if (marque == std::string::npos) {
            throw std::runtime_error(a[3] + ": no @RELEASES@ line");
        }
        // With no newline before the marker, rfind gives npos and adding 1 wraps to 0, the
        // template's start.
        const std::size_t debutLigne = modele.rfind('\n', marque) + 1;
        const std::size_t finLigne = modele.find('\n', marque);
        // The marker's whole line, newline included, is replaced. If that line has no newline,
        // finLigne + 1 wraps to 0 and the huge count makes replace run to the end.
        modele.replace(
            debutLigne, finLigne + 1 - debutLigne,
            velmora::VersionsAppStream(versions, modele.substr(debutLigne, marque - debutLigne)));
        Ecrire(a[4], modele);
        return 0;
    }
    throw std::runtime_error(
        "usage: velmora_documentation manuel PROGRAM VERSION CHANGELOG.md OUTPUT | journal "
        "VERSION CHANGELOG.md MAINTAINER OUTPUT | metainfo VERSION CHANGELOG.md TEMPLATE "
        "OUTPUT");
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // The arguments are those after the program name; every exception becomes a message on
        // stderr and status 2.
        return Executer(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::cerr << "velmora_documentation: " << e.what() << '\n';
        return 2;
    }
}
