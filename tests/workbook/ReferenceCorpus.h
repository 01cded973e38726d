#pragma once

// What the corpus walks share: the corpus files that have reference values
// from the independent readers, those values' merged areas beside ours, and
// naming columns and values in failure messages.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "workbook/SheetData.h"
#include "workbook/Valeur.h"

namespace velmora::corpus {

// The reference values of one corpus file; empty when there is none.
inline QJsonObject loadReference(const std::filesystem::path& path) {
    QFile f(QString::fromStdString(path.string()));
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QJsonDocument::fromJson(f.readAll()).object();
}

struct CorpusFile {
    std::filesystem::path path;
    std::string name;
    QJsonObject reference;
};

// The files of root/folder that have a reference file, in name order.
inline std::vector<CorpusFile> referencedFiles(const std::filesystem::path& root,
                                               const char* folder) {
    std::vector<CorpusFile> files;
    for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
        const std::string name = entry.path().filename().string();
        QJsonObject reference = loadReference(root / "reference" / (name + ".json"));
        if (!reference.isEmpty()) {
            files.push_back({entry.path(), name, std::move(reference)});
        }
    }
    std::sort(files.begin(), files.end(),
              [](const CorpusFile& a, const CorpusFile& b) { return a.path < b.path; });
    return files;
}

// Merged areas as (first row, last row, first column, last column), 0-based.
using MergedAreas = std::set<std::tuple<int, int, int, int>>;

// A reference sheet's "merged" list ([first row, end row, first column, end
// column], 0-based, ends exclusive), leaving out areas that start at row
// rowLimit or further down.
inline MergedAreas referenceMergedAreas(const QJsonArray& merged, int rowLimit = INT_MAX) {
    MergedAreas areas;
    for (const QJsonValue& m : merged) {
        const QJsonArray a = m.toArray();
        if (a[0].toInt() < rowLimit) {
            areas.emplace(a[0].toInt(), a[1].toInt() - 1, a[2].toInt(), a[3].toInt() - 1);
        }
    }
    return areas;
}

inline MergedAreas mergedAreasOf(const SheetData& sheet) {
    MergedAreas areas;
    for (const MergedArea& m : sheet.mergedAreas()) {
        areas.emplace(m.firstRow, m.lastRow, m.firstColumn, m.lastColumn);
    }
    return areas;
}

// "A", "Z", "AA", … for the 0-based column c.
inline std::string columnName(int c) {
    std::string s;
    for (++c; c > 0; c = (c - 1) / 26) {
        s.insert(s.begin(), static_cast<char>('A' + (c - 1) % 26));
    }
    return s;
}

// A value as a failure message shows it, numbers to their last digit.
inline std::string describe(const Valeur& v) {
    std::ostringstream out;
    out.precision(17);
    switch (v.type) {
        case TypeValeur::Vide:
            return "empty";
        case TypeValeur::Texte:
            return "text \"" + v.texte + "\"";
        case TypeValeur::Nombre:
            out << "number " << v.nombre;
            return out.str();
        case TypeValeur::Date:
            out << "date " << v.nombre;
            return out.str();
        case TypeValeur::Duree:
            out << "duration " << v.nombre;
            return out.str();
        case TypeValeur::Monnaie:
            out << "currency " << v.nombre;
            return out.str();
        case TypeValeur::Booleen:
            return v.booleen ? "bool true" : "bool false";
        case TypeValeur::Erreur:
            return "error " + v.texte;
    }
    return "?";
}

}  // namespace velmora::corpus
