/*
 * Picks a workbook's format from its first bytes and, for a ZIP archive, from its contents, then
 * hands the bytes to the matching reader. detect() alone decides the format; readMemory()
 * dispatches on its result, and readFile() loads a file into memory and passes its path as the
 * label.
 */
#include "workbook/WorkbookReader.h"

#include <cstring>

#include "workbook/ErreurClasseur.h"
#include "workbook/FichierEnMemoire.h"
#include "workbook/ZipArchive.h"
#include "workbook/csv/CsvReader.h"
#include "workbook/ods/OdsReader.h"
#include "workbook/xls/XlsReader.h"
#include "workbook/xlsx/XlsxPackage.h"
#include "workbook/xlsx/XlsxReader.h"

namespace velmora {
namespace {

// The OLE2 compound file signature.
constexpr std::uint8_t kOle2Magic[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

bool startsWith(const std::uint8_t* data, std::size_t size, const void* magic, std::size_t n) {
    return size >= n && std::memcmp(data, magic, n) == 0;
}

bool isZip(const std::uint8_t* data, std::size_t size) {
    // A local file header, or the end-of-central-directory record an empty archive starts with.
    return startsWith(data, size, "PK\x03\x04", 4) || startsWith(data, size, "PK\x05\x06", 4);
}

}  // namespace

FormatClasseur WorkbookReader::detect(const std::uint8_t* data, std::size_t size,
                                      const std::string& label) {
    if (startsWith(data, size, kOle2Magic, sizeof kOle2Magic)) {
        return FormatClasseur::Xls;
    }
    if (isZip(data, size)) {
        std::unique_ptr<ZipArchive> opened;
        try {
            opened = std::make_unique<ZipArchive>(data, size, label);
        } catch (const ErreurClasseur& e) {
            // Say what such a file usually is, so that the user knows what
            // to look for.
            throw ErreurClasseur(label, Cause(CodeErreur::ZipSansClasseurLisible, {}, e.cause()));
        }
        const ZipArchive& zip = *opened;
        if (zip.contains("xl/workbook.xml")) {
            return FormatClasseur::Xlsx;
        }
        if (zip.isOpenDocumentSpreadsheet()) {
            return FormatClasseur::Ods;
        }
        // A package whose workbook part has another name or folder.
        if (!xlsx::findWorkbookPart(zip).empty()) {
            return FormatClasseur::Xlsx;
        }
        throw ErreurClasseur(label, Cause(CodeErreur::ZipSansClasseur));
    }
    // Anything neither OLE2 nor ZIP, empty input included, is read as CSV.
    return FormatClasseur::Csv;
}

std::shared_ptr<const WorkbookData> WorkbookReader::readMemory(const std::uint8_t* data,
                                                               std::size_t size,
                                                               const std::string& label) {
    switch (detect(data, size, label)) {
        case FormatClasseur::Xls:
            return XlsReader::readMemory(data, size, label);
        case FormatClasseur::Xlsx:
            return XlsxReader::readMemory(data, size, label);
        case FormatClasseur::Ods:
            return OdsReader::readMemory(data, size, label);
        case FormatClasseur::Csv:
            break;
    }
    // The bytes carry no CSV options, so the defaults apply.
    return CsvReader::readMemory(data, size, label, OptionsCsv{});
}

std::shared_ptr<const WorkbookData> WorkbookReader::readFile(const std::string& path) {
    // file holds the bytes for the whole readMemory() call.
    const FichierEnMemoire file(path);
    return readMemory(file.data(), file.size(), path);
}

}  // namespace velmora
