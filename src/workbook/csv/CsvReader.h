#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "workbook/WorkbookData.h"

namespace velmora {

// How a CSV file is read; empty / Auto means detected from the content.
struct OptionsCsv {
    enum class Encodage { Auto, Utf8, Utf16, Windows1252 };
    char separateur = 0;  // 0: detected (comma, semicolon or tab)
    Encodage encodage = Encodage::Auto;
};

// Reads a CSV table held in memory as a workbook of one worksheet whose cells
// are all texts. Every failure is an ErreurClasseur whose message names the
// file (label) and the problem.
class CsvReader {
public:
    static std::shared_ptr<const WorkbookData> readMemory(const std::uint8_t* data,
                                                          std::size_t size,
                                                          const std::string& label,
                                                          const OptionsCsv& options);
};

}  // namespace velmora
