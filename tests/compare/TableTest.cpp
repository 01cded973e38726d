/*
 * Tests the cell storage and the final-table model behind the comparison. Table is checked for
 * out-of-range access, short and long texts, appending rows from another table, views over one
 * shared text whose row bytes can be released, and embedded NUL bytes. TableauFinal is checked for
 * verdicts and texts that follow their rows through resize and keepRows, for cells shown from
 * linked input tables with column offsets, for runs of shown cells, and for whole-row text reads.
 * Colour names, the uppercase folding and the IndexReferences key index come last.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "compare/CouleurCellule.h"
#include "compare/Majuscules.h"
#include "compare/Table.h"
#include "compare/TableauFinal.h"

namespace velmora {
namespace {

TEST(Table, CellsOutsideReadEmptyAndIgnoreWrites) {
    // Writes at column 2 and at column -1 of a 2x2 table are dropped. Reads at any out-of-range
    // position, negative or past the end, give an empty string.
    Table t(2, 2);
    t.setCell(1, 1, "x");
    t.setCell(2, 0, "outside");
    t.setCell(-1, 0, "outside");
    EXPECT_EQ(t.cell(1, 1), "x");
    EXPECT_EQ(t.cell(2, 0), "");
    EXPECT_EQ(t.cell(0, -1), "");
    EXPECT_EQ(t.cell(5, 5), "");
}

TEST(Table, ShortAndLongTextsSurviveOverwriteAndResize) {
    Table t(2, 2);
    // The two texts on either side of the 12-byte limit, the 1000-byte text and the multibyte
    // UTF-8 text all have to survive a later overwrite and two resizes. Shrinking to 1x1 makes
    // (0,1) out of range, so it reads empty.
    const std::string longText(1000, 'z');
    t.setCell(0, 0, "twelve bytes");  // exactly the inline limit
    t.setCell(1, 0, "thirteen byte");
    t.setCell(0, 1, longText);
    t.setCell(1, 1, "é€漢字 and more than twelve");
    t.setCell(1, 0, "replaced");
    t.resize(3, 3);
    EXPECT_EQ(t.cell(0, 0), "twelve bytes");
    EXPECT_EQ(t.cell(1, 0), "replaced");
    EXPECT_EQ(t.cell(0, 1), longText);
    EXPECT_EQ(t.cell(1, 1), "é€漢字 and more than twelve");
    EXPECT_EQ(t.cell(2, 2), "");
    t.resize(1, 1);
    EXPECT_EQ(t.columnCount(), 1);
    EXPECT_EQ(t.cell(0, 0), "twelve bytes");
    EXPECT_EQ(t.cell(0, 1), "");
}

// Rows appended from another table read as the source's cells, short and
// long texts alike, cut or padded to this table's width; rows past the
// source's end are not appended.
TEST(Table, AppendedRowsReadAsTheSource) {
    // Cells where r+c is even get a short text and the others a run of 40+r letters. Cell (1,2) is
    // then emptied, so an empty cell is copied too.
    Table source(3, 5);
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 3; ++c) {
            source.setCell(c, r,
                           (r + c) % 2 == 0 ? "court" + std::to_string(r * 3 + c)
                                            : std::string(40 + r, static_cast<char>('a' + c)));
        }
    }
    source.setCell(1, 2, "");
    for (const int largeur : {2, 3, 4}) {
        SCOPED_TRACE(largeur);
        Table copie(largeur, 0);
        // The three appends take rows 1-2, rows 3-4 (the count of 10 is cut at the source's end)
        // and nothing (row 7 does not exist). Copy row r must therefore equal source row r+1. At
        // width 4, column 3 is beyond the source and both sides read empty.
        copie.appendRows(source, 1, 2);
        copie.appendRows(source, 3, 10);  // only rows 3 and 4 exist
        copie.appendRows(source, 7, 1);
        ASSERT_EQ(copie.rowCount(), 4);
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < largeur; ++c) {
                EXPECT_EQ(copie.cell(c, r), source.cell(c, r + 1)) << r << "," << c;
            }
        }
        // The change to the source must not reach the copy. The next line restores (0,1) to its
        // first value, 'a' repeated 40+1 times, since r+c = 1 is odd, so the next width starts
        // from the same source.
        source.setCell(0, 1, "changed after the copy");
        EXPECT_NE(copie.cell(0, 0), source.cell(0, 1));
        source.setCell(0, 1, std::string(41, 'a'));
    }
}

// A viewed table lets go the text from its first row in the text to the
// next row in the text, or to the text's end; rows shown from the arena are
// passed over, and so is a table that holds its own texts.
TEST(Table, ReleasedRowsSpanTheirBytesInTheText) {
    // Five 4-byte rows separated by newlines start at offsets 0, 5, 10, 15 and 20, and the text is
    // 24 bytes long. In the arena variant, row 2 is read from the arena instead, with a cell end
    // of 5, and cell (0,2) then reads c"c rather than cccc.
    const std::string texte = "aaaa\nbbbb\ncccc\ndddd\neeee";
    const std::string arene = "\"c\"c\"";
    std::vector<std::pair<std::ptrdiff_t, std::ptrdiff_t>> relaches;
    const auto vues = [&](bool ligne2DansArene) {
        TableViews v;
        v.text = texte.data();
        v.textSize = texte.size();
        v.arena = arene.data();
        v.rowStart = {0, 5, 10, 15, 20};
        if (ligne2DansArene) {
            v.rowStart[2] = TableViews::kInArena | 0;
        }
        v.cellEnd8 = {4, 4, static_cast<std::uint8_t>(ligne2DansArene ? 5 : 4), 4, 4};
        v.release = [&](const char* de, const char* a) {
            relaches.emplace_back(de - texte.data(), a - texte.data());
        };
        return v;
    };
    using Plage = std::pair<std::ptrdiff_t, std::ptrdiff_t>;
    struct Cas {
        bool arene;
        int premiere;
        int fin;
        std::vector<Plage> attendu;
    };
    // Each case gives the released byte range for a row range. Rows 0..2 release 0..10, up to row
    // 2's start. A range running past either end is clipped to 0..24, and an empty or reversed
    // range releases nothing. With row 2 in the arena, the range ends at the next row found in the
    // text, so both 0..2 and 0..3 give 0..15.
    const Cas cas[] = {
        {false, 0, 2, {{0, 10}}},   {false, 1, 5, {{5, 24}}}, {false, 4, 5, {{20, 24}}},
        {false, -3, 99, {{0, 24}}}, {false, 3, 1, {}},        {false, 2, 2, {}},
        {true, 0, 3, {{0, 15}}},  // row 2's bytes in the text go with it
        {true, 2, 3, {}},         // only a row of the arena
        {true, 2, 4, {{15, 20}}},   {true, 0, 2, {{0, 15}}},  // to the next row in the text
        {true, 1, 2, {{5, 15}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::to_string(c.premiere) + ".." + std::to_string(c.fin) +
                     (c.arene ? " arena" : ""));
        relaches.clear();
        const Table t(vues(c.arene));
        t.releaseRows(c.premiere, c.fin);
        EXPECT_EQ(relaches, c.attendu);
        // Releasing has to leave every row's cells readable, both the arena row and the last text
        // row.
        EXPECT_EQ(t.cell(0, 2), c.arene ? "c\"c" : "cccc");
        EXPECT_EQ(t.cell(0, 4), "eeee");
    }
    relaches.clear();
    // After one setCell the table holds its own texts, so releaseRows calls nothing and row 1
    // still reads bbbb.
    Table changee(vues(false));
    changee.setCell(0, 0, "x");
    changee.releaseRows(0, 5);
    EXPECT_TRUE(relaches.empty());
    EXPECT_EQ(changee.cell(0, 1), "bbbb");
}

TEST(Table, EmbeddedNulBytesAreKept) {
    Table t(1, 1);
    // The string is built with an explicit length of 3, so the NUL byte is part of it. The cell
    // must give back all three bytes.
    const std::string withNul("a\0b", 3);
    t.setCell(0, 0, withNul);
    EXPECT_EQ(t.cell(0, 0), withNul);
}

TEST(TableauFinal, ResizeKeepsVerdictsAndKeepRowsFilters) {
    TableauFinal f;
    // Growing from 2 to 3 columns keeps the text and verdict at (1,2), and the new column reads
    // Aucune. keepRows with only row 2 set leaves one row, the old row 2 at index 0, with its text
    // and verdict.
    f.resize(2, 3);
    f.setTexte(1, 2, "c");
    f.setCouleur(1, 2, CouleurCellule::Modifiee);
    f.setCouleur(0, 0, CouleurCellule::Ajoutee);
    f.resize(3, 3);
    EXPECT_EQ(f.couleur(1, 2), CouleurCellule::Modifiee);
    EXPECT_EQ(f.texte(1, 2), "c");
    EXPECT_EQ(f.couleur(2, 2), CouleurCellule::Aucune);
    f.keepRows({false, false, true});
    ASSERT_EQ(f.rowCount(), 1);
    EXPECT_EQ(f.columnCount(), 3);
    EXPECT_EQ(f.texte(1, 0), "c");
    EXPECT_EQ(f.couleur(1, 0), CouleurCellule::Modifiee);
}

// A run of cells shown at once is cell by cell, clipped to the table, over
// what the cells held (an owned text included).
// Verdicts counted from a column on, whether the row holds one verdict, a
// leading run then others, or the run starts past the first column.
TEST(TableauFinal, VerdictsOfARowAreCountedFromAColumnOn) {
    using C = CouleurCellule;
    // Each row's expected counts come from iterating from max(premiere, 0) to column 3. A start of
    // 4 or 9 therefore gives all zeros, and -2 counts the whole row. The array of 8 is indexed by
    // the enum's value.
    const std::vector<std::vector<C>> lignes = {
        {C::Inchangee, C::Inchangee, C::Inchangee, C::Inchangee},
        {C::Modifiee, C::Modifiee, C::Inchangee, C::Modifiee},
        {C::Aucune, C::Ajoutee, C::Ajoutee, C::Effacee},
        {C::Effacee, C::Inchangee, C::Effacee, C::Effacee},
    };
    TableauFinal f;
    f.resize(4, static_cast<int>(lignes.size()));
    for (std::size_t r = 0; r < lignes.size(); ++r) {
        for (std::size_t c = 0; c < 4; ++c) {
            f.setCouleur(static_cast<int>(c), static_cast<int>(r), lignes[r][c]);
        }
    }
    for (int r = 0; r < static_cast<int>(lignes.size()); ++r) {
        for (const int premiere : {-2, 0, 1, 2, 3, 4, 9}) {
            std::array<long long, 8> attendu{};
            for (int c = std::max(premiere, 0); c < 4; ++c) {
                ++attendu[static_cast<std::size_t>(
                    lignes[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])];
            }
            EXPECT_EQ(f.compterCouleurs(r, premiere), attendu) << r << " from " << premiere;
        }
    }
    // Rows -1 and 4 lie outside the table and count nothing.
    EXPECT_EQ(f.compterCouleurs(-1, 0), (std::array<long long, 8>{}));
    EXPECT_EQ(f.compterCouleurs(4, 0), (std::array<long long, 8>{}));
}

TEST(TableauFinal, RunsOfShownCellsAreClippedLikeSingleCells) {
    Table nouveau(4, 2);
    for (int c = 0; c < 4; ++c) {
        nouveau.setCell(c, 1, "n" + std::to_string(c));
    }
    // Each pair is a first column and a count. (-2,3) reduces to column 0, and (3,5) to column 3
    // only. A count of 0 or -1, or a start of 5, shows nothing.
    const std::pair<int, int> runs[] = {{0, 4}, {-2, 3}, {1, 2}, {3, 5}, {2, 0}, {5, 1}, {1, -1}};
    for (const auto& [first, count] : runs) {
        TableauFinal cellules(TableauFinal::Textes::Vues);
        TableauFinal plage(TableauFinal::Textes::Vues);
        for (TableauFinal* f : {&cellules, &plage}) {
            f->resize(4, 2);
            // The aliasing constructor with an empty owner gives a shared_ptr to the stack table
            // that owns nothing, so destroying the final table never deletes it.
            f->lierSources(std::shared_ptr<const TableSource>(std::shared_ptr<void>(), &nouveau), 0,
                           std::shared_ptr<const TableSource>(std::shared_ptr<void>(), &nouveau),
                           0);
            // Final row 0 takes row 1 of the new table and has no old row.
            f->definirLignesSources(0, 1, -1);
            // Column 2 starts with an owned text and a Modifiee verdict. A run covering it has to
            // replace both, exactly as single montrer calls do.
            f->setTexte(2, 0, "owned");
            f->setCouleur(2, 0, CouleurCellule::Modifiee);
        }
        for (int c = first; c < first + count; ++c) {
            cellules.montrer(c, 0, TableauFinal::Source::Nouveau, CouleurCellule::Inchangee);
        }
        plage.montrerPlage(first, count, 0, TableauFinal::Source::Nouveau,
                           CouleurCellule::Inchangee);
        plage.montrerPlage(first, count, 2, TableauFinal::Source::Nouveau,
                           CouleurCellule::Inchangee);  // past the last row: nothing
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 4; ++c) {
                SCOPED_TRACE(std::to_string(first) + "+" + std::to_string(count) + " at " +
                             std::to_string(c) + "," + std::to_string(r));
                EXPECT_EQ(plage.texte(c, r), cellules.texte(c, r));
                EXPECT_EQ(plage.couleur(c, r), cellules.couleur(c, r));
            }
        }
    }
}

// Cells that show an input and owned texts side by side: each follows its
// row through keepRows and resize, and writing one kind over the other
// replaces it.
TEST(TableauFinal, SourceCellsAndOwnedTextsFollowTheirRows) {
    // Only column 0 of the old table and column 1 of the new one hold text. The new texts exceed
    // twelve bytes, so they are long texts.
    Table ancien(2, 3);
    Table nouveau(3, 3);
    for (int r = 0; r < 3; ++r) {
        ancien.setCell(0, r, "old " + std::to_string(r));
        nouveau.setCell(1, r, "new " + std::to_string(r) + ", a text past twelve bytes");
    }
    TableauFinal f(TableauFinal::Textes::Vues);
    f.resize(3, 3);
    // Final column c shows column c + 1 of table 2 and column c - 1 of table 1.
    f.lierSources(std::shared_ptr<const TableSource>(std::shared_ptr<void>(), &nouveau), 1,
                  std::shared_ptr<const TableSource>(std::shared_ptr<void>(), &ancien), -1);
    for (int r = 0; r < 3; ++r) {
        // Final row r shows new row 2-r and old row r. Before keepRows, row 2 therefore reads "new
        // 0, ..." in column 0 and "old 2" in column 1.
        f.definirLignesSources(r, 2 - r, r);
        f.montrer(0, r, TableauFinal::Source::Nouveau, CouleurCellule::Modifiee);
        f.montrer(1, r, TableauFinal::Source::Ancien);
        f.setTexte(2, r, "own " + std::to_string(r) + " long enough for the arena");
    }
    // Three overwrites follow: an owned text over a shown cell, a shown cell over an owned one,
    // and an empty owned text over a shown cell. Each replaces what the cell held.
    f.setTexte(1, 1, "replaced");
    f.montrer(2, 2, TableauFinal::Source::Ancien);  // column 1 of table 1: empty
    f.setTexte(0, 0, "");
    f.keepRows({true, false, true});
    ASSERT_EQ(f.rowCount(), 2);
    // Row 1 is dropped, so the old row 2 becomes row 1. Its column 2 shows old column 1, which is
    // empty.
    const std::vector<std::vector<std::string>> attendu = {
        {"", "old 0", "own 0 long enough for the arena"},
        {"new 0, a text past twelve bytes", "old 2", ""},
    };
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(f.texte(c, r),
                      attendu[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])
                << c << ',' << r;
        }
    }
    // The verdict at (0,0) set by montrer survives the empty text written over that cell.
    EXPECT_EQ(f.couleur(0, 0), CouleurCellule::Modifiee);
    // Dropping column 2 and adding it back leaves it empty. The added row 2 is also empty, while
    // shown cells in the kept columns still read their sources.
    f.resize(2, 3);
    f.resize(3, 3);
    EXPECT_EQ(f.texte(1, 1), "old 2");
    EXPECT_EQ(f.texte(2, 0), "");
    EXPECT_EQ(f.texte(0, 2), "");
    f.setTexte(2, 2, "back");
    EXPECT_EQ(f.texte(2, 2), "back");
}

// A row's texts asked at once are the texts of its cells one by one: runs
// of cells from either input (cut where the source changes, at a row with
// no source row, past the table's edges), owned texts and empty cells.
TEST(TableauFinal, RowTextsAreTheCellsTexts) {
    Table ancien(4, 3);
    Table nouveau(5, 3);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 5; ++c) {
            nouveau.setCell(c, r, "n" + std::to_string(c) + "," + std::to_string(r));
            // Column 3 of the old table is written twice, for c = 3 and c = 4, so it ends up
            // holding "a4,r".
            ancien.setCell(std::min(c, 3), r, "a" + std::to_string(c) + "," + std::to_string(r));
        }
    }
    TableauFinal f(TableauFinal::Textes::Vues);
    f.resize(6, 3);
    // The new table is offset by -1 and the old one by 0. A final cell at column c thus reads new
    // column c+1 or old column c.
    f.lierSources(std::shared_ptr<const TableSource>(std::shared_ptr<void>(), &nouveau), -1,
                  std::shared_ptr<const TableSource>(std::shared_ptr<void>(), &ancien), 0);
    f.definirLignesSources(0, 2, 1);
    f.definirLignesSources(1, -1, 0);  // no new row: its cells read empty
    f.definirLignesSources(2, 0, 2);
    using S = TableauFinal::Source;
    // Each entry picks how a cell is filled: 0 shows the new table, 1 the old, 2 an owned text and
    // 3 leaves it empty. Switches between sources inside a row cut the runs that textesLigne
    // reads.
    const std::vector<std::vector<int>> origines = {
        {0, 0, 0, 1, 1, 2},  // 0: new, 1: old, 2: owned, 3: empty
        {1, 0, 0, 2, 1, 1},
        {3, 0, 1, 0, 1, 0},
    };
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 6; ++c) {
            switch (origines[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]) {
                case 0:
                    f.montrer(c, r, S::Nouveau);
                    break;
                case 1:
                    f.montrer(c, r, S::Ancien);
                    break;
                case 2:
                    f.setTexte(c, r, "own " + std::to_string(c) + " long enough for the arena");
                    break;
                default:
                    break;
            }
        }
    }
    // Rows -1 and 3 and first columns from -2 to 6 go past the table's edges. Each slot is first
    // filled with "x", so every one must be overwritten with what texte gives for that cell.
    for (int r = -1; r <= 3; ++r) {
        for (int first = -2; first <= 6; ++first) {
            for (int count = 0; first + count <= 8; ++count) {
                std::vector<std::string_view> ligne(static_cast<std::size_t>(count), "x");
                f.textesLigne(r, first, count, ligne.data());
                for (int k = 0; k < count; ++k) {
                    EXPECT_EQ(ligne[static_cast<std::size_t>(k)], f.texte(first + k, r))
                        << "row " << r << ", cells " << first << "+" << count << ", cell " << k;
                }
            }
        }
    }
}

TEST(CouleurCellule, NamesAndValuesRoundTrip) {
    struct Cas {
        CouleurCellule couleur;
        const char* nom;
        std::optional<std::uint32_t> valeur;
    };
    const Cas cas[] = {
        {CouleurCellule::Ajoutee, "clTeal", 0x808000},
        {CouleurCellule::Modifiee, "clGray", 0x808080},
        {CouleurCellule::Effacee, "clMaroon", 0x000080},
        {CouleurCellule::Inchangee, "$00DBDBDB", 0xDBDBDB},
        {CouleurCellule::Aucune, "", std::nullopt},
    };
    // Each verdict's name and value must round-trip. Aucune has an empty name and no value.
    for (const auto& c : cas) {
        EXPECT_EQ(NomCouleur(c.couleur), c.nom);
        EXPECT_EQ(ValeurCouleur(c.couleur), c.valeur);
        EXPECT_EQ(CouleurDepuisNom(c.nom), c.couleur);
    }
    // Name lookup is case-sensitive: lowercase "clteal" finds nothing.
    EXPECT_EQ(CouleurDepuisNom("clteal"), std::nullopt);
}

TEST(Majuscules, FoldsLettersOfManyScriptsAndKeepsTheRest) {
    // The cases require: Latin, Greek and Cyrillic letters raised, final sigma folded to the same
    // capital as sigma, dotless i giving I, ß left as is, CJK and symbols unchanged, and invalid
    // UTF-8 bytes passed through.
    const std::pair<const char*, const char*> cas[] = {
        {"abc xyz 123 =", "ABC XYZ 123 ="},
        {"éèàçùœÿ", "ÉÈÀÇÙŒŸ"},
        {"žšłőı", "ŽŠŁŐI"},
        {"straße", "STRAßE"},
        {"αβγσς", "ΑΒΓΣΣ"},
        {"привет ёж", "ПРИВЕТ ЁЖ"},
        {"漢字", "漢字"},
        {"÷×", "÷×"},
        {"\xff\xc3", "\xff\xc3"},  // invalid UTF-8 passes through
    };
    for (const auto& [in, out] : cas) {
        EXPECT_EQ(Majuscules(in), out) << in;
    }
}

}  // namespace
}  // namespace velmora

#include "compare/IndexReferences.h"

namespace velmora {
namespace {

TEST(IndexReferences, RowsOfAKeyAreTakenInOrderAndGrowPastTheAnnouncedCount) {
    // The index is announced for 2 keys but gets 1000 rows over 300 keys, so it must grow. Row i
    // goes to key K(i mod 300), and inserer returns the key's entry.
    IndexReferences index(2);
    std::vector<int> entrees;
    for (int i = 0; i < 1000; ++i) {
        entrees.push_back(index.inserer("K" + std::to_string(i % 300), i));
    }
    // For key i, its entry is the one returned at its first insert, its first row is i, and row i
    // links to i+300. For example, K5 chains 5, 305, 605 and 905.
    for (int i = 0; i < 300; ++i) {
        const int e = index.trouver("K" + std::to_string(i));
        ASSERT_GE(e, 0);
        EXPECT_EQ(e, entrees[static_cast<std::size_t>(i)]);
        EXPECT_EQ(index.ligne(e), i);
        EXPECT_EQ(index.suivante(i), i + 300);
    }
    // K5 is held by rows 5, 305, 605 and 905: taken in that order, the rows
    // not yet taken reading as such.
    const int e = index.trouver("K5");
    EXPECT_EQ(index.prendre(e), 5);
    EXPECT_EQ(index.prendre(e), 305);
    EXPECT_TRUE(index.prise(e, 5));
    EXPECT_TRUE(index.prise(e, 305));
    EXPECT_FALSE(index.prise(e, 605));
    EXPECT_FALSE(index.prise(e, 905));
    EXPECT_EQ(index.prendre(e), 605);
    EXPECT_EQ(index.prendre(e), 905);
    // Once all four rows are taken, prendre gives -1.
    EXPECT_EQ(index.prendre(e), -1);
    EXPECT_TRUE(index.prise(e, 905));
    // Taking rows of K5 marks nothing under K6.
    EXPECT_FALSE(index.prise(index.trouver("K6"), 6));

    // K300 and the empty key were never inserted, so neither is found. The empty key then becomes
    // the 301st entry, index 300.
    EXPECT_EQ(index.trouver("K300"), -1);
    EXPECT_EQ(index.trouver(""), -1);
    EXPECT_EQ(index.inserer("", 1007), 300);
    EXPECT_EQ(index.trouver(""), 300);
    EXPECT_EQ(index.prendre(300), 1007);
    EXPECT_EQ(index.prendre(300), -1);
    // K1 already holds rows 1, 301, 601 and 901, and row 3 was inserted earlier under K3.
    // Inserting row 3 under K1 throws invalid_argument.
    EXPECT_THROW(index.inserer("K1", 3), std::invalid_argument);
}

}  // namespace
}  // namespace velmora
