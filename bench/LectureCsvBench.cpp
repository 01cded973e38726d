// Times the command line's reading of a pair of CSV tables (the input side of
// `velmora-compare -q --keys A`): both files mapped and cut into tables on
// two threads, the cells left in the mapped text. Also one file alone, with
// every cell touched once, and the resident memory the pair's tables hold
// (counter "tables_MB": what the two tables add to the process, mapped text
// included; "bytes_per_cell": the same without the text).
//
// The data: a unique key in column A, then short texts, whole numbers,
// decimals and dates, written once into the build's bench cache.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <string>

#include "cli/LectureCsv.h"
#include "workbook/WorkbookReader.h"

namespace {

namespace fs = std::filesystem;
using velmora::Table;

std::string Valeur(std::mt19937& gen, int colonne) {
    static const char* const kMots[] = {"alpha",   "bravo", "charlie", "delta", "echo",
                                        "foxtrot", "golf",  "hotel",   "india", "juliet"};
    auto alea = [&gen]() { return static_cast<unsigned>(gen()); };
    char buf[48];
    switch (colonne % 4) {
        case 0:
            std::snprintf(buf, sizeof buf, "%s %s", kMots[alea() % 10], kMots[alea() % 10]);
            break;
        case 1:
            std::snprintf(buf, sizeof buf, "%u", alea() % 100000);
            break;
        case 2:
            std::snprintf(buf, sizeof buf, "%u.%02u", alea() % 10000, alea() % 100);
            break;
        default:
            std::snprintf(buf, sizeof buf, "%02u/%02u/20%02u", 1 + alea() % 28, 1 + alea() % 12,
                          alea() % 30);
            break;
    }
    return buf;
}

// The master, or the amendment: about 1% of the cells changed, 0.5% of the
// rows deleted and 0.5% inserted.
fs::path Fichier(int lignes, int colonnes, bool amendement) {
    const fs::path dossier = VELMORA_CSV_BENCH_CACHE;
    fs::create_directories(dossier);
    const fs::path p = dossier / ((amendement ? "csv-amendment-" : "csv-master-") +
                                  std::to_string(lignes) + "x" + std::to_string(colonnes) + ".csv");
    if (fs::exists(p)) {
        return p;
    }
    std::mt19937 alea(12345);
    std::mt19937 modif(777);
    std::ofstream out(p.string() + ".part", std::ios::binary);
    std::string ligne;
    for (int r = 0; r < lignes; ++r) {
        ligne = "K" + std::to_string(r);
        for (int c = 1; c < colonnes; ++c) {
            std::string v = Valeur(alea, c);
            if (amendement && modif() % 100 == 0) {
                v = Valeur(modif, c);
            }
            ligne += ',';
            ligne += v;
        }
        const auto tirage = static_cast<unsigned>(modif() % 1000);
        if (amendement && tirage < 5) {
            continue;
        }
        out << ligne << "\r\n";
        if (amendement && tirage >= 995) {
            out << "N" << r;
            for (int c = 1; c < colonnes; ++c) {
                out << ',' << Valeur(modif, c);
            }
            out << "\r\n";
        }
    }
    out.close();
    fs::rename(p.string() + ".part", p);
    return p;
}

long ResidentKio() {
    std::ifstream in("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    in >> pages >> resident;
    return resident * 4;
}

void BM_LirePaireCsv(benchmark::State& state) {
    const int lignes = static_cast<int>(state.range(0));
    const int colonnes = static_cast<int>(state.range(1));
    const std::string maitre = Fichier(lignes, colonnes, false).string();
    const std::string amendement = Fichier(lignes, colonnes, true).string();
    double tablesMo = 0;
    double octetsParCellule = 0;
    for (auto _ : state) {
        const long avant = ResidentKio();
        auto t2 =
            std::async(std::launch::async, [&] { return velmora::LireFichierCsv(amendement); });
        Table t1 = velmora::LireFichierCsv(maitre);
        Table t = t2.get();
        state.PauseTiming();
        // Touch every cell, as a comparison does, so the mapped text counts.
        std::size_t octets = 0;
        for (const Table* table : {&t1, &t}) {
            for (int r = 0; r < table->rowCount(); ++r) {
                for (int c = 0; c < table->columnCount(); ++c) {
                    octets += table->cell(c, r).size();
                }
            }
        }
        benchmark::DoNotOptimize(octets);
        tablesMo = static_cast<double>(ResidentKio() - avant) / 1024.0;
        const double texteMo =
            static_cast<double>(fs::file_size(maitre) + fs::file_size(amendement)) / 1048576.0;
        const double cellules = static_cast<double>(t1.rowCount()) * t1.columnCount() +
                                static_cast<double>(t.rowCount()) * t.columnCount();
        octetsParCellule = (tablesMo - texteMo) * 1048576.0 / cellules;
        state.ResumeTiming();
    }
    state.counters["tables_MB"] = tablesMo;
    state.counters["bytes_per_cell"] = octetsParCellule;
    state.counters["input_MB"] =
        static_cast<double>(fs::file_size(maitre) + fs::file_size(amendement)) / 1048576.0;
}

void BM_LireUnCsv(benchmark::State& state) {
    const std::string maitre =
        Fichier(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false).string();
    for (auto _ : state) {
        Table t = velmora::LireFichierCsv(maitre);
        benchmark::DoNotOptimize(t.rowCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fs::file_size(maitre)));
}

// The windows' road: the file read as a workbook of one sheet of texts.
void BM_ClasseurCsv(benchmark::State& state) {
    const std::string maitre =
        Fichier(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false).string();
    for (auto _ : state) {
        const auto classeur = velmora::WorkbookReader::readFile(maitre);
        benchmark::DoNotOptimize(classeur->worksheets.front().data->cellCount());
    }
}

}  // namespace

BENCHMARK(BM_ClasseurCsv)->Args({65000, 52})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LirePaireCsv)
    ->Args({10000, 20})
    ->Args({65000, 52})
    ->Args({1000000, 20})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_LireUnCsv)
    ->Args({65000, 52})
    ->Args({1000000, 20})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

BENCHMARK_MAIN();
