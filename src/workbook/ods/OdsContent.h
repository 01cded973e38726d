#pragma once

#include <string>

#include "workbook/WorkbookData.h"
#include "workbook/ods/XmlScanner.h"

namespace velmora::ods {

// Reads the tables of an OpenDocument spreadsheet's content part (the XML of
// content.xml) into a workbook: tables in document order, hidden ones kept;
// cell values as the same kinds the .xls reader gives, floats shown through a
// date, currency or truth-value style of the styles part (styles.xml, when
// given) or of the content part taken as such; merged areas from spanned
// cells. Failures are ErreurClasseur naming the file (label) and the part.
WorkbookData readContent(ByteSource& content, ByteSource* styles, const std::string& label);

}  // namespace velmora::ods
