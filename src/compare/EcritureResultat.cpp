/*
 * Writes a finished comparison table out as JSON, CSV or an HTML page (one table, or one section
 * per pair of worksheets), and routes any such output into a file that replaces its target only
 * once writing has succeeded. Every writer builds its text in a Tampon, which gathers bytes in one
 * string and hands them to the stream between rows once they pass 4 MiB, and ends with an explicit
 * vider() for the rest. JSON and HTML text is checked byte by byte with LongueurUtf8, so invalid
 * UTF-8 comes out as U+FFFD. EcrireFichierAtomique puts a 64 KiB streambuf in front of a
 * RemplacementFichier and calls Remplacer only after the writer and the final flush have returned.
 */
#include "compare/EcritureResultat.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "workbook/FichierVoisin.h"

namespace velmora {
namespace {

// Length of the valid UTF-8 sequence at s[i], or 0.
std::size_t LongueurUtf8(std::string_view s, std::size_t i) {
    // Requires i < s.size(). The lead byte fixes the length and the smallest code point that
    // length may carry; C0, C1, F5 to FF and stray continuation bytes return 0. Example: C3 A9
    // gives len 2, code (0x03 << 6) | 0x29 = 0xE9, which is at least 0x80, so 2 is returned.
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    unsigned minimum = 0;
    if (b < 0x80) {
        return 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
        minimum = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        minimum = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + len > s.size()) {
        return 0;
    }
    // Keeps the payload bits of the lead byte: the mask is 0x1F for 2 bytes, 0x0F for 3 and 0x07
    // for 4.
    unsigned code = b & (0xFFu >> (len + 1));
    for (std::size_t k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (c & 0x3Fu);
    }
    // Rejects overlong forms (E0 80 80 decodes to 0, below 0x800), values past U+10FFFF that F4 90
    // and above produce, and UTF-16 surrogates.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return len;
}

// The writers' output: bytes gathered in one large buffer and handed to the
// stream a few megabytes at a time, rather than one small insertion a token.
class Tampon {
public:
    // The extra eighth gives headroom for the row that carries the buffer past kTaille before
    // peutVider runs, so that row usually needs no reallocation.
    explicit Tampon(std::ostream& out) : out_(out) { texte_.reserve(kTaille + kTaille / 8); }
    Tampon(const Tampon&) = delete;
    Tampon& operator=(const Tampon&) = delete;

