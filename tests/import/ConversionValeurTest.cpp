/*
 * Tests the conversion of imported cell values to text. Numbers are written in a general form with
 * a chosen decimal separator and 15 significant digits. Currency amounts are rounded to four
 * decimals, half to even. Date serials become dates and times through regional settings in either
 * the 1900 or the 1904 system. texteDeValeur dispatches on the value's type and throws
 * ErreurConversion for error cells. Column numbers become letters, as in cell addresses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "import/ConversionValeur.h"
#include "import/LettresColonnes.h"

namespace velmora {
namespace {

TEST(TexteNombre, FollowsTheGeneralForm) {
    struct Case {
        double nombre;
        const char* virgule;  // with "," as the separator
    };
    // These cases show fixed notation up to 15 integer digits and down to 0,00001, and scientific
    // notation beyond. The exponent is written without a plus sign or leading zeros, and negative
    // zero loses its sign. 999999999999999.9 rounds to 16 digits at 15 significant places and so
    // switches to "1E15".
    const Case cases[] = {
        {42, "42"},
        {3.5, "3,5"},
        {-3.5, "-3,5"},
        {1.0 / 3, "0,333333333333333"},
        {2.0 / 3, "0,666666666666667"},
        {0.1 + 0.2, "0,3"},
        {1e20, "1E20"},
        {1.5e20, "1,5E20"},
        {123456789012345, "123456789012345"},  // 15 digits: fixed
        {1e15, "1E15"},                        // 16 digits: scientific
        {999999999999999.9, "1E15"},           // rounds up to 16 digits
        {0.00001, "0,00001"},
        {0.0000123, "0,0000123"},
        {0.000001, "1E-6"},
        {-1.25e-7, "-1,25E-7"},
        {0, "0"},
        {-0.0, "0"},
        {100, "100"},
        {1234.5678, "1234,5678"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(texteNombre(c.nombre, ","), c.virgule) << c.nombre;
    }
    EXPECT_EQ(texteNombre(3.5, "."), "3.5");
    EXPECT_EQ(texteNombre(std::numeric_limits<double>::infinity(), ","), "INF");
}

// Numbers with a few decimals take a shorter road than the others: both
// must give the number rounded to 15 significant digits, as "%.15g" writes
// it, for decimals, their neighbouring doubles and arbitrary doubles alike.
TEST(TexteNombre, DecimalsAreTheNumberToFifteenDigits) {
    // A fixed seed makes every run test the same numbers, so a failure can be reproduced.
    std::uint64_t state = 11;
    const auto hasard = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state >> 11;  // 53 bits
    };
    std::vector<double> nombres;
    constexpr double kPuissances[] = {10.0, 100.0, 1000.0, 10000.0, 100000.0};
    for (int i = 0; i < 40000; ++i) {
        const double puissance = kPuissances[i % 5];
        const double echelle = std::pow(10.0, static_cast<double>(i % 15));
        // m lies between 0 and 10^(i%15), then is divided by a power of ten. For i = 7 that gives
        // m ≤ 1e7 over 1000, a value with at most three decimals, negated because i is odd.
        const auto m = static_cast<double>(hasard() % static_cast<std::uint64_t>(echelle + 1));
        const double d = (i % 2 == 0 ? m : -m) / puissance;
        nombres.push_back(d);
        // The neighbouring doubles on each side test that the short road for decimals does not
        // swallow values a single bit away.
        nombres.push_back(std::nextafter(d, 1e300));
        nombres.push_back(std::nextafter(d, -1e300));
        nombres.push_back(static_cast<double>(hasard()) / std::pow(2.0, i % 60));
    }
    int vus = 0;
    for (const double d : nombres) {
        // In this range "%.15g" writes plain digits with no exponent, matching the general form;
        // 0.00001, for instance, would come out as "1e-05" from printf but "0,00001" here.
        if (std::fabs(d) < 1e-4 || std::fabs(d) >= 1e11) {
            continue;
        }
        char attendu[40];
        std::snprintf(attendu, sizeof attendu, "%.15g", d);
        std::string virgule = attendu;
        std::replace(virgule.begin(), virgule.end(), '.', ',');
        // ASSERT stops at the first mismatch instead of flooding the log, and the hex float shows
        // the exact double that failed.
        ASSERT_EQ(texteNombre(d, ","), virgule) << std::hexfloat << d;
        ++vus;
    }
    // 160000 numbers are generated; the filter drops many, and this floor keeps it from silently
    // skipping most of them.
    EXPECT_GT(vus, 100000);
}

struct CasMonnaie {
    const char* nom;
    double montant;
    const char* texte;  // with "," as the separator
};

class TexteMonnaie : public ::testing::TestWithParam<CasMonnaie> {};

// Four decimals, half to even, decided on the decimal the double stands for
// (its shortest exact text), not on the binary value: 16707327.29925 is
// stored a hair above ...2992.5 ten-thousandths yet rounds down, as the
// spreadsheet's currency type rounds it.
TEST_P(TexteMonnaie, RoundsToFourDecimalsHalfToEven) {
    EXPECT_EQ(texteMonnaie(GetParam().montant, ","), GetParam().texte) << GetParam().montant;
}

// The lambda names each instance after nom. The cases also show a rounding to zero that keeps no
// minus sign, dropped trailing zeros, and a return to the general form past the currency range, as
// with "1E20".
INSTANTIATE_TEST_SUITE_P(
    Cas, TexteMonnaie,
    ::testing::Values(CasMonnaie{"HalfAfterEvenDigitStays", 16707327.29925, "16707327,2992"},
                      CasMonnaie{"HalfAfterOddDigitRoundsUp", 16707327.29935, "16707327,2994"},
                      CasMonnaie{"AboveHalfRoundsUp", 1234.56789, "1234,5679"},
                      CasMonnaie{"BelowHalfRoundsDown", 1234.56781, "1234,5678"},
                      CasMonnaie{"HalfJustPastTheFourthDecimal", 1.000051, "1,0001"},
                      CasMonnaie{"SmallHalfToEvenZero", 0.00005, "0"},
                      CasMonnaie{"SmallHalfToEvenTwo", 0.00015, "0,0002"},
                      CasMonnaie{"SmallHalfToEvenTwoFromAbove", 0.00025, "0,0002"},
                      CasMonnaie{"CarryIntoTheUnits", 9.99995, "10"},
                      CasMonnaie{"NegativeHalfToEven", -1.23445, "-1,2344"},
                      CasMonnaie{"NegativeHalfUp", -1.23455, "-1,2346"},
                      CasMonnaie{"NegativeRoundingToZeroHasNoSign", -0.00004, "0"},
                      CasMonnaie{"TinyAmount", 1e-12, "0"},
                      CasMonnaie{"TrailingZerosDropped", 2.5, "2,5"},
                      CasMonnaie{"TenthsOfTenThousandths", 0.05, "0,05"},
                      CasMonnaie{"BinaryNoise", 0.1 + 0.2, "0,3"}, CasMonnaie{"Whole", 100, "100"},
                      CasMonnaie{"Zero", 0, "0"},
                      CasMonnaie{"SixteenSignificantDigits", 123456789012.3456,
                                 "123456789012,3456"},
                      CasMonnaie{"PastTheCurrencyRange", 1e20, "1E20"}),
    [](const ::testing::TestParamInfo<CasMonnaie>& ligne) { return ligne.param.nom; });

TEST(TexteDate, UsesTheShortDateAndTheTimeWhenNotMidnight) {
    // The default settings give the French formats noted here; us overrides the separator and both
    // formats, and its tokens "M/d/yy" and "h ... AP" drop leading zeros and use a 12-hour clock.
    ReglagesRegionaux fr;  // dd/MM/yyyy HH:mm:ss
    ReglagesRegionaux us;
    us.separateurDecimal = ".";
    us.formatDateCourte = "M/d/yy";
    us.formatHeure = "h:mm:ss AP";
    const double midi = 0.5;
    struct Case {
        double serie;
        bool date1904;
        const char* francais;
        const char* anglais;
    };
    // The same day in the 1904 system is 1462 lower, as both texts show. A serial below 1 prints
    // the time alone, and a time within a day prints after the date. Serials outside the date
    // range (-1 and 3e6) come out as plain numbers. 0.25 + 1e-7 rounds to the whole second
    // 06:00:00.
    const Case cases[] = {
        {45365, false, "14/03/2024", "3/14/24"},
        {45365 + (15 * 3600 + 4 * 60 + 5) / 86400.0, false, "14/03/2024 15:04:05",
         "3/14/24 3:04:05 PM"},
        {45365 - 1462, true, "14/03/2024", "3/14/24"},
        {1, false, "01/01/1900", "1/1/00"},
        {59, false, "28/02/1900", "2/28/00"},
        {61, false, "01/03/1900", "3/1/00"},
        {midi, false, "12:00:00", "12:00:00 PM"},  // a time alone
        {midi, true, "12:00:00", "12:00:00 PM"},   // in either date system
        {1 + midi, true, "02/01/1904 12:00:00", "1/2/04 12:00:00 PM"},
        {0.25 + 1e-7, false, "06:00:00", "6:00:00 AM"},  // rounded to the second
        {-1, false, "-1", "-1"},
        {3e6, false, "3000000", "3000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(texteDate(c.serie, c.date1904, fr), c.francais) << c.serie;
        EXPECT_EQ(texteDate(c.serie, c.date1904, us), c.anglais) << c.serie;
    }
}

TEST(TexteDate, WritesMonthAndDayNamesWhenTheFormatAsksForThem) {
    ReglagesRegionaux r;
    r.formatHeure = "HH:mm";
    r.moisCourts = {"janv.", "févr.", "mars",  "avr.", "mai",  "juin",
                    "juil.", "août",  "sept.", "oct.", "nov.", "déc."};
    r.moisLongs = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                   "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
    // Day names start with Monday: serial 45365, a Thursday, must give "jeudi", the fourth entry.
    r.joursCourts = {"lun.", "mar.", "mer.", "jeu.", "ven.", "sam.", "dim."};
    r.joursLongs = {"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"};
    struct Case {
        const char* format;
        double serie;
        const char* texte;
    };
    // ddd and dddd pick short and long day names, MMM and MMMM short and long month names. The
    // time is appended with formatHeure ("HH:mm") only when the serial has a fraction.
    const Case cases[] = {
        {"d MMM yyyy", 45365, "14 mars 2024"},  // a Thursday
        {"dddd d MMMM yyyy", 45365 + 0.5, "jeudi 14 mars 2024 12:00"},
        {"ddd dd/MM/yy", 45368, "dim. 17/03/24"},  // a Sunday
        {"ddd d MMM", 45366, "ven. 15 mars"},
        {"dd MMM yyyy", 39790, "08 déc. 2008"},
    };
    for (const Case& c : cases) {
        r.formatDateCourte = c.format;
        EXPECT_EQ(texteDate(c.serie, false, r), c.texte) << c.format;
    }
    // Without names the numbers stand in.
    ReglagesRegionaux sansNoms;
    sansNoms.formatDateCourte = "d MMM yyyy";
    EXPECT_EQ(texteDate(45365, false, sansNoms), "14 03 2024");
}

TEST(TexteDeValeur, ConvertsEveryKindAndFailsOnErrors) {
    ReglagesRegionaux fr;
    Valeur v;
    // A default-constructed Valeur converts to an empty string.
    EXPECT_EQ(texteDeValeur(v, fr), "");
    v.type = TypeValeur::Texte;
    v.texte = "  x  ";
    // Text is returned as stored, surrounding spaces included.
    EXPECT_EQ(texteDeValeur(v, fr), "  x  ");
    v.type = TypeValeur::Monnaie;
    v.nombre = 1234.56789;
    EXPECT_EQ(texteDeValeur(v, fr), "1234,5679");  // four decimals
    v.nombre = 16707327.29925;
    EXPECT_EQ(texteDeValeur(v, fr), "16707327,2992");
    v.type = TypeValeur::Booleen;
    v.booleen = true;
    // Booleans give "True" and "False" whatever the regional settings.
    EXPECT_EQ(texteDeValeur(v, fr), "True");
    v.booleen = false;
    EXPECT_EQ(texteDeValeur(v, fr), "False");
    v.type = TypeValeur::Erreur;
    v.texte = "#N/A";
    // An error value is never converted to text; it throws ErreurConversion carrying the error
    // text itself.
    try {
        texteDeValeur(v, fr);
        ADD_FAILURE() << "an error value converted";
    } catch (const ErreurConversion& e) {
        EXPECT_STREQ(e.what(), "#N/A");
    }
}

TEST(LettresColonnes, NameColumnsAToAZ) {
    const auto& l = LettresColonnes();
    // Index 0 is empty, so column numbers are one-based: 1 is "A", 27 is "AA".
    EXPECT_EQ(l[0], "");
    EXPECT_EQ(l[1], "A");
    EXPECT_EQ(l[26], "Z");
    EXPECT_EQ(l[27], "AA");
    EXPECT_EQ(l[52], "AZ");
    // The address joins the column letters and the row number; column 53 gives "BA", one past
    // "AZ".
    EXPECT_EQ(adresseCellule(52, 130), "AZ130");
    EXPECT_EQ(adresseCellule(53, 1), "BA1");
    EXPECT_EQ(adresseCellule(2, 7), "B7");
}

}  // namespace
}  // namespace velmora
