#include "workbook/xls/Ole2Reader.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>

#include <array>
#include <cstring>
#include <memory>
#include <mutex>

#include "workbook/ErreurClasseur.h"
#include "workbook/xls/Libgsf.h"

namespace velmora {

namespace {

struct GObjectUnref {
    void operator()(void* object) const {
        if (object != nullptr) {
            g_object_unref(object);
        }
    }
};
template <typename T>
using GPtr = std::unique_ptr<T, GObjectUnref>;

// libgsf reports the damage it meets with g_warning, on stderr, some of it in
// the default log domain; the caller gets an ErreurClasseur instead. The
// handlers are in place only while libgsf works on our behalf. Both inputs
// may be read at once: one set of handlers serves every reader, put in place
// by the first and taken away by the last, so that no thread removes a
// handler while another sets one (GLib then loses track of them).
class QuietLibgsf {
public:
    QuietLibgsf() {
        const std::lock_guard<std::mutex> verrou(mutex_);
        if (users_++ > 0) {
            return;
        }
        const auto drop = [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {};
        const auto levels =
            static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING |
                                        G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG);
        for (std::size_t i = 0; i < kDomains.size(); ++i) {
            ids_[i] = g_log_set_handler(kDomains[i], levels, drop, nullptr);
        }
    }
    ~QuietLibgsf() {
        const std::lock_guard<std::mutex> verrou(mutex_);
        if (--users_ > 0) {
            return;
        }
        for (std::size_t i = 0; i < kDomains.size(); ++i) {
            g_log_remove_handler(kDomains[i], ids_[i]);
        }
    }
    QuietLibgsf(const QuietLibgsf&) = delete;
    QuietLibgsf& operator=(const QuietLibgsf&) = delete;

private:
    static constexpr std::array<const char*, 3> kDomains = {nullptr, "libgsf", "libgsf:msole"};
    static inline std::mutex mutex_;
    static inline int users_ = 0;
    static inline std::array<guint, 3> ids_{};
};

constexpr std::uint8_t kOleSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

[[noreturn]] void refuseNonOle(const std::uint8_t* data, std::size_t size,
                               const std::string& fileName) {
    if (size == 0) {
        throw ErreurClasseur(fileName, Cause(CodeErreur::FichierVide));
    }
    if (size >= 4 && std::memcmp(data, "PK\x03\x04", 4) == 0) {
        throw ErreurClasseur(fileName, Cause(CodeErreur::PasXlsMaisZip));
    }
    if (size >= 4 && data[0] == 0x09 && data[1] <= 0x04 && (data[1] % 2) == 0 && data[3] == 0) {
        throw ErreurClasseur(fileName, Cause(CodeErreur::VersionBiffAncienne));
    }
    std::size_t i = 0;
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
        i = 3;
    }
    while (i < size && i < 512 &&
           (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n')) {
        ++i;
    }
    if (i < size && data[i] == '<') {
        throw ErreurClasseur(fileName, Cause(CodeErreur::PasXlsMaisHtml));
    }
    throw ErreurClasseur(fileName, Cause(CodeErreur::PasOle2));
}

}  // namespace

WorkbookStream Ole2Reader::readWorkbookStream(const std::uint8_t* data, std::size_t size,
                                              const std::string& fileName) {
    if (size < sizeof kOleSignature ||
        std::memcmp(data, kOleSignature, sizeof kOleSignature) != 0) {
        refuseNonOle(data, size, fileName);
    }
    PreparerLibgsf();
    const QuietLibgsf quiet;
    GPtr<GsfInput> input(gsf_input_memory_new(data, static_cast<gsf_off_t>(size), FALSE));
    if (!input) {
        throw ErreurClasseur(fileName, Cause(CodeErreur::FichierHorsMemoire));
    }
    GError* error = nullptr;
    GPtr<GsfInfile> ole(gsf_infile_msole_new(input.get(), &error));
    if (!ole) {
        std::string why = error != nullptr && error->message != nullptr ? error->message : "";
        if (error != nullptr) {
            g_error_free(error);
        }
        throw ErreurClasseur(fileName, why.empty() ? Cause(CodeErreur::Ole2Corrompu)
                                                   : Cause(CodeErreur::Ole2CorrompuDetail, {why}));
    }

    int workbook = -1;
    int book = -1;
    bool encryptedPackage = false;
    const int children = gsf_infile_num_children(ole.get());
    for (int i = 0; i < children; ++i) {
        const char* name = gsf_infile_name_by_index(ole.get(), i);
        if (name == nullptr) {
            continue;
        }
        if (workbook < 0 && g_ascii_strcasecmp(name, "Workbook") == 0) {
            workbook = i;
        } else if (book < 0 && g_ascii_strcasecmp(name, "Book") == 0) {
            book = i;
        } else if (g_ascii_strcasecmp(name, "EncryptedPackage") == 0) {
            encryptedPackage = true;
        }
    }
    const int index = workbook >= 0 ? workbook : book;
    if (index < 0 && encryptedPackage) {
        // A password-protected .xlsx is stored as an OLE2 file around the
        // encrypted ZIP package.
        throw ErreurClasseur(fileName, Cause(CodeErreur::OoxmlChiffre));
    }
    if (index < 0) {
        throw ErreurClasseur(fileName, Cause(CodeErreur::SansFluxClasseur));
    }
    GPtr<GsfInput> stream(gsf_infile_child_by_index(ole.get(), index));
    if (!stream) {
        throw ErreurClasseur(fileName, Cause(CodeErreur::FluxNonOuvert));
    }
    WorkbookStream result;
    result.name = gsf_infile_name_by_index(ole.get(), index);
    const gsf_off_t length = gsf_input_size(stream.get());
    // A stream cannot be longer than the file holding it.
    if (length < 0 || static_cast<std::uint64_t>(length) > size) {
        throw ErreurClasseur(fileName, Cause(CodeErreur::FluxTropLong));
    }
    if (length == 0) {
        return result;
    }
    // Read whole, libgsf hands back a pointer into our own bytes when the
    // sectors are contiguous (a file written in one go); otherwise a pointer
    // into its own buffer, or nothing, and the stream is copied in chunks.
    const guint8* whole = gsf_input_read(stream.get(), static_cast<std::size_t>(length), nullptr);
    if (whole != nullptr && whole >= data && whole + length <= data + size) {
        result.view = whole;
        result.viewSize = static_cast<std::size_t>(length);
        return result;
    }
    if (whole != nullptr) {
        result.bytes.assign(whole, whole + length);
        return result;
    }
    if (gsf_input_seek(stream.get(), 0, G_SEEK_SET)) {
        throw ErreurClasseur(fileName, Cause(CodeErreur::FluxTronque));
    }
    result.bytes.resize(static_cast<std::size_t>(length));
    constexpr std::size_t kChunk = 1 << 20;
    for (std::size_t done = 0; done < result.bytes.size();) {
        const std::size_t n = std::min(kChunk, result.bytes.size() - done);
        if (gsf_input_read(stream.get(), n, result.bytes.data() + done) == nullptr) {
            throw ErreurClasseur(fileName, Cause(CodeErreur::FluxTronque));
        }
        done += n;
    }
    return result;
}

}  // namespace velmora
