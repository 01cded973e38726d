#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "compare/Table.h"
#include "import/ReglagesRegionaux.h"

namespace velmora {

class Classeur;

struct OptionsImport {
    // CellulesFusionnees: every cell of a merged area shows the area's value.
    bool cellulesFusionnees = false;
    // LangueCourante: "francais" lists "Feuille n", "anglais" "Sheet n".
    std::string langueCourante = "francais";
    ReglagesRegionaux reglages;
    // When above 0, this worksheet (1-based, among the first ten) is read
    // without asking; the command line's --sheet.
    int numFeuilleImposee = 0;
    // When not empty, the worksheet of that name (compared exactly, then
    // without regard to letter case) is read without asking.
    std::string nomFeuilleImposee;
    // The whole worksheet rather than the windows' rules: any worksheet of
    // the workbook, every row and column up to the last that holds a
    // value (the grid may then have no row and no column).
    bool feuilleEntiere = false;
    // Under the windows' rules, count the cells holding a value that the
    // rules leave out (ResultatImport::cellulesLaissees).
    bool compterLaissees = false;
};

// The most cells a grid read for a comparison may span; a larger worksheet
// is refused before its grid is made.
inline constexpr long long kCellulesGrilleMax = kCellulesTableMax;

// What the import hands back to its window. Every hook may be left empty.
struct RappelsImport {
    // The worksheet chooser, called when the workbook has several worksheets
    // with the list's items ("Feuille 1", ...); returns the chosen item index
    // (0-based) or std::nullopt when the user cancelled. Left empty, the first
    // worksheet is read.
    std::function<std::optional<int>(const std::vector<std::string>& elements)> choisirFeuille;
    // Called after every 100th row so the window can let pending events run.
    std::function<void()> traiterEvenements;
    // Rows read so far out of the rows the worksheet stores (the most the
    // grid may get), once before the first row, with each call of
    // traiterEvenements, then once at the end with both equal. Called on the
    // import's own thread.
    std::function<void(int lignesLues, int lignesPrevues)> progression;
    // One line for MemoErreur per cell whose value cannot be written as text:
    // its address and the value's text, such as "B40: #N/A".
    std::function<void(const std::string& ligne)> memoErreur;
};

struct ResultatImport {
    bool annule = false;      // the chooser was cancelled: the grid is left empty
    int numFeuille = 1;       // NumFeuille
    int feuillesListees = 0;  // items offered (at most 10)
    int largeurFeuille = 0;   // LargeurFeuille: columns read (0 to 52)
    int lignes = 0;           // rows that held a value (the grid keeps at least 1)
    int cellulesIllisibles = 0;
    // With compterLaissees: the cells holding a value outside the grid read,
    // and the address of the first of them, row by row ("" when none).
    long long cellulesLaissees = 0;
    std::string premiereLaissee;
};

// Reads one worksheet of the workbook nomFichier into grille, every value as
// text: the grid is emptied first, sized to the columns that hold a value in
// rows 1 to 30 (A to AZ) and to the rows read until 15 empty rows in a row
// (or, with feuilleEntiere, to the last row and column holding a value).
// Throws ErreurClasseur (grid left empty, one cell) when the workbook cannot
// be read, the chosen worksheet is damaged or not among those offered, or
// the grid would pass kCellulesGrilleMax.
ResultatImport ImporterFeuilleExcel(Table& grille, const std::string& nomFichier,
                                    const OptionsImport& options,
                                    const RappelsImport& rappels = {});

// The same from a workbook already open, for a caller that reads several of
// its worksheets and would otherwise read the whole file again for each.
ResultatImport ImporterFeuilleExcel(Table& grille, const Classeur& classeur,
                                    const OptionsImport& options,
                                    const RappelsImport& rappels = {});

}  // namespace velmora
