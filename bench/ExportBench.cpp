// Export of a full-size final table (65,536 rows × 52 columns, 3% of the
// cells tinted) through ExporterTableauFinal, as .xls. Targets: 0.25 s a
// run and under 400 MB of peak resident memory (the "peak_rss_MB" counter,
// which includes the final table itself). The run includes the flush of the
// file to disk before it replaces the previous one; the writer starts the
// disk's writing as it goes, so little is left to wait for then. "CPU" is
// the calling thread's: with a core to spare, half the rows are read on a
// second thread.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <isa-l/igzip_lib.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ClasseurDeBanc.h"
#include "report/classeur/ExporterTableauFinal.h"
#include "workbook/xlsx/XlsxWriter.h"

namespace {

double PicMemoireMo() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

void BM_ExporterTableauFinal(benchmark::State& state) {
    const velmora::TableauFinal tableau = velmora::bench::TableauFinalDeBanc(52, 65536, 0.03);
    const auto dossier = std::filesystem::temp_directory_path() /
                         ("velmora-bench-export-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dossier);
    for (auto _ : state) {
        const auto issue = velmora::ExporterTableauFinal(tableau, dossier, "francais", {});
        benchmark::DoNotOptimize(issue);
    }
    state.counters["file_MB"] =
        static_cast<double>(std::filesystem::file_size(dossier / velmora::kNomFichierExport)) /
        (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = PicMemoireMo();
    std::filesystem::remove_all(dossier);
}
BENCHMARK(BM_ExporterTableauFinal)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same final table written as .xlsx by the command line's -o result.xlsx:
// the sheet's XML (about 190 MB) is made and summed for the CRC on a second
// thread while the calling thread deflates it with ISA-L. Target: under
// 0.5 s a run. Its floors are the two BM_DeflateSeul runs below: ISA-L alone
// on the same XML, and zlib's fastest level, the writer's deflater before.
void BM_EcrireTableauFinalXlsx(benchmark::State& state) {
    const velmora::TableauFinal tableau = velmora::bench::TableauFinalDeBanc(52, 65536, 0.03);
    const auto dossier = std::filesystem::temp_directory_path() /
                         ("velmora-bench-xlsx-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dossier);
    for (auto _ : state) {
        const auto bilan = velmora::EcrireTableauFinalXlsx(tableau, dossier / "r.xlsx");
        benchmark::DoNotOptimize(bilan);
    }
    state.counters["file_MB"] =
        static_cast<double>(std::filesystem::file_size(dossier / "r.xlsx")) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = PicMemoireMo();
    std::filesystem::remove_all(dossier);
}
BENCHMARK(BM_EcrireTableauFinalXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);

// The sheet's XML of the export above, read back from a file it wrote.
std::string XmlDeLaFeuille() {
    const velmora::TableauFinal tableau = velmora::bench::TableauFinalDeBanc(52, 65536, 0.03);
    const auto dossier = std::filesystem::temp_directory_path() /
                         ("velmora-bench-deflate-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dossier);
    velmora::EcrireTableauFinalXlsx(tableau, dossier / "r.xlsx");
    std::string xml;
    int erreur = 0;
    zip_t* zip = zip_open((dossier / "r.xlsx").c_str(), ZIP_RDONLY, &erreur);
    zip_stat_t st;
    zip_file_t* f = zip != nullptr && zip_stat(zip, "xl/worksheets/sheet1.xml", 0, &st) == 0
                        ? zip_fopen(zip, "xl/worksheets/sheet1.xml", 0)
                        : nullptr;
    if (f != nullptr) {
        xml.resize(st.size);
        if (zip_fread(f, xml.data(), st.size) != static_cast<zip_int64_t>(st.size)) {
            xml.clear();
        }
        zip_fclose(f);
    }
    if (zip != nullptr) {
        zip_discard(zip);
    }
    std::filesystem::remove_all(dossier);
    return xml;
}

// The export's floors: a deflater alone on the sheet's XML, fed in pieces
// of XlsxWriter::kPieceBytes into a raw stream with a 15-bit window, as the
// writer feeds it. ISA-L's level 1 is the writer's; zlib's level 1 (memory
// level 9, as libzip sets it) was, and is the peer.
void BM_DeflateSeulSurLeXmlDeLaFeuille_Zlib(benchmark::State& state) {
    std::string xml = XmlDeLaFeuille();
    if (xml.empty()) {
        state.SkipWithError("cannot read back the sheet's XML");
        return;
    }
    std::vector<unsigned char> sortie(xml.size());
    std::size_t compresse = 0;
    for (auto _ : state) {
        z_stream z{};
        deflateInit2(&z, 1, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY);
        z.next_out = sortie.data();
        z.avail_out = static_cast<uInt>(sortie.size());
        for (std::size_t debut = 0; debut < xml.size(); debut += velmora::XlsxWriter::kPieceBytes) {
            z.next_in = reinterpret_cast<Bytef*>(xml.data() + debut);
            z.avail_in =
                static_cast<uInt>(std::min(velmora::XlsxWriter::kPieceBytes, xml.size() - debut));
            deflate(&z, Z_NO_FLUSH);
        }
        deflate(&z, Z_FINISH);
        compresse = z.total_out;
        deflateEnd(&z);
    }
    state.counters["xml_MB"] = static_cast<double>(xml.size()) / (1024.0 * 1024.0);
    state.counters["file_MB"] = static_cast<double>(compresse) / (1024.0 * 1024.0);
}
BENCHMARK(BM_DeflateSeulSurLeXmlDeLaFeuille_Zlib)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DeflateSeulSurLeXmlDeLaFeuille_Isal(benchmark::State& state) {
    std::string xml = XmlDeLaFeuille();
    if (xml.empty()) {
        state.SkipWithError("cannot read back the sheet's XML");
        return;
    }
    std::vector<unsigned char> sortie(xml.size());
    std::vector<std::uint8_t> niveau(ISAL_DEF_LVL1_DEFAULT);
    std::size_t compresse = 0;
    for (auto _ : state) {
        isal_zstream z{};
        isal_deflate_init(&z);
        z.level = 1;
        z.level_buf = niveau.data();
        z.level_buf_size = static_cast<std::uint32_t>(niveau.size());
        z.next_out = sortie.data();
        z.avail_out = static_cast<std::uint32_t>(sortie.size());
        for (std::size_t debut = 0; debut < xml.size(); debut += velmora::XlsxWriter::kPieceBytes) {
            const std::size_t n = std::min(velmora::XlsxWriter::kPieceBytes, xml.size() - debut);
            z.next_in = reinterpret_cast<std::uint8_t*>(xml.data() + debut);
            z.avail_in = static_cast<std::uint32_t>(n);
            z.end_of_stream = debut + n == xml.size() ? 1 : 0;
            isal_deflate(&z);
        }
        compresse = z.total_out;
    }
    state.counters["xml_MB"] = static_cast<double>(xml.size()) / (1024.0 * 1024.0);
    state.counters["file_MB"] = static_cast<double>(compresse) / (1024.0 * 1024.0);
}
BENCHMARK(BM_DeflateSeulSurLeXmlDeLaFeuille_Isal)->Unit(benchmark::kMillisecond)->Iterations(3);

// Builds (once) the workbook the reader's benchmarks can load.
void BM_GrandClasseurEnCache(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmora::bench::GrandClasseurDeBanc(VELMORA_BENCH_CACHE_DIR));
    }
}
BENCHMARK(BM_GrandClasseurEnCache)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
