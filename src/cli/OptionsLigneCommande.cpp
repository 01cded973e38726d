/*
 * Reads the command line into OptionsLigneCommande. AnalyserOptions walks the arguments once and
 * checks each option's value as it reads it. Each value goes either into a plain field or into the
 * embedded comparison mode (o.mode), and a flag records that the option was given. Combinations of
 * options are checked only after the whole line is read, and then the two file names are taken.
 * AppliquerOptionsDonnees later copies the flagged comparison options over a stored mode's.
 * MessageColonnesIgnorees turns ignored-column errors into one-line messages.
 */
#include "cli/OptionsLigneCommande.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <stdexcept>

#include "compare/AppariementColonnes.h"
#include "compare/EgaliteCellules.h"

namespace velmora {

// The limits this text states are the ones AnalyserOptions enforces: at most five key columns from
// A to Z, --context from 0 to 1000000, worksheet places from 1, and the option combinations it
// calls refused.
const char* const kAideLigneCommande = R"(Usage: velmora-compare [options] MASTER AMENDMENT
       velmora-compare --list-modes

Compares the AMENDMENT table with the MASTER table and writes the final table,
in which every added, modified or erased cell carries a verdict.

MASTER and AMENDMENT are workbooks (.xls, .xlsx, .xlsm, .ods; one worksheet
each) or CSV tables, in any mix; the format is read from the content, not the
name. A worksheet is read whole: every row and column up to the last that
holds a value, with the windows' conversion of values to text. A CSV table is
read whole, as wide as its longest record: RFC 4180 quoting; the separator
(comma, semicolon or tab) and the encoding (UTF-8 with or without BOM, UTF-16
with BOM, else Windows-1252) are found from the content unless given. An
empty CSV table has no row and no column.

Scope:
  --range1 RANGE      compare only this rectangle of MASTER, e.g. B3:D7 or C5
  --range2 RANGE      compare only this rectangle of AMENDMENT
                      (giving either compares selections; a table given no
                      range is compared whole; a range may reach past the end)
  --sheet1 N|NAME     worksheet of MASTER, by place (from 1) or by name
                      (default 1)
  --sheet2 N|NAME     worksheet of AMENDMENT
  --all-sheets        compare every worksheet of MASTER with the worksheet
                      of AMENDMENT of the same name (letter case ignored),
                      the others by place; a worksheet only one workbook
                      has counts as erased or added (not with --sheet1,
                      --sheet2, --range1, --range2 or a .csv output; a CSV
                      table is one worksheet)
  --import HOW        whole (default): every cell of the worksheet;
                      windows: the windows' import rules (first ten
                      worksheets, columns A to AZ, the width from the first
                      30 rows, the end after 15 empty rows), with a warning
                      when they leave cells holding values out
  --merged            give every cell of a merged area the area's value
  --delimiter C       the separator of CSV inputs: one character, or tab
  --encoding ENC      the encoding of CSV inputs: utf-8, utf-16 or
                      windows-1252

Comparison:
  --keys LETTERS      pair rows by up to five reference columns, e.g. A or C,A
                      (--keys "" pairs by an empty key); without it rows are
                      paired by position. Keys ignore letter case. The rows
                      of a repeated key pair in file order, the k-th of
                      AMENDMENT with the k-th of MASTER; the rows left over
                      are erased or added (a warning names the first
                      repeated key). A column past the last column of
                      either file is an error
  --align             pair rows by aligning their contents: inserted,
                      deleted and moved rows are found without a key (not
                      with --keys or --mode); a row paired out of order is
                      moved, a difference of its own
  --ignore-order      with --align (or a --mode that aligns rows): moved
                      rows are plain paired rows, neither marked nor
                      counted, so that a change of row order alone leaves
                      the tables equal
  --rows WHICH        all (default), modified, added, unchanged or shared:
                      the rows kept in the final table (a moved row is
                      kept as modified, not as unchanged)
  --row-numbers       insert two columns with the old and new row numbers
                      (by key, the first is the row's rank in the final
                      table; these columns count for --rows, so with
                      --row-numbers, --rows added keeps no row)
  --keep-erased       erased cells show their old text instead of blank
  --mode TITLE        use the comparison mode stored under TITLE (not with
                      --keys, --rows or --row-numbers); when several modes
                      share TITLE, it fails listing them with their keys
  --mode '#KEY'       use the stored mode whose key is KEY (see --with-keys)
  --list-modes        print the titles of the stored modes and stop
  --with-keys         with --list-modes, print each mode as #KEY<TAB>TITLE

