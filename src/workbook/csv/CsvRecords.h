#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// CSV text cut into records and fields without copying the fields: 2 bytes a
// field (4 when a record passes 64 KiB) and 16 bytes a record, on top of the
// text itself.
//
// Record r is a run of bytes starting at text + recordStart[r] (at arena +
// (recordStart[r] & ~kInArena) when the top bit is set). Its fields are
// fieldEnd[firstField[r]] .. fieldEnd[firstField[r + 1] - 1]: field i spans
// [s, e) of the run, with e its end and s one past the previous field's end
// (0 for the first). A field whose first byte is a double quote is quoted: its
// text is the bytes between the first and the last (an unquoted field never
// starts with a quote). Records whose quoted fields hold doubled quotes are
// rewritten into the arena in the same form, their quoted fields unescaped
// but still between quotes, so the rule holds there too.
struct CsvRecords {
    static constexpr std::uint64_t kInArena = std::uint64_t{1} << 63;

    std::shared_ptr<const void> storage;  // keeps text and arena alive
    const char* text = nullptr;
    const char* arena = nullptr;
    std::size_t width = 1;  // fields of the longest record, at least 1
    char separator = ',';
    // One line for the user when the text was read with a doubt ("FILE: line
    // N: ..."), empty otherwise; the reader prints nothing itself.
    std::string warning;
    std::vector<std::uint64_t> recordStart;
    std::vector<std::uint64_t> firstField;  // one more entry than records
    // One of the two is used: 16-bit ends while every record is shorter than
    // 64 KiB.
    std::vector<std::uint16_t> fieldEnd16;
    std::vector<std::uint32_t> fieldEnd32;

    std::size_t size() const { return recordStart.size(); }
    std::size_t fieldCount(std::size_t record) const {
        return static_cast<std::size_t>(firstField[record + 1] - firstField[record]);
    }
    // The text of a field; the empty text past the record's last field.
    std::string_view field(std::size_t record, std::size_t index) const {
        const std::uint64_t first = firstField[record];
        if (index >= firstField[record + 1] - first) {
            return {};
        }
        const std::size_t i = static_cast<std::size_t>(first) + index;
        std::uint32_t s = 0;
        std::uint32_t e = 0;
        if (fieldEnd32.empty()) {
            s = index == 0 ? 0u : fieldEnd16[i - 1] + 1u;
            e = fieldEnd16[i];
        } else {
            s = index == 0 ? 0u : fieldEnd32[i - 1] + 1u;
            e = fieldEnd32[i];
        }
        if (e <= s) {
            return {};
        }
        const std::uint64_t start = recordStart[record];
        const char* run = (start & kInArena) != 0 ? arena + (start & ~kInArena) : text + start;
        if (run[s] == '"') {
            return {run + s + 1, e - s - 2};
        }
        return {run + s, e - s};
    }
};

}  // namespace velmora
