#include "workbook/xls/SharedStringsWriter.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>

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

constexpr std::uint32_t kNone = UINT32_MAX;
constexpr std::uint64_t kLow = 0xFFFFFFFFull;
// How many texts ahead the slot of a text is fetched into the cache.
constexpr std::size_t kAhead = 16;

}  // namespace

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
    const std::uint64_t& operator[](std::size_t i) const { return slots_[i]; }

private:
    std::size_t bytes_;
    void* mapping_ = nullptr;
    std::uint64_t* slots_ = nullptr;
    std::vector<std::uint64_t> fallback_;
};

std::uint32_t SharedStringsWriter::add(std::string_view text) {
    if (size() >= kNone - 1) {
        throw std::length_error("more than 4 billion cell texts");
    }
    arena_.append(text.data(), text.size());
    offsets_.push_back(arena_.size());
    return static_cast<std::uint32_t>(size() - 1);
}

namespace {

// The distinct texts of a run of cells in order of first use. Open
// addressing at most half full: a slot holds 0 when free, else the place in
// `order` + 1 in its low half and the text's hash in its high half, so
// probes rarely touch the texts. Slot indexes use the hash's 32 bits, which
// bounds the table, not the texts: 2^32 slots.
class FirstUse {
public:
    FirstUse(const SharedStringsWriter& strings, std::size_t cells)
        : strings_(strings), capacity_(Capacity(cells)), slots_(capacity_) {}

    // Calls placed(i, place) for each used[i] in turn, with the place of its
    // text in `order`, adding the text at the end when it is new. `skip(id)`
    // says an id already placed, which spares its lookup.
    template <typename Skip, typename Placed>
    void run(const std::uint32_t* used, std::size_t count, Skip skip, Placed placed) {
        const std::size_t mask = capacity_ - 1;
        std::uint32_t ahead[kAhead];
        const auto prepare = [&](std::size_t i) {
            const std::uint32_t h = Hash(strings_.text(used[i]));
            ahead[i % kAhead] = h;
            __builtin_prefetch(&slots_[h & mask]);
        };
        for (std::size_t i = 0; i < count && i < kAhead; ++i) {
            prepare(i);
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t hash = ahead[i % kAhead];
            if (i + kAhead < count) {
                prepare(i + kAhead);
            }
            const std::uint32_t id = used[i];
            if (skip(id)) {
                continue;
            }
            placed(i, find(id, strings_.text(id), hash, true));
        }
    }

    // The place of the text, kNone when it is absent and `add` is false.
    std::uint32_t find(std::uint32_t id, std::string_view text, std::uint32_t hash, bool add) {
        const std::size_t mask = capacity_ - 1;
        const std::uint64_t tag = std::uint64_t{hash} << 32;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const std::uint64_t entry = slots_[slot];
            if (entry == 0) {
                if (!add) {
                    return kNone;
                }
                if (order.size() >= capacity_ / 2) {
                    throw std::length_error("more than 2 billion distinct cell texts");
                }
                order.push_back(id);
                slots_[slot] = tag | order.size();
                return static_cast<std::uint32_t>(order.size() - 1);
            }
            if ((entry & ~kLow) == tag) {
                const auto place = static_cast<std::uint32_t>((entry & kLow) - 1);
                if (strings_.text(order[place]) == text) {
                    return place;
                }
            }
        }
    }

    std::vector<std::uint32_t> order;

private:
    static std::size_t Capacity(std::size_t cells) {
        std::size_t capacity = 1024;
        while (capacity < cells * 2 && capacity < (std::size_t{1} << 32)) {
            capacity *= 2;
        }
        return capacity;
    }

    const SharedStringsWriter& strings_;
    std::size_t capacity_;
    SlotTable slots_;
};

// Below this many cells one thread orders the texts alone.
constexpr std::size_t kSplitFrom = std::size_t{1} << 18;

}  // namespace

