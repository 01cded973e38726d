#include "workbook/ods/OdsReader.h"

#include "workbook/ErreurClasseur.h"
#include "workbook/ods/OdsContent.h"
#include "workbook/ods/ZipMemberStream.h"

namespace velmora {

std::shared_ptr<const WorkbookData> OdsReader::readMemory(const std::uint8_t* data,
                                                          std::size_t size,
                                                          const std::string& label) {
    const std::string part = "content.xml";
    if (!ods::ZipMemberStream::contains(data, size, label, part)) {
        throw ErreurClasseur(label, "an OpenDocument spreadsheet without its content part (" +
                                        part + " is missing from the ZIP archive)");
    }
    std::unique_ptr<ods::ZipMemberStream> styles;
    if (ods::ZipMemberStream::contains(data, size, label, "styles.xml")) {
        styles = std::make_unique<ods::ZipMemberStream>(data, size, label, "styles.xml");
    }
    ods::ZipMemberStream content(data, size, label, part);
    return std::make_shared<const WorkbookData>(ods::readContent(content, styles.get(), label));
}

}  // namespace velmora
