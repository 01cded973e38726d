#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace velmora {

// The distinct cell texts of a workbook being written, each stored once in
// one byte arena. Ids are dense and stable: 0, 1, 2... in order of first
// addition. Costs about 24 bytes a distinct text plus the text itself.
class SharedStringsWriter {
public:
    // The id of `text`, adding it when new.
    std::uint32_t intern(std::string_view text);
    std::string_view text(std::uint32_t id) const {
        return {arena_.data() + offsets_[id],
                static_cast<std::size_t>(offsets_[id + 1] - offsets_[id])};
    }
    std::size_t size() const { return offsets_.size() - 1; }

private:
    void grow();

    std::vector<char> arena_;
    std::vector<std::uint64_t> offsets_{0};  // text i is [offsets_[i], offsets_[i + 1])
    // Open addressing. A slot holds 0 when free, else the id + 1 in its low
    // half and the text's 32-bit hash in its high half: probes compare
    // hashes and grow() re-places slots without touching the texts.
    std::vector<std::uint64_t> slots_;
};

}  // namespace velmora
