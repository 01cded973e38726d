#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "update/SignatureMaj.h"
#include "update/TelechargementMaj.h"

namespace velmora {

// The version of the running program (the project's, set at build time).
extern const std::string_view kVersionProgramme;

// What the vendor states about an update, in the manifest published beside
// it ("<address>.manifest", signed in "<address>.manifest.sig"):
//   velmora-update 1
//   file MAJ_Compare.exe
//   size 123456
//   version 1.1.0
//   sha256 <64 hexadecimal digits of the file's SHA-256>
// one field a line in this order, LF line ends, nothing else. The signature
// covers these bytes, so the file's hash with them.
struct ManifesteMaj {
    std::string Fichier;
    std::uint64_t Taille = 0;
    std::string Version;
    std::array<unsigned char, 32> Empreinte{};
};

// The fields of `texte`; nothing when it is not a manifest as above (at most
// 4096 bytes, a size of at most 2^40 bytes, a version of dot-separated
// numbers).
std::optional<ManifesteMaj> LireManifeste(std::string_view texte);

// <0, 0 or >0 as version `a` is older than, equal to or newer than `b`
// (dot-separated numbers, a missing part counting 0); nothing when either is
// not such a version.
std::optional<int> ComparerVersions(std::string_view a, std::string_view b);

// "<fichier>.manifest", and its signature "<fichier>.manifest.sig".
std::filesystem::path FichierManifeste(const std::filesystem::path& fichier);

// Why a manifest or a file is refused; Aucun when accepted.
enum class RefusMaj {
    Aucun,
    Signature,        // not signed with the vendor's key, or unreadable
    Format,           // not a manifest
    NomFichier,       // names another file
    VersionAncienne,  // not newer than the running program
    Taille,           // the file's size differs
    Empreinte,        // the file's SHA-256 differs
};

// The manifest beside `fichier` when its signature holds with `cle`, it names
// `fichier`'s own name and a version newer than `versionCourante`.
RefusMaj VerifierManifeste(const std::filesystem::path& fichier, const ClePubliqueMaj& cle,
                           std::string_view versionCourante, ManifesteMaj* manifeste = nullptr);

// Whether `fichier` has the manifest's size and SHA-256.
RefusMaj VerifierFichier(const std::filesystem::path& fichier, const ManifesteMaj& manifeste);

// Both: the update `fichier` may be handed to the opener.
RefusMaj VerifierMiseAJour(const std::filesystem::path& fichier, const ClePubliqueMaj& cle,
                           std::string_view versionCourante);

// Removes `fichier`, its manifest, their signatures and the detached
// signature of earlier versions; what does not exist is no error. Run at each
// start, so an update handed to the opener in an earlier run is never opened
// again.
void RetirerFichiersMiseAJour(const std::filesystem::path& fichier);

}  // namespace velmora
