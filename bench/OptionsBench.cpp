// The keyed comparison of two tables of a header row and 65,000 rows by 52
// columns, without options (the plain driver) and with every comparison
// option on (columns by header, ignore case, ignore blanks, a numeric
// tolerance, plus the summary and duplicate-key passes). The target: the
// second within 1.5 times the first.
//
// The amendment changes about 1% of the cells outright and about 1% more in
// case, blanks or trailing zeros only, inserts 0.5% new rows and deletes
// 0.5%; one key in 500 is held twice.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "compare/ComparaisonOptions.h"
#include "compare/PiloteComparaison.h"

namespace {

using velmora::Table;

// Holds the two sides of one comparison; Donnees keeps one per size in its cache, so both
// benchmarks compare the very same tables.
struct Paire {
    Table maitre;
    Table amendement;
};

// Chooses the kind of value by column % 4: two words from kMots, a whole number below 100000, a
// decimal whose cents always run 10 to 99, or a date dd/mm/20yy with the day from 1 to 28. Every
// value draws from gen, so the data depends on the order of calls as well as on the seed.
std::string Valeur(std::mt19937& gen, int colonne) {
    auto alea = [&gen]() { return static_cast<unsigned>(gen()); };
    static const char* const kMots[] = {"alpha",   "bravo", "charlie", "delta", "echo",
                                        "foxtrot", "golf",  "hotel",   "india", "juliet"};
    char buf[32];
    switch (colonne % 4) {
        case 0:
            return std::string(kMots[alea() % 10]) + " " + kMots[alea() % 10];
        case 1:
            return std::to_string(alea() % 100000);
        case 2:
            std::snprintf(buf, sizeof buf, "%u.%02u", alea() % 10000, 10 + alea() % 90);
            return buf;
        default:
            std::snprintf(buf, sizeof buf, "%02u/%02u/20%02u", 1 + alea() % 28, 1 + alea() % 12,
                          alea() % 30);
            return buf;
    }
}

// A change that the options forgive: letter case, blanks, a trailing zero.
std::string Retouche(const std::string& texte, int colonne) {
    // Case 0 puts one blank before and two after and capitalises the first letter: t[1] is
    // texte[0], always a lowercase kMots letter here, so " alpha bravo" becomes " Alpha bravo  ".
    // Case 2 turns "12.34" into "12.340", the same number. Columns 1 and 3 only gain a leading
    // blank.
    switch (colonne % 4) {
        case 0: {
            std::string t = " " + texte + "  ";
            t[1] = static_cast<char>(t[1] - 'a' + 'A');
            return t;
        }
        case 2:
            return texte + "0";
        default:
            return " " + texte;
    }
}

// Builds a pair once per size and returns a reference into the map; std::map nodes never move, so
// earlier references stay valid when other sizes are added.
const Paire& Donnees(int lignes, int colonnes) {
    static std::map<std::pair<int, int>, Paire> cache;
    if (auto trouve = cache.find({lignes, colonnes}); trouve != cache.end()) {
        return trouve->second;
    }
    std::mt19937 alea(12345);
    // One row more than asked for: row 0 is the header "Col0", "Col1", …, which the
    // columns-by-header option reads.
    Table maitre(colonnes, lignes + 1);
    for (int c = 0; c < colonnes; ++c) {
        maitre.setCell(c, 0, "Col" + std::to_string(c));
    }
    for (int r = 1; r <= lignes; ++r) {
        // A row whose number is a multiple of 500 reuses the previous row's key, so rows 499 and
        // 500 both hold "K499": 130 such pairs at 65,000 rows.
        maitre.setCell(0, r, "K" + std::to_string(r % 500 == 0 ? r - 1 : r));
        for (int c = 1; c < colonnes; ++c) {
            maitre.setCell(c, r, Valeur(alea, c));
        }
    }
    // Starts with no rows and grows by appendRow; the reserve leaves room for the expected 0.5% of
    // inserted rows and more.
    Table amendement(colonnes, 0);
    amendement.reserveRows(lignes + lignes / 100);
    // The texts live in ligne and vues points into them; ligne is overwritten row after row, so
    // vues is refreshed before each appendRow.
    std::vector<std::string> ligne(static_cast<std::size_t>(colonnes));
    std::vector<std::string_view> vues(static_cast<std::size_t>(colonnes));
    int nouvelles = 0;
    for (int r = 0; r <= lignes; ++r) {
        // One draw per row, row 0 included, though the header is never deleted: below 5 of 1000
        // drops the row, 995 and above adds a new row after it.
        const auto tirage = alea() % 1000;
        if (r > 0 && tirage < 5) {
            continue;  // deleted row
        }
        for (int c = 0; c < colonnes; ++c) {
            auto& texte = ligne[static_cast<std::size_t>(c)];
            texte = std::string(maitre.cell(c, r));
            if (r > 0 && c > 0) {
                // Out of 200 draws per cell, 0 and 1 give a fresh value (1%) and 2 and 3 a
                // forgiven retouch (1%).
                const auto tirageCellule = alea() % 200;
                if (tirageCellule < 2) {
                    texte = Valeur(alea, c);
                } else if (tirageCellule < 4) {
                    texte = Retouche(texte, c);
                }
            }
            vues[static_cast<std::size_t>(c)] = texte;
        }
        amendement.appendRow(vues);
        if (r > 0 && tirage >= 995) {
            // Keys "N0", "N1", … can never match a master "K" key, so these rows can only count as
            // insertions.
            ligne[0] = "N" + std::to_string(nouvelles++);
            for (int c = 1; c < colonnes; ++c) {
                ligne[static_cast<std::size_t>(c)] = Valeur(alea, c);
            }
            for (int c = 0; c < colonnes; ++c) {
                vues[static_cast<std::size_t>(c)] = ligne[static_cast<std::size_t>(c)];
            }
            amendement.appendRow(vues);
        }
    }
    return cache
        .emplace(std::pair{lignes, colonnes}, Paire{std::move(maitre), std::move(amendement)})
        .first->second;
}

velmora::ModeComparaison ModeParCle() {
    velmora::ModeComparaison mode;
    mode.EntreeTableau = "Reference";
    mode.Ref1 = "0";
    return mode;
}

// Cells per iteration come from the arguments, 65,000 × 52 = 3,380,000, header not counted;
// kIsIterationInvariantRate multiplies by the iterations and divides by the time.
void Compter(benchmark::State& state) {
    const double cellules =
        static_cast<double>(state.range(0)) * static_cast<double>(state.range(1));
    state.counters["cells/s"] =
        benchmark::Counter(cellules, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ParCleSansOptions(benchmark::State& state) {
    const auto& d = Donnees(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const velmora::ModeComparaison mode = ModeParCle();
    for (auto _ : state) {
        // A new result and progress bar each iteration, so nothing carries over between runs.
        velmora::TableauFinal final;
        velmora::BarreProgression barre;
        velmora::ExecuterComparaison(mode, d.maitre, d.amendement, 0, true, final, barre);
        benchmark::DoNotOptimize(final.rowCount());
    }
    Compter(state);
}

void BM_ParCleToutesOptions(benchmark::State& state) {
    const auto& d = Donnees(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    velmora::ModeComparaison mode = ModeParCle();
    mode.Options.ColonnesParEnTete = true;
    mode.Options.IgnorerCasse = true;
    mode.Options.IgnorerBlancs = true;
    mode.Options.Tolerance = "0.001";
    std::size_t doublons = 0;
    for (auto _ : state) {
        velmora::TableauFinal final;
        velmora::BarreProgression barre;
        velmora::BilanComparaison bilan;
        velmora::ComparerAvecOptions(mode, d.maitre, d.amendement, 0, true, ',', final, barre,
                                     bilan);
        // Kept from the last iteration only, reported once after the loop.
        doublons = bilan.doublons1.size();
        benchmark::DoNotOptimize(final.rowCount());
    }
    state.counters["duplicate keys"] = static_cast<double>(doublons);
    Compter(state);
}

}  // namespace

BENCHMARK(BM_ParCleSansOptions)->Args({65000, 52})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParCleToutesOptions)->Args({65000, 52})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
