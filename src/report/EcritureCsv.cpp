#include "report/EcritureCsv.h"

#include <algorithm>

#include "report/TamponSortie.h"

namespace velmora {
namespace {

// Whether a field must go between quotes to read back as it was: it holds a
// quote, a line break, the comma or a delimiter a reader may detect instead
// (semicolon, tab), another control character (C0, DEL or C1), or it begins
// with U+FEFF, which a reader would take for a byte-order mark.
bool AGuillemeter(std::string_view t) {
    if (t.starts_with("\xEF\xBB\xBF")) {
        return true;
    }
    for (std::size_t i = 0; i < t.size(); ++i) {
        const auto c = static_cast<unsigned char>(t[i]);
        if (c < 0x20 || c == 0x7F || c == ',' || c == ';' || c == '"') {
            return true;
        }
        if (c == 0xC2 && i + 1 < t.size() && static_cast<unsigned char>(t[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(t[i + 1]) <= 0x9F) {
            return true;
        }
    }
    return false;
}

// Whether a file beginning with `t` would be taken for another kind of file
// by a reader that looks at its first bytes (markup, PDF, images, RTF).
bool DebutTrompeur(std::string_view t) {
    t.remove_prefix(std::min(t.find_first_not_of(' '), t.size()));
    for (const std::string_view debut : {"<", "%PDF-", "GIF8", "{\\rtf", "7z", "Rar!"}) {
        if (t.starts_with(debut)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::size_t AjouterChampCsv(std::string& sortie, std::string_view t, bool guillemets) {
    if (!guillemets && !AGuillemeter(t)) {
        sortie.append(t);
        return 0;
    }
    std::size_t remplaces = 0;
    sortie += '"';
    for (const char c : t) {
        if (c == '"') {
            sortie += "\"\"";
        } else if (c == '\0') {
            sortie += "\xEF\xBF\xBD";  // U+FFFD, as the workbooks write it
            ++remplaces;
        } else {
            sortie += c;
        }
    }
    sortie += '"';
    return remplaces;
}

std::size_t EcrireCsv(std::ostream& flux, const TableauFinal& final,
                      const std::function<void(int)>& progression) {
    ecriture::Tampon out(flux);
    std::size_t remplaces = 0;
    for (int r = 0; r < final.rowCount(); ++r) {
        for (int c = 0; c < final.columnCount(); ++c) {
            if (c != 0) {
                out << ',';
            }
            const std::string_view texte = final.texte(c, r);
            // A lone empty field is quoted, so that its record is no empty line.
            const bool guillemets = (r == 0 && c == 0 && DebutTrompeur(texte)) ||
                                    (final.columnCount() == 1 && texte.empty());
            remplaces += AjouterChampCsv(out.texte(), texte, guillemets);
        }
        out << "\r\n";
        out.peutVider();
        if (progression) {
            progression(r + 1);
        }
    }
    out.vider();
    return remplaces;
}

}  // namespace velmora
