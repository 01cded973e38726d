#pragma once

#include <cstddef>
#include <ostream>

#include "report/ParcoursResultat.h"

namespace velmora {

// The final table as CSV with a first column giving each row's verdict: "+"
// added, "-" erased, "~" modified, ":" moved (modified or not), empty when
// unchanged. A changed cell of a modified row, moved or not, holds
// "old→new"; an erased row shows its old texts, erased rows left out of the
// final table included. Quoted as AjouterChampCsv() says, CRLF breaks;
// returns the number of NUL characters written as U+FFFD.
std::size_t EcrireCsvDiff(std::ostream& out, const ParcoursResultat& resultat);

}  // namespace velmora
