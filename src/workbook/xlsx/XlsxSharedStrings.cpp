/*
 * Turns a shared-string table part into pool ids, one per item, in table order. readSharedStrings
 * checks for the sst root, then for each child takes the scanner's plainStringItem shortcut when
 * it applies, or gathers an si element's text through readStringItem; other children are skipped.
 * readStringItem tracks depth to find the end of the item and keeps text only inside t elements.
 */
#include "workbook/xlsx/XlsxSharedStrings.h"

namespace velmora::xlsx {

using Token = XmlScanner::Token;

void readStringItem(XmlScanner& scanner, std::string& out) {
    const std::size_t item = scanner.depth();
    bool inText = false;
    for (;;) {
        switch (scanner.next()) {
            case Token::Start:
                if (scanner.name() == "rPh" || scanner.name() == "rPr") {
                    scanner.skipElement();
                } else if (scanner.name() == "t") {
                    inText = true;
                }
                break;
            case Token::End:
                // Only the item's own End takes the depth below the level read at its Start; inner
                // Ends, such as a </t>, just close the text span.
                if (scanner.depth() < item) {
                    XmlScanner::decodeEscapes(out);
                    return;
                }
                inText = false;
                break;
            case Token::Text:
                if (inText) {
                    scanner.appendText(out);
                }
                break;
            case Token::EndOfDocument:
                return;
        }
    }
}

std::vector<std::uint32_t> readSharedStrings(XmlScanner& scanner, StringPool& pool) {
    std::vector<std::uint32_t> ids;
    std::string text;
    if (scanner.next() != Token::Start || scanner.name() != "sst") {
        scanner.failContent(Cause(CodeErreur::PartieSansTableTextes));
    }
    for (;;) {
        std::string_view plain;
        if (scanner.plainStringItem(plain)) {
            ids.push_back(pool.add(plain));
            continue;
        }
        if (!scanner.nextChild(1)) {
            break;
        }
        if (scanner.name() == "si") {
            text.clear();
            readStringItem(scanner, text);
            ids.push_back(pool.add(text));
        } else {
            scanner.skipElement();
        }
    }
    // Reads the rest of the part, so the scanner is left at EndOfDocument.
    while (scanner.next() != Token::EndOfDocument) {
    }
    return ids;
}

}  // namespace velmora::xlsx
