#include "workbook/ods/OdsReader.h"

#include "workbook/ErreurClasseur.h"

namespace velmora {

std::shared_ptr<const WorkbookData> OdsReader::readMemory(const std::uint8_t*, std::size_t,
                                                          const std::string& label) {
    throw ErreurClasseur(label, "this format cannot be read yet");
}

}  // namespace velmora
