#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "compare/TableauFinal.h"

namespace velmora {

// The texts, one record a row, quoted where RFC 4180 needs it, CRLF breaks.
// `progression` gets the 1-based number of each row once it is written.
void EcrireCsv(std::ostream& out, const TableauFinal& final,
               const std::function<void(int)>& progression = {});
// One CSV field appended to `sortie`, quoted where RFC 4180 needs it.
void AjouterChampCsv(std::string& sortie, std::string_view texte);

}  // namespace velmora
