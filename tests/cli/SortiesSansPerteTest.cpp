// What the command line's outputs never do: replace an input, rename over a
// pipe or a device, stay half written when the run is cut short, write a CSV
// that reads back otherwise, write a workbook with a worksheet name
// spreadsheet programs refuse, or print a name that drives the terminal.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "cli/DossierLigneCommande.h"
#include "workbook/FichierVoisin.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class SortiesSansPerte : public test::DossierLigneCommande {
protected:
    static std::vector<std::string> Contenu(const fs::path& dossier) {
        std::vector<std::string> noms;
        for (const auto& e : fs::directory_iterator(dossier)) {
            noms.push_back(e.path().filename().string());
        }
        std::sort(noms.begin(), noms.end());
        return noms;
    }
    // Runs a Python script on `arguments` (quoted for the shell): what it
    // prints.
    std::string Python(const std::string& script, const std::string& arguments) {
        const std::string fichier = Fichier("script.py", script);
        const auto [sortie, code] = Shell("/usr/bin/python3 script.py " + arguments);
        EXPECT_EQ(code, 0) << script;
        fs::remove(fichier);
        return sortie;
    }
    // Two tables of `lignes` rows, every row's second cell changed.
    void GrandesTables(int lignes) {
        std::string m = "id,v\n";
        std::string a = "id,v\n";
        for (int i = 0; i < lignes; ++i) {
            m += std::to_string(i) + ",avant " + std::to_string(i) + "\n";
            a += std::to_string(i) + ",apres " + std::to_string(i) + "\n";
        }
        Fichier("m.csv", m);
        Fichier("a.csv", a);
    }
};

// An output that is one of the inputs, by any path that leads to it (the
// same, another spelling, a hard link, a symbolic link), is refused before
// any work: one line, exit 2, nothing changed.
TEST_F(SortiesSansPerte, UneSortieNeRemplaceJamaisUneEntree) {
    const std::string m = Fichier("m.csv", "id,v\n1,a\n");
    const std::string a = Fichier("a.csv", "id,v\n1,b\n");
    fs::create_directory(dossier_ / "x");
    fs::create_hard_link(m, dossier_ / "dur.csv");
    fs::create_symlink(m, dossier_ / "lien.csv");
    fs::create_symlink(a, dossier_ / "rapport.json");
    const std::string detour = (dossier_ / "x" / ".." / "m.csv").string();
    const std::string dur = (dossier_ / "dur.csv").string();
    const std::string lien = (dossier_ / "lien.csv").string();
    const std::string rapport = (dossier_ / "rapport.json").string();
    struct Cas {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::string maitre = ": is the input MASTER (" + m + "), which an output never replaces";
    const Cas cas[] = {
        {{"-o", m, m, a}, "-o: " + m + maitre},
        {{"-o", detour, m, a}, "-o: " + detour + maitre},
        {{"-o", dur, m, a}, "-o: " + dur + maitre},
        {{"-o", lien, m, a}, "-o: " + lien + maitre},
        {{"--report", rapport, m, a},
         "--report: " + rapport + ": is the input AMENDMENT (" + a +
             "), which an output never replaces"},
        {{"--all-sheets", "-o", (dossier_ / "sortie.json").string(), "--report", rapport, m, a},
         "--report: " + rapport + ": is the input AMENDMENT (" + a +
             "), which an output never replaces"},
    };
    const auto avant = Contenu(dossier_);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(Executer(c.arguments), 2);
        EXPECT_EQ(err_.str(), "velmora-compare: " + c.message + "\n");
        EXPECT_EQ(Lire(m), "id,v\n1,a\n");
        EXPECT_EQ(Lire(a), "id,v\n1,b\n");
        EXPECT_EQ(Contenu(dossier_), avant);
        EXPECT_TRUE(fs::is_symlink(lien));
    }
}