Comparison options (with --mode they override the stored mode's):
  --match-columns HOW
                      position (default): columns paired by position,
                      unless the compared widths differ: then by content
                      (the texts they share; equal headers too when both
                      first rows read as header rows) when that pairs them
                      clearly better, in order (a moved column is erased
                      and added; tables of at most 256 columns), said in
                      one line on standard error;
                      header: the first row of each scope is a header row
                      and columns are paired by header text (trimmed, case
                      ignored); a column only one table has is added or erased
  --ignore-case       cells equal but for letter case are unchanged
  --ignore-blanks     cells equal but for leading, trailing and repeated
                      blanks are unchanged
  --tolerance X       cells that both read as decimal numbers ("." or the
                      regional separator) are unchanged when they differ by
                      at most X (a non-negative number)
  --ignore-columns LIST
                      leave columns out of the comparison: a comma list of
                      MASTER column letters (D,F), or of header texts with
                      --match-columns header (read as headers are paired);
                      the option may repeat. Their cells are neither
                      compared nor counted and carry no verdict, and a row
                      that differs only there is unchanged; a key column
                      (--keys) cannot be left out
  --report FILE.json  also write a summary: row and cell counts, the rows
                      paired ("pairing": pairs, master_only, amendment_only,
                      1-based rows of each file), the column pairing and, by
                      reference, the duplicate keys; with --align the
                      number of moved rows ("moved_rows", 0 with
                      --ignore-order), the pairs found out of order
                      ("moved") and the parts paired by position

Output:
  -o, --output FILE   write the final table; the format follows the extension:
                      .xls or .xlsx (workbook with fills), .json, .csv
                      (texts), .html (a page with the row and cell counts on
                      top, modified cells showing the old text struck
                      through beside the new, a switch between the changed
                      rows and all rows, 500 rows a page, in the language
                      of the regional settings; every row shows at once
                      where scripts are off)
  --csv-format HOW    plain (default): a .csv output holds the texts; diff:
                      a first column gives each row's verdict (+ added,
                      - erased, ~ modified, : moved, empty when unchanged),
                      a changed cell of a modified row holds old→new and
                      erased rows show their old texts
  --format HOW        text: print the text view; summary: print only the
                      one-line summary (default: the text view when standard
                      output is a terminal and no -o is given)
  --context N         unchanged rows shown around each change in the text
                      view (default 2)
  --color WHEN        auto (default), always or never: colours in the text
                      view; auto colours a terminal unless NO_COLOR is set
  --git-diff          run as git's external diff: takes git's arguments (path
                      old-file old-hex old-mode new-file new-hex new-mode),
                      reads /dev/null as an empty table, prints the text
                      view and exits 0 unless it fails
  -q, --quiet         print nothing
  -h, --help          show this help

The text view shows the final table's column letters and first row, then
each added (+), erased (-), modified (~) or moved (>) row with --context
unchanged rows around it; a changed cell of a modified row, moved or not,
shows "old → new" ("old -> new" when the locale's character set is not
UTF-8), erased rows their old texts.
Columns that do not fit in the terminal's width (COLUMNS, else the
terminal's, else 80) are left out with a note, and cells are cut at 40
characters. Then comes the one-line summary: the final table's size and the
number of added, modified and erased cells (the row-number columns are not
counted), then with --align ", N moved", the number of rows moved (left
out with --ignore-order). Without -o, when the text view is not printed,
the summary is.
The counts, the exit status and --report always count the rows erased from
MASTER, as --keep-erased shows them, and are made before --rows keeps some
rows.

With --all-sheets, the text view and the summary come once for each pair of
worksheets, under a line naming them, then a line adds up all worksheets;
a .xlsx output holds one worksheet for each pair (MASTER's name, cut to 31
characters and kept unique), a .html page one section for each, and .json
and --report hold {"sheets": [{"master": NAME, "amendment": NAME, ...}],
"master_only_sheets": [...], "amendment_only_sheets": [...]}. The exit
status covers all worksheets: a worksheet only one workbook has is a
difference.

