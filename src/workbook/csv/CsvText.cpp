#include "workbook/csv/CsvText.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "workbook/ErreurClasseur.h"
#include "workbook/Utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmora {
namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five the code page leaves undefined
// map to the C1 controls of the same value, as Windows itself does.
constexpr std::array<std::uint16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void appendWindows1252(std::string& out, std::uint8_t b) {
    if (b < 0x80) {
        out.push_back(static_cast<char>(b));
    } else if (b < 0xA0) {
        appendUtf8(out, kCp1252High[b - 0x80u]);
    } else {
        appendUtf8(out, b);
    }
}

std::string fromWindows1252(const std::uint8_t* data, std::size_t size) {
    std::string out;
    out.reserve(size + size / 8);
    for (std::size_t i = 0; i < size; ++i) {
        appendWindows1252(out, data[i]);
    }
    return out;
}

std::string fromUtf16(const std::uint8_t* data, std::size_t size, bool bigEndian) {
    std::string out;
    appendUtf16(out, data, size / 2, bigEndian);
    if (size % 2 != 0) {
        appendUtf8(out, 0xFFFD);  // a file cut in the middle of a character
    }
    return out;
}

// Length of the well-formed UTF-8 sequence at data[i], 0 when there is none.
std::size_t sequenceLength(const std::uint8_t* data, std::size_t size, std::size_t i) {
    const std::uint8_t b = data[i];
    std::size_t n = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        low = b == 0xE0 ? 0xA0 : 0x80;   // overlong
        high = b == 0xED ? 0x9F : 0xBF;  // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        low = b == 0xF0 ? 0x90 : 0x80;
        high = b == 0xF4 ? 0x8F : 0xBF;  // past U+10FFFF
    } else {
        return 0;
    }
    if (size - i < n || data[i + 1] < low || data[i + 1] > high) {
        return 0;
    }
    for (std::size_t k = 2; k < n; ++k) {
        if ((data[i + k] & 0xC0) != 0x80) {
            return 0;
        }
    }
    return n;
}

std::string withReplacements(const std::uint8_t* data, std::size_t size) {
    std::string out;
    out.reserve(size);
    std::size_t i = 0;
    while (i < size) {
        const std::size_t bad = i + FirstInvalidUtf8(data + i, size - i);
        out.append(reinterpret_cast<const char*>(data + i), bad - i);
        if (bad < size) {
            appendUtf8(out, 0xFFFD);
            i = bad + 1;
        } else {
            i = bad;
        }
    }
    return out;
}

// How far 8-bit text is UTF-8, counted from its first byte outside a
// well-formed sequence (the bytes before it hold no such byte).
struct Utf8Census {
    std::size_t sequences = 0;  // well-formed multi-byte sequences
    std::size_t strays = 0;     // bytes outside them
};

Utf8Census countUtf8(const std::uint8_t* data, std::size_t size, std::size_t firstInvalid) {
    Utf8Census census;
    for (std::size_t i = 0; i < firstInvalid; ++i) {
        census.sequences += (data[i] & 0xC0) == 0xC0 ? 1u : 0u;  // lead bytes
    }
    for (std::size_t i = firstInvalid; i < size;) {
        if (data[i] < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = sequenceLength(data, size, i);
        if (n == 0) {
            ++census.strays;
            ++i;
        } else {
            ++census.sequences;
            i += n;
        }
    }
    return census;
}

// UTF-8 text whose stray bytes are read as Windows-1252 characters.
std::string fromMixedUtf8(const std::uint8_t* data, std::size_t size) {
    std::string out;
    out.reserve(size + size / 8);
    std::size_t i = 0;
    while (i < size) {
        const std::size_t bad = i + FirstInvalidUtf8(data + i, size - i);
        out.append(reinterpret_cast<const char*>(data + i), bad - i);
        if (bad < size) {
            appendWindows1252(out, data[bad]);
            i = bad + 1;
        } else {
            i = bad;
        }
    }
    return out;
}

bool startsWith(const std::uint8_t* data, std::size_t size, std::string_view magic) {
    return size >= magic.size() && std::memcmp(data, magic.data(), magic.size()) == 0;
}

// Formats that are not text tables and that people still pick by mistake.
void refuseKnownBinary(const std::uint8_t* data, std::size_t size, const std::string& label) {
    struct Signature {
        std::string_view magic;
        const char* what;
        const char* quoi;
    };
    static constexpr Signature kSignatures[] = {
        {"%PDF-", "a PDF document", "un document PDF"},
        {"\x1F\x8B", "a gzip-compressed file", "un fichier compressé par gzip"},
        {"\x89PNG\r\n\x1A\n", "a PNG image", "une image PNG"},
        {"\xFF\xD8\xFF", "a JPEG image", "une image JPEG"},
        {"GIF8", "a GIF image", "une image GIF"},
        {"7z\xBC\xAF\x27\x1C", "a 7-Zip archive", "une archive 7-Zip"},
        {"Rar!\x1A\x07", "a RAR archive", "une archive RAR"},
        {"\x7F"
         "ELF",
         "a program (ELF executable)", "un programme (exécutable ELF)"},
        {"{\\rtf", "an RTF document", "un document RTF"},
    };
    // The BOF record of a lone worksheet stream of Excel 2.x to 4.0.
    if (size >= 4 && data[0] == 0x09 && data[1] <= 0x04 && data[1] % 2 == 0 && data[3] == 0) {
        throw ErreurClasseur(label, Cause(CodeErreur::ClasseurBiffAncienTexte));
    }
    for (const Signature& s : kSignatures) {
        if (startsWith(data, size, s.magic)) {
            throw ErreurClasseur(label, Cause(CodeErreur::PasClasseurNiTexte, {s.what, s.quoi}));
        }
    }
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
           });
}

