/*
 * Inflates one deflated ZIP member step by step for ZipArchive::Stream. refill() feeds ISA-L up to
 * 256 KiB of raw bytes at a time from libzip. read() runs isal_inflate into the caller's buffer
 * and adds what it gave out to a running CRC computed with libdeflate. Once the final block is
 * out, finish() compares that CRC with the directory's. packedLeft_ counts the raw bytes still to
 * fetch, so nothing past the member's compressed size is read, and every fault goes through
 * damaged(), which throws.
 */
#include "workbook/ZipInflater.h"

#include <isa-l/igzip_lib.h>
#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <climits>

#include "workbook/ErreurClasseur.h"

namespace velmora {
namespace {

constexpr std::size_t kInputChunk = 256u << 10;

}  // namespace

ZipInflater::ZipInflater(zip_file* raw, std::uint64_t compressedSize, std::uint32_t crc,
                         std::string label, std::string member)
    : raw_(raw),
      packedLeft_(compressedSize),
      expectedCrc_(crc),
      state_(std::make_unique<inflate_state>()),
      label_(std::move(label)),
      member_(std::move(member)) {
    isal_inflate_init(state_.get());
    // Raw deflate with no zlib or gzip wrapper; the CRC is computed separately.
    state_->crc_flag = ISAL_DEFLATE;
    // Nothing is buffered yet, so the first read() starts with a refill.
    state_->next_in = nullptr;
    state_->avail_in = 0;
}

ZipInflater::~ZipInflater() = default;

void ZipInflater::damaged(CodeErreur code, const std::string& why) const {
    throw ErreurClasseur(label_, Cause(code, {member_, why}));
}

bool ZipInflater::refill() {
    if (packedLeft_ == 0) {
        return false;
    }
    input_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(packedLeft_, kInputChunk)));
    const zip_int64_t got = zip_fread(raw_, input_.data(), input_.size());
    // Zero bytes while packedLeft_ is still positive means the data ends before its compressed
    // size.
    if (got <= 0) {
        if (got < 0) {
            damaged(CodeErreur::PartieEndommageeDetail, zip_file_strerror(raw_));
        }
        damaged(CodeErreur::PartieDonneesCoupees);
    }
    packedLeft_ -= static_cast<std::uint64_t>(got);
    state_->next_in = input_.data();
    state_->avail_in = static_cast<std::uint32_t>(got);
    return true;
}

std::size_t ZipInflater::read(char* out, std::size_t n) {
    if (finished_ || n == 0) {
        return 0;
    }
    inflate_state& s = *state_;
    if (s.block_state == ISAL_BLOCK_FINISH) {
        finish();
        return 0;
    }
    s.next_out = reinterpret_cast<std::uint8_t*>(out);
    // ISA-L counts output in 32 bits, so one call gives out at most UINT32_MAX bytes.
    s.avail_out = static_cast<std::uint32_t>(std::min<std::size_t>(n, UINT32_MAX));
    const std::uint32_t room = s.avail_out;
    for (;;) {
        // When refill() returns false, avail_in stays 0, and the no-progress test below then
        // reports the missing last block.
        if (s.avail_in == 0) {
            refill();
        }
        const std::uint32_t inBefore = s.avail_in;
        const std::uint32_t outBefore = s.avail_out;
        if (isal_inflate(&s) != ISAL_DECOMP_OK) {
            damaged(CodeErreur::PartieDonneesInvalides);
        }
        if (s.block_state == ISAL_BLOCK_FINISH || s.avail_out == 0) {
            break;
        }
        if (s.avail_in == inBefore && s.avail_out == outBefore) {
            // No byte in and none out: the data stops before its last block.
            damaged(packedLeft_ == 0 && s.avail_in == 0 ? CodeErreur::PartieDernierBloc
                                                        : CodeErreur::PartieDonneesInvalides);
        }
    }
    const std::size_t produced = room - s.avail_out;
    if (produced == 0) {
        finish();  // the last block gave no byte
        return 0;
    }
    crc_ = libdeflate_crc32(crc_, out, produced);
    return produced;
}

void ZipInflater::finish() {
    finished_ = true;
    if (crc_ != expectedCrc_) {
        damaged(CodeErreur::PartieCrc);
    }
}

}  // namespace velmora