Exit status: 0 when no cell was added, modified or erased and no row moved,
1 when some were or did, 2 on any error (unreadable file, bad option, a
comparison or an output that failed), with a one-line message on standard
error; then no output is written or replaced.
)";

namespace {

// Accepts only plain decimal digits, so a sign, a blank or a decimal point is refused before stoi
// runs. The nine-digit limit keeps any accepted text below 1000000000, which fits in an int, so
// stoi cannot overflow. Leading zeros pass: "007" reads as 7. The range is checked after
// conversion, so --context 2000000 fails as not between 0 and 1000000, and --sheet1 0 fails as not
// between 1 and 65535.
int Entier(const std::string& option, const std::string& valeur, int min, int max) {
    if (valeur.empty() || valeur.size() > 9 ||
        !std::all_of(valeur.begin(), valeur.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; })) {
        throw ErreurOptions(option + ": '" + valeur + "' is not a whole number");
    }
    const int n = std::stoi(valeur);
    if (n < min || n > max) {
        throw ErreurOptions(option + ": " + valeur + " is not between " + std::to_string(min) +
                            " and " + std::to_string(max));
    }
    return n;
}

// Splits a reference such as "B3" into its leading letters and everything after them. The letters
// go to NumeroColonne. The rest must be one to nine digits with no leading zero, which rules out
// row 0 and spellings such as "B03". The row comes back 0-based, so "B3" gives row 2. A reference
// with no letters, no digits, or anything after the digits gives nullopt.
std::optional<std::pair<int, int>> AnalyserCellule(const std::string& texte) {
    std::size_t i = 0;
    while (i < texte.size() && std::isalpha(static_cast<unsigned char>(texte[i])) != 0) {
        ++i;
    }
    const auto colonne = NumeroColonne(texte.substr(0, i));
    const std::string chiffres = texte.substr(i);
    if (!colonne || chiffres.empty() || chiffres.size() > 9 || chiffres[0] == '0' ||
        !std::all_of(chiffres.begin(), chiffres.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; })) {
        return std::nullopt;
    }
    return std::pair{*colonne, std::stoi(chiffres) - 1};
}

}  // namespace

// This one reading of column letters serves both the cell references of ranges and the items of
// --keys, so both accept the same spellings.
std::optional<int> NumeroColonne(const std::string& lettres) {
    return ColonneDeLettres(lettres, 4);
}

// With no colon the same cell is both corners, so "C5" is a one-cell range. The corners are sorted
// by column and by row separately, so "D7:B3" and "B7:D3" both give the same rectangle as "B3:D7".
// The text is cut at the first colon only, so "A1:B2:C3" leaves "B2:C3" to AnalyserCellule, which
// refuses it.
std::optional<Selection> AnalyserPlage(const std::string& texte) {
    const auto deuxPoints = texte.find(':');
    const auto premier = AnalyserCellule(texte.substr(0, deuxPoints));
    const auto second =
        deuxPoints == std::string::npos ? premier : AnalyserCellule(texte.substr(deuxPoints + 1));
    if (!premier || !second) {
        return std::nullopt;
    }
    return Selection{
        std::min(premier->first, second->first), std::min(premier->second, second->second),
        std::max(premier->first, second->first), std::max(premier->second, second->second)};
}

