#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/DossierLigneCommande.h"
#include "cli/VelmoraCompare.h"
#include "workbook/LectureXlrd.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class VelmoraCompare : public test::DossierLigneCommande {};

const std::string kMaitre = std::string(SOURCE_DIR) + "/examples/master.csv";
const std::string kAmendement = std::string(SOURCE_DIR) + "/examples/amendment.csv";

TEST_F(VelmoraCompare, ExamplesByReferenceToJson) {
    const std::string sortie = (dossier_ / "r.json").string();
    EXPECT_EQ(Executer({"--keys", "A", "--rows", "modified", "--keep-erased", "-o", sortie, kMaitre,
                        kAmendement}),
              1);
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(Lire(sortie),
              R"({"columns": 5, "rows": 5,
 "cells": [
  ["A-100", "Vis inox M6", "300", "0,12", "12/03/2026"],
  ["a-101", "Écrou M6", "500", "0,05", "12/03/2026"],
  ["B-200", "Équerre 40 mm", "80", "1,95", "20/03/2026"],
  ["D-400", "Joint torique 20", "150", "0,30", "10/04/2026"],
  ["A-102", "Rondelle plate", "1000", "0,02", "15/03/2026"]],
 "colours": [
  ["$00DBDBDB", "$00DBDBDB", "clGray", "$00DBDBDB", "$00DBDBDB"],
  ["clGray", "$00DBDBDB", "$00DBDBDB", "$00DBDBDB", "$00DBDBDB"],
  ["$00DBDBDB", "$00DBDBDB", "$00DBDBDB", "clGray", "clMaroon"],
  ["clTeal", "clTeal", "clTeal", "clTeal", "clTeal"],
  ["clMaroon", "clMaroon", "clMaroon", "clMaroon", "clMaroon"]]}
)");
}

TEST_F(VelmoraCompare, SummaryAndExitStatus) {
    const std::string a = Fichier("a.csv", "k,v\n1,x\n2,y\n");
    const std::string b = Fichier("b.csv", "k,v\n2,y\n1,x\n");
    const std::string c = Fichier("c.csv", "k,v\n1,x\n2,z\n3,w\n");

    EXPECT_EQ(Executer({"--keys", "A", a, b}), 0);
    EXPECT_EQ(out_.str(), "final table: 3 rows x 2 columns; 0 added, 0 modified, 0 erased\n");

    EXPECT_EQ(Executer({a, b}), 1);
    EXPECT_EQ(out_.str(), "final table: 3 rows x 2 columns; 0 added, 4 modified, 0 erased\n");

    // Differences are counted before the filter, and row numbers not at all.
    EXPECT_EQ(Executer({"--rows", "unchanged", "--row-numbers", a, c}), 1);
    EXPECT_EQ(out_.str(), "final table: 2 rows x 4 columns; 2 added, 1 modified, 0 erased\n");

    EXPECT_EQ(Executer({"-q", a, c}), 1);
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(err_.str(), "");
}

TEST_F(VelmoraCompare, RangesCompareSelectionsAndWholeTablesOtherwise) {
    const std::string a = Fichier("a.csv", "x,1,2\ny,3,4\n");
    const std::string b = Fichier("b.csv", "1,2\n3,4\n");
    EXPECT_EQ(Executer({"--range1", "B1:C2", a, b}), 0);
    // A range reaching past the table reads empty cells there.
    EXPECT_EQ(Executer({"--range1", "B1:D2", "--range2", "A1:C2", a, b}), 0);
    EXPECT_EQ(Executer({"--range2", "A2", a, b}), 1);
}

TEST_F(VelmoraCompare, FilterKeepingNoRowWritesAnEmptyTable) {
    const std::string a = Fichier("a.csv", "1,2\n");
    const std::string sortie = (dossier_ / "r.json").string();
    EXPECT_EQ(Executer({"--rows", "modified", "-o", sortie, a, a}), 0);
    EXPECT_EQ(Lire(sortie), "{\"columns\": 2, \"rows\": 0,\n \"cells\": [],\n \"colours\": []}\n");
}

