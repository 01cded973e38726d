#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "workbook/SheetData.h"
#include "workbook/ods/OdsStyles.h"

namespace velmora::ods {

// office:value-type.
enum class ValueType : std::uint8_t {
    None,
    Float,
    Percentage,
    Currency,
    Date,
    Time,
    Boolean,
    String,
    Other
};
ValueType valueTypeOf(std::string_view v);

// What a table:table-cell element says about its value.
struct CellFacts {
    ValueType type = ValueType::None;
    // office:value, office:date-value (days since 1899-12-30) or
    // office:time-value (days), parsed as the type asks.
    bool hasNumber = false;
    double number = 0;
    bool boolean = false;  // office:boolean-value
    bool hasFormula = false;
    bool calcError = false;    // calcext:value-type="error"
    bool calcBoolean = false;  // calcext:value-type="boolean": a formula's truth value
    bool hasStringValue = false;
    StyleKind styleKind = StyleKind::Number;  // of the cell's style, for floats and times
    std::size_t paragraphs = 0;               // text:p and text:h
};

// The value a cell holds, as the kinds the .xls reader gives.
struct CellValue {
    bool present = false;
    SheetData::Kind kind = SheetData::Kind::Text;
    std::uint8_t small = 0;  // truth value or error code
    double number = 0;
    std::string_view text;  // Text: the cell's text
};

// stringValue is office:string-value, text the paragraphs joined by line
// breaks; the result's text views one of them.
CellValue cellValue(const CellFacts& facts, std::string_view stringValue, std::string_view text,
                    bool date1904);

}  // namespace velmora::ods
