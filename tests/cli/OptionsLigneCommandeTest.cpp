/*
 * Checks AnalyserOptions and AnalyserPlage on argument lists alone, with no file read. It covers
 * how spreadsheet ranges become zero-based Selection values, and how --keys, --rows, --row-numbers
 * and the ranges fill the ModeComparaison and the other fields. It also covers the CSV delimiter
 * and encoding, and which inputs make AnalyserOptions throw ErreurOptions with a message that
 * begins with the option's name. Each table of cases runs in a loop, and the input is printed
 * beside any failure.
 */
#include <gtest/gtest.h>

#include "cli/OptionsLigneCommande.h"

namespace velmora {
namespace {

// B3:D7 gives {1, 2, 3, 6}: columns B and D are 1 and 3, counting A as 0, and rows 3 and 7 become
// 2 and 6. A single cell such as C5 repeats its corner, and d7:b3 shows that lower case is read
// and the corners are put in order. AA is 26 and AZ is 51. Row 0, leading zeros, blanks and a
// non-ASCII letter are refused.
TEST(AnalyserPlage, SpreadsheetNotation) {
    struct Cas {
        const char* texte;
        std::optional<Selection> attendu;
    };
    const Cas cas[] = {
        {"B3:D7", Selection{1, 2, 3, 6}},
        {"C5", Selection{2, 4, 2, 4}},
        {"d7:b3", Selection{1, 2, 3, 6}},
        {"AA1:AZ10", Selection{26, 0, 51, 9}},
        {"A1:A1", Selection{0, 0, 0, 0}},
        {"", std::nullopt},
        {"B", std::nullopt},
        {"3", std::nullopt},
        {"B0", std::nullopt},
        {"B03", std::nullopt},
        {"B3:", std::nullopt},
        {"B3:D", std::nullopt},
        {"B-3", std::nullopt},
        {"B3 :D7", std::nullopt},
        {"ÉB3", std::nullopt},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(AnalyserPlage(c.texte), c.attendu) << c.texte;
    }
}

TEST(AnalyserOptions, BuildsTheModeFromTheOptions) {
    const auto o =
        AnalyserOptions({"--keys", "C,a", "--rows", "shared", "--row-numbers", "--keep-erased",
                         "--range2=B2:C9", "-o", "r.json", "m.csv", "n.csv"});
    // --keys C,a gives Ref1 "2" and Ref2 "0": each letter becomes its zero-based column number as
    // text, lower case included, and the unused Ref3 to Ref5 hold NULL.
    EXPECT_EQ(o.mode.EntreeTableau, "Reference");
    EXPECT_EQ(o.mode.Ref1, "2");
    EXPECT_EQ(o.mode.Ref2, "0");
    EXPECT_EQ(o.mode.Ref3, "NULL");
    EXPECT_EQ(o.mode.Ref5, "NULL");
    EXPECT_EQ(o.mode.SortieTableau, "Doublons");
    EXPECT_EQ(o.mode.AncienNumLigne, "Oui");
    EXPECT_TRUE(o.afficheSupprime);
    EXPECT_FALSE(o.plage1.has_value());
    // B2:C9 gives {1, 1, 2, 8}; --range1 was not given, so plage1 stays empty.
    EXPECT_EQ(o.plage2, (Selection{1, 1, 2, 8}));
    EXPECT_EQ(o.sortie, "r.json");
    EXPECT_EQ(o.maitre, "m.csv");
    EXPECT_EQ(o.amendement, "n.csv");
}

TEST(AnalyserOptions, Defaults) {
    // With only the two files, the mode equals a default-built ModeComparaison, and worksheets are
    // counted from 1.
    const auto o = AnalyserOptions({"m.csv", "n.csv"});
    EXPECT_EQ(o.mode, ModeComparaison{});
    EXPECT_EQ(o.mode.EntreeTableau, "Identique");
    EXPECT_EQ(o.mode.SortieTableau, "Complet");
    EXPECT_EQ(o.mode.AncienNumLigne, "Non");
    EXPECT_FALSE(o.afficheSupprime);
    EXPECT_EQ(o.feuille1, 1);
}

// An empty --keys still switches to reference pairing, unlike the default Identique, but with all
// five references NULL.
TEST(AnalyserOptions, EmptyKeysSelectReferencesWithNoColumn) {
    const auto o = AnalyserOptions({"--keys", "", "m.csv", "n.csv"});
    EXPECT_EQ(o.mode.EntreeTableau, "Reference");
    for (const auto* r : {&o.mode.Ref1, &o.mode.Ref2, &o.mode.Ref3, &o.mode.Ref4, &o.mode.Ref5}) {
        EXPECT_EQ(*r, "NULL");
    }
}

// Each --rows word maps to the word stored in SortieTableau.
TEST(AnalyserOptions, RowsWords) {
    const std::pair<const char*, const char*> cas[] = {
        {"all", "Complet"},          {"modified", "Lignes"}, {"added", "Ajoutees"},
        {"unchanged", "Inchangees"}, {"shared", "Doublons"},
    };
    for (const auto& [option, mot] : cas) {
        EXPECT_EQ(AnalyserOptions({"--rows", option, "a", "b"}).mode.SortieTableau, mot);
    }
}

// The limits shown here are at most five keys, worksheets 1 to 65535, --mode refused beside
// --keys, --rows or --row-numbers, and a delimiter of one ASCII character other than the double
// quote.
TEST(AnalyserOptions, ErrorsNameTheOption) {
    struct Cas {
        std::vector<std::string> arguments;
        const char* debut;
    };
    const Cas cas[] = {
        {{"a"}, "expected two files"},
        {{"a", "b", "c"}, "expected two files"},
        {{"--keys", "A,B,C,D,E,F", "a", "b"}, "--keys: at most five"},
        {{"--keys", "AA", "a", "b"}, "--keys: 'AA' is not a column letter"},
        {{"--keys", "A,,B", "a", "b"}, "--keys: '' is not a column letter"},
        {{"--keys", "1", "a", "b"}, "--keys: '1'"},
        {{"--rows", "Lignes", "a", "b"}, "--rows: 'Lignes'"},
        {{"--range1", "B3:", "a", "b"}, "--range1: 'B3:'"},
        {{"--range2"}, "--range2: a value is missing"},
        {{"--sheet1", "0", "a", "b"}, "--sheet1: 0 is not between 1 and 65535"},
        {{"--sheet2", "", "a", "b"}, "--sheet2: the worksheet is empty"},
        {{"--import", "all", "a", "b"}, "--import: 'all' is not one of whole, windows"},
        {{"--frobnicate", "a", "b"}, "--frobnicate: unknown option"},
        {{"--merged=yes", "a", "b"}, "--merged: takes no value"},
        {{"--mode", "T", "--keys", "A", "a", "b"}, "--mode: cannot be combined"},
        {{"--mode", "T", "--rows", "all", "a", "b"}, "--mode: cannot be combined"},
        {{"--mode", "T", "--row-numbers", "a", "b"}, "--mode: cannot be combined"},
        {{"--list-modes", "a"}, "--list-modes: takes no file"},
        {{"-o", "", "a", "b"}, "-o: the file name is empty"},
        {{"--delimiter", ",,", "a", "b"}, "--delimiter: ',,' is not one ASCII character"},
        {{"--delimiter", "\"", "a", "b"}, "--delimiter: '\"' is not one ASCII character"},
        {{"--delimiter", "§", "a", "b"}, "--delimiter: '§'"},
        {{"--delimiter"}, "--delimiter: a value is missing"},
        {{"--encoding", "latin1", "a", "b"}, "--encoding: 'latin1' is not one of utf-8, utf-16"},
        {{"--encoding=", "a", "b"}, "--encoding: '' is not one of"},
    };
    for (const auto& c : cas) {
        try {
            AnalyserOptions(c.arguments);
            // Reached only when the arguments were accepted.
            ADD_FAILURE() << c.debut;
        } catch (const ErreurOptions& e) {
            // rfind from position 0 matches only at the start, so the message must begin with
            // debut and may go on after it.
            EXPECT_EQ(std::string(e.what()).rfind(c.debut, 0), 0u) << e.what();
        }
    }
}

// With no --delimiter the separator is 0 and the encoding Auto. A tab may be given as the word or
// the character, and encoding names are matched without regard to case.
TEST(AnalyserOptions, CsvDelimiterAndEncoding) {
    using E = OptionsCsv::Encodage;
    struct Cas {
        std::vector<std::string> arguments;
        char separateur;
        E encodage;
    };
    const Cas cas[] = {
        {{}, 0, E::Auto},
        {{"--delimiter", ";"}, ';', E::Auto},
        {{"--delimiter=|"}, '|', E::Auto},
        {{"--delimiter", "tab"}, '\t', E::Auto},
        {{"--delimiter", "\t"}, '\t', E::Auto},
        {{"--encoding", "UTF-8"}, 0, E::Utf8},
        {{"--encoding", "utf-16"}, 0, E::Utf16},
        {{"--encoding=windows-1252", "--delimiter", ","}, ',', E::Windows1252},
    };
    for (const Cas& c : cas) {
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"a", "b"});
        const auto o = AnalyserOptions(arguments);
        // front() is the first option, or a when none is given, and is printed to tell the cases
        // apart.
        EXPECT_EQ(o.csv.separateur, c.separateur) << arguments.front();
        EXPECT_EQ(o.csv.encodage, c.encodage) << arguments.front();
    }
}

// After -- every argument is a file, even one that starts with a dash.
TEST(AnalyserOptions, FilesAfterDoubleDashMayStartWithADash) {
    const auto o = AnalyserOptions({"--", "-m.csv", "-n.csv"});
    EXPECT_EQ(o.maitre, "-m.csv");
    EXPECT_EQ(o.amendement, "-n.csv");
}

}  // namespace
}  // namespace velmora
