/*
 * Opens a ZIP archive held in memory through libzip and hands out its members whole or as streams,
 * refusing damaged or hostile packages. The constructor refuses member names given twice and
 * members whose byte ranges overlap; it finds the overlaps by reading the central directory
 * straight from the archive bytes. Every read goes through locate(), which finds the member by its
 * exact name, then ignoring case, and checks its directory sizes against the archive size, a 4 GiB
 * cap and a 1000:1 ratio. read() inflates deflated members with libdeflate in one call,
 * openStream() inflates them with ZipInflater piece by piece, and libzip decodes any other member.
 * A Stream owns its libzip file handle and checks that the member ends exactly at its directory
 * size.
 */
#include "workbook/ZipArchive.h"

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "workbook/ErreurClasseur.h"
#include "workbook/ZipInflater.h"

namespace velmora {
namespace {

// Caps that locate() applies to every member. An inflated size above 4 GiB is refused as a ZIP
// bomb, and so is a member over 1024 bytes that gives more than 1000 inflated bytes per compressed
// byte.
constexpr std::uint64_t kMaxInflated = 4ull << 30;
constexpr std::uint64_t kMaxRatio = 1000;

// Takes libzip's message for the error, then finalizes the error so its resources are released
// before the text is thrown.
std::string libzipError(zip_error_t* error) {
    std::string text = zip_error_strerror(error);
    zip_error_fini(error);
    return text;
}

// Owns one libdeflate decompressor for a single read() and frees it when it leaves scope,
// exceptions included; copying is deleted so it is freed once.
struct Decompressor {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    ~Decompressor() { libdeflate_free_decompressor(d); }
    Decompressor() = default;
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
};

// Reads an unsigned little-endian integer of `bytes` bytes at p, taking the last byte first so it
// ends up highest: the bytes 0x34 0x12 give 0x1234.
std::uint64_t little(const std::uint8_t* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | p[i];
    }
    return v;
}

// Where a member's bytes lie in the archive: its local header, name, extra
// field and data.
struct Extent {
    std::uint64_t begin;
    // One past the member's last data byte: begin plus the local header length plus the compressed
    // size.
    std::uint64_t end;
    std::string name;
};

// The extents the central directory gives its members, read from the
// archive's bytes (libzip keeps the local header offsets to itself). Left
// empty for a directory this does not follow: libzip, which opened the
// archive, has checked it already, and every read checks its member.
std::vector<Extent> memberExtents(const std::uint8_t* data, std::size_t size) {
    std::vector<Extent> extents;
    // 22 bytes is the smallest end record, so shorter data has no directory to read.
    if (size < 22) {
        return extents;
    }
    // The end of central directory record: the last signature in the last
    // 64 KB + 22 bytes.
    std::size_t eocd = size - 22;
    // The end record may be followed by a comment of at most 65535 bytes, so the search stops
    // 65557 (22 + 65535) bytes before the end. For size 22, eocd and lowest are both 0 and only
    // offset 0 is tried.
    const std::size_t lowest = size > 65557 ? size - 65557 : 0;
    while (little(data + eocd, 4) != 0x06054b50) {
        if (eocd == lowest) {
            return extents;
        }
        --eocd;
    }
    // The entry count and directory offset come from the end record as 16 and 32 bits. A ZIP64
    // archive gives 64-bit values in a second record, found through the 20 bytes before this one.
    std::uint64_t count = little(data + eocd + 10, 2);
    std::uint64_t at = little(data + eocd + 16, 4);
    if (eocd >= 20 && little(data + eocd - 20, 4) == 0x07064b50) {
        const std::uint64_t record = little(data + eocd - 20 + 8, 8);
        // The ZIP64 record must lie inside the data with its 56 fixed bytes, which covers the
        // reads at +32 and +48; otherwise no extents are kept.
        if (record > size || size - record < 56 || little(data + record, 4) != 0x06064b50) {
            return extents;
        }
        count = little(data + record + 32, 8);
        at = little(data + record + 48, 8);
    }
    // Each entry takes 46 bytes at least: a count past that is not believed.
    if (at > size || count > (size - at) / 46) {
        return extents;
    }
    // The check above bounds count, so this reservation is at most the remaining data size over
    // 46.
    extents.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        // An unreadable entry drops every extent gathered so far, which leaves the overlap check
        // nothing to compare.
        if (size - at < 46 || little(data + at, 4) != 0x02014b50) {
            return {};
        }
        const std::uint8_t* entry = data + at;
        std::uint64_t compressed = little(entry + 20, 4);
        const std::uint64_t uncompressed = little(entry + 24, 4);
        const std::uint64_t nameSize = little(entry + 28, 2);
        const std::uint64_t extraSize = little(entry + 30, 2);
        const std::uint64_t commentSize = little(entry + 32, 2);
        std::uint64_t offset = little(entry + 42, 4);
        const std::uint64_t length = 46 + nameSize + extraSize + commentSize;
        // The whole entry, with its name, extra field and comment, must lie inside the data before
        // the extra field is walked.
        if (size - at < length) {
            return {};
        }
        // The ZIP64 extra field holds, in this order, the sizes and offset
        // the entry marks 0xFFFFFFFF.
        const std::uint8_t* extra = entry + 46 + nameSize;
        for (std::uint64_t e = 0; e + 4 <= extraSize;) {
            const std::uint64_t id = little(extra + e, 2);
            const std::uint64_t fieldSize = little(extra + e + 2, 2);
            if (e + 4 + fieldSize > extraSize) {
                break;
            }
            if (id == 0x0001) {
                std::uint64_t f = e + 4;
                const std::uint64_t fieldEnd = f + fieldSize;
                // The uncompressed size is stepped over, not kept: an extent needs only the
                // compressed size and the offset.
                if (uncompressed == 0xFFFFFFFF && f + 8 <= fieldEnd) {
                    f += 8;
                }
                if (compressed == 0xFFFFFFFF && f + 8 <= fieldEnd) {
                    compressed = little(extra + f, 8);
                    f += 8;
                }
                if (offset == 0xFFFFFFFF && f + 8 <= fieldEnd) {
                    offset = little(extra + f, 8);
                }
                break;
            }
            e += 4 + fieldSize;
        }
        // Without a readable local header, its length is taken from the central entry's name and
        // extra sizes.
        std::uint64_t header = 30 + nameSize + extraSize;
        // The local header's own name and extra lengths at +26 and +28 can differ from the central
        // entry's, so when that header is readable they set where the data starts.
        if (offset <= size && size - offset >= 30 && little(data + offset, 4) == 0x04034b50) {
            header = 30 + little(data + offset + 26, 2) + little(data + offset + 28, 2);
        }
        extents.push_back(Extent{offset, offset + header + compressed,
                                 std::string(reinterpret_cast<const char*>(entry + 46),
                                             static_cast<std::size_t>(nameSize))});
        at += length;
    }
    return extents;
}

}  // namespace

