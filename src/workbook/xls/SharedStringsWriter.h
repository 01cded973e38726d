#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace velmora {

// The cell texts of a workbook being written, in one byte arena, one entry
// per text set: ids are dense and stable, 0, 1, 2... in order of addition.
// Equal texts are merged only when the SST is built (SstOrder), where all of
// them are known and the lookups can be prefetched; merging on every set
// costs a cache miss per cell on large sheets. Costs 8 bytes a text plus the
// text itself.
class SharedStringsWriter {
public:
    std::uint32_t add(std::string_view text);
    std::string_view text(std::uint32_t id) const {
        return {arena_.data() + offsets_[id],
                static_cast<std::size_t>(offsets_[id + 1] - offsets_[id])};
    }
    std::size_t size() const { return offsets_.size() - 1; }

private:
    std::vector<char> arena_;
    std::vector<std::uint64_t> offsets_{0};  // text i is [offsets_[i], offsets_[i + 1])
};

// The SST of texts used in the given order: `order` gets the id of each
// distinct text once, in order of first use; `index` (sized to the store)
// maps every id used to its text's place in `order`, and holds UINT32_MAX
// for ids not used.
void SstOrder(const SharedStringsWriter& strings, const std::vector<std::uint32_t>& used,
              std::vector<std::uint32_t>& order, std::vector<std::uint32_t>& index);

}  // namespace velmora
