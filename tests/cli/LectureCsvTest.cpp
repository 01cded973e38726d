// The command line's CSV tables: views into the read text, padded to the
// longest record, and ordinary tables once changed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/LectureCsv.h"
#include "workbook/ErreurClasseur.h"

namespace velmora {
namespace {

using Lignes = std::vector<std::vector<std::string>>;

Lignes Contenu(const Table& t) {
    Lignes out(static_cast<std::size_t>(t.rowCount()));
    for (int r = 0; r < t.rowCount(); ++r) {
        for (int c = 0; c < t.columnCount(); ++c) {
            out[static_cast<std::size_t>(r)].emplace_back(t.cell(c, r));
        }
    }
    return out;
}

TEST(LireCsv, ViewsShowTheFieldsPaddedToTheLongestRecord) {
    const Table t = LireCsv("a\n\"b\"\"\",\"x,y\",\nlong text here,,z\n", "t.csv");
    EXPECT_EQ(Contenu(t), (Lignes{{"a", "", ""}, {"b\"", "x,y", ""}, {"long text here", "", "z"}}));
    EXPECT_EQ(t.cell(3, 0), "");
    EXPECT_EQ(t.cell(0, 3), "");
    EXPECT_EQ(t.cell(-1, 0), "");
}

TEST(LireCsv, EmptyTextIsOneEmptyCell) {
    for (const char* texte : {"", "\xEF\xBB\xBF"}) {
        EXPECT_EQ(Contenu(LireCsv(texte, "t.csv")), (Lignes{{""}}));
    }
}

// A copy outlives the original and its text; changing a table copies its
// texts first, so the other cells and the other copy stay as they were.
TEST(LireCsv, CopiesAndChangesKeepEveryText) {
    Table copie(1, 1);
    {
        Table t = LireCsv("k;\"v\"\"1\"\nk2;a much longer text than twelve bytes\n", "t.csv");
        copie = t;
        t.setCell(1, 0, "changed");
        EXPECT_EQ(Contenu(t),
                  (Lignes{{"k", "changed"}, {"k2", "a much longer text than twelve bytes"}}));
        t.resize(3, 3);
        EXPECT_EQ(t.cell(1, 1), "a much longer text than twelve bytes");
        EXPECT_EQ(t.cell(2, 2), "");
    }
    EXPECT_EQ(Contenu(copie),
              (Lignes{{"k", "v\"1"}, {"k2", "a much longer text than twelve bytes"}}));
    Table vide = LireCsv("a,b\n", "t.csv");
    vide.clearCells();
    EXPECT_EQ(Contenu(vide), (Lignes{{"", ""}}));
    Table ajout = LireCsv("a,b\n", "t.csv");
    ajout.appendRow({"c", "d"});
    EXPECT_EQ(Contenu(ajout), (Lignes{{"a", "b"}, {"c", "d"}}));
}

TEST(LireFichierCsv, MissingFileAndFolderNameThePath) {
    for (const std::string& chemin :
         {std::string("/nonexistent/x.csv"), std::string(TEST_DATA_DIR)}) {
        try {
            LireFichierCsv(chemin);
            ADD_FAILURE() << chemin;
        } catch (const ErreurClasseur& e) {
            EXPECT_EQ(e.fichier(), chemin);
        }
    }
}

}  // namespace
}  // namespace velmora
