#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "workbook/WorkbookData.h"

namespace velmora {

// Reads a whole .ods workbook held in memory. Every failure is an
// ErreurClasseur whose message names the file (label) and the problem.
class OdsReader {
public:
    static std::shared_ptr<const WorkbookData> readMemory(const std::uint8_t* data,
                                                          std::size_t size,
                                                          const std::string& label);
};

}  // namespace velmora
