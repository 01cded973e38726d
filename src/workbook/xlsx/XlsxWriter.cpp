/*
 * Writes a workbook as an .xlsx package through libzip. The constructor checks the sheet names and
 * creates the file replacement. write() then opens an archive whose bytes go to that replacement
 * through SortieDescripteur, and adds the fixed parts, one Part per sheet and the styles part.
 * zip_close pulls every part's bytes. For a sheet, Part::read takes pieces from a PieceQueue,
 * which fills them with moreSheet. moreSheet calls each sheet's source with a Row, whose setCell
 * writes cells into the piece through out_, registers fills with styleOf, and escapes text with
 * appendText. The styles part is built from the collected fills only when libzip opens it.
 * Exceptions raised inside libzip callbacks are stored and rethrown once zip_close has failed; on
 * success the replacement takes the target's place.
 */
#include "workbook/xlsx/XlsxWriter.h"

#include <fcntl.h>
#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

#include "workbook/FichierVoisin.h"
#include "workbook/xls/Utf16Text.h"

namespace velmora {
namespace {

// The package's bytes go straight into the replacement's file: libzip sees a
// new, empty archive that it may write, seek back into and commit, and
// renames nothing itself, so no second temporary file exists.
struct SortieDescripteur {
    // Holds only a reference: the replacement must outlive this source, which write() ensures by
    // keeping it as a member while the source is a local.
    explicit SortieDescripteur(RemplacementFichier& cible) : fichier(cible) {
        zip_error_init(&error);
    }
    ~SortieDescripteur() { zip_error_fini(&error); }
    SortieDescripteur(const SortieDescripteur&) = delete;
    SortieDescripteur& operator=(const SortieDescripteur&) = delete;

    RemplacementFichier& fichier;
    zip_error_t error;

    int fd() const { return fichier.descripteur(); }

