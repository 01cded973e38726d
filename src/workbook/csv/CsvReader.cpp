#include "workbook/csv/CsvReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>

#include "workbook/ErreurClasseur.h"
#include "workbook/FichierEnMemoire.h"
#include "workbook/csv/CsvText.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmora {
namespace {

// Columns a worksheet may have in the newest workbook format; fields past it
// are left out of the workbook the windows import (which reads A to AZ).
constexpr std::size_t kWorkbookColumns = 16384;

// What a CSV read keeps alive: the mapped file or the converted text, and the
// arena of unescaped records.
struct Storage {
    std::shared_ptr<const void> source;
    std::shared_ptr<const std::string> converted;
    std::string arena;
};

// Bytes cut between two releases of the pages behind the cut.
constexpr std::size_t kReleaseStep = std::size_t{4} << 20;

// Cuts UTF-8 CSV text into records. Fields are recorded by their end; only
// records whose quoted fields hold doubled quotes are copied (unescaped) into
// the arena. With `release` set, the records already cut let their bytes go
// as the cut moves on, and the rest go at the end.
class Cutter {
public:
    Cutter(std::string_view text, char separator, const std::string& label, CsvRecords& out,
           std::string& arena, const ReleasePages& release)
        : t_(text.data()),
          n_(text.size()),
          sep_(separator),
          label_(label),
          out_(out),
          arena_(arena),
          release_(release) {
        stop_.fill(false);
        stop_[static_cast<unsigned char>(sep_)] = true;
        stop_['\n'] = true;
        stop_['\r'] = true;
    }

    void run() {
        reserve();
        // The quick walk tells separators from quotes and line breaks.
        const bool plain = sep_ != '"' && sep_ != '\n' && sep_ != '\r';
        std::size_t pos = 0;
        while (pos < n_) {
            if (plain) {
                pos = plainRecords(pos);
            }
            if (pos < n_) {
                pos = record(pos);
                passed(pos);
            }
        }
        if (release_ && n_ > released_) {
            release_(t_ + released_, t_ + n_);
        }
    }

private:
    // Room for the fields and records guessed from the first 64 KiB, so that
    // a large file is not copied over and over while the vectors grow.
    void reserve() {
        const std::size_t sample = std::min<std::size_t>(n_, 64 * 1024);
        std::size_t fields = 1;
        std::size_t records = 1;
        for (std::size_t i = 0; i < sample; ++i) {
            fields += (t_[i] == sep_ || t_[i] == '\n') ? 1u : 0u;
            records += t_[i] == '\n' ? 1u : 0u;
        }
        const double scale =
            sample == 0 ? 0.0 : static_cast<double>(n_) / static_cast<double>(sample);
        out_.fieldEnd8.reserve(
            static_cast<std::size_t>(static_cast<double>(fields) * scale * 1.02) + 16);
        out_.recordStart.reserve(
            static_cast<std::size_t>(static_cast<double>(records) * scale * 1.02) + 4);
    }

    // The bytes before `pos` will not be read again by the cut.
    void passed(std::size_t pos) {
        if (pos >= nextRelease_) {
            release_(t_ + released_, t_ + pos);
            released_ = pos;
            nextRelease_ = pos + kReleaseStep;
        }
    }

    [[noreturn]] void fail(std::size_t line, CodeErreur code) const {
        throw ErreurClasseur(label_, Cause(code, {std::to_string(line)}));
    }

    // The first separator or line-break byte at or after pos (n_ if none),
    // found through a bit mask of the 64-byte block that holds pos.
    std::size_t nextStop(std::size_t pos) {
        for (;;) {
            const std::size_t base = pos & ~std::size_t{63};
            if (base != blockBase_) {
                blockBase_ = base;
                blockMask_ = blockMask<false>(base);
            }
            const std::uint64_t mask = blockMask_ & (~std::uint64_t{0} << (pos - base));
            if (mask != 0) {
                return std::min(n_, base + static_cast<std::size_t>(__builtin_ctzll(mask)));
            }
            pos = base + 64;
            if (pos >= n_) {
                return n_;
            }
        }
    }

    // Bit i set when byte base + i is a separator or a line break, or with
    // `Quotes` a double quote as well.
    template <bool Quotes>
    std::uint64_t blockMask(std::size_t base) const {
        std::uint64_t mask = 0;
#if defined(__SSE2__)
        if (base + 64 <= n_) {
            const __m128i sep = _mm_set1_epi8(sep_);
            const __m128i lf = _mm_set1_epi8('\n');
            const __m128i cr = _mm_set1_epi8('\r');
            const __m128i quote = _mm_set1_epi8('"');
            for (int k = 0; k < 4; ++k) {
                const __m128i v =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(t_ + base + 16 * k));
                __m128i hit =
                    _mm_or_si128(_mm_cmpeq_epi8(v, sep),
                                 _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
                if constexpr (Quotes) {
                    hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, quote));
                }
                mask |=
                    static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(hit)))
                    << (16 * k);
            }
            return mask;
        }
