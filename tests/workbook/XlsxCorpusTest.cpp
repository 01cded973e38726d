// Reads every .xlsx/.xlsm workbook of the shared corpus and checks it against
// the values an independent reader recorded (reference/<file>.json).
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "ReferenceCorpus.h"
#include "workbook/ErreurClasseur.h"
#include "workbook/ExcelApplication.h"
#include "workbook/FichierEnMemoire.h"
#include "workbook/WorkbookReader.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using corpus::columnName;
using corpus::describe;
using corpus::mergedAreasOf;
using corpus::referencedFiles;
using corpus::referenceMergedAreas;

// Files of another format under an .xlsx name: the content decides.
const std::map<std::string, FormatClasseur> kOtherFormat = {
    {"derived__sheetjs_merge_cells_ods_as.xlsx", FormatClasseur::Ods},
    {"derived__sheetjs_merge_cells_xls_as.xlsx", FormatClasseur::Xls},
    {"derived__zero_bytes.xlsx", FormatClasseur::Csv},
};

// Sound workbooks the reference cannot open (it also reads colours and
// drawings, or does not know ECMA-376 date cells). Ours must read them.
const std::map<std::string, std::string> kReadDespiteReference = {
    {"phpss__issue.2494.xlsx", "a colour the reference refuses; colours are not read here"},
    {"poi__style-alternate-content.xlsx", "mc:AlternateContent in styles.xml"},
    {"sheetjs__xlsx-stream-d-date-cell.xlsx", "t=\"d\" date cells"},
};

// Damaged or encrypted files: refused with an error naming the problem.
const std::map<std::string, std::string> kRefused = {
    {"derived__poi_SampleSS_no_sharedStrings.xlsx", "xl/sharedStrings.xml is missing"},
    {"derived__poi_SampleSS_sheet1_bitflip.xlsx", "xl/worksheets/sheet1.xml is damaged"},
    {"derived__sheetjs_merge_cells_trunc12000.xlsx", "truncated ZIP archive"},
    {"poi__clusterfuzz-testcase-minimized-XLSX2CSVFuzzer-5636439151607808.xlsx",
     "truncated ZIP archive"},
    {"poi__openxml4j_invalid.xlsx", "holds no workbook"},
    {"poi__poifs_extenxls_pwd123.xlsx", "encrypted with a password"},
    {"poi__protected_passtika.xlsx", "encrypted with a password"},
};

// Cells where the two readers differ by design: file, sheet (1-based), cell
// ("*" for every cell of the sheet).
struct KnownDifference {
    // Matched exactly against the corpus name that knownDifference receives.
    std::string file;
    // 1-based, compared with the sheet index plus one in checkWorkbook.
    int sheet;
    std::string cell;
    // Only documents the entry; knownDifference never reads it.
    std::string why;
};
// Builds the table once; the loop below adds entries that would be too repetitive to write out by
// hand.
std::vector<KnownDifference> knownDifferences() {
    std::vector<KnownDifference> list = {
        {"phpss__issue.3654.xlsx", 1, "J1:J100", "built-in format 58 (a date in the .xls rules)"},
        {"phpss__issue.3720.xlsx", 2, "C43", "formula without a cached value"},
        {"sheetjs__LONumbers.xlsx", 1, "*", "formats \"D\", \"H\"... are dates"},
        {"sheetjs__LONumbers-2010.xlsx", 1, "*", "formats \"D\", \"H\"... are dates"},
        {"sheetjs__wtf_path.xlsx", 1, "C3", "the reference's fallback mode reads no styles"},
        {"sheetjs__crlf.xlsx", 1, "B2", "_x000D_ escapes are decoded"},
        {"sheetjs__crlf.xlsx", 1, "B3", "_x000D_ escapes are decoded"},
        {"poi__60289.xlsx", 1, "B2", "_x000D_ escapes are decoded"},
        {"sheetjs__formula_stress_test.xlsx", 10, "C38", "_x0007_ escapes are decoded"},
        {"derived__lo_sheetjs__formula_stress_test.xlsx", 10, "C38", "_x0007_ escapes are decoded"},
    };
    // Hyperlink formulas without a cached value: the reference shows the
    // link's display text.
    for (int sheet = 3; sheet <= 10; ++sheet) {
        // Each sheet from 3 to 10 gets two entries, one cell and one column range, so the loop
        // adds 16 entries.
        for (const char* cell : {"B4", "I12:I60"}) {
            list.push_back(
                {"phpss__issue.3720.xlsx", sheet, cell, "formula without a cached value"});
        }
    }
    return list;
}
// Built once at static initialisation, so every knownDifference call scans the same fixed vector.
const std::vector<KnownDifference> kKnownDifferences = knownDifferences();

