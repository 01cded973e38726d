// The comparison options kept beside the modes, in a store made before they
// existed and in one that has them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "modes/CreationBaseModes.h"
#include "modes/MagasinModes.h"
#include "modes/TDataModule1.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class OptionsModesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string modele = (fs::temp_directory_path() / "velmora-options-XXXXXX").string();
        dossier_ = ::mkdtemp(modele.data());
        // The layout of a store written before options existed: the table
        // Comparaison alone, with the initial modes.
        CreerBaseModes(dossier_ / "Comp.qnr", ModesInitiaux());
    }
    void TearDown() override { fs::remove_all(dossier_); }

    static std::vector<std::string> Colonne(TDataModule1& module, const std::string& sql) {
        module.ADOQuery1.Close();
        module.ADOQuery1.SQL.Clear();
        module.ADOQuery1.SQL.Add(sql);
        module.ADOQuery1.Open();
        std::vector<std::string> valeurs;
        for (; !module.ADOQuery1.Eof(); module.ADOQuery1.MoveNext()) {
            valeurs.push_back(module.ADOQuery1.Fields("v"));
        }
        return valeurs;
    }
    static void Executer(TDataModule1& module, const std::string& sql) {
        module.ADOQuery1.Close();
        module.ADOQuery1.SQL.Clear();
        module.ADOQuery1.SQL.Add(sql);
        module.ADOQuery1.ExecSQL();
    }
    static bool TableOptions(TDataModule1& module) {
        return !Colonne(module,
                        "SELECT name AS v FROM sqlite_master WHERE name = 'OptionsComparaison';")
                    .empty();
    }
    static OptionsComparaison Toutes() {
        OptionsComparaison o;
        o.ColonnesParEnTete = true;
        o.IgnorerCasse = true;
        o.IgnorerBlancs = true;
        o.Tolerance = "0.05";
        return o;
    }

    fs::path dossier_;
};

TEST_F(OptionsModesTest, AncienneBaseOuverteSansChangement) {
    TDataModule1 module(dossier_);
    ASSERT_TRUE(VerifierBase(module));
    const std::vector<ModeComparaison> modes = ChargerModes(module);
    ASSERT_EQ(modes.size(), ModesInitiaux().size());
    for (const ModeComparaison& mode : modes) {
        EXPECT_EQ(mode.Options, OptionsComparaison{}) << mode.Intitule;
    }
    // The modes' SELECT is the result left open, as before.
    EXPECT_EQ(module.ADOQuery1.SQL.Text(), InstructionSelectModes());
    EXPECT_EQ(module.ADOQuery1.RecordCount(), modes.size());

    // Saving, adding and deleting modes without options leaves the layout.
    EnregistrerMode(module, modes[0]);
    EnregistrerModeSous(module, "Sans options", ModeComparaison{});
    SupprimerMode(module, modes[1].RefComparaison);
    EXPECT_FALSE(TableOptions(module));
    EXPECT_EQ(ChargerModes(module).size(), modes.size());
}

TEST_F(OptionsModesTest, EnregistreesRelues) {
    struct Cas {
        const char* nom;
        OptionsComparaison options;
    };
    OptionsComparaison casse;
    casse.IgnorerCasse = true;
    OptionsComparaison tolerance;
    tolerance.Tolerance = "0";
    OptionsComparaison alignement;
    alignement.AlignerLignes = true;
    OptionsComparaison ignorees;
    ignorees.ColonnesIgnorees = "D,F";
    OptionsComparaison enTetes = Toutes();
    enTetes.ColonnesIgnorees = "Prix de l'année, \"Note\"";
    OptionsComparaison ordre = alignement;
    ordre.IgnorerOrdre = true;
    const Cas cas[] = {{"toutes", Toutes()},
                       {"casse", casse},
                       {"tolerance nulle", tolerance},
                       {"lignes alignees", alignement},
                       {"colonnes ignorees", ignorees},
                       {"en-tetes ignores", enTetes},
                       {"ordre ignore", ordre}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CreerBaseModes(dossier_ / "Comp.qnr", ModesInitiaux());  // replaces the last one
        {
            TDataModule1 module(dossier_);
            ModeComparaison mode;
            mode.EntreeTableau = "Reference";
            mode.Ref1 = "2";
            mode.Options = c.options;
            EnregistrerModeSous(module, "Avec options", mode);
        }
        TDataModule1 module(dossier_);  // a new run
        const std::vector<ModeComparaison> modes = ChargerModes(module);
        ASSERT_EQ(modes.size(), ModesInitiaux().size() + 1);
        for (const ModeComparaison& mode : modes) {
            EXPECT_EQ(mode.Options,
                      mode.Intitule == "Avec options" ? c.options : OptionsComparaison{})
                << mode.Intitule;
        }
    }
}

