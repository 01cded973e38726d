/*
 * Handles the ContentParser events that are not cell reading. Namespace declarations rebind
 * prefixes and drop the caches built from prefix spellings. Data style, cell style and table style
 * elements are recorded into the shared OdsStyles as they appear. Table column elements build
 * columnStyles_, the default cell style of each column.
 */
#include <algorithm>
#include <cstring>

#include "workbook/ods/OdsContentParser.h"

namespace velmora::ods::detail {

// Exact comparison of the whole URI; any other URI, even one differing only by a trailing
// character or letter case, gives Other.
Ns namespaceOf(std::string_view uri) {
    if (uri == "urn:oasis:names:tc:opendocument:xmlns:office:1.0") {
        return Ns::Office;
    }
    if (uri == "urn:oasis:names:tc:opendocument:xmlns:table:1.0") {
        return Ns::Table;
    }
    if (uri == "urn:oasis:names:tc:opendocument:xmlns:text:1.0") {
        return Ns::Text;
    }
    if (uri == "urn:oasis:names:tc:opendocument:xmlns:style:1.0") {
        return Ns::Style;
    }
    if (uri == "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0") {
        return Ns::Calcext;
    }
    if (uri == "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0") {
        return Ns::Number;
    }
    return Ns::Other;
}

void ContentParser::declareNamespaces() {
    for (const XmlScanner::Attribute& a : xml_.attributes()) {
        // Only xmlns (the default namespace) and xmlns:prefix declare; a name such as xmlnsfoo
        // passes this test and is dropped by the colon check below.
        if (a.name.size() < 5 || a.name.compare(0, 5, "xmlns") != 0) {
            continue;
        }
        const Ns ns = namespaceOf(a.value);
        if (a.name.size() == 5) {
            defaultNs_ = ns;
            continue;
        }
        if (a.name[5] != ':') {
            continue;
        }
        // A prefix already known, including one the constructor seeded, is rebound to the URI the
        // part gives it. After 256 prefixes new ones are not kept, and names using them resolve to
        // Other.
        const std::string_view prefix = a.name.substr(6);
        auto it = std::find_if(prefixes_.begin(), prefixes_.end(),
                               [&](const Prefix& p) { return p.name == prefix; });
        if (it != prefixes_.end()) {
            it->ns = ns;
        } else if (prefixes_.size() < 256) {
            prefixes_.push_back(Prefix{std::string(prefix), ns});
        }
    }
    // The spreadsheet's own prefixes first: they name almost every element.
    std::stable_partition(prefixes_.begin(), prefixes_.end(),
                          [](const Prefix& p) { return p.ns != Ns::Other; });
    // Prefix bindings may have changed, so the cell and paragraph spelling and the per-name cell
    // attribute meanings are worked out again when next needed.
    plainShapeKnown_ = false;
    cellAttributes_.clear();
}

// For each wanted element, takes the first prefix bound to its namespace whose spelling resolve()
// maps back to that same element, e.g. "table:table-cell". If no prefix does, the spelling is an
// empty string.
void ContentParser::spellPlainShape() {
    plainShapeKnown_ = true;
    const auto spell = [&](Ns ns, std::string_view local) {
        for (const Prefix& p : prefixes_) {
            if (p.ns != ns) {
                continue;
            }
            std::string qname = p.name + ":" + std::string(local);
            const QName q = resolve(qname);
            if (q.ns == ns && q.local == local) {
                return qname;
            }
        }
        return std::string();
    };
    plainShape_ = XmlScanner::PlainShape::of(spell(Ns::Table, "table-cell"), spell(Ns::Text, "p"));
}

void ContentParser::startStyle(const QName& q) {
    const auto attribute = [&](Ns ns, std::string_view local) {
        for (const XmlScanner::Attribute& a : xml_.attributes()) {
            const QName an = resolve(a.name);
            if (an.ns == ns && an.local == local) {
                return a.value;
            }
        }
        return std::string_view{};
    };
    // A number:X-style element opens a data style, and X picks its kind. For example,
    // number:time-style with number:truncate-on-overflow="false" is a Duration,
    // number:percentage-style stays Number, and number:text-style is recorded as a text style
    // whose map decides its kind.
    if (q.ns == Ns::Number && q.local.size() > 6 &&
        q.local.substr(q.local.size() - 6) == "-style") {
        const std::string_view kind = q.local.substr(0, q.local.size() - 6);
        StyleKind k = StyleKind::Number;
        if (kind == "time" && attribute(Ns::Number, "truncate-on-overflow") == "false") {
            k = StyleKind::Duration;
        } else if (kind == "date" || kind == "time") {
            k = StyleKind::Date;
        } else if (kind == "currency") {
            k = StyleKind::Currency;
        } else if (kind == "boolean") {
            k = StyleKind::Boolean;
        }
        dataStyleName_.assign(attribute(Ns::Style, "name"));
        // This depth marks the data style as open, so the literal text and the style:map children
        // beneath it are tied to dataStyleName_.
        dataStyleDepth_ = depth_;
        styles_.addDataStyle(dataStyleName_, k, kind == "text");
        return;
    }
    if (q.ns == Ns::Number && dataStyleDepth_ != 0 &&
        (q.local == "text" || q.local == "currency-symbol")) {
        styleTextDepth_ = depth_;
        return;
    }
    if (q.ns != Ns::Style) {
        return;
    }
    // Only a style:map that is a direct child counts: with the data style at depth 4, the map must
    // be at depth 5.
    if (q.local == "map" && dataStyleDepth_ != 0 && depth_ == dataStyleDepth_ + 1) {
        styles_.addDataStyleMap(dataStyleName_, attribute(Ns::Style, "apply-style-name"));
    } else if (q.local == "style") {
        const std::string_view family = attribute(Ns::Style, "family");
        styleName_.assign(attribute(Ns::Style, "name"));
        // Remembered for the style:table-properties child, which may hide the tables using this
        // style.
        tableStyle_ = family == "table";
        if (family == "table-cell") {
            styles_.addCellStyle(styleName_, attribute(Ns::Style, "parent-style-name"),
                                 attribute(Ns::Style, "data-style-name"));
        }
    } else if (q.local == "table-properties" && tableStyle_ &&
               attribute(Ns::Table, "display") == "false") {
        styles_.hideTableStyle(styleName_);
    }
}

void ContentParser::startColumn() {
    std::uint64_t repeat = 1;
    std::string_view style;
    for (const XmlScanner::Attribute& a : xml_.attributes()) {
        const QName an = resolve(a.name);
        if (an.ns == Ns::Table && an.local == "number-columns-repeated") {
            repeat = countOf(a.value);
        } else if (an.ns == Ns::Table && an.local == "default-cell-style-name") {
            style = a.value;
        }
    }
    // columnStyles_ never grows past kMaxColumns: with 16380 columns already read, a repeat of 10
    // adds only 4.
    const std::size_t first = columnStyles_.size();
    const auto count =
        static_cast<std::size_t>(std::min<std::uint64_t>(repeat, kMaxColumns - first));
    std::uint32_t id = 0;
    if (!style.empty() && count > 0) {
        // Consecutive columns naming the same style share one name entry, and the id is 1 + that
        // entry's index. For example, ce1, ce1, ce2 give ids 1, 1, 2 and names [ce1, ce2].
        if (columnStyleNames_.empty() || columnStyleNames_.back() != style) {
            columnStyleNames_.emplace_back(style);
        }
        id = static_cast<std::uint32_t>(columnStyleNames_.size());
    }
    columnStyles_.resize(first + count, id);
}

}  // namespace velmora::ods::detail
