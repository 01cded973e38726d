#include "workbook/ZipArchive.h"

#include <zip.h>

#include <string>

#include "workbook/ErreurClasseur.h"

namespace velmora {
namespace {

constexpr std::uint64_t kMaxInflated = 4ull << 30;
constexpr std::uint64_t kMaxRatio = 1000;

std::string libzipError(zip_error_t* error) {
    std::string text = zip_error_strerror(error);
    zip_error_fini(error);
    return text;
}

}  // namespace

ZipArchive::ZipArchive(const std::uint8_t* data, std::size_t size, std::string label)
    : label_(std::move(label)) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
    if (source == nullptr) {
        throw ErreurClasseur(label_,
                             "the ZIP archive cannot be read (" + libzipError(&error) + ")");
    }
    zip_ = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (zip_ == nullptr) {
        zip_source_free(source);
        throw ErreurClasseur(label_,
                             "a damaged or truncated ZIP archive (" + libzipError(&error) + ")");
    }
    zip_error_fini(&error);
}

ZipArchive::~ZipArchive() {
    if (zip_ != nullptr) {
        zip_discard(zip_);
    }
}

bool ZipArchive::contains(std::string_view name) const {
    return zip_name_locate(zip_, std::string(name).c_str(), 0) >= 0;
}

bool ZipArchive::isOpenDocumentSpreadsheet() const {
    if (!contains("mimetype")) {
        return false;
    }
    const std::vector<char> type = read("mimetype");
    return std::string_view(type.data(), type.size()) ==
           "application/vnd.oasis.opendocument.spreadsheet";
}

std::vector<char> ZipArchive::read(std::string_view name) const {
    const std::string member(name);
    const zip_int64_t index = zip_name_locate(zip_, member.c_str(), 0);
    if (index < 0) {
        throw ErreurClasseur(label_, "the part " + member + " is missing");
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
        (st.valid & ZIP_STAT_SIZE) == 0) {
        throw ErreurClasseur(label_, "the part " + member + " cannot be read");
    }
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && st.encryption_method != ZIP_EM_NONE) {
        throw ErreurClasseur(label_, "the part " + member + " is encrypted");
    }
    const std::uint64_t compressed = (st.valid & ZIP_STAT_COMP_SIZE) != 0 ? st.comp_size : 0;
    if (st.size > kMaxInflated || (st.size > 1024 && st.size / kMaxRatio > compressed)) {
        throw ErreurClasseur(
            label_, "the part " + member + " inflates to an implausible size (a ZIP bomb?)");
    }
    zip_file_t* file = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
    if (file == nullptr) {
        throw ErreurClasseur(
            label_, "the part " + member + " cannot be opened (" + zip_strerror(zip_) + ")");
    }
    std::vector<char> bytes(static_cast<std::size_t>(st.size));
    const zip_int64_t got = zip_fread(file, bytes.data(), bytes.size());
    char extra = 0;
    const bool longer = got >= 0 && zip_fread(file, &extra, 1) > 0;
    const std::string problem = got < 0 ? zip_file_strerror(file) : "";
    zip_fclose(file);
    if (got < 0 || static_cast<std::uint64_t>(got) != st.size || longer) {
        throw ErreurClasseur(label_, "the part " + member + " is damaged" +
                                         (problem.empty() ? "" : " (" + problem + ")"));
    }
    return bytes;
}

}  // namespace velmora
