#pragma once

#include <string>
#include <string_view>

#include "compare/Table.h"
#include "workbook/csv/CsvReader.h"

namespace velmora {

// The command line's reading of a CSV table: the whole text, as wide as its
// longest record (shorter records read as padded with empty cells), with no
// stop at empty rows. Empty text gives one empty cell. The table shows the
// fields where the reader left them and keeps the text alive. Failures are
// ErreurClasseur naming the file (`nom`) and the problem.
Table LireCsv(std::string_view texte, const std::string& nom, const OptionsCsv& options = {});

// The same on a file, mapped into memory rather than copied.
Table LireFichierCsv(const std::string& chemin, const OptionsCsv& options = {});

// The table that shows the records.
Table TableDepuisCsv(CsvRecords records, const std::string& nom);

}  // namespace velmora