#endif
        const std::size_t end = std::min(n_, base + 64);
        for (std::size_t i = base; i < end; ++i) {
            if (stop_[static_cast<unsigned char>(t_[i])] || (Quotes && t_[i] == '"')) {
                mask |= std::uint64_t{1} << (i - base);
            }
        }
        return mask;
    }

    [[gnu::always_inline]] void pushEnd(std::size_t relative) {
        if (endBytes_ == 1 && relative <= std::numeric_limits<std::uint8_t>::max()) {
            out_.fieldEnd8.push_back(static_cast<std::uint8_t>(relative));
            return;
        }
        if (endBytes_ == 2 && relative <= std::numeric_limits<std::uint16_t>::max()) {
            out_.fieldEnd16.push_back(static_cast<std::uint16_t>(relative));
            return;
        }
        pushWideEnd(relative);
    }

    [[gnu::noinline]] void pushWideEnd(std::size_t relative) {
        if (endBytes_ == 1) {
            // A record of 256 bytes or more: every end takes 16 bits from now on.
            out_.fieldEnd16.reserve(out_.fieldEnd8.capacity());
            out_.fieldEnd16.assign(out_.fieldEnd8.begin(), out_.fieldEnd8.end());
            out_.fieldEnd8 = {};
            endBytes_ = 2;
        }
        if (endBytes_ == 2 && relative <= std::numeric_limits<std::uint16_t>::max()) {
            out_.fieldEnd16.push_back(static_cast<std::uint16_t>(relative));
            return;
        }
        if (endBytes_ == 2) {
            // A record of 64 KiB or more: 32 bits.
            out_.fieldEnd32.assign(out_.fieldEnd16.begin(), out_.fieldEnd16.end());
            out_.fieldEnd16 = {};
            endBytes_ = 4;
        }
        if (relative > std::numeric_limits<std::uint32_t>::max()) {
            fail(line_, CodeErreur::CsvEnregistrementTropLong);
        }
        out_.fieldEnd32.push_back(static_cast<std::uint32_t>(relative));
    }

    std::size_t fieldsSoFar() const {
        switch (endBytes_) {
            case 1:
                return out_.fieldEnd8.size();
            case 2:
                return out_.fieldEnd16.size();
            default:
                return out_.fieldEnd32.size();
        }
    }
    std::size_t endAt(std::size_t i) const {
        switch (endBytes_) {
            case 1:
                return out_.fieldEnd8[i];
            case 2:
                return out_.fieldEnd16[i];
            default:
                return out_.fieldEnd32[i];
        }
    }
    // Only ever lowers an end, which therefore fits where the old one did.
    void setEnd(std::size_t i, std::size_t end) {
        switch (endBytes_) {
            case 1:
                out_.fieldEnd8[i] = static_cast<std::uint8_t>(end);
                break;
            case 2:
                out_.fieldEnd16[i] = static_cast<std::uint16_t>(end);
                break;
            default:
                out_.fieldEnd32[i] = static_cast<std::uint32_t>(end);
        }
    }

    // Records the field count of the record just cut. While every record
    // has as many fields as the first, no record start is stored: it is
    // implied.
    void countFields(std::size_t fields) {
        if (uniform_) {
            if (out_.recordStart.size() == 1) {
                uniformFields_ = fields;
                return;
            }
            if (fields == uniformFields_) {
                return;
            }
            materializeFirstFields();
        }
        out_.firstField.push_back(fieldsSoFar());
    }

    [[gnu::noinline]] void materializeFirstFields() {
        const std::size_t before = out_.recordStart.size() - 1;
        out_.firstField.reserve(out_.recordStart.capacity() + 1);
        for (std::size_t r = 0; r <= before; ++r) {
            out_.firstField.push_back(r * uniformFields_);
        }
        uniform_ = false;
    }

    void truncateEnds(std::size_t count) {
        switch (endBytes_) {
            case 1:
                out_.fieldEnd8.resize(count);
                break;
            case 2:
                out_.fieldEnd16.resize(count);
                break;
            default:
                out_.fieldEnd32.resize(count);
        }
    }

    // The record whose fields are [firstField, fieldsSoFar()) ends here.
    void closeRecord(std::size_t start, std::size_t firstField) {
        ++line_;
        out_.recordStart.push_back(start);
        const std::size_t fields = fieldsSoFar() - firstField;
        countFields(fields);
        out_.width = std::max(out_.width, fields);
    }

    // Cuts the records from pos on as long as none of their fields opens
    // with a quote, walking the separators and line breaks of each 64-byte
    // block bit by bit; returns where it stopped: the start of the first
    // record with a quoted field, or the end of the text. Cuts as record()
    // does.
    std::size_t plainRecords(std::size_t pos) {
        const char* const t = t_;
        const std::size_t n = n_;
        const char sep = sep_;
        std::size_t start = pos;       // of the record
        std::size_t fieldStart = pos;  // of the field
        std::size_t firstField = fieldsSoFar();
        for (std::size_t base = pos & ~std::size_t{63}; base < n; base += 64) {
            passed(start);
            std::uint64_t mask = blockMask<true>(base);
            if (pos > base) {
                mask &= pos - base >= 64 ? 0 : ~std::uint64_t{0} << (pos - base);
            }
            while (mask != 0) {
                const std::size_t p = base + static_cast<std::size_t>(__builtin_ctzll(mask));
                mask &= mask - 1;
                if (p < pos) {
                    continue;  // the line feed of a CR LF pair
                }
                const char c = t[p];
                if (c == '"') {
                    if (p != fieldStart) {
                        continue;  // a quote inside an unquoted field is text
                    }
                    truncateEnds(firstField);
                    return start;
                }
                pushEnd(p - start);
                if (c == sep) {
                    if (fieldsSoFar() - firstField >= kWorkbookColumns) {
                        fail(line_, CodeErreur::CsvTropDeChamps);
                    }
                    fieldStart = p + 1;
                    if (fieldStart >= n) {
                        pushEnd(fieldStart - start);  // a separator at the very end
                        closeRecord(start, firstField);
                        return n;
                    }
                    continue;
                }
                pos = c == '\r' && p + 1 < n && t[p + 1] == '\n' ? p + 2 : p + 1;
                closeRecord(start, firstField);
                start = fieldStart = pos;
                firstField = fieldsSoFar();
            }
        }
        if (start < n) {
            pushEnd(n - start);  // the last record, without a line break
            closeRecord(start, firstField);
        }
        return n;
    }

    // Cuts the record starting at pos; returns where the next one starts.
    std::size_t record(std::size_t pos) {
        const std::size_t start = pos;
        const std::size_t firstField = fieldsSoFar();
        bool doubledQuotes = false;
        for (;;) {
            if (pos < n_ && t_[pos] == '"') {
                pos = quoted(pos, doubledQuotes);
            } else {
                pos = nextStop(pos);
            }
            pushEnd(pos - start);
            if (pos >= n_) {
                break;
            }
            if (t_[pos] == sep_) {
                // The widest sheet a spreadsheet holds; a wider record is
                // refused before its fields fill memory.
                if (fieldsSoFar() - firstField >= kWorkbookColumns) {
                    fail(line_, CodeErreur::CsvTropDeChamps);
                }
                ++pos;
                if (pos >= n_) {
                    pushEnd(pos - start);  // a separator at the very end: one more empty field
                    break;
                }
                continue;
            }
            if (t_[pos] == '\r' && pos + 1 < n_ && t_[pos + 1] == '\n') {
                ++pos;
            }
            ++pos;
            break;
        }
        ++line_;
        out_.recordStart.push_back(start);
        countFields(fieldsSoFar() - firstField);
        out_.width = std::max(out_.width, fieldsSoFar() - firstField);
        if (doubledQuotes) {
            unescape(start, firstField);
        }
        return pos;
    }

    // Skips the quoted field opening at pos; returns the position after its
    // closing quote.
    std::size_t quoted(std::size_t pos, bool& doubledQuotes) {
        const std::size_t opening = pos;
        const std::size_t firstLine = line_;
        std::size_t q = pos + 1;
        for (;;) {
            const void* found = q < n_ ? std::memchr(t_ + q, '"', n_ - q) : nullptr;
            if (found == nullptr) {
                fail(firstLine, CodeErreur::CsvGuillemetOuvert);
            }
            q = static_cast<std::size_t>(static_cast<const char*>(found) - t_);
            if (q + 1 < n_ && t_[q + 1] == '"') {
                doubledQuotes = true;
                q += 2;
                continue;
            }
            break;
        }
        line_ += static_cast<std::size_t>(std::count(t_ + opening + 1, t_ + q, '\n'));
        pos = q + 1;
        if (pos < n_ && t_[pos] != sep_ && t_[pos] != '\n' && t_[pos] != '\r') {
            fail(line_, CodeErreur::CsvApresGuillemet);
        }
        return pos;
    }

    // Copies the record into the arena with its quoted fields unescaped (and
    // still quoted), and points the record at the copy.
    void unescape(std::size_t start, std::size_t firstField) {
        const std::size_t arenaStart = arena_.size();
        const std::size_t last = fieldsSoFar();
        std::size_t s = 0;
        for (std::size_t i = firstField; i < last; ++i) {
            const std::size_t e = endAt(i);
            if (i > firstField) {
                arena_.push_back(sep_);
            }
            const char* raw = t_ + start + s;
            const std::size_t len = e - s;
            if (len > 0 && raw[0] == '"') {
                arena_.push_back('"');
                for (std::size_t k = 1; k + 1 < len; ++k) {
                    arena_.push_back(raw[k]);
                    if (raw[k] == '"') {
                        ++k;  // the second quote of a pair
                    }
                }
                arena_.push_back('"');
            } else {
                arena_.append(raw, len);
            }
            // Unescaping only shortens, so the new end fits where the old one did.
            setEnd(i, arena_.size() - arenaStart);
            s = e + 1;
        }
        out_.recordStart.back() = CsvRecords::kInArena | arenaStart;
    }

    const char* t_;
    std::size_t n_;
    char sep_;
    const std::string& label_;
    CsvRecords& out_;
    std::string& arena_;
    const ReleasePages& release_;
    std::size_t released_ = 0;  // bytes let go so far
    std::size_t nextRelease_ = release_ ? kReleaseStep : std::numeric_limits<std::size_t>::max();
    std::array<bool, 256> stop_{};
    int endBytes_ = 1;  // of each end: 1, 2 or 4
    bool uniform_ = true;
    std::size_t uniformFields_ = 0;
    std::size_t line_ = 1;
    std::size_t blockBase_ = ~std::size_t{0};
    std::uint64_t blockMask_ = 0;
};

