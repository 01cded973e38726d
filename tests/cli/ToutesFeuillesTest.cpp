// --all-sheets: every worksheet of two workbooks compared, paired by name
// (letter case ignored) then by place, through the command line.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli/AppariementFeuilles.h"
#include "cli/DossierLigneCommande.h"
#include "workbook/ExcelApplication.h"

namespace velmora {
namespace {

// Helpers for the --all-sheets tests: workbooks are built by Python with openpyxl inside the
// test's folder, read back through ExcelApplication to list their worksheet names, and reports are
// parsed with Qt's JSON classes.
class ToutesFeuilles : public test::DossierLigneCommande {
protected:
    // A workbook written by openpyxl: `feuilles` is a Python list of
    // (name, rows) pairs.
    std::string Classeur(const std::string& nom, const std::string& feuilles) {
        const std::string chemin = (dossier_ / nom).string();
        // The `feuilles` text is spliced into the script as a Python expression, so it must be a
        // valid list literal. The default sheet of a new openpyxl workbook is removed first, so
        // the file holds only the listed worksheets, in order.
        const std::string script = Fichier(nom + ".py",
                                           "import sys, openpyxl\n"
                                           "b = openpyxl.Workbook(); b.remove(b.active)\n"
                                           "for name, rows in " +
                                               feuilles +
                                               ":\n"
                                               "    s = b.create_sheet(name)\n"
                                               "    for r in rows: s.append(r)\n"
                                               "b.save(sys.argv[1])\n");
        // Both paths are wrapped in single quotes, so a folder name with spaces reaches Python as
        // one argument.
        const std::string commande = "/usr/bin/python3 '" + script + "' '" + chemin + "'";
        // A failing script is reported with its command, but the path is still returned, so the
        // caller's later checks fail on the missing file.
        EXPECT_EQ(std::system(commande.c_str()), 0) << commande;
        return chemin;
    }
    static std::vector<std::string> NomsDesFeuilles(const std::string& chemin) {
        ExcelApplication app;
        const auto& classeur = app.Workbooks().Open(chemin);
        std::vector<std::string> noms;
        // Worksheets are numbered from 1 through WorkSheetsCount(), hence the inclusive loop.
        for (int n = 1; n <= classeur.WorkSheetsCount(); ++n) {
            noms.push_back(classeur.WorkSheets(n).Name());
        }
        return noms;
    }
    static QJsonObject Json(const std::string& texte) {
        // On a parse error the test is marked failed and the returned object is empty, so later
        // lookups find nothing rather than crash.
        QJsonParseError erreur{};
        const QJsonDocument doc =
            QJsonDocument::fromJson(QByteArray::fromStdString(texte), &erreur);
        EXPECT_EQ(erreur.error, QJsonParseError::NoError) << texte;
        return doc.object();
    }
};

// Traced pairing: Data with DATA and Notes with notes match by case-folded name, and Old with New
// pair by place. Summary stays only in MASTER because AMENDMENT has no fourth sheet. Exit 1 means
// differences were found.
TEST_F(ToutesFeuilles, PairsByNameThenPlaceAndCountsEverySheet) {
    const std::string m = Classeur(
        "m.xlsx",
        "[('Data', [['id','v'],[1,10],[2,20]]), ('Notes', [['a'],['x']]), ('Old', [['k']]),"
        " ('Summary', [['s','t'],[1,2]])]");
    const std::string a =
        Classeur("a.xlsx",
                 "[('notes', [['a'],['x']]), ('DATA', [['id','v'],[1,11],[2,20],[3,30]]),"
                 " ('New', [['k']])]");
    const std::string rapport = (dossier_ / "r.json").string();
    EXPECT_EQ(Executer({"--all-sheets", "--format", "text", "--color", "never", "--report", rapport,
                        m, a}),
              1)
        << err_.str();
    // The counts are cells. Data's new row 3 adds 2 cells and the 10 → 11 change is 1
    // modification. Summary's 2 x 2 table is 4 erased cells. The final line sums these over every
    // worksheet.
    EXPECT_EQ(out_.str(),
              "== worksheet \"Data\" with \"DATA\"\n"
              "   A   B\n"
              "   id  v\n"
              "~  1   10 → 11\n"
              "   2   20\n"
              "+  3   30\n"
              "final table: 4 rows x 2 columns; 2 added, 1 modified, 0 erased\n"
              "== worksheet \"Notes\" with \"notes\"\n"
              "final table: 2 rows x 1 columns; 0 added, 0 modified, 0 erased\n"
              "== worksheet \"Old\" with \"New\"\n"
              "final table: 1 rows x 1 columns; 0 added, 0 modified, 0 erased\n"
              "== worksheet \"Summary\": only in MASTER; final table: 2 rows x 2 columns; 0 "
              "added, 0 modified, 4 erased\n"
              "all worksheets: 3 compared (1 only in MASTER, 0 only in AMENDMENT); 2 added, 1 "
              "modified, 4 erased\n");

    // The report's sheets array holds only the 3 compared pairs, so index 2 is Old/New. Summary
    // appears only in master_only_sheets. Rows are counted apart from cells, which is why
    // rows.added is 1 while cells.added is 2.
    const QJsonObject r = Json(Lire(rapport));
    const QJsonArray feuilles = r["sheets"].toArray();
    ASSERT_EQ(feuilles.size(), 3);
    EXPECT_EQ(feuilles[0].toObject()["master"].toString(), "Data");
    EXPECT_EQ(feuilles[0].toObject()["amendment"].toString(), "DATA");
    EXPECT_EQ(feuilles[0].toObject()["cells"].toObject()["modified"].toInt(), 1);
    EXPECT_EQ(feuilles[0].toObject()["rows"].toObject()["added"].toInt(), 1);
    EXPECT_EQ(feuilles[2].toObject()["amendment"].toString(), "New");
    EXPECT_EQ(r["master_only_sheets"].toArray(), QJsonArray{"Summary"});
    EXPECT_EQ(r["amendment_only_sheets"].toArray(), QJsonArray{});

    // The outputs: one worksheet, or one member, for each pair compared.
    const std::string xlsx = (dossier_ / "f.xlsx").string();
    // The workbook output takes each pair's MASTER name, so it holds Data rather than DATA, and no
    // sheet is written for Summary.
    EXPECT_EQ(Executer({"--all-sheets", "-q", "-o", xlsx, m, a}), 1) << err_.str();
    EXPECT_EQ(NomsDesFeuilles(xlsx), (std::vector<std::string>{"Data", "Notes", "Old"}));
    const std::string json = (dossier_ / "f.json").string();
    EXPECT_EQ(Executer({"--all-sheets", "-q", "-o", json, m, a}), 1) << err_.str();
    const QJsonObject j = Json(Lire(json));
    ASSERT_EQ(j["sheets"].toArray().size(), 3);
    // The cells array is indexed from 0, so [1][1] is the first data row's v column, holding the
    // amended value.
    EXPECT_EQ(j["sheets"].toArray()[0].toObject()["cells"].toArray()[1].toArray()[1].toString(),
              "11");
    EXPECT_EQ(j["master_only_sheets"].toArray(), QJsonArray{"Summary"});
    const std::string html = (dossier_ / "f.html").string();
    EXPECT_EQ(Executer({"--all-sheets", "-q", "-o", html, m, a}), 1) << err_.str();
    const std::string page = Lire(html);
    // Sections are numbered from 1 by pair. A changed value is shown as the old text struck out,
    // followed by the new one.
    for (const char* attendu : {"<section id=\"sheet-1\"><h2>", "DATA", "<section id=\"sheet-3\">",
                                "<del>10</del>11", "<ul class=\"seules\"><li>Summary</li></ul>"}) {
        EXPECT_NE(page.find(attendu), std::string::npos) << attendu;
    }
}

TEST_F(ToutesFeuilles, SeesEverySheetAndNamesTheWorkbookOutputsUniquely) {
    // Twelve worksheets, the last one changed: not only the first ten count.
    std::string douze = "[";
    // Python accepts the trailing comma that each loop pass leaves before the closing bracket.
    std::string douzeChangees = "[";
    for (int i = 1; i <= 12; ++i) {
        const std::string nom = "'S" + std::to_string(i) + "'";
        douze += "(" + nom + ", [['v'],[1]]),";
        douzeChangees += "(" + nom + ", [['v'],[" + (i == 12 ? "2" : "1") + "]]),";
    }
    const std::string m = Classeur("m.xlsx", douze + "]");
    const std::string a = Classeur("a.xlsx", douzeChangees + "]");
    // Only S12 differs, so one modification proves the twelfth sheet was compared.
    EXPECT_EQ(Executer({"--all-sheets", "--format", "summary", m, a}), 1);
    EXPECT_NE(out_.str().find("12 compared (0 only in MASTER, 0 only in AMENDMENT); 0 added, 1 "
                              "modified, 0 erased"),
              std::string::npos)
        << out_.str();
    // A workbook compared with itself finds nothing and exits 0.
    EXPECT_EQ(Executer({"--all-sheets", "-q", m, m}), 0);

    // Names past 31 characters are cut and kept apart; a CSV table is one
    // worksheet named after its file, the characters a worksheet name
    // refuses replaced.
    const std::string longs =
        Classeur("longs.xlsx", "[('" + std::string(31, 'L') + "', [['a']]), ('" +
                                   std::string(30, 'L') + "l', [['b']])]");
    const std::string xlsx = (dossier_ / "f.xlsx").string();
    EXPECT_EQ(Executer({"--all-sheets", "-q", "-o", xlsx, longs, longs}), 0) << err_.str();
    // The first name is exactly 31 characters and is kept. The second differs only in the case of
    // its last letter, so as a worksheet name it collides with the first. It is cut to 27
    // characters plus " (2)", which is 31 again.
    EXPECT_EQ(NomsDesFeuilles(xlsx),
              (std::vector<std::string>{std::string(31, 'L'), std::string(27, 'L') + " (2)"}));
    const std::string csv = Fichier("t[1].csv", "a,b\n1,2\n");
    EXPECT_EQ(Executer({"--all-sheets", "-q", "-o", xlsx, csv, csv}), 0) << err_.str();
    // The brackets in t[1].csv are characters a worksheet name refuses, so each becomes an
    // underscore.
    EXPECT_EQ(NomsDesFeuilles(xlsx), std::vector<std::string>{"t_1_.csv"});

    // git's /dev/null: every worksheet of the other side is added.
    EXPECT_EQ(Executer({"--all-sheets", "--format", "summary", "/dev/null", a}), 1);
    // With /dev/null as MASTER, nothing is paired. Each of the 12 sheets holds two cells ('v' and
    // a value), giving 24 added.
    EXPECT_NE(out_.str().find("0 compared (0 only in MASTER, 12 only in AMENDMENT); 24 added"),
              std::string::npos)
        << out_.str();
}

// Every option that selects one table, every one-table output format, and --import windows is
// refused before any work: exit 2 and one line on the error stream.
TEST_F(ToutesFeuilles, IsRefusedWithOneTableOptionsAndOutputs) {
    const std::string m = Fichier("m.csv", "a\n1\n");
    const struct {
        std::vector<std::string> options;
        const char* message;
    } cas[] = {
        {{"--sheet1", "2"}, "--all-sheets: cannot be combined with --sheet1, --sheet2"},
        {{"--range2", "A1:B2"}, "--all-sheets: cannot be combined with --sheet1, --sheet2"},
        {{"-o", (dossier_ / "x.csv").string()}, "a .csv or .xls output holds one table"},
        {{"-o", (dossier_ / "x.xls").string()}, "a .csv or .xls output holds one table"},
        {{"--import", "windows"}, "cannot be combined with --import windows"},
    };
    for (const auto& c : cas) {
        std::vector<std::string> arguments = c.options;
        // --all-sheets goes first and the same CSV is given for both inputs, so only the option
        // under test can cause the refusal.
        arguments.insert(arguments.begin(), "--all-sheets");
        arguments.push_back(m);
        arguments.push_back(m);
        EXPECT_EQ(Executer(arguments), 2) << c.message;
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
        // The first newline is the last character, so the message is exactly one line.
        EXPECT_EQ(err_.str().find('\n'), err_.str().size() - 1) << "one line: " << err_.str();
    }
    // The refused .csv output is never created.
    EXPECT_FALSE(std::filesystem::exists(dossier_ / "x.csv"));
}

// Pairing order, traced: exact names are matched first, then case-folded names (including accented
// letters, as in "Été" with "ÉTÉ"), then the leftovers by place. Pairs follow the first list's
// order, and sheets only in the second list come after them in their own order.
TEST(ApparierFeuilles, ExactNamesThenFoldedThenPlace) {
    const struct {
        std::vector<std::string> noms1;
        std::vector<std::string> noms2;
        std::vector<std::pair<std::optional<int>, std::optional<int>>> paires;
    } cas[] = {
        // "DATA" pairs with its own spelling before "Data" takes it by case.
        {{"Data", "DATA"}, {"data", "DATA"}, {{0, 0}, {1, 1}}},
        {{"Été", "x"}, {"y", "ÉTÉ"}, {{0, 1}, {1, 0}}},
        {{"a", "b", "c"}, {"z"}, {{0, 0}, {1, std::nullopt}, {2, std::nullopt}}},
        {{"a"}, {"b", "A", "c"}, {{0, 1}, {std::nullopt, 0}, {std::nullopt, 2}}},
        {{}, {"a"}, {{std::nullopt, 0}}},
        {{}, {}, {}},
    };
    for (const auto& c : cas) {
        const AppariementFeuilles a = ApparierFeuilles(c.noms1, c.noms2);
        EXPECT_EQ(a.paires, c.paires) << c.noms1.size() << " x " << c.noms2.size();
        int seul1 = 0;
        int seul2 = 0;
        // The expected one-sided counts come from the pairs: a pair without a second index is only
        // in the first list, and a pair without a first index is only in the second.
        for (const auto& [f1, f2] : c.paires) {
            seul1 += f2 ? 0 : 1;
            seul2 += f1 ? 0 : 1;
        }
        EXPECT_EQ(a.seulement1, seul1);
        EXPECT_EQ(a.seulement2, seul2);
    }
}

}  // namespace
}  // namespace velmora