// Throws ErreurOptions at the first bad argument, so a line with several problems reports only
// one. An option given twice keeps its last value, except --ignore-columns, whose lists add up.
// Flags that feed the stored mode are set both here and in o.mode, so AppliquerOptionsDonnees can
// tell given options from defaults.
OptionsLigneCommande AnalyserOptions(const std::vector<std::string>& arguments) {
    OptionsLigneCommande o;
    std::vector<std::string> fichiers;
    bool numerosDonnes = false;

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string arg = arguments[i];
        std::optional<std::string> valeurJointe;
        // Only a long option may carry its value after '='. "--context=3" is split into the option
        // and "3", while "-o=x" stays whole and later fails as an unknown option. "--output="
        // gives an empty joined value, which the empty-name check refuses.
        if (arg.rfind("--", 0) == 0) {
            if (const auto egal = arg.find('='); egal != std::string::npos) {
                valeurJointe = arg.substr(egal + 1);
                arg = arg.substr(0, egal);
            }
        }
        // Takes the joined value if there is one. Otherwise it consumes the next argument whatever
        // it looks like, so "-o --quiet" writes to a file named --quiet. At the end of the line it
        // fails and names the option.
        auto valeur = [&]() -> std::string {
            if (valeurJointe) {
                return *valeurJointe;
            }
            if (i + 1 >= arguments.size()) {
                throw ErreurOptions(arg + ": a value is missing");
            }
            return arguments[++i];
        };
        // Flags refuse a joined value, so "--quiet=1" is an error rather than being silently
        // ignored.
        auto sansValeur = [&]() {
            if (valeurJointe) {
                throw ErreurOptions(arg + ": takes no value");
            }
        };

        if (arg == "-h" || arg == "--help") {
            sansValeur();
            o.aide = true;
        } else if (arg == "-q" || arg == "--quiet") {
            sansValeur();
            o.silencieux = true;
        } else if (arg == "-o" || arg == "--output") {
            o.sortie = valeur();
            if (o.sortie.empty()) {
                throw ErreurOptions(arg + ": the file name is empty");
            }
        } else if (arg == "--range1" || arg == "--range2") {
            const std::string v = valeur();
            const auto plage = AnalyserPlage(v);
            if (!plage) {
                throw ErreurOptions(arg + ": '" + v + "' is not a range such as B3:D7 or C5");
            }
            (arg == "--range1" ? o.plage1 : o.plage2) = plage;
        } else if (arg == "--keys") {
            const std::string v = valeur();
            o.clesDonnees = true;
            // Giving --keys switches the mode's row pairing to reference columns, even for an
            // empty list.
            o.mode.EntreeTableau = "Reference";
            std::vector<std::string> refs;
            if (!v.empty()) {
                std::size_t debut = 0;
                // The list is cut at each comma. Each item must read as a column number of at most
                // 25, which is the A to Z the message names, and is stored as that number written
                // in decimal. An empty item between two commas goes to NumeroColonne as empty
                // text.
                for (;;) {
                    const auto virgule = v.find(',', debut);
                    const std::string lettre = v.substr(debut, virgule - debut);
                    const auto colonne = NumeroColonne(lettre);
                    if (!colonne || *colonne > 25) {
                        throw ErreurOptions("--keys: '" + lettre +
                                            "' is not a column letter from A to Z");
                    }
                    refs.push_back(std::to_string(*colonne));
                    if (virgule == std::string::npos) {
                        break;
                    }
                    debut = virgule + 1;
                }
            }
            // The count is checked only after every item has been read, so a bad letter among six
            // items is reported before the count.
            if (refs.size() > 5) {
                throw ErreurOptions("--keys: at most five reference columns");
            }
            // Unused key slots hold "NULL". --keys "" leaves all five slots that way, which is the
            // pairing by an empty key that the help describes.
            refs.resize(5, "NULL");
            o.mode.Ref1 = refs[0];
            o.mode.Ref2 = refs[1];
            o.mode.Ref3 = refs[2];
            o.mode.Ref4 = refs[3];
            o.mode.Ref5 = refs[4];
        } else if (arg == "--rows") {
            const std::string v = valeur();
            o.lignesDonnees = true;
            // Maps each --rows word onto the stored mode's SortieTableau value. Words are matched
            // exactly, letter case included, so "All" is refused.
            static const std::pair<const char*, const char*> kSorties[] = {
                {"all", "Complet"},          {"modified", "Lignes"}, {"added", "Ajoutees"},
                {"unchanged", "Inchangees"}, {"shared", "Doublons"},
            };
            const auto trouve = std::find_if(std::begin(kSorties), std::end(kSorties),
                                             [&](const auto& s) { return v == s.first; });
            if (trouve == std::end(kSorties)) {
                throw ErreurOptions("--rows: '" + v +
                                    "' is not one of all, modified, added, unchanged, shared");
            }
            o.mode.SortieTableau = trouve->second;
        } else if (arg == "--row-numbers") {
            sansValeur();
            numerosDonnes = true;
            o.mode.AncienNumLigne = "Oui";
        } else if (arg == "--keep-erased") {
            sansValeur();
            o.afficheSupprime = true;
        } else if (arg == "--sheet1" || arg == "--sheet2") {
            // A number is the worksheet's place; anything else its name.
            const std::string v = valeur();
            // A text of digits only is a place. Anything else, "Sheet 2" or "-1" for example, is
            // taken as a name.
            const bool nombre = !v.empty() && std::all_of(v.begin(), v.end(), [](unsigned char c) {
                return std::isdigit(c) != 0;
            });
            if (v.empty()) {
                throw ErreurOptions(arg + ": the worksheet is empty");
            }
            // The flag is shared by both options and later refuses --all-sheets.
            o.feuilleDonnee = true;
            int& numero = arg == "--sheet1" ? o.feuille1 : o.feuille2;
            std::string& nom = arg == "--sheet1" ? o.nomFeuille1 : o.nomFeuille2;
            // A place clears any name given earlier to the same option, and a name resets the
            // place to 1. The last --sheet1 therefore wins whichever form it takes.
            if (nombre) {
                numero = Entier(arg, v, 1, 65535);
                nom.clear();
            } else {
                numero = 1;
                nom = v;
            }
        } else if (arg == "--import") {
            const std::string v = valeur();
            if (v != "windows" && v != "whole") {
                throw ErreurOptions("--import: '" + v + "' is not one of whole, windows");
            }
            o.importFenetres = v == "windows";
        } else if (arg == "--delimiter") {
            const std::string v = valeur();
            // Tab can be written as the word tab, as a backslash and t typed literally, or as a
            // real tab character. Any other separator must be one ASCII byte, and a double quote,
            // CR or LF is refused. A space is accepted.
            if (v == "tab" || v == "\\t" || v == "\t") {
                o.csv.separateur = '\t';
            } else if (v.size() == 1 && v[0] != '"' && v[0] != '\n' && v[0] != '\r' &&
                       static_cast<unsigned char>(v[0]) < 0x80) {
                o.csv.separateur = v[0];
            } else {
                throw ErreurOptions("--delimiter: '" + v +
                                    "' is not one ASCII character other than a quote or a line "
                                    "break (or tab)");
            }
        } else if (arg == "--encoding") {
            const std::string v = valeur();
            // Names are compared with their ASCII letters lowered, so "UTF-8" and "CP1252" are
            // accepted. The error message quotes the text as it was typed.
            std::string nom = v;
            std::transform(nom.begin(), nom.end(), nom.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (nom == "utf-8" || nom == "utf8") {
                o.csv.encodage = OptionsCsv::Encodage::Utf8;
            } else if (nom == "utf-16" || nom == "utf16") {
                o.csv.encodage = OptionsCsv::Encodage::Utf16;
            } else if (nom == "windows-1252" || nom == "cp1252") {
                o.csv.encodage = OptionsCsv::Encodage::Windows1252;
            } else {
                throw ErreurOptions("--encoding: '" + v +
                                    "' is not one of utf-8, utf-16, windows-1252");
            }
        } else if (arg == "--merged") {
            sansValeur();
            o.cellulesFusionnees = true;
        } else if (arg == "--align") {
            sansValeur();
            o.alignementDonne = true;
            // --align is recorded both as given and in the mode; the combination checks after the
            // loop use the first.
            o.mode.Options.AlignerLignes = true;
        } else if (arg == "--ignore-order") {
            sansValeur();
            o.ordreIgnore = true;
            o.mode.Options.IgnorerOrdre = true;
        } else if (arg == "--mode") {
            o.titreMode = valeur();
        } else if (arg == "--list-modes") {
            sansValeur();
            o.listerModes = true;
        } else if (arg == "--with-keys") {
            sansValeur();
            o.listerCles = true;
        } else if (arg == "--match-columns") {
            const std::string v = valeur();
            if (v != "position" && v != "header") {
                throw ErreurOptions("--match-columns: '" + v + "' is not position or header");
            }
            o.colonnesDonnees = true;
            o.mode.Options.ColonnesParEnTete = v == "header";
        } else if (arg == "--ignore-case") {
            sansValeur();
            o.casseDonnee = true;
            o.mode.Options.IgnorerCasse = true;
        } else if (arg == "--ignore-blanks") {
            sansValeur();
            o.blancsDonnes = true;
            o.mode.Options.IgnorerBlancs = true;
        } else if (arg == "--tolerance") {
            std::string v = valeur();
            try {
                // A text that LireTolerance refuses by throwing and one that yields an empty
                // result end in the same message.
                if (!LireTolerance(v)) {
                    throw std::invalid_argument("empty");
                }
            } catch (const std::invalid_argument&) {
                throw ErreurOptions("--tolerance: '" + v + "' is not a non-negative number");
            }
            // Any comma in the stored text becomes a dot, so "0,5" is kept as "0.5".
            std::replace(v.begin(), v.end(), ',', '.');
            o.toleranceDonnee = true;
            o.mode.Options.Tolerance = v;
        } else if (arg == "--ignore-columns") {
            // Each list whole, then all of them together, within the bound.
            const std::string v = valeur();
            std::string& liste = o.mode.Options.ColonnesIgnorees;
            try {
                // A list that yields no item is turned into the same error that an invalid item
                // gives.
                if (ElementsColonnesIgnorees(v).empty()) {
                    throw ErreurOptionsComparaison(
                        ErreurOptionsComparaison::Nature::ColonneIgnoreeInvalide, 1, 0, -1, {});
                }
                // The joined list is checked again so that the bound on the number of ignored
                // columns counts every repeat. Two lists that are each within the bound may fail
                // together.
                liste += (liste.empty() ? "" : ",") + v;
                ElementsColonnesIgnorees(liste);
            } catch (const ErreurOptionsComparaison& e) {
                throw ErreurOptions(MessageColonnesIgnorees(e));
            }
            o.ignoreesDonnees = true;
        } else if (arg == "--report") {
            o.rapport = valeur();
            if (o.rapport.empty()) {
                throw ErreurOptions("--report: the file name is empty");
            }
        } else if (arg == "--format" || arg == "--color" || arg == "--csv-format") {
            const std::string v = valeur();
            // The error message lists the allowed words: "x or y" when there are two and "x, y or
            // z" when there are three.
            const std::vector<std::string> permis =
                arg == "--format"  ? std::vector<std::string>{"text", "summary"}
                : arg == "--color" ? std::vector<std::string>{"auto", "always", "never"}
                                   : std::vector<std::string>{"plain", "diff"};
            if (std::find(permis.begin(), permis.end(), v) == permis.end()) {
                throw ErreurOptions(arg + ": '" + v + "' is not " + permis[0] +
                                    (permis.size() > 2 ? ", " + permis[1] + " or " + permis[2]
                                                       : " or " + permis[1]));
            }
            // --csv-format only sets a flag, while --format and --color keep the word itself.
            if (arg == "--csv-format") {
                o.csvDiff = v == "diff";
            } else {
                (arg == "--format" ? o.format : o.couleur) = v;
            }
        } else if (arg == "--context") {
            // The number of unchanged rows around each change must be from 0 to 1000000.
            o.contexte = Entier(arg, valeur(), 0, 1000000);
        } else if (arg == "--git-diff") {
            sansValeur();
            o.gitDiff = true;
        } else if (arg == "--all-sheets") {
            sansValeur();
            o.toutesFeuilles = true;
        } else if (arg == "--") {
            // Everything after "--" is a file name, even text starting with '-', and the loop
            // stops there.
            fichiers.insert(fichiers.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                            arguments.end());
            break;
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw ErreurOptions(arg + ": unknown option (see --help)");
        } else {
            fichiers.push_back(arg);
        }
    }

    // --help needs no files. It returns before every check that follows, even when other options
    // on the line clash.
    if (o.aide) {
        return o;
    }
    // These checks run in a fixed order, so a line breaking several rules gets the message of the
    // first broken rule.
    if (o.titreMode && (o.clesDonnees || o.lignesDonnees || numerosDonnes)) {
        throw ErreurOptions("--mode: cannot be combined with --keys, --rows or --row-numbers");
    }
    if (o.alignementDonne && o.clesDonnees) {
        throw ErreurOptions(
            "--align: cannot be combined with --keys (rows are paired either by key or by "
            "alignment)");
    }
    if (o.alignementDonne && o.titreMode) {
        throw ErreurOptions(
            "--align: cannot be combined with --mode (the stored mode says how "
            "rows are paired)");
    }
    // --ignore-order is let through with --mode, since a stored mode may align rows. Whether that
    // mode really does is not checked here.
    if (o.ordreIgnore && !o.alignementDonne && !o.titreMode) {
        throw ErreurOptions(
            "--ignore-order: only with --align (rows paired by position or by key have no "
            "order to ignore)");
    }
    if (o.toutesFeuilles && (o.feuilleDonnee || o.plage1 || o.plage2)) {
        throw ErreurOptions(
            "--all-sheets: cannot be combined with --sheet1, --sheet2, --range1 or --range2");
    }
    // --with-keys only changes how --list-modes prints, so alone it is refused.
    if (o.listerCles && !o.listerModes) {
        throw ErreurOptions("--with-keys: only with --list-modes");
    }
    // --list-modes stops here. It takes no files, and the --git-diff and file-count rules below do
    // not apply.
    if (o.listerModes) {
        if (!fichiers.empty()) {
            throw ErreurOptions("--list-modes: takes no file");
        }
        return o;
    }
    if (o.gitDiff) {
        // git's external diff: path old-file old-hex old-mode new-file
        // new-hex new-mode, two more for a rename; the path alone when the
        // file is unmerged.
        if (fichiers.size() != 1 && fichiers.size() != 7 && fichiers.size() != 9) {
            throw ErreurOptions("--git-diff: expected the path and six arguments from git");
        }
        o.cheminGit = fichiers[0];
        fichiers = fichiers.size() == 1 ? std::vector<std::string>{"", ""}
                                        : std::vector<std::string>{fichiers[1], fichiers[4]};
    }
    // After the --git-diff branch exactly two names are left, so this check only fails for an
    // ordinary line.
    if (fichiers.size() != 2) {
        throw ErreurOptions("expected two files, MASTER and AMENDMENT (see --help)");
    }
    // The first file is MASTER and the second AMENDMENT.
    o.maitre = fichiers[0];
    o.amendement = fichiers[1];
    return o;
}

