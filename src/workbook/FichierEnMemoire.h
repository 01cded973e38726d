#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmora {

// A whole file mapped read-only into memory for as long as the object lives.
// Throws ErreurClasseur naming the file when it is missing, a folder, or
// cannot be opened or mapped. An empty file gives size() == 0.
class FichierEnMemoire {
public:
    explicit FichierEnMemoire(const std::string& path);
    ~FichierEnMemoire();
    FichierEnMemoire(const FichierEnMemoire&) = delete;
    FichierEnMemoire& operator=(const FichierEnMemoire&) = delete;

    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    void* mapping_ = nullptr;
};

}  // namespace velmora
