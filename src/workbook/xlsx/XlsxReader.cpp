#include "workbook/xlsx/XlsxReader.h"

#include "workbook/ErreurClasseur.h"

namespace velmora {

std::shared_ptr<const WorkbookData> XlsxReader::readMemory(const std::uint8_t*, std::size_t,
                                                           const std::string& label) {
    throw ErreurClasseur(label, "this format cannot be read yet");
}

}  // namespace velmora
