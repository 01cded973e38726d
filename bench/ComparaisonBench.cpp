// Times both comparisons on synthetic tables, and the whole command-line run
// on CSV files of the same data (reading, comparing and writing timed
// separately, with the child's peak memory).
//
// The tables: a unique key in column A, then short texts, whole numbers,
// decimals and dates as text; the amendment changes about 1% of the cells,
// inserts 0.5% new rows and deletes 0.5% of the rows.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "cli/LectureCsv.h"
#include "compare/PiloteComparaison.h"
#include "report/EcritureCsv.h"
#include "report/EcritureJson.h"
#include "report/FichierAtomique.h"

namespace {

using velmora::Table;
namespace fs = std::filesystem;

// One master table and its amendment, built once per size by Donnees and shared by every benchmark
// of that size.
struct Paire {
    Table maitre;
    Table amendement;
};

// The text's kind follows the column index modulo 4: two words, a whole number below 100,000, a
// decimal with two places, or a date dd/mm/20yy with day 1 to 28. Column 5, for example, gets a
// whole number. Each call draws from the caller's generator, so the order of calls fixes the
// values.
std::string Valeur(std::mt19937& gen, int colonne) {
    auto alea = [&gen]() { return static_cast<unsigned>(gen()); };
    static const char* const kMots[] = {"alpha",   "bravo", "charlie", "delta", "echo",
                                        "foxtrot", "golf",  "hotel",   "india", "juliet"};
    switch (colonne % 4) {
        case 0:
            return std::string(kMots[alea() % 10]) + " " + kMots[alea() % 10];
        case 1:
            return std::to_string(alea() % 100000);
        case 2: {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%u.%02u", alea() % 10000, alea() % 100);
            return buf;
        }
        default: {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%02u/%02u/20%02u", 1 + alea() % 28, 1 + alea() % 12,
                          alea() % 30);
            return buf;
        }
    }
}

