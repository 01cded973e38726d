#include "workbook/xlsx/XlsxWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "workbook/xls/Utf16Text.h"

namespace velmora {
namespace {

std::string ErrnoText() {
    return std::strerror(errno);
}

void CheckSheetName(std::string_view name) {
    const std::string quoted = "sheet name \"" + std::string(name) + "\"";
    if (name.empty()) {
        throw std::invalid_argument("empty sheet name");
    }
    if (Utf16Length(name) > 31) {
        throw std::invalid_argument(quoted + " is longer than 31 characters");
    }
    if (name.find_first_of(":\\/?*[]") != std::string_view::npos) {
        throw std::invalid_argument(quoted + " holds one of : \\ / ? * [ ]");
    }
}

// "_x" then four hex digits and "_": how the format escapes a character in
// a text (the library writes control characters so), which a reader would
// decode if such a text were written as it stands.
bool EscapeAt(std::string_view text, std::size_t pos) {
    if (pos + 7 > text.size() || text[pos] != '_' || text[pos + 1] != 'x' || text[pos + 6] != '_') {
        return false;
    }
    for (std::size_t i = pos + 2; i < pos + 6; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    return true;
}

bool PlainAscii(std::string_view text) {
    for (const char c : text) {
        if (c <= 0) {  // NUL or a byte past 0x7F (char is signed here)
            return false;
        }
    }
    return true;
}

}  // namespace

struct XlsxWriter::Library {
    lxw_workbook* workbook = nullptr;
    lxw_worksheet* worksheet = nullptr;

    ~Library() {
        if (workbook != nullptr) {
            lxw_workbook_free(workbook);
        }
    }
};

XlsxWriter::XlsxWriter(std::filesystem::path target, std::string_view sheetName)
    : target_(std::move(target)) {
    CheckSheetName(sheetName);
    std::filesystem::path folder = target_.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    // The name is reserved here, so a folder that refuses new files fails
    // before any cell is written; the library reopens it when it closes.
    std::string pattern = (folder / ("." + target_.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        fail("cannot create a file in " + folder.string() + ": " + ErrnoText());
    }
    ::close(fd);
    temporary_ = name.data();

    // The finished file gets the old target's permissions, or the usual ones
    // for a new file rather than mkstemp's owner-only mode.
    struct stat old {};
    if (::stat(target_.c_str(), &old) == 0) {
        mode_ = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode_ = 0666 & ~mask;
    }

    lib_ = std::make_unique<Library>();
    // The sheet's XML waits in an unnamed file in the target's folder, not
    // in /tmp, which may be memory or too small for a million rows.
    tmpdir_ = folder.string();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    options.tmpdir = tmpdir_.data();
    lib_->workbook = workbook_new_opt(temporary_.c_str(), &options);
    if (lib_->workbook == nullptr) {
        discard();
        fail("cannot start the workbook");
    }
    const std::string sheet(sheetName);
    lib_->worksheet = workbook_add_worksheet(lib_->workbook, sheet.c_str());
    if (lib_->worksheet == nullptr) {
        discard();
        fail("cannot add the worksheet \"" + sheet + "\"");
    }
}

XlsxWriter::~XlsxWriter() {
    if (!committed_) {
        discard();
    }
}

void XlsxWriter::setCell(int row, int column, std::string_view text,
                         std::optional<std::uint32_t> fillRgb) {
    if (!lib_) {
        fail("the writer is already closed");
    }
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns) {
        throw std::out_of_range("row " + std::to_string(row) + ", column " +
                                std::to_string(column) + " is outside the " +
                                std::to_string(kMaxRows) + " rows and " +
                                std::to_string(kMaxColumns) + " columns of a worksheet");
    }
    if (row < lastRow_ || (row == lastRow_ && column <= lastColumn_)) {
        throw std::logic_error("cells must be written row by row, left to right");
    }
    lxw_format* format = nullptr;
    if (fillRgb) {
        const std::uint32_t rgb = *fillRgb & 0xFFFFFF;
        auto it = formats_.find(rgb);
        if (it == formats_.end()) {
            lxw_format* f = workbook_add_format(lib_->workbook);
            if (f == nullptr) {
                fail("cannot add a cell format");
            }
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, rgb);
            it = formats_.emplace(rgb, f).first;
        }
        format = static_cast<lxw_format*>(it->second);
    }
    lastRow_ = row;
    lastColumn_ = column;
    if (text.empty()) {
        if (format == nullptr) {
            return;
        }
        const lxw_error error = worksheet_write_blank(lib_->worksheet, static_cast<lxw_row_t>(row),
                                                      static_cast<lxw_col_t>(column), format);
        if (error != LXW_NO_ERROR) {
            fail(lxw_strerror(error));
        }
        return;
    }
    if (text.size() <= kMaxTextUnits && PlainAscii(text) &&
        text.find("_x") == std::string_view::npos) {
        buffer_.assign(text);
    } else {
        // Valid UTF-8 without NUL, as the XML needs, cut at the cell limit;
        // a literal escape sequence gets its "_" escaped ("_x005F_").
        buffer_.clear();
        std::size_t units = 0;
        for (std::size_t pos = 0; pos < text.size();) {
            std::size_t length = 0;
            char32_t c = DecodeUtf8(text, pos, length);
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
                buffer_ += "_x005F";
            }
            if (c == 0xFFFD) {
                buffer_ += "\xEF\xBF\xBD";
            } else {
                buffer_.append(text.substr(pos, length));
            }
            pos += length;
        }
    }
    const lxw_error error =
        worksheet_write_string(lib_->worksheet, static_cast<lxw_row_t>(row),
                               static_cast<lxw_col_t>(column), buffer_.c_str(), format);
    if (error != LXW_NO_ERROR) {
        fail(lxw_strerror(error));
    }
}

