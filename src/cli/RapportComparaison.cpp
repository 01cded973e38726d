/*
 * Writes comparison results as JSON reports and builds the one-line warnings and error messages
 * shown on the command line. EcrireRapport wraps the members that Membres writes for one
 * comparison in braces. EcrireRapportClasseurs writes one such object per paired worksheet, then
 * the unpaired sheet names through EcrireFeuillesSeules. Every text value goes through Chaine, so
 * names, keys and column letters are escaped the same way. Grid rows held 0-based are written
 * 1-based, while rows of repeated keys are written as stored. The message builders at the end take
 * the file names from the caller and return plain strings.
 */
#include "cli/RapportComparaison.h"

#include <algorithm>
#include <cstdio>

#include "cli/OptionsLigneCommande.h"
#include "report/VueTexte.h"

namespace velmora {
namespace {

// Control characters escaped; bytes that are not valid UTF-8 become U+FFFD
// so that the document stays valid JSON.
void Chaine(std::ostream& out, std::string_view s) {
    // Walks the bytes by hand because a UTF-8 sequence must be copied whole or not at all; `i`
    // advances by one byte or by the sequence length.
    out << '"';
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\') {
            out << '\\' << static_cast<char>(c);
            ++i;
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out << buf;
            ++i;
        } else if (c < 0x80) {
            out << static_cast<char>(c);
            ++i;
        } else {
            // The length comes from the lead byte: 0xC2..0xDF gives 2, 0xE0..0xEF gives 3, 0xF0
            // and above gives 4. Continuation bytes 0x80..0xBF and leads 0xC0/0xC1 give 0, so they
            // are always replaced.
            const std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
            // A sequence cut off by the end of the text fails here; only its first byte is
            // replaced, and the following bytes are looked at again one by one.
            bool valide = len != 0 && c <= 0xF4 && i + len <= s.size();
            for (std::size_t k = 1; valide && k < len; ++k) {
                valide = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
            }
            if (valide) {
                out.write(s.data() + i, static_cast<std::streamsize>(len));
                i += len;
            } else {
                // The three bytes are U+FFFD in UTF-8, e.g. a lone 0xA9 becomes one replacement
                // character and the scan resumes at the next byte.
                out << "\xEF\xBF\xBD";
                ++i;
            }
        }
    }
    out << '"';
}

// Column numbers are written as their letters (0 as "A"), not as numbers.
void Colonnes(std::ostream& out, const std::vector<int>& colonnes) {
    out << '[';
    for (std::size_t i = 0; i < colonnes.size(); ++i) {
        out << (i ? ", " : "");
        Chaine(out, LettresDe(colonnes[i]));
    }
    out << ']';
}

// Each entry becomes {"key": ..., "rows": [...]}, with the rows written exactly as the entry holds
// them, without adding 1.
void Doublons(std::ostream& out, const std::vector<CleEnDouble>& doublons) {
    out << '[';
    for (std::size_t i = 0; i < doublons.size(); ++i) {
        out << (i ? ",\n   " : "") << "{\"key\": ";
        Chaine(out, doublons[i].cle);
        out << ", \"rows\": [";
        for (std::size_t k = 0; k < doublons[i].lignes.size(); ++k) {
            out << (k ? ", " : "") << doublons[i].lignes[k];
        }
        out << "]}";
    }
    out << ']';
}

// 1-based rows of each file.
void Lignes(std::ostream& out, const std::vector<int>& lignes) {
    out << '[';
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        out << (i ? ", " : "") << lignes[i] + 1;
    }
    out << ']';
}

// "moved_rows": the rows counted as moved (none when the order is ignored),
// "moved": [[m, a], ...] the pairs the alignment found out of order and
// "position_fallback": [{"master": [m1, m2], "amendment": [a1, a2]}, ...],
// grid rows 1-based, ranges inclusive.
void Alignement(std::ostream& out, const BilanComparaison& bilan) {
    // Starts with a comma because these members follow "duplicate_keys" inside the same object.
    out << ",\n \"moved_rows\": " << bilan.resume.lignesDeplacees << ",\n \"moved\": [";
    for (std::size_t i = 0; i < bilan.deplacees.size(); ++i) {
        out << (i ? ", " : "") << '[' << bilan.deplacees[i].ligne1 + 1 << ", "
            << bilan.deplacees[i].ligne2 + 1 << ']';
    }
    out << "],\n \"position_fallback\": [";
    for (std::size_t i = 0; i < bilan.replisPosition.size(); ++i) {
        const RepliPosition& r = bilan.replisPosition[i];
        // The start of each range gets 1 added while the end is written as stored, e.g. debut1 = 4
        // and fin1 = 7 are written as [5, 7].
        out << (i ? ",\n   " : "") << "{\"master\": [" << r.debut1 + 1 << ", " << r.fin1
            << "], \"amendment\": [" << r.debut2 + 1 << ", " << r.fin2 << "]}";
    }
    out << ']';
}

