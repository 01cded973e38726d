#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace velmora::ods {

// Where the XML text comes from, piece by piece.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Copies up to `room` next bytes to `out`; 0 at the end.
    virtual std::size_t read(char* out, std::size_t room) = 0;
    // How many bytes there are in all, when known beforehand (0 otherwise):
    // only a hint for sizing what is read.
    virtual std::uint64_t sizeHint() const { return 0; }
};

// Bytes already in memory.
class MemorySource : public ByteSource {
public:
    MemorySource(const char* data, std::size_t size) : data_(data), left_(size), size_(size) {}
    std::size_t read(char* out, std::size_t room) override {
        const std::size_t n = room < left_ ? room : left_;
        if (n > 0) {
            std::memcpy(out, data_, n);
        }
        data_ += n;
        left_ -= n;
        return n;
    }
    std::uint64_t sizeHint() const override { return size_; }

private:
    const char* data_;
    std::size_t left_;
    std::size_t size_;
};

}  // namespace velmora::ods