    // libzip's callback for the archive's destination; state is the SortieDescripteur passed to
    // zip_source_function_create.
    static zip_int64_t Call(void* state, void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
        auto& self = *static_cast<SortieDescripteur*>(state);
        // Records libzip's code together with errno, so ZIP_SOURCE_ERROR can report both, and
        // returns the -1 that libzip reads as failure.
        const auto errnoFailure = [&](int code) {
            zip_error_set(&self.error, code, errno);
            return zip_int64_t{-1};
        };
        switch (cmd) {
            case ZIP_SOURCE_STAT:
                // No archive to read: libzip starts a new one.
                zip_error_set(&self.error, ZIP_ER_READ, ENOENT);
                return -1;
            case ZIP_SOURCE_OPEN:
            case ZIP_SOURCE_CLOSE:
            case ZIP_SOURCE_FREE:
            case ZIP_SOURCE_COMMIT_WRITE:
            case ZIP_SOURCE_ROLLBACK_WRITE:
                return 0;
            case ZIP_SOURCE_READ:
                return 0;
            case ZIP_SOURCE_SEEK:
            case ZIP_SOURCE_TELL:
                return 0;
            case ZIP_SOURCE_BEGIN_WRITE:
                // Empties and rewinds the file, so the archive starts at offset 0 whatever the
                // replacement held before.
                if (::ftruncate(self.fd(), 0) != 0 || ::lseek(self.fd(), 0, SEEK_SET) != 0) {
                    return errnoFailure(ZIP_ER_WRITE);
                }
                return 0;
            case ZIP_SOURCE_WRITE:
                // The whole length is reported as written once Ajouter accepts the bytes; a false
                // return becomes ZIP_ER_WRITE with the current errno.
                if (!self.fichier.Ajouter({static_cast<const char*>(data), length})) {
                    return errnoFailure(ZIP_ER_WRITE);
                }
                return static_cast<zip_int64_t>(length);
            case ZIP_SOURCE_SEEK_WRITE: {
                auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &self.error);
                if (args == nullptr) {
                    return -1;
                }
                // Seeks the descriptor where libzip asks, with the offset and whence it gives, so
                // libzip can go back over bytes it has already written.
                if (::lseek(self.fd(), args->offset, args->whence) < 0) {
                    return errnoFailure(ZIP_ER_SEEK);
                }
                return 0;
            }
            case ZIP_SOURCE_TELL_WRITE: {
                // The descriptor's own offset is the position libzip is told it writes at.
                const off_t position = ::lseek(self.fd(), 0, SEEK_CUR);
                if (position < 0) {
                    return errnoFailure(ZIP_ER_TELL);
                }
                return position;
            }
            case ZIP_SOURCE_REMOVE:
                // An archive without entries: an empty file, left to the
                // replacement.
                return ::ftruncate(self.fd(), 0) == 0 ? 0 : errnoFailure(ZIP_ER_WRITE);
            case ZIP_SOURCE_ERROR:
                return zip_error_to_data(&self.error, data, length);
            case ZIP_SOURCE_SUPPORTS:
                return ZIP_SOURCE_SUPPORTS_WRITABLE;
            default:
                zip_error_set(&self.error, ZIP_ER_OPNOTSUPP, 0);
                return -1;
        }
    }
};

// Folds byte by byte with std::tolower; it is used only to find names that differ in case alone,
// e.g. "Data" and "DATA" both give "data".
std::string Folded(std::string_view name) {
    std::string folded(name);
    for (char& ch : folded) {
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return folded;
}

// Throws invalid_argument on the first rule broken; the 31 limit applies to Utf16Length of the
// name, not to its UTF-8 byte count.
void CheckSheetName(std::string_view name) {
    const std::string quoted = "sheet name \"" + std::string(name) + "\"";
    if (name.empty()) {
        throw std::invalid_argument("empty sheet name");
    }
    if (Utf16Length(name) > 31) {
        throw std::invalid_argument(quoted + " is longer than 31 characters");
    }
    if (name.find_first_of(XlsxWriter::kForbiddenInSheetNames) != std::string_view::npos) {
        throw std::invalid_argument(quoted + " holds one of : \\ / ? * [ ]");
    }
    // An attribute holds no control character, U+FFFE or U+FFFF: spreadsheet
    // programs refuse the whole workbook.
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto b = static_cast<unsigned char>(name[i]);
        // Comparing the three bytes from each 0xEF against both bounds matches exactly the two
        // sequences named above; a lone 0xEF at the end gives a shorter substring that sorts below
        // the lower bound and passes.
        if (b < 0x20 || (b == 0xEF && name.substr(i, 3) >= "\xEF\xBF\xBE" &&
                         name.substr(i, 3) <= "\xEF\xBF\xBF")) {
            throw std::invalid_argument("a sheet name holds a control character, U+FFFE or U+FFFF");
        }
    }
}

// "_x" then four hex digits and "_": how the format escapes a character in
// a text, which a reader would decode if such a text were written as it
// stands. "_x" and four hex digits before a character that goes out escaped
// count too: the escape's own "_" would close them.
bool EscapeAt(std::string_view text, std::size_t pos) {
    // Seven bytes are needed: "_x", four hex digits and the byte that follows. For example,
    // "_x0041_" matches, and appendText writes "_x005F" before it, so a reader decodes that to "_"
    // and keeps "x0041_" as text. "_x00411" does not match and is written as it stands. isxdigit
    // accepts either case.
    if (pos + 7 > text.size() || text[pos] != '_' || text[pos + 1] != 'x') {
        return false;
    }
    for (std::size_t i = pos + 2; i < pos + 6; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    const auto next = static_cast<unsigned char>(text[pos + 6]);
    const std::string_view rest = text.substr(pos + 6);
    // Tab and line feed are written raw, so they close nothing. A zero byte does not count because
    // appendText writes it as U+FFFD, which is not escaped with "_".
    return next == '_' || (next != 0 && next < 0x20 && next != '\t' && next != '\n') ||
           rest.starts_with("\xEF\xBF\xBE") || rest.starts_with("\xEF\xBF\xBF");
}

// Bytes a text may hold and be written as it stands: printable ASCII but the
// markup characters.
constexpr std::array<bool, 256> kPlainBytes = [] {
    // Bytes from 0x80 up, control bytes and & < > stay false and send the text to the slow path;
    // the double quote is plain because element text does not need it escaped.
    std::array<bool, 256> plain{};
    for (int b = 0x20; b < 0x7F; ++b) {
        plain[b] = b != '&' && b != '<' && b != '>';
    }
    return plain;
}();

// A text with a blank at either end gets xml:space="preserve", so readers keep the edge
// whitespace.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The double quote is escaped too because attribute values are written between double quotes;
// control characters pass unchanged, as CheckSheetName has refused them for every name that
// reaches here.
std::string EscapeAttribute(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

constexpr std::string_view kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kMainNamespace =
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Part names must match WorkbookRelationships and the entries write() adds: sheet i+1 is
// worksheets/sheet<i+1>.xml, e.g. 2 sheets give sheet1.xml and sheet2.xml.
std::string ContentTypes(std::size_t sheets) {
    const std::string office = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
    std::string xml =
        std::string(kXmlDeclaration) +
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" +
        office + "sheet.main+xml\"/>";
    for (std::size_t i = 1; i <= sheets; ++i) {
        xml += "<Override PartName=\"/xl/worksheets/sheet" + std::to_string(i) +
               ".xml\" ContentType=\"" + office + "worksheet+xml\"/>";
    }
    return xml + "<Override PartName=\"/xl/styles.xml\" ContentType=\"" + office +
           "styles+xml\"/></Types>";
}

std::string PackageRelationships() {
    return std::string(kXmlDeclaration) +
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"" +
           std::string(kRelationshipsNamespace) +
           "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
}

// sheetId and r:id are both i+1, which are the relationship ids WorkbookRelationships gives the
// same sheet.
std::string Workbook(const std::vector<std::string>& sheetNames) {
    std::string xml = std::string(kXmlDeclaration) + "<workbook xmlns=\"" +
                      std::string(kMainNamespace) + "\" xmlns:r=\"" +
                      std::string(kRelationshipsNamespace) +
                      "\"><bookViews><workbookView/></bookViews><sheets>";
    for (std::size_t i = 0; i < sheetNames.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        xml += "<sheet name=\"" + EscapeAttribute(sheetNames[i]) + "\" sheetId=\"" + n +
               "\" r:id=\"rId" + n + "\"/>";
    }
    return xml + "</sheets></workbook>";
}

// Worksheet i is rId<i>; the styles come after them.
std::string WorkbookRelationships(std::size_t sheets) {
    const std::string type = std::string(kRelationshipsNamespace) + "/";
    std::string xml =
        std::string(kXmlDeclaration) +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (std::size_t i = 1; i <= sheets; ++i) {
        const std::string n = std::to_string(i);
        xml += "<Relationship Id=\"rId" + n + "\" Type=\"" + type +
               "worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
    }
    // With 3 sheets, the styles relationship is rId4.
    return xml + "<Relationship Id=\"rId" + std::to_string(sheets + 1) + "\" Type=\"" + type +
           "styles\" Target=\"styles.xml\"/></Relationships>";
}

// 24 bytes hold any long long, which takes at most 20 characters with its sign.
void AppendNumber(std::string& out, long long n) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

}  // namespace

// libzip's level for the small parts, which it compresses itself: its
// fastest, as for the sheets.
constexpr int kDeflateLevel = 1;

// One part of the package as libzip reads it: a fixed text or the styles
// (made once the sheets have named every fill), which libzip compresses, or
// a sheet, whose XML the writer's thread makes (and sums for the CRC) while
// the part deflates it here. A sheet is handed to libzip already deflated,
// so libzip neither copies nor sums the XML again.
//
// A sheet's XML is deflated by ISA-L at its level 1: five times as fast as
// zlib's fastest level on a sheet's XML, and a file about a tenth smaller.
// What a reader inflates is the same XML byte for byte; only the deflate
// stream differs from what zlib would make of it.
struct XlsxWriter::Part {
    // Fixed copies data as given, Styles builds data when opened, and Sheet streams deflated
    // pieces.
    enum class Kind { Fixed, Sheet, Styles };

    XlsxWriter& writer;
    Kind kind;
    std::size_t sheet = 0;  // for Kind::Sheet, its index
    bool opened = false;    // a sheet's rows are given once
    std::string data;
    std::unique_ptr<PieceQueue::Piece> piece;  // of the sheet, being read
    // For Fixed and Styles the position in data; for a sheet the position in the current piece's
    // bytes, reset by takePiece.
    std::size_t offset = 0;                    // in data, or in the piece's bytes
    std::time_t mtime = 0;
    zip_error_t error{};
    // Set by Call when a step throws; write() rethrows it after zip_close fails.
    std::exception_ptr thrown;
    // A sheet's deflate stream, and its sizes counted here: ISA-L counts in
    // 32 bits, and a sheet's XML may pass 4 GiB. The CRC and sizes are
    // known at the stream's end.
    std::unique_ptr<isal_zstream> deflater;  // some 80 KB, for a sheet only
    // The working buffer ISA-L needs for level 1, sized by its default for that level; it must
    // stay alive as long as the stream.
    std::vector<std::uint8_t> deflaterLevelBuffer;
    std::uint64_t xmlBytes = 0;
    std::uint64_t deflatedBytes = 0;
    // inputEnded is set once the last piece is used up and end_of_stream is requested; streamEnded
    // is set once ISA-L has emitted the stream's end as well.
    bool inputEnded = false;
    bool streamEnded = false;
    std::uint32_t crc = 0;

    Part(XlsxWriter& w, Kind k, std::string text = {}) : writer(w), kind(k), data(std::move(text)) {
        zip_error_init(&error);
    }
    ~Part() { zip_error_fini(&error); }

    // Each open restarts at offset 0. A Styles part builds its XML from fills_ as it stands at
    // this moment.
    void open() {
        offset = 0;
        if (kind == Kind::Styles) {
            data = writer.styles();
        } else if (kind == Kind::Sheet) {
            // The rows come once from the sources, so a second open cannot reproduce them.
            if (opened) {
                // The rows were given once and are gone.
                throw std::logic_error("the sheet is read a second time");
            }
            opened = true;
            // A raw deflate stream with the largest window.
            deflater = std::make_unique<isal_zstream>();
            isal_deflate_init(deflater.get());
            deflaterLevelBuffer.resize(ISAL_DEF_LVL1_DEFAULT);
            deflater->level = 1;
            deflater->level_buf = deflaterLevelBuffer.data();
            deflater->level_buf_size = static_cast<std::uint32_t>(deflaterLevelBuffer.size());
            deflater->gzip_flag = IGZIP_DEFLATE;
            deflater->flush = NO_FLUSH;
            deflater->end_of_stream = 0;
            // The first sheet part opened creates the queue, which all sheet parts then share; its
            // producer is moreSheet, filling at most kQueuedPieces pieces ahead.
            if (!writer.pieces_) {
                writer.pieces_ = std::make_unique<PieceQueue>(
                    [&w = writer](PieceQueue::Piece& p) { return w.moreSheet(p); }, kQueuedPieces);
            }
        }
    }

    zip_int64_t read(char* to, std::size_t length) {
        if (kind != Kind::Sheet) {
            // Copies what is left, up to length; e.g. 8192 asked with 100 left gives 100, and the
            // next call gives 0, which ends the part.
            const std::size_t n = std::min(length, data.size() - offset);
            std::memcpy(to, data.data() + offset, n);
            offset += n;
            return static_cast<zip_int64_t>(n);
        }
        // Every byte of XML without flushing, then the end of the stream
        // without input.
        isal_zstream& z = *deflater;
        // Caps one call at 1 GiB so avail_out and avail_in fit ISA-L's 32-bit counters.
        constexpr std::size_t kMostAtOnce = std::size_t{1} << 30;  // ISA-L counts in 32 bits
        z.next_out = reinterpret_cast<std::uint8_t*>(to);
        z.avail_out = static_cast<std::uint32_t>(std::min(length, kMostAtOnce));
        const std::uint32_t wanted = z.avail_out;
        // Alternates between giving ISA-L input and deflating until the caller's buffer is full or
        // the stream has ended. Input comes from the rest of the current piece, then the end mark
        // if that piece was the last, and otherwise the next piece.
        while (z.avail_out > 0 && !streamEnded) {
            if (z.avail_in == 0 && !inputEnded) {
                if (piece && offset < piece->bytes.size()) {
                    const std::size_t n = std::min(piece->bytes.size() - offset, kMostAtOnce);
                    z.next_in = reinterpret_cast<std::uint8_t*>(piece->bytes.data() + offset);
                    z.avail_in = static_cast<std::uint32_t>(n);
                    offset += n;
                    xmlBytes += n;
                } else if (piece && piece->lastOfStream) {
                    inputEnded = true;
                    z.end_of_stream = 1;
                    crc = piece->crc;
                } else {
                    takePiece();
                }
                continue;
            }
            const int status = isal_deflate(&z);
            if (status != COMP_OK) {
                throw std::runtime_error("cannot compress a sheet: ISA-L error " +
                                         std::to_string(status));
            }
            // The stream ends only with every input byte consumed and ISA-L in its end state; from
            // then on read returns 0.
            streamEnded = inputEnded && z.avail_in == 0 && z.internal_state.state == ZSTATE_END;
        }
        const std::uint32_t produced = wanted - z.avail_out;
        deflatedBytes += produced;
        return static_cast<zip_int64_t>(produced);
    }

    // The sheet's next piece, its rows' progress reported.
    void takePiece() {
        writer.pieces_->giveBack(std::move(piece));
        piece = writer.pieces_->take();
        offset = 0;
        if (!piece || piece->stream != sheet) {
            throw std::logic_error("the sheets are read out of order");
        }
        const RowProgress& progress = (*writer.sheets_)[sheet].progress;
        for (int row = piece->firstItem; progress && row < piece->endItem; ++row) {
            progress(row + 1);
        }
    }

    // The mtime is always given. For a sheet, the size, compressed size and CRC are marked valid
    // only after the stream has ended, since before that they are not yet known.
    zip_int64_t stat(void* into, zip_uint64_t length) {
        if (length < sizeof(zip_stat_t)) {
            zip_error_set(&error, ZIP_ER_INVAL, 0);
            return -1;
        }
        auto* st = static_cast<zip_stat_t*>(into);
        zip_stat_init(st);
        st->mtime = mtime;
        st->valid |= ZIP_STAT_MTIME;
        if (kind == Kind::Sheet) {
            // Already deflated; the sizes only once complete, as libzip's
            // own compression gives them.
            st->comp_method = ZIP_CM_DEFLATE;
            st->valid |= ZIP_STAT_COMP_METHOD;
            if (streamEnded) {
                st->size = xmlBytes;
                st->comp_size = deflatedBytes;
                st->crc = crc;
                st->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC;
            }
        }
        return sizeof(zip_stat_t);
    }

    // What libzip's deflate says of a stream of the fastest level: the
    // "fast" option bit among the method's option bits, and version 2.0.
    zip_int64_t fileAttributes(void* into, zip_uint64_t length) {
        if (length < sizeof(zip_file_attributes_t)) {
            zip_error_set(&error, ZIP_ER_INVAL, 0);
            return -1;
        }
        auto* attributes = static_cast<zip_file_attributes_t*>(into);
        attributes->valid |=
            ZIP_FILE_ATTRIBUTES_VERSION_NEEDED | ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
        attributes->version_needed = 20;
        attributes->general_purpose_bit_mask = 0x0006;
        attributes->general_purpose_bit_flags = 0x0004;
        return sizeof(zip_file_attributes_t);
    }

    // libzip's callback for every part; state is the Part, owned by write()'s parts vector. Any
    // exception becomes ZIP_ER_INTERNAL with the exception kept in thrown.
    static zip_int64_t Call(void* state, void* data, zip_uint64_t length,
                            zip_source_cmd_t command) {
        Part& part = *static_cast<Part*>(state);
        try {
            switch (command) {
                case ZIP_SOURCE_OPEN:
                    part.open();
                    return 0;
                case ZIP_SOURCE_READ:
                    return part.read(static_cast<char*>(data), length);
                case ZIP_SOURCE_CLOSE:
                case ZIP_SOURCE_FREE:  // the writer owns its parts
                    return 0;
                case ZIP_SOURCE_STAT:
                    return part.stat(data, length);
                case ZIP_SOURCE_GET_FILE_ATTRIBUTES:
                    return part.fileAttributes(data, length);
                case ZIP_SOURCE_ERROR:
                    return zip_error_to_data(&part.error, data, length);
                case ZIP_SOURCE_SUPPORTS:
                    // Only a sheet advertises GET_FILE_ATTRIBUTES, the command that gives its
                    // deflate option bits.
                    return part.kind == Kind::Sheet
                               ? zip_source_make_command_bitmap(
                                     ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                     ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                     ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1)
                               : zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                                ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                                ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                                                ZIP_SOURCE_SUPPORTS, -1);
                default:
                    zip_error_set(&part.error, ZIP_ER_OPNOTSUPP, 0);
                    return -1;
            }
        } catch (...) {
            // Nothing may unwind through libzip: the exception waits here
            // until zip_close has given up.
            part.thrown = std::current_exception();
            zip_error_set(&part.error, ZIP_ER_INTERNAL, 0);
            return -1;
        }
    }
};

XlsxWriter::XlsxWriter(std::filesystem::path target, std::string_view sheetName)
    : XlsxWriter(std::move(target), std::vector<std::string>{std::string(sheetName)}) {}

// Accepts 1 to kMaxSheets names, each passing CheckSheetName. Sorting the folded names puts twins
// side by side: "Sales" and "sales" throw, naming "sales".
XlsxWriter::XlsxWriter(std::filesystem::path target, std::vector<std::string> sheetNames)
    : target_(std::move(target)), sheetNames_(std::move(sheetNames)) {
    if (sheetNames_.empty() || sheetNames_.size() > kMaxSheets) {
        throw std::invalid_argument(std::to_string(sheetNames_.size()) +
                                    " worksheets: a workbook holds 1 to " +
                                    std::to_string(kMaxSheets));
    }
    std::vector<std::string> folded;
    for (const std::string& name : sheetNames_) {
        CheckSheetName(name);
        folded.push_back(Folded(name));
    }
    std::sort(folded.begin(), folded.end());
    if (const auto twin = std::adjacent_find(folded.begin(), folded.end()); twin != folded.end()) {
        throw std::invalid_argument("two worksheets are named \"" + *twin + "\"");
    }
    // Made here, so a folder that refuses new files fails before any cell
    // is asked for.
    remplacement_ = std::make_unique<RemplacementFichier>(target_);
}

// The queue goes first: its producer, moreSheet, uses the writer's members. discard then drops the
// replacement without Remplacer.
XlsxWriter::~XlsxWriter() {
    pieces_.reset();
    discard();
}

// A single sheet with no progress callback.
void XlsxWriter::write(int rowCount, const RowSource& source) {
    write(std::vector<Sheet>{Sheet{rowCount, source, {}}});
}

void XlsxWriter::write(const std::vector<Sheet>& sheets) {
    // written_ is set before the checks, so a call that throws still leaves the writer unusable
    // for another write.
    if (written_) {
        throw std::logic_error("the workbook is already written");
    }
    written_ = true;
    if (sheets.size() != sheetNames_.size()) {
        throw std::logic_error(std::to_string(sheets.size()) + " sheets given for " +
                               std::to_string(sheetNames_.size()) + " names");
    }
    for (const Sheet& sheet : sheets) {
        if (sheet.rowCount < 0 || sheet.rowCount > kMaxRows) {
            throw std::out_of_range(std::to_string(sheet.rowCount) + " rows are more than the " +
                                    std::to_string(kMaxRows) + " of a worksheet");
        }
    }

    // State shared with moreSheet: which sheet and row come next, and whether the current sheet's
    // header is written.
    sheets_ = &sheets;
    sheet_ = 0;
    nextRow_ = 0;
    begun_ = false;
    SortieDescripteur sortie(*remplacement_);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* destination =
        zip_source_function_create(&SortieDescripteur::Call, &sortie, &error);
    // The destination's STAT fails, so ZIP_CREATE starts an empty archive rather than reading one.
    zip_t* zip = destination != nullptr
                     ? zip_open_from_source(destination, ZIP_CREATE | ZIP_TRUNCATE, &error)
                     : nullptr;
    if (zip == nullptr) {
        // When zip_open_from_source fails, the source is still the caller's to free; fail then
        // throws.
        if (destination != nullptr) {
            zip_source_free(destination);
        }
        const std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        fail(Cause(CodeErreur::EcritureImpossible, {why}));
    }
    zip_error_fini(&error);
    const std::time_t now = std::time(nullptr);
    std::vector<std::unique_ptr<Part>> parts;
    // Each Part stays owned by parts, which outlives zip_close and zip_discard, while libzip holds
    // a raw pointer to it. When zip_file_add fails, the source it was not given is freed here. Any
    // failure returns false, and the && chain below then adds nothing more.
    const auto add = [&](const std::string& name, Part::Kind kind, std::string text = {},
                         std::size_t sheet = 0) {
        parts.push_back(std::make_unique<Part>(*this, kind, std::move(text)));
        parts.back()->mtime = now;
        parts.back()->sheet = sheet;
        zip_source_t* data = zip_source_function(zip, &Part::Call, parts.back().get());
        if (data == nullptr) {
            return false;
        }
        const zip_int64_t index = zip_file_add(zip, name.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(data);
            return false;
        }
        return zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                        kDeflateLevel) == 0;
    };
    // The styles come after the sheets, which name the fills they hold.
    bool added =
        add("[Content_Types].xml", Part::Kind::Fixed, ContentTypes(sheets.size())) &&
        add("_rels/.rels", Part::Kind::Fixed, PackageRelationships()) &&
        add("xl/workbook.xml", Part::Kind::Fixed, Workbook(sheetNames_)) &&
        add("xl/_rels/workbook.xml.rels", Part::Kind::Fixed, WorkbookRelationships(sheets.size()));
    for (std::size_t i = 0; added && i < sheets.size(); ++i) {
        added =
            add("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", Part::Kind::Sheet, {}, i);
    }
    added = added && add("xl/styles.xml", Part::Kind::Styles);
    // The reason for a failed add is taken now, while zip still describes that failure.
    const std::string addWhy = added ? std::string() : zip_strerror(zip);
    // Every part is opened and read inside zip_close, so the sheets' sources run during this call.
    const bool closed = added && zip_close(zip) == 0;
    // Whatever happened, the writer's thread is done with the sheets.
    pieces_.reset();
    if (!closed) {
        const std::string why = added ? zip_strerror(zip) : addWhy;
        zip_discard(zip);
        // An exception a callback kept is rethrown in place of libzip's generic message; the first
        // part holding one wins.
        for (const auto& part : parts) {
            if (part->thrown) {
                std::rethrow_exception(part->thrown);
            }
        }
        fail(Cause(CodeErreur::EcritureImpossible, {why}));
    }

