#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "workbook/WorkbookData.h"

namespace velmora {

// The formats the workbook layer reads. The format of a file is decided by
// its content, never by its name.
enum class FormatClasseur { Xls, Xlsx, Ods, Csv };

// Opens any readable workbook or table: an OLE2 compound file is an .xls
// workbook, a ZIP archive holding xl/workbook.xml an .xlsx/.xlsm workbook, a
// ZIP archive whose mimetype is the OpenDocument spreadsheet type an .ods
// workbook, other text a CSV table (one worksheet). Every failure is an
// ErreurClasseur whose message names the file and the problem.
class WorkbookReader {
public:
    static std::shared_ptr<const WorkbookData> readFile(const std::string& path);
    // label names the data in error messages.
    static std::shared_ptr<const WorkbookData> readMemory(const std::uint8_t* data,
                                                          std::size_t size,
                                                          const std::string& label);
    // The format of the bytes; throws ErreurClasseur when they are none of
    // the readable formats (label names them in the message).
    static FormatClasseur detect(const std::uint8_t* data, std::size_t size,
                                 const std::string& label);
};

}  // namespace velmora
