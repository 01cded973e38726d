#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "compare/TableauFinal.h"
#include "report/classeur/ExporterTableauFinal.h"

namespace velmora {

// The formats "Save as" offers, chosen by the file's extension.
enum class FormatEnregistrement { Xls, Xlsx, Csv, Html };

// The format of `cible` from its extension, without regard to case (".htm"
// is HTML); nothing for any other extension.
std::optional<FormatEnregistrement> FormatDepuisExtension(const std::filesystem::path& cible);

// Whether the whole table fits a .xls worksheet (65,536 rows, 256 columns).
bool TientDansXls(const TableauFinal& tableau);

// Writes the final table to `cible` in the format its extension names, with
// the same writers as the command line: .xls through EcrireTableauFinal (its
// bilan returned), .csv and .html written beside the target and renamed over
// it. Throws std::runtime_error naming the file for an unknown extension or
// a failed write; a previous file then stays as it was. `progression` gets
// the 1-based number of each row written, on the calling thread, then 0
// (.xls, .xlsx and .csv; an .html page reports nothing).
BilanExport EnregistrerTableauFinalSous(const TableauFinal& tableau,
                                        const std::filesystem::path& cible,
                                        const std::function<void(int)>& progression = {});

// "EXPORTATION TERMINEE" / "EXPORT COMPLETED", the full path of the file
// written on the next line, then the bilan's lines (MessageExportTermine).
std::string MessageEnregistrementTermine(const BilanExport& bilan,
                                         const std::filesystem::path& cible,
                                         std::string_view langue);

// The line the save button's message gains when the table does not fit .xls:
// it names the limit and points to "Save as" with .xlsx.
std::string ConseilXlsx(std::string_view langue);

}  // namespace velmora
