#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "compare/AppariementColonnes.h"
#include "compare/Table.h"
#include "modes/ModeComparaison.h"
#include "workbook/csv/CsvReader.h"

namespace velmora {

// A command line that cannot be understood; the message names the option.
class ErreurOptions : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct OptionsLigneCommande {
    bool aide = false;
    bool silencieux = false;
    bool listerModes = false;
    bool listerCles = false;  // --with-keys: --list-modes shows each mode's key
    std::string maitre;       // MASTER
    std::string amendement;   // AMENDMENT
    std::optional<Selection> plage1;
    std::optional<Selection> plage2;
    std::optional<std::string> titreMode;  // --mode
    bool clesDonnees = false;              // --keys given
    bool lignesDonnees = false;            // --rows given
    bool alignementDonne = false;          // --align given
    // The mode the options describe: EntreeTableau, Ref1..Ref5, SortieTableau
    // and AncienNumLigne as a stored mode would hold them.
    ModeComparaison mode;
    bool afficheSupprime = false;     // --keep-erased
    std::string sortie;               // -o, empty for the summary
    bool feuilleDonnee = false;       // --sheet1 or --sheet2 given
    int feuille1 = 1;                 // --sheet1 N
    int feuille2 = 1;                 // --sheet2 N
    std::string nomFeuille1;          // --sheet1 NAME, empty when given by number
    std::string nomFeuille2;          // --sheet2 NAME
    bool importFenetres = false;      // --import windows: the windows' import rules
    bool toutesFeuilles = false;      // --all-sheets: every worksheet, paired by name
    bool cellulesFusionnees = false;  // --merged
    OptionsCsv csv;                   // --delimiter, --encoding

    // Comparison options. Given ones are also in mode.Options; the flags say
    // which were given, so that they can be laid over a stored mode's.
    bool colonnesDonnees = false;  // --match-columns
    bool casseDonnee = false;      // --ignore-case
    bool blancsDonnes = false;     // --ignore-blanks
    bool toleranceDonnee = false;  // --tolerance
    bool ignoreesDonnees = false;  // --ignore-columns (the lists joined by commas)
    bool ordreIgnore = false;      // --ignore-order
    std::string rapport;           // --report FILE.json, empty for none

    // How the result is shown: --format text|summary (empty: the text view
    // when standard output is a terminal and there is no -o), --color,
    // --context, --csv-format diff, --git-diff (then the path git names).
    std::string format;
    std::string couleur = "auto";
    int contexte = 2;
    bool csvDiff = false;
    bool gitDiff = false;
    std::string cheminGit;
};

// The comparison options given on the command line laid over `options`
// (those of a stored mode).
void AppliquerOptionsDonnees(const OptionsLigneCommande& o, OptionsComparaison& options);

// Parses the arguments after the program name.
OptionsLigneCommande AnalyserOptions(const std::vector<std::string>& arguments);

// "B3:D7" or "C5" (letters in either case; corners in any order) as a
// 0-based inclusive rectangle; nothing when the text is not a range.
std::optional<Selection> AnalyserPlage(const std::string& texte);

// The 0-based number of a column given by its letters ("A" = 0, "AA" = 26);
// nothing for anything else.
std::optional<int> NumeroColonne(const std::string& lettres);

// The one-line message of a bad list of ignored columns, naming the option
// and the item (and `maitre`, the master's file, for a column outside it);
// empty for an error about anything else.
std::string MessageColonnesIgnorees(const ErreurOptionsComparaison& e,
                                    const std::string& maitre = {});

extern const char* const kAideLigneCommande;

}  // namespace velmora
