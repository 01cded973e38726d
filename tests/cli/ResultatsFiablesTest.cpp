// Answers that can be trusted: every difference counted, failures reported as
// failures, whole worksheets read.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/DossierLigneCommande.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Adds Classeur, which writes .xlsx inputs through python3 and openpyxl, to the folder and command
// helpers of DossierLigneCommande.
class ResultatsFiables : public test::DossierLigneCommande {
protected:
    // An .xlsx workbook written by openpyxl from a Python literal of
    // {sheet name: {cell address: value}}.
    std::string Classeur(const std::string& nom, const std::string& feuilles) {
        const fs::path chemin = dossier_ / nom;
        // The Python program is passed in single quotes with real line breaks, so feuilles must
        // hold no single quote. The loop bodies are indented by one space, and the default sheet
        // is removed so that only the given sheets exist, in the dictionary's order.
        const std::string commande =
            "/usr/bin/python3 -c 'import sys,openpyxl\n"
            "b=openpyxl.Workbook();b.remove(b.active)\n"
            "for n,cells in " +
            feuilles +
            ".items():\n"
            " s=b.create_sheet(n)\n"
            " for a,v in cells.items(): s[a]=v\n"
            "b.save(sys.argv[1])' '" +
            chemin.string() + "'";
        // The path is returned even when the script fails; only the expectation records the
        // failure.
        EXPECT_EQ(std::system(commande.c_str()), 0) << commande;
        return chemin.string();
    }
};

// One comparison: the two files' text, the options placed before them, the expected exit status
// and the summary expected after "final table: ".
struct Cas {
    const char* nom;
    const char* maitre;
    const char* amendement;
    std::vector<std::string> options;
    int statut;
    const char* resume;  // the summary line
};

// Each row once gave "no difference" (or a wrong count) where there is one.
TEST_F(ResultatsFiables, EveryDifferenceIsCounted) {
    // Some worked counts. k,ab,c against k,a,bc joins to the same text yet gives 2 modified cells.
    // Keys (a,bc) and (ab,c) differ, so 3 cells are erased and 3 added. ABC pairs with abc as a
    // key, but the cell still counts as modified. 0.8 minus 0.7 equals the 0.1 tolerance and is
    // accepted.
    const Cas cas[] = {
        {"ToleranceZeroOnLargeNumbers",
         "4111111111111111\n",
         "4111111111112000\n",
         {"--tolerance", "0"},
         1,
         "1 rows x 1 columns; 0 added, 1 modified, 0 erased"},
        {"ToleranceOnLargeValue",
         "250000000.00\n",
         "250000000.0002\n",
         {"--tolerance", "0.0001"},
         1,
         "1 rows x 1 columns; 0 added, 1 modified, 0 erased"},
        {"ToleranceOnDecimalTexts",
         "0.7\n",
         "0.8\n",
         {"--tolerance", "0.1"},
         0,
         "1 rows x 1 columns; 0 added, 0 modified, 0 erased"},
        {"TwentyDigitsCompareByTheirDigits",
         "12345678901234567890\n",
         "12345678901234567891\n",
         {"--tolerance", "0"},
         1,
         "1 rows x 1 columns; 0 added, 1 modified, 0 erased"},
        {"ErasedRowCountedWithoutKeepErased",
         "k,v\na,1\nb,2\n",
         "k,v\na,1\n",
         {"--keys", "A"},
         1,
         "2 rows x 2 columns; 0 added, 0 modified, 2 erased"},
        {"ErasedRowShownWithKeepErased",
         "k,v\na,1\nb,2\n",
         "k,v\na,1\n",
         {"--keys", "A", "--keep-erased"},
         1,
         "3 rows x 2 columns; 0 added, 0 modified, 2 erased"},
        {"CellsComparedOneByOne",
         "k,ab,c\n",
         "k,a,bc\n",
         {"--keys", "A"},
         1,
         "1 rows x 3 columns; 0 added, 2 modified, 0 erased"},
        {"CompositeKeysAreTuples",
         "a,bc,1\n",
         "ab,c,1\n",
         {"--keys", "A,B"},
         1,
         "1 rows x 3 columns; 3 added, 0 modified, 3 erased"},
        {"KeysStillIgnoreLetterCase",
         "ABC,1\n",
         "abc,1\n",
         {"--keys", "A"},
         1,
         "1 rows x 2 columns; 0 added, 1 modified, 0 erased"},
        {"IgnoreBlanksAppliesToKeys",
         "1 ,x\n",
         "1,x\n",
         {"--keys", "A", "--ignore-blanks"},
         0,
         "1 rows x 2 columns; 0 added, 0 modified, 0 erased"},
        {"IgnoreBlanksReadsNoBreakSpaces",
         "\xC2\xA0\x61  b\xE2\x80\x83\n",
         "a b\n",
         {"--ignore-blanks"},
         0,
         "1 rows x 1 columns; 0 added, 0 modified, 0 erased"},
        {"TwoEmptyTablesAreEqual",
         "",
         "",
         {},
         0,
         "0 rows x 0 columns; 0 added, 0 modified, 0 erased"},
        {"BlankLinesAndBomAreEmpty",
         "\xEF\xBB\xBF",
         "\n\n\r\n",
         {},
         0,
         "0 rows x 0 columns; 0 added, 0 modified, 0 erased"},
        {"EmptyAgainstRowsAllAdded",
         "",
         "a,b\nc,d\n",
         {},
         1,
         "2 rows x 2 columns; 4 added, 0 modified, 0 erased"},
        {"RowsAgainstEmptyAllErased",
         "a,b\n",
         "",
         {"--keys", "A"},
         1,
         "0 rows x 2 columns; 0 added, 0 modified, 2 erased"},
    };
    // Each pass overwrites a.csv and b.csv in the same folder, so each case sees only its own
    // input.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string a = Fichier("a.csv", c.maitre);
        const std::string b = Fichier("b.csv", c.amendement);
        // The options go first and the two files last.
        std::vector<std::string> arguments = c.options;
        arguments.push_back(a);
        arguments.push_back(b);
        // Status 1 goes with at least one difference and 0 with none; err_ is printed on failure.
        EXPECT_EQ(Executer(arguments), c.statut) << err_.str();
        // Without --keep-erased an erased row is counted but left out of the final table: the b,2
        // case reports 2 rows with 2 erased cells, and 3 rows with the option.
        EXPECT_EQ(out_.str(), "final table: " + std::string(c.resume) + "\n");
        EXPECT_EQ(err_.str(), "");
    }
}

