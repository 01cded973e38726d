// The comparison options: columns paired by header, tolerant cell equality,
// duplicate keys and the summary, through the driver the window and the
// command line use.
#include <gtest/gtest.h>

#include <string>

#include "TablesDeTest.h"
#include "compare/ComparaisonOptions.h"
#include "compare/EgaliteCellules.h"
#include "compare/PiloteComparaison.h"

namespace velmora {
namespace {

using test::Couleurs;
using test::FaireTable;
using test::Lignes;
using test::Textes;

// "H" columns by header, "C" ignore case, "B" ignore blanks; `tolerance`
// empty for none. Row-number kind unless `ref1` is given.
ModeComparaison Mode(const std::string& options, const std::string& tolerance = "",
                     const std::string& ref1 = "", const std::string& sortie = "Complet") {
    // Every field the helper does not set keeps its default (`AncienNumLigne`, `Ref2`,
    // `AlignerLignes`, `IgnorerOrdre`). Tests that need those fields set them on the returned
    // copy.
    ModeComparaison mode;
    // An empty `ref1` keeps the default row-number kind. Any other text switches to "Reference"
    // and is stored unparsed, so bad values such as "x", "-1" or "5" reach the driver and raise
    // its errors there.
    if (!ref1.empty()) {
        mode.EntreeTableau = "Reference";
        mode.Ref1 = ref1;
    }
    mode.SortieTableau = sortie;
    // Each option is one letter searched anywhere in the string, so order and repeats do not
    // matter. "HCB" and "BCH" set the same three flags, and an unknown letter is ignored.
    mode.Options.ColonnesParEnTete = options.find('H') != std::string::npos;
    mode.Options.IgnorerCasse = options.find('C') != std::string::npos;
    mode.Options.IgnorerBlancs = options.find('B') != std::string::npos;
    // The tolerance stays text. A bad text such as "-0.5" or "1e3" is left for the driver to
    // refuse.
    mode.Options.Tolerance = tolerance;
    return mode;
}

// Keeps both outputs of one driver run, so a single call can be checked on the final table and on
// the summary.
struct Resultat {
    TableauFinal final;
    BilanComparaison bilan;
};

Resultat Comparer(const ModeComparaison& mode, const Lignes& a, const Lignes& b,
                  bool afficheSupprime = false) {
    // Fresh tables are built on every call, so no case sees another's state.
    const Table t1 = FaireTable(a);
    const Table t2 = FaireTable(b);
    Resultat r;
    BarreProgression barre;
    // ',' is passed as the decimal separator, so "3,10" reads as a number. Exceptions from the
    // driver are not caught here; they reach the `EXPECT_THROW` callers.
    ComparerAvecOptions(mode, t1, t2, 0, afficheSupprime, ',', r.final, barre, r.bilan);
    return r;
}

// The expected colours hold one string per final row, with one letter per cell. `afficheSupprime`
// decides whether an erased cell shows its old text or stays blank.
struct Cas {
    const char* nom;
    ModeComparaison mode;
    Lignes t1;
    Lignes t2;
    bool afficheSupprime;
    Lignes textes;
    std::vector<std::string> couleurs;
};

class OptionsComparaison_ : public ::testing::TestWithParam<Cas> {};

TEST_P(OptionsComparaison_, TableauFinal) {
    const Cas& c = GetParam();
    const Resultat r = Comparer(c.mode, c.t1, c.t2, c.afficheSupprime);
    // Whole tables are compared, so any extra row or column fails the case as well as a wrong
    // cell.
    EXPECT_EQ(Textes(r.final), c.textes);
    EXPECT_EQ(Couleurs(r.final), c.couleurs);
}

// Each cell of `kParis2` differs from `kParis1` in one way. "Paris"/"PARIS " differ by case and a
// trailing blank, "3.10"/"3.1" by number spelling, and "a  b"/" a b " by blanks alone. So "B"
// gives GGU, "CB" gives UGU, and only "CB" with a tolerance gives UUU.
const Lignes kParis1 = {{"Paris", "3.10", "a  b"}};
const Lignes kParis2 = {{"PARIS ", "3.1", " a b "}};

// The expected texts are the amendment's cells, except where an erased cell is kept, as the old
// "3.1" in ToleranceDedansDehors. In that case the bound is inclusive: 3.15-3.10 = 0.05 gives U,
// while 3.16-3.10 = 0.06 gives G. "1e1" against "10" gives G because an exponent is not read as a
// number. ReferencesCasse pairs "K2" with "k2" once case is ignored, yet "Paris " stays G because
// blanks still count.
INSTANTIATE_TEST_SUITE_P(
    Valeurs, OptionsComparaison_,
    ::testing::Values(Cas{"SansOption", Mode(""), kParis1, kParis2, false, kParis2, {"GGG"}},
                      Cas{"Casse",
                          Mode("C"),
                          {{"Paris", "PARIS "}},
                          {{"PARIS", "Paris"}},
                          false,
                          {{"PARIS", "Paris"}},
                          {"UG"}},
                      Cas{"Blancs", Mode("B"), kParis1, kParis2, false, kParis2, {"GGU"}},
                      Cas{"CasseEtBlancs", Mode("CB"), kParis1, kParis2, false, kParis2, {"UGU"}},
                      Cas{"ToleranceNulle",
                          Mode("", "0"),
                          {{"3.10", "3,10", "3.1", "x"}},
                          {{"3.1", "3.1", "3.2", "X"}},
                          false,
                          {{"3.1", "3.1", "3.2", "X"}},
                          {"UUGG"}},
                      Cas{"ToleranceDedansDehors",
                          Mode("", "0.05"),
                          {{"3.10", "3.10", "-1", "3.1", "1e1"}},
                          {{"3.15", "3.16", "-1.05", "", "10"}},
                          true,
                          {{"3.15", "3.16", "-1.05", "3.1", "10"}},
                          {"UGUMG"}},
                      Cas{"Toutes", Mode("CB", "0.05"), kParis1, kParis2, false, kParis2, {"UUU"}},
                      // Erased and added keep their meaning: an old blank text is not a
                      // value once blanks are ignored.
                      Cas{"BlancContreVide",
                          Mode("B"),
                          {{"  ", "", "x"}},
                          {{"", " ", "x"}},
                          false,
                          {{"", " ", "x"}},
                          {"UUU"}},
                      Cas{"ReferencesCasse",
                          Mode("C", "", "0"),
                          {{"k1", "Paris"}, {"k2", "Lyon"}},
                          {{"K2", "LYON"}, {"k1", "Paris "}},
                          false,
                          {{"K2", "LYON"}, {"k1", "Paris "}},
                          {"UU", "UG"}},
                      Cas{"ReferencesTolerance",
                          Mode("", "0.5", "0"),
                          {{"a", "1", "2"}, {"b", "1", "2"}},
                          {{"a", "1.4", "2"}, {"b", "1.6", "2"}},
                          false,
                          {{"a", "1.4", "2"}, {"b", "1.6", "2"}},
                          {"UUU", "UGU"}}),
    [](const auto& ligne) { return std::string(ligne.param.nom); });

// Inserted columns take their place from the amendment. A master-only column goes last and is
// blank unless `afficheSupprime` is set. Duplicate headers pair in their order of appearance, the
// first "X" with the first "X". In EnTeteCasseEtBlancs "Nom " pairs with "nom", but the header
// cells are G since cell comparison has no options there. In ReferenceLueParSonPartenaire, ref "1"
// names master column B ("Id"), read in the amendment at its paired column 0. Key 3 is new (TTT),
// and key 9 exists only in the master and is appended.
INSTANTIATE_TEST_SUITE_P(
    EnTetes, OptionsComparaison_,
    ::testing::Values(Cas{"ColonneInseree",
                          Mode("H"),
                          {{"Id", "Nom"}, {"1", "a"}},
                          {{"Id", "Ville", "Nom"}, {"1", "", "a"}},
                          false,
                          {{"Id", "Ville", "Nom"}, {"1", "", "a"}},
                          {"UTU", "UTU"}},
                      Cas{"ColonneDeplacee",
                          Mode("H"),
                          {{"Id", "Nom", "Ville"}, {"1", "a", "P"}},
                          {{"Ville", "Id", "Nom"}, {"P", "1", "a"}},
                          false,
                          {{"Ville", "Id", "Nom"}, {"P", "1", "a"}},
                          {"UUU", "UUU"}},
                      Cas{"ColonneSupprimeeEffacee",
                          Mode("H"),
                          {{"Id", "Ville", "Nom"}, {"1", "P", "a"}},
                          {{"Id", "Nom"}, {"1", "b"}},
                          false,
                          {{"Id", "Nom", ""}, {"1", "b", ""}},
                          {"UUM", "UGM"}},
                      Cas{"ColonneSupprimeeGardee",
                          Mode("H"),
                          {{"Id", "Ville", "Nom"}, {"1", "P", "a"}},
                          {{"Id", "Nom"}, {"1", "b"}},
                          true,
                          {{"Id", "Nom", "Ville"}, {"1", "b", "P"}},
                          {"UUM", "UGM"}},
                      Cas{"EnTetesEnDoubleDansLOrdre",
                          Mode("H"),
                          {{"A", "X", "X"}, {"1", "p", "q"}},
                          {{"X", "A", "X"}, {"p", "1", "q"}},
                          false,
                          {{"X", "A", "X"}, {"p", "1", "q"}},
                          {"UUU", "UUU"}},
                      // Headers pair trimmed and without regard to case; the cells are
                      // still compared as the other options say.
                      Cas{"EnTeteCasseEtBlancs",
                          Mode("H"),
                          {{"Nom ", "Id"}, {"a", "1"}},
                          {{"ID", "nom"}, {"1", "a"}},
                          false,
                          {{"ID", "nom"}, {"1", "a"}},
                          {"GG", "UU"}},
                      Cas{"EnTeteEtCasse",
                          Mode("HCB"),
                          {{"Nom ", "Id"}, {"a", "1"}},
                          {{"ID", "nom"}, {"1", "a"}},
                          false,
                          {{"ID", "nom"}, {"1", "a"}},
                          {"UU", "UU"}},
                      Cas{"LignesEnPlusEtEnMoins",
                          Mode("H"),
                          {{"Id", "Old"}, {"1", "x"}, {"2", "y"}},
                          {{"New", "Id"}, {"n", "1"}},
                          true,
                          {{"New", "Id", "Old"}, {"n", "1", "x"}, {"", "2", "y"}},
                          {"TUM", "TUM", "MMM"}},
                      Cas{"ReferenceLueParSonPartenaire",
                          Mode("H", "", "1"),
                          {{"Nom", "Id"}, {"a", "1"}, {"b", "2"}, {"z", "9"}},
                          {{"Id", "Nom", "Note"}, {"2", "b", "!"}, {"3", "c", ""}, {"1", "A", ""}},
                          true,
                          {{"Id", "Nom", "Note"},
                           {"2", "b", "!"},
                           {"3", "c", ""},
                           {"1", "A", ""},
                           {"9", "z", ""}},
                          {"UUT", "UUT", "TTT", "UGT", "MMM"}},
                      Cas{"ReferenceColonneSupprimee",
                          Mode("H", "", "0"),
                          {{"Id", "Nom"}, {"1", "a"}},
                          {{"Id"}, {"1"}},
                          false,
                          {{"Id", ""}, {"1", ""}},
                          {"UM", "UM"}}),
    [](const auto& ligne) { return std::string(ligne.param.nom); });

// Every output filter sees the verdicts the options gave.
struct CasFiltre {
    const char* nom;
    ModeComparaison mode;
    // An empty list means the filter kept no row.
    std::vector<std::string> couleurs;
};

class FiltresAvecOptions : public ::testing::TestWithParam<CasFiltre> {};

TEST_P(FiltresAvecOptions, LignesGardees) {
    // In the shared input the amendment inserts "Pays". "Paris"/"PARIS" differ only by case, and
    // "Lyon"/"Lille" differ outright. Key 3 is only in the master and key 4 only in the amendment.
    // By position, "3 Nice" pairs with "4 FR Metz" and gives GTG.
    const Lignes t1 = {{"Id", "Nom"}, {"1", "Paris"}, {"2", "Lyon"}, {"3", "Nice"}};
    const Lignes t2 = {
        {"Id", "Pays", "Nom"}, {"1", "", "PARIS"}, {"2", "", "Lille"}, {"4", "FR", "Metz"}};
    EXPECT_EQ(Couleurs(Comparer(GetParam().mode, t1, t2).final), GetParam().couleurs);
}

// "Inchangees" keeps nothing in either kind, because every row touches the inserted "Pays" column.
// "Doublons" drops the last row: the 3/4 pair by position and the added key 4 by reference. By
// reference, the master-only key 3 is never shown, since erased rows are not kept here.
INSTANTIATE_TEST_SUITE_P(
    Filtres, FiltresAvecOptions,
    ::testing::Values(
        // Without headers asked for, the inserted column is found by content.
        CasFiltre{"PositionComplet", Mode(""), {"UTU", "UTG", "UTG", "GTG"}},
        CasFiltre{"EnTeteComplet", Mode("H"), {"UTU", "UTG", "UTG", "GTG"}},
        CasFiltre{"EnTeteCasseComplet", Mode("HC"), {"UTU", "UTU", "UTG", "GTG"}},
        CasFiltre{"EnTeteCasseLignes", Mode("HC", "", "", "Lignes"), {"UTU", "UTU", "UTG", "GTG"}},
        CasFiltre{"EnTeteCasseInchangees", Mode("HC", "", "", "Inchangees"), {}},
        CasFiltre{"PositionCasseInchangees", Mode("C", "", "", "Inchangees"), {}},
        CasFiltre{"EnTeteCasseDoublons", Mode("HC", "", "", "Doublons"), {"UTU", "UTU", "UTG"}},
        CasFiltre{"ReferencesEnTeteComplet", Mode("HC", "", "0"), {"UTU", "UTU", "UTG", "TTT"}},
        CasFiltre{"ReferencesEnTeteAjoutees", Mode("HC", "", "0", "Ajoutees"), {"TTT"}},
        CasFiltre{
            "ReferencesEnTeteLignes", Mode("HC", "", "0", "Lignes"), {"UTU", "UTU", "UTG", "TTT"}},
        CasFiltre{"ReferencesCasseInchangees", Mode("C", "", "0", "Inchangees"), {}},
        CasFiltre{
            "ReferencesEnTeteDoublons", Mode("HC", "", "0", "Doublons"), {"UTU", "UTU", "UTG"}}),
    [](const auto& ligne) { return std::string(ligne.param.nom); });

// Without options the driver gives the very table ExecuterComparaison gives,
// whatever the kind, the filter and the display option.
TEST(OptionsComparaisonSansOption, MemeTableauQueSansPilote) {
    const Lignes t1 = {{"k", "a", "b", "z"}, {"m", "c", ""}, {"k", "e", "f"}, {"q", "1", "2"}};
    const Lignes t2 = {{"m", "C", "d"}, {"k", "a"}, {"n", "x", "y"}, {"K", "e", "f"}};
    // Every combination of kind, filter, display option and row-number columns is tried. Only the
    // reference "x" is expected to throw.
    for (const char* ref : {"", "0", "NULL", "x"}) {
        for (const char* sortie : {"Complet", "Lignes", "Ajoutees", "Doublons", "Inchangees"}) {
            for (bool garder : {false, true}) {
                for (const char* numeros : {"Oui", "Non"}) {
                    ModeComparaison mode = Mode("", "", ref, sortie);
                    mode.AncienNumLigne = numeros;
                    SCOPED_TRACE(std::string(ref) + " " + sortie + " " + numeros +
                                 (garder ? " keep" : ""));
                    // These tables feed the direct call, while `Comparer` builds its own from the
                    // same rows.
                    const Table a = FaireTable(t1);
                    const Table b = FaireTable(t2);
                    TableauFinal attendu;
                    BarreProgression barre;
                    if (std::string(ref) == "x") {
                        // A bad reference fails both ways alike.
                        EXPECT_THROW(ExecuterComparaison(mode, a, b, 0, garder, attendu, barre),
                                     ErreurReference);
                        EXPECT_THROW(Comparer(mode, t1, t2, garder), ErreurReference);
                        continue;
                    }
                    // `ExecuterComparaison` takes no separator and no summary. Its table is the
                    // standard the driver must match cell for cell and colour for colour.
                    ExecuterComparaison(mode, a, b, 0, garder, attendu, barre);
                    const Resultat r = Comparer(mode, t1, t2, garder);
                    EXPECT_EQ(Textes(r.final), Textes(attendu));
                    EXPECT_EQ(Couleurs(r.final), Couleurs(attendu));
                }
            }
        }
    }
}

TEST(OptionsComparaisonBilan, ClesEnDoubleDesDeuxTableaux) {
    // Row numbers are 1-based grid rows, counting a header row. Keys are matched without regard to
    // case even when "C" is not set: "A" and "a" share the list {1, 3, 5}.
    struct CasDoublons {
        const char* nom;
        ModeComparaison mode;
        Lignes t1;
        Lignes t2;
        std::vector<CleEnDouble> doublons1;
        std::vector<CleEnDouble> doublons2;
    };
    // In ParEnTete, ref "1" is master column B, "Id", whose value "1" sits on rows 2 and 3. In the
    // amendment the key is read at column 0, its paired "Id", where "7" repeats. The row-number
    // kind reports no duplicates at all.
    const CasDoublons cas[] = {
        {"Maitre",
         Mode("", "", "0"),
         {{"A", "1"}, {"B", "2"}, {"a", "3"}, {"C", "4"}, {"A", "5"}},
         {{"A", "1"}},
         {{"A", {1, 3, 5}}},
         {}},
        {"Amendement",
         Mode("", "", "1"),
         {{"x", "1"}},
         {{"x", "k"}, {"y", "j"}, {"z", "k"}, {"t", "j"}},
         {},
         {{"k", {1, 3}}, {"j", {2, 4}}}},
        {"ParEnTete",
         Mode("H", "", "1"),
         {{"Nom", "Id"}, {"a", "1"}, {"b", "1"}},
         {{"Id", "Nom"}, {"7", "a"}, {"7", "b"}, {"8", "c"}},
         {{"1", {2, 3}}},
         {{"7", {2, 3}}}},
        {"ParPositionSansDoublon", Mode(""), {{"a"}, {"a"}}, {{"b"}, {"b"}}, {}, {}},
        // A key of two columns is a pair of cells, as the pairing reads it:
        // "a"|"bc" and "ab"|"c" are two keys.
        {"ClesComposeesEnTuples",
         [] {
             ModeComparaison m = Mode("", "", "0");
             m.Ref2 = "1";
             return m;
         }(),
         {{"a", "bc"}, {"ab", "c"}, {"A", "BC"}},
         {{"a", "bc"}},
         {{"abc", {1, 3}}},
         {}},
        // Listed in the order of their first row, spelt as that row spells them.
        {"OrdreDesPremieresLignes",
         Mode("", "", "0"),
         {{"A", "1"}, {"b", "2"}, {"B", "3"}, {"a", "4"}},
         {{"A", "1"}},
         {{"A", {1, 4}}, {"b", {2, 3}}},
         {}},
    };
    for (const CasDoublons& c : cas) {
        SCOPED_TRACE(c.nom);
        const Resultat r = Comparer(c.mode, c.t1, c.t2);
        EXPECT_EQ(r.bilan.doublons1, c.doublons1);
        EXPECT_EQ(r.bilan.doublons2, c.doublons2);
    }
}

TEST(OptionsComparaisonBilan, ResumeAvantLeFiltreEtColonnes) {
    // Final rows are header, 1, 2, 4 and 3, which is five in all. Modified plus added plus erased
    // is 3 + 1 + 1 = 5. The 3 + 3 added cells are "Neuf" in the three paired rows plus key 4's
    // three cells. The single modified cell is "b"/"B".
    const Lignes t1 = {{"Id", "Nom", "Vieux"}, {"1", "a", "v"}, {"2", "b", "w"}, {"3", "c", ""}};
    const Lignes t2 = {{"Nom", "Id", "Neuf"}, {"a", "1", ""}, {"B", "2", "n"}, {"d", "4", "n"}};
    ModeComparaison mode = Mode("H", "", "0", "Doublons");
    mode.AncienNumLigne = "Oui";
    const Resultat r = Comparer(mode, t1, t2, true);
    // Rows: header and "1" keep their common cells (modified: a column came
    // and one went); "2" modified; "4" added; "3" erased, appended.
    ResumeComparaison attendu;
    attendu.lignesAjoutees = 1;
    attendu.lignesModifiees = 3;
    attendu.lignesEffacees = 1;
    attendu.cellulesAjoutees = 3 + 3;
    attendu.cellulesModifiees = 1;
    attendu.cellulesEffacees = 3 + 4;
    EXPECT_EQ(r.bilan.resume, attendu);
    EXPECT_EQ(r.final.rowCount(), 4);  // the filter ran after the count

    // Only "Id" and "Nom" pair. The first pair listed is master column 1 with amendment column 0,
    // both "Nom". "Vieux" and "Neuf" are each column 2 and have no partner.
    ASSERT_EQ(r.bilan.colonnes.Paires().size(), 2u);
    EXPECT_EQ(r.bilan.colonnes.Paires()[0].colonne1, 1);
    EXPECT_EQ(r.bilan.colonnes.Paires()[0].colonne2, 0);
    EXPECT_EQ(r.bilan.colonnes.SeulementTableau1(), std::vector<int>{2});
    EXPECT_EQ(r.bilan.colonnes.SeulementTableau2(), std::vector<int>{2});

    // A table compared with itself counts all four rows, the header included, as unchanged.
    const Resultat identiques = Comparer(Mode(""), t1, t1);
    EXPECT_EQ(identiques.bilan.resume.lignesInchangees, 4);
    EXPECT_EQ(identiques.bilan.resume.cellulesChangees(), 0);
}

// Bad input is refused before the final table is touched, with a message
// naming the option or the column.
TEST(OptionsComparaisonErreurs, RefuseesAvantToutEcrit) {
    struct CasErreur {
        const char* nom;
        ModeComparaison mode;
        Lignes t1;
        Lignes t2;
        const char* message;
    };
    const Lignes t = {{"Id", "Nom"}, {"1", "a"}};
    // Column letters are 0-based indices: ref "5" is F. ReferenceHorsAmendement names column C,
    // which is valid in the three-column master but past the amendment's B. Exponents are refused
    // in a tolerance, though "1e1" is merely text in a cell.
    const CasErreur cas[] = {
        {"ToleranceNegative", Mode("", "-0.5"), t, t, "tolerance: '-0.5'"},
        {"ToleranceTexte", Mode("", "abc"), t, t, "tolerance: 'abc'"},
        {"ToleranceExposant", Mode("", "1e3"), t, t, "tolerance: '1e3'"},
        {"EnTeteMaitreVide", Mode("H"), {{"", " "}, {"1", "a"}}, t, "header row of the master"},
        {"EnTeteAmendementVide", Mode("H"), t, {{""}, {"1"}}, "header row of the amendment"},
        {"ReferenceSansPartenaire",
         Mode("H", "", "1"),
         t,
         {{"Id", "Name"}, {"1", "a"}},
         "reference column B (header 'Nom')"},
        // Past the last column of either table, by header or not.
        {"ReferenceHorsTable", Mode("H", "", "5"), t, t,
         "column F is outside the master's columns A to B"},
        {"ReferenceHorsAmendement",
         Mode("", "", "2"),
         {{"Id", "Nom", "Ville"}},
         t,
         "column C is outside the amendment's columns A to B"},
        {"ReferenceNegative", Mode("", "", "-1"), t, t, "column -1 is outside the master's"},
    };
    for (const CasErreur& c : cas) {
        SCOPED_TRACE(c.nom);
        const Table t1 = FaireTable(c.t1);
        const Table t2 = FaireTable(c.t2);
        TableauFinal final;
        // Preloading "previous" lets the test prove that a refused run wrote nothing.
        final.resize(1, 1);
        final.setTexte(0, 0, "previous");
        BilanComparaison bilan;
        BarreProgression barre;
        // An exception of another type escapes this catch and fails the test. A run that returns
        // hits `ADD_FAILURE`.
        try {
            ComparerAvecOptions(c.mode, t1, t2, 0, false, ',', final, barre, bilan);
            ADD_FAILURE() << "no error";
        } catch (const ErreurOptionsComparaison& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(Textes(final), Lignes{{"previous"}});
    }
}

TEST(EgaliteCellules, NombresEtBlancs) {
    // The flags are case first, then blanks. Runs of blanks collapse and ends are trimmed,
    // no-break spaces included. With ',' as separator, a '.' still reads as one, and a sign and
    // trailing zeros do not count.
    const EgaliteCellules e(true, true, std::string("0"), ',');
    EXPECT_TRUE(e.Egales("  Île\u00a0 de  France ", "ÎLE DE FRANCE"));
    EXPECT_TRUE(e.Egales("+3,0", "3"));
    EXPECT_TRUE(e.Egales(" -0.50 ", "-,5"));
    // "." alone, a second separator and hex digits are not numbers. These cells fall back to text
    // comparison and differ.
    EXPECT_FALSE(e.Egales("3.", "."));
    EXPECT_FALSE(e.Egales("1.2.3", "1.23"));
    EXPECT_FALSE(e.Egales("0x10", "16"));
    // With '.' as the separator, "1,0" is text. The 0.1 bound is inclusive: 1.1 is within it, 1.11
    // is not.
    const EgaliteCellules point(false, false, std::string("0.1"), '.');
    EXPECT_FALSE(point.Egales("1,0", "1"));  // "," is not this region's separator
    EXPECT_TRUE(point.Egales("1.0", "1.1"));
    EXPECT_FALSE(point.Egales("1.0", "1.11"));
}

// The tolerance is applied to the decimal texts themselves: no binary
// rounding and no allowance that grows with the values.
TEST(EgaliteCellules, ToleranceExacte) {
    struct CasTolerance {
        const char* tolerance;
        const char* a;
        const char* b;
        bool egales;
    };
    // The values are compared as exact decimals. The 16-digit values differ by 889 and fail at
    // "0", while 250000000.0002 is within 0.0002 but not 0.0001. A tolerance spelt "0,1" is read
    // like "0.1", and "-0.02"/"0.03" are 0.05 apart across zero. In the last pair,
    // 10000000000000000000998 - 9999999999999999999999 = 999, so 999 passes and 998 fails.
    const CasTolerance cas[] = {
        {"0", "4111111111111111", "4111111111112000", false},
        {"0", "4111111111111111", "4111111111111111.000", true},
        {"0.0001", "250000000.00", "250000000.0002", false},
        {"0.0002", "250000000.00", "250000000.0002", true},
        {"0.1", "0.7", "0.8", true},
        {"0,1", "0.7", "0.81", false},
        {"0.05", "3.15", "3.1", true},
        {"0.05", "-3.15", "-3.1", true},
        {"0.05", "-0.02", "0.03", true},
        {"0.05", "-0.02", "0.04", false},
        {"0", "12345678901234567890", "12345678901234567891", false},
        {"1", "12345678901234567890", "12345678901234567891", true},
        {"0", "-0", "+0.000", true},
        {"0", "5.", ".5", false},
        {"4.5", "5.", ".5", true},
        {"0", "1e3", "1000", false},
        {"1000000", "1 000", "1000", false},
        {"1000000", "50%", "50", false},
        {"999", "9999999999999999999999", "10000000000000000000998", true},
        {"998", "9999999999999999999999", "10000000000000000000998", false},
    };
    for (const CasTolerance& c : cas) {
        SCOPED_TRACE(std::string(c.tolerance) + ": " + c.a + " / " + c.b);
        const EgaliteCellules e(false, false, std::string(c.tolerance), ',');
        EXPECT_EQ(e.Egales(c.a, c.b), c.egales);
        // Each pair is also tried swapped, so the equality must be symmetric.
        EXPECT_EQ(e.Egales(c.b, c.a), c.egales);
    }
}

// One set of blanks, Unicode's White_Space, for --ignore-blanks.
TEST(EgaliteCellules, BlancsUnicode) {
    // `std::nullopt` turns number reading off, so only text with blanks collapsed is compared.
    const EgaliteCellules e(false, true, std::nullopt, ',');
    EXPECT_TRUE(e.Egales("a\u2003b\u3000", "a b"));
    // No-break, narrow and mathematical spaces and the line and paragraph separators all count as
    // blanks, and each run collapses to one.
    EXPECT_TRUE(e.Egales("\u202f\u00a0x\u2028\u2029y\u205f", "x y"));
    EXPECT_TRUE(e.Egales("\u1680\u0085x", "x"));
    EXPECT_FALSE(e.Egales("a\u200bb", "a b"));  // a zero-width space is no blank
    EXPECT_FALSE(e.Egales("ab", "a b"));
}

}  // namespace
}  // namespace velmora
