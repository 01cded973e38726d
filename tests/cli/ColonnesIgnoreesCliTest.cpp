// --ignore-columns: the columns it names are neither compared nor counted,
// by letter or by header, from the command line or a stored mode; a list
// that names no column, or a key column, stops the run with one line.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Parametres.h"
#include "cli/DossierLigneCommande.h"
#include "cli/OptionsLigneCommande.h"
#include "modes/CreationBaseModes.h"
#include "modes/MagasinModes.h"
#include "modes/TDataModule1.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The two files differ in two cells: row 1's Note (column D) a to A, and row 2's Prix (column C) 4
// to 5. Each case below can be traced from that.
class ColonnesIgnoreesCli : public test::DossierLigneCommande {
protected:
    void SetUp() override {
        DossierLigneCommande::SetUp();
        DefinirDossierExecutable(dossier_);
        maitre_ = Fichier("a.csv", "Id,Nom,Prix,Note\n1,Paris,3,a\n2,Lyon,4,b\n");
        amendement_ = Fichier("b.csv", "Id,Nom,Prix,Note\n1,Paris,3,A\n2,Lyon,5,b\n");
    }
    void TearDown() override {
        DefinirDossierExecutable({});
        DossierLigneCommande::TearDown();
    }

    std::string maitre_;
    std::string amendement_;
};

TEST_F(ColonnesIgnoreesCli, ColonnesNiCompareesNiComptees) {
    struct Cas {
        std::vector<std::string> options;
        int statut;
        const char* modifiees;
    };
    // Ignoring D leaves only Prix 4 to 5, so 1 modified and exit 1. Ignoring C and D leaves
    // nothing, so exit 0. Repeated options add up, letters may be lower case with blanks around
    // them, and D,D counts once. With --match-columns header, headers match whatever their case.
    const Cas cas[] = {
        {{}, 1, "2 modified"},
        {{"--ignore-columns", "D"}, 1, "1 modified"},
        {{"--ignore-columns", "C,D"}, 0, "0 modified"},
        {{"--ignore-columns", "C", "--ignore-columns", "D"}, 0, "0 modified"},
        {{"--ignore-columns= c , d "}, 0, "0 modified"},
        {{"--ignore-columns", "D,D"}, 1, "1 modified"},
        {{"--match-columns", "header", "--ignore-columns", "prix, NOTE"}, 0, "0 modified"},
        {{"--match-columns", "header", "--ignore-columns", "Note"}, 1, "1 modified"},
        {{"--keys", "A", "--ignore-columns", "D"}, 1, "1 modified"},
        {{"--keys", "A", "--ignore-columns", "C,D", "--rows", "unchanged"}, 0, "0 modified"},
        {{"--align", "--ignore-columns", "C,D"}, 0, "0 modified"},
        {{"--row-numbers", "--ignore-columns", "D"}, 1, "1 modified"},
    };
    for (const Cas& c : cas) {
        std::vector<std::string> arguments = c.options;
        // With --format summary the counts line goes to standard output. Searching for the three
        // counts together also checks that nothing was added or erased.
        arguments.insert(arguments.end(), {"--format", "summary", maitre_, amendement_});
        EXPECT_EQ(Executer(arguments), c.statut) << ::testing::PrintToString(c.options);
        EXPECT_NE(out_.str().find(std::string("0 added, ") + c.modifiees + ", 0 erased"),
                  std::string::npos)
            << ::testing::PrintToString(c.options) << " " << out_.str() << err_.str();
    }
}

