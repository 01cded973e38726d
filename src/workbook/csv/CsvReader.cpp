#include "workbook/csv/CsvReader.h"

#include "workbook/ErreurClasseur.h"

namespace velmora {

std::shared_ptr<const WorkbookData> CsvReader::readMemory(const std::uint8_t*, std::size_t,
                                                          const std::string& label,
                                                          const OptionsCsv&) {
    throw ErreurClasseur(label, "this format cannot be read yet");
}

}  // namespace velmora
