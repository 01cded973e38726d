#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "workbook/SheetData.h"
#include "workbook/xlsx/XmlScanner.h"

namespace velmora::xlsx {

// What the cells of every worksheet refer to.
struct SheetContext {
    const std::vector<std::uint32_t>* sharedStrings = nullptr;  // pool ids
    const std::vector<SheetData::Kind>* formatKinds = nullptr;  // by cellXfs index
    StringPool* strings = nullptr;
    bool date1904 = false;
};

// Every column of the grid is kept: the command line reads whole worksheets
// (the windows' import reads A..AZ of them).
constexpr std::uint16_t kColumnsKept = 16384;
constexpr std::uint32_t kMaxRows = 1048576;

// Reads a worksheet part: its cells and merged areas.
std::shared_ptr<SheetData> readWorksheet(XmlScanner& scanner, const SheetContext& context);

// "A1" as 0-based row and column; nullopt when not a cell reference inside
// the 1,048,576 x 16,384 grid.
struct CellRef {
    std::uint32_t row;
    std::uint32_t column;
};
std::optional<CellRef> parseCellRef(std::string_view text);

// The BIFF error code of an error text ("#DIV/0!" gives 0x07), nullopt for
// a text that names no error.
std::optional<std::uint8_t> errorCode(std::string_view text);

// An ISO 8601 date and time ("2024-02-29T13:45:00", "2024-02-29",
// "13:45:00") as a serial day count in the workbook's date system.
std::optional<double> isoDateSerial(std::string_view text, bool date1904);

}  // namespace velmora::xlsx
