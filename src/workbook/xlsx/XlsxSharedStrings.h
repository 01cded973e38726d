#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "workbook/SheetData.h"
#include "workbook/xlsx/XmlScanner.h"

namespace velmora::xlsx {

// After the Start of a string item (<si>, <is>): appends its text up to the
// item's End: plain text, or rich-text runs joined; phonetic runs (<rPh>)
// left out; _xHHHH_ escapes decoded.
void readStringItem(XmlScanner& scanner, std::string& out);

// The shared-string table: the pool id of each item, in table order.
std::vector<std::uint32_t> readSharedStrings(XmlScanner& scanner, StringPool& pool);

}  // namespace velmora::xlsx
