// The .xlsx writer's escaping, checked by our reader: a text written into a
// cell must read back as it was. The input is made valid UTF-8 first (each
// stray byte and NUL as '?', which the writer would turn into U+FFFD) so that
// every text the fuzzer finds has one expected reading; the raw input goes
// into a second cell, which must read back as valid UTF-8.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "workbook/WorkbookReader.h"
#include "workbook/csv/CsvText.h"
#include "workbook/xlsx/XlsxWriter.h"

namespace {

std::string validUtf8(const std::uint8_t* data, std::size_t size) {
    std::string out;
    std::size_t i = 0;
    while (i < size) {
        const std::size_t bad = i + velmora::FirstInvalidUtf8(data + i, size - i);
        out.append(reinterpret_cast<const char*>(data + i), bad - i);
        if (bad < size) {
            out += '?';
        }
        i = bad + 1;
    }
    for (char& c : out) {
        c = c == '\0' ? '?' : c;
    }
    return out;
}

const std::filesystem::path& target() {
    static const std::filesystem::path path = [] {
        char folder[] = "/tmp/velmora-fuzz-writer-XXXXXX";
        if (::mkdtemp(folder) == nullptr) {
            std::abort();
        }
        return std::filesystem::path(folder) / "round-trip.xlsx";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A cell holds 32,767 UTF-16 units; no byte gives more than one.
    if (size > velmora::XlsxWriter::kMaxTextUnits) {
        return 0;
    }
    const std::string text = validUtf8(data, size);
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    {
        velmora::XlsxWriter writer(target(), "Sheet1");
        writer.write(1, [&](int, velmora::XlsxWriter::Row& row) {
            row.setCell(0, text, std::nullopt);
            row.setCell(1, raw, 0xFFC7CEu);
        });
        if (writer.truncatedTexts() != 0) {
            std::fprintf(stderr, "a text of %zu bytes was cut\n", size);
            std::abort();
        }
    }
    const auto book = velmora::WorkbookReader::readFile(target().string());
    const velmora::SheetData& sheet = *book->worksheets.at(0).data;
    const velmora::Valeur first = sheet.value(0, 0, book->strings, false);
    if (first.texte != text) {
        std::fprintf(stderr, "wrote %zu bytes, read back %zu different ones\n", text.size(),
                     first.texte.size());
        std::abort();
    }
    const std::string second = sheet.value(0, 1, book->strings, false).texte;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(second.data());
    if (velmora::FirstInvalidUtf8(bytes, second.size()) != second.size() ||
        second.find('\0') != std::string::npos) {
        std::fprintf(stderr, "a raw text read back as bytes that are not UTF-8\n");
        std::abort();
    }
    return 0;
}
