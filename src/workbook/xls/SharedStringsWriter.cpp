#include "workbook/xls/SharedStringsWriter.h"

#include <stdexcept>

namespace velmora {
namespace {

// FNV-1a over 8 bytes at a time, then a final mix: cell texts are short, so
// a cheap hash with good low bits beats a stronger one.
std::uint32_t Hash(std::string_view text) {
    std::uint64_t h = 0xcbf29ce484222325ull ^ text.size();
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t chunk = 0;
        for (std::size_t k = 0; k < 8; ++k) {
            chunk |= std::uint64_t{static_cast<unsigned char>(text[i + k])} << (8 * k);
        }
        h = (h ^ chunk) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    for (; i < text.size(); ++i) {
        h = (h ^ static_cast<unsigned char>(text[i])) * 0x100000001b3ull;
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return static_cast<std::uint32_t>(h);
}

constexpr std::uint64_t kIdMask = 0xFFFFFFFFull;

}  // namespace

std::uint32_t SharedStringsWriter::intern(std::string_view text) {
    if ((size() + 1) * 2 > slots_.size()) {
        grow();
    }
    const std::uint32_t hash = Hash(text);
    const std::uint64_t tag = std::uint64_t{hash} << 32;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t entry = slots_[slot];
        if (entry == 0) {
            if (size() >= kIdMask - 1) {
                throw std::length_error("more than 4 billion distinct cell texts");
            }
            const auto newId = static_cast<std::uint32_t>(size());
            arena_.insert(arena_.end(), text.begin(), text.end());
            offsets_.push_back(arena_.size());
            slots_[slot] = tag | (std::uint64_t{newId} + 1);
            return newId;
        }
        if ((entry & ~kIdMask) == tag) {
            const auto id = static_cast<std::uint32_t>((entry & kIdMask) - 1);
            if (this->text(id) == text) {
                return id;
            }
        }
    }
}

void SharedStringsWriter::grow() {
    // Past 2^32 slots the hash has no more bits to spread them.
    if (slots_.size() >= (std::size_t{1} << 32)) {
        throw std::length_error("more than 2 billion distinct cell texts");
    }
    const std::size_t capacity = slots_.empty() ? 1024 : slots_.size() * 2;
    std::vector<std::uint64_t> next(capacity, 0);
    const std::size_t mask = capacity - 1;
    for (const std::uint64_t entry : slots_) {
        if (entry == 0) {
            continue;
        }
        std::size_t slot = (entry >> 32) & mask;
        while (next[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        next[slot] = entry;
    }
    slots_ = std::move(next);
}

}  // namespace velmora