// Web pages and XML documents are text, but cutting them into CSV fields
// would compare their markup line by line; a spreadsheet saved "as a web
// page" or "as XML" under an .xls name is the usual way to meet them.
void refuseMarkup(std::string_view text, const std::string& label) {
    std::size_t i = 0;
    while (i < text.size() && i < 4096 &&
           (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) {
        ++i;
    }
    const std::string_view head = text.substr(i, 4096);
    if (startsWithNoCase(head, "<?xml")) {
        if (head.find("urn:schemas-microsoft-com:office:spreadsheet") != std::string_view::npos) {
            throw ErreurClasseur(label, Cause(CodeErreur::ClasseurXml2003));
        }
        throw ErreurClasseur(label, Cause(CodeErreur::DocumentXml));
    }
    if (startsWithNoCase(head, "<!doctype html") || startsWithNoCase(head, "<html")) {
        throw ErreurClasseur(label, Cause(CodeErreur::PageHtml));
    }
}

void refuseNulByte(const std::uint8_t* data, std::size_t size, std::size_t at,
                   const std::string& label) {
    // Text in UTF-16 without its mark shows a NUL in every other byte.
    std::size_t evenNul = 0;
    std::size_t oddNul = 0;
    const std::size_t probe = std::min<std::size_t>(size, 4096);
    for (std::size_t i = 0; i < probe; ++i) {
        (i % 2 == 0 ? evenNul : oddNul) += data[i] == 0 ? 1u : 0u;
    }
    const bool looksUtf16 =
        std::max(evenNul, oddNul) * 3 >= probe && std::min(evenNul, oddNul) == 0;
    throw ErreurClasseur(
        label, Cause(looksUtf16 ? CodeErreur::DonneesBinairesUtf16 : CodeErreur::DonneesBinaires,
                     {std::to_string(at)}));
}

struct TextScan {
    std::size_t firstNul;
    std::size_t firstInvalidUtf8;
};

// Bytes scanned between two releases of the pages behind the scan.
constexpr std::size_t kScanStep = std::size_t{8} << 20;

// One pass for both questions asked of every byte of 8-bit text, letting the
// bytes go behind it when `release` is set.
TextScan scanText(const std::uint8_t* data, std::size_t size, const ReleasePages& release) {
    std::size_t i = 0;
    std::size_t released = 0;
    std::size_t stop = 0;
    while (i < size) {
        if (i >= stop) {
            if (release && i > released) {
                release(reinterpret_cast<const char*>(data + released),
                        reinterpret_cast<const char*>(data + i));
                released = i;
            }
            stop = std::min(size, i + kScanStep);
        }
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        while (i + 16 <= stop) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            if (_mm_movemask_epi8(_mm_or_si128(v, _mm_cmpeq_epi8(v, zero))) != 0) {
                break;
            }
            i += 16;
        }
        if (i >= stop) {
            continue;
        }
#endif
        const std::uint8_t b = data[i];
        if (b == 0) {
            return {i, i + FirstInvalidUtf8(data + i, size - i)};
        }
        if (b < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = sequenceLength(data, size, i);
        if (n == 0) {
            const void* nul = std::memchr(data + i, 0, size - i);
            return {nul == nullptr
                        ? size
                        : static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - data),
                    i};
        }
        i += n;
    }
    if (release && size > released) {
        release(reinterpret_cast<const char*>(data + released),
                reinterpret_cast<const char*>(data + size));
    }
    return {size, size};
}

}  // namespace

std::size_t FirstInvalidUtf8(const std::uint8_t* data, std::size_t size) {
    std::size_t i = 0;
    while (i < size) {
        // Plain ASCII sixteen, then eight bytes at a time.
#if defined(__SSE2__)
        while (i + 16 <= size && _mm_movemask_epi8(_mm_loadu_si128(
                                     reinterpret_cast<const __m128i*>(data + i))) == 0) {
            i += 16;
        }
#endif
        while (i + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, data + i, 8);
            if ((word & 0x8080808080808080ull) != 0) {
                break;
            }
            i += 8;
        }
        if (i >= size) {
            break;
        }
        if (data[i] < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = sequenceLength(data, size, i);
        if (n == 0) {
            return i;
        }
        i += n;
    }
    return size;
}