// cut(), letting the pages of `data` go as it passes them when `release`
// is set; the records then keep `release` when they show `data` in place.
CsvRecords CutText(const std::uint8_t* data, std::size_t size, const std::string& label,
                   const OptionsCsv& options, std::shared_ptr<const void> storage,
                   const ReleasePages& release) {
    auto kept = std::make_shared<Storage>();
    kept->source = std::move(storage);
    const CsvText text = DecodeCsvText(data, size, label, options.encodage, release);
    kept->converted = text.copy;
    const ReleasePages& inPlace = text.copy ? ReleasePages{} : release;

    CsvRecords records;
    records.separator = options.separateur != 0 ? options.separateur : GuessCsvSeparator(text.utf8);
    Cutter(text.utf8, records.separator, label, records, kept->arena, inPlace).run();
    records.text = text.utf8.data();
    records.textSize = text.utf8.size();
    records.arena = kept->arena.data();
    records.release = inPlace;
    if (text.firstNonUtf8Line != 0) {
        records.warning = label + ": line " + std::to_string(text.firstNonUtf8Line) +
                          ": bytes that are not UTF-8 in UTF-8 text, each read as its "
                          "Windows-1252 character (--encoding sets the encoding)";
    }
    records.storage = std::move(kept);
    return records;
}

}  // namespace

