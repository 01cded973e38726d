#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace velmora::ods {

// What a cell's data style makes of a float value, as the .xls reader's
// number formats do: a date, a duration (a time style whose hours run past
// 24, number:truncate-on-overflow="false"), a currency amount, a truth value
// or a number.
enum class StyleKind : std::uint8_t { Number, Date, Duration, Currency, Boolean };

// The styles of an OpenDocument spreadsheet that matter to its values: data
// styles (number:*-style, with the style:map that picks the section for a
// positive value), cell styles and their parents, and the table styles that
// hide a table.
class OdsStyles {
public:
    void addDataStyle(std::string_view name, StyleKind kind, bool textStyle);
    // The first style:map of a data style names the style a number uses.
    void addDataStyleMap(std::string_view name, std::string_view target);
    // A number style whose literal text shows a currency symbol ($, €, £,
    // ¥) is a currency format, as the .xls reader reads a format code.
    void noteStyleText(std::string_view name, std::string_view text);
    void addCellStyle(std::string_view name, std::string_view parent, std::string_view dataStyle);
    void hideTableStyle(std::string_view name) { hiddenTables_.emplace(name); }

    bool hidesTable(const std::string& tableStyle) const {
        return hiddenTables_.count(tableStyle) != 0;
    }
    // The kind of a float value shown with the cell style of that name;
    // Number when the style or its data style is unknown.
    StyleKind kindOfCellStyle(std::string_view name);

private:
    struct DataStyle {
        StyleKind kind = StyleKind::Number;
        bool text = false;  // number:text-style: its kind comes from its map
        std::string map;
    };
    struct CellStyle {
        std::string parent;
        std::string dataStyle;
    };
    StyleKind kindOfDataStyle(const std::string& name) const;

    std::unordered_map<std::string, DataStyle> dataStyles_;
    std::unordered_map<std::string, CellStyle> cellStyles_;
    std::unordered_set<std::string> hiddenTables_;
    std::unordered_map<std::string, StyleKind> resolved_;
    std::string lastName_;
    StyleKind lastKind_ = StyleKind::Number;
    bool haveLast_ = false;
};

}  // namespace velmora::ods