// A symbolic link is followed: the file it leads to gets the new content
// (made beside it, in its folder), keeps its mode, and the link stays; a
// link to nothing yet makes the file it names.
TEST_F(SortiesSansPerte, UnLienRemplaceSaCibleEtReste) {
    const std::string m = Fichier("m.csv", "id,v\n1,a\n2,b\n");
    const std::string a = Fichier("a.csv", "id,v\n1,a\n2,c\n");
    ASSERT_EQ(Executer({"--keys", "A", "-o", (dossier_ / "attendu.csv").string(), "--report",
                        (dossier_ / "attendu.json").string(), m, a}),
              1)
        << err_.str();
    const fs::path cibles = dossier_ / "cibles";
    const fs::path liens = dossier_ / "liens";
    fs::create_directory(cibles);
    fs::create_directory(liens);
    Fichier("cibles/r.csv", "avant");
    ::chmod((cibles / "r.csv").c_str(), 0640);
    fs::create_symlink("../cibles/r.csv", liens / "r.csv");
    fs::create_symlink("../cibles/rapport.json", liens / "rapport.json");  // nothing there yet

    {
        // The file waits beside the target, not beside the link.
        const RemplacementFichier r(liens / "r.csv");
        EXPECT_EQ(fs::canonical(r.provisoire().parent_path()), fs::canonical(cibles));
    }
    ASSERT_EQ(Executer({"--keys", "A", "-o", (liens / "r.csv").string(), "--report",
                        (liens / "rapport.json").string(), m, a}),
              1)
        << err_.str();
    EXPECT_TRUE(fs::is_symlink(liens / "r.csv"));
    EXPECT_TRUE(fs::is_symlink(liens / "rapport.json"));
    EXPECT_EQ(Lire(cibles / "r.csv"), Lire(dossier_ / "attendu.csv"));
    EXPECT_EQ(Lire(cibles / "rapport.json"), Lire(dossier_ / "attendu.json"));
    struct stat etat {};
    ASSERT_EQ(::stat((cibles / "r.csv").c_str(), &etat), 0);
    EXPECT_EQ(etat.st_mode & 07777, 0640u);
    EXPECT_EQ(Contenu(cibles), (std::vector<std::string>{"r.csv", "rapport.json"}));
    EXPECT_EQ(Contenu(liens), (std::vector<std::string>{"r.csv", "rapport.json"}));
}

// A FIFO or a device, named or behind a link, is written into: never
// renamed over, no file left beside it or in its folder; a device that
// refuses the bytes (/dev/full) is a write error.
TEST_F(SortiesSansPerte, TubesEtPeripheriquesRecoiventLeContenu) {
    const std::string m = Fichier("m.csv", "id,v\n1,a\n2,b\n");
    const std::string a = Fichier("a.csv", "id,v\n1,a\n2,c\n");
    const std::string attendu = (dossier_ / "attendu.csv").string();
    ASSERT_EQ(Executer({"--keys", "A", "-o", attendu, m, a}), 1) << err_.str();

    const fs::path tube = dossier_ / "tube.csv";
    ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
    std::string lu;
    std::thread lecteur([&] { lu = Lire(tube); });
    const int code = Executer({"--keys", "A", "-o", tube.string(), m, a});
    lecteur.join();
    EXPECT_EQ(code, 1) << err_.str();
    EXPECT_EQ(lu, Lire(attendu));
    EXPECT_EQ(fs::status(tube).type(), fs::file_type::fifo);

    fs::create_symlink("/dev/null", dossier_ / "nul.csv");
    EXPECT_EQ(Executer({"--keys", "A", "-o", (dossier_ / "nul.csv").string(), "--report",
                        (dossier_ / "nul.csv").string(), m, a}),
              1)
        << err_.str();
    EXPECT_TRUE(fs::is_symlink(dossier_ / "nul.csv"));
    EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);

    const std::string plein = (dossier_ / "plein.csv").string();
    fs::create_symlink("/dev/full", plein);
    struct stat avant {};
    ASSERT_EQ(::stat("/dev/full", &avant), 0);
    EXPECT_EQ(Executer({"--keys", "A", "-o", plein, m, a}), 2);
    EXPECT_NE(err_.str().find("No space left on device"), std::string::npos) << err_.str();
    EXPECT_TRUE(fs::is_symlink(plein));
    struct stat apres {};
    ASSERT_EQ(::stat("/dev/full", &apres), 0);
    EXPECT_TRUE(S_ISCHR(apres.st_mode));
    EXPECT_EQ(apres.st_mode, avant.st_mode);
    EXPECT_EQ(apres.st_rdev, avant.st_rdev);

    EXPECT_EQ(Contenu(dossier_), (std::vector<std::string>{"a.csv", "attendu.csv", "m.csv",
                                                           "nul.csv", "plein.csv", "tube.csv"}));
    for (const auto& e : fs::directory_iterator("/dev")) {
        EXPECT_NE(e.path().filename().string().rfind(".null.", 0), 0u) << e.path();
        EXPECT_NE(e.path().filename().string().rfind(".full.", 0), 0u) << e.path();
    }
}

