/*
 * Tests for saving a final table under a name the user picks. The format is chosen from the file's
 * last extension, ignoring case, and EnregistrerTableauFinalSous writes CSV, HTML, XLS or XLSX and
 * returns a BilanExport. Each fixture test works in a fresh folder made with mkdtemp and removed
 * afterwards, so counting that folder's entries shows whether stray or temporary files were left.
 * The tests also pin the completion message in both languages and the sheet size limits checked by
 * TientDansXls.
 */
#include "report/EnregistrerSous.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "workbook/DossierTemporaire.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test::LireFichier;

// setTexte takes column then row, so row 0 holds "clé", "valeur" and row 1 holds "1", "modifiée";
// the CSV case below expects the rows in exactly that order.
TableauFinal Petit() {
    TableauFinal t;
    t.resize(2, 2);
    t.setTexte(0, 0, "clé");
    t.setTexte(1, 0, "valeur");
    t.setTexte(0, 1, "1");
    t.setTexte(1, 1, "modifiée");
    t.setCouleur(1, 1, CouleurCellule::Modifiee);
    return t;
}

class EnregistrerSousTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the trailing XXXXXX in place, so the template must be a mutable
        // std::string whose data() is passed.
        std::string modele = (fs::temp_directory_path() / "velmora-sous-XXXXXX").string();
        dossier_ = ::mkdtemp(modele.data());
    }
    // remove_all also clears the folders some tests create inside dossier_.
    void TearDown() override { fs::remove_all(dossier_); }
    fs::path dossier_;
};

TEST(FormatDepuisExtension, SelonLExtensionSansEgardALaCasse) {
    struct Cas {
        const char* nom;
        std::optional<FormatEnregistrement> format;
    };
    // Only the last extension counts: "a.xls.bak" is rejected, and a name without an extension
    // gives no format.
    const Cas cas[] = {
        {"a.xls", FormatEnregistrement::Xls},
        {"a.XLS", FormatEnregistrement::Xls},
        {"a.xlsx", FormatEnregistrement::Xlsx},
        {"a.csv", FormatEnregistrement::Csv},
        {"a.Html", FormatEnregistrement::Html},
        {"a.htm", FormatEnregistrement::Html},
        {"a.json", std::nullopt},
        {"a", std::nullopt},
        {"a.xls.bak", std::nullopt},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(FormatDepuisExtension(c.nom), c.format) << c.nom;
    }
}

// Each format writes through the command line's writer; the file is whole
// and no temporary file stays beside it.
TEST_F(EnregistrerSousTest, EcritChaqueFormat) {
    struct Cas {
        const char* nom;
        const char* debut;  // what the file starts with
    };
    const Cas cas[] = {
        {"r.csv", "cl\xc3\xa9,valeur\r\n1,modifi\xc3\xa9"},
        {"r.html", "<!DOCTYPE html>"},
        {"r.xls", "\xd0\xcf\x11\xe0"},  // an OLE2 compound file
        {"r.xlsx", "PK\x03\x04"},       // a ZIP package
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // All four files go into the same folder, which the count at the end of the test relies
        // on.
        const BilanExport bilan = EnregistrerTableauFinalSous(Petit(), dossier_ / c.nom);
        EXPECT_TRUE(bilan.complet());
        // rfind(prefix, 0) returns 0 only when the file starts with the prefix, so this is a
        // starts-with check.
        EXPECT_EQ(LireFichier(dossier_ / c.nom).rfind(c.debut, 0), 0u)
            << LireFichier(dossier_ / c.nom);
    }
    // Exactly four entries means one file per format and no leftover temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier_), {}), 4);
}

TEST_F(EnregistrerSousTest, FormatInconnuNommeLeFichierEtNEcritRien) {
    // "r.txt" has an unknown extension and "r" has none; both must fail the same way.
    for (const char* nom : {"r.txt", "r"}) {
        SCOPED_TRACE(nom);
        const fs::path cible = dossier_ / nom;
        try {
            EnregistrerTableauFinalSous(Petit(), cible);
            FAIL() << "no error";
        } catch (const std::runtime_error& e) {
            // The error text must begin with the full target path.
            EXPECT_EQ(std::string(e.what()).rfind(cible.string(), 0), 0u) << e.what();
        }
    }
    // An unknown format is rejected before any file is created.
    EXPECT_TRUE(fs::is_empty(dossier_));
}

TEST_F(EnregistrerSousTest, EchecDEcritureLaisseLAncienFichier) {
    // The parent folder "absent" does not exist, so the write cannot succeed.
    const fs::path cible = dossier_ / "absent" / "r.csv";
    EXPECT_THROW(EnregistrerTableauFinalSous(Petit(), cible), std::runtime_error);
    std::ofstream(dossier_ / "r.csv") << "ancien";
    // Writing r.html must fail because a directory of that name already exists.
    fs::create_directory(dossier_ / "r.html");  // a folder cannot be replaced by a file
    EXPECT_THROW(EnregistrerTableauFinalSous(Petit(), dossier_ / "r.html"), std::runtime_error);
    // The unrelated r.csv written earlier is untouched by the failed write.
    EXPECT_EQ(LireFichier(dossier_ / "r.csv"), "ancien");
}

TEST(MessagesEnregistrement, CheminCompletEtConseilDansLesDeuxLangues) {
    BilanExport bilan;
    // With nothing lost, the message is the heading and the full path joined by CRLF.
    EXPECT_EQ(MessageEnregistrementTermine(bilan, "/home/u/r.csv", "francais"),
              "EXPORTATION TERMINEE\r\n/home/u/r.csv");
    // Omitted columns add one more CRLF line that states the 256-column limit and the count.
    bilan.colonnesOmises = 4;
    EXPECT_EQ(MessageEnregistrementTermine(bilan, "/home/u/r.xls", "anglais"),
              "EXPORT COMPLETED\r\n/home/u/r.xls\r\nColumns beyond 256 not exported: 4");
    EXPECT_NE(ConseilXlsx("francais").find("« Enregistrer sous » au format .xlsx"),
              std::string::npos);
    EXPECT_NE(ConseilXlsx("anglais").find("\"Save as\" with the .xlsx format"), std::string::npos);
}

TEST(TientDansXls, LimitesDUneFeuille) {
    struct Cas {
        int colonnes, lignes;
        bool tient;
    };
    // 256 columns by 65536 rows fits. One column or one row more does not.
    for (const Cas& c : {Cas{256, 65536, true}, Cas{257, 1, false}, Cas{1, 65537, false}}) {
        TableauFinal t;
        t.resize(c.colonnes, c.lignes);
        EXPECT_EQ(TientDansXls(t), c.tient) << c.colonnes << " x " << c.lignes;
    }
}

}  // namespace
}  // namespace velmora
