// The command line on workbooks and on stored modes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Parametres.h"
#include "cli/DossierLigneCommande.h"
#include "cli/VelmoraCompare.h"
#include "modes/CreationBaseModes.h"
#include "modes/TDataModule1.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The mode store is looked for beside the program: here, the test's folder.
class Sources : public test::DossierLigneCommande {
protected:
    // The base SetUp runs first so that dossier_ is set before the program's folder is pointed at
    // it; every Comp.qnr these tests make or expect then lives in dossier_.
    void SetUp() override {
        DossierLigneCommande::SetUp();
        DefinirDossierExecutable(dossier_);
    }
    void TearDown() override {
        // The program's folder is reset to an empty path before the base TearDown, so a later test
        // never finds this test's store.
        DefinirDossierExecutable({});
        DossierLigneCommande::TearDown();
    }
    // A ZIP archive holding one empty member.
    std::string Zip(const std::string& membre) {
        // The archive is written by python3's zipfile module, read back as bytes and deleted, so
        // only the returned bytes remain; each case then writes them under a name of its own
        // choosing. The member name sits in single quotes in the shell command.
        const fs::path zip = dossier_ / "fait.zip";
        const std::string commande =
            "/usr/bin/python3 -c 'import sys,zipfile;"
            "zipfile.ZipFile(sys.argv[1],\"w\").writestr(sys.argv[2],\"\")' '" +
            zip.string() + "' '" + membre + "'";
        // A failing command only marks the test as failed; the function still goes on and returns
        // whatever bytes it can read, which is empty if no archive was made.
        EXPECT_EQ(std::system(commande.c_str()), 0);
        std::ifstream in(zip, std::ios::binary);
        std::string octets{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        fs::remove(zip);
        return octets;
    }
    // A workbook with numbers in A1:B10 then `n` rows of a number in A and an
    // error value in B, from row 11.
    std::string ClasseurAvecErreurs(int n) {
        // The count is in the file name, so each case gets its own workbook.
        const fs::path chemin = dossier_ / ("erreurs" + std::to_string(n) + ".xls");
        // xlwt counts rows from 0, so rows 10 onward are rows 11 onward in A1 notation; with n = 3
        // the error cells are B11, B12 and B13.
        const std::string commande =
            "/usr/bin/python3 -c 'import sys,xlwt;b=xlwt.Workbook();s=b.add_sheet(\"S\")\n"
            "for r in range(10): s.write(r,0,r); s.write(r,1,r)\n"
            "for r in range(10,10+int(sys.argv[2])): s.write(r,0,r); "
            "s.row(r).set_cell_error(1,\"#DIV/0!\")\n"
            "b.save(sys.argv[1])' '" +
            chemin.string() + "' " + std::to_string(n);
        EXPECT_EQ(std::system(commande.c_str()), 0);
        return chemin.string();
    }
    // The modes are created in the order Zèbre, écarts, Autre, while the listing test expects
    // Autre, écarts, Zèbre: the listing does not follow creation order.
    void CreerModes() {
        ModeComparaison parCle;
        parCle.EntreeTableau = "Reference";
        parCle.Ref1 = "0";
        parCle.SortieTableau = "Lignes";
        parCle.AncienNumLigne = "Oui";
        ModeComparaison complet;
        CreerBaseModes(
            dossier_ / "Comp.qnr",
            {{"Zèbre complet", complet}, {"écarts par clé", parCle}, {"Autre", complet}});
    }
};

TEST_F(Sources, WorkbookWrittenByTheExportReadsBackIdentically) {
    const std::string a = Fichier("a.csv", "k,v\n1,été\n2,\"x,y\"\n");
    const std::string b = Fichier("b.csv", "k,v\n2,\"x,y\"\n3,new\n");
    const std::string xls = (dossier_ / "r.xls").string();
    // The exit status is 1 because the files differ; --keep-erased keeps row 1, which b lacks, in
    // the exported table.
    EXPECT_EQ(Executer({"--keys", "A", "--keep-erased", "-o", xls, a, b}), 1);
    EXPECT_EQ(err_.str(), "");
    // Comparing the export with itself gives 0 and four rows: the header, 2, 3 and the kept erased
    // 1.
    EXPECT_EQ(Executer({"--keys", "A", xls, xls}), 0);
    EXPECT_EQ(out_.str(), "final table: 4 rows x 2 columns; 0 added, 0 modified, 0 erased\n");
    // The exported sheet holds the final table's texts, in its order.
    const std::string json = (dossier_ / "r.json").string();
    EXPECT_EQ(Executer({"-o", json, xls, xls}), 0);
    std::ifstream in(json);
    const std::string texte{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The erased row 1 comes last, after the rows b holds.
    EXPECT_NE(texte.find("[\"k\", \"v\"],\n  [\"2\", \"x,y\"],\n  [\"3\", \"new\"],\n  [\"1\", "
                         "\"été\"]"),
              std::string::npos)
        << texte;
}

TEST_F(Sources, WorkbookErrorsNameTheFile) {
    const std::string a = Fichier("a.csv", "1\n");
    // The length is given explicitly because the bytes hold a NUL, where a string built from a
    // bare char pointer would stop.
    const std::string faux = Fichier("faux.xls", std::string("not a workbook\0\x01\x02", 17));
    const std::string xls = (dossier_ / "r.xls").string();
    // ASSERT because the later calls need r.xls to exist.
    ASSERT_EQ(Executer({"-o", xls, a, a}), 0);
    EXPECT_EQ(Executer({faux, a}), 2);
    // rfind with position 0 returns 0 only when the message begins with the prefix.
    EXPECT_EQ(err_.str().rfind("velmora-compare: " + faux + ": ", 0), 0u) << err_.str();
    EXPECT_EQ(Executer({"--sheet2", "2", a, xls}), 2);
    EXPECT_EQ(err_.str().rfind("velmora-compare: " + xls + ": ", 0), 0u) << err_.str();
}

// The format comes from the content: a workbook under any name goes through
// the import, text under a workbook's name is a CSV table, and a ZIP archive
// or binary data is never cut as CSV.
TEST_F(Sources, FormatComesFromTheContentNotTheName) {
    const std::string a = Fichier("a.csv", "k,v\n1,un\n2,deux\n");
    const std::string xls = (dossier_ / "r.xls").string();
    ASSERT_EQ(Executer({"-o", xls, a, a}), 0);
    // The same workbook bytes are tried under three names. Exit 0 shows that each one is read as
    // the workbook, and exit 2 with --sheet1 2 shows that it went through the workbook import
    // rather than being cut as CSV.
    for (const char* nom : {"copie.csv", "copie.xlsx", "copie.ods"}) {
        fs::copy_file(xls, dossier_ / nom);
        EXPECT_EQ(Executer({(dossier_ / nom).string(), a}), 0) << nom << err_.str();
        EXPECT_EQ(Executer({"--sheet1", "2", (dossier_ / nom).string(), a}), 2) << nom;
    }
    // Semicolon-separated text under an .xls name reads as a CSV table equal to the workbook.
    const std::string texteXls = Fichier("texte.xls", "k;v\n1;un\n2;deux\n");
    EXPECT_EQ(Executer({texteXls, xls}), 0) << err_.str();

    struct Cas {
        const char* nom;
        std::string octets;
        std::string probleme;
    };
    // For texte.csv, a one-line CSV table, the only expected problem is the --sheet2 option
    // itself.
    const Cas cas[] = {
        {"zip.xlsx", Zip("docProps/app.xml"), "a ZIP archive that holds no workbook"},
        {"binaire.csv", std::string("a,b\n\0\0\x01", 7), "binary data"},
        {"vide.xlsx", "", "the file is empty"},
        {"texte.csv", "k,v\n", "--sheet2: "},
    };
    for (const Cas& c : cas) {
        const std::string chemin = Fichier(c.nom, c.octets);
        EXPECT_EQ(Executer({"--sheet2", "2", a, chemin}), 2) << c.nom;
        EXPECT_NE(err_.str().find(c.probleme), std::string::npos) << err_.str();
        EXPECT_NE(err_.str().find(chemin), std::string::npos) << err_.str();
        // None of the messages may name a line, the way a CSV parse error would.
        EXPECT_EQ(err_.str().find("line "), std::string::npos) << err_.str();
    }
    // An empty CSV table is a table with one empty cell.
    EXPECT_EQ(Executer({Fichier("vide.csv", ""), Fichier("un.csv", "\n")}), 0) << err_.str();
}

// Cells holding error values: one line a file, with the first addresses and
// the count.
TEST_F(Sources, ErrorCellsAreSummarisedOnOneLineAFile) {
    const std::string a = Fichier("a.csv", "1\n");
    struct Cas {
        int erreurs;
        std::string ligne;
    };
    // Past three addresses, an ellipsis stands for the rest, and the count uses a thousands
    // separator, as with 1,500.
    const Cas cas[] = {
        {1, "B11 (1 cell holding an error value, left empty)"},
        {3, "B11, B12, B13 (3 cells holding error values, left empty)"},
        {1500, "B11, B12, B13 … (1,500 cells holding error values, left empty)"},
    };
    for (const Cas& c : cas) {
        const std::string chemin = ClasseurAvecErreurs(c.erreurs);
        // Exit 1 because the workbook has many more rows than a's single row; swapped and with -q,
        // the status stays 1 but nothing is written to err_.
        EXPECT_EQ(Executer({chemin, a}), 1);
        EXPECT_EQ(err_.str(), "velmora-compare: " + chemin + ": " + c.ligne + "\n");
        EXPECT_EQ(Executer({"-q", a, chemin}), 1);
        EXPECT_EQ(err_.str(), "");
    }
}

TEST_F(Sources, ListsStoredModesInTheListOrder) {
    CreerModes();
    EXPECT_EQ(Executer({"--list-modes"}), 0);
    EXPECT_EQ(out_.str(), "Autre\nécarts par clé\nZèbre complet\n");
}

TEST_F(Sources, StoredModeDrivesTheComparison) {
    CreerModes();
    const std::string a = Fichier("a.csv", "1,a\n2,b\n");
    const std::string b = Fichier("b.csv", "2,b\n1,x\n");
    const std::string json = (dossier_ / "r.json").string();
    // The single row in the JSON checks that the stored mode's settings, not the defaults, shaped
    // the output.
    EXPECT_EQ(Executer({"--mode", "écarts par clé", "-o", json, a, b}), 1);
    std::ifstream in(json);
    const std::string texte{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(texte.find("\"cells\": [\n  [\"2\", \"2\", \"1\", \"x\"]]"), std::string::npos)
        << texte;
    // An unknown title exits 2 with a message quoting the title.
    EXPECT_EQ(Executer({"--mode", "Inconnu", a, b}), 2);
    EXPECT_EQ(err_.str(), "velmora-compare: --mode: no stored mode is titled 'Inconnu'\n");
}

// A missing store is an error naming it; a store the window holds is still
// read.
TEST_F(Sources, MissingStoreIsAnErrorNamingTheFileAndAHeldOneIsRead) {
    const std::string base = (dossier_ / "Comp.qnr").string();
    // No store has been made yet, so the error names the path beside the program.
    EXPECT_EQ(Executer({"--list-modes"}), 2);
    EXPECT_EQ(err_.str(), "velmora-compare: " + base + ": The mode store does not exist.\n");
    CreerModes();
    // While the window's connection holds the store open, --list-modes still reads it and
    // succeeds.
    TDataModule1 fenetre(dossier_);
    ASSERT_TRUE(fenetre.ADOConnection1.Connected());
    EXPECT_EQ(Executer({"--list-modes"}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "Autre\nécarts par clé\nZèbre complet\n");
    // The store is emptied and the window disconnected; the run then reports the file as empty and
    // leaves it at size zero instead of recreating it.
    fs::resize_file(base, 0);
    fenetre.ADOConnection1.SetConnected(false);
    EXPECT_EQ(Executer({"--list-modes"}), 2);
    EXPECT_EQ(err_.str(),
              "velmora-compare: " + base + ": This file is empty: it is not a mode store.\n");
    EXPECT_EQ(fs::file_size(base), 0u);
}

}  // namespace
}  // namespace velmora