// The program run as a user runs it: a reader of the view that stops early
// (head) leaves the outputs complete and the status the comparison's; a
// file-size limit or a full standard output is a write error (exit 2) that
// keeps the old file and leaves nothing behind.
TEST_F(SortiesSansPerte, ExecutionsInterrompuesNeLaissentRien) {
    GrandesTables(8000);
    const std::string programme = VELMORA_COMPARE;
    {
        const auto [vue, code] = Shell("(" + programme +
                                       " --format text --keys A -o out.xlsx m.csv a.csv "
                                       "2>err.txt; echo $? >statut.txt) | head -2");
        EXPECT_EQ(code, 0);
        EXPECT_EQ(std::count(vue.begin(), vue.end(), '\n'), 2) << vue;
        EXPECT_EQ(Lire(dossier_ / "statut.txt"), "1\n");
        EXPECT_EQ(Lire(dossier_ / "err.txt"), "");
        EXPECT_EQ(Contenu(dossier_), (std::vector<std::string>{"a.csv", "err.txt", "m.csv",
                                                               "out.xlsx", "statut.txt"}));
        // Complete: it reads back as the amendment, the first column aside.
        EXPECT_EQ(Executer({"--keys", "A", (dossier_ / "out.xlsx").string(),
                            (dossier_ / "a.csv").string()}),
                  0)
            << err_.str() << out_.str();
    }
    for (const char* sortie : {"out.csv", "out.xlsx"}) {
        SCOPED_TRACE(sortie);
        Fichier(sortie, "avant");
        const auto avant = Contenu(dossier_);
        const auto [rien, code] = Shell("ulimit -f 1; " + programme + " --keys A -o " + sortie +
                                        " m.csv a.csv 2>err.txt; echo $?");
        EXPECT_EQ(rien, "2\n");
        const std::string erreur = Lire(dossier_ / "err.txt");
        EXPECT_EQ(std::count(erreur.begin(), erreur.end(), '\n'), 1) << erreur;
        EXPECT_NE(erreur.find("File too large"), std::string::npos) << erreur;
        EXPECT_EQ(Lire(dossier_ / sortie), "avant");
        EXPECT_EQ(Contenu(dossier_), avant);
    }
    {
        const auto [rien, code] =
            Shell(programme + " --keys A m.csv a.csv >/dev/full 2>err.txt; echo $?");
        EXPECT_EQ(rien, "2\n");
        EXPECT_EQ(Lire(dossier_ / "err.txt"),
                  "velmora-compare: standard output: cannot write: No space left on device\n");
    }
}

