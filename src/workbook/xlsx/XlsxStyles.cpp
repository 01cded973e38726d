/*
 * Turns a workbook's styles part into one SheetData::Kind per cell format, so a cell's s attribute
 * can index the result. The part is parsed first and in full with SmallXml's event parser;
 * StylesHandler collects each custom number-format code by id, and the numFmtId of each xf in
 * cellXfs, in document order. Only numFmts and cellXfs elements that are direct children of the
 * root count, and only elements one level inside them, so xf entries under cellStyleXfs are
 * ignored. Each xf's format id is then classified by cellFormatKind, once per distinct id.
 */
#include "workbook/xlsx/XlsxStyles.h"

#include <charconv>
#include <cstring>
#include <map>
#include <string>

#include "workbook/NumberFormats.h"
#include "workbook/xlsx/SmallXml.h"

namespace velmora::xlsx {
namespace {

// Gives a non-negative id or 0: a null attribute, text with no leading digits, a negative number
// or one too large for int all yield 0. from_chars stops at the first non-digit, so "12x" gives
// 12.
int parseId(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    int value = 0;
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, value);
    return ec == std::errc() && value >= 0 ? value : 0;
}

class StylesHandler : public SmallXmlHandler {
public:
    // depth_ counts open elements: the root is 1, cellXfs as its child is 2, and an xf inside it
    // is 3, which is the depth the xf branch checks.
    void start(std::string_view name, const char** attributes) override {
        ++depth_;
        if (name == "numFmt" && depth_ == numFmtsDepth_ + 1) {
            const char* code = attributeValue(attributes, "formatCode");
            if (code != nullptr) {
                // A repeated numFmtId overwrites the earlier code, and a numFmt without an id is
                // stored under id 0.
                codes[parseId(attributeValue(attributes, "numFmtId"))] = code;
            }
        } else if (name == "xf" && depth_ == cellXfsDepth_ + 1) {
            // An xf without numFmtId records 0; its position in the vector is the style index
            // cells refer to.
            xfFormats.push_back(parseId(attributeValue(attributes, "numFmtId")));
        } else if (name == "numFmts" && depth_ == 2) {
            numFmtsDepth_ = depth_;
        } else if (name == "cellXfs" && depth_ == 2) {
            cellXfsDepth_ = depth_;
        }
    }
    void end(std::string_view) override {
        // Resetting to -2 puts the child depth at -1, which depth_ never reaches, so later numFmt
        // or xf elements outside the section are not collected.
        if (depth_ == numFmtsDepth_) {
            numFmtsDepth_ = -2;
        }
        if (depth_ == cellXfsDepth_) {
            cellXfsDepth_ = -2;
        }
        --depth_;
    }

    std::map<int, std::string> codes;
    std::vector<int> xfFormats;

private:
    int depth_ = 0;
    int numFmtsDepth_ = -2;
    int cellXfsDepth_ = -2;
};

}  // namespace

std::vector<SheetData::Kind> readCellFormatKinds(const ZipArchive& zip, const std::string& part) {
    StylesHandler handler;
    parseSmallXml(zip, part, handler);
    std::vector<SheetData::Kind> kinds;
    kinds.reserve(handler.xfFormats.size());
    // Caches the kind per format id, so 500 xf entries that all use id 14 call cellFormatKind
    // once.
    std::map<int, SheetData::Kind> known;
    for (const int f : handler.xfFormats) {
        auto it = known.find(f);
        if (it == known.end()) {
            const auto code = handler.codes.find(f);
            const std::string_view view =
                code != handler.codes.end() ? std::string_view(code->second) : std::string_view();
            // The custom code is passed only when the styles part defined one for this id;
            // otherwise the pointer is null.
            const NumberKind k = cellFormatKind(f, code != handler.codes.end() ? &view : nullptr);
            const SheetData::Kind kind = SheetData::kindOf(k);
            it = known.emplace(f, kind).first;
        }
        kinds.push_back(it->second);
    }
    return kinds;
}

}  // namespace velmora::xlsx
