#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace velmora {

// A growing array of plain values kept in one block from malloc: growing it
// goes through realloc, which moves the pages of a large block instead of
// copying them (a vector copies every element at each doubling).
template <typename T>
class ReallocArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    ReallocArray() = default;
    ReallocArray(const ReallocArray& other) { append(other.data_, other.size_); }
    ReallocArray& operator=(const ReallocArray& other) {
        if (this != &other) {
            size_ = 0;
            append(other.data_, other.size_);
        }
        return *this;
    }
    ReallocArray(ReallocArray&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)) {}
    ReallocArray& operator=(ReallocArray&& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
        return *this;
    }
    ~ReallocArray() { std::free(data_); }

    void append(const T* values, std::size_t count) {
        if (count > capacity_ - size_) {
            grow(count);
        }
        if (count > 0) {
            std::memcpy(data_ + size_, values, count * sizeof(T));
        }
        size_ += count;
    }
    void push_back(T value) { append(&value, 1); }

    const T* data() const { return data_; }
    std::size_t size() const { return size_; }
    const T& operator[](std::size_t i) const { return data_[i]; }

private:
    void grow(std::size_t count) {
        std::size_t capacity = capacity_ < 1024 ? 1024 : capacity_ * 2;
        while (capacity - size_ < count) {
            capacity *= 2;
        }
        if (capacity > SIZE_MAX / sizeof(T)) {
            throw std::bad_alloc();
        }
        void* grown = std::realloc(data_, capacity * sizeof(T));
        if (grown == nullptr) {
            throw std::bad_alloc();
        }
        data_ = static_cast<T*>(grown);
        capacity_ = capacity;
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// The cell texts of a workbook being written, in one byte arena, one entry
// per text set: ids are dense and stable, 0, 1, 2... in order of addition.
// Equal texts are merged only when the SST is built (SstOrder), where all of
// them are known and the lookups can be prefetched; merging on every set
// costs a cache miss per cell on large sheets. Costs 8 bytes a text plus the
// text itself.
class SharedStringsWriter {
public:
    SharedStringsWriter() { offsets_.push_back(0); }
    std::uint32_t add(std::string_view text);
    std::string_view text(std::uint32_t id) const {
        return {arena_.data() + offsets_[id],
                static_cast<std::size_t>(offsets_[id + 1] - offsets_[id])};
    }
    std::size_t size() const { return offsets_.size() - 1; }

private:
    ReallocArray<char> arena_;
    ReallocArray<std::uint64_t> offsets_;  // text i is [offsets_[i], offsets_[i + 1])
};

// The SST of texts used in the given order: `order` gets the id of each
// distinct text once, in order of first use; `index` (sized to the store)
// maps every id used to its text's place in `order`, and holds UINT32_MAX
// for ids not used.
void SstOrder(const SharedStringsWriter& strings, const std::vector<std::uint32_t>& used,
              std::vector<std::uint32_t>& order, std::vector<std::uint32_t>& index);

class SlotTable;

// The distinct texts of cells met one after another, each given its place in
// order of first use. Each new text is copied once, so the texts met often,
// which come early, stay together in the cache. The table grows as texts
// come, kept at most half full; a slot holds a text's hash and place, so
// probes rarely touch the texts.
class TextPlaces {
public:
    // `expected`: about how many texts will be placed (sizes the table).
    explicit TextPlaces(std::size_t expected = 0);
    ~TextPlaces();
    TextPlaces(const TextPlaces&) = delete;
    TextPlaces& operator=(const TextPlaces&) = delete;

    static std::uint32_t Hash(std::string_view text);
    // Fetches the slot of a text of this hash into the cache, ahead of its
    // place(): lookups land on random slots.
    void prefetch(std::uint32_t hash) const;
    // The place of `text` (whose Hash is `hash`), added at the end of
    // texts() when it is new. Throws std::length_error past 2^31 texts.
    std::uint32_t place(std::string_view text, std::uint32_t hash);
    // Each distinct text once, in order of first use: place p is text p.
    const SharedStringsWriter& texts() const { return texts_; }

private:
    void grow();

    SharedStringsWriter texts_;
    std::size_t capacity_;
    std::unique_ptr<SlotTable> slots_;
};

}  // namespace velmora
