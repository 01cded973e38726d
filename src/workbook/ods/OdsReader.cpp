#include "workbook/ods/OdsReader.h"

#include <string_view>
#include <vector>

#include "workbook/ErreurClasseur.h"
#include "workbook/ZipArchive.h"
#include "workbook/ods/OdsContent.h"
#include "workbook/ods/ZipMemberStream.h"

namespace velmora {
namespace {

// The manifest names an <encryption-data> element (any prefix) for each
// encrypted member.
bool declaresEncryption(const std::vector<char>& manifest) {
    const std::string_view text(manifest.data(), manifest.size());
    for (std::size_t at = text.find("encryption-data"); at != std::string_view::npos;
         at = text.find("encryption-data", at + 1)) {
        if (at > 0 && (text[at - 1] == '<' || text[at - 1] == ':')) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::shared_ptr<const WorkbookData> OdsReader::readMemory(const std::uint8_t* data,
                                                          std::size_t size,
                                                          const std::string& label) {
    // Refuses a damaged archive, one naming a member twice among them.
    const ZipArchive zip(data, size, label);
    // An encrypted package keeps its ZIP members plain but their bytes
    // ciphered: say so before a part fails to parse as XML.
    const std::string manifest = "META-INF/manifest.xml";
    if (zip.contains(manifest) && declaresEncryption(zip.read(manifest))) {
        throw ErreurClasseur(label, Cause(CodeErreur::OdsChiffre));
    }
    const std::string part = "content.xml";
    if (!ods::ZipMemberStream::contains(data, size, label, part)) {
        throw ErreurClasseur(label, Cause(CodeErreur::OdsSansContenu, {part}));
    }
    std::unique_ptr<ods::ZipMemberStream> styles;
    if (ods::ZipMemberStream::contains(data, size, label, "styles.xml")) {
        styles = std::make_unique<ods::ZipMemberStream>(data, size, label, "styles.xml");
    }
    ods::ZipMemberStream content(data, size, label, part);
    return std::make_shared<const WorkbookData>(ods::readContent(content, styles.get(), label));
}

}  // namespace velmora