TEST_F(VelmoraCompare, CsvAndHtmlOutputs) {
    const std::string a = Fichier("a.csv", "a,\"b,c\"\n");
    const std::string b = Fichier("b.csv", "a,<b>\n");
    const std::string csv = (dossier_ / "r.CSV").string();
    EXPECT_EQ(Executer({"-o", csv, a, b}), 1);
    EXPECT_EQ(Lire(csv), "a,<b>\r\n");
    const std::string html = (dossier_ / "r.html").string();
    EXPECT_EQ(Executer({"--keep-erased", "-o", html, b, a}), 1);
    const std::string page = Lire(html);
    EXPECT_NE(page.find("<td class=\"u\">a</td><td class=\"g\"><del>&lt;b&gt;</del>b,c</td>"),
              std::string::npos);
    EXPECT_NE(page.find("Cell erased"), std::string::npos);
    EXPECT_EQ(Executer({"-o", html, a, b}), 1);
    EXPECT_NE(Lire(html).find("&lt;b&gt;"), std::string::npos);
}

// The extension picks the workbook format, in any case; openpyxl reads the
// .xlsx with the modified cell's grey fill.
TEST_F(VelmoraCompare, XlsxOutput) {
    const std::string a = Fichier("a.csv", "clé,1\n");
    const std::string b = Fichier("b.csv", "clé,2\n");
    const std::string xlsx = (dossier_ / "r.XLSX").string();
    EXPECT_EQ(Executer({"--keys", "A", "-o", xlsx, a, b}), 1);
    EXPECT_EQ(err_.str(), "");
    const auto f = test::LireAvecOpenpyxl(xlsx).at(0);
    EXPECT_EQ(f.nom, "Résultat Compare");
    EXPECT_EQ(f.cellule(0, 0).texte, "clé");
    EXPECT_EQ(f.cellule(0, 1).texte, "2");
    EXPECT_EQ(f.cellule(0, 1).remplissage, "808080");
}

TEST_F(VelmoraCompare, ErrorsExitTwoWithOneLineNamingTheCause) {
    const std::string a = Fichier("a.csv", "1\n");
    const std::string bad = Fichier("bad.csv", "\"open\n");
    const std::string existant = Fichier("keep.json", "previous");
    struct Cas {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Cas cas[] = {
        {{a, (dossier_ / "missing.csv").string()},
         (dossier_ / "missing.csv").string() + ": no such file"},
        {{a, bad}, bad + ": line 1: quoted field is not closed"},
        {{"--rows", "some", a, a}, "--rows: 'some' is not one of"},
        {{"-o", (dossier_ / "r.txt").string(), a, a}, "-o: " + (dossier_ / "r.txt").string()},
        {{"-o", (dossier_ / "no" / "r.json").string(), a, a},
         "-o: " + (dossier_ / "no" / "r.json").string() + ": no such folder"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(Executer(c.arguments), 2) << c.message;
        const std::string e = err_.str();
        EXPECT_EQ(e.rfind("velmora-compare: " + c.message, 0), 0u) << e;
        EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << e;
    }
    // A failed run leaves an earlier output untouched.
    EXPECT_EQ(Executer({"-o", existant, a, bad}), 2);
    EXPECT_EQ(Lire(existant), "previous");
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier_), fs::directory_iterator()), 3);
}

// The same table as comma-separated UTF-8, semicolon-separated
// Windows-1252, and the tab-separated UTF-16 "Unicode text" export: equal
// unless a forced separator or encoding reads one of them otherwise.
TEST_F(VelmoraCompare, CsvSeparatorsAndEncodingsAreFoundOrForced) {
    const std::string utf8 = Fichier("utf8.csv", "k,v\n1,été\n2,\"a,b\"\n");
    const std::string cp1252 = Fichier("cp1252.csv", "k;v\r\n1;\xE9t\xE9\r\n2;a,b\r\n");
    std::string utf16 = "\xFF\xFE";
    for (const char16_t u : std::u16string(u"k\tv\r\n1\tété\r\n2\ta,b\r\n")) {
        utf16 += static_cast<char>(u & 0xFF);
        utf16 += static_cast<char>(u >> 8);
    }
    const std::string unicode = Fichier("unicode.txt", utf16);
    struct Cas {
        std::vector<std::string> arguments;
        int statut;
    };
    const Cas cas[] = {
        {{utf8, cp1252}, 0},
        {{cp1252, unicode}, 0},
        {{"--encoding", "utf-16", utf8, unicode}, 1},  // the UTF-8 bytes read as UTF-16
        {{"--delimiter", ";", utf8, cp1252}, 1},
        {{"--delimiter", ",", cp1252, utf8}, 1},
        {{"--encoding", "utf-8", utf8, cp1252}, 1},
        {{"--encoding", "windows-1252", utf8, cp1252}, 1},
    };
    for (const Cas& c : cas) {
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.begin(), {"--keys", "A"});
        EXPECT_EQ(Executer(arguments), c.statut) << arguments[2] << err_.str();
    }
}

