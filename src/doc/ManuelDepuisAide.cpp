/*
 * Turns a program's --help text into a man(7) page. Lignes splits the text into lines. A first
 * loop reads the usage lines into SYNOPSIS. A second loop sorts every later line by its indent
 * into headings, items and paragraphs, carrying the current section and the item and paragraph
 * state from line to line. Echapper turns each copied piece into troff text, and Terme also sets
 * option words in bold and values in italics.
 */
#include "doc/ManuelDepuisAide.h"

#include <cctype>
#include <stdexcept>
#include <vector>

namespace velmora {

namespace {

// A final newline adds no empty line, and an empty text gives no lines, which ManuelDepuisAide
// rejects.
std::vector<std::string> Lignes(std::string_view texte) {
    std::vector<std::string> lignes;
    std::size_t debut = 0;
    while (debut < texte.size()) {
        std::size_t fin = texte.find('\n', debut);
        if (fin == std::string_view::npos) {
            fin = texte.size();
        }
        lignes.emplace_back(texte.substr(debut, fin - debut));
        debut = fin + 1;
    }
    return lignes;
}

// A blank or empty line gets its full length, which is how EstVide recognises it.
std::size_t Retrait(const std::string& ligne) {
    const std::size_t n = ligne.find_first_not_of(' ');
    return n == std::string::npos ? ligne.size() : n;
}

bool EstVide(const std::string& ligne) {
    return Retrait(ligne) == ligne.size();
}

std::string Majuscules(std::string texte) {
    for (char& c : texte) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return texte;
}

// Text as troff reads it: a backslash printed as such, "→" by its name, a dash that starts an
// option as a minus sign, no control character at the start of a line.
std::string Echapper(std::string_view texte) {
    std::string sortie;
    // Inside a word that starts with a dash (an option), every dash is a
    // minus sign, so the name can be copied from the page.
    bool option = false;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        const char c = texte[i];
        // A dash at the start of a word turns the option state on. Letters, digits and dashes keep
        // it on, and anything else turns it off. So "--x=a-b" gives "\-\-x=a-b", while
        // "well-known" keeps its plain hyphen.
        const bool debutMot =
            i == 0 || std::string_view(" ([\"'|").find(texte[i - 1]) != std::string_view::npos;
        if (c == '-' && debutMot) {
            option = true;
        } else if (c != '-' && std::isalnum(static_cast<unsigned char>(c)) == 0) {
            option = false;
        }
        if (c == '\\') {
            sortie += "\\e";
        } else if (texte.substr(i, 3) == "\u2192") {  // the arrow, by its troff name
            sortie += "\\(->";
            i += 2;
        } else if (c == '-' && option) {
            sortie += "\\-";
        } else {
            sortie += c;
        }
    }
    // Without the zero-width "\&", troff would read a leading '.' or apostrophe as a request.
    if (!sortie.empty() && (sortie[0] == '.' || sortie[0] == '\'')) {
        sortie.insert(0, "\\&");
    }
    return sortie;
}

// The words of a term or a synopsis: options in bold, the values they take
// in italics, punctuation ([ ] | ,) in roman.
std::string Terme(std::string_view terme) {
    std::string sortie;
    std::size_t i = 0;
    while (i < terme.size()) {
        const char c = terme[i];
        if (c == ' ' || c == '[' || c == ']' || c == '|' || c == ',' || c == '=') {
            sortie += c;
            ++i;
            continue;
        }
        std::size_t fin = terme.find_first_of(" []|,=", i);
        if (fin == std::string_view::npos) {
            fin = terme.size();
        }
        const std::string_view mot = terme.substr(i, fin - i);
        std::string echappe = Echapper(mot);
        // The "\&" added by Echapper is dropped here because inside a term the word follows a font
        // escape and does not start a line. For example, "[-o FILE]" becomes "[\fB\-o\fR
        // \fIFILE\fR]".
        if (!echappe.empty() && echappe.rfind("\\&", 0) == 0) {
            echappe.erase(0, 2);
        }
        sortie += (mot[0] == '-' ? "\\fB" : "\\fI") + echappe + "\\fR";
        i = fin;
    }
    if (!sortie.empty() && sortie[0] == '.') {
        sortie.insert(0, "\\&");
    }
    return sortie;
}

bool EstSectionPropre(const std::string& titre) {
    return titre == "Files" || titre == "Environment" || titre == "Options";
}

}  // namespace

