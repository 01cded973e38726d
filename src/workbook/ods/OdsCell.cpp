/*
 * Turns what a table:table-cell element states into one typed value. valueTypeOf maps the
 * office:value-type text to ValueType, and cellValue walks an ordered chain of cases over the
 * resulting CellFacts; the first case that fits decides the kind. Error, date, duration and
 * truth-value readings come before the plain numeric ones, so a float's style can recast it. Text
 * comes last, from office:string-value or the joined paragraphs.
 */
#include "workbook/ods/OdsCell.h"

#include "workbook/ods/OdsValues.h"

namespace velmora::ods {

// Each match is exact and case-sensitive on the attribute's text.
ValueType valueTypeOf(std::string_view v) {
    if (v == "float") {
        return ValueType::Float;
    }
    if (v == "string") {
        return ValueType::String;
    }
    if (v == "percentage") {
        return ValueType::Percentage;
    }
    if (v == "currency") {
        return ValueType::Currency;
    }
    if (v == "date") {
        return ValueType::Date;
    }
    if (v == "time") {
        return ValueType::Time;
    }
    if (v == "boolean") {
        return ValueType::Boolean;
    }
    // A missing attribute or "void" means no value. Any unlisted type becomes Other, which
    // cellValue reads as text when the cell has paragraphs and as nothing otherwise.
    return v.empty() || v == "void" ? ValueType::None : ValueType::Other;
}

CellValue cellValue(const CellFacts& f, std::string_view stringValue, std::string_view text,
                    bool date1904) {
    CellValue v;
    v.present = true;
    const auto number = [&](SheetData::Kind kind, double value) {
        v.kind = kind;
        v.number = value;
    };
    const auto flag = [&](SheetData::Kind kind, std::uint8_t small) {
        v.kind = kind;
        v.small = small;
    };
    const bool numeric = f.type == ValueType::Float || f.type == ValueType::Percentage ||
                         f.type == ValueType::Currency;
    // Only Float takes a style's date or truth-value reading; Percentage and Currency under such
    // styles stay numbers.
    const bool isFloat = f.type == ValueType::Float && f.hasNumber;
    if (f.calcError) {
        flag(SheetData::Kind::Error, *errorCode(text, true));
    } else if (const auto code = f.hasFormula ? errorCode(text, false) : std::nullopt;
               code && f.paragraphs == 1 &&
               (f.type == ValueType::None || f.type == ValueType::String ||
                (numeric && f.hasNumber && f.number == 0))) {
        // Other programs store a formula's error as its text, over a zero.
        flag(SheetData::Kind::Error, *code);
    } else if (isFloat && f.styleKind == StyleKind::Date) {
        // Days since the document's null date, as a date value counts them.
        number(SheetData::Kind::Date,
               serialOfDate(date1904 ? f.number + kDays1904 : f.number, date1904));
    } else if (f.hasNumber && f.styleKind == StyleKind::Duration &&
               (f.type == ValueType::Float || f.type == ValueType::Time)) {
        // A time-typed value under a duration style keeps its day count unchanged, as a float
        // does.
        number(SheetData::Kind::Duration, f.number);
    } else if (isFloat && (f.styleKind == StyleKind::Boolean || f.calcBoolean)) {
        // Any non-zero number is true, so 2.5 gives 1.
        flag(SheetData::Kind::Boolean, f.number != 0 ? 1 : 0);
    } else if (numeric && f.hasNumber) {
        // Either the currency type or a currency style gives Currency, so a float 3 under a
        // currency style becomes Currency 3.
        number(f.type == ValueType::Currency || f.styleKind == StyleKind::Currency
                   ? SheetData::Kind::Currency
                   : SheetData::Kind::Number,
               f.number);
    } else if (f.type == ValueType::Date && f.hasNumber) {
        // office:date-value is already counted from 1899-12-30, so only the book's date system is
        // applied, not the null-date shift used for date-styled floats.
        number(SheetData::Kind::Date, serialOfDate(f.number, date1904));
    } else if (f.type == ValueType::Time && f.hasNumber) {
        // A time before midnight is no day: below 0 a serial names a date.
        number(f.number < 0 ? SheetData::Kind::Number : SheetData::Kind::Date, f.number);
    } else if (f.type == ValueType::Boolean) {
        flag(SheetData::Kind::Boolean, f.boolean ? 1 : 0);
    } else if (f.type == ValueType::String && f.hasStringValue) {
        // The text views the caller's buffer, so the result is only usable while stringValue
        // lives.
        v.text = stringValue;
    } else if (f.paragraphs > 0) {
        // An empty text:p still counts, giving an empty text value rather than no value.
        v.text = text;
    } else {
        // With no value, number or paragraph the cell is empty, and endCell stores nothing for it.
        v.present = false;
    }
    return v;
}

}  // namespace velmora::ods
