/*
 * Turns a cell's error code into the text a spreadsheet shows for it, such as 0x07 into "#DIV/0!".
 */
#include "workbook/Valeur.h"

namespace velmora {

std::string Valeur::texteErreur(std::uint8_t code) {
    switch (code) {
        case 0x00:
            return "#NULL!";
        case 0x07:
            return "#DIV/0!";
        case 0x0F:
            return "#VALUE!";
        case 0x17:
            return "#REF!";
        case 0x1D:
            return "#NAME?";
        case 0x24:
            return "#NUM!";
        case 0x2A:
            return "#N/A";
        // Errors of later versions (.xlsx), by the codes the automation
        // server gives them.
        case 0x2B:
            return "#GETTING_DATA";
        case 0x2D:
            return "#SPILL!";
        case 0x2E:
            return "#CONNECT!";
        case 0x2F:
            return "#BLOCKED!";
        case 0x30:
            return "#UNKNOWN!";
        case 0x31:
            return "#FIELD!";
        case 0x32:
            return "#CALC!";
        default:
            // Unknown codes keep their decimal value: 0x99 gives "#ERR153".
            return "#ERR" + std::to_string(code);
    }
}

}  // namespace velmora