void Appariement(std::ostream& out, const AppariementLignes& a) {
    out << "{\"pairs\": [";
    for (std::size_t i = 0; i < a.paires.size(); ++i) {
        // Each pair is written as [master row, amendment row], both with 1 added.
        out << (i ? ", [" : "[") << a.paires[i].first + 1 << ", " << a.paires[i].second + 1 << ']';
    }
    out << "],\n  \"master_only\": ";
    Lignes(out, a.seulsMaitre);
    out << ",\n  \"amendment_only\": ";
    Lignes(out, a.seulsAmendement);
    out << '}';
}

// The members of one comparison's report, without the braces around them.
void Membres(std::ostream& out, const BilanComparaison& bilan) {
    const ResumeComparaison& r = bilan.resume;
    out << "\"rows\": {\"added\": " << r.lignesAjoutees << ", \"modified\": " << r.lignesModifiees
        << ", \"erased\": " << r.lignesEffacees << ", \"unchanged\": " << r.lignesInchangees
        << "},\n \"cells\": {\"added\": " << r.cellulesAjoutees
        << ", \"modified\": " << r.cellulesModifiees << ", \"erased\": " << r.cellulesEffacees
        << "},\n \"columns\": {\"paired\": [";
    // Pairs are written as [master letters, amendment letters].
    const auto paires = bilan.colonnes.Paires();
    for (std::size_t i = 0; i < paires.size(); ++i) {
        out << (i ? ", " : "") << '[';
        Chaine(out, LettresDe(paires[i].colonne1));
        out << ", ";
        Chaine(out, LettresDe(paires[i].colonne2));
        out << ']';
    }
    out << "], \"master_only\": ";
    Colonnes(out, bilan.colonnes.SeulementTableau1());
    out << ", \"amendment_only\": ";
    Colonnes(out, bilan.colonnes.SeulementTableau2());
    // "paired_by" appears only when the columns were paired by content; otherwise the member is
    // absent rather than given another value.
    if (bilan.colonnesParContenu) {
        out << ", \"paired_by\": \"content\"";
    }
    out << "},\n \"pairing\": ";
    Appariement(out, bilan.appariement);
    out << ",\n \"duplicate_keys\": {\"master\": ";
    Doublons(out, bilan.doublons1);
    out << ",\n  \"amendment\": ";
    Doublons(out, bilan.doublons2);
    out << '}';
    // The moved and fallback members exist only for a comparison done by alignment.
    if (bilan.parAlignement) {
        Alignement(out, bilan);
    }
}

void Noms(std::ostream& out, const std::vector<std::string>& noms) {
    out << '[';
    for (std::size_t i = 0; i < noms.size(); ++i) {
        out << (i ? ", " : "");
        Chaine(out, noms[i]);
    }
    out << ']';
}

}  // namespace

void EcrireRapport(std::ostream& out, const BilanComparaison& bilan) {
    out << '{';
    Membres(out, bilan);
    out << "}\n";
}

void EcrireRapportClasseurs(std::ostream& out, const std::vector<FeuilleResultat>& feuilles,
                            const AppariementFeuilles& appariement,
                            const std::vector<std::string>& noms1,
                            const std::vector<std::string>& noms2) {
    out << "{\"sheets\": [";
    for (std::size_t i = 0; i < feuilles.size(); ++i) {
        // The first sheet object is preceded by a newline and later ones by a comma, so the array
        // never has a trailing comma.
        out << (i ? ",\n " : "\n ") << "{\"master\": ";
        Chaine(out, feuilles[i].maitre);
        out << ", \"amendment\": ";
        Chaine(out, feuilles[i].amendement);
        out << ",\n ";
        // Each sheet object holds the sheet names followed by the same members as a single
        // comparison's report.
        Membres(out, *feuilles[i].bilan);
        out << '}';
    }
    out << ']';
    // Must come after the closing bracket because it writes its members with a leading comma.
    EcrireFeuillesSeules(out, appariement, noms1, noms2);
    out << "}\n";
}