// Only what the command line gave overrides the stored mode's options. The boolean options can
// only switch on, so a stored mode that ignores case keeps doing so. --match-columns position can
// switch header pairing off. Row alignment is not copied, since --align is refused with --mode.
void AppliquerOptionsDonnees(const OptionsLigneCommande& o, OptionsComparaison& options) {
    if (o.colonnesDonnees) {
        options.ColonnesParEnTete = o.mode.Options.ColonnesParEnTete;
    }
    if (o.casseDonnee) {
        options.IgnorerCasse = true;
    }
    if (o.blancsDonnes) {
        options.IgnorerBlancs = true;
    }
    if (o.toleranceDonnee) {
        options.Tolerance = o.mode.Options.Tolerance;
    }
    if (o.ignoreesDonnees) {
        options.ColonnesIgnorees = o.mode.Options.ColonnesIgnorees;
    }
    if (o.ordreIgnore) {
        options.IgnorerOrdre = true;
    }
}

// Turns an ErreurOptionsComparaison into one line that starts with the option's name. When maitre
// is not empty, it names the file whose compared columns an out-of-range column is measured
// against. A nature not listed here gives an empty string.
std::string MessageColonnesIgnorees(const ErreurOptionsComparaison& e, const std::string& maitre) {
    using Nature = ErreurOptionsComparaison::Nature;
    const std::string option = "--ignore-columns: ";
    switch (e.nature) {
        case Nature::ColonneIgnoreeInvalide:
            return option + (e.texte.empty() ? std::string("an item of the list is empty")
                                             : "'" + e.texte + "' is not a column letter");
        case Nature::ColonneIgnoreeHorsTable:
            // The column is shown in letters, so an item's number reads as typed.
            return option + "column " + LettresDe(e.colonne) + " is outside the compared columns" +
                   (maitre.empty() ? "" : " of " + maitre);
        case Nature::EnTeteIgnoreInconnu:
            return option + "no column has the header '" + e.texte + "'";
        case Nature::ColonneIgnoreeCle:
            return option + "'" + e.texte + "' is a key column (--keys)";
        case Nature::TropDeColonnesIgnorees:
            // For this nature e.colonne carries the bound, not a column.
            return option + "more than " + std::to_string(e.colonne) + " columns listed";
        default:
            return {};
    }
}

}  // namespace velmora
