// The comparison options on the command line: parsing, the report, stored
// modes' options and refused input.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Parametres.h"
#include "cli/DossierLigneCommande.h"
#include "cli/OptionsLigneCommande.h"
#include "cli/VelmoraCompare.h"
#include "modes/CreationBaseModes.h"
#include "modes/MagasinModes.h"
#include "modes/TDataModule1.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The mode store is looked for beside the program: here, the test's folder.
class OptionsCli : public test::DossierLigneCommande {
protected:
    // The program's folder is set to the test folder once the base class is set up, so --mode
    // looks for Comp.qnr there.
    void SetUp() override {
        DossierLigneCommande::SetUp();
        DefinirDossierExecutable(dossier_);
    }
    // The program's folder is cleared before the base class tears down, so no later test finds
    // this test's mode store.
    void TearDown() override {
        DefinirDossierExecutable({});
        DossierLigneCommande::TearDown();
    }
};

// The master holds key 1 twice, Paris then Nice, and has a fourth column, Vieux, that the
// amendment lacks.
const char* const kMaitre = "Id,Nom,Prix,Vieux\n1,Paris,3.10,x\n2,Lyon,4,y\n1,Nice,5,z\n";
// The amendment orders its columns Prix, Id, Nom, writes Paris in capitals with a trailing blank
// and 3.10 as 3.1, and holds key 3 twice.
const char* const kAmendement = "Prix,Id,Nom\n3.1,1,PARIS \n4.5,2,Lyon\n6,3,Metz\n6,3,Brest\n";

// Each pair in columns.paired gives the master's letter, then the amendment's: master C (Prix)
// faces amendment A (Prix). The key letter A is the master's Id, found in the amendment as B.
TEST_F(OptionsCli, RapportParEnTeteAvecClesEnDouble) {
    const std::string a = Fichier("a.csv", kMaitre);
    const std::string b = Fichier("b.csv", kAmendement);
    const std::string rapport = (dossier_ / "r.json").string();
    EXPECT_EQ(Executer({"--keys", "A", "--match-columns", "header", "--ignore-case",
                        "--ignore-blanks", "--tolerance", "0.1", "--report", rapport, a, b}),
              1);
    // Key 1 is held twice by the master and once by the amendment: its
    // first row (Paris) is the partner, equal under the options but for the
    // master-only column, and Nice is erased; Lyon's price is outside the
    // tolerance.
    EXPECT_EQ(Lire(rapport),
              R"({"rows": {"added": 2, "modified": 3, "erased": 1, "unchanged": 0},
 "cells": {"added": 6, "modified": 1, "erased": 7},
 "columns": {"paired": [["C", "A"], ["A", "B"], ["B", "C"]], "master_only": ["D"], "amendment_only": []},
 "pairing": {"pairs": [[1, 1], [2, 2], [3, 3]],
  "master_only": [4],
  "amendment_only": [4, 5]},
 "duplicate_keys": {"master": [{"key": "1", "rows": [2, 4]}],
  "amendment": [{"key": "3", "rows": [4, 5]}]}}
)");
    // These are cells, not rows: the 2 added rows bring 3 amendment cells each, making 6 added.
    // Nice's 4 cells plus Vieux in the 3 paired rows make 7 erased, and Lyon's price is the 1
    // modified cell.
    EXPECT_EQ(out_.str(), "final table: 5 rows x 4 columns; 6 added, 1 modified, 7 erased\n");
}

// Paris,3.10 is compared with PARIS ,3.1. The case and blank options alone each leave 2 modified
// cells, tolerance 0 alone leaves 1 (the name), and all three together leave 0. The comma in 0,001
// is read as a decimal point.
TEST_F(OptionsCli, ChaqueOptionSeuleEtEnsemble) {
    const std::string a = Fichier("a.csv", "Ville,Prix\nParis,3.10\n");
    const std::string b = Fichier("b.csv", "Ville,Prix\nPARIS ,3.1\n");
    struct Cas {
        std::vector<std::string> options;
        const char* resume;
    };
    const Cas cas[] = {
        {{}, "2 modified"},
        {{"--ignore-case"}, "2 modified"},
        {{"--ignore-blanks"}, "2 modified"},
        {{"--ignore-case", "--ignore-blanks"}, "1 modified"},
        {{"--tolerance", "0"}, "1 modified"},
        {{"--tolerance=0,001", "--ignore-case", "--ignore-blanks"}, "0 modified"},
        {{"--match-columns", "position", "--ignore-case", "--ignore-blanks"}, "1 modified"},
    };
    for (const Cas& c : cas) {
        std::vector<std::string> arguments = c.options;
        // The two files go after the options, as the last two arguments.
        arguments.insert(arguments.end(), {a, b});
        Executer(arguments);
        // Only the summary's count is searched for; the exit status is not checked here.
        EXPECT_NE(out_.str().find(c.resume), std::string::npos)
            << ::testing::PrintToString(c.options) << " " << out_.str() << err_.str();
    }
}

