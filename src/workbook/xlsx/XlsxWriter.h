#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/FichierVoisin.h"
#include "workbook/xlsx/PieceQueue.h"

namespace velmora {

// Writes a workbook of worksheets of text cells with solid background fills
// as an .xlsx file. The package is a ZIP built by libzip; the sheets' XML is
// made row by row on a thread of the writer's own while the calling thread
// deflates the XML made before it (with ISA-L) and libzip packs it. A few
// pieces of about kPieceBytes wait between the two, so
// memory stays flat whatever the sheet's size and nothing waits in a
// temporary file: write() asks for each row in turn, from the top, sheet
// after sheet.
//
// The file is built beside the target and renamed over it once complete:
// until then the target is untouched, and whatever fails, nothing is left
// behind. Failures throw std::runtime_error naming the target and the
// problem; an exception thrown while giving a row's cells comes out of
// write() as it was thrown.
//
// Texts are UTF-8; bytes that are not valid UTF-8, and NUL, are written as
// U+FFFD. A text longer than kMaxTextUnits UTF-16 units (the most a cell
// holds) is cut to its first kMaxTextUnits units, never inside a character;
// truncatedTexts() counts such cells. Characters XML cannot carry (control
// characters other than tab and line feed, U+FFFE, U+FFFF) go out escaped
// as _xHHHH_, which spreadsheet applications decode, so a literal "_xHHHH_"
// in a text is escaped too, as "_x005F_xHHHH_".
class XlsxWriter {
public:
    static constexpr int kMaxRows = 1048576;
    static constexpr int kMaxColumns = 16384;
    static constexpr std::size_t kMaxTextUnits = 32767;

    // The cells of one row, given left to right.
    class Row {
    public:
        // Cell `column` (0-based) of the row. `fillRgb` is a solid fill as
        // 0xRRGGBB. An empty text with a fill writes a blank cell with the
        // fill; an empty text without one writes nothing. Throws
        // std::out_of_range past the format's columns and std::logic_error
        // for a cell left of the previous one.
        void setCell(int column, std::string_view text, std::optional<std::uint32_t> fillRgb);

    private:
        friend class XlsxWriter;
        explicit Row(XlsxWriter& writer) : writer_(writer) {}
        XlsxWriter& writer_;
        int row_ = 0;
        int lastColumn_ = -1;
    };
    // Gives row `row`'s cells (none leaves the row out). Called on the
    // writer's own thread while write() waits, so it must not touch what
    // belongs to the calling thread only (windows); what it throws comes out
    // of write() as it was thrown.
    using RowSource = std::function<void(int row, Row& cells)>;
    // Called on the thread that called write(), with row + 1 for each row of
    // the sheet in turn, as its XML goes to the compressor.
    using RowProgress = std::function<void(int rowsDone)>;
    // One worksheet's rows, 0 to rowCount - 1.
    struct Sheet {
        int rowCount = 0;
        RowSource source;
        RowProgress progress;
    };
    // About how many bytes of XML the writer's thread makes before it hands
    // them to the compressor; at most kQueuedPieces of them wait.
    static constexpr std::size_t kPieceBytes = 1 << 20;
    static constexpr std::size_t kQueuedPieces = 3;
    static constexpr std::size_t kMaxSheets = 10000;
    // The characters a worksheet's name may not hold.
    static constexpr std::string_view kForbiddenInSheetNames = ":\\/?*[]";

    // Reserves the temporary file, so a folder that refuses new files fails
    // here. Throws std::invalid_argument for a sheet name the format refuses
    // (empty, longer than 31 characters, holding one of : \ / ? * [ ] or a
    // character XML cannot carry, the same as another's but for letter
    // case), for no sheet or more than
    // kMaxSheets.
    XlsxWriter(std::filesystem::path target, std::string_view sheetName);
    XlsxWriter(std::filesystem::path target, std::vector<std::string> sheetNames);
    ~XlsxWriter();
    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;

    // Writes rows 0 to rowCount - 1, each from `source`, and puts the
    // finished file in place of the target. Once only; throws
    // std::out_of_range for a rowCount past the format's rows.
    void write(int rowCount, const RowSource& source);
    // The same for every worksheet, one Sheet for each name, in order.
    void write(const std::vector<Sheet>& sheets);

    std::size_t truncatedTexts() const { return truncatedTexts_; }

private:
    struct Part;

    [[noreturn]] void fail(Cause problem) const;
    void discard() noexcept;
    // Fills `piece` with the next rows of the sheet being made, about
    // kPieceBytes of them, and the sheet's end after its last row; then goes
    // on to the next sheet. False once the last sheet is complete. Runs on
    // the writer's own thread.
    bool moreSheet(PieceQueue::Piece& piece);
    std::string styles() const;
    int styleOf(std::uint32_t rgb);
    void appendText(std::string_view text);

    std::filesystem::path target_;
    std::unique_ptr<RemplacementFichier> remplacement_;
    std::vector<std::string> sheetNames_;
    bool written_ = false;

    // The sheet being made, on the writer's own thread.
    const std::vector<Sheet>* sheets_ = nullptr;
    std::size_t sheet_ = 0;
    int nextRow_ = 0;
    bool begun_ = false;
    std::uint32_t sheetCrc_ = 0;  // of its XML so far
    std::string* out_ = nullptr;
    std::string rowNumber_;                 // of the row being made, in decimal
    std::vector<std::string> columnNames_;  // "A", "B", ... as far as needed
    std::vector<std::uint32_t> fills_;      // fill RGBs, style i + 1 for fills_[i]
    std::size_t truncatedTexts_ = 0;
    // Started when libzip reads the first sheet; last, so that it stops
    // before what it uses goes.
    std::unique_ptr<PieceQueue> pieces_;
};

}  // namespace velmora
