#include "workbook/FichierEnMemoire.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "workbook/ErreurClasseur.h"

namespace velmora {
namespace {

std::string raison(int code) {
    return std::string("(") + std::strerror(code) + ")";
}

}  // namespace

FichierEnMemoire::FichierEnMemoire(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        if (code == ENOENT) {
            throw ErreurClasseur(path, "the file does not exist");
        }
        throw ErreurClasseur(path, "the file cannot be opened " + raison(code));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int code = errno;
        ::close(fd);
        throw ErreurClasseur(path, "the file cannot be read " + raison(code));
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw ErreurClasseur(path, "this is a folder, not a workbook file");
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw ErreurClasseur(path, "this is not a regular file");
    }
    size_ = static_cast<std::size_t>(st.st_size);
    if (size_ > 0) {
        void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
        if (p == MAP_FAILED) {
            const int code = errno;
            ::close(fd);
            throw ErreurClasseur(path, "the file cannot be read " + raison(code));
        }
        ::madvise(p, size_, MADV_SEQUENTIAL);
        mapping_ = p;
        data_ = static_cast<const std::uint8_t*>(p);
    }
    ::close(fd);
}

FichierEnMemoire::~FichierEnMemoire() {
    if (mapping_ != nullptr) {
        ::munmap(mapping_, size_);
    }
}

}  // namespace velmora
