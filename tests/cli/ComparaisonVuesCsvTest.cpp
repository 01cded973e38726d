// The comparison of the command line's CSV tables, which shows the read text
// in place, tells equal rows by their bytes and lets the pages of mapped
// files go behind its walk: its final tables must be those of the same
// tables holding their own texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "cli/LectureCsv.h"
#include "compare/BilanComparaison.h"
#include "compare/ComparaisonOptions.h"
#include "compare/TableauFinal.h"
#include "workbook/FichierEnMemoire.h"

namespace velmora {
namespace {

// The same cells, held by the table itself.
Table Copie(const Table& t) {
    Table copie(t.columnCount(), t.rowCount());
    for (int r = 0; r < t.rowCount(); ++r) {
        for (int c = 0; c < t.columnCount(); ++c) {
            copie.setCell(c, r, t.cell(c, r));
        }
    }
    copie.setSelection(t.selection());
    return copie;
}

OptionsCsv Separateur(char c) {
    return OptionsCsv{c, OptionsCsv::Encodage::Utf8};
}

// Two rows known equal from their bytes must be: the cases where the bytes
// tell, and those where they must not (another separator, records unescaped
// into the arena, rows that may hold only empty cells, tables changed since).
TEST(LigneEgaleParOctets, OnlyEqualRecordsCutAlikeAreKnownEqual) {
    struct Cas {
        const char* nom;
        std::string texte1;
        std::string texte2;
        char sep2;
        bool attendu;  // row 0 of each
    };
    const Cas cas[] = {
        {"same bytes", "k,a,b\n", "k,a,b\n", ',', true},
        {"last record without a break", "k,a\nz\n", "k,a", ',', true},
        {"CR LF against LF", "k,\"x,y\"\r\n", "k,\"x,y\"\n", ',', true},
        {"a separator at the very end", "k,\n", "k,", ',', true},
        {"a quoted break", "\"l\nb\",c\n", "\"l\nb\",c\n", ',', true},
        {"another separator", "k;a\n", "k;a\n", ';', false},
        {"different bytes, same cells", "k,a\n", "k,\"a\"\n", ',', false},
        {"different bytes", "k,a\n", "k,b\n", ',', false},
        {"separators only", ",,\n", ",,\n", ',', false},
        {"empty quoted cells", "\"\",\"\"\n", "\"\",\"\"\n", ',', false},
        {"doubled quotes (unescaped copy)", "\"a\"\"b\",c\n", "\"a\"\"b\",c\n", ',', false},
        {"an empty record", "\n", "\n", ',', false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const Table t1 = LireCsv(c.texte1, "m.csv", Separateur(','));
        const Table t2 = LireCsv(c.texte2, "a.csv", Separateur(c.sep2));
        EXPECT_EQ(t1.sameNonEmptyRow(0, t2, 0), c.attendu);
        if (c.attendu) {
            for (int col = 0; col < std::max(t1.columnCount(), t2.columnCount()); ++col) {
                EXPECT_EQ(t1.cell(col, 0), t2.cell(col, 0)) << col;
            }
        }
        EXPECT_FALSE(t1.sameNonEmptyRow(-1, t2, 0));
        EXPECT_FALSE(t1.sameNonEmptyRow(0, t2, t2.rowCount()));
        EXPECT_FALSE(Copie(t1).sameNonEmptyRow(0, t2, 0));
        EXPECT_FALSE(t1.sameNonEmptyRow(0, Copie(t2), 0));
    }
    // A record unescaped into the arena may spell another record's bytes.
    const Table unChamp = LireCsv("\"x\"\",\"\"y\"\n", "m.csv", Separateur(','));
    const Table deuxChamps = LireCsv("\"x\",\"y\"\n", "a.csv", Separateur(','));
    EXPECT_FALSE(unChamp.sameNonEmptyRow(0, deuxChamps, 0));
    EXPECT_FALSE(deuxChamps.sameNonEmptyRow(0, unChamp, 0));
}

// What a comparison gives, to be compared whole.
struct Resultat {
    std::string erreur;
    std::vector<std::string> textes;
    std::vector<int> couleurs;
    std::vector<std::pair<int, int>> paires;
    std::vector<int> seuls1;
    std::vector<int> seuls2;
    long long ajoutees = 0;
    long long modifiees = 0;
    long long effacees = 0;

    friend bool operator==(const Resultat&, const Resultat&) = default;
};

// `suivie`: the bar calls back, which keeps the comparison on one thread.
Resultat Comparer(const ModeComparaison& mode, const Table& t1, const Table& t2, int typeTri,
                  bool afficheSupprime, bool suivie = false) {
    Resultat r;
    TableauFinal final(TableauFinal::Textes::Vues);
    BarreProgression barre;
    if (suivie) {
        barre.rafraichir = [](const BarreProgression&) {};
    }
    BilanComparaison bilan;
    try {
        ComparerAvecOptions(mode, t1, t2, typeTri, afficheSupprime, '.', final, barre, bilan);
    } catch (const std::exception& e) {
        r.erreur = e.what();
        return r;
    }
    for (int l = 0; l < final.rowCount(); ++l) {
        for (int c = 0; c < final.columnCount(); ++c) {
            r.textes.emplace_back(final.texte(c, l));
            r.couleurs.push_back(static_cast<int>(final.couleur(c, l)));
        }
        r.textes.emplace_back("|");
    }
    r.paires = bilan.appariement.paires;
    r.seuls1 = bilan.appariement.seulsMaitre;
    r.seuls2 = bilan.appariement.seulsAmendement;
    r.ajoutees = bilan.resume.cellulesAjoutees;
    r.modifiees = bilan.resume.cellulesModifiees;
    r.effacees = bilan.resume.cellulesEffacees;
    return r;
}

// CSV fields as written, several spelling the same cell.
const std::vector<std::string> kChamps = {
    "",  "",  "a",    "A",         "\"a\"", "b",        "\"x,y\"", "\"x;y\"",
    "1", "é", "\"\"", "\"q\"\"\"", "k1",    "\"l\nb\"", "K1",      "a  b",
};

std::string Enregistrement(std::mt19937& alea, int largeur, char sep) {
    std::string r;
    const int champs = 1 + static_cast<int>(alea() % static_cast<unsigned>(largeur));
    for (int c = 0; c < champs; ++c) {
        r += c == 0 ? "" : std::string(1, sep);
        r += kChamps[alea() % kChamps.size()];
    }
    return r;
}

// Random CSV pairs whose amendment mostly repeats the master's records byte
// for byte: the views give the final table and the counts of the same tables
// holding their own texts, whatever the scopes, widths, separators, keys and
// options.
TEST(ComparaisonVuesCsv, RandomPairsMatchTablesHoldingTheirTexts) {
    std::mt19937 alea(2412);
    for (int n = 0; n < 3000; ++n) {
        const int largeur = 1 + static_cast<int>(alea() % 4);
        const char sep2 = alea() % 8 == 0 ? ';' : ',';
        const std::string fin = alea() % 2 == 0 ? "\n" : "\r\n";
        std::vector<std::string> maitre;
        for (int r = static_cast<int>(alea() % 12); r > 0; --r) {
            maitre.push_back(Enregistrement(alea, largeur, ','));
        }
        std::string texte1;
        for (const std::string& e : maitre) {
            texte1 += e + fin;
        }
        std::string texte2;
        for (int r = static_cast<int>(alea() % 12); r > 0; --r) {
            const bool repris = !maitre.empty() && alea() % 4 != 0;
            std::string e = repris ? maitre[alea() % maitre.size()]
                                   : Enregistrement(alea, 1 + static_cast<int>(alea() % 4), sep2);
            if (repris && sep2 != ',') {
                std::replace(e.begin(), e.end(), ',', sep2);
            }
            texte2 += e + (r > 1 || alea() % 2 == 0 ? fin : "");
        }
        const Table v1 = LireCsv(texte1, "m.csv", Separateur(','));
        Table v2 = LireCsv(texte2, "a.csv", Separateur(sep2));
        const int typeTri = alea() % 5 == 0 ? 1 : 0;
        Table s1 = v1;
        if (typeTri == 1) {
            s1.setSelection({static_cast<int>(alea() % 2), 0, static_cast<int>(alea() % 4),
                             static_cast<int>(alea() % 12)});
            v2.setSelection({0, static_cast<int>(alea() % 2), static_cast<int>(alea() % 4), 20});
        }
        ModeComparaison mode;
        mode.EntreeTableau = alea() % 6 == 0 ? "Identique" : "Reference";
        mode.Ref1 = alea() % 4 == 0 ? "1" : "0";
        mode.Ref2 = alea() % 6 == 0 ? "2" : "NULL";
        mode.AncienNumLigne = alea() % 2 == 0 ? "Oui" : "Non";
        mode.Options.IgnorerCasse = alea() % 4 == 0;
        mode.Options.IgnorerBlancs = alea() % 6 == 0;
        mode.Options.ColonnesIgnorees = alea() % 6 == 0 ? "C" : "";
        const bool afficheSupprime = alea() % 2 == 0;
        const std::string cas = "case " + std::to_string(n) + ":\n" + texte1 + "--\n" + texte2;
        const Resultat attendu = Comparer(mode, Copie(s1), Copie(v2), typeTri, afficheSupprime);
        ASSERT_EQ(Comparer(mode, s1, v2, typeTri, afficheSupprime), attendu) << cas;
    }
}

// Mapped inputs past several stretches of the walk and enough rows for two
// threads: table 2 in table 1's order, then shuffled by blocks, then wholly,
// so that table 1's pages are let go behind the walk, or kept, or let go and
// read again; paired by key and by position. The final table, read after the
// walk, and the pairing are those of tables holding their own texts compared
// on one thread.
TEST(ComparaisonVuesCsv, MappedInputsLetGoBehindTheWalkReadTheSame) {
    constexpr int kLignes = 70000;
    std::vector<std::string> lignes;
    for (int r = 0; r < kLignes; ++r) {
        lignes.push_back("K" + std::to_string(r) + ",alpha " + std::to_string(r % 977) + "," +
                         (r % 101 == 0 ? "\"q \"\"x\"\"\"" : "bravo") + "," +
                         std::to_string(r * 7 % 1000));
    }
    const auto dossier = std::filesystem::temp_directory_path() / "velmora-vues-csv-test";
    std::filesystem::create_directories(dossier);
    const auto ecrire = [&](const std::string& nom, const std::vector<std::string>& l) {
        std::string texte;
        for (const std::string& e : l) {
            texte += e + "\r\n";
        }
        std::ofstream(dossier / nom, std::ios::binary) << texte;
        return texte;
    };
    const std::string texte1 = ecrire("m.csv", lignes);
    std::mt19937 alea(7);
    for (const int ordre : {0, 1, 2}) {
        SCOPED_TRACE(ordre);
        std::vector<std::string> amendement;
        for (int r = 0; r < kLignes; ++r) {
            if (r % 211 == 0) {
                continue;  // erased
            }
            std::string e = lignes[static_cast<std::size_t>(r)];
            if (r % 37 == 0) {
                e += "x";  // modified
            }
            amendement.push_back(e);
            if (r % 503 == 0) {
                amendement.push_back("N" + std::to_string(r) + ",new,,");
            }
        }
        if (ordre == 1) {
            for (std::size_t b = 0; b + 5000 <= amendement.size(); b += 5000) {
                std::shuffle(amendement.begin() + static_cast<std::ptrdiff_t>(b),
                             amendement.begin() + static_cast<std::ptrdiff_t>(b + 5000), alea);
            }
        } else if (ordre == 2) {
            std::shuffle(amendement.begin(), amendement.end(), alea);
        }
        const std::string texte2 = ecrire("a.csv", amendement);
        FichierEnMemoire::projeterLesFichiers(true);
        const Table m = LireFichierCsv((dossier / "m.csv").string());
        const Table a = LireFichierCsv((dossier / "a.csv").string());
        FichierEnMemoire::projeterLesFichiers(false);
        const Table copie1 = Copie(LireCsv(texte1, "m.csv"));
        const Table copie2 = Copie(LireCsv(texte2, "a.csv"));
        for (const char* entree : {"Reference", "Identique"}) {
            SCOPED_TRACE(entree);
            ModeComparaison mode;
            mode.EntreeTableau = entree;
            mode.Ref1 = "0";
            const Resultat attendu = Comparer(mode, copie1, copie2, 0, true, true);
            EXPECT_EQ(Comparer(mode, m, a, 0, true), attendu);
            EXPECT_EQ(Comparer(mode, m, a, 0, false), Comparer(mode, m, a, 0, false, true));
            EXPECT_GT(attendu.modifiees, 0);
        }
    }
    std::filesystem::remove_all(dossier);
}

}  // namespace
}  // namespace velmora