    // The target is replaced only after a successful close; resetting afterwards leaves discard
    // nothing to drop.
    remplacement_->Remplacer();
    remplacement_.reset();
}

// Fills one piece with rows until it holds at least kPieceBytes or the sheet ends, so one long row
// can carry the piece past that size. out_ points into the piece while the sources write cells,
// and is cleared after. The piece records its sheet and its row range [firstItem, endItem). The
// return value tells the queue whether another piece follows.
bool XlsxWriter::moreSheet(PieceQueue::Piece& piece) {
    const Sheet& sheet = (*sheets_)[sheet_];
    std::string& out = piece.bytes;
    out_ = &out;
    piece.stream = sheet_;
    piece.firstItem = nextRow_;
    // The header is written once per sheet, in its first piece, where the CRC restarts.
    if (!begun_) {
        begun_ = true;
        sheetCrc_ = 0;
        out += kXmlDeclaration;
        out += "<worksheet xmlns=\"";
        out += kMainNamespace;
        out += "\" xmlns:r=\"";
        out += kRelationshipsNamespace;
        out += "\"><sheetData>";
    }
    Row row(*this);
    while (out.size() < kPieceBytes && nextRow_ < sheet.rowCount) {
        row.row_ = nextRow_;
        row.lastColumn_ = -1;
        rowNumber_.clear();
        // rowNumber_ is also read by setCell for cell references: row index 0 gives "1".
        AppendNumber(rowNumber_, nextRow_ + 1);
        const std::size_t start = out.size();
        out += "<row r=\"";
        out += rowNumber_;
        out += "\">";
        const std::size_t opened = out.size();
        sheet.source(nextRow_, row);
        if (out.size() == opened) {
            out.resize(start);  // a row without cells is left out
        } else {
            out += "</row>";
        }
        ++nextRow_;
    }
    piece.endItem = nextRow_;
    out_ = nullptr;
    // A sheet of 0 rows skips the loop, so its first piece holds both the header and the closing
    // tags.
    const bool ended = nextRow_ == sheet.rowCount;
    if (ended) {
        out += "</sheetData></worksheet>";
    }
    // Summed here, off the thread that compresses.
    sheetCrc_ =
        crc32_gzip_refl(sheetCrc_, reinterpret_cast<const unsigned char*>(out.data()), out.size());
    piece.crc = sheetCrc_;
    if (!ended) {
        return true;
    }
    piece.lastOfStream = true;
    // The next sheet starts at row 0 with a new header; after the last sheet the queue is told no
    // piece follows.
    ++sheet_;
    nextRow_ = 0;
    begun_ = false;
    return sheet_ < sheets_->size();
}

