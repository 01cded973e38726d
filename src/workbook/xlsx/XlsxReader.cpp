#include "workbook/xlsx/XlsxReader.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "workbook/ErreurClasseur.h"
#include "workbook/Utf8.h"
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

// A streamed part as UTF-8: a part stored as UTF-16 (byte-order mark, or
// "<" as a 16-bit unit, as XmlScanner::toUtf8 tells it) is turned into
// UTF-8 a piece at a time, a surrogate pair or a unit split between two
// pieces joined up; other parts pass as they are.
class Utf8Stream {
public:
    explicit Utf8Stream(ZipArchive::Stream& stream) : stream_(stream) {}

    std::size_t read(char* out, std::size_t n) {
        while (given_ == ready_.size()) {
            if (!refill()) {
                return 0;
            }
        }
        const std::size_t take = std::min(n, ready_.size() - given_);
        std::memcpy(out, ready_.data() + given_, take);
        given_ += take;
        return take;
    }

private:
    // False at the end of the part.
    bool refill() {
        ready_.clear();
        given_ = 0;
        if (ended_) {
            return false;
        }
        const std::size_t kept = raw_.size();
        raw_.resize(kept + kStreamChunk);
        const std::size_t got = stream_.read(raw_.data() + kept, kStreamChunk);
        raw_.resize(kept + got);
        ended_ = got == 0;
        if (!known_) {
            if (raw_.size() < 2 && !ended_) {
                return true;  // the first two bytes tell the encoding
            }
            known_ = true;
            const auto b0 = raw_.empty() ? 0 : static_cast<unsigned char>(raw_[0]);
            const auto b1 = raw_.size() < 2 ? 0 : static_cast<unsigned char>(raw_[1]);
            std::size_t start = 0;
            if ((b0 == 0xFE && b1 == 0xFF) || (b0 == 0 && b1 == '<')) {
                utf16_ = true;
                bigEndian_ = true;
                start = b0 == 0xFE ? 2 : 0;
            } else if ((b0 == 0xFF && b1 == 0xFE) || (b0 == '<' && b1 == 0)) {
                utf16_ = true;
                start = b0 == 0xFF ? 2 : 0;
            }
            raw_.erase(raw_.begin(), raw_.begin() + static_cast<std::ptrdiff_t>(start));
        }
        if (!utf16_) {
            ready_.swap(raw_);
            raw_.clear();
            return true;
        }
        // Whole units only, and a high surrogate waits for its partner
        // unless the part ends there (then it reads as U+FFFD).
        std::size_t units = raw_.size() / 2;
        if (!ended_ && units > 0) {
            const auto* last = reinterpret_cast<const std::uint8_t*>(raw_.data()) + 2 * (units - 1);
            const unsigned unit = bigEndian_ ? (last[0] << 8) | last[1] : (last[1] << 8) | last[0];
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                --units;
            }
        }
        std::string text;
        appendUtf16(text, reinterpret_cast<const std::uint8_t*>(raw_.data()), units, bigEndian_);
        ready_.assign(text.begin(), text.end());
        // An odd byte at the very end is dropped, as a part read whole drops it.
        raw_.erase(raw_.begin(),
                   ended_ ? raw_.end() : raw_.begin() + static_cast<std::ptrdiff_t>(2 * units));
        return true;
    }

    ZipArchive::Stream& stream_;
    std::vector<char> raw_;    // bytes read but not yet turned into UTF-8
    std::vector<char> ready_;  // UTF-8 not yet given
    std::size_t given_ = 0;
    bool known_ = false;
    bool utf16_ = false;
    bool bigEndian_ = false;
    bool ended_ = false;
};

// Runs `read` over the part through an XmlScanner, whole or streamed.
template <typename Read>
auto scanPart(const ZipArchive& zip, const std::string& part, Read&& read) {
    if (zip.inflatedSize(part) <= kWholePartLimit) {
        const std::vector<char> bytes = XmlScanner::toUtf8(zip.read(part));
        XmlScanner scanner(std::string_view(bytes.data(), bytes.size()), zip.label(), part);
        return read(scanner);
    }
    std::unique_ptr<ZipArchive::Stream> stream = zip.openStream(part);
    Utf8Stream text(*stream);
    XmlScanner scanner([&text](char* out, std::size_t n) { return text.read(out, n); }, zip.label(),
                       part);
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
