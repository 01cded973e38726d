// Reads every workbook of the shared corpus and checks it against the values
// an independent reader recorded (reference/<file>.json).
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

namespace velmora {
namespace {

namespace fs = std::filesystem;
using corpus::columnName;
using corpus::describe;
using corpus::MergedAreas;
using corpus::mergedAreasOf;
using corpus::referencedFiles;
using corpus::referenceMergedAreas;

// Files the reference reader cannot open although they are sound workbooks
// (it trips over their compound-file layout or over records that do not hold
// cell values). Ours must open them and read every cell without error.
const std::map<std::string, std::string> kReadDespiteReference = {
    {"phpss__CF_Basic_Comparisons.xls", "compound-file FAT layout other readers accept"},
    {"phpss__issue.2463.xls", "the reference asserts on a record it does not need"},
    {"poi__41139.xls", "AreaN token in a defined name; names are not read here"},
    {"poi__45290.xls", "compound-file FAT layout other readers accept"},
    {"poi__57456.xls", "short record that does not hold cell values"},
    {"sheetjs__phpexcel_bad_cfb_dir.xls", "directory damage that does not touch the workbook"},
    {"xlrd__invalid_formula.xls", "formula tokens are not parsed here; cached results are"},
    {"phpss__pr.4687.excel.badendian.xls", "byte-order mark wrong, everything else sound"},
    {"xlrd__corrupted_error.xls", "a damaged sector chain outside the sheets' data"},
};

// Files the reference reads that ours refuses by design, with a clear error.
const std::map<std::string, std::string> kRefusedByDesign = {
    {"poi__testEXCEL_3.xls", "BIFF3"},       {"poi__testEXCEL_4.xls", "BIFF4"},
    {"sheetjs__crlf_CRLFX5_2.xls", "BIFF2"}, {"sheetjs__crlf_CRLFX5_3.xls", "BIFF3"},
    {"sheetjs__crlf_CRLFX5_4.xls", "BIFF4"}, {"xlrd__biff4_no_format_no_window2.xls", "BIFF4"},
};

// Cells where ours is right and the reference wrong: file, sheet index, cell.
struct KnownDifference {
    std::string file;
    int sheet;
    std::string cell;
    std::string why;
};
const std::vector<KnownDifference> kKnownDifferences = {};

bool knownDifference(const std::string& file, int sheet, const std::string& cell) {
    return std::any_of(
        kKnownDifferences.begin(), kKnownDifferences.end(), [&](const KnownDifference& k) {
            return k.file == file && k.sheet == sheet && (k.cell == cell || k.cell == "*");
        });
}

bool sameNumber(double ours, const QJsonValue& ref) {
    if (ref.isString()) {  // non-finite numbers are written as their repr
        return !std::isfinite(ours);
    }
    const double r = ref.toDouble();
    return ours == r || std::fabs(ours - r) <= 1e-12 * std::max(1.0, std::fabs(r));
}

// Empty string when the value agrees with the reference cell.
std::string compare(const Valeur& v, const QJsonObject& ref) {
    const QString type = ref.value("type").toString();
    bool ok = false;
    if (type.isEmpty() || type == "empty") {
        ok = v.type == TypeValeur::Vide;
    } else if (type == "text") {
        ok = v.type == TypeValeur::Texte && v.texte == ref.value("value").toString().toStdString();
    } else if (type == "number") {
        // The reference reads a format of an elapsed count alone ("[HH]")
        // as a number's; ours reads it as the duration it shows.
        ok = (v.type == TypeValeur::Nombre || v.type == TypeValeur::Monnaie ||
              v.type == TypeValeur::Duree) &&
             sameNumber(v.nombre, ref.value("value"));
    } else if (type == "date") {
        // The reference has no kind for elapsed times ([h]:mm:ss): dates.
        ok = (v.type == TypeValeur::Date || v.type == TypeValeur::Duree) &&
             sameNumber(v.nombre, ref.value("value"));
    } else if (type == "bool") {
        ok = v.type == TypeValeur::Booleen && v.booleen == ref.value("value").toBool();
    } else if (type == "error") {
        ok = v.type == TypeValeur::Erreur && v.codeErreur == ref.value("code").toInt();
    }
    if (ok) {
        return {};
    }
    return "ours " + describe(v) + ", reference " +
           QString(QJsonDocument(ref).toJson(QJsonDocument::Compact)).toStdString();
}

// Reads every cell the import could ask for; no check beyond "no crash".
void readEverything(const Classeur& book) {
    for (int n = 1; n <= std::min(book.WorkSheetsCount(), 10); ++n) {
        const Feuille& sheet = book.WorkSheets(n);
        try {
            for (int r = 1; r <= 2000; ++r) {
                for (int c = 1; c <= 52; ++c) {
                    const Plage cell = sheet.Cells(r, c);
                    (void)cell.Value();
                    (void)cell.MergeCells();
                }
            }
        } catch (const ErreurClasseur&) {
            // a damaged worksheet refuses to be read: that is the clear error
        }
    }
}

void checkWorkbook(const std::string& name, const fs::path& file, const QJsonObject& ref,
                   int& compared) {
    ExcelApplication app;
    const bool referenceOpened = !ref.contains("error");
    if (!referenceOpened || kRefusedByDesign.count(name) != 0) {
        const bool readable = kReadDespiteReference.count(name) != 0;
        try {
            Classeur& book = app.Workbooks().Open(file.string());
            EXPECT_TRUE(readable) << name << ": opened, but the reference could not";
            readEverything(book);
        } catch (const ErreurClasseur& e) {
            EXPECT_FALSE(readable) << name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
            EXPECT_GT(e.probleme().size(), 10U) << e.what();
        }
        return;
    }

    Classeur* opened = nullptr;
    try {
        opened = &app.Workbooks().Open(file.string());
    } catch (const ErreurClasseur& e) {
        ADD_FAILURE() << name << ": the reference opened it, ours says " << e.what();
        return;
    }
    const Classeur& book = *opened;
    const QJsonArray names = ref.value("sheet_names").toArray();
    ASSERT_EQ(book.WorkSheetsCount(), names.size()) << name;
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(book.WorkSheets(i + 1).Name(), names[i].toString().toStdString())
            << name << " sheet " << i + 1;
    }