void XlsxWriter::Row::setCell(int column, std::string_view text,
                              std::optional<std::uint32_t> fillRgb) {
    // The column is checked before lastColumn_ changes, so an out-of-range cell leaves the row as
    // it was.
    if (column < 0 || column >= kMaxColumns) {
        throw std::out_of_range("row " + std::to_string(row_) + ", column " +
                                std::to_string(column) + " is outside the " +
                                std::to_string(kMaxRows) + " rows and " +
                                std::to_string(kMaxColumns) + " columns of a worksheet");
    }
    if (column <= lastColumn_) {
        throw std::logic_error("cells must be given left to right");
    }
    // lastColumn_ moves even when the cell writes nothing, so an empty cell still blocks a later
    // call for its column.
    lastColumn_ = column;
    // Only the low 24 bits select the fill, so 0xFF112233 and 0x112233 share one style. Style 0 is
    // the default, and an empty cell with no fill writes nothing.
    const int style = fillRgb ? writer_.styleOf(*fillRgb & 0xFFFFFF) : 0;
    if (text.empty() && style == 0) {
        return;
    }
    std::vector<std::string>& names = writer_.columnNames_;
    // Column letters are made once up to the highest column seen, in base 26 without a zero digit:
    // 27 gives 'A' from (27-1)%26 = 0, then n = 26/26 = 1 gives 'A' again, so "AA"; 28 gives "AB".
    while (static_cast<int>(names.size()) <= column) {
        std::string name;
        for (int n = static_cast<int>(names.size()) + 1; n > 0; n = (n - 1) / 26) {
            name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
        }
        names.push_back(std::move(name));
    }
    std::string& out = *writer_.out_;
    out += "<c r=\"";
    out += names[static_cast<std::size_t>(column)];
    out += writer_.rowNumber_;
    out += '"';
    if (style != 0) {
        out += " s=\"";
        AppendNumber(out, style);
        out += '"';
    }
    if (text.empty()) {
        out += "/>";
        return;
    }
    out += IsBlank(text.front()) || IsBlank(text.back())
               ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">"
               : " t=\"inlineStr\"><is><t>";
    writer_.appendText(text);
    out += "</t></is></c>";
}