// A UTF-8 table with one stray byte: read as UTF-8 (the accents compare
// equal), the stray byte as its Windows-1252 character (so the two files
// still differ there), and one warning line a file, none with -q.
TEST_F(VelmoraCompare, StrayBytesInUtf8AreReadAndReported) {
    const std::string a = Fichier("a.csv", "\xEF\xBB\xBFk,v\n1,été\n2,x\xE9\n");
    const std::string b = Fichier("b.csv", "k,v\n1,été\n2,x\xE8\n");
    const std::string c = Fichier("c.csv", "k,v\n1,été\n2,xé\n");
    EXPECT_EQ(Executer({"--keys", "A", a, b}), 1);
    const std::string err = err_.str();
    EXPECT_NE(err.find(a + ": line 3: bytes that are not UTF-8"), std::string::npos) << err;
    EXPECT_NE(err.find(b + ": line 3: bytes that are not UTF-8"), std::string::npos) << err;
    EXPECT_EQ(Executer({"--keys", "A", a, c}), 0);
    EXPECT_EQ(Executer({"-q", "--keys", "A", a, c}), 0);
    EXPECT_EQ(err_.str().find("UTF-8"), std::string::npos) << err_.str();
}

TEST_F(VelmoraCompare, HelpDocumentsTheContract) {
    EXPECT_EQ(Executer({"--help"}), 0);
    for (const char* mot :
         {"--range1", "--range2", "--keys", "--rows", "--row-numbers", "--keep-erased", "--output",
          "--quiet", "--delimiter", "--encoding", ".xlsx", ".ods", "Exit status"}) {
        EXPECT_NE(out_.str().find(mot), std::string::npos) << mot;
    }
}

// Repeated keys: the k-th amendment row of a key pairs with the k-th master
// row of it, the rows left over erased or added and counted; one warning
// line names the first repeated key and its rows in each file.
TEST_F(VelmoraCompare, RepeatedKeysPairInFileOrder) {
    const std::string vis = Fichier("vis.csv", "A-1,Vis,1.00\nA-2,Ecrou,2.00\nA-1,Vis bis,1.50\n");
    const std::string visSansPremiere = Fichier("vis2.csv", "A-2,Ecrou,2.00\nA-1,Vis bis,1.50\n");
    const std::string deux = Fichier("deux.csv", "A-1,x\nA-2,y\n");
    const std::string trois = Fichier("trois.csv", "A-1,x\nA-2,y\nA-2,y\n");
    // A key holding an escape sequence is shown with it made harmless.
    const std::string echap = Fichier("echap.csv", "k\x1b[2J,1\nk\x1b[2J,2\n");
    const std::string avis =
        "; the k-th row of a key in the amendment pairs with its k-th row in "
        "the master\n";
    struct Cas {
        const char* nom;
        std::vector<std::string> arguments;
        int statut;
        std::string sortie;
        std::string erreur;
    };
    const Cas cas[] = {
        {"FirstOfTwoDeleted",
         {"--keys", "A", vis, visSansPremiere},
         1,
         "final table: 2 rows x 3 columns; 0 added, 2 modified, 3 erased\n",
         "velmora-compare: key 'A-1' repeats: rows 1, 3 of " + vis + "; row 2 of " +
             visSansPremiere + avis},
        {"FirstOfTwoDeletedKeptErased",
         {"--keys", "A", "--keep-erased", vis, visSansPremiere},
         1,
         "final table: 3 rows x 3 columns; 0 added, 2 modified, 3 erased\n",
         "velmora-compare: key 'A-1' repeats: rows 1, 3 of " + vis + "; row 2 of " +
             visSansPremiere + avis},
        {"SecondAmendmentRowAdded",
         {"--keys", "A", deux, trois},
         1,
         "final table: 3 rows x 2 columns; 2 added, 0 modified, 0 erased\n",
         "velmora-compare: key 'A-2' repeats: row 2 of " + deux + "; rows 2, 3 of " + trois + avis},
        {"KeyOnlyInOneFile",
         {"--keys", "A", deux, echap},
         1,
         "final table: 2 rows x 2 columns; 4 added, 0 modified, 4 erased\n",
         "velmora-compare: key 'k?[2J' repeats: no row of " + deux + "; rows 1, 2 of " + echap +
             avis},
        {"QuietSaysNothing", {"-q", "--keys", "A", vis, visSansPremiere}, 1, "", ""},
        {"NoRepeatNoWarning",
         {"--keys", "A", deux, deux},
         0,
         "final table: 2 rows x 2 columns; 0 added, 0 modified, 0 erased\n",
         ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Executer(c.arguments), c.statut);
        EXPECT_EQ(out_.str(), c.sortie);
        EXPECT_EQ(err_.str(), c.erreur);
    }
    // The report keeps every repeated key.
    const std::string rapport = (dossier_ / "r.json").string();
    EXPECT_EQ(Executer({"--keys", "A", "--report", rapport, vis, visSansPremiere}), 1);
    EXPECT_NE(Lire(rapport).find("\"duplicate_keys\": {\"master\": [{\"key\": \"A-1\", \"rows\": "
                                 "[1, 3]}],\n  \"amendment\": []}"),
              std::string::npos)
        << Lire(rapport);
}

