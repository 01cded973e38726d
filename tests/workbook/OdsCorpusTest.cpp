// Every .ods workbook of the shared corpus against the values an independent
// reader recorded (reference/<file>.json), and each derived__lo_* workbook
// against the .xls it was converted from, through the import.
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
#include <string>
#include <tuple>

#include "OdsFixtures.h"
#include "ReferenceCorpus.h"
#include "compare/Table.h"
#include "import/ImporterFeuilleExcel.h"
#include "workbook/ErreurClasseur.h"
#include "workbook/ExcelApplication.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using corpus::columnName;
using corpus::mergedAreasOf;
using corpus::referencedFiles;
using corpus::referenceMergedAreas;

// Workbooks in which the reference reader found no table although they hold
// a sound one: ours reads it.
const std::map<std::string, std::string> kTablesTheReferenceMissed = {
    {"phpss__issue.4435b.ods", "its content part is indented; the reference reader skips it"},
    {"phpss__issue.804.ods", "written by a third-party program; the reference reader skips it"},
};

// Not an .ods despite the name: the content decides which reader runs.
const std::set<std::string> kOtherFormats = {"derived__sheetjs_merge_cells_xlsx_as.ods"};

bool sameNumber(double ours, double ref) {
    return ours == ref || std::fabs(ours - ref) <= 1e-12 * std::max(1.0, std::fabs(ref));
}

// Why ours differs from the reference where the difference is by design;
// empty when the reference is simply matched; "!" for a disagreement.
std::string compare(const Valeur& v, const QJsonObject& ref) {
    const QString type = ref.value("type").toString();
    const double number = ref.value("value").toDouble();
    if (type.isEmpty()) {
        return v.type == TypeValeur::Vide ? "" : "!";
    }
    if (type == "text") {
        return v.type == TypeValeur::Texte && v.texte == ref.value("value").toString().toStdString()
                   ? ""
                   : "!";
    }
    if (type == "number") {
        if ((v.type == TypeValeur::Nombre || v.type == TypeValeur::Monnaie) &&
            sameNumber(v.nombre, number)) {
            return "";
        }
        // The reference reads the value alone; ours also reads the data
        // style it is shown through, as the .xls reader reads the format.
        if (v.type == TypeValeur::Date && sameNumber(v.nombre, number)) {
            return "a number shown through a date or time style";
        }
        if (v.type == TypeValeur::Booleen && number == (v.booleen ? 1 : 0)) {
            return "a number shown through a truth-value style";
        }
        if (v.type == TypeValeur::Erreur && number == 0 &&
            ref.value("text").toString().toStdString() == v.texte) {
            return "an error the writing program stored as its text over a zero";
        }
        return "!";
    }
    if (type == "date") {
        // A time value (the reference gives its duration) is one only when
        // its style lets the hours run past 24; otherwise a time of day.
        if (v.type == TypeValeur::Duree && ref.value("duration").isString()) {
            return sameNumber(v.nombre, number) ? "" : "!";
        }
        // A time value below zero names no day: it reads as its number.
        if (v.type == TypeValeur::Nombre && ref.value("ods_type").toString() == "time" &&
            number < 0) {
            return sameNumber(v.nombre, number) ? "" : "!";
        }
        if (v.type != TypeValeur::Date) {
            return "!";
        }
        // The reference counts a date's days from 1899-12-30; before
        // 1900-03-01 the 1900 system counts one day less for the same date
        // (it holds a 29 February 1900). Durations are no dates.
        // Before 1900-01-01 it counts down from -1 (1899-12-31); a time
        // of day stays a time.
        const bool iso1900 = ref.value("iso").isString() && !v.date1904;
        const bool beforeMarch1900 = iso1900 && number >= 2 && number < 61;
        const bool before1900 = iso1900 && (number < 0 || (number >= 1 && number < 2));
        return sameNumber(v.nombre, beforeMarch1900 ? number - 1
                                    : before1900    ? number - 2
                                                    : number)
                   ? ""
                   : "!";
    }
    if (type == "bool") {
        return v.type == TypeValeur::Booleen && v.booleen == ref.value("value").toBool() ? "" : "!";
    }
    if (type == "error") {
        if (v.type != TypeValeur::Erreur) {
            return "!";
        }
        const std::string text = ref.value("value").toString().toStdString();
        if (v.texte == text) {
            return "";
        }
        // Error texts of LibreOffice's own (Err:502, #MACRO?) have no
        // code of the spreadsheet application's: ours names the nearest.
        static const std::set<std::string> kStandard = {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!",
                                                        "#NAME?", "#NUM!",   "#N/A"};
        return kStandard.count(text) == 0 ? "LibreOffice's own error text, as the nearest error"
                                          : "!";
    }
    return "!";
}

