/*
 * Checks a downloaded update against a signed manifest: it reads and validates the manifest's four
 * fields, compares dotted versions, hashes the file and removes the update's files.
 * VerifierManifeste checks the signature before reading the text, then the format, the file name
 * and that the version is newer. VerifierFichier then checks the size and SHA-256 of the file
 * itself. VerifierMiseAJour runs the two in that order and returns the first refusal.
 */
#include "update/ManifesteMaj.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#ifndef VELMORA_VERSION
#error "VELMORA_VERSION must be defined by the build"
#endif

namespace velmora {

// Taken from the build's VELMORA_VERSION; the build stops when it is not defined.
const std::string_view kVersionProgramme = VELMORA_VERSION;

namespace {

constexpr std::size_t kTailleMaxManifeste = 4096;
// 2^40 bytes, a 13-digit number, which bounds the size field's digits below.
constexpr std::uint64_t kTailleMaxFichier = 1ull << 40;

bool Chiffres(std::string_view texte) {
    // At most nine digits, so every part fits in an unsigned long for stoul.
    if (texte.empty() || texte.size() > 9) {
        return false;
    }
    for (unsigned char c : texte) {
        if (std::isdigit(c) == 0) {
            return false;
        }
    }
    return true;
}

std::optional<std::vector<unsigned long>> Parties(std::string_view version) {
    std::vector<unsigned long> parties;
    std::size_t debut = 0;
    while (true) {
        const std::size_t point = version.find('.', debut);
        // When no dot remains, point is npos and substr takes the rest of the text.
        const std::string_view partie = version.substr(debut, point - debut);
        // An empty part refuses "1..2", "1." and an empty text; a ninth part is refused too.
        if (!Chiffres(partie) || parties.size() >= 8) {
            return std::nullopt;
        }
        parties.push_back(std::stoul(std::string(partie)));
        if (point == std::string_view::npos) {
            return parties;
        }
        debut = point + 1;
    }
}

// "<cle> <valeur>" at the start of `reste`, the line taken off it.
std::optional<std::string_view> Champ(std::string_view& reste, std::string_view cle) {
    // The line must end with LF, and the key must be followed by one space and a non-empty value;
    // the line is consumed even when it is refused.
    const std::size_t fin = reste.find('\n');
    if (fin == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view ligne = reste.substr(0, fin);
    reste.remove_prefix(fin + 1);
    if (ligne.size() <= cle.size() + 1 || ligne.substr(0, cle.size()) != cle ||
        ligne[cle.size()] != ' ') {
        return std::nullopt;
    }
    return ligne.substr(cle.size() + 1);
}

std::string LireTout(const std::filesystem::path& chemin, std::size_t max, bool& ok) {
    std::ifstream entree(chemin, std::ios::binary);
    std::string texte;
    ok = false;
    if (!entree) {
        return texte;
    }
    // Reading one byte more than max tells an oversized file from one of exactly max bytes, and ok
    // stays false for the oversized one.
    texte.resize(max + 1);
    entree.read(texte.data(), static_cast<std::streamsize>(texte.size()));
    texte.resize(static_cast<std::size_t>(entree.gcount()));
    ok = !entree.bad() && texte.size() <= max;
    return texte;
}

}  // namespace

std::optional<int> ComparerVersions(std::string_view a, std::string_view b) {
    const auto pa = Parties(a);
    const auto pb = Parties(b);
    if (!pa || !pb) {
        return std::nullopt;
    }
    // Parts compare as numbers and missing ones count 0: "1.10" is newer than "1.9", and "1.2"
    // equals "1.2.0".
    for (std::size_t i = 0; i < std::max(pa->size(), pb->size()); ++i) {
        const unsigned long x = i < pa->size() ? (*pa)[i] : 0;
        const unsigned long y = i < pb->size() ? (*pb)[i] : 0;
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return 0;
}

std::optional<ManifesteMaj> LireManifeste(std::string_view texte) {
    // The header line "velmora-update 1\n" is 17 bytes, which the substr below skips.
    if (texte.size() > kTailleMaxManifeste || texte.rfind("velmora-update 1\n", 0) != 0) {
        return std::nullopt;
    }
    std::string_view reste = texte.substr(17);
    ManifesteMaj m;
    const auto fichier = Champ(reste, "file");
    const auto taille = Champ(reste, "size");
    const auto version = Champ(reste, "version");
    const auto empreinte = Champ(reste, "sha256");
    // Fields are read in a fixed order, and any text left after the sha256 line refuses the
    // manifest.
    if (!fichier || !taille || !version || !empreinte || !reste.empty()) {
        return std::nullopt;
    }
    // The name must be a bare file name with no folder part.
    if (fichier->find('/') != std::string_view::npos || *fichier == "." || *fichier == "..") {
        return std::nullopt;
    }
    if (taille->empty() || taille->size() > 13 ||
        !std::all_of(taille->begin(), taille->end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; })) {
        return std::nullopt;
    }
    // Thirteen digits at most keep stoull from overflowing before the 2^40 check.
    m.Taille = std::stoull(std::string(*taille));
    if (m.Taille > kTailleMaxFichier || !Parties(*version)) {
        return std::nullopt;
    }
    std::size_t longueur = 0;
    const char* fin = nullptr;
    // Exactly 64 hexadecimal characters, all of them consumed and filling all 32 bytes;
    // sodium_hex2bin is given no characters to ignore.
    if (empreinte->size() != 64 ||
        sodium_hex2bin(m.Empreinte.data(), m.Empreinte.size(), empreinte->data(), empreinte->size(),
                       nullptr, &longueur, &fin) != 0 ||
        longueur != m.Empreinte.size() || fin != empreinte->data() + empreinte->size()) {
        return std::nullopt;
    }
    m.Fichier = std::string(*fichier);
    m.Version = std::string(*version);
    return m;
}

std::filesystem::path FichierManifeste(const std::filesystem::path& fichier) {
    return fichier.string() + ".manifest";
}

RefusMaj VerifierManifeste(const std::filesystem::path& fichier, const ClePubliqueMaj& cle,
                           std::string_view versionCourante, ManifesteMaj* sortie) {
    const std::filesystem::path manifeste = FichierManifeste(fichier);
    // The signature is checked before any byte of the manifest is parsed.
    if (!SignatureValide(manifeste, FichierSignature(manifeste), cle)) {
        return RefusMaj::Signature;
    }
    bool lu = false;
    const std::string texte = LireTout(manifeste, kTailleMaxManifeste, lu);
    const std::optional<ManifesteMaj> m = lu ? LireManifeste(texte) : std::nullopt;
    if (!m) {
        return RefusMaj::Format;
    }
    if (m->Fichier != fichier.filename().string()) {
        return RefusMaj::NomFichier;
    }
    const std::optional<int> ordre = ComparerVersions(m->Version, versionCourante);
    // A version equal to the running one is refused, as is a current version that does not parse.
    if (!ordre || *ordre <= 0) {
        return RefusMaj::VersionAncienne;
    }
    if (sortie != nullptr) {
        *sortie = *m;
    }
    return RefusMaj::Aucun;
}

RefusMaj VerifierFichier(const std::filesystem::path& fichier, const ManifesteMaj& manifeste) {
    // A file that cannot be opened is reported as a size refusal.
    const int fd = ::open(fichier.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return RefusMaj::Taille;
    }
    struct stat etat {};
    if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode) ||
        static_cast<std::uint64_t>(etat.st_size) != manifeste.Taille) {
        ::close(fd);
        return RefusMaj::Taille;
    }
    crypto_hash_sha256_state hachage;
    crypto_hash_sha256_init(&hachage);
    std::vector<unsigned char> tampon(1 << 16);
    std::uint64_t total = 0;
    // Reads interrupted by a signal are retried; a read error is reported as an Empreinte refusal.
    for (;;) {
        const ssize_t n = ::read(fd, tampon.data(), tampon.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n < 0) {
                ::close(fd);
                return RefusMaj::Empreinte;
            }
            break;
        }
        crypto_hash_sha256_update(&hachage, tampon.data(), static_cast<unsigned long long>(n));
        total += static_cast<std::uint64_t>(n);
    }
    ::close(fd);
    std::array<unsigned char, 32> empreinte{};
    crypto_hash_sha256_final(&hachage, empreinte.data());
    // The byte count is checked again because the file may change size between fstat and the
    // reads.
    if (total != manifeste.Taille) {
        return RefusMaj::Taille;
    }
    // sodium_memcmp compares in a time that does not depend on where the bytes differ.
    return sodium_memcmp(empreinte.data(), manifeste.Empreinte.data(), empreinte.size()) == 0
               ? RefusMaj::Aucun
               : RefusMaj::Empreinte;
}

RefusMaj VerifierMiseAJour(const std::filesystem::path& fichier, const ClePubliqueMaj& cle,
                           std::string_view versionCourante) {
    ManifesteMaj manifeste;
    const RefusMaj refus = VerifierManifeste(fichier, cle, versionCourante, &manifeste);
    return refus != RefusMaj::Aucun ? refus : VerifierFichier(fichier, manifeste);
}

// Each removal has its own error code, so a file that is missing or cannot be removed does not
// stop the others.
void RetirerFichiersMiseAJour(const std::filesystem::path& fichier) {
    const std::filesystem::path manifeste = FichierManifeste(fichier);
    const std::filesystem::path chemins[] = {fichier, FichierSignature(fichier), manifeste,
                                             FichierSignature(manifeste)};
    for (const std::filesystem::path& chemin : chemins) {
        std::error_code absentOuNon;
        std::filesystem::remove(chemin, absentOuNon);
    }
}

}  // namespace velmora
