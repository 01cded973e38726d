// Reading and importing a 65,000-row x 52-column .ods workbook (3.4 million
// cells, about 500 MB of content XML), written here on first use. Targets:
// import into the grid under 3 s and under 600 MB; a keyed velmora-compare of
// two such workbooks, whole process, under 1 s. content.xml is inflated by
// ISA-L on a second thread while the first scans it; a cell in the form
// LibreOffice writes (<table:table-cell a="v" ...><text:p>text</text:p>
// </table:table-cell>) is read in one step, any other event by event, and a
// table's cell array is sized once from its first rows. What is left goes
// into that one-step scan, the cells' values (numbers, dates, the string
// pool), inflating, and the import's conversion of values to texts.
// bench/ods_figures.sh runs one benchmark per process under /usr/bin/time -v
// for the peak memory and times LibreOffice's import of the same file beside
// it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "compare/Table.h"
#include "import/ImporterFeuilleExcel.h"
#include "workbook/WorkbookReader.h"

namespace {

constexpr int kRows = 65000;
constexpr int kColumns = 52;

// One cell as LibreOffice writes it: numbers, texts and every 13th column a date.
void writeCell(std::string& out, int row, int column) {
    if (column % 13 == 12) {
        out += R"(<table:table-cell table:style-name="ce2" office:value-type="date" )"
               R"(office:date-value="2024-03-)";
        out += std::to_string(10 + row % 19);
        out += R"(" calcext:value-type="date"><text:p>)";
        out += std::to_string(10 + row % 19);
        out += "/03/2024</text:p></table:table-cell>";
    } else if (column % 2 == 0) {
        const std::string v = std::to_string(row * kColumns + column) + ".25";
        out +=
            R"(<table:table-cell table:style-name="ce1" office:value-type="float" office:value=")";
        out += v;
        out += R"(" calcext:value-type="float"><text:p>)";
        out += v;
        out += "</text:p></table:table-cell>";
    } else {
        out +=
            R"(<table:table-cell office:value-type="string" calcext:value-type="string"><text:p>)";
        out += "Texte ";
        out += std::to_string(row);
        out += '-';
        out += std::to_string(column);
        out += "</text:p></table:table-cell>";
    }
}

void writeContent(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << R"(<?xml version="1.0" encoding="UTF-8"?>)"
        << R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
        << R"(xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" )"
        << R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" )"
        << R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
        << R"(xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" )"
        << R"(xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0" )"
        << R"(office:version="1.3"><office:automatic-styles>)"
        << R"(<number:date-style style:name="N37"><number:day/><number:text>/</number:text>)"
        << R"(<number:month/><number:text>/</number:text><number:year/></number:date-style>)"
        << R"(<style:style style:name="ce1" style:family="table-cell" style:parent-style-name="Default"/>)"
        << R"(<style:style style:name="ce2" style:family="table-cell" style:data-style-name="N37"/>)"
        << R"(</office:automatic-styles><office:body><office:spreadsheet>)"
        << R"(<table:table table:name="Feuille1"><table:table-column table:number-columns-repeated="52"/>)";
    std::string row;
    for (int r = 0; r < kRows; ++r) {
        row = "<table:table-row table:style-name=\"ro1\">";
        for (int c = 0; c < kColumns; ++c) {
            writeCell(row, r, c);
        }
        row += "<table:table-cell table:number-columns-repeated=\"16332\"/></table:table-row>";
        out << row;
    }
    out << R"(<table:table-row table:number-rows-repeated="983576"><table:table-cell )"
        << R"(table:number-columns-repeated="16384"/></table:table-row>)"
        << "</table:table></office:spreadsheet></office:body></office:document-content>";
}

const std::string& bigOds() {
    static const std::string path = [] {
        const std::filesystem::path dir = VELMORA_IMPORT_BENCH_CACHE;
        const std::filesystem::path file = dir / "ods_65000x52.ods";
        if (std::filesystem::exists(file)) {
            return file.string();
        }
        std::filesystem::create_directories(dir);
        const std::string content = (dir / "content.xml.tmp").string();
        writeContent(content);
        const std::string partial = file.string() + ".part";
        int err = 0;
        zip_t* z = zip_open(partial.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        static const char kMimetype[] = "application/vnd.oasis.opendocument.spreadsheet";
        // LibreOffice refuses a package without its manifest.
        static const char kManifest[] =
            R"(<?xml version="1.0" encoding="UTF-8"?><manifest:manifest )"
            R"(xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" )"
            R"(manifest:version="1.3"><manifest:file-entry manifest:full-path="/" )"
            R"(manifest:version="1.3" )"
            R"(manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>)"
            R"(<manifest:file-entry manifest:full-path="content.xml" )"
            R"(manifest:media-type="text/xml"/></manifest:manifest>)";
        zip_source_t* m = z ? zip_source_buffer(z, kMimetype, std::strlen(kMimetype), 0) : nullptr;
        const zip_int64_t mi = m ? zip_file_add(z, "mimetype", m, 0) : -1;
        zip_source_t* c = z ? zip_source_file(z, content.c_str(), 0, -1) : nullptr;
        zip_source_t* f = z ? zip_source_buffer(z, kManifest, std::strlen(kManifest), 0) : nullptr;
        if (z == nullptr || mi < 0 || c == nullptr || zip_file_add(z, "content.xml", c, 0) < 0 ||
            f == nullptr || zip_file_add(z, "META-INF/manifest.xml", f, 0) < 0 ||
            zip_set_file_compression(z, static_cast<zip_uint64_t>(mi), ZIP_CM_STORE, 0) != 0 ||
            zip_close(z) != 0) {
            throw std::runtime_error("cannot write the benchmark workbook " + file.string());
        }
        std::filesystem::remove(content);
        std::filesystem::rename(partial, file);
        return file.string();
    }();
    return path;
}

double peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ReadOds(benchmark::State& state) {
    const std::string& path = bigOds();
    std::size_t cells = 0;
    for (auto _ : state) {
        const auto book = velmora::WorkbookReader::readFile(path);
        cells = book->worksheets.at(0).data->cellCount();
        benchmark::DoNotOptimize(book.get());
    }
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["peak_rss_mb"] = peakRssMb();
}
BENCHMARK(BM_ReadOds)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportOds(benchmark::State& state) {
    const std::string& path = bigOds();
    velmora::OptionsImport options;
    velmora::ResultatImport result;
    for (auto _ : state) {
        velmora::Table grid;
        result = velmora::ImporterFeuilleExcel(grid, path, options);
        benchmark::DoNotOptimize(grid.cell(51, kRows - 1).data());
    }
    state.counters["rows"] = result.lignes;
    state.counters["columns"] = result.largeurFeuille;
    state.counters["peak_rss_mb"] = peakRssMb();
}
BENCHMARK(BM_ImportOds)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // --write-only: write the workbook (first use) and print its path.
    if (argc > 1 && std::strcmp(argv[1], "--write-only") == 0) {
        std::printf("%s\n", bigOds().c_str());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