    Tampon& operator<<(std::string_view s) {
        texte_.append(s);
        return *this;
    }
    Tampon& operator<<(char c) {
        texte_.push_back(c);
        return *this;
    }
    Tampon& operator<<(int n) {
        char buf[16];
        const auto fin = std::to_chars(buf, buf + sizeof buf, n).ptr;
        texte_.append(buf, static_cast<std::size_t>(fin - buf));
        return *this;
    }
    // Lets AjouterChampCsv append straight into the buffer.
    std::string& texte() { return texte_; }
    // Called between cells: hands the buffer over once it is large.
    void peutVider() {
        if (texte_.size() >= kTaille) {
            vider();
        }
    }
    // Tampon has no destructor, so nothing hands over the tail on destruction; each writer must
    // end with this call.
    void vider() {
        out_.write(texte_.data(), static_cast<std::streamsize>(texte_.size()));
        texte_.clear();
    }

private:
    static constexpr std::size_t kTaille = std::size_t{4} << 20;
    std::ostream& out_;
    std::string texte_;
};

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
        const std::size_t len = LongueurUtf8(s, i);
        if (len > 1) {
            i += len;
            continue;
        }
        vider(i);
        if (len == 0) {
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

// Only bytes at or above 0x80 are checked as UTF-8; ASCII control bytes other than the newline
// pass through as they are. The newline becomes <br>.
void EcrireHtmlEchappe(Tampon& out, std::string_view s) {
    std::size_t debut = 0;  // start of the run of bytes written as they are
    auto vider = [&](std::size_t fin) { out << s.substr(debut, fin - debut); };
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            const std::size_t len = LongueurUtf8(s, i);
            if (len != 0) {
                i += len;
                continue;
            }
        }
        const char* remplacement = nullptr;
        switch (c) {
            case '&':
                remplacement = "&amp;";
                break;
            case '<':
                remplacement = "&lt;";
                break;
            case '>':
                remplacement = "&gt;";
                break;
            case '"':
                remplacement = "&quot;";
                break;
            case '\n':
                remplacement = "<br>";
                break;
            default:
                // Bytes that are not valid UTF-8 are written as U+FFFD.
                remplacement = c >= 0x80 ? "\xEF\xBF\xBD" : nullptr;
        }
        if (remplacement == nullptr) {
            ++i;
            continue;
        }
        vider(i);
        out << std::string_view(remplacement);
        ++i;
        debut = i;
    }
    vider(s.size());
}

// Spreadsheet letters for a 0-based column, in bijective base 26. Example: colonne 26 gives n =
// 27, so 'A' is inserted and n becomes 26 / 26 = 1, giving "AA"; colonne 27 gives "AB".
std::string Lettres(int colonne) {
    std::string s;
    for (int n = colonne + 1; n > 0; n = (n - 1) / 26) {
        s.insert(s.begin(), static_cast<char>('A' + (n - 1) % 26));
    }
    return s;
}

// The opening tag of a cell with its tint's class.
const char* OuvertureCellule(CouleurCellule c) {
    // The class letters match the page's CSS: t teal for added, g grey for modified, m maroon for
    // erased, u for unchanged; Aucune gets a bare <td>.
    switch (c) {
        case CouleurCellule::Ajoutee:
            return "<td class=\"t\">";
        case CouleurCellule::Modifiee:
            return "<td class=\"g\">";
        case CouleurCellule::Effacee:
            return "<td class=\"m\">";
        case CouleurCellule::Inchangee:
            return "<td class=\"u\">";
        case CouleurCellule::Aucune:
            break;
    }
    return "<td>";
}

}  // namespace

// Writes all texts row by row, then all colour names row by row, in the same order. The first row
// opens without a comma, and an empty table leaves both arrays as [].
void EcrireJson(std::ostream& flux, const TableauFinal& final) {
    Tampon out(flux);
    out << "{\"columns\": " << final.columnCount() << ", \"rows\": " << final.rowCount()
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
    out << "]}\n";
    out.vider();
}

// Example: a"b contains a quote, so it is written as "a""b". Each pass appends up to and including
// the next quote and then doubles it.
void AjouterChampCsv(std::string& sortie, std::string_view t) {
    if (t.find_first_of(",\"\r\n") == std::string_view::npos) {
        sortie.append(t);
        return;
    }
    sortie += '"';
    for (std::size_t debut = 0;;) {
        const std::size_t q = t.find('"', debut);
        if (q == std::string_view::npos) {
            sortie.append(t.substr(debut));
            break;
        }
        sortie.append(t.substr(debut, q + 1 - debut));
        sortie += '"';
        debut = q + 1;
    }
    sortie += '"';
}

// Every record ends with CRLF, the last one included; a table with no rows writes nothing.
void EcrireCsv(std::ostream& flux, const TableauFinal& final) {
    Tampon out(flux);
    for (int r = 0; r < final.rowCount(); ++r) {
        for (int c = 0; c < final.columnCount(); ++c) {
            if (c != 0) {
                out << ',';
            }
            AjouterChampCsv(out.texte(), final.texte(c, r));
        }
        out << "\r\n";
        out.peutVider();
    }
    out.vider();
}

