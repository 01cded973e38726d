// The .xlsx writer makes the sheets' XML on a thread of its own, in pieces of
// about XlsxWriter::kPieceBytes, while the calling thread compresses: sheets
// of several pieces each read back whole, progress comes in order on the
// calling thread, and a row source that throws part-way leaves the previous
// file as it was.
#include "workbook/xlsx/XlsxWriter.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "DossierTemporaire.h"
#include "workbook/WorkbookReader.h"

namespace velmora {
namespace {

using test::DossierTemporaire;
using test::LireFichier;

// Long enough that a sheet of a few thousand rows spans several pieces.
std::string Texte(std::size_t sheet, int row, int column) {
    return "feuille " + std::to_string(sheet) + " ligne " + std::to_string(row) + " colonne " +
           std::to_string(column) + std::string(static_cast<std::size_t>(row % 40), '.');
}

// Every 97th row holds no cell and is left out; column 2 is tinted in every
// other row, so the fills cross pieces too.
XlsxWriter::RowSource Lignes(std::size_t sheet) {
    return [sheet](int row, XlsxWriter::Row& cells) {
        if (row % 97 == 96) {
            return;
        }
        for (int column = 0; column < 4; ++column) {
            cells.setCell(
                column, Texte(sheet, row, column),
                column == 2 && row % 2 == 0
                    ? std::optional<std::uint32_t>(0x00FF00u + static_cast<std::uint32_t>(sheet))
                    : std::nullopt);
        }
    };
}

// Every member inflated by libzip's own inflater (zlib), which checks the
// CRC and the size the central directory gives: the sheets are deflated by
// another library than the one that reads them back in the program.
void ExpectEveryMemberInflatesWithZlib(const std::string& path) {
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    ASSERT_NE(zip, nullptr) << "libzip error " << error;
    std::vector<char> buffer(1 << 16);
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st), 0);
        SCOPED_TRACE(st.name);
        zip_file_t* member = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        ASSERT_NE(member, nullptr);
        zip_uint64_t total = 0;
        zip_int64_t n = 0;
        while ((n = zip_fread(member, buffer.data(), buffer.size())) > 0) {
            total += static_cast<zip_uint64_t>(n);
        }
        EXPECT_EQ(n, 0) << zip_error_strerror(zip_file_get_error(member));
        EXPECT_EQ(total, st.size);
        zip_fclose(member);
    }
    zip_discard(zip);
}

TEST(XlsxWriterPieces, SheetsOfSeveralPiecesReadBackWhole) {
    const std::vector<int> rowCounts = {12000, 1, 0, 9000};
    static_assert(XlsxWriter::kPieceBytes < 12000 * 300);
    const DossierTemporaire dossier;
    const std::string path = dossier / "pieces.xlsx";
    std::vector<std::vector<int>> progress(rowCounts.size());
    bool progressOnCaller = true;
    const auto caller = std::this_thread::get_id();
    std::vector<XlsxWriter::Sheet> sheets;
    std::vector<std::string> names;
    for (std::size_t s = 0; s < rowCounts.size(); ++s) {
        names.push_back("F" + std::to_string(s));
        sheets.push_back({rowCounts[s], Lignes(s), [&, s](int rowsDone) {
                              progress[s].push_back(rowsDone);
                              progressOnCaller &= std::this_thread::get_id() == caller;
                          }});
    }
    XlsxWriter writer(path, names);
    writer.write(sheets);

    EXPECT_TRUE(progressOnCaller);
    ExpectEveryMemberInflatesWithZlib(path);
    const auto book = WorkbookReader::readFile(path);
    ASSERT_EQ(book->worksheets.size(), rowCounts.size());
    for (std::size_t s = 0; s < rowCounts.size(); ++s) {
        SCOPED_TRACE(s);
        std::vector<int> expected(static_cast<std::size_t>(rowCounts[s]));
        for (int r = 0; r < rowCounts[s]; ++r) {
            expected[static_cast<std::size_t>(r)] = r + 1;
        }
        EXPECT_EQ(progress[s], expected);
        const SheetData& data = *book->worksheets[s].data;
        for (int r = 0; r < rowCounts[s]; ++r) {
            for (int c = 0; c < 4; ++c) {
                const auto text = data.value(static_cast<std::uint32_t>(r),
                                             static_cast<std::uint32_t>(c), book->strings, false)
                                      .texte;
                const std::string want = r % 97 == 96 ? std::string() : Texte(s, r, c);
                if (text != want) {
                    ADD_FAILURE() << "row " << r << ", column " << c << ": " << text;
                    return;
                }
            }
        }
    }
}

// The row source runs on the writer's thread: what it throws, early, in the
// middle of a later sheet or at the last row, comes out of write() as it was
// thrown, and the previous file and the folder stay as they were.
TEST(XlsxWriterPieces, RowSourceThrowingPartWayLeavesThePreviousFile) {
    struct Panne {
        std::size_t sheet;
        int row;
    };
    const DossierTemporaire dossier;
    const auto cible = dossier / "r.xlsx";
    {
        XlsxWriter ancien(cible, "F");
        ancien.write(1, [](int, XlsxWriter::Row& cells) { cells.setCell(0, "ancien", {}); });
    }
    const std::string avant = LireFichier(cible);
    for (const Panne panne : {Panne{0, 0}, Panne{1, 5000}, Panne{1, 8999}}) {
        SCOPED_TRACE(std::to_string(panne.sheet) + " " + std::to_string(panne.row));
        std::vector<XlsxWriter::Sheet> sheets;
        for (std::size_t s = 0; s < 2; ++s) {
            sheets.push_back({9000,
                              [s, panne, lignes = Lignes(s)](int row, XlsxWriter::Row& c) {
                                  if (s == panne.sheet && row == panne.row) {
                                      throw panne;
                                  }
                                  lignes(row, c);
                              },
                              {}});
        }
        try {
            XlsxWriter writer(cible, std::vector<std::string>{"A", "B"});
            writer.write(sheets);
            ADD_FAILURE() << "write() did not throw";
        } catch (const Panne& p) {
            EXPECT_EQ(p.sheet, panne.sheet);
            EXPECT_EQ(p.row, panne.row);
        }
        EXPECT_EQ(dossier.contenu(), std::set<std::string>{"r.xlsx"});
        EXPECT_EQ(LireFichier(cible), avant);
    }
}

}  // namespace
}  // namespace velmora
