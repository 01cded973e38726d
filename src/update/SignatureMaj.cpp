/*
 * Checks Ed25519 detached signatures with libsodium. LireClePublique turns the key's hexadecimal
 * text into 32 bytes. SignatureValide reads the signature file, which must be exactly 64 bytes,
 * maps the signed file into memory and verifies it against the key. Both call InitialiserSodium
 * before anything else.
 */
#include "update/SignatureMaj.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#ifndef VELMORA_UPDATE_PUBLIC_KEY
#error "VELMORA_UPDATE_PUBLIC_KEY must be defined by the build"
#endif

namespace velmora {

const std::string_view kClePubliqueMiseAJour = VELMORA_UPDATE_PUBLIC_KEY;

namespace {

void InitialiserSodium() {
    // The function-local static runs sodium_init once per process, thread-safely; later calls only
    // test the kept result. sodium_init returns 1 when the library is already set up, so only a
    // negative value is a failure.
    static const int etat = sodium_init();
    if (etat < 0) {
        throw std::runtime_error("Initialisation de libsodium impossible");
    }
}

// Closes a descriptor however the check ends.
struct Descripteur {
    int fd;
    ~Descripteur() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

}  // namespace

std::optional<ClePubliqueMaj> LireClePublique(std::string_view hex) {
    InitialiserSodium();
    ClePubliqueMaj cle{};
    std::size_t longueur = 0;
    const char* fin = nullptr;
    // The length test comes first: 63 or 65 digits are refused before decoding. No ignore set is
    // passed, so `fin` stops at the first character that is not a hex digit. Together, `longueur`
    // and `fin` require all 64 characters to decode into exactly 32 bytes.
    if (hex.size() != 2 * cle.size() ||
        sodium_hex2bin(cle.data(), cle.size(), hex.data(), hex.size(), nullptr, &longueur, &fin) !=
            0 ||
        longueur != cle.size() || fin != hex.data() + hex.size()) {
        return std::nullopt;
    }
    return cle;
}

bool SignatureValide(const std::filesystem::path& fichier, const std::filesystem::path& signature,
                     const ClePubliqueMaj& cle) {
    InitialiserSodium();
    // 65 bytes. A 64-byte file reads 64 and passes; a 65-byte or longer one fills the buffer and
    // fails the check below.
    unsigned char octets[crypto_sign_BYTES + 1];
    {
        // The inner block closes the signature's descriptor before the signed file is opened.
        Descripteur s{::open(signature.c_str(), O_RDONLY | O_CLOEXEC)};
        if (s.fd < 0) {
            return false;
        }
        // One byte more than a signature, to tell a longer file apart.
        std::size_t lus = 0;
        // Reads until the buffer is full, the file ends (0) or read fails (-1), so a short read
        // does not end the count early.
        while (lus < sizeof octets) {
            const ssize_t n = ::read(s.fd, octets + lus, sizeof octets - lus);
            if (n <= 0) {
                break;
            }
            lus += static_cast<std::size_t>(n);
        }
        if (lus != crypto_sign_BYTES) {
            return false;
        }
    }
    Descripteur f{::open(fichier.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat etat {};
    if (f.fd < 0 || ::fstat(f.fd, &etat) != 0 || !S_ISREG(etat.st_mode)) {
        return false;
    }
    const auto taille = static_cast<std::size_t>(etat.st_size);
    // mmap refuses a length of 0, so an empty file is checked against an empty message directly.
    if (taille == 0) {
        return crypto_sign_verify_detached(octets, nullptr, 0, cle.data()) == 0;
    }
    void* vue = ::mmap(nullptr, taille, PROT_READ, MAP_PRIVATE, f.fd, 0);
    if (vue == MAP_FAILED) {
        return false;
    }
    const bool valide = crypto_sign_verify_detached(octets, static_cast<const unsigned char*>(vue),
                                                    taille, cle.data()) == 0;
    ::munmap(vue, taille);
    return valide;
}

}  // namespace velmora