CsvText DecodeCsvText(const std::uint8_t* data, std::size_t size, const std::string& label,
                      OptionsCsv::Encodage encodage, const ReleasePages& release) {
    using E = OptionsCsv::Encodage;
    const bool bomLe = startsWith(data, size, "\xFF\xFE");
    const bool bomBe = startsWith(data, size, "\xFE\xFF");
    const bool bomUtf8 = startsWith(data, size, "\xEF\xBB\xBF");
    CsvText text;

    if (encodage == E::Utf16 || (encodage == E::Auto && (bomLe || bomBe))) {
        bool bigEndian = bomBe;
        if (bomLe || bomBe) {
            data += 2;
            size -= 2;
        } else {
            // No mark: the side of the NUL bytes of ASCII characters decides.
            std::size_t evenNul = 0;
            std::size_t oddNul = 0;
            for (std::size_t i = 0; i < std::min<std::size_t>(size, 4096); ++i) {
                (i % 2 == 0 ? evenNul : oddNul) += data[i] == 0 ? 1u : 0u;
            }
            bigEndian = evenNul > oddNul;
        }
        auto copy = std::make_shared<std::string>(fromUtf16(data, size, bigEndian));
        text.utf8 = *copy;
        text.copy = std::move(copy);
        return text;
    }

    refuseKnownBinary(data, size, label);
    if (bomUtf8) {
        data += 3;
        size -= 3;
    }
    const TextScan scan = scanText(data, size, release);
    if (scan.firstNul < size) {
        refuseNulByte(data, size, scan.firstNul, label);
    }
    refuseMarkup({reinterpret_cast<const char*>(data), size}, label);
    if (encodage == E::Windows1252) {
        auto copy = std::make_shared<std::string>(fromWindows1252(data, size));
        text.utf8 = *copy;
        text.copy = std::move(copy);
        return text;
    }
    if (scan.firstInvalidUtf8 == size) {
        text.utf8 = {reinterpret_cast<const char*>(data), size};
        return text;
    }
    std::shared_ptr<std::string> copy;
    if (encodage == E::Utf8) {
        copy = std::make_shared<std::string>(withReplacements(data, size));
    } else {
        const Utf8Census census = countUtf8(data, size, scan.firstInvalidUtf8);
        if (bomUtf8 || (census.sequences > 0 && census.strays < census.sequences)) {
            copy = std::make_shared<std::string>(fromMixedUtf8(data, size));
            text.firstNonUtf8Line =
                1 + static_cast<std::size_t>(std::count(data, data + scan.firstInvalidUtf8, '\n'));
        } else {
            copy = std::make_shared<std::string>(fromWindows1252(data, size));
        }
    }
    text.utf8 = *copy;
    text.copy = std::move(copy);
    return text;
}

char GuessCsvSeparator(std::string_view text) {
    constexpr std::size_t kLines = 20;
    constexpr std::size_t kBytes = 64 * 1024;
    constexpr char kCandidates[] = {'\t', ';', ','};  // in the order ties are settled
    std::array<std::array<std::size_t, kLines>, 3> counts{};
    std::size_t lines = 0;
    bool quoted = false;
    bool complete = true;
    std::array<std::size_t, 3> current{};
    std::size_t i = 0;
    for (; i < text.size() && lines < kLines; ++i) {
        if (i >= kBytes) {
            complete = false;
            break;
        }
        const char ch = text[i];
        if (ch == '"') {
            quoted = !quoted;
        } else if (!quoted && (ch == '\n' || ch == '\r')) {
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            for (std::size_t k = 0; k < 3; ++k) {
                counts[k][lines] = current[k];
            }
            current = {};
            ++lines;
        } else if (!quoted) {
            for (std::size_t k = 0; k < 3; ++k) {
                current[k] += ch == kCandidates[k] ? 1u : 0u;
            }
        }
    }
    // A last line without its break counts when the text ends there.
    if (complete && i >= text.size() && lines < kLines && current != std::array<std::size_t, 3>{}) {
        for (std::size_t k = 0; k < 3; ++k) {
            counts[k][lines] = current[k];
        }
        ++lines;
    }
    char best = 0;
    std::size_t bestCount = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t first = lines > 0 ? counts[k][0] : 0;
        const bool same = first > 0 && std::all_of(counts[k].begin(), counts[k].begin() + lines,
                                                   [&](std::size_t n) { return n == first; });
        if (same && first > bestCount) {
            best = kCandidates[k];
            bestCount = first;
        }
    }
    if (best != 0) {
        return best;
    }
    // No separator gives a steady count: the most frequent one.
    std::size_t bestTotal = 0;
    best = ',';
    for (std::size_t k = 0; k < 3; ++k) {
        std::size_t total = 0;
        for (std::size_t l = 0; l < lines; ++l) {
            total += counts[k][l];
        }
        if (total > bestTotal) {
            best = kCandidates[k];
            bestTotal = total;
        }
    }
    return best;
}

}  // namespace velmora
