/*
 * Reads one member of a ZIP archive held in memory as a byte stream, using libzip, and checks on
 * the way that the inflated bytes match the size the archive declares and stay under a cap taken
 * from the compressed size. The constructor opens the archive, finds and stats the member, and
 * refuses a missing, encrypted or oversize member. It then opens the member either raw for
 * ZipInflater (deflate) or through libzip's own decoding. inflate() is the only place bytes are
 * pulled and counted: read() calls it directly for small members, while for large ones a worker
 * thread running produce() fills blocks into ready_ and read() drains them. The queues are guarded
 * by mutex_ and changed_ wakes both sides.
 */
#include "workbook/ods/ZipMemberStream.h"

#include <zip.h>

#include <algorithm>
#include <cstring>

#include "workbook/ErreurClasseur.h"
#include "workbook/ZipInflater.h"

namespace velmora::ods {
namespace {

// Absolute cap on a member's inflated size: 4 GiB.
constexpr std::uint64_t kMaxInflated = 4ull << 30;
constexpr std::uint64_t kMaxRatio = 1000;
// Members up to this size are inflated on the caller's thread.
constexpr std::uint64_t kThreadFrom = 8ull << 20;
// Blocks passed from the worker to read() are 4 MiB, and at most kBlocksAhead of them wait in
// ready_, so the worker runs about 12 MiB ahead plus the block it is filling.
constexpr std::size_t kBlockSize = 4u << 20;
constexpr std::size_t kBlocksAhead = 3;

// Opens the buffer read-only with freep 0, so libzip never frees `data`. On failure the source is
// freed here, because zip_open_from_source only takes ownership when it succeeds, and ZipEndommage
// is thrown with libzip's message. The caller owns the returned archive and must zip_discard it.
zip* openArchive(const std::uint8_t* data, std::size_t size, const std::string& label) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
    zip* archive = source == nullptr ? nullptr : zip_open_from_source(source, ZIP_RDONLY, &error);
    if (archive == nullptr) {
        if (source != nullptr) {
            zip_source_free(source);
        }
        // The message is copied before zip_error_fini releases the error's storage.
        const std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw ErreurClasseur(label, Cause(CodeErreur::ZipEndommage, {why}));
    }
    zip_error_fini(&error);
    return archive;
}

}  // namespace

bool ZipMemberStream::contains(const std::uint8_t* data, std::size_t size, const std::string& label,
                               const std::string& member) {
    // Each call opens its own archive and discards it, so nothing is shared with any stream.
    zip* archive = openArchive(data, size, label);
    const bool found = zip_name_locate(archive, member.c_str(), 0) >= 0;
    zip_discard(archive);
    return found;
}

ZipMemberStream::ZipMemberStream(const std::uint8_t* data, std::size_t size, std::string label,
                                 std::string member)
    : label_(std::move(label)), member_(std::move(member)) {
    zip_ = openArchive(data, size, label_);
    // A throw here skips the destructor of the half-built object, so the catch below closes the
    // file and the archive itself.
    try {
        const zip_int64_t index = zip_name_locate(zip_, member_.c_str(), 0);
        if (index < 0) {
            fail(CodeErreur::PartieManquante);
        }
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
            (st.valid & ZIP_STAT_SIZE) == 0) {
            fail(CodeErreur::PartieIllisible);
        }
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && st.encryption_method != ZIP_EM_NONE) {
            fail(CodeErreur::PartieChiffreeMotDePasse);
        }
        const std::uint64_t compressed = (st.valid & ZIP_STAT_COMP_SIZE) != 0 ? st.comp_size : 0;
        // The cap is compressed size times 1,000, at least 1024 and at most 4 GiB. For example, 2
        // MiB compressed allows 2 GiB, 5 MiB compressed is clamped to 4 GiB, and an unknown or
        // zero compressed size allows 1024 bytes.
        limit_ = std::min(kMaxInflated, std::max<std::uint64_t>(compressed * kMaxRatio, 1024));
        declared_ = st.size;
        if (declared_ > limit_) {
            fail(CodeErreur::PartieBombe);
        }
        // A deflated member is inflated by ZipInflater from its raw bytes.
        const bool deflated = (st.valid & ZIP_STAT_COMP_METHOD) != 0 &&
                              st.comp_method == ZIP_CM_DEFLATE && compressed > 0;
        // ZIP_FL_COMPRESSED makes zip_fread return the raw deflate bytes for ZipInflater. Stored
        // members, other methods and a zero compressed size are decoded by libzip.
        file_ = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index),
                                deflated ? ZIP_FL_COMPRESSED : 0);
        if (file_ == nullptr) {
            fail(CodeErreur::PartieNonOuverte, zip_strerror(zip_));
        }
        if (deflated) {
            inflater_ = std::make_unique<ZipInflater>(
                file_, compressed, (st.valid & ZIP_STAT_CRC) != 0 ? st.crc : 0, label_, member_);
        }
        // The choice of thread rests on the declared size. A member that claims little but
        // inflates more stays on the caller's thread and is still stopped by inflate's checks.
        if (declared_ >= kThreadFrom) {
            threaded_ = true;
            // The worker starts only after every field it reads is set. From then on only the
            // worker calls inflate, because read() goes through the queues when threaded_ is set.
            worker_ = std::thread([this] { produce(); });
        }
    } catch (...) {
        if (file_ != nullptr) {
            zip_fclose(file_);
        }
        zip_discard(zip_);
        throw;
    }
}

