#include "workbook/NumberFormats.h"

#include <string>

namespace velmora {

NumberKind builtinFormatKind(int index) {
    if (index == 46) {
        return NumberKind::Duration;  // [h]:mm:ss
    }
    if ((index >= 14 && index <= 22) || (index >= 45 && index <= 47) ||
        (index >= 27 && index <= 36) || (index >= 50 && index <= 58)) {
        return NumberKind::Date;
    }
    // $#,##0 family and the accounting formats that show the symbol.
    if ((index >= 5 && index <= 8) || index == 42 || index == 44) {
        return NumberKind::Currency;
    }
    return NumberKind::Number;
}

namespace {

bool showsCurrency(std::string_view code) {
    for (std::string_view symbol : {"\u20AC", "\u00A3", "\u00A5"}) {
        if (code.find(symbol) != std::string_view::npos) {
            return true;
        }
    }
    for (std::size_t i = code.find('$'); i != std::string_view::npos; i = code.find('$', i + 1)) {
        // "[$-40C]" only names a locale; "[$€-40C]" or a bare $ shows a symbol.
        const bool localeTag = i > 0 && code[i - 1] == '[' && i + 1 < code.size() &&
                               (code[i + 1] == '-' || code[i + 1] == ']');
        if (!localeTag) {
            return true;
        }
    }
    return false;
}

}  // namespace

NumberKind formatCodeKind(std::string_view code) {
    if (code == "General" || code == "GENERAL" || code == "general" || code == "@") {
        return NumberKind::Number;
    }
    int dateCodes = 0;
    int digitCodes = 0;
    bool elapsed = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') {
            const std::size_t end = code.find('"', i + 1);
            if (end == std::string_view::npos) {
                break;
            }
            i = end;
        } else if (c == '[') {
            const std::size_t end = code.find(']', i + 1);
            if (end == std::string_view::npos) {
                break;
            }
            // [h], [hh], [mm], [ss]...: hours, minutes or seconds counted
            // past their day, hour or minute. Colours, conditions and
            // locales ([Red], [>100], [$-40C]) are something else.
            const std::string_view inside = code.substr(i + 1, end - i - 1);
            const char first = inside.empty() ? '\0' : static_cast<char>(inside[0] | 0x20);
            if ((first == 'h' || first == 'm' || first == 's') &&
                inside.find_first_not_of(std::string_view(&inside[0], 1)) ==
                    std::string_view::npos) {
                elapsed = true;
                ++dateCodes;
            }
            i = end;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;  // the next character is shown or padded, not interpreted
        } else if (c == 'y' || c == 'Y' || c == 'm' || c == 'M' || c == 'd' || c == 'D' ||
                   c == 'h' || c == 'H' || c == 's' || c == 'S') {
            ++dateCodes;
        } else if (c == '0' || c == '#' || c == '?') {
            ++digitCodes;
        }
    }
    if (dateCodes > digitCodes) {
        return elapsed ? NumberKind::Duration : NumberKind::Date;
    }
    return showsCurrency(code) ? NumberKind::Currency : NumberKind::Number;
}

}  // namespace velmora

namespace velmora {

NumberKind cellFormatKind(int index, const std::string_view* code) {
    NumberKind kind = builtinFormatKind(index);
    // Ids 0-22 and 37-49 have one meaning in every locale; the others below
    // 164 are reserved or locale-specific, and a code stored for one of
    // them is what the writer meant ("m/d" under id 59, say).
    const bool fixed = index <= 22 || (index >= 37 && index <= 49);
    if (code != nullptr && index < 164 && !fixed) {
        return formatCodeKind(*code);
    }
    if (code != nullptr) {
        const NumberKind byCode = formatCodeKind(*code);
        if (index >= 164 || (kind == NumberKind::Number && byCode == NumberKind::Currency)) {
            kind = byCode;
        }
    }
    return kind;
}

}  // namespace velmora
