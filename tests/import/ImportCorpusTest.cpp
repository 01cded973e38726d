// The import walks each stored row once instead of asking for every grid
// cell through Range and Value. On every .xls of the corpus, every worksheet
// among the first ten, with and without the merged-cell rule, its grid must
// be the one the cell-by-cell reading of the automation operations gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "import/ConversionValeur.h"
#include "import/ImporterFeuilleExcel.h"
#include "workbook/ErreurClasseur.h"
#include "workbook/ExcelApplication.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The import as a sequence of server calls, one cell at a time.
Table LireCelluleParCellule(const Feuille& feuille, bool fusion,
                            const ReglagesRegionaux& reglages) {
    const auto lire = [&](int c, int r, std::string& texte) {
        const Valeur v = feuille.Cells(r, c).Value();
        if (v.type == TypeValeur::Erreur) {
            texte.clear();
            return false;
        }
        texte = texteDeValeur(v, reglages);
        return true;
    };
    std::string texte;
    int largeur = 0;
    for (int c = 1; c <= 52; ++c) {
        for (int r = 1; r <= 30; ++r) {
            if (!lire(c, r, texte) || !texte.empty()) {
                largeur = c;
                break;
            }
        }
    }
    Table grille(std::max(largeur, 1), 1);
    int vides = 0;
    int r = 0;
    while (vides < 15) {
        ++r;
        grille.resize(std::max(largeur, 1), r);
        bool vide = true;
        for (int c = 1; c <= largeur; ++c) {
            if (!lire(c, r, texte)) {
                vide = false;
                continue;
            }
            if (fusion && texte.empty() && feuille.Cells(r, c).MergeCells()) {
                if (r > 1 && feuille.Cells(r - 1, c).MergeCells()) {
                    texte = grille.cell(c - 1, r - 2);
                }
                if (texte.empty() && c > 1 && feuille.Cells(r, c - 1).MergeCells()) {
                    texte = grille.cell(c - 2, r - 1);
                }
            }
            if (!texte.empty()) {
                vide = false;
                grille.setCell(c - 1, r - 1, texte);
            }
        }
        vides = vide ? vides + 1 : 0;
    }
    grille.resize(std::max(largeur, 1), std::max(r - 15, 1));
    return grille;
}

// "B7: 'x' against 'y'" for the first cell that differs, empty when none.
std::string PremiereDifference(const Table& a, const Table& b) {
    if (a.columnCount() != b.columnCount() || a.rowCount() != b.rowCount()) {
        return std::to_string(a.columnCount()) + "x" + std::to_string(a.rowCount()) + " against " +
               std::to_string(b.columnCount()) + "x" + std::to_string(b.rowCount());
    }
    for (int r = 0; r < a.rowCount(); ++r) {
        for (int c = 0; c < a.columnCount(); ++c) {
            if (a.cell(c, r) != b.cell(c, r)) {
                return "column " + std::to_string(c) + ", row " + std::to_string(r) + ": '" +
                       std::string(a.cell(c, r)) + "' against '" + std::string(b.cell(c, r)) + "'";
            }
        }
    }
    return {};
}

TEST(ImportCorpus, RowWalkGivesTheCellByCellGrid) {
    const fs::path dossier = fs::path(CORPUS_DIR) / "xls";
    if (!fs::is_directory(dossier)) {
        GTEST_SKIP() << "no corpus at " << dossier;
    }
    ReglagesRegionaux reglages;  // French: decimal comma, dd/MM/yyyy
    int feuilles = 0;
    for (const auto& entree : fs::directory_iterator(dossier)) {
        const std::string chemin = entree.path().string();
        if (entree.path().extension() != ".xls") {
            continue;
        }
        ExcelApplication app;
        const Classeur* classeur = nullptr;
        try {
            classeur = &app.Workbooks().Open(chemin);
        } catch (const ErreurClasseur&) {
            continue;  // refused files are the reader tests' business
        }
        const int n = std::min(classeur->WorkSheetsCount(), 10);
        for (int numero = 1; numero <= n; ++numero) {
            for (const bool fusion : {false, true}) {
                SCOPED_TRACE(chemin + ", sheet " + std::to_string(numero) +
                             (fusion ? ", merged" : ""));
                Table attendu;
                bool lisible = true;
                try {
                    attendu = LireCelluleParCellule(classeur->WorkSheets(numero), fusion, reglages);
                } catch (const ErreurClasseur&) {
                    lisible = false;  // a damaged sheet: the import must refuse it too
                }
                OptionsImport options;
                options.cellulesFusionnees = fusion;
                options.reglages = reglages;
                options.numFeuilleImposee = numero;
                Table grille;
                if (!lisible) {
                    EXPECT_THROW(ImporterFeuilleExcel(grille, chemin, options), ErreurClasseur);
                    continue;
                }
                ImporterFeuilleExcel(grille, chemin, options);
                EXPECT_EQ(PremiereDifference(grille, attendu), "");
                ++feuilles;
            }
        }
    }
    EXPECT_GT(feuilles, 0);
}

}  // namespace
}  // namespace velmora
