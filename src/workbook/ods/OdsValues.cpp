#include "workbook/ods/OdsValues.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace velmora::ods {
namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() &&
           (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// Reads exactly `width` digits (or, with width 0, one or more) at s[i].
bool digits(std::string_view s, std::size_t& i, std::size_t width, long long& out) {
    const std::size_t start = i;
    out = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && (width == 0 || i - start < width)) {
        if (out > 100000000000LL) {
            return false;
        }
        out = out * 10 + (s[i] - '0');
        ++i;
    }
    return width == 0 ? i > start : i - start == width;
}

// Days of a proleptic Gregorian date from 1970-01-01.
long long daysFromCivil(long long y, long long m, long long d) {
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool leap(long long y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The most frequent numbers, 29, -3 or 10.25 (at most 15 digits, digits on
// both sides of a point), worked out as from_chars would but faster: the
// digits as an integer below 2^53 divided by a power of ten up to 10^15,
// both exact, so the one rounding of the division gives the double nearest
// the decimal, as from_chars does. Empty for any other form.
std::optional<double> simpleDecimal(std::string_view text) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::size_t i = text.front() == '-' ? 1 : 0;
    std::uint64_t mantissa = 0;
    std::size_t digits = 0;
    std::size_t decimals = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            ++digits;
            decimals += point ? 1 : 0;
        } else if (c == '.' && !point && digits > 0) {
            point = true;
        } else {
            return std::nullopt;
        }
        if (digits > 15) {
            return std::nullopt;
        }
    }
    if (digits == 0 || (point && decimals == 0)) {
        return std::nullopt;
    }
    const double value = static_cast<double>(mantissa) / kPowers[decimals];
    return text.front() == '-' ? -value : value;
}

}  // namespace

std::optional<double> parseNumber(std::string_view text) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    if (const auto simple = simpleDecimal(text)) {
        return simple;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> parseIsoDate(std::string_view text) {
    text = trim(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    long long year = 0;
    long long month = 0;
    long long day = 0;
    if (!digits(text, i, 0, year) || year > 99999 || i >= text.size() || text[i++] != '-' ||
        !digits(text, i, 2, month) || i >= text.size() || text[i++] != '-' ||
        !digits(text, i, 2, day)) {
        return std::nullopt;
    }
    if (negative) {
        year = -year;
    }
    static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 ||
        day > kMonthDays[month - 1] + (month == 2 && leap(year) ? 1 : 0)) {
        return std::nullopt;
    }
    double seconds = 0;
    if (i < text.size() && text[i] == 'T') {
        ++i;
        long long hour = 0;
        long long minute = 0;
        if (!digits(text, i, 2, hour) || i >= text.size() || text[i++] != ':' ||
            !digits(text, i, 2, minute) || hour > 24 || minute > 59) {
            return std::nullopt;
        }
        seconds = static_cast<double>(hour * 3600 + minute * 60);
        if (i < text.size() && text[i] == ':') {
            ++i;
            const std::size_t start = i;
            while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) {
                ++i;
            }
            const auto s = parseNumber(text.substr(start, i - start));
            if (!s || *s < 0 || *s >= 61) {
                return std::nullopt;
            }
            seconds += *s;
        }
    }
    // A time zone (Z, +01:00, -05:00) does not move a spreadsheet date.
    if (i < text.size()) {
        const char c = text[i];
        if (c != 'Z' && c != '+' && c != '-') {
            return std::nullopt;
        }
    }
    const long long days = daysFromCivil(year, month, day) - daysFromCivil(1899, 12, 30);
    return static_cast<double>(days) + seconds / 86400.0;
}

double serialOfDate(double dateDays, bool date1904) {
    if (date1904) {
        return dateDays - kDays1904;
    }
    // Days since 1899-12-30 are the 1900 serial from 1900-03-01 (day 61)
    // on. Before it the 1900 system counts from 1900-01-01 as day 1 (it holds
    // a 29 February 1900 the OpenDocument calendar has not): one day less
    // gives the date the .ods names. Times of day (day 0) stay as they are.
    // The days before 1900-01-01, which the 1900 system cannot name, count
    // down from -1 (1899-12-31), as WorkbookData::datesBeforeOrigin says.
    if (dateDays >= 2) {
        return dateDays < 61 ? dateDays - 1 : dateDays;
    }
    return dateDays >= 0 && dateDays < 1 ? dateDays : dateDays - 2;
}

std::optional<double> parseDuration(std::string_view text) {
    text = trim(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    if (i >= text.size() || text[i++] != 'P') {
        return std::nullopt;
    }
    double seconds = 0;
    bool inTime = false;
    bool any = false;
    while (i < text.size()) {
        if (text[i] == 'T') {
            if (inTime) {
                return std::nullopt;
            }
            inTime = true;
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) {
            ++i;
        }
        if (i == start || i >= text.size()) {
            return std::nullopt;
        }
        const auto n = parseNumber(text.substr(start, i - start));
        if (!n) {
            return std::nullopt;
        }
        const char unit = text[i++];
        any = true;
        if (!inTime && unit == 'D') {
            seconds += *n * 86400.0;
        } else if (!inTime && (unit == 'Y' || unit == 'M')) {
            if (*n != 0) {
                return std::nullopt;
            }
        } else if (inTime && unit == 'H') {
            seconds += *n * 3600.0;
        } else if (inTime && unit == 'M') {
            seconds += *n * 60.0;
        } else if (inTime && unit == 'S') {
            seconds += *n;
        } else {
            return std::nullopt;
        }
    }
    if (!any || !std::isfinite(seconds)) {
        return std::nullopt;
    }
    return (negative ? -seconds : seconds) / 86400.0;
}

std::optional<std::uint8_t> errorCode(std::string_view text, bool acceptOtherTexts) {
    struct Known {
        std::string_view text;
        std::uint8_t code;
    };
    static constexpr Known kKnown[] = {
        {"#NULL!", 0x00}, {"#DIV/0!", 0x07}, {"#VALUE!", 0x0F}, {"#REF!", 0x17},
        {"#NAME?", 0x1D}, {"#NUM!", 0x24},   {"#N/A", 0x2A},
    };
    const std::string_view t = trim(text);
    for (const Known& k : kKnown) {
        if (t == k.text) {
            return k.code;
        }
    }
    if (!acceptOtherTexts) {
        return std::nullopt;
    }
    // LibreOffice's own codes: 503 is an invalid floating-point result,
    // 532 a division by zero; the rest are invalid arguments or values.
    if (t == "Err:503") {
        return std::uint8_t{0x24};
    }
    if (t == "Err:532") {
        return std::uint8_t{0x07};
    }
    return std::uint8_t{0x0F};
}

}  // namespace velmora::ods