ZipArchive::ZipArchive(const std::uint8_t* data, std::size_t size, std::string label)
    : archiveSize_(size), label_(std::move(label)) {
    zip_error_t error;
    zip_error_init(&error);
    // Flag 0 leaves the caller's buffer unowned by libzip, so the bytes must outlive the archive.
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
    if (source == nullptr) {
        throw ErreurClasseur(label_, Cause(CodeErreur::ZipIllisible, {libzipError(&error)}));
    }
    zip_ = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (zip_ == nullptr) {
        // libzip does not take the source when the open fails, so it is freed here; after a
        // successful open the archive owns it.
        zip_source_free(source);
        throw ErreurClasseur(label_, Cause(CodeErreur::ZipEndommage, {libzipError(&error)}));
    }
    zip_error_fini(&error);
    const zip_int64_t count = zip_get_num_entries(zip_, 0);
    // Views into libzip's own name strings, valid while zip_ is open; the raw encoding makes names
    // compare byte for byte.
    std::unordered_set<std::string_view> names;
    names.reserve(static_cast<std::size_t>(std::max<zip_int64_t>(count, 0)));
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(zip_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        // A null name is skipped, not counted.
        if (name != nullptr && !names.insert(name).second) {
            // The name is copied before zip_discard releases it. The destructor does not run when
            // a constructor throws, so the archive is discarded here.
            const std::string member = name;
            zip_discard(zip_);
            zip_ = nullptr;
            throw ErreurClasseur(label_, Cause(CodeErreur::ZipPartieEnDouble, {member}));
        }
    }
    // Members sharing bytes would have one stored part read once per entry
    // pointing at it: a small package costing as much as a huge one.
    std::vector<Extent> extents = memberExtents(data, size);
    // After sorting by start, with ties broken by name, comparing neighbours finds members that
    // share bytes. Example: A spanning [100, 500) and B starting at 300 are refused, with A named
    // first and B second.
    std::sort(extents.begin(), extents.end(), [](const Extent& a, const Extent& b) {
        return a.begin != b.begin ? a.begin < b.begin : a.name < b.name;
    });
    for (std::size_t i = 1; i < extents.size(); ++i) {
        if (extents[i].begin < extents[i - 1].end) {
            const std::string first = extents[i - 1].name;
            const std::string second = extents[i].name;
            zip_discard(zip_);
            zip_ = nullptr;
            throw ErreurClasseur(label_,
                                 Cause(CodeErreur::ZipPartiesSeChevauchent, {first, second}));
        }
    }
}

