#include "report/EcritureCsv.h"

#include "report/TamponSortie.h"

namespace velmora {

void AjouterChampCsv(std::string& sortie, std::string_view t) {
    if (t.find_first_of(",\"\r\n") == std::string_view::npos) {
        sortie.append(t);
        return;
    }
    sortie += '"';
    for (std::size_t debut = 0;;) {
        const std::size_t q = t.find('"', debut);
        if (q == std::string_view::npos) {
            sortie.append(t.substr(debut));
            break;
        }
        sortie.append(t.substr(debut, q + 1 - debut));
        sortie += '"';
        debut = q + 1;
    }
    sortie += '"';
}

void EcrireCsv(std::ostream& flux, const TableauFinal& final,
               const std::function<void(int)>& progression) {
    ecriture::Tampon out(flux);
    for (int r = 0; r < final.rowCount(); ++r) {
        for (int c = 0; c < final.columnCount(); ++c) {
            if (c != 0) {
                out << ',';
            }
            AjouterChampCsv(out.texte(), final.texte(c, r));
        }
        out << "\r\n";
        out.peutVider();
        if (progression) {
            progression(r + 1);
        }
    }
    out.vider();
}

}  // namespace velmora
