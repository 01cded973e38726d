// Columns left out of the comparison: no verdict, no count, no part in
// deciding whether rows are equal, whatever the pairing of rows and columns;
// and the lists that name no column refused before anything is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TablesDeTest.h"
#include "compare/ComparaisonOptions.h"
#include "compare/PiloteComparaison.h"

namespace velmora {
namespace {

using test::Couleurs;
using test::FaireTable;
using test::Lignes;
using test::Textes;

// Pairing: "" by position, "A" by alignment, else the key's column number.
// "H" in `options` pairs columns by header, "N" inserts the row numbers.
ModeComparaison Mode(const std::string& ignorees, const std::string& paires = "",
                     const std::string& options = "", const std::string& sortie = "Complet") {
    ModeComparaison mode;
    if (paires == "A") {
        mode.Options.AlignerLignes = true;
    } else if (!paires.empty()) {
        mode.EntreeTableau = "Reference";
        mode.Ref1 = paires;
    }
    mode.SortieTableau = sortie;
    mode.Options.ColonnesParEnTete = options.find('H') != std::string::npos;
    mode.AncienNumLigne = options.find('N') != std::string::npos ? "Oui" : "Non";
    mode.Options.ColonnesIgnorees = ignorees;
    return mode;
}

// Rows added, modified, erased, unchanged; cells added, modified, erased.
std::vector<long long> Comptes(const ResumeComparaison& r) {
    return {r.lignesAjoutees,   r.lignesModifiees,   r.lignesEffacees,  r.lignesInchangees,
            r.cellulesAjoutees, r.cellulesModifiees, r.cellulesEffacees};
}

struct Cas {
    const char* nom;
    ModeComparaison mode;
    Lignes t1;
    Lignes t2;
    bool afficheSupprime;
    Lignes textes;
    std::vector<std::string> couleurs;
    std::vector<long long> comptes;
};

class ColonnesIgnorees : public ::testing::TestWithParam<Cas> {};

TEST_P(ColonnesIgnorees, TableauFinalEtComptes) {
    const Cas& c = GetParam();
    const Table t1 = FaireTable(c.t1);
    const Table t2 = FaireTable(c.t2);
    TableauFinal final;
    BilanComparaison bilan;
    BarreProgression barre;
    ComparerAvecOptions(c.mode, t1, t2, 0, c.afficheSupprime, ',', final, barre, bilan);
    EXPECT_EQ(Textes(final), c.textes);
    EXPECT_EQ(Couleurs(final), c.couleurs);
    EXPECT_EQ(Comptes(bilan.resume), c.comptes);
}

INSTANTIATE_TEST_SUITE_P(
    Valeurs, ColonnesIgnorees,
    ::testing::Values(Cas{"SeuleDifferenceIgnoree",
                          Mode("C"),
                          {{"1", "a", "x"}},
                          {{"1", "a", "y"}},
                          false,
                          {{"1", "a", "y"}},
                          {"UU."},
                          {0, 0, 0, 1, 0, 0, 0}},
                      // An erased cell there shows the new (empty) text, not the old one.
                      Cas{"AutresDifferencesComptees",
                          Mode(" c "),
                          {{"1", "a", "x"}, {"2", "b", "z"}},
                          {{"1", "B", "y"}, {"2", "b", ""}},
                          true,
                          {{"1", "B", "y"}, {"2", "b", ""}},
                          {"UG.", "UU."},
                          {0, 1, 0, 1, 0, 1, 0}},
                      // A row only one table has keeps its verdict in the other columns.
                      Cas{"LignesAjouteesEtEffacees",
                          Mode("B"),
                          {{"1", "x"}, {"2", "y"}},
                          {{"1", "X"}},
                          true,
                          {{"1", "X"}, {"2", "y"}},
                          {"U.", "M."},
                          {0, 0, 1, 1, 0, 0, 1}},
                      Cas{"LigneAjoutee",
                          Mode("B,C"),
                          {{"1", "x", "p"}},
                          {{"1", "X", "P"}, {"2", "y", "q"}},
                          false,
                          {{"1", "X", "P"}, {"2", "y", "q"}},
                          {"U..", "T.."},
                          {1, 0, 0, 1, 1, 0, 0}},
                      // Listed twice or in two spellings: one column.
                      Cas{"RepeteeEtMinuscules",
                          Mode("b,B, b"),
                          {{"1", "x"}},
                          {{"2", "y"}},
                          false,
                          {{"2", "y"}},
                          {"G."},
                          {0, 1, 0, 0, 0, 1, 0}},
                      Cas{"NumerosDeLignes",
                          Mode("B", "", "N"),
                          {{"a", "x"}},
                          {{"a", "y"}},
                          false,
                          {{"1", "1", "a", "y"}},
                          {"UUU."},
                          {0, 0, 0, 1, 0, 0, 0}},
                      // By key, the row equal but for the ignored column is unchanged
                      // whole, the amendment's extra empty column included.
                      Cas{"ReferenceLigneInchangee",
                          Mode("C", "0"),
                          {{"k1", "a", "x"}},
                          {{"k1", "a", "y", ""}},
                          false,
                          {{"k1", "a", "y", ""}},
                          {"UU.U"},
                          {0, 0, 0, 1, 0, 0, 0}},
                      // Hidden erased rows count only their compared cells.
                      Cas{"ReferenceLigneEffaceeCachee",
                          Mode("C", "0"),
                          {{"k1", "a", "x"}, {"k3", "c", "z"}},
                          {{"k1", "a", "y"}},
                          false,
                          {{"k1", "a", "y"}},
                          {"UU."},
                          {0, 0, 1, 1, 0, 0, 2}},
                      Cas{"ReferenceLigneEffaceeMontree",
                          Mode("C", "0"),
                          {{"k1", "a", "x"}, {"k3", "c", "z"}},
                          {{"k1", "a", "y"}},
                          true,
                          {{"k1", "a", "y"}, {"k3", "c", "z"}},
                          {"UU.", "MM."},
                          {0, 0, 1, 1, 0, 0, 2}},
                      // By header: the items are headers, read as columns are paired.
                      Cas{"EnTete",
                          Mode("  NOTE ", "", "H"),
                          {{"Id", "Note"}, {"1", "a"}},
                          {{"Note", "Id"}, {"b", "1"}},
                          false,
                          {{"Note", "Id"}, {"b", "1"}},
                          {".U", ".U"},
                          {0, 0, 0, 2, 0, 0, 0}},
                      Cas{"EnTeteSeulementAmendement",
                          Mode("extra", "", "H"),
                          {{"Id"}, {"1"}},
                          {{"Id", "Extra"}, {"1", "e"}},
                          false,
                          {{"Id", "Extra"}, {"1", "e"}},
                          {"U.", "U."},
                          {0, 0, 0, 2, 0, 0, 0}},
                      Cas{"EnTeteSeulementMaitre",
                          Mode("Old", "", "H"),
                          {{"Id", "Old"}, {"1", "o"}},
                          {{"Id"}, {"1"}},
                          false,
                          {{"Id", ""}, {"1", ""}},
                          {"U.", "U."},
                          {0, 0, 0, 2, 0, 0, 0}},
                      Cas{"EnTeteEtReference",
                          Mode("Prix", "1", "H"),
                          {{"Prix", "Id"}, {"5", "1"}, {"6", "2"}},
                          {{"Id", "Prix"}, {"2", "7"}, {"1", "5"}},
                          false,
                          {{"Id", "Prix"}, {"2", "7"}, {"1", "5"}},
                          {"U.", "U.", "U."},
                          {0, 0, 0, 3, 0, 0, 0}},
                      // Aligned, the ignored columns play no part in pairing rows: the
                      // rows equal elsewhere are paired though they differ in most cells.
                      Cas{"Alignement",
                          Mode("B,C", "A"),
                          {{"1", "p", "q"}, {"2", "r", "s"}},
                          {{"0", "x", "y"}, {"1", "P", "Q"}, {"2", "R", "S"}},
                          false,
                          {{"0", "x", "y"}, {"1", "P", "Q"}, {"2", "R", "S"}},
                          {"T..", "U..", "U.."},
                          {1, 0, 0, 2, 1, 0, 0}}),
    [](const auto& ligne) { return std::string(ligne.param.nom); });

// The output filters keep the rows their verdicts ask for, the ignored
// columns reading as the verdict of their row, and show those columns
// untinted.
TEST(ColonnesIgnoreesFiltres, LignesGardees) {
    const Lignes t1 = {{"k1", "a", "x"}, {"k2", "b", "y"}};
    const Lignes t2 = {{"k1", "a", "X"}, {"k2", "B", "y"}, {"k3", "c", "z"}};
    struct CasFiltre {
        const char* sortie;
        std::vector<std::string> couleurs;
    };
    const CasFiltre cas[] = {
        {"Complet", {"UU.", "UG.", "TT."}},
        {"Lignes", {"UG.", "TT."}},
        {"Ajoutees", {"TT."}},
        {"Inchangees", {"UU."}},
        {"Doublons", {"UU.", "UG."}},
    };
    for (const CasFiltre& c : cas) {
        SCOPED_TRACE(c.sortie);
        const Table a = FaireTable(t1);
        const Table b = FaireTable(t2);
        TableauFinal final;
        BilanComparaison bilan;
        BarreProgression barre;
        ComparerAvecOptions(Mode("C", "0", "", c.sortie), a, b, 0, false, ',', final, barre, bilan);
        EXPECT_EQ(Couleurs(final), c.couleurs);
        EXPECT_EQ(bilan.colonnesIgnorees, std::vector<int>{2});

        // The command line filters after the count, the same way.
        TableauFinal complet;
        ComparerAvecOptions(Mode("C", "0"), a, b, 0, false, ',', complet, barre, bilan);
        AppliquerFiltre(c.sortie, complet, bilan.colonnesIgnorees, 0);
        EXPECT_EQ(Couleurs(complet), c.couleurs);
    }
}

// The letters name master grid columns, whatever part of the grid is
// compared.
TEST(ColonnesIgnoreesPerimetre, LettresDeLaGrille) {
    Table a = FaireTable({{"x", "1", "a"}, {"y", "2", "b"}});
    Table b = FaireTable({{"1", "A", "z"}, {"2", "b", "z"}});
    a.setSelection({1, 0, 2, 1});  // B1:C2
    b.setSelection({0, 0, 1, 1});  // A1:B2
    TableauFinal final;
    BilanComparaison bilan;
    BarreProgression barre;
    ComparerAvecOptions(Mode("C"), a, b, 1, false, ',', final, barre, bilan);
    EXPECT_EQ(Couleurs(final), (std::vector<std::string>{"U.", "U."}));
    EXPECT_THROW(ComparerAvecOptions(Mode("A"), a, b, 1, false, ',', final, barre, bilan),
                 ErreurOptionsComparaison);
}

// A list that names no column, or a key column, is refused before the final
// table is touched, naming the item.
TEST(ColonnesIgnoreesErreurs, RefuseesAvantToutEcrit) {
    using Nature = ErreurOptionsComparaison::Nature;
    struct CasErreur {
        const char* nom;
        ModeComparaison mode;
        Nature nature;
        const char* message;
    };
    std::string trop;
    for (int i = 0; i <= kColonnesIgnoreesMax; ++i) {
        trop += i == 0 ? "A" : ",A";
    }
    const CasErreur cas[] = {
        {"HorsTable", Mode("B,D"), Nature::ColonneIgnoreeHorsTable, "column D is outside"},
        {"LettresTropLongues", Mode("ZZZZZZZ"), Nature::ColonneIgnoreeInvalide,
         "'ZZZZZZZ' is not a column letter"},
        {"SixLettres", Mode("ZZZZZZ"), Nature::ColonneIgnoreeHorsTable, "column ZZZZZZ is outside"},
        {"PasUneLettre", Mode("B1"), Nature::ColonneIgnoreeInvalide, "'B1' is not a column"},
        {"ElementVide", Mode("A,,B"), Nature::ColonneIgnoreeInvalide,
         "an item of the list is empty"},
        {"VirguleFinale", Mode("A,"), Nature::ColonneIgnoreeInvalide,
         "an item of the list is empty"},
        {"EnTeteInconnu", Mode("Prix", "", "H"), Nature::EnTeteIgnoreInconnu,
         "no column has the header 'Prix'"},
        // By header a letter is a header like any other.
        {"LettreParEnTete", Mode("B", "", "H"), Nature::EnTeteIgnoreInconnu, "header 'B'"},
        {"Cle", Mode("a", "0"), Nature::ColonneIgnoreeCle, "'a' is a key column"},
        {"CleParEnTete", Mode("nom", "1", "H"), Nature::ColonneIgnoreeCle, "'nom' is a key column"},
        {"TropDeColonnes", Mode(trop), Nature::TropDeColonnesIgnorees, "more than 10000"},
    };
    const Table t1 = FaireTable({{"Id", "Nom", "Ville"}, {"1", "a", "x"}});
    const Table t2 = FaireTable({{"Id", "Nom", "Ville"}, {"1", "b", "y"}});
    for (const CasErreur& c : cas) {
        SCOPED_TRACE(c.nom);
        TableauFinal final;
        final.resize(1, 1);
        final.setTexte(0, 0, "previous");
        BilanComparaison bilan;
        BarreProgression barre;
        try {
            ComparerAvecOptions(c.mode, t1, t2, 0, false, ',', final, barre, bilan);
            ADD_FAILURE() << "no error";
        } catch (const ErreurOptionsComparaison& e) {
            EXPECT_EQ(e.nature, c.nature);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(Textes(final), Lignes{{"previous"}});
    }
}

}  // namespace
}  // namespace velmora