ZipArchive::~ZipArchive() {
    if (zip_ != nullptr) {
        zip_discard(zip_);
    }
}

// Tries the exact name first, then libzip's case-insensitive lookup, as locate() does, so
// contains() and read() agree on which members exist.
bool ZipArchive::contains(std::string_view name) const {
    const std::string member(name);
    return zip_name_locate(zip_, member.c_str(), 0) >= 0 ||
           zip_name_locate(zip_, member.c_str(), ZIP_FL_NOCASE) >= 0;
}

namespace {

constexpr std::string_view kOdsType = "application/vnd.oasis.opendocument.spreadsheet";

// Trims spaces, tabs, CR and LF from both ends; text that is all blanks gives an empty view.
std::string_view withoutBlanks(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The value of attribute `name` (any prefix) in the tag text `tag`, empty
// when the tag does not carry it.
std::string_view attributeIn(std::string_view tag, std::string_view name) {
    // Each match must follow a space or a colon and be followed by '=' and a quote; the value runs
    // to the same kind of quote. Example: in the tag text file-entry manifest:full-path="/", the
    // name full-path gives "/".
    for (std::size_t at = tag.find(name); at != std::string_view::npos;
         at = tag.find(name, at + 1)) {
        const std::size_t after = at + name.size();
        if (at == 0 || (tag[at - 1] != ':' && tag[at - 1] != ' ') || after + 1 >= tag.size() ||
            tag[after] != '=' || (tag[after + 1] != '"' && tag[after + 1] != '\'')) {
            continue;
        }
        // A value with no closing quote is passed over and the search goes on.
        const std::size_t end = tag.find(tag[after + 1], after + 2);
        if (end != std::string_view::npos) {
            return tag.substr(after + 2, end - after - 2);
        }
    }
    return {};
}

// Whether the manifest's entry for the package itself ("/") gives it the
// OpenDocument spreadsheet type.
bool manifestNamesSpreadsheet(std::string_view manifest) {
    for (std::size_t at = manifest.find("file-entry"); at != std::string_view::npos;
         at = manifest.find("file-entry", at + 1)) {
        // Only an element name counts: the match must follow '<' or a namespace colon, as in
        // manifest:file-entry.
        if (at == 0 || (manifest[at - 1] != '<' && manifest[at - 1] != ':')) {
            continue;
        }
        // The tag text runs to the first '>' or to the end of the manifest. The first entry whose
        // full-path is "/" decides, and later entries are not looked at.
        const std::size_t end = manifest.find('>', at);
        const std::string_view tag =
            manifest.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        if (attributeIn(tag, "full-path") == "/") {
            return withoutBlanks(attributeIn(tag, "media-type")) == kOdsType;
        }
    }
    return false;
}

}  // namespace

bool ZipArchive::isOpenDocumentSpreadsheet() const {
    // Some writers end the type with a line break, others leave the member
    // out: the manifest then says what the package is.
    if (contains("mimetype")) {
        // Read through read(), so the member gets every size and CRC check; the type must match
        // exactly once blanks are trimmed.
        const std::vector<char> type = read("mimetype");
        return withoutBlanks(std::string_view(type.data(), type.size())) == kOdsType;
    }
    const std::string manifest = "META-INF/manifest.xml";
    // A package with neither a mimetype member nor a manifest is not taken as an OpenDocument
    // spreadsheet.
    if (!contains(manifest)) {
        return false;
    }
    const std::vector<char> text = read(manifest);
    return manifestNamesSpreadsheet(std::string_view(text.data(), text.size()));
}

ZipArchive::Member ZipArchive::locate(std::string_view name) const {
    const std::string member(name);
    zip_int64_t index = zip_name_locate(zip_, member.c_str(), 0);
    if (index < 0) {
        index = zip_name_locate(zip_, member.c_str(), ZIP_FL_NOCASE);
    }
    if (index < 0) {
        throw ErreurClasseur(label_, Cause(CodeErreur::PartieManquante, {member}));
    }
    zip_stat_t st;
    zip_stat_init(&st);
    // A size libzip cannot give makes the member unreadable, because every later bound rests on
    // it.
    if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
        (st.valid & ZIP_STAT_SIZE) == 0) {
        throw ErreurClasseur(label_, Cause(CodeErreur::PartieIllisible, {member}));
    }
    // Only a known encryption method other than none is refused.
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && st.encryption_method != ZIP_EM_NONE) {
        throw ErreurClasseur(label_, Cause(CodeErreur::PartieChiffree, {member}));
    }
    // An unknown compressed size counts as 0, so any member over 1024 bytes then fails the ratio
    // test below.
    const std::uint64_t compressed = (st.valid & ZIP_STAT_COMP_SIZE) != 0 ? st.comp_size : 0;
    // The directory's sizes are the writer's word: no member's data can be
    // larger than the archive holding it.
    if (compressed > archiveSize_ ||
        (st.comp_method == ZIP_CM_STORE && (st.valid & ZIP_STAT_COMP_METHOD) != 0 &&
         st.size > archiveSize_)) {
        // The member is refused when its compressed size passes the archive size, or when it is
        // stored and its inflated size passes the archive size. The second test applies only when
        // the method is known.
        throw ErreurClasseur(label_, Cause(CodeErreur::PartiePlusGrandeQueArchive, {member}));
    }
    // Example: 2,000,000 inflated bytes from 1,500 compressed bytes gives 2,000,000 / 1000 = 2000
    // > 1500, so the member is refused. Members of 1024 bytes or less skip the ratio test.
    if (st.size > kMaxInflated || (st.size > 1024 && st.size / kMaxRatio > compressed)) {
        throw ErreurClasseur(label_, Cause(CodeErreur::PartieBombe, {member}));
    }
    Member m{};
    m.index = static_cast<std::uint64_t>(index);
    m.size = st.size;
    m.compressedSize = compressed;
    // Without a known method the member is read as stored, and without a known CRC the expected
    // CRC is 0.
    m.method = (st.valid & ZIP_STAT_COMP_METHOD) != 0 ? st.comp_method : ZIP_CM_STORE;
    m.crc = (st.valid & ZIP_STAT_CRC) != 0 ? st.crc : 0;
    return m;
}

