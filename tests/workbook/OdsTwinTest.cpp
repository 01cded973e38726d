// The derived__lo_* workbooks of the shared corpus hold the content of an .xls
// of the corpus, converted by another program: through the import, the .ods
// must give the same grid as the .xls it came from.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "compare/Table.h"
#include "import/ImporterFeuilleExcel.h"
#include "workbook/ErreurClasseur.h"
#include "workbook/ExcelApplication.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Grid cells where the converted workbook holds something else than the
// .xls, by the converting program's doing: file, worksheet, cell ("*" for
// every cell of the worksheet), why.
struct KnownDifference {
    std::string file;
    int sheet;
    std::string cell;
    std::string why;
};
const std::vector<KnownDifference> kKnownDifferences = {};

std::string address(int column, int row) {
    std::string s;
    for (int c = column + 1; c > 0; c = (c - 1) / 26) {
        s.insert(s.begin(), static_cast<char>('A' + (c - 1) % 26));
    }
    return s + std::to_string(row + 1);
}

bool known(const std::string& file, int sheet, const std::string& cell) {
    return std::any_of(
        kKnownDifferences.begin(), kKnownDifferences.end(), [&](const KnownDifference& k) {
            return k.file == file && k.sheet == sheet && (k.cell == cell || k.cell == "*");
        });
}

int sheetCount(const std::string& path) {
    ExcelApplication app;
    return app.Workbooks().Open(path).WorkSheetsCount();
}

Table importSheet(const std::string& path, int sheet, bool merged) {
    Table grid;
    OptionsImport options;
    options.cellulesFusionnees = merged;
    options.numFeuilleImposee = sheet;
    ImporterFeuilleExcel(grid, path, options);
    return grid;
}

TEST(OdsTwins, GiveTheSameGridsAsTheXlsTheyCameFrom) {
    const fs::path root = fs::path(CORPUS_DIR);
    if (!fs::is_directory(root / "ods")) {
        GTEST_SKIP() << "no corpus at " << root;
    }
    int pairs = 0;
    for (const auto& entry : fs::directory_iterator(root / "ods")) {
        const std::string name = entry.path().filename().string();
        const std::string prefix = "derived__lo_";
        if (name.rfind(prefix, 0) != 0) {
            continue;
        }
        const fs::path xls =
            root / "xls" / (name.substr(prefix.size(), name.size() - prefix.size() - 4) + ".xls");
        if (!fs::exists(xls)) {
            continue;
        }
        SCOPED_TRACE(name);
        ++pairs;
        const std::string ods = entry.path().string();
        int sheets = 0;
        try {
            sheets = std::min(sheetCount(xls.string()), 10);
        } catch (const ErreurClasseur& e) {
            continue;  // the .xls reader's own walk says why
        }
        EXPECT_EQ(std::min(sheetCount(ods), 10), sheets) << name;
        for (int s = 1; s <= sheets; ++s) {
            for (const bool merged : {false, true}) {
                Table fromXls;
                Table fromOds;
                try {
                    fromXls = importSheet(xls.string(), s, merged);
                } catch (const ErreurClasseur&) {
                    continue;
                }
                fromOds = importSheet(ods, s, merged);
                if (known(name, s, "*")) {
                    continue;
                }
                EXPECT_EQ(fromOds.columnCount(), fromXls.columnCount()) << name << " sheet " << s;
                EXPECT_EQ(fromOds.rowCount(), fromXls.rowCount()) << name << " sheet " << s;
                int failures = 0;
                const int rows = std::max(fromOds.rowCount(), fromXls.rowCount());
                const int columns = std::max(fromOds.columnCount(), fromXls.columnCount());
                for (int r = 0; r < rows; ++r) {
                    for (int c = 0; c < columns; ++c) {
                        if (fromOds.cell(c, r) != fromXls.cell(c, r) &&
                            !known(name, s, address(c, r)) && failures++ < 100000) {
                            ADD_FAILURE() << name << " sheet " << s << " " << address(c, r)
                                          << (merged ? " (merged rule)" : "") << ": .ods \""
                                          << fromOds.cell(c, r) << "\", .xls \""
                                          << fromXls.cell(c, r) << "\"";
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(pairs, 20);
}

}  // namespace
}  // namespace velmora
