// Feeds arbitrary bytes to the .xlsx reader: as a whole package, and (since
// a mutated ZIP rarely survives its CRC) straight to the worksheet and
// shared-string scanners, whole and in small pieces so that the scanner's
// window refills at every place. Any failure must be an ErreurClasseur;
// crashes, hangs and unbounded allocations are findings.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "workbook/ErreurClasseur.h"
#include "workbook/xlsx/XlsxReader.h"
#include "workbook/xlsx/XlsxSharedStrings.h"
#include "workbook/xlsx/XlsxSheet.h"
#include "workbook/xlsx/XmlScanner.h"

namespace {

using velmora::ErreurClasseur;
using velmora::SheetData;
using velmora::StringPool;
namespace xlsx = velmora::xlsx;

void touch(const SheetData& sheet, const StringPool& strings) {
    for (std::uint32_t r = 0; r < 40; ++r) {
        for (std::uint32_t c = 0; c < 53; ++c) {
            (void)sheet.value(r, c, strings, false);
            (void)sheet.isMerged(r, c);
        }
    }
}

void asParts(const std::uint8_t* data, std::size_t size, std::size_t piece) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    StringPool pool;
    const std::vector<std::uint32_t> shared = {pool.add("a"), pool.add("b")};
    const std::vector<SheetData::Kind> kinds = {SheetData::Kind::Number, SheetData::Kind::Date,
                                                SheetData::Kind::Currency};
    xlsx::SheetContext context;
    context.sharedStrings = &shared;
    context.formatKinds = &kinds;
    context.strings = &pool;
    std::size_t at = 0;
    const auto refill = [&](char* out, std::size_t n) {
        const std::size_t take = std::min({n, piece, size - at});
        std::copy_n(text.data() + at, take, out);
        at += take;
        return take;
    };
    try {
        if (piece == 0) {
            xlsx::XmlScanner scanner(text, "fuzz", "sheet.xml");
            touch(*xlsx::readWorksheet(scanner, context), pool);
        } else {
            xlsx::XmlScanner scanner(refill, "fuzz", "sheet.xml");
            touch(*xlsx::readWorksheet(scanner, context), pool);
        }
    } catch (const ErreurClasseur&) {
    }
    try {
        at = 0;
        xlsx::XmlScanner scanner(refill, "fuzz", "sharedStrings.xml");
        (void)xlsx::readSharedStrings(scanner, pool);
    } catch (const ErreurClasseur&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto book = velmora::XlsxReader::readMemory(data, size, "fuzz");
        for (const auto& ws : book->worksheets) {
            touch(*ws.data, book->strings);
        }
    } catch (const ErreurClasseur&) {
    }
    asParts(data, size, 0);
    asParts(data, size, 7);
    return 0;
}
