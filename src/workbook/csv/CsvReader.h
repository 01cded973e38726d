#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "workbook/WorkbookData.h"
#include "workbook/csv/CsvRecords.h"

namespace velmora {

class FichierEnMemoire;

// How a CSV file is read; empty / Auto means detected from the content.
struct OptionsCsv {
    enum class Encodage { Auto, Utf8, Utf16, Windows1252 };
    char separateur = 0;  // 0: detected (comma, semicolon or tab)
    Encodage encodage = Encodage::Auto;
};

// Reads CSV tables: RFC 4180 quoting, CRLF, LF or lone CR line breaks; the
// separator (comma, semicolon or tab) guessed from the first lines; UTF-8
// with or without a byte-order mark, UTF-16 with its mark (the tab-separated
// "Unicode text" export), else Windows-1252 when the bytes are not UTF-8.
// Binary data (NUL bytes without a UTF-16 mark, known binary signatures) is
// refused. Every failure is an ErreurClasseur whose message names the file
// (label) and the problem, with the line for quoting faults.
class CsvReader {
public:
    // A workbook of one worksheet whose cells are all texts (columns past
    // the 16,384th are left out). An empty file is refused: the windows would
    // otherwise show an empty grid with no word of why.
    static std::shared_ptr<const WorkbookData> readMemory(const std::uint8_t* data,
                                                          std::size_t size,
                                                          const std::string& label,
                                                          const OptionsCsv& options);

    // The records of the text, its fields left in place where they can be.
    // `storage` keeps `data` alive and goes into the result; pass nothing when
    // the caller keeps it alive longer than the records. Empty text gives no
    // record.
    static CsvRecords cut(const std::uint8_t* data, std::size_t size, const std::string& label,
                          const OptionsCsv& options, std::shared_ptr<const void> storage = {});

    // The text of a file held in memory, cut; the records keep the file.
    // When the file is mapped, the cut lets its pages go as it passes them
    // (they are mapped again when read), and the records can let them go
    // again (CsvRecords::release).
    static CsvRecords cut(std::shared_ptr<const FichierEnMemoire> file, const std::string& label,
                          const OptionsCsv& options);

    // The file held in memory (mapped where FichierEnMemoire maps files) and
    // cut as above.
    static CsvRecords cutFile(const std::string& path, const OptionsCsv& options);
};

}  // namespace velmora
