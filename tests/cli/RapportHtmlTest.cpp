#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "cli/DossierLigneCommande.h"

namespace velmora {
namespace {

// The HTML page of `velmora-compare -o x.html` as its readers get it: read by
// an HTML parser (tests/cli/page_html.py), and opened in headless Chromium
// with its script and without (tests/cli/chromium_page.py).
class RapportHtml : public test::DossierLigneCommande {
protected:
    // The command's output and exit status, run in the test's folder.
    std::pair<std::string, int> Shell(const std::string& ligne) const {
        return DossierLigneCommande::Shell("(" + ligne + ") 2>&1");
    }
    // Writes r.html from m.csv and a.csv.
    void Ecrire(const std::string& langue, const std::string& options) {
        const auto [sortie, statut] = Shell("LC_ALL= LANG=" + langue + " " + VELMORA_COMPARE + " " +
                                            options + " -o r.html m.csv a.csv");
        ASSERT_EQ(statut, 1) << sortie;
    }
    static std::string Script(const char* nom) {
        return std::string("/usr/bin/python3 ") + SOURCE_DIR + "/tests/cli/" + nom;
    }
};

TEST_F(RapportHtml, StructureReadByAnHtmlParser) {
    struct Cas {
        const char* nom;
        const char* langue;
        const char* options;
        std::string maitre;
        std::string amendement;
        std::string attendu;
    };
    const std::string m = "id,name,qty\n1,apple,5\n2,pear,7\n3,plum,9\n5,kiwi,1\n";
    const std::string a = "id,name,qty\n1,apple,5\n2,pear,8\n3,plum,9\n7,date,4\n";
    const Cas cas[] = {
        // Every row is in the page (in the table the script cuts its pages
        // from), the changed ones marked; the switch, the page buttons and
        // the page's table with its header are there, their script inline,
        // nothing fetched.
        {"keys, row numbers", "en_GB.UTF-8", "--keys A --row-numbers --keep-erased", m, a,
         "lang en\n"
         "scripts 1 inline\n"
         "sticky thead th\n"
         "switch Changed rows | All rows\n"
         "head  | Rank | New row | C | D | E\n"
         "head  | Rank | New row | C | D | E\n"
         "row 1 | u:1 | u:1 | u:id | u:name | u:qty\n"
         "row 2 | u:2 | u:2 | u:1 | u:apple | u:5\n"
         "row 3 c | u:3 | u:3 | u:2 | u:pear | g:[7]8\n"
         "row 4 | u:4 | u:4 | u:3 | u:plum | u:9\n"
         "row 5 c | u:5 | u:5 | t:7 | t:date | t:4\n"
         // An erased row kept by key comes last, with no new row.
         "row 6 c | m:6 | m: | m:5 | m:kiwi | m:1\n"
         "shown by script: 0\n"},
        // Texts that are markup are escaped, line breaks kept; the captions
        // follow the regional settings.
        {"position, French, markup in the texts", "fr_FR.UTF-8", "", "a,b\n<b>x</b>,\"l1\nl2\"\n",
         "a,b\n<b>x</b>,\"R&D \"\"q\"\"\"\n",
         "lang fr\n"
         "scripts 1 inline\n"
         "sticky thead th\n"
         "switch Lignes changées | Toutes les lignes\n"
         "head  | A | B\n"
         "head  | A | B\n"
         "row 1 | u:a | u:b\n"
         "row 2 c | u:<b>x</b> | g:[l1\nl2]R&D \"q\"\n"
         "shown by script: 0\n"},
        // Nothing changed: no row is marked.
        {"identical", "C", "", "a\n1\n", "a\n1\n",
         "lang en\n"
         "scripts 1 inline\n"
         "sticky thead th\n"
         "switch Changed rows | All rows\n"
         "head  | A\n"
         "head  | A\n"
         "row 1 | u:a\n"
         "row 2 | u:1\n"
         "shown by script: 0\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Fichier("m.csv", c.maitre);
        Fichier("a.csv", c.amendement);
        const auto [sortie, statut] =
            Shell("LC_ALL= LANG=" + std::string(c.langue) + " " + VELMORA_COMPARE + " " +
                  c.options + " -o r.html m.csv a.csv; " + Script("page_html.py") + " r.html");
        EXPECT_EQ(statut, 0) << sortie;
        EXPECT_EQ(sortie, c.attendu);
    }
}

// Pages of 500 rows in Chromium, the switch between changed rows and all
// rows, the column header kept in view while scrolling, and every row shown
// when scripts are off.
TEST_F(RapportHtml, InHeadlessChromium) {
    if (Shell("command -v chromium").second != 0) {
        GTEST_SKIP() << "chromium is not installed";
    }
    // 1,200 rows under a header row; every 100th modified, one added. The
    // first holds the markup that ends a row and the rows' <noscript>.
    std::string m = "k,v\n1,\"</tr>\n</noscript>\"\n";
    std::string a = m;
    for (int i = 2; i <= 1200; ++i) {
        m += std::to_string(i) + ",x\n";
        a += std::to_string(i) + (i % 100 == 0 ? ",y\n" : ",x\n");
    }
    a += "1201,z\n";
    Fichier("m.csv", m);
    Fichier("a.csv", a);
    ASSERT_NO_FATAL_FAILURE(Ecrire("C.UTF-8", ""));
    const std::string chromium = Script("chromium_page.py") + " chromium r.html";

    const auto [avec, statut] = Shell(chromium);
    ASSERT_EQ(statut, 0) << avec;
    // The changed rows: the header row, 12 modified, 1 added.
    const std::string changees =
        "switch shown\n"
        "rows 14: 1..1202\n"
        "position Rows 1 to 14 of 14\n"
        "not scrollable, header in view\n";
    EXPECT_EQ(avec, changees +
                        "click vt\n"
                        "switch shown\n"
                        "rows 500: 1..500\n"
                        "position Rows 1 to 500 of 1,202\n"
                        "scrolled down, header in view\n"
                        "click p2\n"
                        "switch shown\n"
                        "rows 500: 501..1000\n"
                        "position Rows 501 to 1,000 of 1,202\n"
                        "scrolled down, header in view\n"
                        "click p3\n"
                        "switch shown\n"
                        "rows 202: 1001..1202\n"
                        "position Rows 1,001 to 1,202 of 1,202\n"
                        "scrolled down, header in view\n"
                        "click vc\n" +
                        changees);

    const auto [sans, statutSans] = Shell(chromium + " --no-script");
    ASSERT_EQ(statutSans, 0) << sans;
    EXPECT_EQ(sans,
              "switch hidden\n"
              "rows 1202: 1..1202\n"
              "position \n"
              "scrolled down, header in view\n");
}

}  // namespace
}  // namespace velmora