// The stored mode pairs columns by header and ignores case, so with Id and Nom swapped only PARIS,
// with its trailing blank, differs.
TEST_F(OptionsCli, ModeEnregistreAppliqueSesOptions) {
    CreerBaseModes(dossier_ / "Comp.qnr", {});
    {
        // The braces end the module's life before Executer reads the same store.
        TDataModule1 module(dossier_);
        ModeComparaison mode;
        mode.Options.ColonnesParEnTete = true;
        mode.Options.IgnorerCasse = true;
        EnregistrerModeSous(module, "Par en-tête", mode);
    }
    const std::string a = Fichier("a.csv", "Id,Nom\n1,Paris\n");
    const std::string b = Fichier("b.csv", "Nom,Id\nPARIS ,1\n");
    EXPECT_EQ(Executer({"--mode", "Par en-tête", a, b}), 1);
    EXPECT_EQ(out_.str(), "final table: 2 rows x 2 columns; 0 added, 1 modified, 0 erased\n");
    // Options given on the command line are laid over the stored ones.
    EXPECT_EQ(Executer({"--mode", "Par en-tête", "--ignore-blanks", a, b}), 0);
    // --match-columns position overrides the stored header pairing: Id faces Nom, and each of the
    // 4 cells differs even with case ignored.
    EXPECT_EQ(Executer({"--mode", "Par en-tête", "--match-columns", "position", a, b}), 1);
    EXPECT_EQ(out_.str(), "final table: 2 rows x 2 columns; 0 added, 4 modified, 0 erased\n");
}

// Every refused run must exit with 2, print one line naming the option, and leave the existing
// output and report files as they were.
TEST_F(OptionsCli, ErreursNommentLOptionEtNEcriventRien) {
    const std::string a = Fichier("a.csv", "Id,Nom\n1,a\n");
    // Its header row holds only a blank and an empty cell.
    const std::string vide = Fichier("vide.csv", " ,\n1,a\n");
    // Its second header is Name, so the master's key column B, headed Nom, has no partner by
    // header.
    const std::string sansNom = Fichier("sansnom.csv", "Id,Name\n1,a\n");
    const std::string sortie = Fichier("keep.csv", "previous");
    const std::string rapport = Fichier("keep.json", "previous");
    struct Cas {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Cas cas[] = {
        {{"--tolerance", "-1", a, a}, "--tolerance: '-1' is not a non-negative number"},
        {{"--tolerance", "abc", a, a}, "--tolerance: 'abc' is not a non-negative number"},
        {{"--tolerance", "", a, a}, "--tolerance: '' is not a non-negative number"},
        {{"--match-columns", "name", a, a}, "--match-columns: 'name' is not position or header"},
        {{"--match-columns", "header", vide, a},
         "--match-columns header: " + vide + ": the header row (row 1) is empty"},
        {{"--match-columns", "header", a, vide},
         "--match-columns header: " + vide + ": the header row (row 1) is empty"},
        {{"--match-columns", "header", "--keys", "B", a, sansNom},
         "--match-columns header: the reference column B (header 'Nom') of " + a +
             " has no column of that header in " + sansNom},
        {{"--ignore-case=yes", a, a}, "--ignore-case: takes no value"},
        {{"--report", "", a, a}, "--report: the file name is empty"},
    };
    for (const Cas& c : cas) {
        // -o and --report come first, so each case has an output and a report it could overwrite.
        std::vector<std::string> arguments = {"-o", sortie, "--report", rapport};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(Executer(arguments), 2) << c.message;
        EXPECT_EQ(err_.str(), "velmora-compare: " + c.message + "\n");
        EXPECT_EQ(Lire(sortie), "previous");
        EXPECT_EQ(Lire(rapport), "previous");
    }
    // The five entries are the five files made above, so no refused run left a file of its own.
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier_), fs::directory_iterator()), 5);
}

// --help must list each comparison option; AnalyserOptions is then called directly, with no file
// read.
TEST_F(OptionsCli, AideEtAnalyse) {
    EXPECT_EQ(Executer({"--help"}), 0);
    for (const char* mot :
         {"--match-columns", "--ignore-case", "--ignore-blanks", "--tolerance", "--report"}) {
        EXPECT_NE(out_.str().find(mot), std::string::npos) << mot;
    }
    const OptionsLigneCommande o =
        AnalyserOptions({"--tolerance", "0,5", "--match-columns=header", "a", "b"});
    // The tolerance stays text, with its decimal comma turned into a point.
    EXPECT_EQ(o.mode.Options.Tolerance, "0.5");
    EXPECT_TRUE(o.mode.Options.ColonnesParEnTete);
    EXPECT_FALSE(o.mode.Options.IgnorerCasse);
    // With no comparison option given, the options equal a default-built OptionsComparaison.
    EXPECT_EQ(AnalyserOptions({"a", "b"}).mode.Options, OptionsComparaison{});
}

}  // namespace
}  // namespace velmora