std::uint64_t ZipArchive::inflatedSize(std::string_view name) const {
    return locate(name).size;
}

std::vector<char> ZipArchive::read(std::string_view name) const {
    const std::string member(name);
    const Member m = locate(name);
    // Checked before the buffer is allocated, so a directory that claims a huge member allocates
    // nothing.
    refusePast(member, m, kMaxWholeMember);
    std::vector<char> bytes(static_cast<std::size_t>(m.size));
    // A deflated member with compressed size 0, and a member of any other method, go to libzip's
    // own decoding below.
    if (m.method == ZIP_CM_DEFLATE && m.compressedSize > 0) {
        // libdeflate inflates a whole buffer two to three times as fast as
        // zlib; the directory gives both sizes, so one call does it.
        zip_file_t* raw = zip_fopen_index(zip_, m.index, ZIP_FL_COMPRESSED);
        if (raw == nullptr) {
            throw ErreurClasseur(label_,
                                 Cause(CodeErreur::PartieNonOuverte, {member, zip_strerror(zip_)}));
        }
        // The raw stream, opened with ZIP_FL_COMPRESSED so libzip does not decode it, is read
        // whole into a buffer of the directory's compressed size.
        std::vector<char> packed(static_cast<std::size_t>(m.compressedSize));
        const zip_int64_t got = zip_fread(raw, packed.data(), packed.size());
        zip_fclose(raw);
        // Fewer raw bytes than the directory gives means the data is cut short.
        if (got < 0 || static_cast<std::uint64_t>(got) != m.compressedSize) {
            throw ErreurClasseur(label_, Cause(CodeErreur::PartieTronquee, {member}));
        }
        const Decompressor inflater;
        std::size_t actual = 0;
        const libdeflate_result result = libdeflate_deflate_decompress(
            inflater.d, packed.data(), packed.size(), bytes.data(), bytes.size(), &actual);
        // The output buffer has exactly the directory's size, so data that inflates longer fails
        // the call and data that inflates shorter leaves actual short; both are refused.
        if (result != LIBDEFLATE_SUCCESS || actual != bytes.size()) {
            throw ErreurClasseur(label_, Cause(CodeErreur::PartieInflationFausse, {member}));
        }
        // A fresh CRC-32 of the inflated bytes, started from 0, compared with the directory's.
        if (libdeflate_crc32(0, bytes.data(), bytes.size()) != m.crc) {
            throw ErreurClasseur(label_, Cause(CodeErreur::PartieCrc, {member}));
        }
        return bytes;
    }
    zip_file_t* file = zip_fopen_index(zip_, m.index, 0);
    if (file == nullptr) {
        throw ErreurClasseur(label_,
                             Cause(CodeErreur::PartieNonOuverte, {member, zip_strerror(zip_)}));
    }
    // After the full size, one more byte is asked for: getting it means the member decodes longer
    // than its directory entry says.
    const zip_int64_t got = zip_fread(file, bytes.data(), bytes.size());
    char extra = 0;
    const bool longer = got >= 0 && zip_fread(file, &extra, 1) > 0;
    // The message is taken before zip_fclose releases the file handle it belongs to.
    const std::string problem = got < 0 ? zip_file_strerror(file) : "";
    zip_fclose(file);
    if (got < 0 || static_cast<std::uint64_t>(got) != m.size || longer) {
        throw ErreurClasseur(
            label_, problem.empty() ? Cause(CodeErreur::PartieEndommagee, {member})
                                    : Cause(CodeErreur::PartieEndommageeDetail, {member, problem}));
    }
    return bytes;
}