// A key column past the last column of either file is refused before any
// work; one outside a range but inside the file still forms the key.
TEST_F(VelmoraCompare, KeyColumnsPastTheTableAreRefused) {
    const std::string six = Fichier("six.csv", "1,b,c,d,e,f\n2,b,c,d,e,f\n");
    const std::string deux = Fichier("deux.csv", "1,b\n2,b\n");
    const std::string sortie = Fichier("r.json", "previous");
    struct Cas {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Cas cas[] = {
        {{"--keys", "K", six, six}, "--keys: column K is outside " + six + "'s columns A to F"},
        {{"--keys", "A,C", six, deux}, "--keys: column C is outside " + deux + "'s columns A to B"},
        {{"--keys", "C", deux, six}, "--keys: column C is outside " + deux + "'s columns A to B"},
        {{"--keys", "G", "--range1", "A1:B2", "-o", sortie, six, six},
         "--keys: column G is outside " + six + "'s columns A to F"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(Executer(c.arguments), 2);
        EXPECT_EQ(err_.str(), "velmora-compare: " + c.message + "\n");
        EXPECT_EQ(out_.str(), "");
    }
    EXPECT_EQ(Lire(sortie), "previous");
    EXPECT_EQ(Executer({"--keys", "F", "--range1", "A1:B2", "--range2", "A1:B2", six, six}), 0);
    EXPECT_EQ(out_.str(), "final table: 2 rows x 2 columns; 0 added, 0 modified, 0 erased\n");
}

// Lines of one quoted empty field are rows of one empty cell; only empty
// lines make an empty table.
TEST_F(VelmoraCompare, QuotedEmptyFieldsAreRows) {
    const std::string vides = Fichier("vides.csv", "\"\"\n\"\"\n");
    const std::string videEtX = Fichier("videx.csv", "\"\"\n\"x\"\n");
    const std::string lignesVides = Fichier("lignes.csv", "\n\n");
    struct Cas {
        std::vector<std::string> arguments;
        int statut;
        std::string sortie;
    };
    const Cas cas[] = {
        {{vides, videEtX}, 1, "final table: 2 rows x 1 columns; 1 added, 0 modified, 0 erased\n"},
        {{vides, vides}, 0, "final table: 2 rows x 1 columns; 0 added, 0 modified, 0 erased\n"},
        {{"-q", "--keys", "A", vides, videEtX}, 1, ""},
        {{lignesVides, lignesVides},
         0,
         "final table: 0 rows x 0 columns; 0 added, 0 modified, 0 erased\n"},
        {{lignesVides, vides},
         1,
         "final table: 2 rows x 1 columns; 2 added, 0 modified, 0 erased\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.arguments.back());
        EXPECT_EQ(Executer(c.arguments), c.statut);
        EXPECT_EQ(out_.str(), c.sortie);
    }
    // By key both rows hold the empty key, paired in order; a master row of
    // empty cells counts a partner with text as added, but two empty rows
    // are alike.
    EXPECT_EQ(Executer({"--keys", "A", vides, vides}), 0);
    EXPECT_EQ(out_.str(), "final table: 2 rows x 1 columns; 0 added, 0 modified, 0 erased\n");
    // "x" is a key the master lacks: added; the master's second empty row,
    // left over, is erased.
    EXPECT_EQ(Executer({"--keys", "A", vides, videEtX}), 1);
    EXPECT_EQ(out_.str(), "final table: 2 rows x 1 columns; 1 added, 0 modified, 1 erased\n");
}

}  // namespace
}  // namespace velmora
