#include "workbook/xls/SharedStringsWriter.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace velmora {
namespace {

std::uint64_t Load64(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Eight bytes at a time, the last word overlapping the one before, then a
// final mix: cell texts are short, so a cheap hash with good low bits beats
// a stronger one. Only the table's layout depends on it, never the order
// of the texts.
std::uint32_t Hash(std::string_view text) {
    const char* p = text.data();
    const std::size_t n = text.size();
    std::uint64_t h = 0xcbf29ce484222325ull ^ (n * 0x9E3779B97F4A7C15ull);
    const auto mix = [&h](std::uint64_t word) {
        h = (h ^ word) * 0x100000001b3ull;
        h ^= h >> 29;
    };
    if (n >= 8) {
        std::size_t i = 0;
        for (; i + 8 < n; i += 8) {
            mix(Load64(p + i));
        }
        mix(Load64(p + n - 8));
    } else if (n >= 4) {
        std::uint32_t a;
        std::uint32_t b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        mix((std::uint64_t{a} << 32) | b);
    } else if (n > 0) {
        const auto byte = [p](std::size_t i) {
            return std::uint64_t{static_cast<unsigned char>(p[i])};
        };
        mix((byte(0) << 16) | (byte(n / 2) << 8) | byte(n - 1));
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
    // The text of each place in `order`, so that checking a repeated text
    // costs one lookup before the bytes themselves, not two.
    std::vector<std::string_view> placed;

    // Most lookups of a large sheet miss the cache three times over: the
    // slot, the text it points to, that text's bytes. Each is fetched ahead
    // in stages: the slot kAhead texts ahead, the place kAhead / 2 ahead
    // (once the slot has arrived), the bytes kAhead / 4 ahead. The stages
    // only warm the cache; the lookup itself below decides.
    std::uint32_t hashes[kAhead];
    const auto hashAhead = [&](std::size_t i) {
        const std::uint32_t h = Hash(strings.text(used[i]));
        hashes[i % kAhead] = h;
        __builtin_prefetch(&slots[h & mask]);
    };
    const auto candidate = [&](std::size_t i) -> std::uint64_t {
        const std::uint32_t h = hashes[i % kAhead];
        const std::uint64_t entry = slots[h & mask];
        return (entry != 0 && (entry >> 32) == h) ? (entry & kLow) : 0;
    };
    for (std::size_t i = 0; i < used.size() && i < kAhead; ++i) {
        hashAhead(i);
    }
    for (std::size_t i = 0; i < used.size(); ++i) {
        const std::uint32_t hash = hashes[i % kAhead];
        if (i + kAhead / 2 < used.size()) {
            if (const std::uint64_t place = candidate(i + kAhead / 2); place != 0) {
                __builtin_prefetch(&placed[place - 1]);
            }
        }
        if (i + kAhead / 4 < used.size()) {
            if (const std::uint64_t place = candidate(i + kAhead / 4); place != 0) {
                __builtin_prefetch(placed[place - 1].data());
            }
        }
        if (i + kAhead < used.size()) {
            hashAhead(i + kAhead);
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
                placed.push_back(text);
                slots[slot] = tag | order.size();
                break;
            }
            if ((entry & ~kLow) == tag) {
                const auto place = static_cast<std::uint32_t>((entry & kLow) - 1);
                if (placed[place] == text) {
                    index[id] = place;
                    break;
                }
            }
        }
    }
}

}  // namespace velmora
