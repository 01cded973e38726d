#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace velmora {

// A ZIP archive read from memory (the bytes must outlive the archive), for
// the .xlsx and .ods readers. Every failure is an ErreurClasseur naming the
// archive (its label) and the member.
class ZipArchive {
public:
    // Refuses data that is not a readable ZIP archive.
    ZipArchive(const std::uint8_t* data, std::size_t size, std::string label);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    const std::string& label() const { return label_; }
    bool contains(std::string_view name) const;
    // True when the member "mimetype" holds the OpenDocument spreadsheet type.
    bool isOpenDocumentSpreadsheet() const;
    // The whole inflated member. A member larger than 4 GB or than 1,000
    // times its compressed size is refused as a ZIP bomb; a missing member is
    // an error naming it.
    std::vector<char> read(std::string_view name) const;

private:
    zip* zip_ = nullptr;
    std::string label_;
};

}  // namespace velmora