// The report says which row was compared with which, whatever is shown.
TEST_F(ResultatsFiables, ReportListsThePairing) {
    // Master rows 1 to 5 are the header, a, b,2, c and b,9; amendment rows 1 to 4 are the header,
    // c, z and b,2.
    const std::string a = Fichier("a.csv", "k,v\na,1\nb,2\nc,3\nb,9\n");
    const std::string b = Fichier("b.csv", "k,v\nc,3\nz,0\nb,2\n");
    const std::string rapport = (dossier_ / "r.json").string();
    // --rows modified filters what is shown, yet the counts still list 3 unchanged rows: the
    // header, c and b,2.
    EXPECT_EQ(Executer({"--keys", "A", "--rows", "modified", "--report", rapport, a, b}), 1);
    const std::string json = Lire(rapport);
    EXPECT_NE(json.find("\"rows\": {\"added\": 1, \"modified\": 0, \"erased\": 2, "
                        "\"unchanged\": 3}"),
              std::string::npos)
        << json;
    // b is held twice by the master and once by the amendment: the first
    // (b,2) is the partner, the second (b,9) erased.
    EXPECT_NE(json.find("\"pairing\": {\"pairs\": [[1, 1], [4, 2], [3, 4]],\n"
                        "  \"master_only\": [2, 5],\n  \"amendment_only\": [3]}"),
              std::string::npos)
        << json;

    // Without keys, rows pair by position: rows 1 to 4 pair with 1 to 4, and the master's fifth
    // row, b,9, has no partner.
    EXPECT_EQ(Executer({"--report", rapport, a, b}), 1);
    EXPECT_NE(Lire(rapport).find("\"pairing\": {\"pairs\": [[1, 1], [2, 2], [3, 3], [4, 4]],\n"
                                 "  \"master_only\": [5],\n  \"amendment_only\": []}"),
              std::string::npos)
        << Lire(rapport);
}

// A table the comparison cannot hold is refused, naming the file, before
// memory runs out; nothing is written.
TEST_F(ResultatsFiables, TooWideIsAnErrorNotAnEmptyResult) {
    // 20,000 commas make one row of 20,001 empty cells, past the 16,384 columns the error names.
    const std::string large = Fichier("large.csv", std::string(20000, ',') + "\n");
    const std::string b = Fichier("b.csv", "a\n");
    const std::string sortie = (dossier_ / "r.json").string();
    EXPECT_EQ(Executer({"-o", sortie, large, b}), 2);
    EXPECT_NE(err_.str().find(large), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("16,384"), std::string::npos) << err_.str();
    const std::string erreur = err_.str();
    // A single line break means the refusal is one line.
    EXPECT_EQ(std::count(erreur.begin(), erreur.end(), '\n'), 1);
    // The output path was never made beforehand, so its absence shows that nothing was written.
    EXPECT_FALSE(fs::exists(sortie));

    // Narrow enough, but one wide row over many rows is more than the final
    // table can hold.
    std::string hautes = std::string(16000, ',') + "\n";
    // 16,001 columns over 7,001 rows is 112,023,001 cells; each column count is under 16,384, yet
    // the table as a whole is refused.
    for (int i = 0; i < 7000; ++i) {
        hautes += "x\n";
    }
    const std::string h = Fichier("hautes.csv", hautes);
    EXPECT_EQ(Executer({h, b}), 2);
    EXPECT_NE(err_.str().find("cells a comparison can hold"), std::string::npos) << err_.str();
}

