#pragma once

#include <vector>

#include "workbook/SheetData.h"
#include "workbook/ZipArchive.h"

namespace velmora::xlsx {

// The kind (Number, Date or Currency) a number takes in each cell format of
// styles.xml (cellXfs, indexed by a cell's s attribute), decided from its
// number format as for an .xls workbook's XF records.
std::vector<SheetData::Kind> readCellFormatKinds(const ZipArchive& zip, const std::string& part);

}  // namespace velmora::xlsx