// cell: "B4", a range of one column ("J1:J100"), or "*".
bool knownDifference(const std::string& file, int sheet, int row, int column) {
    // The column is the 0-based index that checkWorkbook loops over, and the row is 1-based;
    // together they give the address form used in the table.
    const std::string cell = columnName(column) + std::to_string(row);
    return std::any_of(
        kKnownDifferences.begin(), kKnownDifferences.end(), [&](const KnownDifference& k) {
            if (k.file != file || k.sheet != sheet) {
                return false;
            }
            // With no colon, the entry is a single address or "*", and "*" matches every cell of
            // its sheet.
            const std::size_t colon = k.cell.find(':');
            if (colon == std::string::npos) {
                return k.cell == cell || k.cell == "*";
            }
            const std::string first = k.cell.substr(0, colon);
            const std::string letters = first.substr(0, first.find_first_of("0123456789"));
            const int from = std::stoi(first.substr(letters.size()));
            const std::string last = k.cell.substr(colon + 1);
            const int to = std::stoi(last.substr(letters.size()));
            return letters == columnName(column) && row >= from && row <= to;
        });
}

// A string in the reference matches only a non-finite value of ours. The exact-equality test comes
// first, so equal infinities pass even though their difference is NaN.
bool sameNumber(double ours, const QJsonValue& ref, double tolerance) {
    if (ref.isString()) {
        return !std::isfinite(ours);
    }
    // The tolerance is relative above 1 and absolute below it. At r = 45351.5 with 1e-9, the
    // allowed gap is about 4.5e-5 of a day, roughly four seconds.
    const double r = ref.toDouble();
    return ours == r || std::fabs(ours - r) <= tolerance * std::max(1.0, std::fabs(r));
}

// Returns an empty string on a match, otherwise both values for the failure message. A type it
// does not know leaves ok false and so counts as a mismatch.
std::string compare(const Valeur& v, const QJsonObject& ref) {
    const QString type = ref.value("type").toString();
    bool ok = false;
    // A cell missing from the reference JSON gives an empty object and an empty type, so it is
    // expected to be empty.
    if (type.isEmpty() || type == "empty") {
        // The reference reads an empty text (a formula giving "") as no
        // value; ours keeps it, as the .xls reader does.
        ok = v.type == TypeValeur::Vide || (v.type == TypeValeur::Texte && v.texte.empty());
    } else if (type == "text") {
        ok = v.type == TypeValeur::Texte && v.texte == ref.value("value").toString().toStdString();
    } else if (type == "number") {
        // Currency cells count as numbers, since the reference has no separate currency type.
        ok = (v.type == TypeValeur::Nombre || v.type == TypeValeur::Monnaie) &&
             sameNumber(v.nombre, ref.value("value"), 1e-12);
    } else if (type == "date") {
        // The reference goes through a date and time with microseconds.
        // It marks elapsed times ([h]:mm:ss) as durations.
        const TypeValeur expected =
            ref.value("duration").toBool() ? TypeValeur::Duree : TypeValeur::Date;
        // The tolerance here is looser than the 1e-12 used for plain numbers, because of the
        // reference's microsecond rounding.
        ok = v.type == expected && sameNumber(v.nombre, ref.value("value"), 1e-9);
    } else if (type == "bool") {
        ok = v.type == TypeValeur::Booleen && v.booleen == ref.value("value").toBool();
    } else if (type == "error") {
        ok = v.type == TypeValeur::Erreur && v.texte == ref.value("value").toString().toStdString();
    }
    if (ok) {
        return {};
    }
    return "ours " + describe(v) + ", reference " +
           QString(QJsonDocument(ref).toJson(QJsonDocument::Compact)).toStdString();
}

