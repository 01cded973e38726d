// The catalogue of the readers' causes: every code worded in both languages,
// the English wording the one the command line always printed, and the
// French wording free of English.

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "DossierTemporaire.h"
#include "OdsFixtures.h"
#include "workbook/CatalogueErreurs.h"
#include "workbook/ErreurClasseur.h"
#include "workbook/ExcelApplication.h"

using namespace velmora;

namespace {

// Five distinct arguments, each marked off with guillemets so that one placed in a sentence stands
// out. Every code in the catalogue is formatted with all five, whether it uses them or not.
const std::vector<std::string> kArguments = {"«a0»", "«a1»", "«a2»", "«a3»", "«a4»"};

// Words that only an English sentence holds; a French cause has none.
bool ContientAnglais(const std::string& texte) {
    // Each word is sought as a plain substring, so the spaces around some of them matter. For
    // example, " of " cannot match inside a French word such as "offert", while a bare "of" would.
    for (const char* mot :
         {"the ", "The ", " is ", " of ", "cannot", "line ", "more than", "damaged", "not a",
          "holds", " worksheet", "file ", " read", " part "}) {
        if (texte.find(mot) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// For every code, both wordings must exist, differ and have every placeholder filled, and the
// French must pass ContientAnglais. The code-and-arguments overload must agree with a Cause built
// from the same code and arguments. No two codes may share the same pair of wordings.
TEST(CatalogueErreurs, EveryCodeHasBothLanguages) {
    std::set<std::string> anglais;
    for (const CodeErreur code : TousLesCodesErreur()) {
        // Tags every failure with the numeric code, since the loop gives no other clue which code
        // failed.
        SCOPED_TRACE(static_cast<int>(code));
        // FichierVide is passed as an inner cause so that codes whose sentence embeds another
        // cause have one to format.
        const Cause cause(code, kArguments, Cause(CodeErreur::FichierVide));
        const std::string fr = Formuler(cause, Langue::Francais);
        const std::string en = Formuler(cause, Langue::Anglais);
        EXPECT_FALSE(fr.empty());
        EXPECT_FALSE(en.empty());
        // Identical wordings would mean one language fell back to the other's text.
        EXPECT_NE(fr, en);
        EXPECT_FALSE(ContientAnglais(fr)) << fr;
        // Every placeholder is filled.
        EXPECT_EQ(fr.find('{'), std::string::npos) << fr;
        EXPECT_EQ(en.find('{'), std::string::npos) << en;
        // Formatting from a code and its arguments must give the same English as a Cause built
        // from them with no inner cause.
        EXPECT_EQ(Formuler(code, kArguments, Langue::Anglais),
                  Formuler(Cause(code, kArguments), Langue::Anglais));
        // No two codes say the same thing in both languages.
        EXPECT_TRUE(anglais.insert(en + "|" + fr).second) << en;
    }
}

// Exact sentences show where each argument and inner cause lands. Numbers are grouped "16 384" in
// French and "16,384" in English. The French names the errno (EACCES gives "accès refusé"), while
// the English quotes the system message. An errno with no wording, 9999, becomes "erreur système
// 9999". The inner ZIP cause's library message appears only in the English.
TEST(CatalogueErreurs, ArgumentsAndInnerCauseInTheirPlace) {
    struct Cas {
        Cause cause;
        const char* francais;
        const char* anglais;
    };
    const Cas cas[] = {
        {Cause(CodeErreur::CsvTropDeChamps, {"1"}),
         "ligne 1 : plus de 16 384 champs (la feuille la plus large que contient un tableur)",
         "line 1: more than 16,384 fields (the widest sheet a spreadsheet holds)"},
        {Cause(CodeErreur::FichierNonOuvert, {"Permission denied", std::to_string(EACCES)}),
         "le fichier ne peut pas être ouvert (accès refusé)",
         "the file cannot be opened (Permission denied)"},
        {Cause(CodeErreur::FichierNonLu, {"Odd failure", "9999"}),
         "le fichier ne peut pas être lu (erreur système 9999)",
         "the file cannot be read (Odd failure)"},
        {Cause(CodeErreur::ZipSansClasseurLisible, {},
               Cause(CodeErreur::ZipEndommage, {"Not a zip archive"})),
         "une archive ZIP endommagée ou tronquée ; aucun classeur .xlsx, .xlsm ou .ods ne peut y "
         "être lu",
         "a damaged or truncated ZIP archive (Not a zip archive); an .xlsx, .xlsm or .ods "
         "workbook in it cannot be read"},
        {Cause(CodeErreur::PartieContenuCause, {"xl/worksheets/sheet1.xml"},
               Cause(CodeErreur::LignesMax)),
         "la partie xl/worksheets/sheet1.xml est endommagée : plus de 1 048 576 lignes",
         "the part xl/worksheets/sheet1.xml is damaged: more than 1,048,576 rows"},
        {Cause(CodeErreur::PartieTropGrande, {"content.xml", "9000000000", "4096"}),
         "la partie content.xml se décompresse en 9000000000 octets, plus que les 4096 Mo que ce "
         "lecteur décompresse pour une telle partie",
         "the part content.xml inflates to 9000000000 bytes, more than the 4096 MB this reader "
         "inflates for such a part"},
        {Cause(CodeErreur::PasClasseurNiTexte, {"a PDF document", "un document PDF"}),
         "ni un classeur ni un tableau texte : c'est un document PDF",
         "not a workbook or a text table: it is a PDF document"},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(Formuler(c.cause, Langue::Francais), c.francais);
        EXPECT_EQ(Formuler(c.cause, Langue::Anglais), c.anglais);
    }
}

// Real reader failures on files made here: what() is the file and today's
// English sentence, and the French sentence holds no English.
TEST(CatalogueErreurs, ReaderFailuresInBothLanguages) {
    // Each case is a real file, except "absent.xlsx", which is never written. Each file is opened
    // through ExcelApplication, and the ErreurClasseur it raises is checked in both languages.
    test::DossierTemporaire dossier;
    // Writes the given bytes, NULs included, to a file in the temporary folder and returns its
    // path.
    const auto ecrire = [&](const std::string& nom, const std::string& octets) {
        const std::string chemin = (dossier / nom).string();
        std::ofstream(chemin, std::ios::binary) << octets;
        return chemin;
    };
    std::string large;
    for (int i = 0; i <= 16384; ++i) {
        large += "x;";
    }
    // The relationships point at worksheets/sheet1.xml, but the archive has no such part. Opening
    // or reading the sheet therefore fails with "missing".
    const std::string sansPartie = (dossier / "sans_feuille.xlsx").string();
    test::ecrireZip(
        sansPartie,
        {{"[Content_Types].xml",
          "<?xml version=\"1.0\"?><Types "
          "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
         {"_rels/.rels",
          "<?xml version=\"1.0\"?><Relationships "
          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
          "Id=\"rId1\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
          "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
         {"xl/workbook.xml",
          "<?xml version=\"1.0\"?><workbook "
          "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
          "<sheets><sheet name=\"Feuil1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          "<?xml version=\"1.0\"?><Relationships "
          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
          "Id=\"rId1\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
          "worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"}});

    struct Cas {
        std::string chemin;
        // Today's English cause, whole or (when it quotes a library) its start.
        std::string anglais;
        // Set when the English quotes a library's message, which may change, so only its start is
        // compared.
        bool debutSeulement;
        std::string francais;
    };
    // In "binaire.xls" the first NUL is the third byte, hence offset 2. "abime.xlsx" starts with a
    // ZIP local-file signature and then only filler bytes.
    const Cas cas[] = {
        {(dossier / "absent.xlsx").string(), "the file does not exist", false,
         "le fichier n'existe pas"},
        {ecrire("vide.xls", ""), "the file is empty", false, "le fichier est vide"},
        {ecrire("large.csv", large + "\n"),
         "line 1: more than 16,384 fields (the widest sheet a spreadsheet holds)", false,
         "ligne 1 : plus de 16 384 champs (la feuille la plus large que contient un tableur)"},
        {ecrire("guillemet.csv", "a;b\n\"c;d\n"), "line 2: quoted field is not closed", false,
         "ligne 2 : un champ entre guillemets n'est pas fermé"},
        {ecrire("binaire.xls", std::string("ab\0\0\xFF\x03", 6)),
         "binary data, not a workbook or a text table (a NUL byte at offset 2)", false,
         "des données binaires, ni un classeur ni un tableau texte (un octet NUL à la position "
         "2)"},
        {ecrire("doc.xlsx", "%PDF-1.7\n"), "not a workbook or a text table: it is a PDF document",
         false, "ni un classeur ni un tableau texte : c'est un document PDF"},
        {ecrire("abime.xlsx", std::string("PK\x03\x04\x14\0\0\0", 8) + std::string(300, 'z')),
         "a damaged or truncated ZIP archive (", true,
         "une archive ZIP endommagée ou tronquée ; aucun classeur .xlsx, .xlsm ou .ods ne peut y "
         "être lu"},
        {sansPartie, "the part xl/worksheets/sheet1.xml is missing", false,
         "la partie xl/worksheets/sheet1.xml est absente"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.chemin);
        // Opening, then reading A1 of the first sheet, catches a failure raised either at opening
        // or when the sheet is first read.
        try {
            ExcelApplication app;
            const Classeur& classeur = app.Workbooks().Open(c.chemin);
            classeur.WorkSheets(1).Cells(1, 1).Value();
            // Reached only if neither step threw, which every case here counts as a failure.
            ADD_FAILURE() << "opened";
        } catch (const ErreurClasseur& e) {
            const std::string anglais = Formuler(e.cause(), Langue::Anglais);
            // probleme() must be exactly the English sentence, and what() must be the path, ": "
            // and that sentence.
            EXPECT_EQ(anglais, e.probleme());
            EXPECT_EQ(std::string(e.what()), c.chemin + ": " + anglais);
            if (c.debutSeulement) {
                // rfind with position 0 returns 0 only when the sentence starts with the expected
                // text, so this is a prefix test.
                EXPECT_EQ(anglais.rfind(c.anglais, 0), 0U) << anglais;
            } else {
                EXPECT_EQ(anglais, c.anglais);
            }
            const std::string francais = Formuler(e.cause(), Langue::Francais);
            EXPECT_EQ(francais, c.francais);
            EXPECT_FALSE(ContientAnglais(francais)) << francais;
        }
    }
}

}  // namespace
