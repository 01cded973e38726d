/*
 * Helpers for tests that build .ods files on disk and compare cell values. ecrireZip writes a ZIP
 * archive member by member through libzip. contenuOds wraps a spreadsheet body and optional
 * automatic styles in a content.xml document that declares the usual OpenDocument prefixes.
 * ecrireOds joins the two into a minimal package, and decrire turns a value into short text for
 * readable test failures.
 */
#pragma once

#include <zip.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "workbook/Valeur.h"

namespace velmora::test {

// A ZIP archive written with libzip: the members in order, each deflated
// unless `stored` (the OpenDocument mimetype goes first and stored).
struct MembreZip {
    std::string nom;
    std::string contenu;
    bool stored = false;
};

inline void ecrireZip(const std::string& chemin, const std::vector<MembreZip>& membres) {
    int err = 0;
    // ZIP_TRUNCATE makes an existing file at chemin get replaced rather than extended.
    zip_t* z = zip_open(chemin.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (z == nullptr) {
        throw std::runtime_error("cannot create " + chemin);
    }
    for (const MembreZip& m : membres) {
        // The final 0 tells libzip not to free the buffer, so each contenu must stay alive until
        // zip_close, which does the actual reading and writing.
        zip_source_t* s = zip_source_buffer(z, m.contenu.data(), m.contenu.size(), 0);
        // With ZIP_FL_OVERWRITE, a repeated name replaces the earlier member instead of failing.
        const zip_int64_t i = zip_file_add(z, m.nom.c_str(), s, ZIP_FL_OVERWRITE);
        if (i < 0) {
            // zip_file_add did not take the source on failure, so it is freed here before the
            // archive is abandoned.
            zip_source_free(s);
            zip_discard(z);
            throw std::runtime_error("cannot add " + m.nom);
        }
        // Compression is chosen per member after adding it, using the index that zip_file_add
        // returned.
        zip_set_file_compression(z, static_cast<zip_uint64_t>(i),
                                 m.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    // A failed zip_close leaves the handle open, hence the discard.
    if (zip_close(z) != 0) {
        zip_discard(z);
        throw std::runtime_error("cannot write " + chemin);
    }
}

inline const char* kMimetypeOds = "application/vnd.oasis.opendocument.spreadsheet";

// content.xml around `corps` (the children of office:spreadsheet), with
// `styles` as the children of office:automatic-styles.
inline std::string contenuOds(const std::string& corps, const std::string& styles = "") {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
           R"(xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" )"
           R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" )"
           R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
           R"(xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" )"
           R"(xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" )"
           R"(xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0" )"
           R"(office:version="1.3"><office:automatic-styles>)" +
           styles + "</office:automatic-styles><office:body><office:spreadsheet>" + corps +
           "</office:spreadsheet></office:body></office:document-content>";
}

inline void ecrireOds(const std::string& chemin, const std::string& contenu) {
    // The mimetype goes first and stored, with content.xml deflated by default.
    ecrireZip(chemin, {{"mimetype", kMimetypeOds, true}, {"content.xml", contenu}});
}

// A cell value as a short text, for readable comparisons.
inline std::string decrire(const Valeur& v) {
    std::ostringstream out;
    // Fifteen significant digits, so 0.1 prints as "0.1" rather than its longer binary expansion.
    out.precision(15);
    switch (v.type) {
        case TypeValeur::Vide:
            return "empty";
        case TypeValeur::Texte:
            return "text \"" + v.texte + "\"";
        case TypeValeur::Nombre:
            out << "number " << v.nombre;
            break;
        case TypeValeur::Date:
            out << (v.date1904 ? "date1904 " : "date ") << v.nombre;
            break;
        case TypeValeur::Duree:
            out << "duration " << v.nombre;
            break;
        case TypeValeur::Monnaie:
            out << "currency " << v.nombre;
            break;
        case TypeValeur::Booleen:
            return v.booleen ? "bool true" : "bool false";
        case TypeValeur::Erreur:
            return "error " + v.texte;
    }
    return out.str();
}

}  // namespace velmora::test
