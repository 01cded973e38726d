#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "compare/TableauFinal.h"

namespace velmora {

// The texts, one record a row, CRLF breaks, quoted as AjouterChampCsv()
// says (and the first field too where the file would begin like another kind
// of file), so that the file reads back as written. `progression` gets the
// 1-based number of each row once it is written. Returns the number of NUL
// characters written as U+FFFD.
std::size_t EcrireCsv(std::ostream& out, const TableauFinal& final,
                      const std::function<void(int)>& progression = {});
// One CSV field appended to `sortie`, between quotes (a quote doubled) when
// `guillemets` says so or when it holds a quote, a line break, a comma, a
// semicolon, a tab or another control character, or begins with U+FEFF. A
// NUL, which text files cannot hold, goes as U+FFFD; returns how many did.
std::size_t AjouterChampCsv(std::string& sortie, std::string_view texte, bool guillemets = false);

}  // namespace velmora