TEST_F(OptionsModesTest, AlignementDansUneTableOptionsPlusAncienne) {
    TDataModule1 module(dossier_);
    const std::string cle = ChargerModes(module).at(1).RefComparaison;
    // The options table as a program without alignment made and wrote it.
    Executer(module,
             "CREATE TABLE OptionsComparaison (RefComparaison INTEGER PRIMARY KEY, "
             "ColonnesParEnTete TEXT, IgnorerCasse TEXT, IgnorerBlancs TEXT, Tolerance TEXT);");
    Executer(module,
             "INSERT INTO OptionsComparaison VALUES (" + cle + ", 'Non', 'Oui', 'Non', '');");
    ModeComparaison mode = ChargerModes(module).at(1);
    EXPECT_TRUE(mode.Options.IgnorerCasse);
    EXPECT_FALSE(mode.Options.AlignerLignes);

    // Saving an aligned mode adds the column; the pairing stays "Identique"
    // for a program that reads only the table Comparaison.
    mode.EntreeTableau = "Identique";
    mode.Options.AlignerLignes = true;
    EnregistrerMode(module, mode);
    EXPECT_EQ(ChargerModes(module).at(1), mode);
    EXPECT_EQ(Colonne(module, "SELECT EntreeTableau AS v FROM Comparaison WHERE RefComparaison = " +
                                  cle + ";"),
              std::vector<std::string>{"Identique"});

    // That older program rewriting the row leaves the new column empty: no
    // alignment, and nothing fails.
    Executer(module,
             "INSERT OR REPLACE INTO OptionsComparaison (RefComparaison, "
             "ColonnesParEnTete, IgnorerCasse, IgnorerBlancs, Tolerance) VALUES (" +
                 cle + ", 'Non', 'Oui', 'Non', '');");
    EXPECT_FALSE(ChargerModes(module).at(1).Options.AlignerLignes);
}

TEST_F(OptionsModesTest, ColonnesIgnoreesDansUneTableOptionsPlusAncienne) {
    TDataModule1 module(dossier_);
    const std::string cle = ChargerModes(module).at(1).RefComparaison;
    // The options table as a program without ignored columns made and wrote
    // it (the alignment column already there).
    Executer(module,
             "CREATE TABLE OptionsComparaison (RefComparaison INTEGER PRIMARY KEY, "
             "ColonnesParEnTete TEXT, IgnorerCasse TEXT, IgnorerBlancs TEXT, Tolerance TEXT, "
             "AlignerLignes TEXT);");
    Executer(module, "INSERT INTO OptionsComparaison VALUES (" + cle +
                         ", 'Oui', 'Non', 'Oui', '0.5', 'Non');");
    ModeComparaison mode = ChargerModes(module).at(1);
    EXPECT_TRUE(mode.Options.ColonnesParEnTete);
    EXPECT_TRUE(mode.Options.IgnorerBlancs);
    EXPECT_EQ(mode.Options.Tolerance, "0.5");
    EXPECT_EQ(mode.Options.ColonnesIgnorees, "");

    // Saving a mode with ignored columns adds the column; the others' options
    // stay as they were.
    ModeComparaison autre = ChargerModes(module).at(0);
    autre.Options.IgnorerCasse = true;
    EnregistrerMode(module, autre);
    mode.Options.ColonnesIgnorees = "Prix, Note";
    EnregistrerMode(module, mode);
    EXPECT_EQ(ChargerModes(module).at(1), mode);
    EXPECT_EQ(ChargerModes(module).at(0), autre);

    // That older program rewriting the row leaves the new column empty: every
    // column compared, and nothing fails.
    Executer(module,
             "INSERT OR REPLACE INTO OptionsComparaison (RefComparaison, "
             "ColonnesParEnTete, IgnorerCasse, IgnorerBlancs, Tolerance, AlignerLignes) VALUES (" +
                 cle + ", 'Oui', 'Non', 'Oui', '0.5', 'Non');");
    EXPECT_EQ(ChargerModes(module).at(1).Options.ColonnesIgnorees, "");
    EXPECT_TRUE(ChargerModes(module).at(1).Options.IgnorerBlancs);
}