// Every output shows the ignored columns' cells plainly: the new text, no
// verdict, no old text beside it; the report does not count them.
TEST_F(ColonnesIgnoreesCli, SortiesSansTeinteNiCompte) {
    const std::string json = (dossier_ / "r.json").string();
    const std::string rapport = (dossier_ / "rapport.json").string();
    const std::string diff = (dossier_ / "d.csv").string();
    EXPECT_EQ(
        Executer({"--ignore-columns", "D", "-o", json, "--report", rapport, maitre_, amendement_}),
        1);
    const std::string tableau = Lire(json);
    // Row 1 differs only in D: its cells are unchanged, D has no verdict.
    EXPECT_NE(tableau.find(R"(["$00DBDBDB", "$00DBDBDB", "$00DBDBDB", ""])"), std::string::npos)
        << tableau;
    EXPECT_NE(tableau.find(R"(["$00DBDBDB", "$00DBDBDB", "clGray", ""])"), std::string::npos)
        << tableau;
    const std::string compte = Lire(rapport);
    // Rows unchanged are 2, the header and row 1, whose only difference sits in D. The single
    // modified cell is Prix.
    EXPECT_NE(compte.find(R"({"rows": {"added": 0, "modified": 1, "erased": 0, "unchanged": 2},)"),
              std::string::npos)
        << compte;
    EXPECT_NE(compte.find(R"("cells": {"added": 0, "modified": 1, "erased": 0})"),
              std::string::npos)
        << compte;

    EXPECT_EQ(Executer({"--ignore-columns", "D", "-o", diff, "--csv-format", "diff", maitre_,
                        amendement_}),
              1);
    const std::string csv = Lire(diff);
    // Row 1's line starts with an empty marker and shows the new A alone, without the old-to-new
    // arrow that Prix gets on row 2.
    EXPECT_NE(csv.find(",1,Paris,3,A"), std::string::npos) << csv;
    EXPECT_EQ(csv.find("a\u2192A"), std::string::npos) << csv;
    EXPECT_NE(csv.find("4\u21925"), std::string::npos) << csv;

    const std::string html = (dossier_ / "p.html").string();
    EXPECT_EQ(Executer({"--ignore-columns", "D", "-o", html, maitre_, amendement_}), 1);
    const std::string page = Lire(html);
    // The HTML page gives the unchanged Prix cell its class but leaves the Note cell A without
    // one.
    EXPECT_NE(page.find(R"(<td class="u">3</td><td>A</td>)"), std::string::npos) << page;
}

