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
};

// Decides the encoding (or applies the forced one) and converts when needed.
// Throws ErreurClasseur naming the file (label) for binary data: NUL bytes
// outside UTF-16 text, or the signature of a known binary format.
CsvText DecodeCsvText(const std::uint8_t* data, std::size_t size, const std::string& label,
                      OptionsCsv::Encodage encodage);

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