void EcrireFeuillesSeules(std::ostream& out, const AppariementFeuilles& appariement,
                          const std::vector<std::string>& noms1,
                          const std::vector<std::string>& noms2) {
    // Writes members, not an object, so the caller must have opened an object and written at least
    // one member before.
    out << ",\n \"master_only_sheets\": ";
    // The boolean selects the side: true for the master's unpaired sheets, false for the
    // amendment's.
    Noms(out, FeuillesSeules(appariement, noms1, true));
    out << ",\n \"amendment_only_sheets\": ";
    Noms(out, FeuillesSeules(appariement, noms2, false));
}

// Lets callers that write their own members use the same escaping as the report.
void EcrireChaineRapport(std::ostream& out, std::string_view texte) {
    Chaine(out, texte);
}

namespace {

// "rows 1, 3 of FILE", "row 2 of FILE" or "no row of FILE"; rows 1-based.
std::string LignesDe(const std::vector<int>& lignes, const std::string& fichier) {
    std::string texte;
    if (lignes.empty()) {
        texte = "no row";
    } else {
        texte = lignes.size() == 1 ? "row " : "rows ";
        // At most kLignesCleRepeteeMontrees rows are listed; with a cap of 3 and rows 2, 4, 6, 8
        // the text is "rows 2, 4, 6, ... (4 rows) of FILE".
        const std::size_t montrees = std::min(lignes.size(), kLignesCleRepeteeMontrees);
        for (std::size_t i = 0; i < montrees; ++i) {
            texte += (i ? ", " : "") + std::to_string(lignes[i]);
        }
        if (montrees < lignes.size()) {
            texte += ", ... (" + std::to_string(lignes.size()) + " rows)";
        }
    }
    texte += " of ";
    texte += TexteVisible(fichier);
    return texte;
}

// The rows of `doublons`' entry that holds `ligne` (1-based), if any.
const CleEnDouble* DoublonDe(const std::vector<CleEnDouble>& doublons, int ligne) {
    // Returns the first entry that holds the row; the caller then uses that entry's whole list.
    for (const CleEnDouble& d : doublons) {
        if (std::find(d.lignes.begin(), d.lignes.end(), ligne) != d.lignes.end()) {
            return &d;
        }
    }
    return nullptr;
}

}  // namespace

std::string AvertissementClesRepetees(const BilanComparaison& bilan, const std::string& maitre,
                                      const std::string& amendement) {
    // An empty string tells the caller there is nothing to warn about.
    if (bilan.doublons1.empty() && bilan.doublons2.empty()) {
        return {};
    }
    // A key's rows in the other file are the partners of its rows, and the
    // rows left over there when that file repeats it too (then it lists
    // them all).
    const bool duMaitre = !bilan.doublons1.empty();
    // Only one key is described: the master's first repeated key, or the amendment's first when
    // the master repeats none.
    const CleEnDouble& cle = duMaitre ? bilan.doublons1.front() : bilan.doublons2.front();
    std::vector<int> partenaires;
    // Pairs are 0-based while key rows are 1-based, hence the +1. For example, master key rows 2
    // and 5 with pairs (1, 3) and (4, 0) give partners 4 and 1.
    for (const auto& [ligne1, ligne2] : bilan.appariement.paires) {
        const int ici = (duMaitre ? ligne1 : ligne2) + 1;
        if (std::find(cle.lignes.begin(), cle.lignes.end(), ici) != cle.lignes.end()) {
            partenaires.push_back((duMaitre ? ligne2 : ligne1) + 1);
        }
    }
    std::sort(partenaires.begin(), partenaires.end());
    if (!partenaires.empty()) {
        // If the lowest partner is itself a repeated key row in the other file, that file's entry
        // replaces the partners, so its unpaired repeats are listed as well.
        if (const CleEnDouble* autre =
                DoublonDe(duMaitre ? bilan.doublons2 : bilan.doublons1, partenaires.front())) {
            partenaires = autre->lignes;
        }
    }
    const std::vector<int>& lignes1 = duMaitre ? cle.lignes : partenaires;
    const std::vector<int>& lignes2 = duMaitre ? partenaires : cle.lignes;
    std::string texte = "key '";
    texte += TexteVisible(cle.cle);
    texte += "' repeats: " + LignesDe(lignes1, maitre) + "; " + LignesDe(lignes2, amendement) +
             "; the k-th row of a key in the amendment pairs with its k-th row in the master";
    // The hint is added only when both files together hold more than one repeated key entry.
    if (bilan.doublons1.size() + bilan.doublons2.size() > 1) {
        texte += " (other keys repeat: --report lists them all)";
    }
    return texte;
}

