// The command line's CSV tables: views into the read text, padded to the
// longest record, and ordinary tables once changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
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

// Random tables with quotes, separators, breaks and records past 64 KiB
// read back cell for cell, before and after the table is changed.
TEST(LireCsv, RandomTablesReadBackCellForCell) {
    std::mt19937 alea(11);
    const std::vector<std::string> morceaux = {"a", "é", ",", "\"", "\n", " ", "xyz"};
    for (int essai = 0; essai < 30; ++essai) {
        Lignes attendu(1 + alea() % 20);
        std::string texte;
        const std::size_t largeur = 1 + alea() % 5;
        for (auto& ligne : attendu) {
            const std::size_t champs = 1 + alea() % largeur;
            for (std::size_t c = 0; c < champs; ++c) {
                std::string champ;
                const std::size_t n = alea() % 40 == 0 ? 20000 : alea() % 6;
                for (std::size_t k = 0; k < n; ++k) {
                    champ += morceaux[alea() % morceaux.size()];
                }
                ligne.push_back(champ);
                texte += c == 0 ? "" : ",";
                if (champ.find_first_of(",\"\n") != std::string::npos || champ.empty()) {
                    texte += '"';
                    for (char ch : champ) {
                        texte += ch == '"' ? std::string("\"\"") : std::string(1, ch);
                    }
                    texte += '"';
                } else {
                    texte += champ;
                }
            }
            texte += "\r\n";
        }
        std::size_t colonnes = 1;
        for (const auto& ligne : attendu) {
            colonnes = std::max(colonnes, ligne.size());
        }
        for (auto& ligne : attendu) {
            ligne.resize(colonnes);
        }
        Table t = LireCsv(texte, "t.csv", OptionsCsv{',', OptionsCsv::Encodage::Utf8});
        EXPECT_EQ(Contenu(t), attendu);
        // A run of a row's cells read at once, from every first column,
        // past the last one too, reads as cell by cell.
        const auto parLignes = [&](const Table& table) {
            std::vector<std::string_view> vues(colonnes + 2);
            for (int r = 0; r < table.rowCount(); ++r) {
                for (int debut = 0; debut <= table.columnCount(); ++debut) {
                    const int n = table.columnCount() - debut + (debut % 2 == 0 ? 0 : 2);
                    table.cells(r, debut, n, vues.data());
                    for (int k = 0; k < n; ++k) {
                        ASSERT_EQ(vues[static_cast<std::size_t>(k)], table.cell(debut + k, r));
                    }
                }
            }
        };
        parLignes(t);
        t.setCell(0, 0, "changed");
        attendu[0][0] = "changed";
        EXPECT_EQ(Contenu(t), attendu);
        parLignes(t);
    }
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