// The reference stays valid for the process's life, because std::map never moves its nodes when
// later sizes are inserted.
const Paire& Donnees(int lignes, int colonnes) {
    static std::map<std::pair<int, int>, Paire> cache;
    auto trouve = cache.find({lignes, colonnes});
    if (trouve != cache.end()) {
        return trouve->second;
    }
    // A fixed seed makes each size's data the same from run to run.
    std::mt19937 alea(12345);
    Table maitre(colonnes, lignes);
    for (int r = 0; r < lignes; ++r) {
        maitre.setCell(0, r, "K" + std::to_string(r));
        for (int c = 1; c < colonnes; ++c) {
            maitre.setCell(c, r, Valeur(alea, c));
        }
    }
    // The amendment grows row by row; the reserve covers the master's rows plus one percent for
    // the inserted ones.
    Table amendement(colonnes, 0);
    amendement.reserveRows(lignes + lignes / 100);
    std::vector<std::string> ligne(static_cast<std::size_t>(colonnes));
    std::vector<std::string_view> vues(static_cast<std::size_t>(colonnes));
    int nouvelles = 0;
    for (int r = 0; r < lignes; ++r) {
        // One draw per master row decides its fate: 0 to 4 of 1,000 drops it, 995 to 999 keeps it
        // and adds a new row after it, the rest keep it. With 10,000 rows, about 50 go and 50
        // come.
        const auto tirage = alea() % 1000;
        if (tirage < 5) {
            continue;  // deleted row
        }
        for (int c = 0; c < colonnes; ++c) {
            ligne[static_cast<std::size_t>(c)] = std::string(maitre.cell(c, r));
            // Column 0 keeps its key; each other cell is redrawn with a 1 in 100 chance, and the
            // new value may equal the old one.
            if (c > 0 && alea() % 100 == 0) {
                ligne[static_cast<std::size_t>(c)] = Valeur(alea, c);
            }
            // vues points into ligne, which is overwritten for the next row.
            vues[static_cast<std::size_t>(c)] = ligne[static_cast<std::size_t>(c)];
        }
        amendement.appendRow(vues);
        if (tirage >= 995) {  // inserted row after this one
            // New keys N0, N1 … can never equal a master key, which always starts with K.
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

// Each iteration compares the cached pair into a fresh final table and progress bar. With
// parReferences the mode is the one BM_LigneCommandeCsv times in-process. The cells/s counter is
// the master's rows times columns divided by the time of one iteration.
void Comparer(benchmark::State& state, bool parReferences) {
    const auto& d = Donnees(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    velmora::ModeComparaison mode;
    if (parReferences) {
        mode.EntreeTableau = "Reference";
        mode.Ref1 = "0";
    }
    for (auto _ : state) {
        velmora::TableauFinal final(velmora::TableauFinal::Textes::Vues);
        velmora::BarreProgression barre;
        velmora::ExecuterComparaison(mode, d.maitre, d.amendement, 0, true, final, barre);
        benchmark::DoNotOptimize(final.rowCount());
    }
    const double cellules =
        static_cast<double>(state.range(0)) * static_cast<double>(state.range(1));
    state.counters["cells/s"] =
        benchmark::Counter(cellules, benchmark::Counter::kIsIterationInvariantRate);
}

// Compares the same differing pair as BM_ComparerParReferences, with the default mode.
void BM_ComparerTableauxIdentiques(benchmark::State& state) {
    Comparer(state, false);
}
void BM_ComparerParReferences(benchmark::State& state) {
    Comparer(state, true);
}

// EcrireCsv writes a TableauFinal, so the cells are copied into one first. Files persist in the
// shared folder between runs and are written only when absent, so the name must carry the size.
fs::path FichierCsv(const Table& t, const std::string& nom) {
    const fs::path dossier = fs::temp_directory_path() / "velmora-bench";
    fs::create_directories(dossier);
    const fs::path p = dossier / nom;
    if (!fs::exists(p)) {
        velmora::TableauFinal f;
        f.resize(t.columnCount(), t.rowCount());
        for (int r = 0; r < t.rowCount(); ++r) {
            for (int c = 0; c < t.columnCount(); ++c) {
                f.setTexte(c, r, t.cell(c, r));
            }
        }
        velmora::EcrireFichierAtomique(p, [&](std::ostream& o) { velmora::EcrireCsv(o, f); });
    }
    return p;
}

double Secondes(std::chrono::steady_clock::time_point debut) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

// The whole command-line run in a child process, for its peak memory, then
// the same three phases in this process, for the split of the time.
void BM_LigneCommandeCsv(benchmark::State& state) {
    const int lignes = static_cast<int>(state.range(0));
    const int colonnes = static_cast<int>(state.range(1));
    const auto& d = Donnees(lignes, colonnes);
    const std::string suffixe = std::to_string(lignes) + "x" + std::to_string(colonnes);
    const fs::path maitre = FichierCsv(d.maitre, "master-" + suffixe + ".csv");
    const fs::path amendement = FichierCsv(d.amendement, "amendment-" + suffixe + ".csv");
    // Every iteration and size writes the same result file.
    const fs::path sortie = fs::temp_directory_path() / "velmora-bench" / "result.json";

    // These hold the last iteration's figures, not an average.
    double pic = 0, lecture = 0, comparaison = 0, ecriture = 0;
    for (auto _ : state) {
        // The child's peak is read by a small Python parent: a child of this
        // process would count this process's tables in its own peak.
        const std::string commande =
            "/usr/bin/python3 -c 'import resource,subprocess,sys;"
            "r=subprocess.run(sys.argv[1:]);"
            "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss);"
            "sys.exit(r.returncode)' " VELMORA_COMPARE_EXE " --keys A --keep-erased -o '" +
            sortie.string() + "' '" + maitre.string() + "' '" + amendement.string() + "'";
        FILE* tube = popen(commande.c_str(), "r");
        long kio = 0;
        // fscanf takes the first whole number on the pipe, which the Python parent prints as
        // ru_maxrss, in KiB on Linux.
        const bool lu = tube && std::fscanf(tube, "%ld", &kio) == 1;
        const int statut = tube ? pclose(tube) : -1;
        // Exit statuses 0 and 1 both pass; a status above 1, a signal or no number read skips the
        // benchmark.
        if (!lu || !WIFEXITED(statut) || WEXITSTATUS(statut) > 1) {
            state.SkipWithError("velmora-compare failed");
            break;
        }
        pic = static_cast<double>(kio) / 1024.0;

        // Only the child run is in the benchmark's time; the in-process read, compare and JSON
        // write are excluded and timed by hand for the three counters.
        state.PauseTiming();
        auto debut = std::chrono::steady_clock::now();
        Table t1 = velmora::LireFichierCsv(maitre);
        Table t2 = velmora::LireFichierCsv(amendement);
        lecture = Secondes(debut);
        debut = std::chrono::steady_clock::now();
        velmora::ModeComparaison mode;
        mode.EntreeTableau = "Reference";
        mode.Ref1 = "0";
        velmora::TableauFinal final(velmora::TableauFinal::Textes::Vues);
        velmora::BarreProgression barre;
        velmora::ExecuterComparaison(mode, t1, t2, 0, true, final, barre);
        comparaison = Secondes(debut);
        debut = std::chrono::steady_clock::now();
        velmora::EcrireFichierAtomique(sortie,
                                       [&](std::ostream& o) { velmora::EcrireJson(o, final); });
        ecriture = Secondes(debut);
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = pic;
    state.counters["read_s"] = lecture;
    state.counters["compare_s"] = comparaison;
    state.counters["write_s"] = ecriture;
}

}  // namespace

// Each size runs for at least one second of measured time; the 1,000,000 × 20 pair is generated
// once and shared through the cache.
BENCHMARK(BM_ComparerTableauxIdentiques)
    ->Args({10000, 20})
    ->Args({65536, 52})
    ->Args({1000000, 20})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK(BM_ComparerParReferences)
    ->Args({10000, 20})
    ->Args({65536, 52})
    ->Args({1000000, 20})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
// Two iterations only, each spawning the whole command-line run and then repeating its phases
// in-process.
BENCHMARK(BM_LigneCommandeCsv)
    ->Args({10000, 20})
    ->Args({65536, 52})
    ->Args({1000000, 20})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

BENCHMARK_MAIN();