    const QJsonArray details = ref.value("sheets_detail").toArray();
    for (int s = 0; s < details.size(); ++s) {
        const QJsonObject detail = details[s].toObject();
        const Feuille& sheet = book.WorkSheets(s + 1);
        if (detail.contains("error")) {
            try {
                for (int r = 1; r <= 100; ++r) {
                    for (int c = 1; c <= 52; ++c) {
                        (void)sheet.Cells(r, c).Value();
                    }
                }
            } catch (const ErreurClasseur&) {
            }
            continue;
        }
        const QJsonObject cells = detail.value("cells").toObject();
        const int rows = std::min(detail.value("nrows").toInt(), 2000);
        int failures = 0;
        // One row past the reference's last must be empty too.
        for (int r = 1; r <= rows + 1 && r <= 2000; ++r) {
            for (int c = 0; c < 52; ++c) {
                const std::string address = columnName(c) + std::to_string(r);
                const std::string diff =
                    compare(sheet.Cells(r, c + 1).Value(),
                            cells.value(QString::fromStdString(address)).toObject());
                ++compared;
                if (!diff.empty() && !knownDifference(name, s + 1, address) && failures++ < 5) {
                    ADD_FAILURE() << name << " sheet " << s + 1 << " " << address << ": " << diff;
                }
            }
        }
        if (detail.value("merged").isArray()) {
            const MergedAreas expected = referenceMergedAreas(detail.value("merged").toArray());
            EXPECT_EQ(mergedAreasOf(*book.data().worksheets[s].data), expected)
                << name << " sheet " << s + 1 << ": merged areas differ";
            for (const auto& [r1, r2, c1, c2] : expected) {
                EXPECT_TRUE(sheet.Cells(r1 + 1, c1 + 1).MergeCells());
                EXPECT_TRUE(sheet.Cells(r2 + 1, c2 + 1).MergeCells());
            }
        }
    }
}

TEST(Corpus, EveryWorkbookReadsLikeTheReferenceOrFailsClearly) {
    const fs::path root = fs::path(CORPUS_DIR);
    if (!fs::is_directory(root / "xls")) {
        GTEST_SKIP() << "no corpus at " << root;
    }
    int compared = 0;
    for (const auto& [file, name, ref] : referencedFiles(root, "xls")) {
        SCOPED_TRACE(name);
        checkWorkbook(name, file, ref, compared);
    }
    EXPECT_GT(compared, 100000);
}

}  // namespace
}  // namespace velmora
