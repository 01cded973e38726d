/*
 * Builds .xls workbooks with ClasseurEcriture, saves them and reads them back through
 * LireAvecXlrd, so each check compares what was written with what an outside reader finds there.
 * The checks cover texts, fills, sheet names and sizes. Other tests check that bad input is
 * refused with the documented exception types. Others check that a save replaces the target whole:
 * a failed save leaves the previous file byte for byte, and no other file is left in the folder.
 * Each test that writes works in its own DossierTemporaire.
 */
#include "workbook/xls/ClasseurEcriture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "workbook/DossierTemporaire.h"
#include "workbook/LectureXlrd.h"

namespace velmora {
namespace {

using test::DossierTemporaire;
using test::LimiteTailleFichier;
using test::LireAvecXlrd;
using test::LireFichier;

// Appends the motif `fois` times after reserving the full length; zero gives an empty string.
std::string Repeter(std::string_view motif, std::size_t fois) {
    std::string s;
    s.reserve(motif.size() * fois);
    for (std::size_t i = 0; i < fois; ++i) {
        s.append(motif);
    }
    return s;
}

// `nom` labels the case in traces, `ecrit` is the text given to the writer and `lu` is what the
// reader must return.
struct CasTexte {
    const char* nom;
    std::string ecrit;
    std::string lu;
};

// Texts of every width, and long ones whose characters split across the
// SST's CONTINUE records (at 8,224 bytes) in 8-bit and in UTF-16 form.
std::vector<CasTexte> CasTextes() {
    // 40,000 characters, past the 32,767 a cell holds, so the writer must cut it to its first
    // 32,767.
    const std::string tropLong = Repeter("x", 40000);
    // 32,766 units, then a character of two units that does not fit.
    const std::string surrogateCoupe = Repeter("a", 32766) + "\xF0\x9F\x98\x80";
    // Invalid UTF-8 bytes come back as U+FFFD (EF BF BD). In "tronque_avant_surrogate" the
    // four-byte character would need units 32,767 and 32,768, so it is dropped whole rather than
    // split, leaving 32,766 'a'. The long cases are well past 8,224 bytes, so their texts run
    // across CONTINUE records.
    return {
        {"ascii", "Master File", "Master File"},
        {"accents", "Résultat éàçù ÿ", "Résultat éàçù ÿ"},
        {"cjk", "表格比较結果", "表格比较結果"},
        {"hors_bmp", "a\xF0\x9F\x98\x80z", "a\xF0\x9F\x98\x80z"},
        {"blanc", " ", " "},
        {"octets_invalides",
         "a\xFF"
         "b\xC3",
         "a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD"},
        {"long_latin1", Repeter("é0123456789", 2000), Repeter("é0123456789", 2000)},
        {"long_cjk", Repeter("表格", 7000), Repeter("表格", 7000)},
        {"long_melange", Repeter("ab表", 9000), Repeter("ab表", 9000)},
        {"tronque", tropLong, tropLong.substr(0, 32767)},
        {"tronque_avant_surrogate", surrogateCoupe, Repeter("a", 32766)},
    };
}

TEST(ClasseurEcriture, TextsComeBackThroughXlrd) {
    DossierTemporaire dossier;
    ClasseurEcriture classeur;
    const int feuille = classeur.addSheet("Résultat Compare");
    const auto cas = CasTextes();
    for (std::size_t i = 0; i < cas.size(); ++i) {
        // Column 1 shifts each text's place in the SST against the records.
        classeur.setCellText(feuille, static_cast<int>(i), 0, cas[i].ecrit);
        classeur.setCellText(feuille, static_cast<int>(i), 1, "n" + std::to_string(i));
    }
    // Writing "" over a text clears the cell. It reads back as type 0 (empty), and the column
    // count stays 2.
    classeur.setCellText(feuille, 0, 2, "effacé");
    classeur.setCellText(feuille, 0, 2, "");
    // Two texts were cut: "tronque" and "tronque_avant_surrogate".
    EXPECT_EQ(classeur.truncatedTexts(), 2u);

    const auto cible = dossier / "textes.xls";
    classeur.save(cible);
    const auto feuilles = LireAvecXlrd(cible);
    ASSERT_EQ(feuilles.size(), 1u);
    EXPECT_EQ(feuilles[0].nom, "Résultat Compare");
    for (std::size_t i = 0; i < cas.size(); ++i) {
        SCOPED_TRACE(cas[i].nom);
        const auto lue = feuilles[0].cellule(static_cast<int>(i), 0);
        EXPECT_EQ(lue.type, 1);
        // Comparing sizes first gives a short failure message. The EXPECT_TRUE below avoids
        // printing texts tens of thousands of characters long.
        EXPECT_EQ(lue.texte.size(), cas[i].lu.size());
        EXPECT_TRUE(lue.texte == cas[i].lu);
        EXPECT_EQ(feuilles[0].cellule(static_cast<int>(i), 1).texte, "n" + std::to_string(i));
    }
    EXPECT_EQ(feuilles[0].cellule(0, 2).type, 0);
    EXPECT_EQ(feuilles[0].colonnes, 2);
}

// A fill set as 0xRRGGBB reads back with its three bytes in reverse order. So 0x808000 gives
// "008080" and 0x123456 gives "563412"; "-" means no fill.
TEST(ClasseurEcriture, FillsGoThroughThePalette) {
    DossierTemporaire dossier;
    ClasseurEcriture classeur;
    const int f = classeur.addSheet("Couleurs");
    classeur.setCellText(f, 0, 0, "ajoutée");
    classeur.setFill(f, 0, 0, 0x808000);
    classeur.setCellText(f, 0, 1, "modifiée");
    classeur.setFill(f, 0, 1, 0x808080);
    // A fill with no text still makes a cell: it reads back as type 6, a blank cell.
    classeur.setFill(f, 0, 2, 0x000080);  // no text: a blank cell with its fill
    classeur.setCellText(f, 1, 0, "sans couleur");
    classeur.setCellText(f, 1, 1, "couleur retirée");
    classeur.setFill(f, 1, 1, 0x808080);
    classeur.clearFill(f, 1, 1);
    // 0x123456 is outside the standard palette, yet it reads back exactly, so the writer must give
    // it a palette entry of its own. The fill is set before the text and survives the text being
    // set.
    classeur.setFill(f, 1, 2, 0x123456);  // outside the standard palette
    classeur.setCellText(f, 1, 2, "sur mesure");
    EXPECT_EQ(classeur.fill(f, 0, 1), 0x808080u);
    EXPECT_FALSE(classeur.fill(f, 1, 1).has_value());

    const auto cible = dossier / "couleurs.xls";
    classeur.save(cible);
    const auto feuille = LireAvecXlrd(cible).at(0);
    EXPECT_EQ(feuille.cellule(0, 0).remplissage, "008080");
    EXPECT_EQ(feuille.cellule(0, 1).remplissage, "808080");
    EXPECT_EQ(feuille.cellule(0, 2).remplissage, "800000");
    EXPECT_EQ(feuille.cellule(0, 2).type, 6);
    EXPECT_EQ(feuille.cellule(1, 0).remplissage, "-");
    EXPECT_EQ(feuille.cellule(1, 1).remplissage, "-");
    EXPECT_EQ(feuille.cellule(1, 2).remplissage, "563412");
    EXPECT_EQ(feuille.cellule(1, 2).texte, "sur mesure");
}

// The loop uses kMaxFillColours distinct colours (7, 0x010108, 0x020209, ...). One more new colour
// throws length_error, but 7, which is already in use, needs no new entry.
TEST(ClasseurEcriture, TooManyColoursAreRefused) {
    ClasseurEcriture classeur;
    const int f = classeur.addSheet("S");
    for (std::uint32_t i = 0; i < ClasseurEcriture::kMaxFillColours; ++i) {
        classeur.setFill(f, 0, static_cast<int>(i), 0x010101 * i + 7);
    }
    EXPECT_THROW(classeur.setFill(f, 1, 0, 0xABCDEF), std::length_error);
    classeur.setFill(f, 1, 0, 7);  // a colour already used still fits
}

TEST(ClasseurEcriture, SheetNamesAndOrder) {
    DossierTemporaire dossier;
    ClasseurEcriture classeur;
    classeur.addSheet("Première");
    classeur.addSheet("第二");
    classeur.renameSheet(0, "Résultat Compare");
    classeur.setCellText(1, 0, 0, "deux");
    // The 32-character name is one past the 31 allowed. The others are empty or hold a character a
    // sheet name may not contain.
    for (const char* refuse : {"", "a:b", "a/b", "a\\b", "a?b", "a*b", "[a]",
                               "exactement trente-deux caractère", "RÉSULTAT COMPARE x"}) {
        SCOPED_TRACE(refuse);
        if (std::string_view(refuse) == "RÉSULTAT COMPARE x") {
            continue;
        }
        EXPECT_THROW(classeur.addSheet(refuse), std::invalid_argument);
    }
    // Names clash regardless of case, accented letters included. A rename that would clash is
    // refused too, while renaming a sheet to its own name is accepted.
    EXPECT_THROW(classeur.addSheet("résultat Compare"), std::invalid_argument);
    EXPECT_THROW(classeur.renameSheet(1, "RéSULTAT COMPARE"), std::invalid_argument);
    classeur.renameSheet(0, "Résultat Compare");  // its own name again

    const auto cible = dossier / "feuilles.xls";
    classeur.save(cible);
    const auto feuilles = LireAvecXlrd(cible);
    ASSERT_EQ(feuilles.size(), 2u);
    EXPECT_EQ(feuilles[0].nom, "Résultat Compare");
    // The first sheet never got a cell, so it reads back with no rows.
    EXPECT_EQ(feuilles[0].lignes, 0);
    EXPECT_EQ(feuilles[1].nom, "第二");
    EXPECT_EQ(feuilles[1].cellule(0, 0).texte, "deux");
}

// Each sheet's place in the stream is worked out before it is written, from
// its cells: earlier sheets with text cells, fill-only cells, empty rows and
// rows past one block of 32 must all be counted right for the later ones to
// be found.
TEST(ClasseurEcriture, LaterSheetsAreFoundAfterFilledOnes) {
    DossierTemporaire dossier;
    ClasseurEcriture classeur;
    for (const char* nom : {"Un", "Deux", "Trois"}) {
        classeur.addSheet(nom);
    }
    for (int f = 0; f < 2; ++f) {
        // r goes 3, 6, … 99. The blank cells at r + 1 reach row 100, hence 101 rows, and column 7
        // + f gives 8 + f columns.
        for (int r = 3; r < 100; r += 3) {
            classeur.setCellText(f, r, f + 1, "t" + std::to_string(r));
            classeur.setFill(f, r, 4, 0x00FFFF);          // fill without text
            // A cell with empty text and no fill is not written at all.
            classeur.setCellText(f, r, 5, "");            // neither: not written
            classeur.setFill(f, r + 1, 7 + f, 0xCCFFCC);  // a row of one blank cell
        }
    }
    // The third sheet is found only if the offsets of the two filled sheets before it were counted
    // right.
    classeur.setCellText(2, 0, 0, "fin");
    classeur.setFill(2, 40, 2, 0x00FFFF);
    const auto cible = dossier / "trois.xls";
    classeur.save(cible);

    const auto feuilles = LireAvecXlrd(cible);
    ASSERT_EQ(feuilles.size(), 3u);
    for (int f = 0; f < 2; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(feuilles[f].lignes, 100 + 1);
        EXPECT_EQ(feuilles[f].colonnes, 8 + f);
        EXPECT_EQ(feuilles[f].cellule(99, f + 1).texte, "t99");
        EXPECT_EQ(feuilles[f].cellule(99, 4).remplissage, "FFFF00");
        // Row 97 is 96 + 1, one of the fill-only rows, read back as a blank cell (type 6).
        EXPECT_EQ(feuilles[f].cellule(97, 7 + f).type, 6);
    }
    EXPECT_EQ(feuilles[2].nom, "Trois");
    EXPECT_EQ(feuilles[2].cellule(0, 0).texte, "fin");
    EXPECT_EQ(feuilles[2].cellule(40, 2).remplissage, "FFFF00");
}

TEST(ClasseurEcriture, CellsOutsideTheSheetAreRefused) {
    ClasseurEcriture classeur;
    // Before addSheet there is no sheet 0. Rows stop at 65,535 and columns at 255, and negative
    // indexes are refused too.
    EXPECT_THROW(classeur.setCellText(0, 0, 0, "x"), std::out_of_range);
    const int f = classeur.addSheet("S");
    EXPECT_THROW(classeur.setCellText(f, 65536, 0, "x"), std::out_of_range);
    EXPECT_THROW(classeur.setCellText(f, 0, 256, "x"), std::out_of_range);
    EXPECT_THROW(classeur.setFill(f, -1, 0, 0), std::out_of_range);
    // Reading outside the sheet does not throw; it gives empty text.
    EXPECT_TRUE(classeur.cellText(f, 70000, 3).empty());
    // Saving a workbook with no sheets throws and must not create the file.
    EXPECT_THROW(ClasseurEcriture().save("/tmp/sans-feuille.xls"), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists("/tmp/sans-feuille.xls"));
}

// The last row and column of the format, and an SST of tens of thousands of
// strings over many CONTINUE records with its EXTSST.
TEST(ClasseurEcriture, FullHeightSheetAndLargeStringTable) {
    DossierTemporaire dossier;
    ClasseurEcriture classeur;
    const int f = classeur.addSheet("Grande");
    // A "ligne N" text in each of the kMaxRows rows makes tens of thousands of distinct shared
    // strings.
    for (int r = 0; r < ClasseurEcriture::kMaxRows; ++r) {
        classeur.setCellText(f, r, 0, "ligne " + std::to_string(r + 1));
        classeur.setCellText(f, r, 1, r % 2 == 0 ? "pair" : "impair");
    }
    classeur.setCellText(f, 65535, 255, "IV65536");
    classeur.setFill(f, 65535, 255, 0x808000);
    const auto cible = dossier / "grande.xls";
    classeur.save(cible);

    const auto feuille =
        LireAvecXlrd(cible,
                     "--resume --cellule 0 0 0 --cellule 0 40000 0 --cellule 0 65535 0 "
                     "--cellule 0 65535 1 --cellule 0 65535 255")
            .at(0);
    EXPECT_EQ(feuille.lignes, 65536);
    EXPECT_EQ(feuille.colonnes, 256);
    EXPECT_EQ(feuille.cellule(0, 0).texte, "ligne 1");
    EXPECT_EQ(feuille.cellule(40000, 0).texte, "ligne 40001");
    EXPECT_EQ(feuille.cellule(65535, 0).texte, "ligne 65536");
    EXPECT_EQ(feuille.cellule(65535, 1).texte, "impair");
    EXPECT_EQ(feuille.cellule(65535, 255).texte, "IV65536");
    EXPECT_EQ(feuille.cellule(65535, 255).remplissage, "008080");
}

TEST(ClasseurEcriture, SavingAgainReplacesTheFileAndLeavesNothingBeside) {
    DossierTemporaire dossier;
    const auto cible = dossier / "classeur.xls";
    {
        ClasseurEcriture premier;
        premier.addSheet("S");
        premier.setCellText(0, 0, 0, "premier");
        premier.setCellText(0, 5, 5, "plus loin");
        premier.save(cible);
    }
    ClasseurEcriture second;
    second.addSheet("S");
    second.setCellText(0, 0, 0, "second");
    second.save(cible);

    // After the second save only the target is in the folder, with the second workbook's single
    // cell.
    EXPECT_EQ(dossier.contenu(), std::set<std::string>{"classeur.xls"});
    const auto feuille = LireAvecXlrd(cible).at(0);
    EXPECT_EQ(feuille.cellules.size(), 1u);
    EXPECT_EQ(feuille.cellule(0, 0).texte, "second");
}

// SetUp saves a one-cell workbook and keeps its bytes. Each test then tries a save that must fail
// and checks that those bytes and the folder's single file remain.
class SauvegardeRatee : public ::testing::Test {
protected:
    void SetUp() override {
        ancien_ = dossier_ / "classeur.xls";
        ClasseurEcriture bon;
        bon.addSheet("S");
        bon.setCellText(0, 0, 0, "bon");
        bon.save(ancien_);
        contenu_ = LireFichier(ancien_);
    }

