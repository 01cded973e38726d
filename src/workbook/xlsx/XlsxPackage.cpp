/*
 * Reads the package structure of an .xlsx: which part is the workbook, the relationships of a
 * part, and the sheet list of the workbook part. Each reader runs parseSmallXml over one part with
 * a handler subclass that gathers what it needs into fields, which are moved out after the parse.
 * findWorkbookPart uses the root relationships and the content types to pick the main document
 * when it is not at its usual name.
 */
#include "workbook/xlsx/XlsxPackage.h"

#include <strings.h>

#include <cstring>

#include "workbook/xlsx/SmallXml.h"

namespace velmora::xlsx {
namespace {

// "xl/_rels/workbook.xml.rels" for "xl/workbook.xml".
std::string relationshipsPart(const std::string& part) {
    // For the root part '' there is no slash and both halves are empty, giving '_rels/.rels', the
    // package's own relationships.
    const std::size_t slash = part.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : part.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
    return dir + "_rels/" + file + ".rels";
}

// A target relative to the folder of the part holding the relationship, or
// absolute from the package root; "." and ".." segments resolved.
std::string resolve(const std::string& source, std::string_view target) {
    // From 'xl/worksheets/sheet1.xml', the target '../media/a.png' gives
    // 'xl/worksheets/../media/a.png', whose segments reduce to 'xl/media/a.png'. The target
    // '/xl/styles.xml' is taken from the root as 'xl/styles.xml'.
    std::string path;
    if (!target.empty() && target[0] == '/') {
        path = std::string(target.substr(1));
    } else {
        const std::size_t slash = source.rfind('/');
        path =
            (slash == std::string::npos ? "" : source.substr(0, slash + 1)) + std::string(target);
    }
    std::vector<std::string> segments;
    std::size_t from = 0;
    // The loop runs while from <= path.size() so that the segment after the last slash is read
    // too. Empty segments, from '//' or a trailing slash, and '.' segments are dropped.
    while (from <= path.size()) {
        std::size_t to = path.find('/', from);
        if (to == std::string::npos) {
            to = path.size();
        }
        const std::string segment = path.substr(from, to - from);
        if (segment == "..") {
            // A '..' above the root is dropped, so the result never starts with '..'.
            if (!segments.empty()) {
                segments.pop_back();
            }
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        from = to + 1;
    }
    std::string out;
    for (const std::string& s : segments) {
        out += (out.empty() ? "" : "/") + s;
    }
    return out;
}

class RelationshipsHandler : public SmallXmlHandler {
public:
    explicit RelationshipsHandler(const std::string& source) : source_(source) {}
    void start(std::string_view name, const char** attributes) override {
        if (name != "Relationship") {
            return;
        }
        // External targets are not ZIP members, so they are skipped, as are entries lacking Id,
        // Type or Target.
        const char* mode = attributeValue(attributes, "TargetMode");
        const char* id = attributeValue(attributes, "Id");
        const char* type = attributeValue(attributes, "Type");
        const char* target = attributeValue(attributes, "Target");
        if (id == nullptr || type == nullptr || target == nullptr ||
            (mode != nullptr && std::strcmp(mode, "External") == 0)) {
            return;
        }
        const std::string_view t(type);
        // Keeps the text after the last '/' of the type URI; a type without '/' is kept whole.
        const std::size_t slash = t.rfind('/');
        relationships.push_back(
            Relationship{id, std::string(slash == std::string_view::npos ? t : t.substr(slash + 1)),
                         resolve(source_, target)});
    }
    std::vector<Relationship> relationships;

private:
    // Held by reference: the handler must not outlive the string it was built from, which
    // readRelationships keeps alive through the parse.
    const std::string& source_;
};

class ContentTypesHandler : public SmallXmlHandler {
public:
    // Content-type part names start with '/', so one is added. '/xl/workbook.xml' gives the
    // extension 'xml'.
    explicit ContentTypesHandler(std::string part) : part_("/" + std::move(part)) {
        const std::size_t dot = part_.rfind('.');
        extension_ = dot == std::string::npos ? "" : part_.substr(dot + 1);
    }
    void start(std::string_view name, const char** attributes) override {
        const char* type = attributeValue(attributes, "ContentType");
        if (type == nullptr) {
            return;
        }
        if (name == "Override") {
            const char* partName = attributeValue(attributes, "PartName");
            // Compared ignoring ASCII case; when several Override entries match, the last one read
            // wins.
            if (partName != nullptr && strcasecmp(partName, part_.c_str()) == 0) {
                override_ = type;
            }
        } else if (name == "Default") {
            const char* extension = attributeValue(attributes, "Extension");
            if (extension != nullptr && strcasecmp(extension, extension_.c_str()) == 0) {
                default_ = type;
            }
        }
    }
    // An Override for the part wins over the Default for its extension, whichever comes first in
    // the file.
    std::string type() const { return override_.empty() ? default_ : override_; }

private:
    std::string part_;
    std::string extension_;
    std::string override_;
    std::string default_;
};

class WorkbookHandler : public SmallXmlHandler {
public:
    // Extensions (extLst) hold elements of the same local names; only the
    // workbook's own children count.
    void start(std::string_view name, const char** attributes) override {
        // depth_ is 1 for the root, 2 for its children such as workbookPr, and 3 for their
        // children such as each sheet inside sheets.
        ++depth_;
        if (name == "workbookPr" && depth_ == 2) {
            const char* d = attributeValue(attributes, "date1904");
            // Only '1' or 'true' select the 1904 date system; any other value, or no attribute,
            // leaves it off.
            result.date1904 =
                d != nullptr && (std::strcmp(d, "1") == 0 || std::strcmp(d, "true") == 0);
        } else if (name == "sheet" && depth_ == 3) {
            const char* sheetName = attributeValue(attributes, "name");
            // The local name 'id' matches the relationship id written as 'r:id'.
            const char* id = attributeValue(attributes, "id");
            const char* state = attributeValue(attributes, "state");
            SheetEntry e;
            e.name = sheetName != nullptr ? sheetName : "";
            e.relationshipId = id != nullptr ? id : "";
            // Any state but 'visible', such as 'hidden' or 'veryHidden', counts as hidden; no
            // state at all means visible.
            e.hidden = state != nullptr && std::strcmp(state, "visible") != 0;
            result.sheets.push_back(std::move(e));
        }
    }
    // Called for every element whose start was seen, so depth_ returns to its level; elements
    // inside a skipped mc:Choice reach neither method.
    void end(std::string_view) override { --depth_; }
    WorkbookPart result;

private:
    int depth_ = 0;
};

}  // namespace

std::vector<Relationship> readRelationships(const ZipArchive& zip, const std::string& part) {
    const std::string rels = relationshipsPart(part);
    // A part without a relationships member has no relationships, which is not an error.
    if (!zip.contains(rels)) {
        return {};
    }
    RelationshipsHandler handler(part);
    parseSmallXml(zip, rels, handler);
    return std::move(handler.relationships);
}

std::string findWorkbookPart(const ZipArchive& zip) {
    if (zip.contains("xl/workbook.xml")) {
        return "xl/workbook.xml";
    }
    // Without both the root relationships and the content types, the main part can be neither
    // found nor checked.
    if (!zip.contains("_rels/.rels") || !zip.contains("[Content_Types].xml")) {
        return {};
    }
    for (const Relationship& r : readRelationships(zip, "")) {
        if (r.type != "officeDocument" || !zip.contains(r.target)) {
            continue;
        }
        // The main part's content type tells a workbook from a document or
        // a presentation.
        ContentTypesHandler types(r.target);
        // The content types are parsed again for each candidate, since the handler looks for a
        // single part name.
        parseSmallXml(zip, "[Content_Types].xml", types);
        const std::string type = types.type();
        // '...spreadsheetml.sheet.main+xml' passes, as does
        // '...ms-excel.sheet.macroEnabled.main+xml'; '...wordprocessingml.document.main+xml' has
        // neither marker. The size test keeps compare inside the string.
        const bool workbook = (type.find("spreadsheetml") != std::string::npos ||
                               type.find("ms-excel") != std::string::npos) &&
                              type.size() >= 8 && type.compare(type.size() - 8, 8, "main+xml") == 0;
        if (workbook) {
            return r.target;
        }
    }
    // No officeDocument relationship names an existing workbook part.
    return {};
}

WorkbookPart readWorkbookPart(const ZipArchive& zip, const std::string& part) {
    WorkbookHandler handler;
    parseSmallXml(zip, part, handler);
    return std::move(handler.result);
}

}  // namespace velmora::xlsx