void SstOrder(const SharedStringsWriter& strings, const std::vector<std::uint32_t>& used,
              std::vector<std::uint32_t>& order, std::vector<std::uint32_t>& index) {
    order.clear();
    index.assign(strings.size(), kNone);
    const auto placedAlready = [&index](std::uint32_t id) { return index[id] != kNone; };
    const auto setIndex = [&](std::size_t i, std::uint32_t place) { index[used[i]] = place; };
    const std::size_t half = used.size() / 2;
    std::optional<std::thread> second;
    // The second half is ordered on its own on another core, into places of
    // its own; it touches neither `index` nor the first half's table.
    std::optional<FirstUse> back;
    std::vector<std::uint32_t> backPlaces;
    std::exception_ptr backFailure;
    if (used.size() >= kSplitFrom) {
        back.emplace(strings, used.size() - half);
        backPlaces.resize(used.size() - half);
        try {
            second.emplace([&] {
                try {
                    back->run(
                        used.data() + half, used.size() - half, [](std::uint32_t) { return false; },
                        [&](std::size_t i, std::uint32_t place) { backPlaces[i] = place; });
                } catch (...) {
                    backFailure = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            // No thread to be had: the first half covers every cell.
        }
    }
    const std::size_t frontCount = second ? half : used.size();
    FirstUse front(strings, frontCount);
    try {
        front.run(used.data(), frontCount, placedAlready, setIndex);
    } catch (...) {
        if (second) {
            second->join();
        }
        throw;
    }
    if (second) {
        second->join();
        if (backFailure) {
            std::rethrow_exception(backFailure);
        }
        // The second half's texts in its order of first use: those the first
        // half has keep their place there, the others follow in that order,
        // as one pass over all the cells would have placed them.
        std::vector<std::uint32_t> moved(back->order.size());
        for (std::size_t p = 0; p < back->order.size(); ++p) {
            const std::uint32_t id = back->order[p];
            const std::string_view text = strings.text(id);
            std::uint32_t place = front.find(id, text, Hash(text), false);
            if (place == kNone) {
                place = static_cast<std::uint32_t>(front.order.size());
                front.order.push_back(id);
            }
            moved[p] = place;
        }
        for (std::size_t i = half; i < used.size(); ++i) {
            if (!placedAlready(used[i])) {
                index[used[i]] = moved[backPlaces[i - half]];
            }
        }
    }
    order = std::move(front.order);
}

namespace {

std::size_t InitialCapacity(std::size_t expected) {
    std::size_t capacity = 1024;
    while (capacity < expected && capacity < (std::size_t{1} << 32)) {
        capacity *= 2;
    }
    return capacity;
}

// Equal texts: the short ones, most cell texts, without a call to memcmp.
bool SameText(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) {
        return false;
    }
    const char* p = a.data();
    const char* q = b.data();
    if (n >= 8) {
        if (n > 16) {
            return std::memcmp(p, q, n) == 0;
        }
        return Load64(p) == Load64(q) && Load64(p + n - 8) == Load64(q + n - 8);
    }
    if (n >= 4) {
        std::uint32_t a0, a1, b0, b1;
        std::memcpy(&a0, p, 4);
        std::memcpy(&b0, q, 4);
        std::memcpy(&a1, p + n - 4, 4);
        std::memcpy(&b1, q + n - 4, 4);
        return a0 == b0 && a1 == b1;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (p[i] != q[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

TextPlaces::TextPlaces(std::size_t expected)
    : capacity_(InitialCapacity(expected)), slots_(std::make_unique<SlotTable>(capacity_)) {}

TextPlaces::~TextPlaces() = default;

std::uint32_t TextPlaces::Hash(std::string_view text) {
    return velmora::Hash(text);
}

void TextPlaces::prefetch(std::uint32_t hash) const {
    __builtin_prefetch(&(*slots_)[hash & (capacity_ - 1)]);
}

std::uint32_t TextPlaces::place(std::string_view text, std::uint32_t hash) {
    if (texts_.size() >= capacity_ / 2) {
        grow();
    }
    SlotTable& slots = *slots_;
    const std::size_t mask = capacity_ - 1;
    const std::uint64_t tag = std::uint64_t{hash} << 32;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t entry = slots[slot];
        if (entry == 0) {
            const std::uint32_t place = texts_.add(text);
            slots[slot] = tag | (std::uint64_t{place} + 1);
            return place;
        }
        if ((entry & ~kLow) == tag) {
            const auto place = static_cast<std::uint32_t>((entry & kLow) - 1);
            if (SameText(texts_.text(place), text)) {
                return place;
            }
        }
    }
}

void TextPlaces::grow() {
    // Slot indexes come from the hash's 32 bits.
    if (capacity_ >= (std::size_t{1} << 32)) {
        throw std::length_error("more than 2 billion distinct cell texts");
    }
    const std::size_t capacity = capacity_ * 2;
    auto slots = std::make_unique<SlotTable>(capacity);
    const std::size_t mask = capacity - 1;
    for (std::size_t i = 0; i < capacity_; ++i) {
        const std::uint64_t entry = (*slots_)[i];
        if (entry == 0) {
            continue;
        }
        std::size_t slot = (entry >> 32) & mask;
        while ((*slots)[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        (*slots)[slot] = entry;
    }
    slots_ = std::move(slots);
    capacity_ = capacity;
}

}  // namespace velmora