void XlsxWriter::commit() {
    if (!lib_) {
        fail("the writer is already closed");
    }
    // The library does not check its writes to the sheet's XML file: a full
    // disk there would give a truncated sheet in a file reported as
    // complete. Every row but the last is in that file by now.
    if (std::FILE* xml = lib_->worksheet->optimize_tmpfile) {
        if (std::fflush(xml) != 0 || std::ferror(xml) != 0) {
            const std::string why = ErrnoText();
            discard();
            fail("cannot write the worksheet: " + why);
        }
    }
    // workbook_close frees the workbook whatever it returns.
    lxw_workbook* workbook = lib_->workbook;
    lib_->workbook = nullptr;
    lib_.reset();
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR) {
        const std::string why = error == LXW_ERROR_CREATING_XLSX_FILE ||
                                        error == LXW_ERROR_CREATING_TMPFILE ||
                                        error == LXW_ERROR_ZIP_FILE_OPERATION
                                    ? std::string(lxw_strerror(error)) + " (" + ErrnoText() + ")"
                                    : std::string(lxw_strerror(error));
        discard();
        fail("cannot write: " + why);
    }
    // On disk before it replaces the target, as the .xls writer does.
    const int fd = ::open(temporary_.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const std::string syncWhy = ErrnoText();
    if (fd >= 0) {
        ::close(fd);
    }
    if (!synced) {
        discard();
        fail("cannot write: " + syncWhy);
    }
    if (::chmod(temporary_.c_str(), static_cast<mode_t>(mode_)) != 0) {
        const std::string why = ErrnoText();
        discard();
        fail("cannot set the permissions of " + temporary_.string() + ": " + why);
    }
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const std::string why = ErrnoText();
        discard();
        fail("cannot replace the file: " + why);
    }
    committed_ = true;
}

void XlsxWriter::fail(const std::string& problem) const {
    throw std::runtime_error(target_.string() + ": " + problem);
}

void XlsxWriter::discard() noexcept {
    lib_.reset();
    if (!temporary_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

}  // namespace velmora