// The command line reads the whole worksheet; --import windows keeps the
// windows' rules and says what they leave out.
TEST_F(ResultatsFiables, WholeWorksheetsByDefault) {
    const std::string base = R"("A1":"id","B1":"v","A2":1,"B2":"x")";
    const std::string a = Classeur("a.xlsx", R"({"S":{)" + base + R"(,"A40":"below"}})");
    const std::string b = Classeur("b.xlsx", R"({"S":{)" + base + R"(,"A40":"changed"}})");
    // Reading the whole sheet gives 40 rows, rows 3 to 39 empty, and A40 is the one modified cell.
    EXPECT_EQ(Executer({a, b}), 1);
    EXPECT_EQ(out_.str(), "final table: 40 rows x 2 columns; 0 added, 1 modified, 0 erased\n");

    // --import windows ends the table at row 2, so A40 is left out: status 0, with a note on err_
    // naming the cell.
    EXPECT_EQ(Executer({"--import", "windows", a, b}), 0);
    EXPECT_EQ(out_.str(), "final table: 2 rows x 2 columns; 0 added, 0 modified, 0 erased\n");
    EXPECT_NE(err_.str().find(a + ": the windows' import rules leave out 1 cell holding a value, "
                                  "the first at A40"),
              std::string::npos)
        << err_.str();
    // -q drops that note and leaves the result unchanged.
    EXPECT_EQ(Executer({"-q", "--import", "windows", a, b}), 0);
    EXPECT_EQ(err_.str(), "");

    // A column first filled at row 35, and one past AZ.
    const std::string c = Classeur("c.xlsx", R"({"S":{)" + base + R"(,"C35":1,"BA2":"far"}})");
    const std::string d = Classeur("d.xlsx", R"({"S":{)" + base + R"(,"C35":2,"BA2":"farther"}})");
    // There are 35 rows because C35 is filled, and 53 columns because BA comes after A to Z and AA
    // to AZ, 26 each. C35 and BA2 are the 2 modified cells.
    EXPECT_EQ(Executer({c, d}), 1);
    EXPECT_EQ(out_.str(), "final table: 35 rows x 53 columns; 0 added, 2 modified, 0 erased\n");
}

// Worksheets by name, and past the tenth.
TEST_F(ResultatsFiables, WorksheetsByNameAndPlace) {
    // Sheets F1 to F12 each hold their own number in A1, and a thirteenth sheet, Données, holds
    // 12.
    std::string feuilles = "{";
    for (int n = 1; n <= 12; ++n) {
        feuilles += "\"F" + std::to_string(n) + "\":{\"A1\":" + std::to_string(n) + "},";
    }
    feuilles += "\"Données\":{\"A1\":12}}";
    const std::string a = Classeur("a.xlsx", feuilles);
    // Sheet 12 is F12, holding 12, and Données also holds 12, so status 0.
    EXPECT_EQ(Executer({"--sheet1", "12", "--sheet2", "Données", a, a}), 0) << err_.str();
    // Status 0 shows that f12 reached F12 by name despite its case, and that sheet 13 is Données
    // by place.
    EXPECT_EQ(Executer({"--sheet1", "f12", "--sheet2", "13", a, a}), 0) << err_.str();
    // Sheet 11 holds 11 against the 12 of sheet 13, so status 1.
    EXPECT_EQ(Executer({"--sheet1", "11", "--sheet2", "13", a, a}), 1) << err_.str();
    EXPECT_EQ(Executer({"--sheet1", "Nowhere", a, a}), 2);
    EXPECT_NE(err_.str().find("no worksheet is named \"Nowhere\""), std::string::npos)
        << err_.str();
    // --import windows refuses sheet 12, and its message names the first 10.
    EXPECT_EQ(Executer({"--import", "windows", "--sheet1", "12", a, a}), 2);
    EXPECT_NE(err_.str().find("only the first 10"), std::string::npos) << err_.str();
}

}  // namespace
}  // namespace velmora
