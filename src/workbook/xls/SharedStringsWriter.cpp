#include "workbook/xls/SharedStringsWriter.h"

#include <sys/mman.h>

#include <cstdint>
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

// Zeroed memory for the slot table, in 2 MiB pages where the system allows:
// the lookups land on random slots, and with 4 KiB pages nearly each one
// also misses the TLB (a page walk, costly under virtualisation).
class SlotTable {
public:
    explicit SlotTable(std::size_t count) : bytes_(count * sizeof(std::uint64_t)) {
        constexpr std::size_t kHuge = std::size_t{2} << 20;
        if (bytes_ >= kHuge) {
            bytes_ = (bytes_ + kHuge - 1) / kHuge * kHuge;
            void* p = ::mmap(nullptr, bytes_ + kHuge, PROT_READ | PROT_WRITE,
                             MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p != MAP_FAILED) {
                mapping_ = p;
                auto start = reinterpret_cast<std::uintptr_t>(p);
                start = (start + kHuge - 1) / kHuge * kHuge;
                ::madvise(reinterpret_cast<void*>(start), bytes_, MADV_HUGEPAGE);
                slots_ = reinterpret_cast<std::uint64_t*>(start);
                return;
            }
        }
        fallback_.assign(count, 0);
        slots_ = fallback_.data();
    }
    ~SlotTable() {
        if (mapping_ != nullptr) {
            ::munmap(mapping_, bytes_ + (std::size_t{2} << 20));
        }
    }
    SlotTable(const SlotTable&) = delete;
    SlotTable& operator=(const SlotTable&) = delete;

    std::uint64_t& operator[](std::size_t i) { return slots_[i]; }

private:
    std::size_t bytes_;
    void* mapping_ = nullptr;
    std::uint64_t* slots_ = nullptr;
    std::vector<std::uint64_t> fallback_;
};

constexpr std::uint32_t kNone = UINT32_MAX;
constexpr std::uint64_t kLow = 0xFFFFFFFFull;
// How many texts ahead the slot of a text is fetched into the cache.
constexpr std::size_t kAhead = 16;

}  // namespace

std::uint32_t SharedStringsWriter::add(std::string_view text) {
    if (size() >= kNone - 1) {
        throw std::length_error("more than 4 billion cell texts");
    }
    arena_.insert(arena_.end(), text.begin(), text.end());
    offsets_.push_back(arena_.size());
    return static_cast<std::uint32_t>(size() - 1);
}

void SstOrder(const SharedStringsWriter& strings, const std::vector<std::uint32_t>& used,
              std::vector<std::uint32_t>& order, std::vector<std::uint32_t>& index) {
    order.clear();
    index.assign(strings.size(), kNone);
    // Open addressing at most half full. A slot holds 0 when free, else the
    // place in `order` + 1 in its low half and the text's hash in its high
    // half, so probes rarely touch the texts. Slot indexes use the hash's 32
    // bits, which bounds the table, not the texts: 2^32 slots.
    std::size_t capacity = 1024;
    while (capacity < used.size() * 2 && capacity < (std::size_t{1} << 32)) {
        capacity *= 2;
    }
    SlotTable slots(capacity);
    const std::size_t mask = capacity - 1;
    std::uint32_t ahead[kAhead];
    const auto prepare = [&](std::size_t i) {
        const std::uint32_t h = Hash(strings.text(used[i]));
        ahead[i % kAhead] = h;
        __builtin_prefetch(&slots[h & mask]);
    };
    for (std::size_t i = 0; i < used.size() && i < kAhead; ++i) {
        prepare(i);
    }
    for (std::size_t i = 0; i < used.size(); ++i) {
        const std::uint32_t hash = ahead[i % kAhead];
        if (i + kAhead < used.size()) {
            prepare(i + kAhead);
        }
        const std::uint32_t id = used[i];
        if (index[id] != kNone) {
            continue;
        }
        const std::string_view text = strings.text(id);
        const std::uint64_t tag = std::uint64_t{hash} << 32;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const std::uint64_t entry = slots[slot];
            if (entry == 0) {
                if (order.size() >= capacity / 2) {
                    throw std::length_error("more than 2 billion distinct cell texts");
                }
                index[id] = static_cast<std::uint32_t>(order.size());
                order.push_back(id);
                slots[slot] = tag | order.size();
                break;
            }
            if ((entry & ~kLow) == tag) {
                const auto place = static_cast<std::uint32_t>((entry & kLow) - 1);
                if (strings.text(order[place]) == text) {
                    index[id] = place;
                    break;
                }
            }
        }
    }
}

}  // namespace velmora