// Style numbers start at 1 because cellXfs entry 0 is the default; styles() points style s at fill
// s+1, since fills 0 and 1 are reserved. The search is linear over the distinct colours seen so
// far.
int XlsxWriter::styleOf(std::uint32_t rgb) {
    for (std::size_t i = 0; i < fills_.size(); ++i) {
        if (fills_[i] == rgb) {
            return static_cast<int>(i) + 1;
        }
    }
    fills_.push_back(rgb);
    return static_cast<int>(fills_.size());
}

void XlsxWriter::appendText(std::string_view text) {
    std::string& out = *out_;
    // Fast path: a text within kMaxTextUnits bytes, all of them plain and with no "_x", is copied
    // as it is.
    bool plain = text.size() <= kMaxTextUnits;
    for (std::size_t i = 0; plain && i < text.size(); ++i) {
        plain = kPlainBytes[static_cast<unsigned char>(text[i])];
    }
    if (plain && text.find("_x") == std::string_view::npos) {
        out += text;
        return;
    }
    // units counts UTF-16 code units: a code point above U+FFFF takes 2. A text is cut before the
    // character that would pass kMaxTextUnits, never inside a pair, and each cut text adds one to
    // truncatedTexts_.
    std::size_t units = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t length = 0;
        char32_t c = DecodeUtf8(text, pos, length);
        // A code point of 0 is written as U+FFFD, which XML can hold.
        if (c == 0) {
            c = 0xFFFD;
        }
        const std::size_t width = c > 0xFFFF ? 2 : 1;
        if (units + width > kMaxTextUnits) {
            ++truncatedTexts_;
            break;
        }
        units += width;
        if (EscapeAt(text, pos)) {
            out += "_x005F";
        }
        if ((c < 0x20 && c != '\t' && c != '\n') || c == 0xFFFE || c == 0xFFFF) {
            // XML has no place for these; a carriage return would come back
            // as a line feed.
            char escape[12];
            // For example, a carriage return becomes "_x000D_"; the 12-byte buffer holds the 7
            // characters and the terminator.
            std::snprintf(escape, sizeof escape, "_x%04X_", static_cast<unsigned>(c));
            out += escape;
        } else if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == 0xFFFD) {
            // Written as U+FFFD's own bytes rather than the source bytes, which may be a zero
            // byte.
            out += "\xEF\xBF\xBD";
        } else {
            out.append(text.substr(pos, length));
        }
        pos += length;
    }
}

