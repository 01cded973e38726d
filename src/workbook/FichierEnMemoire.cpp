/*
 * Loads a whole file, either mapped read-only (after projeterLesFichiers(true)) or copied into
 * anonymous pages. Each mapped file takes a slot in a table of 64 shared by all threads, so a
 * SIGBUS handler can name the file through projection(). A slot goes free (0), being filled (1),
 * in use (2), and back. With no free slot or an over-long path the file is copied instead.
 */
#include "workbook/FichierEnMemoire.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "workbook/ErreurClasseur.h"

namespace velmora {
namespace {

// The system's reason for errno `code`: its English words, then its number
// for the French wording.
std::vector<std::string> raison(int code) {
    return {std::strerror(code), std::to_string(code)};
}

// Read at each open, so only files opened after a change follow it.
std::atomic<bool> projeter{false};

// The mapped files, for a SIGBUS handler. A slot is free (0), being filled
// or emptied by its owner (1), or describes a mapping (2). Past 64 files at
// once, or for a longer path, a file is read instead of mapped.
constexpr int kPlaces = 64;
constexpr std::size_t kLongueurMax = 4096;
struct Place {
    std::atomic<int> etat{0};
    const std::uint8_t* debut = nullptr;
    std::size_t taille = 0;
    char chemin[kLongueurMax];
};
Place places[kPlaces];

int enregistrer(const std::string& chemin, const std::uint8_t* debut, std::size_t taille) {
    if (chemin.size() >= kLongueurMax) {
        return -1;
    }
    for (int i = 0; i < kPlaces; ++i) {
        int libre = 0;
        // The compare-exchange keeps two opens off one slot; the fields and the path with its NUL
        // are written before the state turns 2, so a reader seeing 2 sees them whole.
        if (places[i].etat.compare_exchange_strong(libre, 1)) {
            places[i].debut = debut;
            places[i].taille = taille;
            std::memcpy(places[i].chemin, chemin.c_str(), chemin.size() + 1);
            places[i].etat.store(2);
            return i;
        }
    }
    return -1;
}

}  // namespace

void FichierEnMemoire::projeterLesFichiers(bool oui) noexcept {
    projeter.store(oui);
}

const char* FichierEnMemoire::projection(const void* address) noexcept {
    const auto* a = static_cast<const std::uint8_t*>(address);
    for (const Place& p : places) {
        // Slots being filled or emptied are skipped.
        if (p.etat.load() == 2 && a >= p.debut && a < p.debut + p.taille) {
            return p.chemin;
        }
    }
    return nullptr;
}

FichierEnMemoire::FichierEnMemoire(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        if (code == ENOENT) {
            throw ErreurClasseur(path, Cause(CodeErreur::FichierInexistant));
        }
        throw ErreurClasseur(path, Cause(CodeErreur::FichierNonOuvert, raison(code)));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int code = errno;
        ::close(fd);
        throw ErreurClasseur(path, Cause(CodeErreur::FichierNonLu, raison(code)));
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw ErreurClasseur(path, Cause(CodeErreur::DossierPasClasseur));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw ErreurClasseur(path, Cause(CodeErreur::FichierNonOrdinaire));
    }
    size_ = static_cast<std::size_t>(st.st_size);
    // An empty file keeps data() null, since mmap of length zero fails.
    if (size_ == 0) {
        ::close(fd);
        return;
    }
    if (projeter.load()) {
        void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) {
            place_ = enregistrer(path, static_cast<const std::uint8_t*>(p), size_);
            // With no slot the mapping is undone and the file read instead.
            if (place_ >= 0) {
                ::madvise(p, size_, MADV_SEQUENTIAL);
                mapping_ = p;
                data_ = static_cast<const std::uint8_t*>(p);
                ::close(fd);
                return;
            }
            ::munmap(p, size_);
        }
    }
    // The descriptor is closed on every path, including when lire throws.
    try {
        lire(fd, path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

void FichierEnMemoire::lire(int fd, const std::string& path) {
    // Anonymous pages rather than the heap: they go back to the system whole.
    void* p = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        throw ErreurClasseur(path, Cause(CodeErreur::FichierNonLu, raison(errno)));
    }
    mapping_ = p;
    auto* out = static_cast<char*>(p);
    std::size_t lu = 0;
    while (lu < size_) {
        const ssize_t n = ::read(fd, out + lu, size_ - lu);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero bytes before size_ means the file shrank since fstat; errno is saved before munmap
        // can change it.
        if (n <= 0) {
            const int code = errno;
            ::munmap(mapping_, size_);
            mapping_ = nullptr;
            throw ErreurClasseur(path, n == 0 ? Cause(CodeErreur::FichierModifie)
                                              : Cause(CodeErreur::FichierNonLu, raison(code)));
        }
        lu += static_cast<std::size_t>(n);
    }
    data_ = static_cast<const std::uint8_t*>(p);
}

void FichierEnMemoire::relacher(const void* debut, const void* fin) const noexcept {
    // A copied file lives in anonymous pages, which MADV_DONTNEED would zero.
    if (place_ < 0) {
        return;
    }
    // Start rounds up and end down to pages, within the file: with 4096-byte pages and data at
    // 0x10000, [0x10010, 0x12100) gives a=0x11000, b=0x12000, one page.
    static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto premier = reinterpret_cast<std::uintptr_t>(data_);
    const std::uintptr_t a =
        (std::max(reinterpret_cast<std::uintptr_t>(debut), premier) + page - 1) & ~(page - 1);
    const std::uintptr_t b =
        std::min(reinterpret_cast<std::uintptr_t>(fin), premier + size_) & ~(page - 1);
    if (a < b) {
        // The mapping is private and never written: its pages are only the
        // file's, which the next touch maps again.
        ::madvise(reinterpret_cast<void*>(a), b - a, MADV_DONTNEED);
    }
}

FichierEnMemoire::~FichierEnMemoire() {
    if (place_ >= 0) {
        int plein = 2;
        // Moving 2 to 1 stops projection from matching this slot; the unmap comes after.
        places[place_].etat.compare_exchange_strong(plein, 1);
        places[place_].etat.store(0);
    }
    if (mapping_ != nullptr) {
        ::munmap(mapping_, size_);
    }
}

}  // namespace velmora
