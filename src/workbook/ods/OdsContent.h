#pragma once

#include <string>

#include "workbook/WorkbookData.h"
#include "workbook/ods/XmlScanner.h"

namespace velmora::ods {

// Reads the tables of an OpenDocument spreadsheet's content part (the XML of
// content.xml, from `source`) into a workbook: tables in document order,
// hidden ones kept; cell values as the same kinds the .xls reader gives;
// merged areas from spanned cells. Failures are ErreurClasseur naming the
// file (label) and the part.
WorkbookData readContent(ByteSource& source, const std::string& label, const std::string& part);

}  // namespace velmora::ods
