// Feeds arbitrary bytes to the .ods reader, both as a whole file (ZIP archive
// first) and as the XML of the content part. Any failure must be an
// ErreurClasseur; crashes, hangs and unbounded allocations are findings.
#include <cstddef>
#include <cstdint>

#include "workbook/ErreurClasseur.h"
#include "workbook/ods/ByteSource.h"
#include "workbook/ods/OdsContent.h"
#include "workbook/ods/OdsReader.h"

namespace {

void touch(const velmora::WorkbookData& book) {
    for (const auto& ws : book.worksheets) {
        for (std::uint32_t r = 0; r < 40; ++r) {
            for (std::uint32_t c = 0; c < 53; ++c) {
                (void)ws.data->value(r, c, book.strings, book.date1904);
                (void)ws.data->isMerged(r, c);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        touch(*velmora::OdsReader::readMemory(data, size, "fuzz"));
    } catch (const velmora::ErreurClasseur&) {
    }
    try {
        velmora::ods::MemorySource source(reinterpret_cast<const char*>(data), size);
        touch(velmora::ods::readContent(source, nullptr, "fuzz"));
    } catch (const velmora::ErreurClasseur&) {
    }
    return 0;
}