// Row and column are 0-based here. The function is true only for a cell inside a merged area other
// than that area's top-left cell.
bool coveredByMerge(const Classeur& book, int sheet, int row, int column) {
    for (const MergedArea& m :
         book.data().worksheets[static_cast<std::size_t>(sheet)].data->mergedAreas()) {
        const bool inside = static_cast<std::uint32_t>(row) >= m.firstRow &&
                            static_cast<std::uint32_t>(row) <= m.lastRow &&
                            column >= m.firstColumn && column <= m.lastColumn;
        if (inside && (static_cast<std::uint32_t>(row) != m.firstRow || column != m.firstColumn)) {
            return true;
        }
    }
    return false;
}

// Called only for files the reference could not open. The file is either detected as another
// format, refused as listed in kRefused, or opened with at least one sheet.
void checkRefusedOrRead(const std::string& name, const fs::path& file) {
    ExcelApplication app;
    const auto other = kOtherFormat.find(name);
    // These files are never opened; the test only checks that detection by content overrides the
    // .xlsx name.
    if (other != kOtherFormat.end()) {
        const FichierEnMemoire bytes(file.string());
        try {
            EXPECT_EQ(WorkbookReader::detect(bytes.data(), bytes.size(), name), other->second)
                << name;
        } catch (const ErreurClasseur& e) {
            ADD_FAILURE() << name << ": " << e.what();
        }
        return;
    }
    const auto refused = kRefused.find(name);
    try {
        Classeur& book = app.Workbooks().Open(file.string());
        // Any file that opens must not be listed as refused.
        EXPECT_TRUE(refused == kRefused.end()) << name << ": opened, but it is damaged";
        EXPECT_GT(book.WorkSheetsCount(), 0) << name;
    } catch (const ErreurClasseur& e) {
        // An error on a file not listed in kRefused stops the check here. Otherwise the message
        // must name the file's path and hold the listed problem.
        ASSERT_TRUE(refused != kRefused.end()) << name << ": " << e.what();
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        EXPECT_NE(e.probleme().find(refused->second), std::string::npos) << e.what();
    }
}

// The reference finds no worksheet in a Strict OOXML file (it knows only the
// transitional namespaces); ours reads the file's three sheets.
void checkStrictSample(const fs::path& file) {
    ExcelApplication app;
    const Classeur& book = app.Workbooks().Open(file.string());
    ASSERT_EQ(book.WorkSheetsCount(), 3);
    EXPECT_EQ(book.WorkSheets(1).Name(), "First Sheet");
    EXPECT_EQ(book.WorkSheets(1).Range("B2").Value().texte, "2nd row 2nd column");
    EXPECT_EQ(book.WorkSheets(2).Range("D7").Value().nombre, 13.0);
}