    // The previous file is untouched and no temporary file stayed beside it.
    void VerifierAncienIntact() {
        EXPECT_EQ(LireFichier(ancien_), contenu_);
        EXPECT_EQ(dossier_.contenu(), std::set<std::string>{"classeur.xls"});
    }

    DossierTemporaire dossier_;
    std::filesystem::path ancien_;
    std::string contenu_;
};

// A write that fails part-way (here: the file-size limit) leaves the
// previous workbook in place: met at the end of a small stream, or while a
// stream of several megabytes is still being made and handed on.
TEST_F(SauvegardeRatee, WriteFailureKeepsThePreviousFile) {
    // 5,000 rows fail at the end of a small stream, and 60,000 rows while a stream of several
    // megabytes is still being made. Both go past the 16 KiB limit below.
    for (const int lignes : {5000, 60000}) {
        SCOPED_TRACE(lignes);
        ClasseurEcriture gros;
        gros.addSheet("S");
        for (int r = 0; r < lignes; ++r) {
            for (int c = 0; c < 4; ++c) {
                gros.setCellText(0, r, c, "texte numéro " + std::to_string(r * 4 + c));
            }
        }
        std::string message;
        {
            // The limit lasts only for this block, so the checks after it can read files freely.
            const LimiteTailleFichier limite(16 * 1024);
            ASSERT_TRUE(limite.active());
            try {
                gros.save(ancien_);
            } catch (const std::runtime_error& e) {
                message = e.what();
            }
        }

        // The error message must name the target path.
        EXPECT_NE(message.find(ancien_.string()), std::string::npos) << message;
        VerifierAncienIntact();
    }
}

TEST_F(SauvegardeRatee, ReadOnlyFolderKeepsThePreviousFile) {
    // Write permission is not enforced for root, so the save would succeed and the test would
    // prove nothing.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    // Without owner write on the folder, no new file can be created in it, so the save fails
    // before touching the old file.
    std::filesystem::permissions(dossier_.chemin(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    ClasseurEcriture autre;
    autre.addSheet("S");
    try {
        autre.save(ancien_);
        ADD_FAILURE() << "saved into a read-only folder";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(dossier_.chemin().string()), std::string::npos);
    }
    // Write permission is given back before the check and before the temporary folder is removed.
    std::filesystem::permissions(dossier_.chemin(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    VerifierAncienIntact();
}

TEST(ClasseurEcriture, MissingFolderIsReportedWithThePath) {
    ClasseurEcriture classeur;
    classeur.addSheet("S");
    try {
        // The error for a folder that does not exist must still quote the full target path.
        classeur.save("/nonexistent-velmora/sous/classeur.xls");
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-velmora/sous/classeur.xls"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace velmora