// Awkward texts written to CSV read back as they were, by the program and by
// Python's csv module: delimiters a reader may detect, quotes, breaks,
// control characters, a leading byte-order mark, a first field that looks
// like markup. A NUL goes out as U+FFFD, counted in one line.
TEST_F(SortiesSansPerte, LeCsvSeRelitCommeEcrit) {
    const std::vector<std::string> champs = {
        "<html>",
        "simple",
        "a;b",
        "tab\there",
        "\xEF\xBB\xBF"
        "bom",
        "ctl\x01x",
        "del\x7Fx",
        "c1\xC2\x85x",
        "dit \"oui\"",
        "deux\nlignes",
        "cr\rseul",
        "virgule,x",
        " espace avant",
        "é",
        "",
    };
    // The amendment holds every text twice, in two orders; MASTER is empty,
    // so the final table is the amendment.
    const auto quoter = [](const std::string& t) {
        std::string q = "\"";
        for (const char c : t) {
            q += c == '"' ? std::string("\"\"") : std::string(1, c);
        }
        return q + '"';
    };
    std::string csv;
    std::vector<std::vector<std::string>> lignes = {champs, champs};
    std::reverse(lignes[1].begin(), lignes[1].end());
    for (const auto& ligne : lignes) {
        for (std::size_t i = 0; i < ligne.size(); ++i) {
            csv += (i ? "," : "") + quoter(ligne[i]);
        }
        csv += "\r\n";
    }
    const std::string m = Fichier("m.csv", "");
    const std::string a = Fichier("a.csv", csv);
    const std::string x = (dossier_ / "x.csv").string();
    ASSERT_EQ(Executer({"-o", x, m, a}), 1) << err_.str();
    EXPECT_EQ(err_.str(), "");
    const std::string resume = "final table: 2 rows x " + std::to_string(champs.size()) +
                               " columns; 0 added, 0 modified, 0 erased\n";
    for (const std::string& relu : {x, a}) {
        EXPECT_EQ(Executer({x, relu}), 0) << err_.str();
        EXPECT_EQ(out_.str(), resume);
        EXPECT_EQ(err_.str(), "");
    }

    std::string attendu;
    for (const auto& ligne : lignes) {
        for (std::size_t i = 0; i < ligne.size(); ++i) {
            char hex[3];
            attendu += i ? " [" : "[";
            for (const unsigned char c : ligne[i]) {
                std::snprintf(hex, sizeof hex, "%02x", c);
                attendu += hex;
            }
            attendu += ']';
        }
        attendu += '\n';
    }
    EXPECT_EQ(Python("import csv, sys\n"
                     "for row in csv.reader(open(sys.argv[1], newline='', encoding='utf-8')):\n"
                     "    print(' '.join('[' + f.encode().hex() + ']' for f in row))\n",
                     "x.csv"),
              attendu);

    // A NUL, which a workbook may hold as _x0000_.
    const std::string classeur = (dossier_ / "nul.xlsx").string();
    Python(
        "import sys, openpyxl\n"
        "b = openpyxl.Workbook(); s = b.active\n"
        "s.append(['a_x0000_b', 'c_x0000_d_x0000_']); s.append(['x', 'y'])\n"
        "b.save(sys.argv[1])\n",
        "nul.xlsx");
    ASSERT_EQ(Executer({"-o", x, classeur, classeur}), 0) << err_.str();
    EXPECT_EQ(err_.str(),
              "velmora-compare: " + x +
                  ": 3 NUL characters written as U+FFFD (a text file cannot hold it)\n");
    // Quoted all the same: each field held a control character.
    EXPECT_EQ(Lire(x),
              "\"a\xEF\xBF\xBD"
              "b\",\"c\xEF\xBF\xBD"
              "d\xEF\xBF\xBD\"\r\nx,y\r\n");
}

