#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "workbook/csv/CsvReader.h"

namespace velmora {

// The text of a CSV file as UTF-8: a view of the file's own bytes (past a
// UTF-8 byte-order mark) when they are UTF-8, else a converted copy that
// `copy` owns.
struct CsvText {
    std::string_view utf8;
    std::shared_ptr<const std::string> copy;
    // Set (1-based) when the text was taken as UTF-8 although some of its
    // bytes are not: the line of the first such byte. Each was read as its
    // Windows-1252 character.
    std::size_t firstNonUtf8Line = 0;
};

// Decides the encoding (or applies the forced one) and converts when needed.
// Without a forced encoding: UTF-16 with its mark; UTF-8 after a UTF-8 mark,
// or when the bytes hold at least one well-formed multi-byte sequence and
// fewer bytes outside such sequences than sequences (those bytes are then
// read as Windows-1252 characters, so that two files differing there still
// differ); else Windows-1252.
// Throws ErreurClasseur naming the file (label) for binary data: NUL bytes
// outside UTF-16 text, or the signature of a known binary format.
// `release`, when set, lets the bytes go as the scan of 8-bit text passes
// them (see ReleasePages).
CsvText DecodeCsvText(const std::uint8_t* data, std::size_t size, const std::string& label,
                      OptionsCsv::Encodage encodage, const ReleasePages& release = {});

// Comma, semicolon or tab, whichever splits the first lines of the text
// (quotes respected) into the same number of fields on every line, the most
// fields winning; ties go to tab, then semicolon (a decimal comma is far more
// common than a semicolon inside comma-separated data). Comma when nothing
// fits better.
char GuessCsvSeparator(std::string_view text);

// Offset of the first byte that does not belong to a well-formed UTF-8
// sequence (overlong forms, surrogates and code points past U+10FFFF are not
// well formed); size when there is none.
std::size_t FirstInvalidUtf8(const std::uint8_t* data, std::size_t size);

}  // namespace velmora