// Accepted differences by reason, printed at the end of the walk.
std::map<std::string, int> gAccepted;

void checkWorkbook(const std::string& name, const fs::path& file, const QJsonObject& ref,
                   int& compared) {
    ExcelApplication app;
    if (kOtherFormats.count(name) != 0) {
        try {
            app.Workbooks().Open(file.string());
        } catch (const ErreurClasseur& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
        return;
    }
    if (ref.contains("error")) {
        try {
            app.Workbooks().Open(file.string());
            ADD_FAILURE() << name << ": opened, but the reference could not";
        } catch (const ErreurClasseur& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
            EXPECT_GT(e.probleme().size(), 10U) << e.what();
        }
        return;
    }
    Classeur* opened = nullptr;
    try {
        opened = &app.Workbooks().Open(file.string());
    } catch (const ErreurClasseur& e) {
        if (kTablesTheReferenceMissed.count(name) == 0) {
            ADD_FAILURE() << name << ": the reference opened it, ours says " << e.what();
        }
        return;
    }
    const Classeur& book = *opened;
    const QJsonArray names = ref.value("sheet_names").toArray();
    if (kTablesTheReferenceMissed.count(name) != 0) {
        EXPECT_EQ(names.size(), 0) << name;
        EXPECT_GE(book.WorkSheetsCount(), 1) << name;
        return;
    }
    ASSERT_EQ(book.WorkSheetsCount(), names.size()) << name;
    const QJsonArray details = ref.value("sheets_detail").toArray();
    for (int s = 0; s < details.size(); ++s) {
        const QJsonObject detail = details[s].toObject();
        const Feuille& sheet = book.WorkSheets(s + 1);
        EXPECT_EQ(sheet.Name(), names[s].toString().toStdString()) << name;
        EXPECT_EQ(book.data().worksheets[static_cast<std::size_t>(s)].hidden,
                  detail.value("visibility").toInt() != 0)
            << name << " sheet " << s + 1;
        const QJsonObject cells = detail.value("cells").toObject();
        const int rows = std::min(detail.value("nrows").toInt(), 2000);
        int failures = 0;
        for (int r = 1; r <= rows + 1 && r <= 2000; ++r) {
            for (int c = 0; c < 52; ++c) {
                const std::string address = columnName(c) + std::to_string(r);
                const Valeur v = sheet.Cells(r, c + 1).Value();
                const std::string why =
                    compare(v, cells.value(QString::fromStdString(address)).toObject());
                ++compared;
                if (why == "!") {
                    if (failures++ < 5) {
                        ADD_FAILURE()
                            << name << " sheet " << s + 1 << " " << address << ": ours "
                            << test::decrire(v) << ", reference "
                            << QJsonDocument(
                                   cells.value(QString::fromStdString(address)).toObject())
                                   .toJson(QJsonDocument::Compact)
                                   .toStdString();
                    }
                } else if (!why.empty()) {
                    ++gAccepted[why];
                }
            }
        }
        EXPECT_EQ(mergedAreasOf(*book.data().worksheets[static_cast<std::size_t>(s)].data),
                  referenceMergedAreas(detail.value("merged").toArray()))
            << name << " sheet " << s + 1 << ": merged areas differ";
    }
}

TEST(OdsCorpus, EveryWorkbookReadsLikeTheReferenceOrFailsClearly) {
    const fs::path root = fs::path(CORPUS_DIR);
    if (!fs::is_directory(root / "ods")) {
        GTEST_SKIP() << "no corpus at " << root;
    }
    int compared = 0;
    for (const auto& [file, name, ref] : referencedFiles(root, "ods")) {
        SCOPED_TRACE(name);
        checkWorkbook(name, file, ref, compared);
    }
    for (const auto& [why, count] : gAccepted) {
        std::printf("accepted difference (%d cells): %s\n", count, why.c_str());
    }
    EXPECT_GT(compared, 100000);
}

}  // namespace
}  // namespace velmora