namespace {

// The page's head and legend; the sections follow.
void DebutPageHtml(Tampon& out, bool fr, bool classeurs) {
    const auto texte = [fr](std::string_view anglais, std::string_view francais) {
        return fr ? francais : anglais;
    };
    // The class colours in the CSS are the ones OuvertureCellule refers to.
    out << R"(<!DOCTYPE html>
<html lang=")"
        << texte("en", "fr") << R"("><head><meta charset="utf-8"><title>)"
        << texte("Velmora final table", "Velmora tableau final") << R"(</title>
<style>
body{font-family:"DejaVu Sans",Verdana,sans-serif;font-size:12px;background:#8cb5cf;margin:16px;color:#1d2b36}
h1{font-size:16px;margin:0 0 8px}
h2{font-size:14px;margin:18px 0 8px}
.legend{display:flex;gap:16px;margin:0 0 10px;align-items:center}
.legend span{display:inline-block;width:14px;height:14px;margin-right:5px;vertical-align:middle;border:1px solid #555}
.counts{margin:0 0 10px;background:#f4f4f4}.counts td,.counts th{min-width:0;text-align:right;background:#f4f4f4;border:1px solid #b8b8b8;position:static}
table{border-collapse:collapse;background:#dbdbdb}
th{background:#cfb58c;font-weight:normal;padding:2px 6px;border:1px solid #a08860;position:sticky;top:0}
th.n{position:sticky;left:0}
td{border:1px solid #b8b8b8;padding:2px 6px;min-width:56px;height:16px;white-space:pre-wrap;vertical-align:top}
td del{opacity:.8;margin-right:4px}
.t{background:#008080;color:#fff}.g{background:#808080;color:#fff}.m{background:#800000;color:#fff}.u{background:#dbdbdb}
</style></head><body>
<h1>)"
        << (classeurs ? texte("Final tables", "Tableaux finals")
                      : texte("Final table", "Tableau final"))
        << R"(</h1>
<div class="legend"><div><span class="t"></span>)"
        << texte("Cell added", "Cellule ajoutée") << R"(</div><div><span class="g"></span>)"
        << texte("Modified cell", "Cellule modifiée") << R"(</div><div><span class="m"></span>)"
        << texte("Cell erased", "Cellule effacée") << "</div></div>\n";
}

// The counts and the final table.
void SectionHtmlTable(Tampon& out, const TableauFinal& final, const OptionsHtml& options) {
    // The counts table appears only when a summary is given. Its Unchanged row has an empty Cells
    // column because it passes no pointer.
    const bool fr = options.francais;
    const auto texte = [fr](std::string_view anglais, std::string_view francais) {
        return fr ? francais : anglais;
    };
    if (const ResumeComparaison* r = options.resume) {
        const auto ligne = [&](std::string_view nom, long long lignes, const long long* cellules) {
            // The std::to_string temporaries live until the end of the full expression, so the
            // string_views wrapping them stay valid while they are appended.
            out << "<tr><th>" << nom << "</th><td>" << std::string_view(std::to_string(lignes))
                << "</td><td>"
                << std::string_view(cellules ? std::to_string(*cellules) : std::string())
                << "</td></tr>\n";
        };
        out << "<table class=\"counts\">\n<tr><th></th><th>" << texte("Rows", "Lignes")
            << "</th><th>" << texte("Cells", "Cellules") << "</th></tr>\n";
        ligne(texte("Added", "Ajoutées"), r->lignesAjoutees, &r->cellulesAjoutees);
        ligne(texte("Modified", "Modifiées"), r->lignesModifiees, &r->cellulesModifiees);
        ligne(texte("Erased", "Effacées"), r->lignesEffacees, &r->cellulesEffacees);
        ligne(texte("Unchanged", "Inchangées"), r->lignesInchangees, nullptr);
        out << "</table>\n";
    }
    // Headers use letters of the final column index, so with row numbers shown the first data
    // column is headed C. Each row is labelled with its 1-based number.
    out << "<p>" << final.rowCount() << texte(" rows &times; ", " lignes &times; ")
        << final.columnCount() << texte(" columns", " colonnes")
        << "</p>\n<table>\n<tr><th class=\"n\"></th>";
    for (int c = 0; c < final.columnCount(); ++c) {
        out << "<th>";
        if (options.numerosLignes && c == 0) {
            out << (options.parReferences ? texte("Rank", "Rang")
                                          : texte("Old row", "Ancienne ligne"));
        } else if (options.numerosLignes && c == 1) {
            out << texte("New row", "Nouvelle ligne");
        } else {
            out << std::string_view(Lettres(c));
        }
        out << "</th>";
    }
    out << "</tr>\n";
    for (int r = 0; r < final.rowCount(); ++r) {
        out << "<tr><th class=\"n\">" << r + 1 << "</th>";
        for (int c = 0; c < final.columnCount(); ++c) {
            const CouleurCellule couleur = final.couleur(c, r);
            out << std::string_view(OuvertureCellule(couleur));
            if (couleur == CouleurCellule::Modifiee) {
                out << std::string_view("<del>");
                EcrireHtmlEchappe(out, final.texteAncien(c, r));
                out << std::string_view("</del>");
            }
            EcrireHtmlEchappe(out, final.texte(c, r));
            out << "</td>";
        }
        out << "</tr>\n";
        out.peutVider();
    }
    out << "</table>\n";
}

}  // namespace

// A single-table page: head and legend, one table section, closing tags.
void EcrireHtml(std::ostream& flux, const TableauFinal& final, const OptionsHtml& options) {
    Tampon out(flux);
    DebutPageHtml(out, options.francais, false);
    SectionHtmlTable(out, final, options);
    out << "</body></html>\n";
    out.vider();
}

void EcrireHtmlClasseurs(std::ostream& flux, const std::vector<SectionHtml>& sections) {
    Tampon out(flux);
    // An empty list falls back to English.
    const bool fr = !sections.empty() && sections.front().options.francais;
    DebutPageHtml(out, fr, true);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const SectionHtml& s = sections[i];
        // Sections get ids sheet-1, sheet-2 and so on. The amendment's name is shown only when it
        // differs from the master's.
        out << "<section id=\"sheet-" << std::string_view(std::to_string(i + 1)) << "\"><h2>"
            << (fr ? "Feuille " : "Worksheet ");
        EcrireHtmlEchappe(out, s.maitre);
        if (s.amendement != s.maitre) {
            out << (fr ? " / " : " / ");
            EcrireHtmlEchappe(out, s.amendement);
        }
        out << "</h2>\n";
        // Requires s.final to be non-null.
        SectionHtmlTable(out, *s.final, s.options);
        out << "</section>\n";
    }
    if (sections.empty()) {
        out << "<p>" << (fr ? "Aucune feuille comparée." : "No worksheet compared.") << "</p>\n";
    }
    out << "</body></html>\n";
    out.vider();
}

namespace {

// An ostream's buffer over the file that replaces the target.
class TamponRemplacement : public std::streambuf {
public:
    // The whole 64 KiB array is the put area; overflow and sync empty it into the file.
    explicit TamponRemplacement(RemplacementFichier& fichier) : fichier_(fichier) {
        setp(tampon_, tampon_ + sizeof tampon_);
    }

protected:
    // Called when the put area is full. The full block is handed over first, which resets the
    // area, so that c fits in the fresh one. At EOF nothing is stored.
    int_type overflow(int_type c) override {
        vider();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    // Reached through flush. It reports success, because a failed write surfaces as an exception
    // thrown by Ecrire rather than through this return value.
    int sync() override {
        vider();
        return 0;
    }

private:
    // Hands over the pptr() - pbase() bytes written so far, possibly none, and rearms the whole
    // array.
    void vider() {
        fichier_.Ecrire(std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())));
        setp(tampon_, tampon_ + sizeof tampon_);
    }

    RemplacementFichier& fichier_;
    char tampon_[1 << 16];
};

}  // namespace

// If ecrire or the flush throws, Remplacer is skipped. The inner block destroys the stream and its
// buffer before the replacement happens.
void EcrireFichierAtomique(const std::filesystem::path& chemin,
                           const std::function<void(std::ostream&)>& ecrire) {
    RemplacementFichier fichier(chemin);
    {
        TamponRemplacement tampon(fichier);
        std::ostream out(&tampon);
        // A failed write throws out of the buffer, through the stream, with
        // the reason; a stream gone bad otherwise still fails the whole.
        out.exceptions(std::ios::badbit);
        ecrire(out);
        // This flush is needed: neither TamponRemplacement nor std::streambuf syncs on
        // destruction. Without it, the last block of under 64 KiB would never reach the file.
        out.flush();
    }
    fichier.Remplacer();
}

}  // namespace velmora
