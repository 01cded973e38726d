/*
 * Builds a one-stream compound file through libgsf in the temporary file of a RemplacementFichier,
 * then puts it in place of the target. The constructor chains a stdio FILE on a duplicate of the
 * replacement's descriptor, an OLE2 outfile over it, and one named child stream. StreamSink passes
 * each write to that stream while counting bytes and advancing the replacement. commit pads the
 * stream, closes stream, outfile and sink, flushes and closes the FILE, then calls Remplacer.
 * Every failure throws ErreurEcriture through fail.
 */
#include "workbook/xls/Ole2Writer.h"

#include <fcntl.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "workbook/FichierVoisin.h"
#include "workbook/xls/Libgsf.h"

namespace velmora {
namespace {

// Streams below this size would go to the compound file's mini stream,
// which some readers of workbooks refuse for the workbook stream.
constexpr std::size_t kMinimumStreamSize = 4096;

// Reads errno at the moment of the call, so it must run before anything else can change it.
std::string ErrnoText() {
    return std::strerror(errno);
}

}  // namespace

struct Ole2Writer::Gsf {
    GsfOutput* sink = nullptr;
    GsfOutfile* outfile = nullptr;
    GsfOutput* stream = nullptr;
    std::size_t written = 0;

    // Closes whatever is still open and drops its reference: child stream first, then the compound
    // file, then the sink it writes through.
    ~Gsf() {
        if (stream != nullptr) {
            if (!gsf_output_is_closed(stream)) {
                gsf_output_close(stream);
            }
            g_object_unref(stream);
        }
        if (outfile != nullptr) {
            if (!gsf_output_is_closed(GSF_OUTPUT(outfile))) {
                gsf_output_close(GSF_OUTPUT(outfile));
            }
            g_object_unref(outfile);
        }
        if (sink != nullptr) {
            if (!gsf_output_is_closed(sink)) {
                gsf_output_close(sink);
            }
            g_object_unref(sink);
        }
    }
};

class Ole2Writer::StreamSink final : public ByteSink {
public:
    explicit StreamSink(Ole2Writer& owner) : owner_(owner) {}
    void write(const std::uint8_t* data, std::size_t size) override {
        if (size == 0) {
            return;
        }
        // On failure the GError's message is preferred; errno is only the fallback.
        if (!gsf_output_write(owner_.gsf_->stream, size, data)) {
            const GError* error = gsf_output_error(owner_.gsf_->stream);
            owner_.fail(error != nullptr
                            ? Cause(CodeErreur::EcritureImpossible, {error->message})
                            : CauseSysteme(CodeErreur::EcritureImpossibleSysteme, errno));
        }
        // This count is what commit compares with kMinimumStreamSize.
        owner_.gsf_->written += size;
        if (!owner_.remplacement_->Avancer(size)) {
            owner_.fail(CauseSysteme(CodeErreur::EcritureImpossibleSysteme, errno));
        }
    }

private:
    Ole2Writer& owner_;
};

Ole2Writer::Ole2Writer(std::filesystem::path target, const std::string& streamName)
    : target_(std::move(target)) {
    PreparerLibgsf();

    remplacement_ = std::make_unique<RemplacementFichier>(target_);
    temporary_ = remplacement_->provisoire();
    // The FILE works on a descriptor of its own; the replacement's own one
    // flushes the file to disk at the end.
    const int fd = ::fcntl(remplacement_->descripteur(), F_DUPFD_CLOEXEC, 0);
    file_ = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (file_ == nullptr) {
        // Saved before close, which may overwrite errno.
        const int why = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        // A throwing constructor runs no destructor, so discard must release what was already made
        // before fail throws.
        discard();
        fail(CauseSysteme(CodeErreur::OuvertureImpossible, why, {temporary_.string()}));
    }

    gsf_ = std::make_unique<Gsf>();
    // TRUE keeps the FILE open when the sink closes, which is why commit and discard close file_
    // themselves.
    gsf_->sink = gsf_output_stdio_new_FILE(temporary_.c_str(), file_, TRUE);
    if (gsf_->sink == nullptr) {
        discard();
        fail(Cause(CodeErreur::ComposeImpossible));
    }
    gsf_->outfile = gsf_outfile_msole_new(gsf_->sink);
    if (gsf_->outfile == nullptr) {
        discard();
        fail(Cause(CodeErreur::ComposeImpossible));
    }
    gsf_->stream = gsf_outfile_new_child(gsf_->outfile, streamName.c_str(), FALSE);
    if (gsf_->stream == nullptr) {
        discard();
        fail(Cause(CodeErreur::FluxImpossible, {streamName}));
    }
    sink_ = std::make_unique<StreamSink>(*this);
}

Ole2Writer::~Ole2Writer() {
    if (!committed_) {
        discard();
    }
}

ByteSink& Ole2Writer::stream() {
    // gsf_ is null after commit or discard, so a write after either throws EcritureClose.
    if (!gsf_) {
        fail(Cause(CodeErreur::EcritureClose));
    }
    return *sink_;
}

void Ole2Writer::commit() {
    if (!gsf_) {
        fail(Cause(CodeErreur::EcritureClose));
    }
    // Example: with 1000 bytes written, 3096 zero bytes are appended, bringing the stream to 4096.
    if (gsf_->written < kMinimumStreamSize) {
        const std::vector<std::uint8_t> padding(kMinimumStreamSize - gsf_->written, 0);
        sink_->write(padding.data(), padding.size());
    }
    const auto closeFailed = [&](GsfOutput* output) {
        const GError* error = gsf_output_error(output);
        fail(Cause(CodeErreur::TerminaisonImpossible,
                   {error != nullptr ? std::string(error->message) : ErrnoText()}));
    };
    if (!gsf_output_close(gsf_->stream)) {
        closeFailed(gsf_->stream);
    }
    if (!gsf_output_close(GSF_OUTPUT(gsf_->outfile))) {
        closeFailed(GSF_OUTPUT(gsf_->outfile));
    }
    // Closing the compound file usually closes its sink too.
    if (!gsf_output_is_closed(gsf_->sink) && !gsf_output_close(gsf_->sink)) {
        closeFailed(gsf_->sink);
    }
    // The libgsf objects are released before the FILE is flushed and closed.
    gsf_.reset();
    std::FILE* file = file_;
    file_ = nullptr;
    const bool flushed = std::fflush(file) == 0;
    const int flushErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!flushed || !closed) {
        errno = flushed ? errno : flushErrno;
        fail(CauseSysteme(CodeErreur::EcritureImpossibleSysteme, errno));
    }
    // Runs only after every close has succeeded, so a failure leaves the target untouched.
    remplacement_->Remplacer();
    committed_ = true;
}

void Ole2Writer::fail(Cause problem) const {
    throw ErreurEcriture(target_, std::move(problem));
}

void Ole2Writer::discard() noexcept {
    // Releases the libgsf outputs, which may still write through the FILE, before the FILE is
    // closed.
    gsf_.reset();
    sink_.reset();
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    remplacement_.reset();
}

}  // namespace velmora
