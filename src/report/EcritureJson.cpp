/*
 * Serialises a final table as JSON members: the column and row counts, a "cells" array holding one
 * array of escaped texts per row, then a "colours" array holding one array of colour names from
 * NomCouleur per row. Everything passes through a Tampon, which gathers the bytes and hands them
 * to the stream between rows once it is large, then once more at the end. EcrireJson only adds the
 * braces around the members.
 */
#include "report/EcritureJson.h"

#include <cstdio>
#include <string_view>

#include "report/TamponSortie.h"

namespace velmora {
namespace {

using ecriture::LongueurUtf8;
using ecriture::Tampon;

// Unchanged bytes (printable ASCII and valid multi-byte UTF-8 sequences) are copied as whole runs
// by `vider`, and only the bytes between runs are escaped. For a"b, the run "a" is written at i=1,
// then \" follows, debut becomes 2, and the last `vider` writes "b".
void EcrireChaineJson(Tampon& out, std::string_view s) {
    out << '"';
    std::size_t debut = 0;  // start of the run of bytes written as they are
    auto vider = [&](std::size_t fin) { out << s.substr(debut, fin - debut); };
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        // Only 0 (an invalid lead byte or sequence) or 1 (a quote, backslash or control byte)
        // continue past here.
        const std::size_t len = LongueurUtf8(s, i);
        if (len > 1) {
            i += len;
            continue;
        }
        vider(i);
        if (len == 0) {
            // Each invalid byte becomes its own U+FFFD, so a cut three-byte sequence of two bytes
            // gives two replacement characters.
            out << "\xEF\xBF\xBD";
        } else if (c == '"' || c == '\\') {
            out << '\\' << static_cast<char>(c);
        } else if (c == '\n') {
            out << "\\n";
        } else if (c == '\r') {
            out << "\\r";
        } else if (c == '\t') {
            out << "\\t";
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out << std::string_view(buf);
        }
        ++i;
        debut = i;
    }
    vider(s.size());
    out << '"';
}

}  // namespace

void EcrireJson(std::ostream& flux, const TableauFinal& final) {
    flux << '{';
    EcrireMembresJson(flux, final);
    flux << "}\n";
}

void EcrireMembresJson(std::ostream& flux, const TableauFinal& final) {
    Tampon out(flux);
    out << "\"columns\": " << final.columnCount() << ", \"rows\": " << final.rowCount()
        << ",\n \"cells\": [";
    for (int r = 0; r < final.rowCount(); ++r) {
        out << (r == 0 ? "\n  [" : ",\n  [");
        for (int c = 0; c < final.columnCount(); ++c) {
            if (c != 0) {
                out << ", ";
            }
            EcrireChaineJson(out, final.texte(c, r));
        }
        out << ']';
        // The buffer is handed to the stream only at the end of a row, and only once it reaches
        // its size.
        out.peutVider();
    }
    out << "],\n \"colours\": [";
    for (int r = 0; r < final.rowCount(); ++r) {
        out << (r == 0 ? "\n  [" : ",\n  [");
        for (int c = 0; c < final.columnCount(); ++c) {
            if (c != 0) {
                out << ", ";
            }
            out << '"' << NomCouleur(final.couleur(c, r)) << '"';
        }
        out << ']';
        out.peutVider();
    }
    out << ']';
    // Needed because peutVider leaves anything under the threshold in the buffer; without it the
    // tail of the document would never reach the stream.
    out.vider();
}

}  // namespace velmora
