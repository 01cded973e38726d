#pragma once

#include <cstdint>
#include <string_view>

namespace velmora {

// How a number shown through a number format reads back as a cell value.
// A duration is a number of days shown as elapsed hours, minutes or seconds
// ("[h]:mm:ss"): it is no date, and may pass 24 hours or be negative.
enum class NumberKind : std::uint8_t { Number, Date, Duration, Currency };

// Classifies the built-in format with this index (formats 0 to 163 that a
// workbook may use without a FORMAT record).
NumberKind builtinFormatKind(int index);

// Classifies a format code: a date when it holds more day, month, year, hour,
// minute or second codes than digit placeholders outside quoted texts,
// brackets and escapes, and a duration when one of those codes is an elapsed
// count in brackets ([h], [mm], [ss]); a currency amount when it shows a
// currency symbol.
NumberKind formatCodeKind(std::string_view code);

}  // namespace velmora

namespace velmora {

// The kind of a cell format (XF) that uses format `index`, whose code is
// `code` when the workbook stores one (nullptr otherwise). The built-ins
// with one meaning everywhere (0-22, 37-49) keep it whatever text a writer
// stored with them, but for a currency symbol in a plain number's code;
// custom formats (164 and up) and the reserved or locale-specific ids are
// read from the code.
NumberKind cellFormatKind(int index, const std::string_view* code);

}  // namespace velmora