void checkWorkbook(const std::string& name, const fs::path& file, const QJsonObject& ref,
                   int& compared) {
    // The reference records no sheets for this file, so fixed cells of its three sheets are
    // checked instead.
    if (name == "poi__SampleSS.strict.xlsx") {
        checkStrictSample(file);
        return;
    }
    ExcelApplication app;
    Classeur* opened = nullptr;
    try {
        opened = &app.Workbooks().Open(file.string());
    } catch (const ErreurClasseur& e) {
        ADD_FAILURE() << name << ": the reference opened it, ours says " << e.what();
        return;
    }
    const Classeur& book = *opened;
    const QJsonArray names = ref.value("sheet_names").toArray();
    // The sheet count must match before sheets are indexed by position below.
    ASSERT_EQ(book.WorkSheetsCount(), names.size()) << name;
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(book.WorkSheets(i + 1).Name(), names[i].toString().toStdString())
            << name << " sheet " << i + 1;
    }
    const QJsonArray details = ref.value("sheets_detail").toArray();
    for (int s = 0; s < details.size(); ++s) {
        const QJsonObject detail = details[s].toObject();
        const Feuille& sheet = book.WorkSheets(s + 1);
        // Any nonzero visibility in the reference counts as hidden.
        EXPECT_EQ(book.data().worksheets[static_cast<std::size_t>(s)].hidden,
                  detail.value("visibility").toInt() != 0)
            << name << " sheet " << s + 1;
        const QJsonObject cells = detail.value("cells").toObject();
        // Rows are capped at 2000. The loop runs one row past the reference's last row, where
        // cells missing from the JSON must read as empty; with nrows at 10, rows 1 to 11 are
        // checked.
        const int rows = std::min(detail.value("nrows").toInt(), 2000);
        int failures = 0;
        for (int r = 1; r <= rows + 1 && r <= 2000; ++r) {
            // Only the first 52 columns are compared; Cells takes 1-based columns, hence c + 1.
            for (int c = 0; c < 52; ++c) {
                const std::string address = columnName(c) + std::to_string(r);
                const QJsonObject refCell = cells.value(QString::fromStdString(address)).toObject();
                std::string diff = compare(sheet.Cells(r, c + 1).Value(), refCell);
                // The reference empties every cell a merged area covers
                // but its first; ours keeps what the file holds there.
                if (!diff.empty() && refCell.value("type").toString() == "empty" &&
                    coveredByMerge(book, s, r - 1, c)) {
                    diff.clear();
                }
                // Counts every cell examined, including matches and exempted cells.
                ++compared;
                // Known differences are skipped before the counter moves, so at most five real
                // mismatches are reported per sheet and the rest are silenced.
                if (!diff.empty() && !knownDifference(name, s + 1, r, c) && failures++ < 5) {
                    ADD_FAILURE() << name << " sheet " << s + 1 << " " << address << ": " << diff;
                }
            }
        }
        // Merged areas are compared only when the reference recorded them as an array.
        if (detail.value("merged").isArray()) {
            EXPECT_EQ(mergedAreasOf(*book.data().worksheets[static_cast<std::size_t>(s)].data),
                      referenceMergedAreas(detail.value("merged").toArray()))
                << name << " sheet " << s + 1 << ": merged areas differ";
        }
    }
}

TEST(XlsxCorpus, EveryWorkbookReadsLikeTheReferenceOrFailsClearly) {
    // CORPUS_DIR comes from the build. Without its xlsx folder the whole test is skipped rather
    // than failed.
    const fs::path root = fs::path(CORPUS_DIR);
    if (!fs::is_directory(root / "xlsx")) {
        GTEST_SKIP() << "no corpus at " << root;
    }
    int compared = 0;
    for (const auto& [file, name, ref] : referencedFiles(root, "xlsx")) {
        SCOPED_TRACE(name);
        // A file the reference failed on goes through the refused-or-detected path, unless it is
        // listed as one ours must read, which only needs to open without throwing.
        if (ref.contains("error") && kReadDespiteReference.count(name) == 0) {
            checkRefusedOrRead(name, file);
        } else if (ref.contains("error")) {
            ExcelApplication app;
            EXPECT_NO_THROW(app.Workbooks().Open(file.string())) << name;
        } else {
            checkWorkbook(name, file, ref, compared);
        }
    }
    // Guards against a corpus that is present but leaves almost nothing compared, for example if
    // most files ended up on the error paths.
    EXPECT_GT(compared, 100000);
}

}  // namespace
}  // namespace velmora
