// The comparisons and filters on random tables, checked against a plain
// implementation kept here: one string a cell, the key map a std::map, the
// keys built and upper-cased whole. The engine's final table refers to the
// inputs (or to its copies of them) and folds ASCII keys in place; nothing of
// that may show in a result.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "compare/Majuscules.h"
#include "compare/PiloteComparaison.h"
#include "compare/Table.h"
#include "compare/TableauFinal.h"

namespace velmora {
namespace {

// The expected final table.
struct Attendu {
    bool erreur = false;  // the comparison must fail (a bad reference)
    // Width of the table, kept apart from the rows so that a table filtered down to no rows still
    // has one.
    int colonnes = 0;
    std::vector<std::vector<std::string>> textes;
    std::vector<std::vector<CouleurCellule>> couleurs;

    // Sets the width and height, keeping the text and colour of every cell that stays inside; rows
    // past the new height are dropped, and each new cell starts empty with colour Aucune.
    void redimensionner(int largeur, int hauteur) {
        colonnes = largeur;
        textes.resize(static_cast<std::size_t>(hauteur));
        couleurs.resize(static_cast<std::size_t>(hauteur));
        for (std::size_t r = 0; r < textes.size(); ++r) {
            textes[r].resize(static_cast<std::size_t>(largeur));
            couleurs[r].resize(static_cast<std::size_t>(largeur), CouleurCellule::Aucune);
        }
    }
    // Writes one cell at column c, row r, stored row first; nothing checks the bounds, so the
    // table must already be sized by redimensionner.
    void poser(int c, int r, std::string texte, CouleurCellule couleur) {
        textes[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = std::move(texte);
        couleurs[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = couleur;
    }
};

// One random case: the two input tables, which start at 1 × 1 and are replaced by TirerCas, the
// selection switch, the erased-text switch and the comparison mode.
struct Cas {
    Table t1{1, 1};
    Table t2{1, 1};
    int typeTri = 0;
    bool afficheSupprime = false;
    ModeComparaison mode;
};

// The plain comparison, written from the rules rather than from the engine.
class Reference {
public:
    explicit Reference(const Cas& c) : c_(c) {}

    // Perimetres runs first because both comparisons and the numbering read its rectangles, d_ and
    // largeurMax_. A bad reference returns the empty table with erreur set, before any filtering.
    Attendu Calculer() {
        Perimetres();
        if (c_.mode.EntreeTableau == "Identique") {
            Identiques();
        } else {
            try {
                ParReferences();
            } catch (const std::invalid_argument&) {
                // A bad reference fails the whole comparison.
                f_.erreur = true;
                return f_;
            }
        }
        Filtrer();
        return f_;
    }

private:
    struct Rect {
        int ligne = 0, colonne = 0, hauteur = 0, largeur = 0;
    };

    // With typeTri 0 a table is compared whole; otherwise only its selection is, bounds inclusive,
    // so a bottom above the top gives height 0 rather than a negative one (top 4, bottom 2: max(0,
    // 2 + 1 − 4) = 0). Selections that start at −1 or reach past the table are read through
    // Table::cell as they stand.
    void Perimetres() {
        auto depuis = [&](const Table& t) {
            if (c_.typeTri == 0) {
                return Rect{0, 0, t.rowCount(), t.columnCount()};
            }
            const Selection s = t.selection();
            return Rect{s.Top, s.Left, std::max(0, s.Bottom + 1 - s.Top),
                        std::max(0, s.Right + 1 - s.Left)};
        };
        p1_ = depuis(c_.t1);
        p2_ = depuis(c_.t2);
        // Two leading columns carry the row numbers when the mode asks for old row numbers; every
        // data column is then shifted right by d_.
        d_ = c_.mode.AncienNumLigne == "Oui" ? 2 : 0;
        largeurMax_ = std::max(p1_.largeur, p2_.largeur);
    }
    // Cell at column j, row i of table 1's rectangle, translated to table coordinates and copied
    // into a std::string.
    std::string Ancien(int j, int i) const {
        return std::string(c_.t1.cell(p1_.colonne + j, p1_.ligne + i));
    }
    std::string Nouveau(int j, int i) const {
        return std::string(c_.t2.cell(p2_.colonne + j, p2_.ligne + i));
    }
    // Number columns of a row present in table 2: column 0 counts from table 1's start by the
    // final row index r, column 1 shows table 2's row ligne2, both one-based and unchanged
    // (p1_.ligne 2, r 0: "3").
    void Numeros2(int r, int ligne2) {
        f_.poser(0, r, std::to_string(p1_.ligne + r + 1), CouleurCellule::Inchangee);
        f_.poser(1, r, std::to_string(ligne2 + 1), CouleurCellule::Inchangee);
    }
    // Number columns of a row left only in table 1: its number by final row index and an empty
    // second column, both erased.
    void Numeros1(int r) {
        f_.poser(0, r, std::to_string(p1_.ligne + r + 1), CouleurCellule::Effacee);
        f_.poser(1, r, "", CouleurCellule::Effacee);
    }
    // The order of the tests matters: equal texts come first, so two empty cells are unchanged;
    // then an empty old cell is an addition, an empty new cell an erasure whose old text shows
    // only when erased text is asked for, and any other difference a modification showing the new
    // text.
    void Classer(const std::string& ancien, const std::string& nouveau, int c, int r) {
        if (nouveau == ancien) {
            f_.poser(c, r, nouveau, CouleurCellule::Inchangee);
        } else if (ancien.empty()) {
            f_.poser(c, r, nouveau, CouleurCellule::Ajoutee);
        } else if (nouveau.empty()) {
            f_.poser(c, r, c_.afficheSupprime ? ancien : "", CouleurCellule::Effacee);
        } else {
            f_.poser(c, r, nouveau, CouleurCellule::Modifiee);
        }
    }

    // Pairs rows and columns by position inside the two rectangles. The result is as high as the
    // taller rectangle and as wide as the wider one plus the number columns. For example, 3 rows
    // in table 1 and 2 in table 2 give 3 rows, the last one wholly erased.
    void Identiques() {
        f_.redimensionner(largeurMax_ + d_, std::max(p1_.hauteur, p2_.hauteur));
        for (int i = 0; i < p2_.hauteur; ++i) {
            if (d_ == 2) {
                Numeros2(i, p2_.ligne + i);
            }
            for (int j = 0; j < p2_.largeur; ++j) {
                if (i >= p1_.hauteur || j >= p1_.largeur) {
                    f_.poser(j + d_, i, Nouveau(j, i), CouleurCellule::Ajoutee);
                } else {
                    Classer(Ancien(j, i), Nouveau(j, i), j + d_, i);
                }
            }
            // Columns past table 2's width exist only when table 1 is wider, so j stays inside
            // table 1's rectangle; on rows table 1 lacks, the text stays empty.
            for (int j = p2_.largeur; j < largeurMax_; ++j) {
                f_.poser(j + d_, i, c_.afficheSupprime && i < p1_.hauteur ? Ancien(j, i) : "",
                         CouleurCellule::Effacee);
            }
        }
        // Rows only table 1 has come after the shared ones, in their own order.
        for (int i = p2_.hauteur; i < p1_.hauteur; ++i) {
            for (int j = 0; j < largeurMax_; ++j) {
                f_.poser(j + d_, i, c_.afficheSupprime && j < p1_.largeur ? Ancien(j, i) : "",
                         CouleurCellule::Effacee);
            }
            if (d_ == 2) {
                Numeros1(i);
            }
        }
    }

    // Pairs rows by the key columns named in Ref1 to Ref5 rather than by position. "NULL" skips a
    // reference; std::stoi throws invalid_argument on text with no leading number such as "x", and
    // trailing characters are rejected here too; Calculer turns both into a failed comparison.
    void ParReferences() {
        std::vector<int> refs;
        for (const std::string* r :
             {&c_.mode.Ref1, &c_.mode.Ref2, &c_.mode.Ref3, &c_.mode.Ref4, &c_.mode.Ref5}) {
            if (*r == "NULL") {
                continue;
            }
            std::size_t fin = 0;
            refs.push_back(std::stoi(*r, &fin));
            if (fin != r->size()) {
                throw std::invalid_argument(*r);
            }
        }
        // Keys are tuples of upper-cased cells.
        auto cle = [&](const Table& t, int ligne) {
            std::vector<std::string> cellules;
            // Reference numbers are columns of the whole table, not offsets into the selection;
            // with no reference every key is the empty tuple, so rows pair in order.
            for (int c : refs) {
                cellules.push_back(Majuscules(t.cell(c, ligne)));
            }
            return cellules;
        };
        // The k-th row of a key in table 2 takes the k-th row of it in
        // table 1.
        std::map<std::vector<std::string>, std::vector<int>> lignes;
        // Each key maps to table 1's rows, relative to its rectangle and in order. Keys A, B, A in
        // rows 0, 1, 2 give A → {0, 2}; three table 2 rows keyed A take rows 0 and 2, and the
        // third finds none and is added.
        for (int i = 0; i < p1_.hauteur; ++i) {
            lignes[cle(c_.t1, p1_.ligne + i)].push_back(i);
        }
        f_.redimensionner(largeurMax_ + d_, std::max(p1_.hauteur, p2_.hauteur));
        // prises counts the rows already taken per key; prise marks table 1 rows that found a
        // partner, so the rest can be shown as erased.
        std::map<std::vector<std::string>, std::size_t> prises;
        std::vector<bool> prise(static_cast<std::size_t>(p1_.hauteur), false);
        for (int i = 0; i < p2_.hauteur; ++i) {
            const int g = p2_.ligne + i;
            if (d_ == 2) {
                Numeros2(i, g);
            }
            const std::vector<std::string> k2 = cle(c_.t2, g);
            const auto trouvee = lignes.find(k2);
            int k = -1;
            // prises[k2] inserts a zero count for an unseen key, which reads the same as no row
            // taken yet.
            if (trouvee != lignes.end() && prises[k2] < trouvee->second.size()) {
                k = trouvee->second[prises[k2]++];
                prise[static_cast<std::size_t>(k)] = true;
            }
            // Rows compare cell by cell, a missing cell reading as empty.
            bool videAncienne = true;
            bool videNouvelle = true;
            bool memesCellules = true;
            for (int j = 0; j < std::max(p1_.largeur, p2_.largeur); ++j) {
                const std::string ancien =
                    k >= 0 && j < p1_.largeur ? std::string(Ancien(j, k)) : std::string();
                const std::string nouveau = j < p2_.largeur ? std::string(Nouveau(j, i)) : "";
                videAncienne = videAncienne && ancien.empty();
                videNouvelle = videNouvelle && nouveau.empty();
                memesCellules = memesCellules && ancien == nouveau;
            }
            // An empty partner makes a row with text added; two empty
            // rows are alike.
            const bool ajoutee = k < 0 || (videAncienne && !videNouvelle);
            // Unchanged needs a partner and equal cells over the wider width, so a partner wider
            // only by empty cells still counts as unchanged.
            const bool inchangee = !ajoutee && memesCellules;
            for (int j = 0; j < p2_.largeur; ++j) {
                // Whole added or unchanged rows take table 2's text in one colour; in a modified
                // row, columns table 1 lacks are added and the rest go through Classer against
                // partner row k.
                if (ajoutee || inchangee || j >= p1_.largeur) {
                    f_.poser(j + d_, i, Nouveau(j, i),
                             inchangee ? CouleurCellule::Inchangee : CouleurCellule::Ajoutee);
                } else {
                    Classer(Ancien(j, k), Nouveau(j, i), j + d_, i);
                }
            }
            // Only modified rows mark table 1's extra columns erased; in added and unchanged rows
            // those cells keep the empty text and colour Aucune from redimensionner.
            if (!ajoutee && !inchangee) {
                for (int j = p2_.largeur; j < p1_.largeur; ++j) {
                    f_.poser(j + d_, i, c_.afficheSupprime ? Ancien(j, k) : "",
                             CouleurCellule::Effacee);
                }
            }
        }
        // Unpartnered table 1 rows are appended after table 2's rows, in table 1's order, only
        // when erased text is shown; the table grows a row at a time once the first sizing's spare
        // rows run out.
        int t = p2_.hauteur;
        if (c_.afficheSupprime) {
            for (int i = 0; i < p1_.hauteur; ++i) {
                if (prise[static_cast<std::size_t>(i)]) {
                    continue;
                }
                if (t >= static_cast<int>(f_.textes.size())) {
                    f_.redimensionner(f_.colonnes, t + 1);
                }
                for (int j = 0; j < p1_.largeur; ++j) {
                    f_.poser(j + d_, t, Ancien(j, i), CouleurCellule::Effacee);
                }
                if (d_ == 2) {
                    Numeros1(t);
                }
                ++t;
            }
        }
        // Trims rows the first sizing left unused: without erased text the result has exactly
        // table 2's rows.
        f_.redimensionner(f_.colonnes, c_.afficheSupprime ? t : p2_.hauteur);
    }

    // Keeps or drops each row by its colours alone. "Lignes" keeps rows with any cell not
    // unchanged, Aucune included; "Ajoutees" rows wholly added, hence none once the unchanged
    // number columns are present; "Inchangees" rows wholly unchanged; "Doublons" rows with any
    // unchanged cell; other outputs keep all. A zero-cell row passes "Ajoutees" and "Inchangees"
    // only.
    void Filtrer() {
        const std::string& sortie = c_.mode.SortieTableau;
        auto garder = [&](const std::vector<CouleurCellule>& ligne) {
            auto une = [&](auto test) { return std::any_of(ligne.begin(), ligne.end(), test); };
            const auto u = [](CouleurCellule c) { return c == CouleurCellule::Inchangee; };
            const auto pasU = [](CouleurCellule c) { return c != CouleurCellule::Inchangee; };
            const auto pasT = [](CouleurCellule c) { return c != CouleurCellule::Ajoutee; };
            if (sortie == "Lignes") {
                return une(pasU);
            }
            if (sortie == "Ajoutees") {
                return !une(pasT);
            }
            if (sortie == "Inchangees") {
                return !une(pasU);
            }
            if (sortie == "Doublons") {
                return une(u);
            }
            return true;
        };
        // The width is copied even when no row is kept.
        Attendu garde;
        garde.colonnes = f_.colonnes;
        for (std::size_t r = 0; r < f_.textes.size(); ++r) {
            if (garder(f_.couleurs[r])) {
                garde.textes.push_back(f_.textes[r]);
                garde.couleurs.push_back(f_.couleurs[r]);
            }
        }
        f_ = std::move(garde);
    }

    // Refers to the caller's case, which must outlive this object.
    const Cas& c_;
    Rect p1_, p2_;
    int d_ = 0;
    int largeurMax_ = 0;
    Attendu f_;
};

// Texts that tell the cases apart: case variants inside and outside ASCII,
// letters without a capital, the two halves of one UTF-8 letter (joined in a
// key they fold as the whole letter), texts past the 12 bytes kept inside a
// cell, and characters the writers quote.
const std::vector<std::string> kTextes = {
    "",
    "",
    "",
    "a",
    "A",
    "b",
    "ab",
    "AB",
    "é",
    "É",
    "\xC3",
    "\xA9",
    "ß",
    "ÿ",
    "Ÿ",
    "ı",
    "I",
    "σς",
    "ΣΣ",
    "Ж",
    "ж",
    "1",
    "01",
    "x,y",
    "\"q\"",
    "l\nb",
    "\xFF",
    "a long text, past twelve bytes",
    "A LONG TEXT, PAST TWELVE BYTES",
    "k1",
    "K1",
    "z",
    "Z",
};

// Draws one case; every draw goes through entre, inclusive at both ends, so a fixed seed gives the
// same sequence of cases.
Cas TirerCas(std::mt19937& alea) {
    auto entre = [&](int bas, int haut) {
        return std::uniform_int_distribution<int>(bas, haut)(alea);
    };
    auto table = [&]() {
        // Either dimension may be zero; the empty text is drawn three times as often as any other
        // entry of kTextes.
        Table t(entre(0, 5), entre(0, 9));
        for (int r = 0; r < t.rowCount(); ++r) {
            for (int c = 0; c < t.columnCount(); ++c) {
                t.setCell(c, r,
                          kTextes[static_cast<std::size_t>(
                              entre(0, static_cast<int>(kTextes.size()) - 1))]);
            }
        }
        // Bounds from −1 to past the table, so selected rectangles can be empty, inverted or
        // partly outside.
        t.setSelection({entre(-1, 4), entre(-1, 6), entre(-1, 6), entre(-1, 10)});
        return t;
    };
    Cas c;
    c.t1 = table();
    c.t2 = table();
    // Table 2 mostly reuses rows of table 1, so that keys meet.
    for (int r = 0; r < c.t2.rowCount() && c.t1.rowCount() > 0; ++r) {
        // One row in three keeps its random texts.
        if (entre(0, 2) == 0) {
            continue;
        }
        const int source = entre(0, c.t1.rowCount() - 1);
        for (int col = 0; col < c.t2.columnCount(); ++col) {
            // Each cell has one chance in six of a fresh random text, else the text of the same
            // column in the chosen table 1 row.
            c.t2.setCell(col, r,
                         entre(0, 5) == 0 ? kTextes[static_cast<std::size_t>(
                                                entre(0, static_cast<int>(kTextes.size()) - 1))]
                                          : std::string(c.t1.cell(col, source)));
        }
    }
    // Selections are used one case in four, position pairing one case in three.
    c.typeTri = entre(0, 3) == 0 ? 1 : 0;
    c.afficheSupprime = entre(0, 1) == 1;
    c.mode.EntreeTableau = entre(0, 2) == 0 ? "Identique" : "Reference";
    c.mode.AncienNumLigne = entre(0, 1) == 1 ? "Oui" : "Non";
    static const char* const kSorties[] = {"Complet", "Lignes", "Ajoutees", "Doublons",
                                           "Inchangees"};
    c.mode.SortieTableau = kSorties[entre(0, 4)];
    // "x" is the one bad entry; "+1" reads whole through std::stoi and counts as column 1.
    static const char* const kRefs[] = {"NULL", "0", "1", "2", "5", "+1", "x"};
    std::string* refs[] = {&c.mode.Ref1, &c.mode.Ref2, &c.mode.Ref3, &c.mode.Ref4, &c.mode.Ref5};
    for (std::string* r : refs) {
        *r = "NULL";
    }
    // Sets 0 to 3 references, always a prefix from Ref1; Ref4 and Ref5 stay "NULL", and "NULL" may
    // also land among the set ones.
    for (int k = entre(0, 3) - 1; k >= 0; --k) {
        // Bad references only now and then: they end the comparison early.
        *refs[k] = kRefs[entre(0, 20) == 0 ? 6 : entre(0, 5)];
    }
    return c;
}

// Names the case in failure messages; only Ref1 to Ref3 are printed, the ones TirerCas can set.
std::string Decrire(const Cas& c, int numero) {
    std::ostringstream s;
    s << "case " << numero << ": " << c.mode.EntreeTableau << " refs " << c.mode.Ref1 << ','
      << c.mode.Ref2 << ',' << c.mode.Ref3 << " numbers " << c.mode.AncienNumLigne << " filter "
      << c.mode.SortieTableau << " typeTri " << c.typeTri << " erased " << c.afficheSupprime
      << " sizes " << c.t1.columnCount() << 'x' << c.t1.rowCount() << ", " << c.t2.columnCount()
      << 'x' << c.t2.rowCount();
    return s.str();
}

// Row count first; an empty result passes whatever column count it reports. ASSERT_EQ returns at
// the first differing cell, text checked before colour.
void Verifier(const TableauFinal& f, const Attendu& a, const std::string& cas) {
    ASSERT_EQ(f.rowCount(), static_cast<int>(a.textes.size())) << cas;
    if (f.rowCount() == 0) {
        return;
    }
    ASSERT_EQ(f.columnCount(), a.colonnes) << cas;
    for (int r = 0; r < f.rowCount(); ++r) {
        for (int c = 0; c < f.columnCount(); ++c) {
            const auto rr = static_cast<std::size_t>(r);
            const auto cc = static_cast<std::size_t>(c);
            ASSERT_EQ(f.texte(c, r), a.textes[rr][cc]) << cas << " cell " << c << ',' << r;
            ASSERT_EQ(f.couleur(c, r), a.couleurs[rr][cc]) << cas << " cell " << c << ',' << r;
        }
    }
}

// Runs every case against both ways the final table can hold its texts.
class ComparaisonAleatoire : public ::testing::TestWithParam<TableauFinal::Textes> {};

TEST_P(ComparaisonAleatoire, MatchesThePlainComparison) {
    // A fixed seed makes every run draw the same 4000 cases, so a failure named by case number
    // replays.
    std::mt19937 alea(20261212);
    for (int n = 0; n < 4000; ++n) {
        Cas c = TirerCas(alea);
        const std::string cas = Decrire(c, n);
        // The expected table is computed before the engine runs, from the same case.
        const Attendu attendu = Reference(c).Calculer();

        TableauFinal f(GetParam());
        BarreProgression barre;
        // When the plain comparison rejects a reference, the engine must throw ErreurReference and
        // the table is not checked.
        if (attendu.erreur) {
            EXPECT_THROW(
                ExecuterComparaison(c.mode, c.t1, c.t2, c.typeTri, c.afficheSupprime, f, barre),
                ErreurReference)
                << cas;
            continue;
        }
        ExecuterComparaison(c.mode, c.t1, c.t2, c.typeTri, c.afficheSupprime, f, barre);
        if (GetParam() == TableauFinal::Textes::Copies) {
            // The windows' grids may be replaced while their final table is
            // shown: copies must not follow them.
            c.t1.clearCells();
            c.t2.resize(1, 1);
            c.t2.setCell(0, 0, "replaced");
        }
        Verifier(f, attendu, cas);
        // Stops at the first failing case rather than reporting one fault thousands of times.
        if (HasFatalFailure()) {
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ComparaisonAleatoire,
                         ::testing::Values(TableauFinal::Textes::Copies,
                                           TableauFinal::Textes::Vues),
                         [](const ::testing::TestParamInfo<TableauFinal::Textes>& p) {
                             // Readable names for the two instantiations in test output.
                             return p.param == TableauFinal::Textes::Copies ? "OwnCopies"
                                                                            : "ViewsOfInputs";
                         });

}  // namespace
}  // namespace velmora
