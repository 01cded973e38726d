/*
 * Picks a save format from a target file's extension and sends the final table to the matching
 * writer. CSV and HTML go through an atomic replacement of the file, while the .xls and .xlsx
 * writers are called with the path directly. It also builds the completion message with the
 * written path and the advice shown when a table exceeds .xls limits.
 */
#include "report/EnregistrerSous.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "report/EcritureCsv.h"
#include "report/EcritureHtml.h"
#include "report/FichierAtomique.h"
#include "report/classeur/ExporterTableauFinal.h"
#include "workbook/xls/ClasseurEcriture.h"

namespace velmora {

std::optional<FormatEnregistrement> FormatDepuisExtension(const std::filesystem::path& cible) {
    // The extension keeps its dot and is lowercased, so "Bilan.XLSX" gives ".xlsx"; a name without
    // an extension gives the empty text and so no format.
    std::string ext = cible.extension().string();
    // The cast to unsigned char keeps bytes above 0x7F from reaching tolower as negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".xls") {
        return FormatEnregistrement::Xls;
    }
    if (ext == ".xlsx") {
        return FormatEnregistrement::Xlsx;
    }
    if (ext == ".csv") {
        return FormatEnregistrement::Csv;
    }
    if (ext == ".html" || ext == ".htm") {
        return FormatEnregistrement::Html;
    }
    return std::nullopt;
}

// Both limits are inclusive, so a table of exactly kMaxRows rows still fits.
bool TientDansXls(const TableauFinal& tableau) {
    return tableau.rowCount() <= ClasseurEcriture::kMaxRows &&
           tableau.columnCount() <= ClasseurEcriture::kMaxColumns;
}

BilanExport EnregistrerTableauFinalSous(const TableauFinal& tableau,
                                        const std::filesystem::path& cible,
                                        const std::function<void(int)>& progression) {
    const std::optional<FormatEnregistrement> format = FormatDepuisExtension(cible);
    if (!format) {
        throw std::runtime_error(cible.string() +
                                 " : format inconnu (.xls, .xlsx, .csv ou .html attendu)");
    }
    switch (*format) {
        case FormatEnregistrement::Xls:
            // The workbook writers report progression themselves and return their own bilan.
            return EcrireTableauFinal(tableau, cible, progression);
        case FormatEnregistrement::Xlsx:
            return EcrireTableauFinalXlsx(tableau, cible, progression);
        case FormatEnregistrement::Csv:
            // Writing through the temporary file means a failure in EcrireCsv leaves any earlier
            // file untouched.
            EcrireFichierAtomique(cible,
                                  [&](std::ostream& o) { EcrireCsv(o, tableau, progression); });
            if (progression) {
                // The final 0 tells the caller the rows are done; the HTML writer gets no callback
                // at all.
                progression(0);
            }
            return {};
        case FormatEnregistrement::Html:
            EcrireFichierAtomique(cible, [&](std::ostream& o) { EcrireHtml(o, tableau); });
            return {};
    }
    // Reached only if the enum holds a value outside its four names.
    return {};
}

std::string MessageEnregistrementTermine(const BilanExport& bilan,
                                         const std::filesystem::path& cible,
                                         std::string_view langue) {
    std::string texte = MessageExportTermine(bilan, langue);
    // find returns npos when there is no CRLF, and min turns that into the end of the text. For
    // "EXPORT COMPLETED\r\n12 rows", the path is inserted at 16, giving a line of its own after
    // the title.
    const std::size_t finPremiereLigne = std::min(texte.find("\r\n"), texte.size());
    texte.insert(finPremiereLigne, "\r\n" + cible.string());
    return texte;
}

std::string ConseilXlsx(std::string_view langue) {
    // Only the exact value "anglais" selects English; any other language gets French.
    if (langue == "anglais") {
        return "The final table does not fit a .xls workbook (65536 rows, 256 columns): use "
               "\"Save as\" with the .xlsx format to keep all of it.";
    }
    return "Le tableau final dépasse un classeur .xls (65536 lignes, 256 colonnes) : "
           "utilisez « Enregistrer sous » au format .xlsx pour le garder entier.";
}

}  // namespace velmora