TEST_F(OptionsModesTest, OrdreIgnoreDansUneTableOptionsPlusAncienne) {
    // The options table as a program without the ignored row order made and
    // wrote it (the alignment and ignored columns already there).
    const std::string creation =
        "CREATE TABLE OptionsComparaison (RefComparaison INTEGER PRIMARY KEY, "
        "ColonnesParEnTete TEXT, IgnorerCasse TEXT, IgnorerBlancs TEXT, Tolerance TEXT, "
        "AlignerLignes TEXT, ColonnesIgnorees TEXT);";
    std::string cle;
    {
        TDataModule1 module(dossier_);
        cle = ChargerModes(module).at(1).RefComparaison;
        Executer(module, creation);
        Executer(module, "INSERT INTO OptionsComparaison VALUES (" + cle +
                             ", 'Non', 'Oui', 'Non', '', 'Oui', 'C');");
    }
    // Opened and read by this program, the store stays as it was: same
    // layout, the mode's options read with moves counting.
    TDataModule1 module(dossier_);
    const std::vector<std::string> sql =
        Colonne(module, "SELECT sql AS v FROM sqlite_master WHERE name = 'OptionsComparaison';");
    ModeComparaison mode = ChargerModes(module).at(1);
    EXPECT_TRUE(mode.Options.IgnorerCasse);
    EXPECT_TRUE(mode.Options.AlignerLignes);
    EXPECT_EQ(mode.Options.ColonnesIgnorees, "C");
    EXPECT_FALSE(mode.Options.IgnorerOrdre);
    EXPECT_EQ(
        Colonne(module, "SELECT sql AS v FROM sqlite_master WHERE name = 'OptionsComparaison';"),
        sql);
    module.ADOQuery1.Close();
    module.ADOQuery1.SQL.Clear();
    module.ADOQuery1.SQL.Add("PRAGMA table_info(OptionsComparaison);");
    module.ADOQuery1.Open();
    for (; !module.ADOQuery1.Eof(); module.ADOQuery1.MoveNext()) {
        EXPECT_NE(module.ADOQuery1.Fields("name"), "IgnorerOrdre");
    }

    // Saving the mode with the order ignored adds the column; another mode's
    // options stay as they were.
    ModeComparaison autre = ChargerModes(module).at(0);
    autre.Options.IgnorerBlancs = true;
    EnregistrerMode(module, autre);
    mode.Options.IgnorerOrdre = true;
    EnregistrerMode(module, mode);
    EXPECT_EQ(ChargerModes(module).at(1), mode);
    EXPECT_EQ(ChargerModes(module).at(0), autre);

    // That older program rewriting the row leaves the new column empty:
    // moves count again, and nothing fails.
    Executer(module,
             "INSERT OR REPLACE INTO OptionsComparaison (RefComparaison, ColonnesParEnTete, "
             "IgnorerCasse, IgnorerBlancs, Tolerance, AlignerLignes, ColonnesIgnorees) VALUES (" +
                 cle + ", 'Non', 'Oui', 'Non', '', 'Oui', 'C');");
    EXPECT_FALSE(ChargerModes(module).at(1).Options.IgnorerOrdre);
    EXPECT_TRUE(ChargerModes(module).at(1).Options.AlignerLignes);
}

TEST_F(OptionsModesTest, ModifieesPuisSupprimeesAvecLeMode) {
    TDataModule1 module(dossier_);
    ModeComparaison mode = ChargerModes(module).at(1);
    const std::string autre = ChargerModes(module).at(0).RefComparaison;

    mode.Options = Toutes();
    EnregistrerMode(module, mode);
    EXPECT_EQ(ChargerModes(module).at(1), mode);

    mode.Options.Tolerance.clear();
    mode.Options.ColonnesParEnTete = false;
    EnregistrerMode(module, mode);
    EXPECT_EQ(ChargerModes(module).at(1).Options, mode.Options);

    mode.Options = {};  // all off: the row goes
    EnregistrerMode(module, mode);
    EXPECT_EQ(ChargerModes(module).at(1).Options, OptionsComparaison{});
    EXPECT_EQ(Colonne(module, "SELECT COUNT(*) AS v FROM OptionsComparaison;"),
              std::vector<std::string>{"0"});

    mode.Options = Toutes();
    EnregistrerMode(module, mode);
    SupprimerMode(module, mode.RefComparaison);
    EXPECT_EQ(Colonne(module, "SELECT COUNT(*) AS v FROM OptionsComparaison;"),
              std::vector<std::string>{"0"});
    const std::vector<ModeComparaison> restants = ChargerModes(module);
    ASSERT_EQ(restants.size(), ModesInitiaux().size() - 1);
    EXPECT_EQ(restants.at(0).RefComparaison, autre);
    EXPECT_EQ(restants.at(0).Options, OptionsComparaison{});
}

}  // namespace
}  // namespace velmora
