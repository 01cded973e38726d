#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Lets the memory pages wholly inside [from, to) of a text read in place
// from a mapped file go back to the system; the bytes read the same when next
// touched (the system maps the file's pages again).
using ReleasePages = std::function<void(const char* from, const char* to)>;

// CSV text cut into records and fields without copying the fields: 1 byte a
// field while every record is shorter than 256 bytes, 2 while shorter than
// 64 KiB, else 4; 8 bytes a record, 8 more when the records do not all have
// the same number of fields; on top of the text itself.
//
// Record r is a run of bytes starting at text + recordStart[r] (at arena +
// (recordStart[r] & ~kInArena) when the top bit is set). Its fields are ends
// firstField(r) .. firstField(r + 1) - 1: field i spans [s, e) of the run,
// with e its end and s one past the previous field's end (0 for the first). A
// field whose first byte is a double quote is quoted: its text is the bytes
// between the first and the last (an unquoted field never starts with a
// quote). Records whose quoted fields hold doubled quotes are rewritten into
// the arena in the same form, their quoted fields unescaped but still between
// quotes, so the rule holds there too.
struct CsvRecords {
    static constexpr std::uint64_t kInArena = std::uint64_t{1} << 63;

    std::shared_ptr<const void> storage;  // keeps text and arena alive
    const char* text = nullptr;
    const char* arena = nullptr;
    std::size_t textSize = 0;
    std::size_t width = 1;  // fields of the longest record, at least 1
    char separator = ',';
    // One line for the user when the text was read with a doubt ("FILE: line
    // N: ..."), empty otherwise; the reader prints nothing itself.
    std::string warning;
    std::vector<std::uint64_t> recordStart;
    // Where each record's ends begin, one more entry than records; empty
    // when every record has `width` fields (record r's then begin at
    // r * width).
    std::vector<std::uint64_t> firstField;
    // The narrowest of the three that holds every end; the other two empty.
    std::vector<std::uint8_t> fieldEnd8;
    std::vector<std::uint16_t> fieldEnd16;
    std::vector<std::uint32_t> fieldEnd32;
    // Set when the text is a mapped file's own bytes: lets the pages of the
    // text between two records go (the cut itself has let them all go).
    ReleasePages release;

    std::size_t size() const { return recordStart.size(); }
    std::uint64_t firstEnd(std::size_t record) const {
        return firstField.empty() ? static_cast<std::uint64_t>(record) * width : firstField[record];
    }
    std::size_t fieldCount(std::size_t record) const {
        return firstField.empty()
                   ? width
                   : static_cast<std::size_t>(firstField[record + 1] - firstField[record]);
    }
    std::uint32_t end(std::size_t i) const {
        if (!fieldEnd8.empty()) {
            return fieldEnd8[i];
        }
        return fieldEnd32.empty() ? fieldEnd16[i] : fieldEnd32[i];
    }
    // Whether the record is an empty line: one field of no byte at all. A
    // line holding a quoted empty field ("") is a record of one field that
    // holds the empty text, not an empty line.
    bool emptyLine(std::size_t record) const {
        return fieldCount(record) == 1 && end(static_cast<std::size_t>(firstEnd(record))) == 0;
    }
    // The text of a field; the empty text past the record's last field.
    std::string_view field(std::size_t record, std::size_t index) const {
        if (index >= fieldCount(record)) {
            return {};
        }
        const std::size_t i = static_cast<std::size_t>(firstEnd(record)) + index;
        const std::uint32_t s = index == 0 ? 0u : end(i - 1) + 1u;
        const std::uint32_t e = end(i);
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
