#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "compare/TableauFinal.h"

namespace velmora {

// The texts, one record a row, quoted where RFC 4180 needs it, CRLF breaks.
void EcrireCsv(std::ostream& out, const TableauFinal& final);
// One CSV field appended to `sortie`, quoted where RFC 4180 needs it.
void AjouterChampCsv(std::string& sortie, std::string_view texte);

}  // namespace velmora
