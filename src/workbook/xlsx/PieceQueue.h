#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "workbook/PiecesMadeAhead.h"

namespace velmora {

// A piece of a sheet's XML, made on the .xlsx writer's own thread while the
// calling thread compresses the piece before.
struct SheetPiece {
    std::string bytes;
    std::size_t stream = 0;  // which of the maker's outputs it belongs to
    int firstItem = 0;       // the items (rows) made into it: [firstItem, endItem)
    int endItem = 0;
    bool lastOfStream = false;
    std::uint32_t crc = 0;  // the maker's checksum of its stream up to the piece's end

    // Cleared for reuse, the bytes' capacity kept.
    void reset() {
        bytes.clear();
        stream = 0;
        firstItem = endItem = 0;
        lastOfStream = false;
        crc = 0;
    }
};

using PieceQueue = PiecesMadeAhead<SheetPiece>;

}  // namespace velmora
