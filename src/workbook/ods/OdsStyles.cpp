/*
 * Collects data styles, cell styles and hidden table styles as the parser meets them. It answers
 * which kind a float takes under a cell style by climbing the cell style's parents to the first
 * one naming a data style, then following that data style's map chain. Answers are kept in a
 * one-name cache and a per-name map. addDataStyle, addCellStyle and a kind change in noteStyleText
 * empty both caches, so lookups may come between additions.
 */
#include "workbook/ods/OdsStyles.h"

namespace velmora::ods {
namespace {
// Parent chains and maps longer than this only come from damaged files.
constexpr int kMaxChain = 16;
}  // namespace

// Redefining a name replaces its kind and drops its old map, so a style:map that follows belongs
// to the new definition.
void OdsStyles::addDataStyle(std::string_view name, StyleKind kind, bool textStyle) {
    DataStyle& d = dataStyles_[std::string(name)];
    d.kind = kind;
    d.text = textStyle;
    d.map.clear();
    haveLast_ = false;
    resolved_.clear();
}

void OdsStyles::addDataStyleMap(std::string_view name, std::string_view target) {
    const auto it = dataStyles_.find(std::string(name));
    // Only the first map is kept and later ones are ignored; a map for an unknown data style name
    // is ignored as well.
    if (it != dataStyles_.end() && it->second.map.empty()) {
        it->second.map = target;
    }
}

void OdsStyles::noteStyleText(std::string_view name, std::string_view text) {
    // The symbols are searched as UTF-8 bytes. A style already Date, Duration, Boolean or
    // Currency, or a text style, keeps its kind.
    bool currency = text.find('$') != std::string_view::npos;
    for (std::string_view symbol : {"\u20AC", "\u00A3", "\u00A5"}) {
        currency = currency || text.find(symbol) != std::string_view::npos;
    }
    if (!currency) {
        return;
    }
    const auto it = dataStyles_.find(std::string(name));
    if (it != dataStyles_.end() && it->second.kind == StyleKind::Number && !it->second.text) {
        it->second.kind = StyleKind::Currency;
        haveLast_ = false;
        resolved_.clear();
    }
}

void OdsStyles::addCellStyle(std::string_view name, std::string_view parent,
                             std::string_view dataStyle) {
    cellStyles_[std::string(name)] = CellStyle{std::string(parent), std::string(dataStyle)};
    haveLast_ = false;
    resolved_.clear();
}

StyleKind OdsStyles::kindOfDataStyle(const std::string& name) const {
    const std::string* current = &name;
    // Follows text styles through their maps for at most kMaxChain hops, so a loop of maps ends as
    // Number; a missing name also gives Number.
    for (int i = 0; i < kMaxChain; ++i) {
        const auto it = dataStyles_.find(*current);
        if (it == dataStyles_.end()) {
            return StyleKind::Number;
        }
        // A text section shows numbers through the section its map picks.
        if (!it->second.text || it->second.map.empty()) {
            return it->second.kind;
        }
        current = &it->second.map;
    }
    return StyleKind::Number;
}

StyleKind OdsStyles::kindOfCellStyle(std::string_view name) {
    // Neighbouring cells often share a style, so a repeated name is answered without a hash
    // lookup.
    if (haveLast_ && name == lastName_) {
        return lastKind_;
    }
    lastName_.assign(name);
    haveLast_ = true;
    const auto known = resolved_.find(lastName_);
    if (known != resolved_.end()) {
        lastKind_ = known->second;
        return lastKind_;
    }
    StyleKind kind = StyleKind::Number;
    const std::string* current = &lastName_;
    // A missing style, or a chain longer than kMaxChain, leaves the kind as Number. Either way,
    // the result is stored for this name.
    for (int i = 0; i < kMaxChain; ++i) {
        const auto it = cellStyles_.find(*current);
        if (it == cellStyles_.end()) {
            break;
        }
        if (!it->second.dataStyle.empty()) {
            kind = kindOfDataStyle(it->second.dataStyle);
            break;
        }
        current = &it->second.parent;
    }
    resolved_.emplace(lastName_, kind);
    lastKind_ = kind;
    return kind;
}

}  // namespace velmora::ods
