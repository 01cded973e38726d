#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace velmora {

class ZipInflater;

// A ZIP archive read from memory (the bytes must outlive the archive), for
// the .xlsx and .ods readers. Every failure is an ErreurClasseur naming the
// archive (its label) and the member.
class ZipArchive {
public:
    // A member inflated piece by piece, for parts too large to hold whole.
    class Stream {
    public:
        ~Stream();
        Stream(const Stream&) = delete;
        Stream& operator=(const Stream&) = delete;
        // Up to n bytes; 0 at the end. A damaged member (bad data, CRC
        // mismatch, more or fewer bytes than its directory entry says) is an
        // ErreurClasseur.
        std::size_t read(char* out, std::size_t n);

    private:
        friend class ZipArchive;
        Stream(void* file, std::uint64_t size, std::string label, std::string member,
               std::unique_ptr<ZipInflater> inflater);
        std::size_t next(char* out, std::size_t n);
        void* file_;
        // Set for a deflated member: `file_` then gives its raw bytes.
        std::unique_ptr<ZipInflater> inflater_;
        std::uint64_t left_;
        std::string label_;
        std::string member_;
    };

    // Refuses data that is not a readable ZIP archive, and an archive naming
    // one member twice (readers disagree on which copy counts).
    ZipArchive(const std::uint8_t* data, std::size_t size, std::string label);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    const std::string& label() const { return label_; }
    // Member names match exactly, or else ignoring ASCII case (package part
    // names are case-insensitive).
    bool contains(std::string_view name) const;
    // True when the member "mimetype" holds the OpenDocument spreadsheet type
    // (blanks around it allowed) or, without that member, when
    // META-INF/manifest.xml gives the package ("/") that type.
    bool isOpenDocumentSpreadsheet() const;
    // The most read() inflates: larger members are read as streams or
    // refused.
    static constexpr std::uint64_t kMaxWholeMember = 256ull << 20;
    // The whole inflated member. A member larger than kMaxWholeMember is
    // refused before anything is allocated; one larger than 1,000 times its
    // compressed size as a ZIP bomb; a missing member is an error naming it.
    std::vector<char> read(std::string_view name) const;
    // The inflated size the directory gives for a member (checked as read()
    // checks it).
    std::uint64_t inflatedSize(std::string_view name) const;
    // The member as a stream, with the checks of read() but a bound of
    // `limit` bytes (4 GB at most), refused as read() refuses.
    std::unique_ptr<Stream> openStream(std::string_view name,
                                       std::uint64_t limit = UINT64_MAX) const;

private:
    struct Member {
        std::uint64_t index;
        std::uint64_t size;
        std::uint64_t compressedSize;
        std::uint16_t method;
        std::uint32_t crc;
    };
    Member locate(std::string_view name) const;
    void refusePast(const std::string& member, const Member& m, std::uint64_t limit) const;

    zip* zip_ = nullptr;
    std::uint64_t archiveSize_ = 0;
    std::string label_;
};

}  // namespace velmora
