/*
 * Writes a comparison result as CSV. For each row of the `ParcoursResultat`, it writes a verdict
 * marker, then one field per column. Each field's text depends on the row's verdict and on whether
 * the cell's colour marks a change. Every field goes through `AjouterChampCsv`, which quotes it as
 * needed, and the function returns the sum of the NUL replacements it reports. The stream is
 * checked once, after all rows.
 */
#include "report/CsvDiff.h"

#include <stdexcept>
#include <string>

#include "report/EcritureCsv.h"

namespace velmora {
namespace {

const char* Marqueur(const LigneResultat& l) {
    // A moved row shows ":" whatever its verdict, so a moved modified row gets ":" and not "~"; an
    // unchanged row falls through to the empty marker.
    if (l.deplacee) {
        return ":";
    }
    switch (l.verdict) {
        case VerdictLigne::Ajoutee:
            return "+";
        case VerdictLigne::Effacee:
            return "-";
        case VerdictLigne::Modifiee:
            return "~";
        case VerdictLigne::Inchangee:
            break;
    }
    return "";
}

}  // namespace

std::size_t EcrireCsvDiff(std::ostream& out, const ParcoursResultat& resultat) {
    std::size_t remplaces = 0;
    std::string ligne;
    std::string cellule;
    for (const LigneResultat& l : resultat.lignes()) {
        ligne.clear();
        ligne += Marqueur(l);
        for (int c = 0; c < resultat.colonnes(); ++c) {
            ligne += ',';
            const CouleurCellule couleur = resultat.couleur(l, c);
            // Columns before `premiereColonne` never count as changed, so they always show the new
            // text.
            const bool changee =
                c >= resultat.premiereColonne() &&
                (couleur == CouleurCellule::Modifiee || couleur == CouleurCellule::Effacee ||
                 couleur == CouleurCellule::Ajoutee);
            if (l.verdict == VerdictLigne::Effacee && changee) {
                remplaces += AjouterChampCsv(ligne, resultat.ancien(l, c));
            } else if (l.verdict == VerdictLigne::Modifiee && changee) {
                // E.g. a modified row's cell with old "3" and new "4" is written "3→4".
                cellule.assign(resultat.ancien(l, c));
                cellule += "→";
                cellule.append(resultat.nouveau(l, c));
                remplaces += AjouterChampCsv(ligne, cellule);
            } else {
                remplaces += AjouterChampCsv(ligne, resultat.nouveau(l, c));
            }
        }
        ligne += "\r\n";
        out.write(ligne.data(), static_cast<std::streamsize>(ligne.size()));
    }
    // A failed write leaves the stream's state set, so this single check after the loop catches a
    // failure on any row.
    if (!out) {
        throw std::runtime_error("writing the diff CSV failed");
    }
    return remplaces;
}

}  // namespace velmora