// With --all-sheets a worksheet name holding a control character goes into
// the .xlsx output as a cell's text would (an escape), so that spreadsheet
// programs open it; a worksheet named "" is compared like any other, and
// named by its place where a name is needed.
TEST_F(SortiesSansPerte, NomsDeFeuillesDansLesSorties) {
    fs::create_directory(dossier_ / "b");
    const std::string nom = "Bad\x01Name.csv";
    const std::string m = Fichier(nom, "id,v\n1,a\n");
    const std::string a = Fichier("b/" + nom, "id,v\n1,b\n");
    ASSERT_EQ(Executer({"--all-sheets", "--format", "text", "-o", (dossier_ / "out.xlsx").string(),
                        m, a}),
              1)
        << err_.str();
    EXPECT_EQ(out_.str().find('\x01'), std::string::npos);
    EXPECT_NE(out_.str().find("== worksheet \"Bad?Name.csv\"\n"), std::string::npos) << out_.str();
    const std::string feuilles =
        "import sys, openpyxl\n"
        "print(openpyxl.load_workbook(sys.argv[1]).sheetnames)\n";
    EXPECT_EQ(Python(feuilles, "out.xlsx"), "['Bad_x0001_Name.csv']\n");

    // Two workbooks whose second worksheet is named "" (written by openpyxl
    // as "VIDE", then renamed in the package).
    const std::string script =
        "import sys, zipfile, openpyxl\n"
        "for chemin, v in ((sys.argv[1], 'a'), (sys.argv[2], 'b')):\n"
        "    b = openpyxl.Workbook(); b.active.title = 'Une'; b.active.append(['id', 'v'])\n"
        "    s = b.create_sheet('VIDE'); s.append(['id', 'v']); s.append([1, v])\n"
        "    b.save(chemin + '.tmp')\n"
        "    with zipfile.ZipFile(chemin + '.tmp') as z, zipfile.ZipFile(chemin, 'w') as o:\n"
        "        for i in z.infolist():\n"
        "            d = z.read(i.filename)\n"
        "            if i.filename == 'xl/workbook.xml': d = d.replace(b'\"VIDE\"', b'\"\"')\n"
        "            o.writestr(i, d)\n";
    Python(script, "m.xlsx a.xlsx");
    const std::string mx = (dossier_ / "m.xlsx").string();
    const std::string ax = (dossier_ / "a.xlsx").string();
    ASSERT_EQ(Executer({"--all-sheets", "--format", "text", "-o", (dossier_ / "o.xlsx").string(),
                        "--report", (dossier_ / "r.json").string(), mx, ax}),
              1)
        << err_.str();
    EXPECT_NE(out_.str().find("== worksheet \"\" (Sheet 2)\n"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("all worksheets: 2 compared (0 only in MASTER, 0 only in "
                              "AMENDMENT); 0 added, 1 modified, 0 erased"),
              std::string::npos)
        << out_.str();
    EXPECT_EQ(Python(feuilles, "o.xlsx"), "['Une', 'Sheet 2']\n");
    const std::string json =
        "import sys, json\n"
        "d = json.load(open(sys.argv[1]))\n"
        "print([s['master'] for s in d['sheets']])\n";
    EXPECT_EQ(Python(json, "r.json"), "['Une', '']\n");
    ASSERT_EQ(Executer({"--all-sheets", "-o", (dossier_ / "o.json").string(), mx, ax}), 1)
        << err_.str();
    EXPECT_EQ(Python(json, "o.json"), "['Une', '']\n");
}

// Names come from the user's files: printed, their control characters are
// escapes as in the text view's cells, in error lines and in git's headers.
TEST_F(SortiesSansPerte, LesNomsNePilotentPasLeTerminal) {
    const std::string a = Fichier("a.csv", "id\n1\n");
    const std::string absent = (dossier_ / "m\x1b[2J.csv").string();
    EXPECT_EQ(Executer({absent, a}), 2);
    EXPECT_EQ(err_.str(),
              "velmora-compare: " + (dossier_ / "m?[2J.csv").string() + ": no such file\n");

    const std::string m = Fichier("m.csv", "id\n2\n");
    EXPECT_EQ(
        Executer({"--git-diff", "chemin\x1b]0;titre\x07.csv", m, "0", "100644", a, "0", "100644"}),
        0)
        << err_.str();
    EXPECT_EQ(out_.str().rfind("--- a/chemin?]0;titre?.csv\n+++ b/chemin?]0;titre?.csv\n", 0), 0u)
        << out_.str();
}

}  // namespace
}  // namespace velmora