// Two fills are reserved first, so the fills count is the number of colours plus 2 and cellXfs
// holds one more than the colours. Style s then uses fill s+1, as styleOf numbers them: one colour
// 0x112233 gives fills count 3, fill FF112233 and a cellXfs count of 2.
std::string XlsxWriter::styles() const {
    std::string xml(kXmlDeclaration);
    xml += "<styleSheet xmlns=\"";
    xml += kMainNamespace;
    xml +=
        "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/>"
        "</font></fonts><fills count=\"";
    AppendNumber(xml, static_cast<long long>(fills_.size()) + 2);
    xml +=
        "\"><fill><patternFill patternType=\"none\"/></fill>"
        "<fill><patternFill patternType=\"gray125\"/></fill>";
    for (const std::uint32_t rgb : fills_) {
        char argb[9];
        // Nine bytes hold "FF", six hex digits and the terminator; setCell has already reduced the
        // colour to 24 bits.
        std::snprintf(argb, sizeof argb, "FF%06X", static_cast<unsigned>(rgb));
        xml += "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"";
        xml += argb;
        xml += "\"/><bgColor indexed=\"64\"/></patternFill></fill>";
    }
    xml +=
        "</fills><borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border>"
        "</borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
        "borderId=\"0\"/></cellStyleXfs><cellXfs count=\"";
    AppendNumber(xml, static_cast<long long>(fills_.size()) + 1);
    xml += "\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
    for (std::size_t i = 0; i < fills_.size(); ++i) {
        xml += "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"";
        AppendNumber(xml, static_cast<long long>(i) + 2);
        xml += "\" borderId=\"0\" xfId=\"0\" applyFill=\"1\"/>";
    }
    xml +=
        "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
        "builtinId=\"0\"/></cellStyles></styleSheet>";
    return xml;
}

// Always throws, naming the target.
void XlsxWriter::fail(Cause problem) const {
    throw ErreurEcriture(target_, std::move(problem));
}

// Dropping the replacement here never calls Remplacer, so the target is left unreplaced.
void XlsxWriter::discard() noexcept {
    remplacement_.reset();
}

}  // namespace velmora
