// The corpus holds workbooks saved both as .xls and as .xlsx (derived__lo_*,
// written by another program from the .xls): both must give the same grid
// through the import, sheet by sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "import/ImporterFeuilleExcel.h"
#include "workbook/ErreurClasseur.h"
#include "workbook/ExcelApplication.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> sheetNames(const std::string& path) {
    ExcelApplication app;
    const Classeur& book = app.Workbooks().Open(path);
    std::vector<std::string> names;
    for (int i = 1; i <= book.WorkSheetsCount(); ++i) {
        names.push_back(book.WorkSheets(i).Name());
    }
    return names;
}

// The grid of worksheet `number` (1-based; the import offers the first ten).
Table importSheet(const std::string& path, int number) {
    OptionsImport options;
    options.numFeuilleImposee = number;
    Table grid;
    ImporterFeuilleExcel(grid, path, options);
    return grid;
}

// Sheets whose values the converting program recalculated (RAND, NOW,
// INFO, ERROR.TYPE, macro functions it lacks) or stored otherwise (formula
// booleans as 1/0, date formats dropped, times rounded to the second).
bool recalculated(const std::string& base, const std::string& sheet) {
    static const std::vector<std::pair<std::string, std::string>> kSheets = {
        {"phpss__chartsheet", "Data"},
        {"phpss__formulas", "Sheet1"},
        {"poi__29982", "Plan1"},
        {"poi__FormulaEvalTestData", "EverythingTests"},
        {"poi__FormulaEvalTestData", "FinanceLibTests"},
        {"poi__FormulaEvalTestData", "StatsLibTests"},
        {"poi__FormulaEvalTestData", "misc"},
        {"poi__at.gv.land-oberoesterreich_stat_bp10", "Stimmen"},
        {"poi__at.gv.land-oberoesterreich_stat_bp10", "WAHLDAT"},
        {"sheetjs__ErrorTypes", "RawErrors"},
        {"sheetjs__biff5_number_format_greek", "Implied"},
        {"sheetjs__biff5_number_format_greek", "ImpliedNegative"},
        {"sheetjs__number_format", "Implied"},
        {"sheetjs__number_format", "ImpliedNegative"},
        {"xlrd__namesdemo", "Sheet3"},
    };
    // formula_stress_test: every sheet but Database computes with
    // volatile or implementation-specific functions.
    if (base == "sheetjs__formula_stress_test") {
        return sheet != "Database";
    }
    return std::find(kSheets.begin(), kSheets.end(), std::make_pair(base, sheet)) != kSheets.end();
}

// The converting program writes numbers with 15 significant digits: texts
// of numbers equal to that precision are the same value.
bool sameText(std::string_view a, std::string_view b) {
    if (a == b) {
        return true;
    }
    const auto number = [](std::string_view t, double& v) {
        std::string s(t);
        std::replace(s.begin(), s.end(), ',', '.');
        char* end = nullptr;
        v = std::strtod(s.c_str(), &end);
        return !s.empty() && end == s.c_str() + s.size();
    };
    double x = 0;
    double y = 0;
    return number(a, x) && number(b, y) &&
           std::fabs(x - y) <= 1e-14 * std::max(1.0, std::max(std::fabs(x), std::fabs(y))) * 10;
}

TEST(XlsxImport, DerivedWorkbooksGiveTheSameGridAsTheirXls) {
    const fs::path root = fs::path(CORPUS_DIR);
    if (!fs::is_directory(root / "xlsx")) {
        GTEST_SKIP() << "no corpus at " << root;
    }
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(root / "xlsx")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("derived__lo_", 0) != 0) {
            continue;
        }
        const std::string base = name.substr(12, name.size() - 12 - 5);
        const fs::path xls = root / "xls" / (base + ".xls");
        if (!fs::exists(xls)) {
            continue;
        }
        SCOPED_TRACE(name);
        std::vector<std::string> xlsSheets;
        try {
            xlsSheets = sheetNames(xls.string());
        } catch (const ErreurClasseur&) {
            continue;  // an .xls refused by design (BIFF4): nothing to compare with
        }
        const std::vector<std::string> xlsxSheets = sheetNames(entry.path().string());
        for (std::size_t i = 0; i < xlsSheets.size() && i < 10; ++i) {
            const std::string& sheet = xlsSheets[i];
            const auto other = std::find(xlsxSheets.begin(), xlsxSheets.end(), sheet);
            if (other == xlsxSheets.end() || other - xlsxSheets.begin() >= 10 ||
                recalculated(base, sheet)) {
                continue;
            }
            std::optional<Table> a;
            try {
                a = importSheet(xls.string(), static_cast<int>(i) + 1);
            } catch (const ErreurClasseur&) {
                continue;  // a damaged .xls sheet
            }
            const std::optional<Table> b = importSheet(
                entry.path().string(), static_cast<int>(other - xlsxSheets.begin()) + 1);
            ++compared;
            EXPECT_EQ(a->rowCount(), b->rowCount()) << sheet;
            EXPECT_EQ(a->columnCount(), b->columnCount()) << sheet;
            int failures = 0;
            for (int r = 0; r < std::min(a->rowCount(), b->rowCount()); ++r) {
                for (int c = 0; c < std::min(a->columnCount(), b->columnCount()); ++c) {
                    if (!sameText(a->cell(c, r), b->cell(c, r)) && failures++ < 5) {
                        ADD_FAILURE() << base << " | " << sheet << " column " << c + 1 << " row "
                                      << r + 1 << ": .xls \"" << a->cell(c, r) << "\", .xlsx \""
                                      << b->cell(c, r) << "\"";
                    }
                }
            }
        }
    }
    EXPECT_GT(compared, 20);
}

}  // namespace
}  // namespace velmora