std::string MessageColonnesParContenu(const AppariementColonnes& a) {
    // Runs of final columns: consecutive on both sides, or without partner
    // on the same side.
    struct Morceau {
        int debut1, fin1, debut2, fin2;  // grid columns, inclusive; -1 for none
    };
    std::vector<Morceau> morceaux;
    // Index k is a final column; a side's entry of -1, or a missing amendment entry, means that
    // side has no partner there.
    for (std::size_t k = 0; k < a.colonnes1.size(); ++k) {
        const int c1 = a.colonnes1[k];
        const int c2 = k < a.colonnes2.size() ? a.colonnes2[k] : -1;
        if (!morceaux.empty()) {
            Morceau& m = morceaux.back();
            // A run grows only while both sides stay partnerless together or both step by one. For
            // example, (0, 1), (1, 2), (2, 3) form one run: "AMENDMENT's B..D pair with MASTER's
            // A..C".
            const bool suite1 = c1 < 0 ? m.fin1 < 0 : m.fin1 >= 0 && c1 == m.fin1 + 1;
            const bool suite2 = c2 < 0 ? m.fin2 < 0 : m.fin2 >= 0 && c2 == m.fin2 + 1;
            if (suite1 && suite2) {
                m.fin1 = c1;
                m.fin2 = c2;
                continue;
            }
        }
        morceaux.push_back({c1, c1, c2, c2});
    }
    const auto plage = [](int debut, int fin) {
        return debut == fin ? LettresDe(debut) : LettresDe(debut) + ".." + LettresDe(fin);
    };
    std::string message = "columns paired by content: ";
    // Lists at most kMorceauxColonnesMax runs; the rest are only counted after "and".
    for (std::size_t i = 0; i < morceaux.size() && i < kMorceauxColonnesMax; ++i) {
        const Morceau& m = morceaux[i];
        message += i ? "; " : "";
        // Runs with both sides are pairings, runs with only an amendment side are added columns,
        // and the rest are erased master columns.
        if (m.debut1 >= 0 && m.debut2 >= 0) {
            message += "AMENDMENT's " + plage(m.debut2, m.fin2) +
                       (m.debut2 == m.fin2 ? " pairs" : " pair") + " with MASTER's " +
                       plage(m.debut1, m.fin1);
        } else if (m.debut2 >= 0) {
            message += "AMENDMENT's " + plage(m.debut2, m.fin2) +
                       (m.debut2 == m.fin2 ? " has" : " have") + " no partner (added)";
        } else {
            message += "MASTER's " + plage(m.debut1, m.fin1) +
                       (m.debut1 == m.fin1 ? " has" : " have") + " no partner (erased)";
        }
    }
    if (morceaux.size() > kMorceauxColonnesMax) {
        message += "; and " + std::to_string(morceaux.size() - kMorceauxColonnesMax) + " more";
    }
    return message;
}

std::string MessageErreurOptions(const ErreurOptionsComparaison& e, const std::string& maitre,
                                 const std::string& amendement, const std::string& optionCles) {
    // Each message starts with the option it concerns, so the user can tell which argument to
    // change.
    switch (e.nature) {
        case ErreurOptionsComparaison::Nature::ReferenceHorsTable:
            // The message ends with e.texte after "columns A to", and e.tableau picks which file
            // is named.
            return optionCles + ": column " + NomColonne(e.colonne) + " is outside " +
                   (e.tableau == 1 ? maitre : amendement) + "'s columns A to " + e.texte;
        case ErreurOptionsComparaison::Nature::ToleranceInvalide:
            return "--tolerance: '" + e.texte + "' is not a non-negative number";
        case ErreurOptionsComparaison::Nature::EnTeteVide:
            return "--match-columns header: " + (e.tableau == 1 ? maitre : amendement) +
                   ": the header row (row " + std::to_string(e.ligne) + ") is empty";
        // Leaves the switch to reach the message built after it, which names both files.
        case ErreurOptionsComparaison::Nature::ReferenceSansPartenaire:
            break;
        default:
            // Every other kind of error is about the ignored-column lists; the master's name is
            // passed for a column outside it.
            return MessageColonnesIgnorees(e, maitre);
    }
    return "--match-columns header: the reference column " + LettresDe(e.colonne) + " (header '" +
           e.texte + "') of " + maitre + " has no column of that header in " + amendement;
}

}  // namespace velmora
