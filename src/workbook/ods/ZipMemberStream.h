#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "workbook/CatalogueErreurs.h"
#include "workbook/ods/ByteSource.h"

struct zip;
struct zip_file;

namespace velmora {
class ZipInflater;
}

namespace velmora::ods {

// One member of a ZIP archive held in memory, inflated piece by piece so a
// part of several hundred megabytes never sits whole in memory. A large
// member is inflated on a second thread while the caller scans the pieces
// already out. A member larger than 4 GB or than 1,000 times its compressed
// size is refused as a ZIP bomb, whatever size its header claims. Every
// failure is an ErreurClasseur naming the file (label) and the member.
class ZipMemberStream : public ByteSource {
public:
    ZipMemberStream(const std::uint8_t* data, std::size_t size, std::string label,
                    std::string member);
    ~ZipMemberStream() override;
    ZipMemberStream(const ZipMemberStream&) = delete;
    ZipMemberStream& operator=(const ZipMemberStream&) = delete;

    // Copies up to `room` next bytes to `out`; 0 at the end of the member.
    std::size_t read(char* out, std::size_t room) override;
    // The inflated size the archive declares (checked as it inflates).
    std::uint64_t sizeHint() const override { return declared_; }

    const std::string& label() const { return label_; }
    const std::string& member() const { return member_; }
    // True when the archive holds a member of that name (the member need not
    // be the one this stream reads).
    static bool contains(const std::uint8_t* data, std::size_t size, const std::string& label,
                         const std::string& member);

private:
    using Block = std::vector<char>;

    // Inflates up to `room` bytes, enforcing the limits; 0 at the end.
    std::size_t inflate(char* out, std::size_t room);
    void produce();
    [[noreturn]] void fail(CodeErreur code, const std::string& detail = {}) const;

    zip* zip_ = nullptr;
    zip_file* file_ = nullptr;
    // Set for a deflated member: `file_` then gives its raw bytes.
    std::unique_ptr<ZipInflater> inflater_;
    std::string label_;
    std::string member_;
    std::uint64_t declared_ = 0;
    std::uint64_t limit_ = 0;
    std::uint64_t inflated_ = 0;

    // Second-thread inflation: full blocks wait in `ready_`.
    bool threaded_ = false;
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Block> ready_;
    std::vector<Block> spare_;
    bool finished_ = false;
    bool stop_ = false;
    std::exception_ptr error_;
    Block current_;
    std::size_t currentPos_ = 0;
};

}  // namespace velmora::ods
