#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "workbook/CatalogueErreurs.h"

struct zip_file;
struct inflate_state;

namespace velmora {

// The deflated data of one ZIP member inflated piece by piece, several times
// as fast as libzip's own inflation: the raw bytes come from libzip (the
// member opened with ZIP_FL_COMPRESSED), the inflation from ISA-L, the CRC
// from libdeflate. A fault in the data (an invalid block, data that ends
// before the last block, a CRC that does not match) is an ErreurClasseur
// "the part <member> is damaged (...)" naming the archive (label).
class ZipInflater {
public:
    // `raw` stays the caller's to close; `compressedSize` and `crc` are the
    // archive directory's.
    ZipInflater(zip_file* raw, std::uint64_t compressedSize, std::uint32_t crc, std::string label,
                std::string member);
    ~ZipInflater();
    ZipInflater(const ZipInflater&) = delete;
    ZipInflater& operator=(const ZipInflater&) = delete;

    // Up to n inflated bytes (n > 0); 0 once the last block is out and the
    // CRC of everything given out matched. Bytes after the last block are
    // not read.
    std::size_t read(char* out, std::size_t n);

private:
    [[noreturn]] void damaged(CodeErreur code, const std::string& why = {}) const;
    bool refill();
    void finish();

    zip_file* raw_;
    std::uint64_t packedLeft_;
    std::uint32_t expectedCrc_;
    std::uint32_t crc_ = 0;
    bool finished_ = false;
    std::unique_ptr<inflate_state> state_;
    std::vector<std::uint8_t> input_;
    std::string label_;
    std::string member_;
};

}  // namespace velmora