CsvRecords CsvReader::cut(const std::uint8_t* data, std::size_t size, const std::string& label,
                          const OptionsCsv& options, std::shared_ptr<const void> storage) {
    return CutText(data, size, label, options, std::move(storage), {});
}

CsvRecords CsvReader::cut(std::shared_ptr<const FichierEnMemoire> file, const std::string& label,
                          const OptionsCsv& options) {
    ReleasePages release;
    if (file->projete()) {
        release = [file](const char* from, const char* to) { file->relacher(from, to); };
    }
    const std::uint8_t* data = file->data();
    const std::size_t size = file->size();
    return CutText(data, size, label, options, std::move(file), release);
}

CsvRecords CsvReader::cutFile(const std::string& path, const OptionsCsv& options) {
    return cut(std::make_shared<const FichierEnMemoire>(path), path, options);
}

std::shared_ptr<const WorkbookData> CsvReader::readMemory(const std::uint8_t* data,
                                                          std::size_t size,
                                                          const std::string& label,
                                                          const OptionsCsv& options) {
    if (size == 0) {
        throw ErreurClasseur(label, Cause(CodeErreur::FichierVide));
    }
    const CsvRecords records = cut(data, size, label, options);
    if (records.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw ErreurClasseur(label, Cause(CodeErreur::CsvTropDeLignes));
    }
    auto book = std::make_shared<WorkbookData>();
    book->fileName = label;
    auto sheet = std::make_shared<SheetData>();
    for (std::size_t r = 0; r < records.size(); ++r) {
        const std::size_t fields = std::min(records.fieldCount(r), kWorkbookColumns);
        for (std::size_t c = 0; c < fields; ++c) {
            const std::string_view text = records.field(r, c);
            if (!text.empty()) {
                sheet->addText(static_cast<std::uint32_t>(r), static_cast<std::uint16_t>(c),
                               book->strings.add(text));
            }
        }
    }
    sheet->finish();
    std::string name = std::filesystem::path(label).stem().string();
    book->worksheets.push_back({name.empty() ? "Sheet1" : name, false, std::move(sheet)});
    return book;
}

}  // namespace velmora
