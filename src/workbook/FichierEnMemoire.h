#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmora {

// A whole file held in memory for as long as the object lives. Throws
// ErreurClasseur naming the file when it is missing, a folder, or cannot be
// opened or read. An empty file gives size() == 0.
//
// By default the file is read into memory of its own: another program that
// shortens it meanwhile changes nothing. A process that handles SIGBUS
// (see GardeFichiersProjetes.h) may have files mapped instead, which spares
// the copy; a page of a mapped file that is gone then raises SIGBUS at the
// first touch, and projection(address) names the file for the handler.
class FichierEnMemoire {
public:
    explicit FichierEnMemoire(const std::string& path);
    ~FichierEnMemoire();
    FichierEnMemoire(const FichierEnMemoire&) = delete;
    FichierEnMemoire& operator=(const FichierEnMemoire&) = delete;

    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    // True when the file is mapped rather than read.
    bool projete() const { return place_ >= 0; }
    // A mapped file's pages that lie wholly inside [debut, fin) leave the
    // process's memory; they read the same when next touched (from the
    // system's cache of the file, or the file). Nothing happens to a file
    // read into memory of its own, nor outside the file.
    void relacher(const void* debut, const void* fin) const noexcept;

    // Files opened from now on are mapped (true) or read (false).
    static void projeterLesFichiers(bool oui) noexcept;
    // The path of the mapped file whose bytes hold `address`, nullptr when
    // none does. Async-signal-safe.
    static const char* projection(const void* address) noexcept;

private:
    void lire(int fd, const std::string& path);

    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    void* mapping_ = nullptr;
    int place_ = -1;  // in the table of mapped files
};

}  // namespace velmora