void ZipArchive::refusePast(const std::string& member, const Member& m, std::uint64_t limit) const {
    if (m.size > limit) {
        // The limit is shown in MiB: a limit of 256 << 20 shows as 256.
        throw ErreurClasseur(label_,
                             Cause(CodeErreur::PartieTropGrande,
                                   {member, std::to_string(m.size), std::to_string(limit >> 20)}));
    }
}

std::unique_ptr<ZipArchive::Stream> ZipArchive::openStream(std::string_view name,
                                                           std::uint64_t limit) const {
    const std::string member(name);
    const Member m = locate(name);
    refusePast(member, m, limit);
    // A deflated member is inflated by ZipInflater from its raw bytes.
    const bool deflated = m.method == ZIP_CM_DEFLATE && m.compressedSize > 0;
    // The handle gives raw bytes when ZipInflater inflates them, and decoded bytes otherwise.
    zip_file_t* file = zip_fopen_index(zip_, m.index, deflated ? ZIP_FL_COMPRESSED : 0);
    if (file == nullptr) {
        throw ErreurClasseur(label_,
                             Cause(CodeErreur::PartieNonOuverte, {member, zip_strerror(zip_)}));
    }
    std::unique_ptr<ZipInflater> inflater;
    if (deflated) {
        // Until the Stream exists nothing owns the handle, so a throwing ZipInflater constructor
        // must close it here.
        try {
            inflater = std::make_unique<ZipInflater>(file, m.compressedSize, m.crc, label_, member);
        } catch (...) {
            zip_fclose(file);
            throw;
        }
    }
    // From here on the Stream owns the handle and the inflater. Its constructor is private, so new
    // is used, not make_unique.
    return std::unique_ptr<Stream>(new Stream(file, m.size, label_, member, std::move(inflater)));
}

ZipArchive::Stream::Stream(void* file, std::uint64_t size, std::string label, std::string member,
                           std::unique_ptr<ZipInflater> inflater)
    : file_(file),
      inflater_(std::move(inflater)),
      left_(size),
      label_(std::move(label)),
      member_(std::move(member)) {}

ZipArchive::Stream::~Stream() {
    // The inflater reads through file_, so it is destroyed before the handle is closed.
    inflater_.reset();
    zip_fclose(static_cast<zip_file_t*>(file_));
}

// Up to n bytes of the member, 0 at its end.
std::size_t ZipArchive::Stream::next(char* out, std::size_t n) {
    if (inflater_) {
        return inflater_->read(out, n);
    }
    auto* file = static_cast<zip_file_t*>(file_);
    const zip_int64_t got = zip_fread(file, out, n);
    // A negative count is a libzip read error, and its message describes the damage.
    if (got < 0) {
        throw ErreurClasseur(
            label_, Cause(CodeErreur::PartieEndommageeDetail, {member_, zip_file_strerror(file)}));
    }
    return static_cast<std::size_t>(got);
}

std::size_t ZipArchive::Stream::read(char* out, std::size_t n) {
    if (left_ == 0) {
        // The directory's size is reached: the member must end here (this
        // read also checks the CRC).
        char extra = 0;
        if (next(&extra, 1) != 0) {
            throw ErreurClasseur(label_, Cause(CodeErreur::PartiePlusLongue, {member_}));
        }
        return 0;
    }
    // Never asks for more than left_, so the member's end is reached exactly. Example: with size
    // 10 and n = 64, the read takes 10 bytes and leaves left_ at 0 for the end probe on the next
    // call.
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(n, left_));
    const std::size_t got = next(out, want);
    // Nothing came back while bytes are still owed, so the data ends short of its directory size.
    if (got == 0) {
        throw ErreurClasseur(label_, Cause(CodeErreur::PartiePlusCourte, {member_}));
    }
    left_ -= got;
    return got;
}

}  // namespace velmora
