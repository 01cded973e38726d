// Columns paired by content on the command line: a column inserted or
// deleted in the amendment of a price list, the line on standard error and
// the report's "columns" member.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/DossierLigneCommande.h"

namespace velmora {
namespace {

using ColonnesParContenuCli = test::DossierLigneCommande;

// A price list of `lignes` rows, its header included: Code, Article,
// Famille, Prix, Stock. `colonne` says what the amendment did: "+C" a
// Remise column inserted before Famille, "+F" one appended, "-C" Famille
// deleted, "" nothing; the amendment also has three prices changed.
std::string Catalogue(int lignes, const std::string& colonne, bool amendement) {
    const char* const familles[] = {"fruits", "legumes", "epicerie", "boissons", "frais"};
    std::string csv;
    for (int i = 0; i < lignes; ++i) {
        std::vector<std::string> c;
        if (i == 0) {
            c = {"Code", "Article", "Famille", "Prix", "Stock"};
        } else {
            std::string prix = std::to_string(i * 37 % 900) + "." + std::to_string(i % 10);
            if (amendement && (i == 7 || i == lignes / 2 || i == lignes - 1)) {
                prix = "1000.5";
            }
            c = {"P" + std::to_string(100000 + i), "article " + std::to_string(i), familles[i % 5],
                 prix, std::to_string(i * 13 % 97)};
        }
        if (amendement && colonne == "+C") {
            c.insert(c.begin() + 2, i == 0 ? "Remise" : std::to_string(i % 4 * 5) + " %");
        } else if (amendement && colonne == "+F") {
            c.push_back(i == 0 ? "Remise" : std::to_string(i % 4 * 5) + " %");
        } else if (amendement && colonne == "-C") {
            c.erase(c.begin() + 2);
        }
        for (std::size_t k = 0; k < c.size(); ++k) {
            csv += (k ? "," : "") + c[k];
        }
        csv += '\n';
    }
    return csv;
}

const char* const kInseree =
    "velmora-compare: columns paired by content: AMENDMENT's A..B pair with MASTER's A..B; "
    "AMENDMENT's C has no partner (added); AMENDMENT's D..F pair with MASTER's C..E\n";

// Every row keeps its partner, whichever way rows are paired: the new column
// is added on every row and only the three prices are modified.
TEST_F(ColonnesParContenuCli, ColumnInsertedInTheMiddle) {
    for (const int lignes : {499, 20000}) {
        const std::string a = Fichier("a.csv", Catalogue(lignes, "", false));
        const std::string b = Fichier("b.csv", Catalogue(lignes, "+C", true));
        const std::string n = std::to_string(lignes);
        for (const std::vector<std::string>& appariement :
             {std::vector<std::string>{"--align"}, {"--keys", "A"}, {}}) {
            std::vector<std::string> arguments = appariement;
            arguments.insert(arguments.end(), {a, b});
            SCOPED_TRACE(n + (appariement.empty() ? "" : " " + appariement[0]));
            EXPECT_EQ(Executer(arguments), 1);
            // Aligned rows also say how many moved.
            const std::string deplacees =
                appariement.empty() || appariement[0] != "--align" ? "" : ", 0 moved";
            EXPECT_EQ(out_.str(), "final table: " + n + " rows x 6 columns; " + n +
                                      " added, 3 modified, 0 erased" + deplacees + "\n");
            EXPECT_EQ(err_.str(), kInseree);
        }
    }
    const std::string a = Fichier("a.csv", Catalogue(499, "", false));
    const std::string b = Fichier("b.csv", Catalogue(499, "+C", true));
    EXPECT_EQ(Executer({"--align", "-q", a, b}), 1);
    EXPECT_EQ(err_.str(), "");
    EXPECT_EQ(out_.str(), "");

    const std::string rapport = (dossier_ / "r.json").string();
    EXPECT_EQ(Executer({"--align", "--report", rapport, a, b}), 1);
    const std::string texte = Lire(rapport);
    EXPECT_NE(texte.find("\n \"columns\": {\"paired\": [[\"A\", \"A\"], [\"B\", \"B\"], [\"C\", "
                         "\"D\"], [\"D\", \"E\"], [\"E\", \"F\"]], \"master_only\": [], "
                         "\"amendment_only\": [\"C\"], \"paired_by\": \"content\"},\n"),
              std::string::npos)
        << texte;
    EXPECT_NE(texte.find("\"master_only\": [],\n  \"amendment_only\": []},"), std::string::npos)
        << texte;
}

// The master's column without partner is erased; one appended at the end of
// the amendment leaves the columns paired by position, without a word.
TEST_F(ColonnesParContenuCli, ColumnDeletedOrAppended) {
    const std::string a = Fichier("a.csv", Catalogue(499, "", false));
    const std::string rapport = (dossier_ / "r.json").string();
    const std::string supprimee = Fichier("s.csv", Catalogue(499, "-C", true));
    EXPECT_EQ(Executer({"--align", "--report", rapport, a, supprimee}), 1);
    EXPECT_EQ(out_.str(),
              "final table: 499 rows x 5 columns; 0 added, 3 modified, 499 erased, 0 moved\n");
    EXPECT_EQ(err_.str(),
              "velmora-compare: columns paired by content: AMENDMENT's A..B pair with MASTER's "
              "A..B; AMENDMENT's C..D pair with MASTER's D..E; MASTER's C has no partner "
              "(erased)\n");
    EXPECT_NE(Lire(rapport).find("\"master_only\": [\"C\"], \"amendment_only\": [], "
                                 "\"paired_by\": \"content\"}"),
              std::string::npos);

    const std::string ajoutee = Fichier("f.csv", Catalogue(499, "+F", true));
    EXPECT_EQ(Executer({"--align", "--report", rapport, a, ajoutee}), 1);
    EXPECT_EQ(out_.str(),
              "final table: 499 rows x 6 columns; 499 added, 3 modified, 0 erased, 0 moved\n");
    EXPECT_EQ(err_.str(), "");
    EXPECT_NE(Lire(rapport).find("\"master_only\": [], \"amendment_only\": [\"F\"]},"),
              std::string::npos);
}

// With --all-sheets the line names the worksheet (a CSV table's is its
// file's name, shown as the text view shows texts); past the bound the
// columns stay by position and the line says why.
TEST_F(ColonnesParContenuCli, WorksheetNamedAndTooWide) {
    const std::string a = Fichier("a\tx.csv", Catalogue(499, "", false));
    const std::string b = Fichier("b.csv", Catalogue(499, "+C", true));
    EXPECT_EQ(Executer({"--all-sheets", a, b}), 1);
    EXPECT_EQ(err_.str(), std::string("velmora-compare: worksheet \"a\\tx.csv\": ") +
                              (kInseree + std::string("velmora-compare: ").size()));

    std::string large1, large2;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 257; ++c) {
            large1 += (c ? "," : "") + std::to_string(r * 1000 + c);
            large2 += (c ? "," : "") + std::to_string(r * 1000 + c);
        }
        large1 += '\n';
        large2 += ",x\n";
    }
    EXPECT_EQ(Executer({Fichier("l1.csv", large1), Fichier("l2.csv", large2)}), 1);
    EXPECT_EQ(err_.str(),
              "velmora-compare: columns paired by position: MASTER has 257 columns and "
              "AMENDMENT 258, more than the 256 that can be paired by content\n");
}

}  // namespace
}  // namespace velmora
