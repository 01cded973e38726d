// Feeds arbitrary bytes to the CSV reader: cut as the command line does
// (guessed and forced separators and encodings, every field read back) and
// read as the one-sheet workbook the windows import. Any failure must be an
// ErreurClasseur; crashes, hangs and reads outside the text are findings.
#include <cstddef>
#include <cstdint>

#include "workbook/ErreurClasseur.h"
#include "workbook/csv/CsvReader.h"

namespace {

void touch(const velmora::CsvRecords& records) {
    std::size_t bytes = 0;
    for (std::size_t r = 0; r < records.size(); ++r) {
        for (std::size_t c = 0; c <= records.fieldCount(r); ++c) {
            bytes += records.field(r, c).size();
        }
    }
    if (bytes > (std::size_t{1} << 40)) {
        __builtin_trap();  // keeps the loop from being optimised away
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using E = velmora::OptionsCsv::Encodage;
    // The first byte picks the options; the rest is the file.
    velmora::OptionsCsv options;
    if (size > 0) {
        static constexpr char kSeparators[] = {0, ',', ';', '\t'};
        static constexpr E kEncodings[] = {E::Auto, E::Utf8, E::Utf16, E::Windows1252};
        options.separateur = kSeparators[data[0] & 3];
        options.encodage = kEncodings[(data[0] >> 2) & 3];
        ++data;
        --size;
    }
    try {
        touch(velmora::CsvReader::cut(data, size, "fuzz", options));
    } catch (const velmora::ErreurClasseur&) {
    }
    try {
        const auto book = velmora::CsvReader::readMemory(data, size, "fuzz", {});
        const auto& sheet = *book->worksheets.at(0).data;
        for (std::uint32_t r = 0; r < 20; ++r) {
            for (std::uint32_t c = 0; c < 20; ++c) {
                (void)sheet.value(r, c, book->strings, book->date1904);
            }
        }
    } catch (const velmora::ErreurClasseur&) {
    }
    return 0;
}