// A row erased by key shows its old texts but nothing in the ignored
// columns when the final table leaves it out, its old text there (no
// verdict) when --keep-erased keeps it; either way they are not counted.
TEST_F(ColonnesIgnoreesCli, LignesEffaceesParCle) {
    // The master has a third row, Nice, that the amendment lacks. Keyed on A, that row is erased.
    const std::string maitre =
        Fichier("m.csv", "Id,Nom,Prix,Note\n1,Paris,3,a\n2,Lyon,4,b\n3,Nice,6,c\n");
    const std::string diff = (dossier_ / "d.csv").string();
    struct Cas {
        std::vector<std::string> options;
        const char* ligne;
    };
    const Cas cas[] = {
        {{}, "-,3,Nice,6,\r\n"},
        {{"--keep-erased"}, "-,3,Nice,6,c\r\n"},
    };
    for (const Cas& c : cas) {
        std::vector<std::string> arguments = {"--keys", "A",  "--ignore-columns", "D",
                                              "-o",     diff, "--csv-format",     "diff"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.insert(arguments.end(), {maitre, amendement_});
        EXPECT_EQ(Executer(arguments), 1);
        const std::string csv = Lire(diff);
        EXPECT_NE(csv.find(c.ligne), std::string::npos) << csv;
        EXPECT_NE(csv.find("\r\n,1,Paris,3,A\r\n"), std::string::npos) << csv;
        std::vector<std::string> resume = {"--keys", "A",        "--ignore-columns",
                                           "D",      "--format", "summary"};
        resume.insert(resume.end(), c.options.begin(), c.options.end());
        resume.insert(resume.end(), {maitre, amendement_});
        EXPECT_EQ(Executer(resume), 1);
        // Only the 3 compared cells of Nice's row (Id, Nom, Prix) count as erased, not its Note,
        // either way. The final table has the header and two shared rows, plus Nice's row when
        // --keep-erased keeps it.
        EXPECT_EQ(out_.str(), "final table: " + std::string(c.options.empty() ? "3" : "4") +
                                  " rows x 4 columns; 0 added, 1 modified, 3 erased\n");
    }
}

TEST_F(ColonnesIgnoreesCli, ModeEnregistreEtOptionQuiLeRemplace) {
    CreerBaseModes(dossier_ / "Comp.qnr", {});
    {
        TDataModule1 module(dossier_);
        ModeComparaison mode;
        mode.Options.ColonnesIgnorees = "C,D";
        EnregistrerModeSous(module, "Sans prix ni note", mode);
    }
    // The stored list C,D covers both differences, so the run ends with 0. A list given on the
    // command line replaces the stored one rather than joining it, so Prix counts again.
    EXPECT_EQ(Executer({"--mode", "Sans prix ni note", maitre_, amendement_}), 0);
    // Given on the command line, the list replaces the stored one.
    EXPECT_EQ(Executer({"--mode", "Sans prix ni note", "--ignore-columns", "D", "--format",
                        "summary", maitre_, amendement_}),
              1);
    EXPECT_NE(out_.str().find("1 modified"), std::string::npos) << out_.str();
}

TEST_F(ColonnesIgnoreesCli, ErreursNommentLOptionEtLElement) {
    // Both outputs are filled beforehand. Every refusal must leave them as they were, so the list
    // is checked before anything is written.
    const std::string sortie = Fichier("keep.csv", "previous");
    const std::string rapport = Fichier("keep.json", "previous");
    struct Cas {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Cas cas[] = {
        {{"--ignore-columns", ""}, "--ignore-columns: an item of the list is empty"},
        {{"--ignore-columns", "A,,B"}, "--ignore-columns: an item of the list is empty"},
        {{"--ignore-columns", "B,"}, "--ignore-columns: an item of the list is empty"},
        {{"--ignore-columns"}, "--ignore-columns: a value is missing"},
        {{"--ignore-columns", "1"}, "--ignore-columns: '1' is not a column letter"},
        {{"--ignore-columns", "C", "--ignore-columns", "Prix HT"},
         "--ignore-columns: 'Prix HT' is not a column letter"},
        // Letters all the same: a column far to the right.
        {{"--ignore-columns", "Prix"},
         "--ignore-columns: column PRIX is outside the compared columns of " + maitre_},
        {{"--ignore-columns", "E"},
         "--ignore-columns: column E is outside the compared columns of " + maitre_},
        {{"--range1", "A1:C3", "--ignore-columns", "D"},
         "--ignore-columns: column D is outside the compared columns of " + maitre_},
        {{"--match-columns", "header", "--ignore-columns", "Prix,Cost"},
         "--ignore-columns: no column has the header 'Cost'"},
        {{"--keys", "B,A", "--ignore-columns", "a"},
         "--ignore-columns: 'a' is a key column (--keys)"},
        {{"--match-columns", "header", "--keys", "A", "--ignore-columns", " id "},
         "--ignore-columns: 'id' is a key column (--keys)"},
    };
    for (const Cas& c : cas) {
        std::vector<std::string> arguments = {"-o", sortie, "--report", rapport};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        // A lone --ignore-columns gets no file names after it, so it is the last argument and its
        // value is missing. Every other case gets the two files.
        if (c.arguments.size() > 1) {
            arguments.insert(arguments.end(), {maitre_, amendement_});
        }
        EXPECT_EQ(Executer(arguments), 2) << c.message;
        EXPECT_EQ(err_.str(), "velmora-compare: " + c.message + "\n");
        EXPECT_EQ(Lire(sortie), "previous");
        EXPECT_EQ(Lire(rapport), "previous");
    }
    // Past the bound on the items, named.
    std::string liste = "A";
    // The list has one item more than the bound: A and then kColonnesIgnoreesMax copies of B. The
    // repeats count towards the bound even though D,D was counted once as a column.
    for (int i = 0; i < kColonnesIgnoreesMax; ++i) {
        liste += ",B";
    }
    EXPECT_EQ(Executer({"--ignore-columns", liste, maitre_, amendement_}), 2);
    EXPECT_EQ(err_.str(), "velmora-compare: --ignore-columns: more than " +
                              std::to_string(kColonnesIgnoreesMax) + " columns listed\n");
}

// Values from several --ignore-columns are joined with a comma and kept as written, so "F, G"
// keeps its blank. AppliquerOptionsDonnees replaces the stored list only when the command line
// gave one; otherwise the stored "A" stays.
TEST_F(ColonnesIgnoreesCli, AideEtAnalyse) {
    EXPECT_EQ(Executer({"--help"}), 0);
    EXPECT_NE(out_.str().find("  --ignore-columns LIST\n"), std::string::npos);
    const OptionsLigneCommande o = AnalyserOptions(
        {"--ignore-columns", "D", "--ignore-columns=F, G", "--mode", "m", "a", "b"});
    EXPECT_EQ(o.mode.Options.ColonnesIgnorees, "D,F, G");
    OptionsComparaison stockees;
    stockees.ColonnesIgnorees = "A";
    AppliquerOptionsDonnees(o, stockees);
    EXPECT_EQ(stockees.ColonnesIgnorees, "D,F, G");
    OptionsComparaison intactes;
    intactes.ColonnesIgnorees = "A";
    AppliquerOptionsDonnees(AnalyserOptions({"--mode", "m", "a", "b"}), intactes);
    EXPECT_EQ(intactes.ColonnesIgnorees, "A");
}

}  // namespace
}  // namespace velmora