// stop_ is set under the lock so the worker's wait predicate sees it. The join comes before
// inflater_ and file_ are released, since the worker may still be reading through them.
ZipMemberStream::~ZipMemberStream() {
    if (worker_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        worker_.join();
    }
    inflater_.reset();
    if (file_ != nullptr) {
        zip_fclose(file_);
    }
    zip_discard(zip_);
}

void ZipMemberStream::fail(CodeErreur code, const std::string& detail) const {
    throw ErreurClasseur(label_, Cause(code, {member_, detail}));
}

// Asks for at most one byte past what remains of the declared size. With 100 declared and 100
// inflated, left is 1: one more byte makes inflated_ 101 and fails as longer than the header, or
// as a bomb once past limit_. A 0 read before reaching the declared size fails as shorter than the
// header.
std::size_t ZipMemberStream::inflate(char* out, std::size_t room) {
    // One byte past the declared size shows a member longer than it claims.
    const std::uint64_t left = declared_ - std::min(inflated_, declared_) + 1;
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(room, left));
    const zip_int64_t got = inflater_ ? static_cast<zip_int64_t>(inflater_->read(out, want))
                                      : zip_fread(file_, out, want);
    if (got < 0) {
        fail(CodeErreur::PartieEndommageeDetail, zip_file_strerror(file_));
    }
    inflated_ += static_cast<std::uint64_t>(got);
    if (inflated_ > declared_) {
        fail(inflated_ > limit_ ? CodeErreur::PartieBombe : CodeErreur::PartiePlusLongueEntete);
    }
    if (got == 0 && inflated_ != declared_) {
        fail(CodeErreur::PartiePlusCourteEntete);
    }
    return static_cast<std::size_t>(got);
}

// Reuses a spare block when one exists, to keep its allocation. It fills the block outside the
// lock until the block is full or the member ends, then waits for room in ready_. Any exception
// from inflate is stored in error_ with finished_ set, for read() to rethrow.
void ZipMemberStream::produce() {
    try {
        for (;;) {
            Block block;
            {
                std::lock_guard lock(mutex_);
                if (!spare_.empty()) {
                    block = std::move(spare_.back());
                    spare_.pop_back();
                }
            }
            block.resize(kBlockSize);
            std::size_t filled = 0;
            while (filled < block.size()) {
                const std::size_t got = inflate(block.data() + filled, block.size() - filled);
                if (got == 0) {
                    break;
                }
                filled += got;
            }
            block.resize(filled);
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stop_ || ready_.size() < kBlocksAhead; });
            if (stop_) {
                return;
            }
            // A partly filled block is still queued. The next pass then gets 0 bytes and marks the
            // end.
            if (filled == 0) {
                finished_ = true;
                changed_.notify_all();
                return;
            }
            ready_.push_back(std::move(block));
            changed_.notify_all();
        }
    } catch (...) {
        std::lock_guard lock(mutex_);
        error_ = std::current_exception();
        finished_ = true;
        changed_.notify_all();
    }
}

// Unthreaded, this loops on inflate. Threaded, it copies from current_ and takes the next ready
// block each time current_ is used up. Either way it returns less than `room` only at the end of
// the member.
std::size_t ZipMemberStream::read(char* out, std::size_t room) {
    if (!threaded_) {
        std::size_t filled = 0;
        while (filled < room) {
            const std::size_t got = inflate(out + filled, room - filled);
            if (got == 0) {
                break;
            }
            filled += got;
        }
        return filled;
    }
    std::size_t filled = 0;
    while (filled < room) {
        if (currentPos_ == current_.size()) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !ready_.empty() || finished_; });
            // Blocks queued before a failure are still handed out; the stored exception surfaces
            // only once ready_ is empty.
            if (ready_.empty()) {
                if (error_) {
                    std::rethrow_exception(error_);
                }
                break;
            }
            // The block just read goes back to the inflating thread.
            if (current_.capacity() > 0) {
                spare_.push_back(std::move(current_));
            }
            current_ = std::move(ready_.front());
            ready_.pop_front();
            currentPos_ = 0;
            // Wakes the worker if it is waiting for room in ready_.
            changed_.notify_all();
        }
        const std::size_t take = std::min(room - filled, current_.size() - currentPos_);
        std::memcpy(out + filled, current_.data() + currentPos_, take);
        currentPos_ += take;
        filled += take;
    }
    return filled;
}

}  // namespace velmora::ods
