/*
 * Reads the released versions out of a Markdown changelog and writes them as a Debian changelog
 * and as an AppStream releases element. LireJournal walks the text line by line. It hands each
 * version heading to LireTitre, which checks the version with VersionValide and the date with
 * LireDate, and it collects the bullet lines under that heading, with marks removed by
 * SansMarques. JournalDebian and VersionsAppStream only read the resulting list.
 */
#include "doc/JournalDebian.h"

#include <cctype>
#include <chrono>
#include <stdexcept>

namespace velmora {

namespace {

// Drops every backtick and every "**" pair but keeps a single asterisk, so "**New** `--x` flag"
// becomes "New --x flag". The ++i plus the loop's own increment skips both characters of "**".
std::string SansMarques(std::string texte) {
    std::string sortie;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        if (texte[i] == '`') {
            continue;
        }
        if (texte.compare(i, 2, "**") == 0) {
            ++i;
            continue;
        }
        sortie += texte[i];
    }
    return sortie;
}

// Trims spaces and tabs at the front, and spaces, tabs and carriage returns at the back, so CRLF
// lines lose their "\r". A line of only "\r" also comes out empty: find_last_not_of gives npos,
// and npos - 0 + 1 wraps to a length of 0.
std::string SansBlancsAutour(std::string texte) {
    const std::size_t debut = texte.find_first_not_of(" \t");
    if (debut == std::string::npos) {
        return {};
    }
    return texte.substr(debut, texte.find_last_not_of(" \t\r") - debut + 1);
}

std::invalid_argument Erreur(std::size_t numero, const std::string& raison) {
    return std::invalid_argument("CHANGELOG.md line " + std::to_string(numero) + ": " + raison);
}

// Accepts only the shape "YYYY-MM-DD". Another length, or no '-' at positions 4 and 7, returns a
// value-initialised year_month_day whose month 0 makes ok() false.
std::chrono::year_month_day LireDate(const std::string& texte) {
    const auto chiffres = [&texte](std::size_t debut, std::size_t n) {
        int valeur = 0;
        for (std::size_t i = debut; i < debut + n; ++i) {
            if (std::isdigit(static_cast<unsigned char>(texte[i])) == 0) {
                return -1;
            }
            valeur = valeur * 10 + (texte[i] - '0');
        }
        return valeur;
    };
    if (texte.size() != 10 || texte[4] != '-' || texte[7] != '-') {
        return {};
    }
    return std::chrono::year_month_day{std::chrono::year{chiffres(0, 4)},
                                       std::chrono::month{static_cast<unsigned>(chiffres(5, 2))},
                                       std::chrono::day{static_cast<unsigned>(chiffres(8, 2))}};
}

// The version must start with a digit and hold only letters, digits, '.', '+' and '~', as in
// "1.0.0" or "2.0~rc1". An empty version is refused.
bool VersionValide(const std::string& version) {
    if (version.empty() || std::isdigit(static_cast<unsigned char>(version[0])) == 0) {
        return false;
    }
    for (unsigned char c : version) {
        if (std::isalnum(c) == 0 && c != '.' && c != '+' && c != '~') {
            return false;
        }
    }
    return true;
}

// "1.0.0 - 2026-12-13", "[1.0.0] - 2026-12-13" or with an em dash.
VersionPubliee LireTitre(std::string titre, std::size_t numero) {
    // The em dash is three UTF-8 bytes between two spaces, hence longueur 5, and it is looked for
    // first. For "[1.0.0] - YYYY-MM-DD" the fallback " - " is found at 7, and the brackets are
    // stripped to give "1.0.0".
    std::size_t separation = titre.find(" \xE2\x80\x94 ");
    std::size_t longueur = 5;
    if (separation == std::string::npos) {
        separation = titre.find(" - ");
        longueur = 3;
    }
    if (separation == std::string::npos) {
        throw Erreur(numero, "'" + titre + "' is not '## VERSION - YYYY-MM-DD'");
    }
    std::string version = SansBlancsAutour(titre.substr(0, separation));
    if (version.size() >= 2 && version.front() == '[' && version.back() == ']') {
        version = version.substr(1, version.size() - 2);
    }
    const std::string date = SansBlancsAutour(titre.substr(separation + longueur));
    if (!VersionValide(version)) {
        throw Erreur(numero, "'" + version + "' is not a version");
    }
    if (!LireDate(date).ok()) {
        throw Erreur(numero, "'" + date + "' is not a date (YYYY-MM-DD)");
    }
    return {version, date, {}};
}

// Words of `texte` in lines of at most `largeur` columns after the first
// line's `debut` and the others' `suite`.
std::string Envelopper(const std::string& texte, const std::string& debut, const std::string& suite,
                       std::size_t largeur) {
    // Greedy wrapping: a word moves to a new line, after suite, only when the word and its leading
    // space would pass largeur. For example, at column 74 with largeur 80, a 6-letter word needs
    // 81 and wraps. A word that starts a line is never split, even if it is wider than the line,
    // and runs of spaces collapse to one.
    std::string sortie = debut;
    std::size_t colonne = debut.size();
    bool premierMot = true;
    std::size_t i = 0;
    while (i < texte.size()) {
        if (texte[i] == ' ') {
            ++i;
            continue;
        }
        std::size_t fin = texte.find(' ', i);
        if (fin == std::string::npos) {
            fin = texte.size();
        }
        const std::size_t mot = fin - i;
        if (!premierMot && colonne + 1 + mot > largeur) {
            sortie += "\n" + suite;
            colonne = suite.size();
        } else if (!premierMot) {
            sortie += ' ';
            ++colonne;
        }
        sortie.append(texte, i, mot);
        colonne += mot;
        premierMot = false;
        i = fin;
    }
    return sortie + "\n";
}

std::string EchapperXml(const std::string& texte) {
    std::string sortie;
    for (char c : texte) {
        switch (c) {
            case '&':
                sortie += "&amp;";
                break;
            case '<':
                sortie += "&lt;";
                break;
            case '>':
                sortie += "&gt;";
                break;
            case '"':
                sortie += "&quot;";
                break;
            default:
                sortie += c;
        }
    }
    return sortie;
}

}  // namespace

