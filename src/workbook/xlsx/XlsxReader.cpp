#include "workbook/xlsx/XlsxReader.h"

#include <map>

#include "workbook/ErreurClasseur.h"
#include "workbook/ZipArchive.h"
#include "workbook/xlsx/XlsxPackage.h"
#include "workbook/xlsx/XlsxSharedStrings.h"
#include "workbook/xlsx/XlsxSheet.h"
#include "workbook/xlsx/XlsxStyles.h"
#include "workbook/xlsx/XmlScanner.h"

namespace velmora {

using namespace xlsx;

namespace {

// Parts inflated up to this size are inflated whole (libdeflate, fastest);
// larger ones are read piece by piece so that memory stays near the cells'
// (a part of markup without cells, 85 million nested elements say, costs
// at most this much).
constexpr std::uint64_t kWholePartLimit = 64ull << 20;
constexpr std::size_t kStreamChunk = 4 << 20;

// Runs `read` over the part through an XmlScanner, whole or streamed.
template <typename Read>
auto scanPart(const ZipArchive& zip, const std::string& part, Read&& read) {
    if (zip.inflatedSize(part) <= kWholePartLimit) {
        const std::vector<char> bytes = XmlScanner::toUtf8(zip.read(part));
        XmlScanner scanner(std::string_view(bytes.data(), bytes.size()), zip.label(), part);
        return read(scanner);
    }
    std::unique_ptr<ZipArchive::Stream> stream = zip.openStream(part);
    XmlScanner scanner(
        [&stream](char* out, std::size_t n) {
            return stream->read(out, std::min(n, kStreamChunk));
        },
        zip.label(), part);
    return read(scanner);
}

const Relationship* findRelationship(const std::vector<Relationship>& rels, std::string_view type) {
    for (const Relationship& r : rels) {
        if (r.type == type) {
            return &r;
        }
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<const WorkbookData> XlsxReader::readMemory(const std::uint8_t* data,
                                                           std::size_t size,
                                                           const std::string& label) {
    const ZipArchive zip(data, size, label);
    const std::string workbookPart = findWorkbookPart(zip);
    if (workbookPart.empty()) {
        throw ErreurClasseur(label, Cause(CodeErreur::ZipSansClasseur));
    }
    auto book = std::make_shared<WorkbookData>();
    book->fileName = label;
    const WorkbookPart wb = readWorkbookPart(zip, workbookPart);
    book->date1904 = wb.date1904;
    const std::vector<Relationship> rels = readRelationships(zip, workbookPart);

    std::vector<SheetData::Kind> kinds;
    if (const Relationship* styles = findRelationship(rels, "styles")) {
        kinds = readCellFormatKinds(zip, styles->target);
    }
    std::vector<std::uint32_t> shared;
    if (const Relationship* sst = findRelationship(rels, "sharedStrings")) {
        shared = scanPart(zip, sst->target, [&](XmlScanner& scanner) {
            return readSharedStrings(scanner, book->strings);
        });
    }

    SheetContext context;
    context.sharedStrings = &shared;
    context.formatKinds = &kinds;
    context.strings = &book->strings;
    context.date1904 = book->date1904;
    std::map<std::string, std::shared_ptr<const SheetData>> byPart;
    for (const SheetEntry& entry : wb.sheets) {
        const Relationship* rel = nullptr;
        for (const Relationship& r : rels) {
            if (r.id == entry.relationshipId) {
                rel = &r;
                break;
            }
        }
        if (rel == nullptr) {
            throw ErreurClasseur(label,
                                 Cause(CodeErreur::FeuilleSansPartie, {entry.name, workbookPart}));
        }
        // Chart sheets, dialog sheets and macro sheets hold no cells to compare.
        if (rel->type != "worksheet") {
            continue;
        }
        auto known = byPart.find(rel->target);
        if (known == byPart.end()) {
            std::shared_ptr<const SheetData> sheet =
                scanPart(zip, rel->target,
                         [&](XmlScanner& scanner) { return readWorksheet(scanner, context); });
            known = byPart.emplace(rel->target, std::move(sheet)).first;
        }
        book->worksheets.push_back(
            WorkbookData::Worksheet{entry.name, entry.hidden, known->second});
    }
    if (book->worksheets.empty()) {
        throw ErreurClasseur(label, Cause(CodeErreur::ClasseurSansFeuille));
    }
    return book;
}

}  // namespace velmora
