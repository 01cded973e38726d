/*
 * Turns the records CsvReader cuts into a Table. TableDepuisCsv moves the storage, offset arrays
 * and release hook of the records into TableViews. LireCsv and LireFichierCsv cut a text or a file
 * and hand the records over. The storage moves with the records, so what they point into goes with
 * the table.
 */
#include "cli/LectureCsv.h"

#include <cstdint>
#include <memory>

#include "workbook/ErreurClasseur.h"

namespace velmora {

Table TableDepuisCsv(CsvRecords records, const std::string& nom) {
    // The table counts columns and rows as int, so a width or a record count above INT32_MAX is
    // refused before anything is moved, and the error names the file.
    if (records.width > static_cast<std::size_t>(INT32_MAX) ||
        records.size() > static_cast<std::size_t>(INT32_MAX)) {
        throw ErreurClasseur(nom, Cause(CodeErreur::TableTropGrandeCsv));
    }
    TableViews vues;
    vues.storage = std::move(records.storage);
    vues.text = records.text;
    vues.textSize = records.textSize;
    vues.arena = records.arena;
    vues.separator = records.separator;
    // The release hook moves with the storage, so whatever it frees becomes the table's to handle.
    vues.release = std::move(records.release);
    vues.columns = static_cast<int>(records.width);
    vues.rowStart = std::move(records.recordStart);
    vues.firstCell = std::move(records.firstField);
    vues.cellEnd8 = std::move(records.fieldEnd8);
    vues.cellEnd16 = std::move(records.fieldEnd16);
    vues.cellEnd32 = std::move(records.fieldEnd32);
    return Table(std::move(vues));
}

Table LireCsv(std::string_view texte, const std::string& nom, const OptionsCsv& options) {
    // The records may point into the text: they get a copy to keep.
    auto copie = std::make_shared<const std::string>(texte);
    const auto* octets = reinterpret_cast<const std::uint8_t*>(copie->data());
    return TableDepuisCsv(CsvReader::cut(octets, copie->size(), nom, options, copie), nom);
}

Table LireFichierCsv(const std::string& chemin, const OptionsCsv& options) {
    return TableDepuisCsv(CsvReader::cutFile(chemin, options), chemin);
}

}  // namespace velmora
