#pragma once

// What the corpus walks share: reading a reference file written by the
// independent readers, and naming columns and values in failure messages.

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <sstream>
#include <string>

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
