#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "workbook/ZipArchive.h"

namespace velmora::xlsx {

// One relationship of a package part, its target resolved to a ZIP member
// name ("xl/worksheets/sheet1.xml").
struct Relationship {
    std::string id;
    std::string type;  // the last segment of the type URI: "worksheet", "styles"...
    std::string target;
};

// The relationships of a part (empty when it has none).
std::vector<Relationship> readRelationships(const ZipArchive& zip, const std::string& part);

// The workbook part a package names as its main document ("xl/workbook.xml"
// in nearly every file; some writers put it elsewhere), or "" when the
// package holds no spreadsheet.
std::string findWorkbookPart(const ZipArchive& zip);

struct SheetEntry {
    std::string name;
    bool hidden = false;
    std::string relationshipId;
};

struct WorkbookPart {
    bool date1904 = false;
    std::vector<SheetEntry> sheets;  // workbook order
};

WorkbookPart readWorkbookPart(const ZipArchive& zip, const std::string& part);

}  // namespace velmora::xlsx
