/*
 * Tests the velmora-compare command line through the fixture's Executer, which runs it in-process,
 * captures standard output in out_ and errors in err_, and returns the exit status. The areas
 * covered are the text view, the summary, the diff CSV, option errors, git's external diff and the
 * HTML report. SetUp fixes the variables that shape the view (width, locale, colour switches), and
 * each test then changes them through env_. Some tests instead start the built binary through a
 * shell with ShellDans, inside dossier_. That is done where git or a fresh locale has to see it.
 * The statuses expected are 0 for no difference, 1 for differences and 2 for a bad option.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/VariablesEnvironnement.h"
#include "cli/DossierLigneCommande.h"

namespace velmora {
namespace {

// The text view, the diff CSV and git's external diff, through the command
// line, with the environment that decides the view's look set for each test.
class VueTexte : public test::DossierLigneCommande {
protected:
    void SetUp() override {
        DossierLigneCommande::SetUp();
        // 200 columns is wide enough that no case here loses a column unless it sets a narrower
        // width itself.
        env_.definir("COLUMNS", "200");
        // A UTF-8 locale makes the view draw the modified-cell arrow as "→" rather than "->", as
        // the locale cases below show.
        env_.definir("LC_ALL", "C.UTF-8");
        // With both of these unset, --color auto gives no colour, so the snapshots can compare
        // plain text.
        env_.retirer("NO_COLOR");
        env_.retirer("GIT_PAGER_IN_USE");
        // Cleared so the caller's terminal settings cannot change the expected bytes.
        env_.retirer("TERM");
    }
    // Rows 2 modified, 5 erased and 7 added, paired by key.
    std::string Maitre() {
        // Written into dossier_ as m.csv, a path the GitDiff and HtmlReport tests rely on through
        // the shell.
        return Fichier("m.csv",
                       "id,name,qty\n1,apple,5\n2,pear,7\n3,plum,9\n4,fig,2\n5,kiwi,1\n"
                       "6,lime,3\n");
    }
    // Same header as m.csv, with row 5 dropped, the qty of row 2 changed from 7 to 8 and row 7
    // appended; written as a.csv.
    std::string Amendement() {
        return Fichier("a.csv",
                       "id,name,qty\n1,apple,5\n2,pear,8\n3,plum,9\n4,fig,2\n6,lime,3\n"
                       "7,date,4\n");
    }
    // The tests use it to set or clear variables that both Executer and the processes started by
    // ShellDans see, since git reads GIT_* from it.
    test::VariablesEnvironnement env_;
};

// The final table has 7 rows: the header plus ids 1, 2, 3, 4, 6 and 7. The counts are of cells:
// row 7's three cells are added, qty 7→8 is the one modified cell, and row 5's three cells are
// erased. The HTML report's Cells column gives the same figures.
const std::string kResumeCles = "final table: 7 rows x 3 columns; 3 added, 1 modified, 3 erased\n";

// Each case runs "--format text", then its options, then the master and the amendment. It expects
// exactly the given standard output and nothing on standard error.
TEST_F(VueTexte, Snapshots) {
    const std::string m = Maitre();
    const std::string a = Amendement();
    const std::string p1 = Fichier("p1.csv", "a,b\n1,2\n3,4\n");
    const std::string p2 = Fichier("p2.csv", "a,b\n1,5\n");
    const std::string w1 = Fichier("w1.csv", "c1,c2,c3,c4,c5,c6\n1,2,3,4,5,6\n");
    const std::string w2 = Fichier("w2.csv", "c1,c2,c3,c4,c5,c6\n1,2,3,4,5,7\n");
    const std::string l1 = Fichier("l1.csv", "a,b\nx,y\n");
    const std::string l2 =
        Fichier("l2.csv", "a,b\n\"l1\nl2\x1b[2J\xc2\x9b\"," + std::string(45, 'z') + "\n");
    struct Cas {
        const char* nom;
        std::vector<std::string> options;
        // Master path first, then amendment path.
        std::string fichiers[2];
        // Value put in COLUMNS for this case only.
        const char* colonnes;
        std::string attendu;
    };
    // The first line holds column letters and the second the header texts. The three-character
    // marker column shows "~" for modified, "+" for added and "-" for erased. Erased rows come
    // after every row of the final table.
    const std::string tout =
        "   A   B      C\n"
        "   id  name   qty\n"
        "   1   apple  5\n"
        "~  2   pear   7 → 8\n"
        "   3   plum   9\n"
        "   4   fig    2\n"
        "   6   lime   3\n"
        "+  7   date   4\n"
        "-  5   kiwi   1\n";
    // In "no context", apple is hidden, so column B is only as wide as name, pear, date and kiwi
    // (4) and not 5. Column widths therefore follow the rows actually shown.
    const Cas cas[] = {
        // Rows erased by key are shown though the final table leaves them
        // out, and the same with --keep-erased, which holds them.
        {"keys", {"--keys", "A"}, {m, a}, "200", tout + kResumeCles},
        {"keys, erased kept",
         {"--keys", "A", "--keep-erased"},
         {m, a},
         "200",
         tout + "final table: 8 rows x 3 columns; 3 added, 1 modified, 3 erased\n"},
        {"no context",
         {"--keys", "A", "--context", "0"},
         {m, a},
         "200",
         "   A   B     C\n"
         "   id  name  qty\n"
         "...\n"
         "~  2   pear  7 → 8\n"
         "...\n"
         "+  7   date  4\n"
         "-  5   kiwi  1\n" +
             kResumeCles},
        // The first row shown is the final table's, whatever the filter
        // kept; a row of context is one row.
        {"filtered, one row of context",
         {"--keys", "A", "--context=1", "--rows", "modified"},
         {m, a},
         "200",
         "   A  B     C\n"
         "~  2  pear  7 → 8\n"
         "+  7  date  4\n"
         "-  5  kiwi  1\n"
         "final table: 2 rows x 3 columns; 3 added, 1 modified, 3 erased\n"},
        {"one row of context",
         {"--keys", "A", "--context", "1"},
         {m, a},
         "200",
         "   A   B      C\n"
         "   id  name   qty\n"
         "   1   apple  5\n"
         "~  2   pear   7 → 8\n"
         "   3   plum   9\n"
         "...\n"
         "   6   lime   3\n"
         "+  7   date   4\n"
         "-  5   kiwi   1\n" +
             kResumeCles},
        // By position, an erased row shows the master's texts.
        {"position",
         {},
         {p1, p2},
         "200",
         "   A  B\n"
         "   a  b\n"
         "~  1  2 → 5\n"
         "-  3  4\n"
         "final table: 3 rows x 2 columns; 0 added, 1 modified, 2 erased\n"},
        {"too wide",
         {},
         {w1, w2},
         "17",
         "   A   B   C   D\n"
         "   c1  c2  c3  c4\n"
         "~  1   2   3   4\n"
         "(2 columns, E to F, left out: 17 characters wide)\n"
         "final table: 2 rows x 6 columns; 0 added, 1 modified, 0 erased\n"},
        // Line breaks shown as escapes, other control characters (an
        // escape sequence, an 8-bit one) as "?", a long cell cut at 40
        // characters.
        {"escapes and long cells",
         {},
         {l1, l2},
         "200",
         "   A                B\n"
         "   a                b\n"
         "~  x → l1\\nl2?[2J?  y → " +
             std::string(35, 'z') +
             "…\n"
             "final table: 2 rows x 2 columns; 0 added, 2 modified, 0 erased\n"},
        {"no change",
         {"--keys", "A"},
         {m, m},
         "200",
         "final table: 7 rows x 3 columns; 0 added, 0 modified, 0 erased\n"},
    };
    // COLUMNS is reset on each pass, so no case inherits the previous case's width.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        env_.definir("COLUMNS", c.colonnes);
        std::vector<std::string> arguments = {"--format", "text"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(c.fichiers[0]);
        arguments.push_back(c.fichiers[1]);
        const int statut = Executer(arguments);
        EXPECT_EQ(out_.str(), c.attendu);
        EXPECT_EQ(err_.str(), "");
        // Only the "no change" case passes the same path twice, and only it expects status 0.
        // Every other case finds differences and expects 1.
        EXPECT_EQ(statut, c.fichiers[0] == c.fichiers[1] ? 0 : 1);
    }
}

// Pairing by header, the final columns follow the amendment (y, id), with the master's x last as
// an erased column. The header row is marked "~" because its x is erased. The summary counts 1
// modified cell (b→B) and 3 erased cells: x, a and c.
TEST_F(VueTexte, HeaderPairingAndRowNumbersReadTheOldTexts) {
    const std::string m = Fichier("m.csv", "id,x,y\n1,a,b\n2,c,d\n");
    const std::string a = Fichier("a.csv", "y,id\nB,1\nd,2\n");
    EXPECT_EQ(Executer({"--format", "text", "--match-columns", "header", m, a}), 1);
    EXPECT_EQ(out_.str(),
              "   A      B   C\n"
              "~  y      id  x →\n"
              "~  b → B  1   a →\n"
              "~  d      2   c →\n"
              "final table: 3 rows x 3 columns; 0 added, 1 modified, 3 erased\n");
    // --row-numbers puts two number columns before the cells.
    EXPECT_EQ(
        Executer({"--format", "text", "--row-numbers", "--keys", "A", Maitre(), Amendement()}), 1);
    EXPECT_NE(out_.str().find("~  3  3  2   pear   7 → 8\n"), std::string::npos) << out_.str();
    // An erased row is in neither the final table nor the amendment, so both number columns stay
    // blank.
    EXPECT_NE(out_.str().find("-        5   kiwi   1\n"), std::string::npos) << out_.str();
}

TEST_F(VueTexte, ColoursArrowAndQuiet) {
    const std::string p1 = Fichier("p1.csv", "a,b\n1,2\n3,4\n");
    const std::string p2 = Fichier("p2.csv", "a,b\n1,5\n");
    // The marker, the old text, the arrow and the new text each carry their own escape sequence
    // and reset. Unchanged cells carry none.
    const std::string modifiee =
        "\x1b[33m~\x1b[0m  1  \x1b[31m2\x1b[0m \x1b[33m→\x1b[0m \x1b[32m5\x1b[0m\n";
    const std::string effacee = "\x1b[31m-\x1b[0m  \x1b[31m3\x1b[0m  \x1b[31m4\x1b[0m\n";
    EXPECT_EQ(Executer({"--format", "text", "--color", "always", p1, p2}), 1);
    // With --color always, the letter row and the header row are also wrapped in escape sequences
    // of their own.
    EXPECT_EQ(out_.str(),
              "   \x1b[2mA\x1b[0m  \x1b[2mB\x1b[0m\n"
              "   \x1b[1ma\x1b[0m  \x1b[1mb\x1b[0m\n" +
                  modifiee + effacee +
                  "final table: 3 rows x 2 columns; 0 added, 1 modified, 2 erased\n");

    // Who decides on colours: the option, NO_COLOR, and git's pager.
    struct Cas {
        const char* couleur;
        const char* noColor;
        const char* pagerGit;
        bool couleurs;
    };
    // From these rows: auto alone gives no colour, and GIT_PAGER_IN_USE turns it on. NO_COLOR with
    // a value overrides the pager, but an empty NO_COLOR is ignored. never and always win over
    // both variables.
    for (const Cas& c : {Cas{"auto", nullptr, nullptr, false}, Cas{"auto", nullptr, "true", true},
                         Cas{"auto", "1", "true", false}, Cas{"auto", "", "true", true},
                         Cas{"never", nullptr, "true", false}, Cas{"always", "1", nullptr, true}}) {
        SCOPED_TRACE(std::string(c.couleur) + " NO_COLOR=" + (c.noColor ? c.noColor : "unset"));
        c.noColor ? env_.definir("NO_COLOR", c.noColor) : env_.retirer("NO_COLOR");
        c.pagerGit ? env_.definir("GIT_PAGER_IN_USE", c.pagerGit)
                   : env_.retirer("GIT_PAGER_IN_USE");
        EXPECT_EQ(Executer({"--format", "text", "--color", c.couleur, p1, p2}), 1);
        // Both checks are needed. The first proves the exact coloured line is there, and the
        // second proves no escape byte appears when colour is off.
        EXPECT_EQ(out_.str().find(modifiee) != std::string::npos, c.couleurs);
        EXPECT_EQ(out_.str().find('\x1b') != std::string::npos, c.couleurs);
    }
    // Cleared so that the runs below are plain text again.
    env_.retirer("NO_COLOR");
    env_.retirer("GIT_PAGER_IN_USE");

    // The arrow follows the locale's character set.
    struct Locale {
        const char* lcAll;
        const char* lcCtype;
        const char* lang;
        const char* ligne;
    };
    // A non-empty LC_ALL decides. When it is empty, LC_CTYPE comes before LANG, so "C" beats
    // en_US.UTF-8. The spelling "utf8" also counts as UTF-8.
    for (const Locale& l : {Locale{"C", nullptr, "fr_FR.UTF-8", "~  1  2 -> 5\n"},
                            Locale{"", "C", "en_US.UTF-8", "~  1  2 -> 5\n"},
                            Locale{"", nullptr, "fr_FR.utf8", "~  1  2 → 5\n"},
                            Locale{"POSIX", nullptr, nullptr, "~  1  2 -> 5\n"}}) {
        SCOPED_TRACE(std::string("LC_ALL=") + l.lcAll);
        // The loop leaves LC_ALL at "POSIX", which is why the check on the -o output below expects
        // "->".
        env_.definir("LC_ALL", l.lcAll);
        l.lcCtype ? env_.definir("LC_CTYPE", l.lcCtype) : env_.retirer("LC_CTYPE");
        l.lang ? env_.definir("LANG", l.lang) : env_.retirer("LANG");
        EXPECT_EQ(Executer({"--format", "text", p1, p2}), 1);
        EXPECT_NE(out_.str().find(l.ligne), std::string::npos) << out_.str();
    }

    // -q prints nothing, with an output file written all the same; with
    // -o and --format text the view is printed besides the file.
    EXPECT_EQ(Executer({"-q", "--format", "text", p1, p2}), 1);
    EXPECT_EQ(out_.str(), "");
    const std::string json = (dossier_ / "r.json").string();
    // -o alone with --format text writes the file and still prints the view.
    EXPECT_EQ(Executer({"--format", "text", "-o", json, p1, p2}), 1);
    EXPECT_NE(out_.str().find("~  1  2 -> 5\n"), std::string::npos);
    // The JSON counts the final table's 3 rows: the header, 1/5 and the erased 3/4.
    EXPECT_NE(Lire(json).find("\"rows\": 3"), std::string::npos);
    // The summary format prints only the final summary line.
    EXPECT_EQ(Executer({"--format", "summary", p1, p2}), 1);
    EXPECT_EQ(out_.str(), "final table: 3 rows x 2 columns; 0 added, 1 modified, 2 erased\n");
}

// Each bad option must give status 2, a single error line prefixed with the program name, and no
// standard output.
TEST_F(VueTexte, BadOptions) {
    const std::string m = Maitre();
    // The --git-diff case passes two arguments. It is rejected here, whereas a single path is
    // accepted as git's unmerged-file call (see GitDiff).
    for (const auto& [arguments, message] :
         std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--context", "-1", m, m}, "--context: '-1' is not a whole number"},
             {{"--context", "1000001", m, m}, "--context: 1000001 is not between 0 and 1000000"},
             {{"--color", "yes", m, m}, "--color: 'yes' is not auto, always or never"},
             {{"--format", "html", m, m}, "--format: 'html' is not text or summary"},
             {{"--csv-format", "diff", "-o", "x.json", m, m},
              "--csv-format: only for a .csv output (-o FILE.csv)"},
             {{"--git-diff", m, m}, "--git-diff: expected the path and six arguments from git"},
         }) {
        SCOPED_TRACE(message);
        EXPECT_EQ(Executer(arguments), 2);
        EXPECT_EQ(err_.str(), "velmora-compare: " + message + "\n");
        EXPECT_EQ(out_.str(), "");
    }
}

// --csv-format diff writes CRLF rows with a leading marker column. A modified cell is joined as
// old→new.
TEST_F(VueTexte, DiffCsv) {
    const std::string m = Maitre();
    const std::string a = Amendement();
    // In q1 and q2, "a,b" becomes c"d, row 2 goes from x to empty, and row 4 is added. This
    // exercises quoting and an emptied cell.
    const std::string q1 = Fichier("q1.csv", "k,v\n1,\"a,b\"\n2,x\n3,y\n");
    const std::string q2 = Fichier("q2.csv", "k,v\n1,\"c\"\"d\"\n2,\n3,y\n4,z\n");
    // The header row has an empty marker, and erased rows come last, as in the text view.
    const std::string parCle =
        ",id,name,qty\r\n,1,apple,5\r\n~,2,pear,7→8\r\n,3,plum,9\r\n,4,fig,2\r\n,6,lime,3\r\n"
        "+,7,date,4\r\n-,5,kiwi,1\r\n";
    struct Cas {
        const char* nom;
        std::vector<std::string> options;
        std::string fichiers[2];
        std::string attendu;
    };
    const Cas cas[] = {
        // Erased rows show their old texts whether the final table holds
        // them (--keep-erased) or not.
        {"keys", {"--keys", "A"}, {m, a}, parCle},
        {"keys, erased kept", {"--keys", "A", "--keep-erased"}, {m, a}, parCle},
        {"modified rows",
         {"--keys", "A", "--rows", "modified"},
         {m, a},
         "~,2,pear,7→8\r\n+,7,date,4\r\n-,5,kiwi,1\r\n"},
        // Quoting of the joined texts; an erased cell of a modified row
        // keeps its old text before the arrow, an added row its new texts.
        {"position", {}, {q1, q2}, ",k,v\r\n~,1,\"a,b→c\"\"d\"\r\n~,2,x→\r\n,3,y\r\n+,4,z\r\n"},
        {"row numbers",
         {"--keys", "A", "--row-numbers", "--rows", "modified"},
         {m, a},
         "~,3,3,2,pear,7→8\r\n+,7,7,7,date,4\r\n-,,,5,kiwi,1\r\n"},
    };
    // Every case writes to the same d.csv, so each read sees only that case's output.
    const std::string sortie = (dossier_ / "d.csv").string();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::vector<std::string> arguments = {"--csv-format", "diff", "-o", sortie};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(c.fichiers[0]);
        arguments.push_back(c.fichiers[1]);
        EXPECT_EQ(Executer(arguments), 1);
        EXPECT_EQ(Lire(sortie), c.attendu);
        // With -o and no --format text, nothing goes to standard output.
        EXPECT_EQ(out_.str(), "");
    }
    // The plain CSV stays the default.
    EXPECT_EQ(Executer({"--keys", "A", "-o", sortie, m, a}), 1);
    EXPECT_EQ(Lire(sortie),
              "id,name,qty\r\n1,apple,5\r\n2,pear,8\r\n3,plum,9\r\n4,fig,2\r\n6,lime,3\r\n7,date,"
              "4\r\n");
}

// Output and status of a shell command run in `dossier`.
std::pair<std::string, int> ShellDans(const std::filesystem::path& dossier,
                                      const std::string& ligne) {
    // stderr is merged into the captured output so that git's own error messages can be checked.
    const std::string commande = "cd '" + dossier.string() + "' && (" + ligne + ") 2>&1";
    FILE* p = ::popen(commande.c_str(), "r");
    std::string sortie;
    char tampon[4096];
    // Reads until fread returns 0, at the end of the command's output.
    for (std::size_t n; (n = std::fread(tampon, 1, sizeof tampon, p)) > 0;) {
        sortie.append(tampon, n);
    }
    const int statut = ::pclose(p);
    // A command ended by a signal reports -1 rather than an exit code.
    return {sortie, WIFEXITED(statut) ? WEXITSTATUS(statut) : -1};
}

TEST_F(VueTexte, GitDiff) {
    // When "command -v" finds no git, it exits non-zero, and the test is skipped.
    if (ShellDans(dossier_, "command -v git").second != 0) {
        GTEST_SKIP() << "git is not installed";
    }
    // A repository of its own, with no user or system configuration.
    env_.definir("GIT_CONFIG_NOSYSTEM", "1");
    env_.definir("GIT_CONFIG_GLOBAL", "/dev/null");
    env_.definir("GIT_AUTHOR_NAME", "t");
    env_.definir("GIT_AUTHOR_EMAIL", "t@example.org");
    env_.definir("GIT_COMMITTER_NAME", "t");
    env_.definir("GIT_COMMITTER_EMAIL", "t@example.org");
    // cat as pager lets git diff write straight to the pipe.
    env_.definir("GIT_PAGER", "cat");
    // Calling Maitre() and Amendement() writes m.csv and a.csv into dossier_, which the shell
    // commands copy.
    const std::string maitre = Lire(Maitre());
    const std::string amendement = Lire(Amendement());
    // git starts the configured command with the path and six more arguments, which --git-diff
    // reads.
    const std::string commande = std::string(VELMORA_COMPARE) + " --keys A --git-diff";
    // The .gitattributes line sends every .csv through this diff driver. m.csv is committed as
    // t.csv.
    ASSERT_EQ(ShellDans(dossier_,
                        "git init -q depot && cd depot && "
                        "printf '*.csv diff=velmora\\n' > .gitattributes && "
                        "git config diff.velmora.command '" +
                            commande + "' && cp ../m.csv t.csv && git add . && git commit -qm un")
                  .second,
              0);
    const std::filesystem::path depot = dossier_ / "depot";
    // The working copy of t.csv now holds the amendment, so git diff compares it with the
    // committed master.
    std::filesystem::copy_file(dossier_ / "a.csv", depot / "t.csv",
                               std::filesystem::copy_options::overwrite_existing);
    const auto [diff, statut] = ShellDans(depot, "git diff");
    // git diff ends with status 0 though the files differ. The tool therefore exits 0 in
    // --git-diff mode when it finds differences, since a non-zero exit makes git fail (see the
    // unreadable file below).
    EXPECT_EQ(statut, 0) << diff;
    EXPECT_NE(diff.find("--- a/t.csv\n+++ b/t.csv\n   A   B      C\n"), std::string::npos) << diff;
    EXPECT_NE(diff.find("~  2   pear   7 → 8\n"), std::string::npos) << diff;
    EXPECT_NE(diff.find("-  5   kiwi   1\n" + kResumeCles), std::string::npos) << diff;

    // A new file is compared with an empty table; a deleted one the other
    // way round.
    const auto [nouveau, statutNouveau] =
        ShellDans(depot, "cp t.csv n.csv && git add n.csv && git diff --cached -- n.csv");
    EXPECT_EQ(statutNouveau, 0) << nouveau;
    EXPECT_NE(nouveau.find("--- /dev/null\n+++ b/n.csv\n"), std::string::npos) << nouveau;
    // Against an empty table, all 7 rows x 3 columns are new: 21 added cells, header included.
    EXPECT_NE(nouveau.find("+  7   date   4\n"
                           "final table: 7 rows x 3 columns; 21 added, 0 modified, 0 erased\n"),
              std::string::npos)
        << nouveau;
    // n.csv is unstaged and the rest committed, then t.csv is removed, so only its deletion is
    // staged.
    const auto [efface, statutEfface] =
        ShellDans(depot,
                  "git rm -q --cached n.csv && git commit -qam deux && git rm -q t.csv && "
                  "git diff --cached");
    EXPECT_EQ(statutEfface, 0) << efface;
    EXPECT_NE(efface.find("--- a/t.csv\n+++ /dev/null\n"), std::string::npos) << efface;
    // The deleted file leaves 0 rows, and all 21 cells count as erased.
    EXPECT_NE(efface.find("-  7   date   4\n"
                          "final table: 0 rows x 3 columns; 0 added, 0 modified, 21 erased\n"),
              std::string::npos)
        << efface;

    // An unmerged file: git gives its path alone.
    EXPECT_EQ(Executer({"--git-diff", "t.csv"}), 0);
    EXPECT_EQ(out_.str(), "* Unmerged path t.csv\n");

    // A file that cannot be read makes the diff fail, as git wants.
    const auto [casse, statutCasse] =
        ShellDans(depot,
                  "printf 'PK\\003\\004broken' > b.csv && git add b.csv && git diff --cached "
                  "-- b.csv");
    // The tool's failure to read b.csv surfaces as git's "external diff died" and a non-zero git
    // status.
    EXPECT_NE(statutCasse, 0) << casse;
    EXPECT_NE(casse.find("external diff died"), std::string::npos) << casse;
}

// The page's counts, its labelled row-number columns and the old text of a
// modified cell, in the language of the regional settings.
TEST_F(VueTexte, HtmlReport) {
    const std::string m = Maitre();
    const std::string a = Amendement();
    struct Cas {
        const char* langue;
        const char* options;
        std::vector<std::string> attendus;
    };
    // The counts are: Added 1 row / 3 cells, Modified 1 row / 1 cell, Erased 1 row / 3 cells,
    // Unchanged 5 rows (the header plus ids 1, 3, 4 and 6). With --keys the number columns are
    // Rank and New row; by position they are Old row and New row.
    const Cas cas[] = {
        {"en_GB.UTF-8",
         "--keys A --row-numbers",
         {"<html lang=\"en\">",
          "<tr><th></th><th>Rows</th><th>Cells</th></tr>\n"
          "<tr><th>Added</th><td>1</td><td>3</td></tr>\n"
          "<tr><th>Modified</th><td>1</td><td>1</td></tr>\n"
          "<tr><th>Erased</th><td>1</td><td>3</td></tr>\n"
          "<tr><th>Unchanged</th><td>5</td><td></td></tr>\n",
          "<tr><th class=\"n\"></th><th>Rank</th><th>New row</th><th>C</th>",
          "<td class=\"u\">pear</td><td class=\"g\"><del>7</del>8</td>"}},
        {"fr_FR.UTF-8",
         "--row-numbers",
         {"<html lang=\"fr\">", "<th>Ajoutées</th>", "<th>Lignes</th><th>Cellules</th>",
          "<th>Ancienne ligne</th><th>Nouvelle ligne</th><th>C</th>", "Cellule modifiée"}},
        {"fr_FR.UTF-8", "--keys A --row-numbers", {"<th>Rang</th><th>Nouvelle ligne</th>"}},
        // Without row numbers the columns keep their letters.
        {"C", "--keys A", {"<tr><th class=\"n\"></th><th>A</th><th>B</th><th>C</th></tr>"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.langue) + " " + c.options);
        const auto [sortie, statut] =
            ShellDans(dossier_, std::string("LC_ALL= LANG=") + c.langue + " " + VELMORA_COMPARE +
                                    " " + c.options + " -o r.html m.csv a.csv");
        EXPECT_EQ(statut, 1) << sortie;
        const std::string page = Lire(dossier_ / "r.html");
        for (const std::string& attendu : c.attendus) {
            EXPECT_NE(page.find(attendu), std::string::npos) << attendu << "\n" << page;
        }
    }
}

}  // namespace
}  // namespace velmora
