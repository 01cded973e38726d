// The derived__lo_* workbooks of the shared corpus hold the content of an .xls
// of the corpus, converted by another program: through the import, the .ods
// must give the same grid as the .xls it came from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

// Worksheets where the converting program changed the values: it
// recalculates formulas (volatile functions, its own numeric algorithms, a
// user-defined function it lacks) and stores its results, and it merges
// cells centred across a selection. File, worksheet name, why, and whether
// only the import with the merged-cell rule differs.
struct KnownDifference {
    // The .ods file name as found in the ods folder, compared exactly by known().
    std::string file;
    // A worksheet name, or "*" to cover every worksheet of the file.
    std::string sheet;
    // Read by nothing in the test; it only explains the entry.
    std::string why;
    // When true, the entry excuses only the pass with the merged-cell rule, and the plain pass is
    // still compared.
    bool mergedRuleOnly = false;
};
// Searched linearly by known(), so the order of entries does not matter.
const std::vector<KnownDifference> kKnownDifferences = {
    {"derived__lo_poi__at.gv.land-oberoesterreich_stat_bp10.ods", "Stimmen",
     "date formulas converted with the General format; headings centred across columns "
     "merged"},
    {"derived__lo_poi__at.gv.land-oberoesterreich_stat_bp10.ods", "WAHLEN",
     "headings centred across columns merged", true},
    {"derived__lo_perl__FmtTest.ods", "Format", "a text centred across columns merged", true},
    {"derived__lo_poi__at.gv.land-oberoesterreich_stat_bp10.ods", "WAHLDAT", "NOW() recalculated"},
    {"derived__lo_sheetjs__number_format.ods", "*", "the user-defined function NumFmt is missing"},
    {"derived__lo_sheetjs__biff5_number_format_greek.ods", "*",
     "the user-defined function NumFmt is missing"},
    {"derived__lo_poi__FormulaEvalTestData.ods", "*", "formulas recalculated"},
    {"derived__lo_sheetjs__formula_stress_test.ods", "*",
     "NOW, TODAY, RAND, INFO and engineering functions recalculated"},
    {"derived__lo_phpss__chartsheet.ods", "*", "RANDBETWEEN recalculated"},
    {"derived__lo_poi__29982.ods", "*", "formulas recalculated"},
    {"derived__lo_phpss__formulas.ods", "*", "NOW, TODAY, RAND and CELL recalculated"},
    {"derived__lo_xlrd__namesdemo.ods", "*", "TODAY() recalculated, a name resolved anew"},
    {"derived__lo_sheetjs__ErrorTypes.ods", "*", "ERROR.TYPE and ISERR recalculated"},
};

// Turns a 0-based column and row into an A1 address in bijective base 26: address(27, 4) starts
// with c = 28, writes 'B' for (27 % 26), moves to c = 1 and writes 'A', giving "AB5".
std::string address(int column, int row) {
    std::string s;
    for (int c = column + 1; c > 0; c = (c - 1) / 26) {
        s.insert(s.begin(), static_cast<char>('A' + (c - 1) % 26));
    }
    return s + std::to_string(row + 1);
}

// True when an entry names the file, names this sheet or "*", and either covers both passes or
// this is the merged pass; "WAHLEN" on the plain pass is therefore not excused.
bool known(const std::string& file, const std::string& sheet, bool mergedRule) {
    return std::any_of(kKnownDifferences.begin(), kKnownDifferences.end(),
                       [&](const KnownDifference& k) {
                           return k.file == file && (k.sheet == sheet || k.sheet == "*") &&
                                  (mergedRule || !k.mergedRuleOnly);
                       });
}

// Opens the workbook in its own ExcelApplication and lists its worksheet names in order, so index
// i holds worksheet i + 1; the caller catches ErreurClasseur around the .xls call.
std::vector<std::string> sheetNames(const std::string& path) {
    ExcelApplication app;
    const Classeur& book = app.Workbooks().Open(path);
    std::vector<std::string> names;
    for (int n = 1; n <= book.WorkSheetsCount(); ++n) {
        names.push_back(book.WorkSheets(n).Name());
    }
    return names;
}

// Accepts a comma as the decimal separator and rejects empty text or any trailing character: "3,5"
// gives 3.5, "3.5 kg" gives NaN.
double number(std::string_view text) {
    std::string s(text);
    std::replace(s.begin(), s.end(), ',', '.');
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() ? v : std::nan("");
}

