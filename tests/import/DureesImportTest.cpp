// An elapsed time ([h]:mm:ss, an OpenDocument time style whose hours run on)
// reads the same from .xls, .xlsx and .ods: whole hours past 24, a sign when
// negative, never a day of January 1900.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../workbook/DossierTemporaire.h"
#include "../workbook/OdsFixtures.h"
#include "../workbook/XlsxFixtures.h"
#include "import/ConversionValeur.h"
#include "import/ImporterFeuilleExcel.h"
#include "workbook/NumberFormats.h"

namespace velmora {
namespace {

// Row 1 of every workbook: 1.5, 3.14159, -0.0625 and 0.5 days through an
// elapsed-time format, then 1.5 through a time of day and a date format.
const std::vector<std::string> kAttendu = {
    "36:00:00", "75:23:53", "-01:30:00", "12:00:00", "01/01/1900 12:00:00", "14/03/2024"};

// Imports the workbook with default options and returns row 1 as text, reading cell(c, 0) (column
// first, then row) across every column, so a missing or extra column fails the comparison with
// kAttendu.
std::vector<std::string> premiereLigne(const std::string& chemin) {
    Table grille;
    OptionsImport options;
    ImporterFeuilleExcel(grille, chemin, options);
    std::vector<std::string> ligne;
    for (int c = 0; c < grille.columnCount(); ++c) {
        ligne.emplace_back(grille.cell(c, 0));
    }
    return ligne;
}

TEST(Durees, ReadTheSameFromEveryFormat) {
    test::DossierTemporaire dossier;

    // .xls by an independent writer: built-in format 46 and a format of its own.
    const std::string xls = (dossier / "durees.xls").string();
    // Writes the six cells of row 0 with xlwt: the elapsed values through [h] and [hh] styles, 1.5
    // through a time of day, and 45365 through dd/mm/yyyy.
    const std::string script =
        "import sys, xlwt\n"
        "b = xlwt.Workbook(); s = b.add_sheet('S')\n"
        "h = xlwt.easyxf(num_format_str='[h]:mm:ss')\n"
        "hh = xlwt.easyxf(num_format_str='[hh]:mm:ss')\n"
        "t = xlwt.easyxf(num_format_str='hh:mm:ss')\n"
        "d = xlwt.easyxf(num_format_str='dd/mm/yyyy')\n"
        "for c, (v, f) in enumerate([(1.5, h), (3.14159, hh), (-0.0625, h), (0.5, hh),\n"
        "                            (1.5, t), (45365, d)]):\n"
        "    s.write(0, c, v, f)\n"
        "b.save(sys.argv[1])\n";
    // The script goes through an environment variable so its quotes and newlines need no shell
    // escaping. Only the path is single-quoted. If python3 or xlwt is absent, system returns
    // non-zero and the ASSERT ends the test before any reading.
    const std::string commande = "/usr/bin/python3 -c \"$VELMORA_SCRIPT\" '" + xls + "'";
    ASSERT_EQ(setenv("VELMORA_SCRIPT", script.c_str(), 1), 0);
    ASSERT_EQ(std::system(commande.c_str()), 0) << "xlwt could not write " << xls;
    EXPECT_EQ(premiereLigne(xls), kAttendu) << ".xls";

    // .xlsx: built-in 46, a custom [mm]:ss-like code, a time and a date.
    const std::string xlsx = (dossier / "durees.xlsx").string();
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    // The cellXfs order gives the s indices used below: s=1 is built-in 46, s=2 the custom
    // [HH]:MM:SS, s=3 the colour-tagged hh:mm:ss (a time of day, so 1.5 shows a day and 12:00:00),
    // and s=4 built-in 14.
    const std::string styles =
        "<styleSheet xmlns=\"" + main +
        "\"><numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"[HH]:MM:SS\"/>"
        "<numFmt numFmtId=\"165\" formatCode=\"[Red]hh:mm:ss\"/></numFmts><cellXfs>"
        "<xf numFmtId=\"0\"/><xf numFmtId=\"46\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/>"
        "<xf numFmtId=\"14\"/></cellXfs></styleSheet>";
    // Worked numbers: 3.14159 days is 75.398 hours, that is 75 h 23.89 min, so 75:23:53. -0.0625
    // days is -1.5 h, so -01:30:00.
    const std::string cellules =
        "<sheetData><row r=\"1\"><c r=\"A1\" s=\"1\"><v>1.5</v></c><c r=\"B1\" s=\"2\">"
        "<v>3.14159</v></c><c r=\"C1\" s=\"1\"><v>-0.0625</v></c><c r=\"D1\" s=\"2\"><v>0.5</v>"
        "</c><c r=\"E1\" s=\"3\"><v>1.5</v></c><c r=\"F1\" s=\"4\"><v>45365</v></c></row>"
        "</sheetData>";
    std::vector<test::MembreZip> membres = test::membresXlsx(cellules, true, false);
    // The style sheet is appended after the generated members, so the s indices in cellules
    // resolve against it.
    membres.push_back({"xl/styles.xml", styles});
    test::ecrireZip(xlsx, membres);
    EXPECT_EQ(premiereLigne(xlsx), kAttendu) << ".xlsx";

    // .ods: time values and a float through a time style that does not
    // wrap at 24 hours; a time through one that does; a date.
    const std::string ods = (dossier / "durees.ods").string();
    const std::string heures =
        "<number:hours/><number:text>:</number:text><number:minutes number:style=\"long\"/>"
        "<number:text>:</number:text><number:seconds number:style=\"long\"/>";
    // N1 sets truncate-on-overflow to false, so its hours keep counting past 24. N2 leaves it
    // unset and wraps, giving the day-plus-time text for PT36H.
    const std::string stylesOds =
        "<number:time-style style:name=\"N1\" number:truncate-on-overflow=\"false\">" + heures +
        "</number:time-style><number:time-style style:name=\"N2\">" + heures +
        "</number:time-style><style:style style:name=\"ce1\" style:family=\"table-cell\" "
        "style:data-style-name=\"N1\"/><style:style style:name=\"ce2\" "
        "style:family=\"table-cell\" style:data-style-name=\"N2\"/>";
    const auto cellule = [](const std::string& attributs) {
        return "<table:table-cell " + attributs + "/>";
    };
    // Time values are ISO 8601 durations: PT36H is 36 h and -PT1H30M is -1.5 h. The float 3.14159
    // through ce1 counts as days, as in the other formats. The unstyled date cell must still yield
    // the same date text.
    const std::string ligne =
        cellule(R"(office:value-type="time" office:time-value="PT36H" table:style-name="ce1")") +
        cellule(R"(office:value-type="float" office:value="3.14159" table:style-name="ce1")") +
        cellule(R"(office:value-type="time" office:time-value="-PT1H30M" table:style-name="ce1")") +
        cellule(R"(office:value-type="time" office:time-value="PT12H" table:style-name="ce1")") +
        cellule(R"(office:value-type="time" office:time-value="PT36H" table:style-name="ce2")") +
        cellule(R"(office:value-type="date" office:date-value="2024-03-14")");
    test::ecrireOds(ods, test::contenuOds("<table:table table:name=\"S\"><table:table-row>" +
                                              ligne + "</table:table-row></table:table>",
                                          stylesOds));
    EXPECT_EQ(premiereLigne(ods), kAttendu) << ".ods";
}

// Only a bracketed single elapsed unit ([h], [mm], [s], any case) makes a duration. A colour or
// locale tag is not a count, so the time or date stays a Date. A condition like [>100] or a quoted
// "[h]" leaves a Number. [hm] is not one unit.
TEST(Durees, FormatCodesWithAnElapsedCountAreDurations) {
    struct Cas {
        const char* code;
        NumberKind attendu;
    };
    const Cas cas[] = {
        {"[h]:mm:ss", NumberKind::Duration},     {"[HH]:MM", NumberKind::Duration},
        {"[mm]:ss", NumberKind::Duration},       {"[s]", NumberKind::Duration},
        {"h:mm:ss", NumberKind::Date},           {"[Red]hh:mm", NumberKind::Date},
        {"[$-40C]dd/mm/yyyy", NumberKind::Date}, {"[>100]0.00", NumberKind::Number},
        {"\"[h]\" 0.00", NumberKind::Number},    {"[hm]:ss", NumberKind::Date},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(formatCodeKind(c.code), c.attendu) << c.code;
    }
    EXPECT_EQ(builtinFormatKind(46), NumberKind::Duration);
    EXPECT_EQ(builtinFormatKind(21), NumberKind::Date);
}

// The same text is expected under both settings, so texteDuree ignores the AM/PM time format and
// the decimal separator. It rounds to the nearest second: 23:59:59.6 becomes 24:00:00, and -0.1 s
// rounds to zero, which shows no sign.
TEST(Durees, TextsRoundToTheSecondWhateverTheTimeFormat) {
    ReglagesRegionaux fr;
    ReglagesRegionaux us;
    us.formatHeure = "h:mm:ss AP";
    us.separateurDecimal = ".";
    const struct {
        double jours;
        const char* texte;
    } cas[] = {
        {0, "00:00:00"},
        {8 / 24.0 + 5 / 1440.0, "08:05:00"},
        {1.5, "36:00:00"},
        {1000.0 + 0.4 / 86400, "24000:00:00"},
        {1.0 - 0.4 / 86400, "24:00:00"},  // 23:59:59.6 rounds up
        {-0.0625, "-01:30:00"},
        {-0.1 / 86400, "00:00:00"},
        {2e9, "2000000000"},
    };
    for (const auto& c : cas) {
        // Each case is checked under both regional settings, and the streamed day count names the
        // failing case.
        EXPECT_EQ(texteDuree(c.jours, fr), c.texte) << c.jours;
        EXPECT_EQ(texteDuree(c.jours, us), c.texte) << c.jours;
    }
}

}  // namespace
}  // namespace velmora
