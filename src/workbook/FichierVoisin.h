#pragma once

#include <sys/types.h>

#include <filesystem>

namespace velmora {

// Where a workbook writer builds its file before it replaces the target: a
// new empty file beside the target (so the final rename stays on one file
// system), named ".<target name>.XXXXXX", open for writing.
struct FichierVoisin {
    std::filesystem::path chemin;
    int descripteur = -1;  // the caller closes it
};

// Throws std::runtime_error "<target>: cannot create a file in <folder>:
// <why>" when the folder refuses new files.
FichierVoisin CreerFichierVoisin(const std::filesystem::path& cible);

// The permissions the finished file takes: the target's own when there is
// one, else those of a new file under the umask, rather than the owner-only
// mode the file was created with.
mode_t ModeDuRemplacant(const std::filesystem::path& cible);

}  // namespace velmora