// Differences every conversion brings: recalculated results that agree to
// nine digits, and truth values the converter stores as the numbers 1 and 0.
bool conversionNoise(std::string_view ods, std::string_view xls) {
    const double a = number(ods);
    const double b = number(xls);
    // A NaN on either side makes this false, so texts fall through to the truth-value check. The
    // tolerance is relative to the .xls value, at least 1e-9: for 1000 it is 1e-6.
    if (std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b))) {
        return true;
    }
    return (ods == "1" && xls == "True") || (ods == "0" && xls == "False");
}

// Imports one 1-based worksheet into a fresh Table, with or without the merged-cell rule.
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
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(root / "ods")) {
        const std::string name = entry.path().filename().string();
        const std::string prefix = "derived__lo_";
        // rfind from position 0 is a starts-with test.
        if (name.rfind(prefix, 0) != 0) {
            continue;
        }
        // Drops the prefix and the four characters of ".ods": "derived__lo_poi__29982.ods" looks
        // for "xls/poi__29982.xls".
        const fs::path xls =
            root / "xls" / (name.substr(prefix.size(), name.size() - prefix.size() - 4) + ".xls");
        if (!fs::exists(xls)) {
            continue;
        }
        SCOPED_TRACE(name);
        // Counted even when the .xls reader later refuses the file.
        ++pairs;
        const std::string ods = entry.path().string();
        std::vector<std::string> xlsSheets;
        try {
            xlsSheets = sheetNames(xls.string());
        } catch (const ErreurClasseur&) {
            continue;  // the .xls reader's own walk says why
        }
        // The converter may turn chart sheets into worksheets: the twins are
        // matched by name, among the ten worksheets the import offers.
        const std::vector<std::string> odsSheets = sheetNames(ods);
        // Only the first ten .xls worksheets are compared, each matched by name in the .ods.
        for (int s = 1; s <= std::min<int>(10, static_cast<int>(xlsSheets.size())); ++s) {
            const std::string& sheet = xlsSheets[static_cast<std::size_t>(s - 1)];
            const auto found = std::find(odsSheets.begin(), odsSheets.end(), sheet);
            EXPECT_NE(found, odsSheets.end()) << name << ": no worksheet " << sheet;
            // Computed before the check below; when nothing is found it is one past the end and is
            // discarded there.
            const int odsSheet = static_cast<int>(found - odsSheets.begin()) + 1;
            // A twin beyond the tenth position cannot be imported, so it is skipped without a
            // failure.
            if (found == odsSheets.end() || odsSheet > 10) {
                continue;
            }
            for (const bool merged : {false, true}) {
                if (known(name, sheet, merged)) {
                    continue;
                }
                Table fromXls;
                try {
                    // An .xls sheet the import refuses is skipped, but the .ods import is not
                    // guarded, so its ErreurClasseur fails the test.
                    fromXls = importSheet(xls.string(), s, merged);
                } catch (const ErreurClasseur&) {
                    continue;
                }
                const Table fromOds = importSheet(ods, odsSheet, merged);
                EXPECT_EQ(fromOds.columnCount(), fromXls.columnCount()) << name << " " << sheet;
                EXPECT_EQ(fromOds.rowCount(), fromXls.rowCount()) << name << " " << sheet;
                int failures = 0;
                // Walking the larger extent reports cells that only one side has, besides the
                // count checks above.
                const int rows = std::max(fromOds.rowCount(), fromXls.rowCount());
                const int columns = std::max(fromOds.columnCount(), fromXls.columnCount());
                for (int r = 0; r < rows; ++r) {
                    for (int c = 0; c < columns; ++c) {
                        const std::string_view a = fromOds.cell(c, r);
                        const std::string_view b = fromXls.cell(c, r);
                        // Only the first five real differences of a pass are reported; the
                        // increment happens only on a real difference, because of
                        // short-circuiting.
                        if (a != b && !conversionNoise(a, b) && failures++ < 5) {
                            ADD_FAILURE() << name << " sheet " << s << " " << address(c, r)
                                          << (merged ? " (merged rule)" : "") << ": .ods \"" << a
                                          << "\", .xls \"" << b << "\"";
                        }
                    }
                }
                // Counts each pass that ran, whatever its outcome.
                ++compared;
            }
        }
    }
    // These floors make a walk that silently matched almost nothing fail.
    EXPECT_GT(pairs, 20);
    EXPECT_GT(compared, 40);
}

}  // namespace
}  // namespace velmora
