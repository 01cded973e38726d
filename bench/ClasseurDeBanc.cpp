/*
 * Builds a deterministic final table for benchmarks and caches a large one as an .xls workbook.
 * TableauFinalDeBanc draws every cell's text and colour from one xorshift generator with a fixed
 * nonzero seed, so equal arguments always give the same table. GrandClasseurDeBanc writes its
 * 52-column, 65,536-row table with 3% of the cells tinted into the cache folder and returns the
 * path.
 */
#include "ClasseurDeBanc.h"

#include <cstdint>
#include <string>

#include "report/classeur/ExporterTableauFinal.h"

namespace velmora::bench {

TableauFinal TableauFinalDeBanc(int colonnes, int lignes, double partTeintee) {
    TableauFinal t;
    t.resize(colonnes, lignes);
    std::uint64_t etat = 0x9E3779B97F4A7C15ull;
    const auto suivant = [&etat] {
        etat ^= etat << 13;
        etat ^= etat >> 7;
        etat ^= etat << 17;
        return etat;
    };
    // partTeintee is a fraction: 0.03 gives 30,000 of the 1,000,000 values that (x >> 20) %
    // 1000000 can take, so about 3% of cells are tinted.
    const auto seuil = static_cast<std::uint64_t>(partTeintee * 1e6);
    for (int r = 0; r < lignes; ++r) {
        for (int c = 0; c < colonnes; ++c) {
            const std::uint64_t x = suivant();
            // One in eight cells is empty, one in eight date-like, three in eight one of 1,000
            // words, three in eight a label unique to the cell.
            switch (x % 8) {
                case 0:
                    t.setTexte(c, r, "");
                    break;
                case 1:
                    t.setTexte(c, r,
                               std::to_string(1 + x % 28) + "/0" + std::to_string(1 + x % 9) +
                                   "/20" + std::to_string(10 + x % 15));
                    break;
                case 2:
                case 3:
                case 4:
                    t.setTexte(c, r, "mot" + std::to_string(x % 1000));
                    break;
                default:
                    t.setTexte(c, r, "R" + std::to_string(r + 1) + "C" + std::to_string(c + 1));
                    break;
            }
            if ((x >> 20) % 1000000 < seuil) {
                const CouleurCellule couleurs[] = {
                    CouleurCellule::Ajoutee, CouleurCellule::Modifiee, CouleurCellule::Effacee};
                t.setCouleur(c, r, couleurs[(x >> 40) % 3]);
            } else if ((x >> 40) % 4 == 0) {
                t.setCouleur(c, r, CouleurCellule::Inchangee);
            }
        }
    }
    return t;
}

std::filesystem::path GrandClasseurDeBanc(const std::filesystem::path& dossierCache) {
    const auto chemin = dossierCache / "grand-65536x52.xls";
    // The table is built only when the file is absent; a file already there under that name is
    // returned as is.
    if (!std::filesystem::exists(chemin)) {
        std::filesystem::create_directories(dossierCache);
        EcrireTableauFinal(TableauFinalDeBanc(52, 65536, 0.03), chemin, {});
    }
    return chemin;
}

}  // namespace velmora::bench
