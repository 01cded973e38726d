#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "workbook/ErreurClasseur.h"
#include "workbook/FichierEnMemoire.h"
#include "workbook/csv/CsvReader.h"

namespace velmora {
namespace {

using Lignes = std::vector<std::vector<std::string>>;

// The records padded to the width, as the command line's table shows them.
Lignes Contenu(const CsvRecords& records) {
    Lignes out(records.size());
    for (std::size_t r = 0; r < records.size(); ++r) {
        for (std::size_t c = 0; c < records.width; ++c) {
            out[r].emplace_back(records.field(r, c));
        }
    }
    return out;
}

CsvRecords Couper(const std::string& texte, const OptionsCsv& options = {}) {
    return CsvReader::cut(reinterpret_cast<const std::uint8_t*>(texte.data()), texte.size(),
                          "t.csv", options);
}

OptionsCsv Separateur(char c) {
    OptionsCsv o;
    o.separateur = c;
    return o;
}

OptionsCsv Encodage(OptionsCsv::Encodage e) {
    OptionsCsv o;
    o.encodage = e;
    return o;
}

struct CasCsv {
    const char* nom;
    std::string texte;
    Lignes attendu;
    OptionsCsv options = {};
};

class CouperCas : public ::testing::TestWithParam<CasCsv> {};

TEST_P(CouperCas, Records) {
    EXPECT_EQ(Contenu(Couper(GetParam().texte, GetParam().options)), GetParam().attendu);
}

using E = OptionsCsv::Encodage;

INSTANTIATE_TEST_SUITE_P(
    Cas, CouperCas,
    ::testing::Values(
        CasCsv{"Empty", "", {}}, CasCsv{"OnlyBom", "\xEF\xBB\xBF", {}},
        CasCsv{"BomIsNotPartOfTheFirstCell",
               "\xEF\xBB\xBF"
               "a,b\n",
               {{"a", "b"}}},
        CasCsv{"LfAndNoFinalBreak", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        CasCsv{"Crlf", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        CasCsv{"LoneCr", "a,b\rc,d\r", {{"a", "b"}, {"c", "d"}}},
        CasCsv{"ShortRecordsArePadded", "a\nb,c,d\n", {{"a", "", ""}, {"b", "c", "d"}}},
        CasCsv{"BlankLineIsAnEmptyRecord", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        CasCsv{"TrailingCommaGivesAnEmptyCell", "a,\n", {{"a", ""}}},
        CasCsv{"TrailingCommaAtTheEnd", "a,", {{"a", ""}}},
        CasCsv{"QuotedCommaQuoteAndBreak",
               "\"x,y\",\"say \"\"hi\"\"\",\"l1\r\nl2\"\n",
               {{"x,y", "say \"hi\"", "l1\r\nl2"}}},
        CasCsv{"DoubledQuotesBesideUnquotedFields",
               "k,\"\"\"q\"\"\",plain,\"\",\"a\"\"\"\nk2,x,\"y\",z,w\n",
               {{"k", "\"q\"", "plain", "", "a\""}, {"k2", "x", "y", "z", "w"}}},
        CasCsv{"QuotedEmpty", "\"\",a", {{"", "a"}}},
        CasCsv{"BlanksAreKept", " a , b \n", {{" a ", " b "}}},
        CasCsv{"QuoteInsideUnquotedFieldIsText", "a\"b,c\n", {{"a\"b", "c"}}},
        CasCsv{"Utf8Untouched", "é,漢字\n", {{"é", "漢字"}}},
        CasCsv{"SemicolonsWithDecimalCommas",
               "nom;prix\nvis;0,12\nécrou;0,05\n",
               {{"nom", "prix"}, {"vis", "0,12"}, {"écrou", "0,05"}}},
        CasCsv{"SemicolonsWinTiesWithCommas", "1;2,5\n2;3,5\n", {{"1", "2,5"}, {"2", "3,5"}}},
        CasCsv{"Tabs", "a\tb,c d\n1\t2\n", {{"a", "b,c d"}, {"1", "2"}}},
        CasCsv{
            "QuotedSeparatorsDoNotCount", "\"a;b\",c\n\"d;e\",f\n", {{"a;b", "c"}, {"d;e", "f"}}},
        CasCsv{"ForcedSeparator", "a;b,c\n", {{"a;b", "c"}}, Separateur(',')},
        CasCsv{"ForcedPipe", "a|b\n", {{"a", "b"}}, Separateur('|')},
        CasCsv{"Windows1252WhenNotUtf8", "caf\xE9;\x80\x93\n", {{"café", "€“"}}},
        CasCsv{"Windows1252Forced", "\xC3\xA9\n", {{"Ã©"}}, Encodage(E::Windows1252)},
        CasCsv{"Utf8ForcedReplacesBadBytes", "caf\xE9\n", {{"caf\xEF\xBF\xBD"}}, Encodage(E::Utf8)},
        CasCsv{"Utf16LittleEndianWithMark",
               std::string("\xFF\xFE"
                           "a\0\t\0\xE9\0\n\0=\xD8\x00\xDE\t\0\"\0x\0\"\0",
                           22),
               {{"a", "é"}, {"\xF0\x9F\x98\x80", "x"}}},
        CasCsv{"Utf16BigEndianWithMark", std::string("\xFE\xFF\0a\0;\0b", 8), {{"a", "b"}}},
        CasCsv{"Utf16ForcedWithoutMark",
               std::string("a\0,\0b\0", 6),
               {{"a", "b"}},
               Encodage(E::Utf16)}),
    [](const auto& cas) { return std::string(cas.param.nom); });

// An empty line and a line holding one quoted empty field both read as one
// empty field, but only the first is an empty line: a table of "" lines
// has rows, a table of empty lines none.
TEST(CsvReader, EmptyLinesAreToldFromQuotedEmptyFields) {
    struct Cas {
        const char* texte;
        std::vector<bool> vides;
    };
    const Cas cas[] = {
        {"\n\n", {true, true}},
        {"\"\"\n\"\"\n", {false, false}},
        {"\"\"\r\n\r\n\"\"", {false, true, false}},
        {"\"\"", {false}},
        {"a\n\n,\n", {false, true, false}},
        // A record rewritten for its doubled quotes keeps its quoted fields.
        {"\"\"\"\"\n\"\"\n", {false, false}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        const CsvRecords records = Couper(c.texte);
        ASSERT_EQ(records.size(), c.vides.size());
        for (std::size_t r = 0; r < records.size(); ++r) {
            EXPECT_EQ(records.emptyLine(r), c.vides[r]) << r;
        }
    }
    EXPECT_EQ(Contenu(Couper("\"\"\n\"\"\n")), (Lignes{{""}, {""}}));
}

// UTF-8 with a few stray bytes stays UTF-8, each stray byte read as its
// Windows-1252 character and the first one's line named; mostly non-UTF-8
// bytes make the text Windows-1252.
TEST(CsvReader, EncodingFollowsTheBulkOfTheBytes) {
    struct Cas {
        const char* nom;
        std::string texte;
        Lignes attendu;
        std::string avertissement;
        OptionsCsv options = {};
    };
    const std::string ligne2 = "t.csv: line 2: bytes that are not UTF-8";
    const Cas cas[] = {
        {"BomMakesUtf8",
         "\xEF\xBB\xBF"
         "a\nna\xEFve\n",
         {{"a"}, {"naïve"}},
         ligne2},
        {"MoreSequencesThanStrays",
         "é,è\n\xE9,\x80\n\xC3\xA9,x\n",
         {{"é", "è"}, {"é", "€"}, {"é", "x"}},
         ligne2},
        {"AsManyStraysAsSequences", "é\n\xE9\n", {{"Ã©"}, {"é"}}, ""},
        {"NoSequenceAtAll", "caf\xE9\n", {{"café"}}, ""},
        {"CleanUtf8", "é\nè\n", {{"é"}, {"è"}}, ""},
        {"ForcedUtf8SaysNothing",
         "é,è\n\xE9\n",
         {{"é", "è"}, {"\xEF\xBF\xBD", ""}},
         "",
         Encodage(E::Utf8)},
        {"ForcedWindows1252PastTheMark",
         "\xEF\xBB\xBF"
         "a\xE9\n",
         {{"aé"}},
         "",
         Encodage(E::Windows1252)},
    };
    for (const Cas& c : cas) {
        const CsvRecords records = Couper(c.texte, c.options);
        EXPECT_EQ(Contenu(records), c.attendu) << c.nom;
        if (c.avertissement.empty()) {
            EXPECT_EQ(records.warning, "") << c.nom;
        } else {
            EXPECT_EQ(records.warning.rfind(c.avertissement, 0), 0U)
                << c.nom << ": " << records.warning;
        }
    }
}

TEST(CsvReader, MalformedQuotingNamesTheFileAndLine) {
    struct Cas {
        std::string texte;
        std::string message;
    };
    const Cas cas[] = {
        {"a\n\"open,b\nc\n", "t.csv: line 2: quoted field is not closed"},
        {"a\n\"x\"y,b\n", "t.csv: line 2: unexpected character after a closing quote"},
        {"\"two\nlines\"x\n", "t.csv: line 2: unexpected character after a closing quote"},
        {"a;b\n\"unterminated \"\" quote;c\n", "t.csv: line 2: quoted field is not closed"},
    };
    for (const auto& c : cas) {
        try {
            Couper(c.texte);
            ADD_FAILURE() << c.texte;
        } catch (const ErreurClasseur& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(CsvReader, RefusesBinaryDataSayingWhatItFound) {
    struct Cas {
        const char* nom;
        std::string octets;
        std::string probleme;
    };
    const Cas cas[] = {
        {"nul", std::string("ab,c\n\0\x01\x02", 8), "binary data"},
        {"utf16WithoutMark", std::string("a\0b\0\n\0", 6), "UTF-16 text without its byte-order"},
        {"pdf", "%PDF-1.4\n1 0 obj", "a PDF document"},
        {"gzip", "\x1F\x8B\x08", "a gzip-compressed file"},
        {"png", "\x89PNG\r\n\x1A\nxxxx", "a PNG image"},
        {"html", "\xEF\xBB\xBF\r\n<!DOCTYPE HTML>\n<html>", "an HTML page"},
        {"spreadsheetXml",
         "<?xml version=\"1.0\"?>\n<Workbook "
         "xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\">",
         "an XML Spreadsheet 2003 workbook"},
        {"otherXml", "<?xml version=\"1.0\"?><a/>", "an XML document"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        try {
            Couper(c.octets);
            ADD_FAILURE() << "read";
        } catch (const ErreurClasseur& e) {
            EXPECT_EQ(e.fichier(), "t.csv");
            EXPECT_NE(e.probleme().find(c.probleme), std::string::npos) << e.what();
        }
    }
}

// Records of 64 KiB and more switch the table of field ends to 32 bits; the
// fields before and after the switch still read right.
TEST(CsvReader, LongRecordsAndFields) {
    const std::string longue(70000, 'x');
    const std::string texte = "a,b\n" + longue + ",\"" + longue + "\"\"\"\nc,d\n";
    EXPECT_EQ(Contenu(Couper(texte)), (Lignes{{"a", "b"}, {longue, longue + "\""}, {"c", "d"}}));
}

// Random tables written the way CSV writers do (quotes only where needed)
// read back as they were, whatever the separator.
TEST(CsvReader, RandomTablesRoundTrip) {
    std::mt19937 alea(7);
    const std::vector<std::string> alphabet = {"a",  "b",  " ",  ",", ";", "\t",
                                               "\"", "\r", "\n", "é", "€", "x"};
    for (const char sep : {',', ';', '\t'}) {
        for (int essai = 0; essai < 40; ++essai) {
            const std::size_t lignes = 1 + alea() % 30;
            const std::size_t colonnes = 2 + alea() % 6;
            Lignes table(lignes);
            std::string texte;
            for (auto& ligne : table) {
                for (std::size_t c = 0; c < colonnes; ++c) {
                    std::string champ;
                    const std::size_t n = alea() % 5 == 0 ? 300 : alea() % 8;
                    for (std::size_t k = 0; k < n; ++k) {
                        champ += alphabet[alea() % alphabet.size()];
                    }
                    ligne.push_back(champ);
                    const bool quote =
                        champ.find_first_of(std::string("\"\r\n") + sep) != std::string::npos;
                    if (c > 0) {
                        texte += sep;
                    }
                    if (quote) {
                        texte += '"';
                        for (char ch : champ) {
                            texte += ch == '"' ? std::string("\"\"") : std::string(1, ch);
                        }
                        texte += '"';
                    } else {
                        texte += champ;
                    }
                }
                texte += alea() % 2 == 0 ? "\r\n" : "\n";
            }
            SCOPED_TRACE(texte);
            EXPECT_EQ(Contenu(Couper(texte, Separateur(sep))), table);
        }
    }
}

// Mostly unquoted records (the reader's quick walk) with now and then a
// quoted field (its careful one), ragged or not, lone CR, LF or CR LF breaks
// landing anywhere in the 64-byte blocks the walk reads, records past 256
// bytes and 64 KiB (wider field ends): every record reads back as written,
// and each text gives the same records whichever walk it starts with.
TEST(CsvReader, QuickAndCarefulWalksAgreeAcrossBlocksAndWidths) {
    std::mt19937 alea(23);
    const std::vector<std::string> sauts = {"\n", "\r\n", "\r"};
    for (int essai = 0; essai < 200; ++essai) {
        const std::string saut = sauts[static_cast<std::size_t>(essai) % sauts.size()];
        const bool inegales = essai % 4 != 0;
        const std::size_t colonnes = 1 + alea() % 7;
        Lignes table(1 + alea() % 40);
        std::string texte;
        for (auto& ligne : table) {
            const std::size_t champs = inegales ? 1 + alea() % colonnes : colonnes;
            for (std::size_t c = 0; c < champs; ++c) {
                const auto tirage = static_cast<unsigned>(alea() % 100);
                std::size_t n = alea() % 20;
                if (tirage < 4) {
                    n = 250 + alea() % 10;  // records about 256 bytes long
                } else if (tirage == 4 && essai % 20 == 0) {
                    n = 70000;
                }
                std::string champ(n, 'v');
                for (auto& ch : champ) {
                    ch = "abc d\"e"[alea() % 7];  // quotes inside unquoted fields are text
                }
                if (!champ.empty() && champ[0] == '"') {
                    champ[0] = 'q';
                }
                const bool citee = alea() % 25 == 0;
                if (citee) {
                    champ += ",\n\"";
                }
                ligne.push_back(champ);
                texte += c == 0 ? "" : ",";
                if (citee) {
                    texte += '"';
                    for (const char ch : champ) {
                        texte += ch == '"' ? std::string("\"\"") : std::string(1, ch);
                    }
                    texte += '"';
                } else {
                    texte += champ;
                }
            }
            // An empty line would be an empty record, not a record of "".
            if (ligne.size() == 1 && ligne[0].empty()) {
                ligne[0] = "z";
                texte += "z";
            }
            texte += saut;
        }
        std::size_t largeur = 1;
        for (const auto& ligne : table) {
            largeur = std::max(largeur, ligne.size());
        }
        for (auto& ligne : table) {
            ligne.resize(largeur);
        }
        SCOPED_TRACE(essai);
        const CsvRecords records = Couper(texte, Separateur(','));
        ASSERT_EQ(Contenu(records), table);
        for (std::size_t r = 0; r < records.size(); ++r) {
            EXPECT_EQ(records.field(r, largeur), "");
        }
        // Without its last break, and starting on a quoted record.
        texte.resize(texte.size() - saut.size());
        EXPECT_EQ(Contenu(Couper(texte, Separateur(','))), table);
        EXPECT_EQ(Contenu(Couper("\"k\"" + saut + texte, Separateur(','))).size(),
                  table.size() + 1);
    }
}

// The widest sheet bounds the fields of a record, whichever walk cuts it.
TEST(CsvReader, RecordsPastTheWidestSheetAreRefused) {
    const std::string large(16385 * 2 - 1, ',');
    for (const std::string& texte : {"a\nb\n" + large + "\n", "a\nb\n\"b\"" + large + "\n"}) {
        try {
            Couper(texte, Separateur(','));
            ADD_FAILURE() << "read";
        } catch (const ErreurClasseur& e) {
            EXPECT_EQ(std::string(e.what()),
                      "t.csv: line 3: more than 16,384 fields (the widest sheet a spreadsheet "
                      "holds)");
        }
    }
}

TEST(CsvReader, WorkbookOfOneSheetOfTexts) {
    const std::string texte = "nom;qté\n\"a;b\";3,5\n;\n\nz\n";
    const auto book = CsvReader::readMemory(reinterpret_cast<const std::uint8_t*>(texte.data()),
                                            texte.size(), "/tmp/stock.csv", {});
    ASSERT_EQ(book->worksheets.size(), 1u);
    EXPECT_EQ(book->worksheets[0].name, "stock");
    const SheetData& sheet = *book->worksheets[0].data;
    auto texteDe = [&](std::uint32_t r, std::uint32_t c) {
        const Valeur v = sheet.value(r, c, book->strings, book->date1904);
        return v.type == TypeValeur::Vide ? std::string("<empty>") : v.texte;
    };
    EXPECT_EQ(texteDe(0, 1), "qté");
    EXPECT_EQ(texteDe(1, 0), "a;b");
    EXPECT_EQ(texteDe(1, 1), "3,5");
    EXPECT_EQ(texteDe(2, 0), "<empty>");
    EXPECT_EQ(texteDe(4, 0), "z");
    EXPECT_EQ(sheet.cellCount(), 5u);
}

TEST(CsvReader, EmptyFileIsRefusedAsAWorkbook) {
    const std::uint8_t rien = 0;
    try {
        CsvReader::readMemory(&rien, 0, "vide.csv", {});
        ADD_FAILURE() << "read";
    } catch (const ErreurClasseur& e) {
        EXPECT_EQ(std::string(e.what()), "vide.csv: the file is empty");
    }
}

TEST(CsvReader, FilesAreMappedAndMissingOnesNamed) {
    const auto chemin = std::filesystem::temp_directory_path() / "velmora-csv-reader-test.csv";
    std::ofstream(chemin, std::ios::binary) << "a;\"b\"\"\"\n";
    CsvRecords records = CsvReader::cutFile(chemin.string(), {});
    std::filesystem::remove(chemin);
    EXPECT_EQ(Contenu(records), (Lignes{{"a", "b\""}}));
    EXPECT_THROW(CsvReader::cutFile("/nonexistent/x.csv", {}), ErreurClasseur);
    EXPECT_THROW(CsvReader::cutFile(TEST_DATA_DIR, {}), ErreurClasseur);
}

// Files opened while it lives are mapped, as the command line has them.
class FichiersProjetes {
public:
    FichiersProjetes() { FichierEnMemoire::projeterLesFichiers(true); }
    ~FichiersProjetes() { FichierEnMemoire::projeterLesFichiers(false); }
    FichiersProjetes(const FichiersProjetes&) = delete;
    FichiersProjetes& operator=(const FichiersProjetes&) = delete;
};

// Kilobytes of the mapping that holds `address` present in the process's
// memory; -1 when no mapping holds it.
long PresentsKo(const void* address) {
    std::ifstream smaps("/proc/self/smaps");
    const auto a = reinterpret_cast<std::uintptr_t>(address);
    bool dedans = false;
    for (std::string ligne; std::getline(smaps, ligne);) {
        unsigned long debut = 0;
        unsigned long fin = 0;
        char tiret = 0;
        std::istringstream mots(ligne);
        if (mots >> std::hex >> debut >> tiret >> fin && tiret == '-') {
            dedans = a >= debut && a < fin;
        } else if (dedans && ligne.rfind("Rss:", 0) == 0) {
            return std::stol(ligne.substr(4));
        }
    }
    return -1;
}

// A mapped file lets its pages go behind the scan and the cut, and reads
// the same as the same text in memory: a UTF-8 character across the scan's
// 8 MiB step stays UTF-8, quoted cells that need an unescaped copy keep it
// across the cut's 4 MiB steps, and the last cell ends at the file's last
// byte.
TEST(CsvReader, MappedFileLetsItsPagesGoAndReadsTheSame) {
    constexpr std::size_t kPas = std::size_t{8} << 20;
    std::string texte;
    for (int r = 0; texte.size() < kPas + (std::size_t{2} << 20); ++r) {
        const std::string debut = std::to_string(r) + ",";
        if (texte.size() < kPas - 200 && texte.size() + 300 > kPas) {
            // "é" from the step's last byte on.
            texte += debut + std::string(kPas - 1 - texte.size() - debut.size(), 'x') + "é\n";
            continue;
        }
        texte += debut + (r % 97 == 0 ? "\"q \"\"x\"\", y\"" : "alpha \"b\" charlie") + ",é,\r\n";
    }
    ASSERT_EQ(texte.substr(kPas - 1, 2), "é");
    texte += "last,tail";
    const auto chemin = std::filesystem::temp_directory_path() / "velmora-csv-mapped-test.csv";
    std::ofstream(chemin, std::ios::binary) << texte;
    const FichiersProjetes projetes;
    const CsvRecords records = CsvReader::cutFile(chemin.string(), {});
    std::filesystem::remove(chemin);
    ASSERT_TRUE(records.release);  // the text is the file's own bytes
    EXPECT_EQ(records.warning, "");
    EXPECT_EQ(records.textSize, texte.size());
    // Nearly all the file's pages are gone once cut.
    const long presents = PresentsKo(records.text);
    EXPECT_GE(presents, 0);
    EXPECT_LT(presents, 1024);
    const Lignes attendu = Contenu(Couper(texte));
    EXPECT_EQ(Contenu(records), attendu);
    EXPECT_EQ(records.field(records.size() - 1, 1), "tail");
    EXPECT_EQ(records.field(97, 1), "q \"x\", y");
    EXPECT_EQ(records.field(0, 2), "é");
    // Read whole, then let go again: the records still read the same.
    EXPECT_GT(PresentsKo(records.text), 4096);
    records.release(records.text, records.text + records.textSize);
    EXPECT_LT(PresentsKo(records.text), 1024);
    EXPECT_EQ(Contenu(records), attendu);
}

// Letting pages go never changes a file's bytes: a mapped file's are mapped
// again, a file read into memory of its own keeps its copy, and a range past
// either end of the file touches nothing outside.
TEST(FichierEnMemoire, LettingPagesGoKeepsTheBytes) {
    std::string texte(std::size_t{3} << 20, 0);
    for (std::size_t i = 0; i < texte.size(); ++i) {
        texte[i] = static_cast<char>('a' + i % 23);
    }
    const auto chemin = std::filesystem::temp_directory_path() / "velmora-pages-test.bin";
    std::ofstream(chemin, std::ios::binary) << texte;
    for (const bool projete : {false, true}) {
        SCOPED_TRACE(projete);
        FichierEnMemoire::projeterLesFichiers(projete);
        const FichierEnMemoire fichier(chemin.string());
        FichierEnMemoire::projeterLesFichiers(false);
        ASSERT_EQ(fichier.projete(), projete);
        const auto* d = reinterpret_cast<const char*>(fichier.data());
        const std::string voisin(1 << 16, 'v');
        for (const auto& [debut, fin] :
             {std::pair{d + 100, d + (1 << 20)}, std::pair{d - 8192, d + 8192},
              std::pair{d + texte.size() - 5000, d + texte.size() + 100000},
              std::pair{d, d + texte.size()}, std::pair{voisin.data(), voisin.data() + 65536}}) {
            fichier.relacher(debut, fin);
            ASSERT_EQ(std::string_view(d, fichier.size()), texte);
            ASSERT_EQ(voisin, std::string(1 << 16, 'v'));
        }
    }
    std::filesystem::remove(chemin);
}

}  // namespace
}  // namespace velmora