std::vector<VersionPubliee> LireJournal(std::string_view markdown) {
    std::vector<VersionPubliee> versions;
    bool nonPubliee = false;
    bool dansVersion = false;
    std::size_t numero = 0;
    std::size_t debut = 0;
    // Runs before each new heading and after the last line, so every version, including the last
    // one in the file, must list at least one change.
    auto verifierPrecedente = [&](std::size_t ligne) {
        if (dansVersion && versions.back().Changements.empty()) {
            throw Erreur(ligne, "version " + versions.back().Version + " lists no change");
        }
    };
    // The <= also reads the piece after the last newline, even when it is empty, so a text without
    // a final newline keeps its last line.
    while (debut <= markdown.size()) {
        std::size_t fin = markdown.find('\n', debut);
        if (fin == std::string_view::npos) {
            fin = markdown.size();
        }
        const std::string ligne(markdown.substr(debut, fin - debut));
        debut = fin + 1;
        ++numero;
        const std::string propre = SansBlancsAutour(ligne);
        // Only "## " at column 0 is a heading. "### Added" fails this test and, inside a version,
        // reaches the error below.
        if (ligne.rfind("## ", 0) == 0) {
            verifierPrecedente(numero);
            const std::string titre = SansBlancsAutour(ligne.substr(3));
            std::string minuscules;
            for (char c : titre) {
                minuscules += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            // The match ignores case: "Unreleased" or "[Unreleased]" starts a section whose lines
            // are skipped. Any other level-two heading must parse as a version, or LireTitre
            // throws.
            nonPubliee =
                minuscules.rfind("unreleased", 0) == 0 || minuscules.rfind("[unreleased]", 0) == 0;
            dansVersion = !nonPubliee;
            if (dansVersion) {
                versions.push_back(LireTitre(titre, numero));
            }
            continue;
        }
        if (!dansVersion || propre.empty()) {
            continue;
        }
        // The bullet must be at column 0. "  - x" starts with two spaces, so it is read as a
        // continuation and joined to the previous change with one space.
        if (ligne.rfind("- ", 0) == 0 || ligne.rfind("* ", 0) == 0) {
            versions.back().Changements.push_back(SansMarques(SansBlancsAutour(ligne.substr(2))));
        } else if (ligne.rfind("  ", 0) == 0 && !versions.back().Changements.empty()) {
            versions.back().Changements.back() += " " + SansMarques(propre);
        } else {
            throw Erreur(numero, "text in version " + versions.back().Version +
                                     " that is neither a '- ' change nor its continuation");
        }
    }
    verifierPrecedente(numero);
    return versions;
}

std::string JournalDebian(const std::vector<VersionPubliee>& versions, std::string_view paquet,
                          std::string_view responsable) {
    // c_encoding numbers weekdays from 0 for Sunday, matching kJours. Months run from 1 to 12,
    // hence the - 1 used for kMois.
    static const char* const kJours[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMois[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string sortie;
    for (const VersionPubliee& v : versions) {
        if (!sortie.empty()) {
            sortie += "\n";
        }
        sortie += std::string(paquet) + " (" + v.Version + ") unstable; urgency=medium\n\n";
        for (const std::string& changement : v.Changements) {
            sortie += Envelopper(changement, "  * ", "    ", 80);
        }
        // The date is parsed again from its text. Versions from LireJournal have already passed
        // LireDate().ok() in LireTitre.
        const std::chrono::year_month_day date = LireDate(v.Date);
        const std::chrono::weekday jour{std::chrono::sys_days{date}};
        const unsigned numeroJour = static_cast<unsigned>(date.day());
        // The signature line is " -- ", the maintainer, two spaces, then the weekday, a
        // zero-padded day (5 becomes "05"), the month name, the year and midnight UTC.
        sortie += "\n -- " + std::string(responsable) + "  " + kJours[jour.c_encoding()] + ", " +
                  (numeroJour < 10 ? "0" : "") + std::to_string(numeroJour) + " " +
                  kMois[static_cast<unsigned>(date.month()) - 1] + " " +
                  std::to_string(static_cast<int>(date.year())) + " 00:00:00 +0000\n";
    }
    return sortie;
}

// Each version becomes a release with version and date attributes and one list item per change.
// Every line is prefixed by retrait plus two spaces per nesting level.
std::string VersionsAppStream(const std::vector<VersionPubliee>& versions,
                              const std::string& retrait) {
    std::string sortie = retrait + "<releases>\n";
    for (const VersionPubliee& v : versions) {
        sortie += retrait + "  <release version=\"" + EchapperXml(v.Version) + "\" date=\"" +
                  v.Date + "\">\n";
        sortie += retrait + "    <description>\n" + retrait + "      <ul>\n";
        for (const std::string& changement : v.Changements) {
            sortie += retrait + "        <li>" + EchapperXml(changement) + "</li>\n";
        }
        sortie += retrait + "      </ul>\n" + retrait + "    </description>\n";
        sortie += retrait + "  </release>\n";
    }
    return sortie + retrait + "</releases>\n";
}

}  // namespace velmora
