#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Writes a workbook of one worksheet of text cells with solid background
// fills as an .xlsx file, through libxlsxwriter in constant-memory mode: the
// cells go straight to a temporary file, so memory stays flat whatever the
// sheet's size, but they must come row by row from the top and, within a
// row, from left to right.
//
// The file is built beside the target and renamed over it by commit(): until
// then the target is untouched, and a writer destroyed without commit()
// removes what it wrote. Failures throw std::runtime_error naming the target
// and the problem.
//
// Texts are UTF-8; bytes that are not valid UTF-8, and NUL, are written as
// U+FFFD. A text longer than kMaxTextUnits UTF-16 units (the most a cell
// holds) is cut to its first kMaxTextUnits units, never inside a character;
// truncatedTexts() counts such cells. Control characters go out escaped as
// _xHHHH_ (the library's doing, which spreadsheet applications decode), so a
// literal "_xHHHH_" in a text is escaped too, as "_x005F_xHHHH_".
class XlsxWriter {
public:
    static constexpr int kMaxRows = 1048576;
    static constexpr int kMaxColumns = 16384;
    static constexpr std::size_t kMaxTextUnits = 32767;

    // Throws std::invalid_argument for a sheet name the format refuses (empty,
    // longer than 31 characters, holding one of : \ / ? * [ ]).
    XlsxWriter(std::filesystem::path target, std::string_view sheetName);
    ~XlsxWriter();
    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;

    // Cell (row, column), both 0-based. `fillRgb` is a solid fill as
    // 0xRRGGBB. An empty text with a fill writes a blank cell with the fill;
    // an empty text without one writes nothing. Throws std::out_of_range past
    // the format's limits and std::logic_error for a cell that does not come
    // after the previous one.
    void setCell(int row, int column, std::string_view text, std::optional<std::uint32_t> fillRgb);

    // Completes the file and puts it in place of the target.
    void commit();

    std::size_t truncatedTexts() const { return truncatedTexts_; }
    const std::filesystem::path& temporaryPath() const { return temporary_; }

private:
    struct Library;

    [[noreturn]] void fail(const std::string& problem) const;
    void discard() noexcept;

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    unsigned mode_ = 0644;
    std::unique_ptr<Library> lib_;
    std::map<std::uint32_t, void*> formats_;  // fill RGB -> lxw_format*, owned by the workbook
    std::string buffer_;                      // the current text, NUL-terminated for the library
    std::string tmpdir_;                      // kept alive for the library
    int lastRow_ = -1;
    int lastColumn_ = -1;
    std::size_t truncatedTexts_ = 0;
    bool committed_ = false;
};

}  // namespace velmora
