#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora::ods {

// Days from 1899-12-30 to 1904-01-01: the origin of the 1904 date system.
constexpr double kDays1904 = 1462.0;

// A number attribute (office:value): decimal or scientific notation, blanks
// around it and a leading '+' allowed. Empty when it is not a number.
std::optional<double> parseNumber(std::string_view text);

// An ISO date or date and time (office:date-value: 2024-03-01,
// 2024-03-01T13:45:00.5, a time zone suffix ignored) as days and fraction
// since 1899-12-30 on the proleptic Gregorian calendar. Empty when malformed.
std::optional<double> parseIsoDate(std::string_view text);

// The serial of a date in the workbook's date system: days since 1899-12-30
// (dateDays, as parseIsoDate gives) in the 1900 system, days since
// 1904-01-01 with date1904. The days before the system's first day get
// serials below 0, -1 being the day before it (1899-12-31 or 1903-12-31).
double serialOfDate(double dateDays, bool date1904);

// An ISO 8601 duration (office:time-value: PT12H30M00S, -PT1H, P1DT2H,
// PT0.5S) in days. Years and months (other than zero) have no length in
// days and are refused. Empty when malformed.
std::optional<double> parseDuration(std::string_view text);

// The error code (as in Valeur::codeErreur) of an error's displayed text:
// "#DIV/0!", "#N/A", ..., and LibreOffice's own "Err:NNN" texts mapped to the
// nearest error value. Empty for a text that names no error.
std::optional<std::uint8_t> errorCode(std::string_view text, bool acceptOtherTexts);

}  // namespace velmora::ods