std::string ManuelDepuisAide(std::string_view aide, const EnteteManuel& entete) {
    const std::vector<std::string> lignes = Lignes(aide);
    static const std::string kUsage = "Usage: ";
    if (lignes.empty() || lignes[0].rfind(kUsage, 0) != 0) {
        throw std::invalid_argument(entete.Programme + ": the help text does not start with '" +
                                    kUsage + "'");
    }

    std::string man;
    man += ".\\\" Made from the text of '" + entete.Programme +
           " --help' when the program is built; edit that text, not this file.\n";
    man += ".TH " + Majuscules(entete.Programme) + " 1 \"" + entete.Date + "\" \"Velmora " +
           entete.Version + "\" \"User Commands\"\n";
    // Paths and option names are never split at a line end.
    man += ".nh\n";
    man += ".SH NAME\n" + Echapper(entete.Programme) + " \\- " + Echapper(entete.Resume) + "\n";
    man += ".SH SYNOPSIS\n";

    // The variable i is shared by both loops. The usage block ends at the first blank line, and
    // the second loop starts on that blank line, which resets the paragraph state.
    std::size_t i = 0;
    // The usage lines: the first after "Usage: ", the others lined up with it.
    for (; i < lignes.size() && !EstVide(lignes[i]); ++i) {
        const std::string& ligne = lignes[i];
        const std::string appel =
            i == 0 ? ligne.substr(kUsage.size()) : ligne.substr(Retrait(ligne));
        const std::size_t espace = appel.find(' ');
        const std::string programme = appel.substr(0, espace);
        if (i > 0) {
            man += ".br\n";
        }
        man += "\\fB" + Echapper(programme) + "\\fR";
        if (espace != std::string::npos) {
            man += " " + Terme(appel.substr(espace + 1));
        }
        man += "\n";
    }

    std::string section = "SYNOPSIS";
    bool optionsOuvertes = false;
    // While section is still SYNOPSIS, the first paragraph opens DESCRIPTION instead of adding a
    // .PP.
    auto ouvrirSection = [&](const std::string& titre) {
        man += ".SH " + titre + "\n";
        section = titre;
    };
    // A blank line resets both flags, and a heading clears both, so text directly under a heading
    // gets no .PP.
    bool dansItem = false;
    bool premierParagraphe = true;
    for (; i < lignes.size(); ++i) {
        const std::string& ligne = lignes[i];
        if (EstVide(ligne)) {
            dansItem = false;
            premierParagraphe = true;
            continue;
        }
        const std::size_t retrait = Retrait(ligne);
        // Any heading other than the three own sections opens OPTIONS once, unless an Options
        // heading came before, and becomes an .SS under it.
        if (retrait == 0 && ligne.back() == ':') {
            const std::string titre = ligne.substr(0, ligne.size() - 1);
            if (EstSectionPropre(titre)) {
                ouvrirSection(Majuscules(titre));
                optionsOuvertes = optionsOuvertes || titre == "Options";
            } else {
                if (!optionsOuvertes) {
                    ouvrirSection("OPTIONS");
                    optionsOuvertes = true;
                }
                man += ".SS \"" + Echapper(titre) + "\"\n";
            }
            dansItem = false;
            premierParagraphe = false;
            continue;
        }
        if (retrait == 2) {
            const std::string reste = ligne.substr(2);
            // In "  -o FILE   write FILE", the term "-o FILE" ends at the first two spaces and
            // "write FILE" is its description. Without two spaces, the description comes from the
            // more indented lines that follow.
            const std::size_t separation = reste.find("  ");
            man += ".TP\n" + Terme(reste.substr(0, separation)) + "\n";
            if (separation != std::string::npos) {
                man += Echapper(reste.substr(reste.find_first_not_of(' ', separation))) + "\n";
            }
            dansItem = true;
            premierParagraphe = false;
            continue;
        }
        // Deeper lines continue the item only until a blank line; after that they are plain text.
        if (dansItem && retrait > 2) {
            man += Echapper(ligne.substr(retrait)) + "\n";
            continue;
        }
        // Plain text: the start of a paragraph or its continuation.
        if (premierParagraphe) {
            static const std::string kSortie = "Exit status:";
            // This is checked only on the first line of a paragraph at the left margin. The text
            // after the label starts the EXIT STATUS section.
            if (retrait == 0 && ligne.rfind(kSortie, 0) == 0) {
                ouvrirSection("EXIT STATUS");
                const std::size_t texte = ligne.find_first_not_of(' ', kSortie.size());
                if (texte != std::string::npos) {
                    man += Echapper(ligne.substr(texte)) + "\n";
                }
                premierParagraphe = false;
                continue;
            }
            if (section == "SYNOPSIS") {
                ouvrirSection("DESCRIPTION");
            } else {
                man += ".PP\n";
            }
            premierParagraphe = false;
        }
        man += Echapper(ligne.substr(retrait)) + "\n";
    }
    // Each comma-separated "name(section)" becomes ".BR name (section)", with " ," after every
    // entry but the last. So "velmora(1), velmora-compare(1)" yields ".BR velmora (1) ," and ".BR
    // velmora-compare (1)".
    if (!entete.VoirAussi.empty()) {
        man += ".SH SEE ALSO\n";
        std::size_t debut = 0;
        while (debut < entete.VoirAussi.size()) {
            std::size_t fin = entete.VoirAussi.find(',', debut);
            if (fin == std::string::npos) {
                fin = entete.VoirAussi.size();
            }
            std::string page = entete.VoirAussi.substr(debut, fin - debut);
            page.erase(0, page.find_first_not_of(' '));
            const std::size_t parenthese = page.find('(');
            man += ".BR " + Echapper(page.substr(0, parenthese)) + " " + page.substr(parenthese) +
                   (fin < entete.VoirAussi.size() ? " ," : "") + "\n";
            debut = fin + 1;
        }
    }
    return man;
}

}  // namespace velmora
