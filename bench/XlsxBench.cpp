// Reading .xlsx workbooks: a 65,000-row x 52-column sheet (3.4 million cells;
// targets: import into the grid under 1 s and 600 MB; a keyed velmora-compare
// of two such workbooks, whole process, under 0.7 s and 450 MB) and a
// 1,048,576-row x 20-column sheet (target: under 8 s). The large parts are
// inflated by ISA-L and cells in the usual form read in one step: of the
// comparison's processor time, inflating takes about a sixth, scanning the
// cells and shared strings a third, the hand-off into the grid a fifth.
// peak_rss_mb is the process's peak so far: run one benchmark per process
// (--benchmark_filter) to see each one's own, or run it under
// /usr/bin/time -v. BM_LibreOffice times LibreOffice's headless conversion of
// the same file to CSV when soffice is installed.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "compare/Table.h"
#include "import/ImporterFeuilleExcel.h"
#include "workbook/WorkbookReader.h"

namespace {

namespace fs = std::filesystem;

struct Size {
    int rows;
    int columns;
};
constexpr Size kSizes[] = {{65000, 52}, {1048576, 20}};

// Written once (about 5 s and 50 s) and kept in the build folder.
std::string workbook(std::int64_t which) {
    const Size size = kSizes[which];
    const fs::path dir = VELMORA_XLSX_BENCH_CACHE;
    const fs::path file =
        dir / ("xlsx_" + std::to_string(size.rows) + "x" + std::to_string(size.columns) + ".xlsx");
    if (!fs::exists(file)) {
        fs::create_directories(dir);
        const std::string command =
            "/usr/bin/python3 '" VELMORA_SOURCE_DIR "/bench/make_xlsx_bench.py' '" + file.string() +
            "' " + std::to_string(size.rows) + " " + std::to_string(size.columns);
        if (std::system(command.c_str()) != 0) {
            throw std::runtime_error("cannot write the benchmark workbook: " + command);
        }
    }
    return file.string();
}

double peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_XlsxRead(benchmark::State& state) {
    const std::string path = workbook(state.range(0));
    std::size_t cells = 0;
    for (auto _ : state) {
        const auto book = velmora::WorkbookReader::readFile(path);
        cells = book->worksheets.at(0).data->cellCount();
        benchmark::DoNotOptimize(book.get());
    }
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["peak_rss_mb"] = peakRssMb();
}
BENCHMARK(BM_XlsxRead)->Arg(0)->Arg(1)->ArgName("size")->Unit(benchmark::kMillisecond);

void BM_XlsxImport(benchmark::State& state) {
    const std::string path = workbook(state.range(0));
    velmora::OptionsImport options;
    velmora::ResultatImport result;
    for (auto _ : state) {
        velmora::Table grid;
        result = velmora::ImporterFeuilleExcel(grid, path, options);
        benchmark::DoNotOptimize(grid.cell(0, 0).data());
    }
    state.counters["rows"] = result.lignes;
    state.counters["columns"] = result.largeurFeuille;
    state.counters["peak_rss_mb"] = peakRssMb();
}
BENCHMARK(BM_XlsxImport)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("size")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The peer: LibreOffice's headless import of the same workbook (converted to
// CSV, the cheapest output). Skipped when soffice is not installed.
void BM_LibreOffice(benchmark::State& state) {
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) {
        state.SkipWithError("soffice is not installed");
        return;
    }
    const std::string path = workbook(state.range(0));
    const fs::path out = fs::temp_directory_path() / "velmora-bench-lo";
    fs::create_directories(out);
    const std::string command = "soffice -env:UserInstallation=file://" + out.string() +
                                "/profile --headless --convert-to csv --outdir '" + out.string() +
                                "' '" + path + "' >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("soffice failed");
            break;
        }
    }
    fs::remove_all(out);
}
BENCHMARK(BM_LibreOffice)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("size")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
