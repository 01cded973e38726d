/*
 * Renders a comparison result as a plain-text table for a terminal. ecrire picks the rows near a
 * change, builds each column's cells through CelluleDe, and keeps only the columns that fit the
 * line width. It then writes each row through ecrireCellules and ecrireMorceau into a buffer that
 * is flushed every 64 KiB and at the end. Cellule holds one cell as up to five styled pieces with
 * their total display width, which ParPoint and LargeurPoint measure over UTF-8 after
 * AjouterVisible has escaped the control characters. OptionsVueTexteSortie derives colour, UTF-8
 * and width from the environment.
 */
#include "report/VueTexte.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Cap on a column's width: a longer cell is cut with an ellipsis, so one long text cannot widen
// its column past 40.
constexpr int kLargeurCelluleMax = 40;

enum class Style : std::uint8_t {
    Aucun,
    Ajout,
    Effacement,
    Modification,
    Deplacement,
    Attenue,
    Gras
};

// ANSI SGR sequence that opens each style; ecrireMorceau closes it with a reset. Aucun, and any
// other value, gets an empty sequence.
const char* Sequence(Style s) {
    switch (s) {
        case Style::Ajout:
            return "\x1b[32m";
        case Style::Effacement:
            return "\x1b[31m";
        case Style::Modification:
            return "\x1b[33m";
        case Style::Deplacement:
            return "\x1b[36m";
        case Style::Attenue:
            return "\x1b[2m";
        case Style::Gras:
            return "\x1b[1m";
        default:
            return "";
    }
}

// Display width of one code point starting with byte `c` (and its value):
// 0 for continuation bytes and combining marks, 2 for wide East Asian forms.
int LargeurPoint(char32_t p) {
    // Combining diacritical marks, the zero-width space and direction marks, and the emoji
    // variation selector take no column.
    if ((p >= 0x0300 && p <= 0x036F) || (p >= 0x200B && p <= 0x200F) || p == 0xFE0F) {
        return 0;
    }
    if ((p >= 0x1100 && p <= 0x115F) || (p >= 0x2E80 && p <= 0xA4CF) ||
        (p >= 0xAC00 && p <= 0xD7A3) || (p >= 0xF900 && p <= 0xFAFF) ||
        (p >= 0xFE30 && p <= 0xFE4F) || (p >= 0xFF00 && p <= 0xFF60) ||
        (p >= 0xFFE0 && p <= 0xFFE6) || (p >= 0x1F300 && p <= 0x1F64F) ||
        (p >= 0x1F900 && p <= 0x1F9FF) || (p >= 0x20000 && p <= 0x3FFFD)) {
        return 2;
    }
    // Any other point, ASCII included, takes one column.
    return 1;
}

// Calls f(begin, length, width) for each code point of `t` (a byte that
// starts no valid sequence counts as one point of width 1).
template <typename F>
void ParPoint(std::string_view t, F f) {
    std::size_t i = 0;
    while (i < t.size()) {
        const auto b = static_cast<unsigned char>(t[i]);
        // Sequence length from the lead byte: 0xC0–0xDF gives 2, 0xE0–0xEF gives 3, 0xF0 and up
        // gives 4. A lone continuation byte (0x80–0xBF) is taken as one byte.
        std::size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        // A sequence cut off by the end of the text is read as its single lead byte.
        if (i + n > t.size()) {
            n = 1;
        }
        // Keeps the payload bits of the lead byte, then shifts in six bits per continuation byte.
        // For "→" (E2 86 92), 0x7F >> 3 = 0x0F keeps 0x2, then 0x86 and 0x92 give 0x2192, which
        // has width 1.
        char32_t p = n == 1 ? b : b & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) {
            p = (p << 6) | (static_cast<unsigned char>(t[i + k]) & 0x3F);
        }
        // A single byte of 0x80 or above is a stray byte: it gets width 1 and is not looked up as
        // a code point.
        f(i, n, n == 1 && b >= 0x80 ? 1 : LargeurPoint(p));
        i += n;
    }
}

int Largeur(std::string_view t) {
    int l = 0;
    ParPoint(t, [&](std::size_t, std::size_t, int w) { l += w; });
    return l;
}

// Appends `t` with its control characters as escapes, so that a text
// cannot move the cursor or break the line.
void AjouterVisible(std::string& r, std::string_view t) {
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char ch = t[i];
        const auto c = static_cast<unsigned char>(ch);
        if (c == 0xC2 && i + 1 < t.size() && static_cast<unsigned char>(t[i + 1]) < 0xA0) {
            r += '?';  // U+0080 to U+009F, the 8-bit control characters
            ++i;
        } else if (c >= 0x20 && c != 0x7F) {
            r += ch;
        } else if (c == '\n') {
            r += "\\n";
        } else if (c == '\r') {
            r += "\\r";
        } else if (c == '\t') {
            r += "\\t";
        } else {
            r += '?';
        }
    }
}

// A cell as shown: up to five pieces ("old", " ", "→", " ", "new") held one
// after the other in one text, each with its style.
struct Cellule {
    // Five pieces is the most CelluleDe adds (old, space, arrow, space, new); ajouter must be
    // called at most five times per cell.
    static constexpr std::size_t kMorceaux = 5;
    std::string texte;
    // End offset in texte of each piece: piece k spans from the previous end (0 for the first) to
    // fins[k].
    std::array<std::uint32_t, kMorceaux> fins{};
    std::array<Style, kMorceaux> styles{};
    std::size_t morceaux = 0;
    // Sum of the display widths of all pieces after escaping; ecrireCellules compares it to the
    // column width to decide on a cut.
    int largeur = 0;

    void ajouter(std::string_view t, Style style, bool visible = false) {
        const std::size_t debut = texte.size();
        if (visible) {
            AjouterVisible(texte, t);
        } else {
            texte.append(t);
        }
        // Measures only the bytes just appended, so an escape such as "\\n" counts as the two
        // columns it takes on screen.
        largeur += Largeur(std::string_view(texte).substr(debut));
        fins[morceaux] = static_cast<std::uint32_t>(texte.size());
        styles[morceaux++] = style;
    }
    std::string_view morceau(std::size_t k) const {
        const std::uint32_t debut = k == 0 ? 0 : fins[k - 1];
        return std::string_view(texte).substr(debut, fins[k] - debut);
    }
};

// One rendering. ecrire fills largeurs_ before any call to ecrireCellules, which indexes it by
// column. All rows go through tampon_ until vider writes them to out_. r_ and o_ are references
// that must outlive the Vue.
class Vue {
public:
    Vue(std::ostream& out, const ParcoursResultat& r, const OptionsVueTexte& o)
        : out_(out), r_(r), o_(o) {}

    void ecrire();

private:
    Cellule CelluleDe(const LigneResultat& l, int c) const;
    void ecrireCellules(char marqueur, Style styleMarqueur, const std::vector<Cellule>& cellules);
    void ecrireMorceau(std::string_view texte, Style style);
    void vider() {
        out_.write(tampon_.data(), static_cast<std::streamsize>(tampon_.size()));
        tampon_.clear();
    }

    std::ostream& out_;
    // Rows collect here rather than going straight to out_; vider writes and empties it.
    std::string tampon_;
    const ParcoursResultat& r_;
    const OptionsVueTexte& o_;
    std::vector<int> largeurs_;  // of the columns shown
};

// Builds the cell of row l, column c. A cell counts as changed only from r_.premiereColonne() on,
// and only with an added, modified or erased colour; cells of earlier columns are never styled as
// changes.
Cellule Vue::CelluleDe(const LigneResultat& l, int c) const {
    Cellule cellule;
    const CouleurCellule couleur = r_.couleur(l, c);
    const bool changee = c >= r_.premiereColonne() && (couleur == CouleurCellule::Ajoutee ||
                                                       couleur == CouleurCellule::Modifiee ||
                                                       couleur == CouleurCellule::Effacee);
    // An erased row shows its old text, or the new one when the old is empty, in the erase style
    // if the cell changed.
    if (l.verdict == VerdictLigne::Effacee) {
        const std::string_view ancien = r_.ancien(l, c);
        cellule.ajouter(ancien.empty() ? r_.nouveau(l, c) : ancien,
                        changee ? Style::Effacement : Style::Aucun, true);
    } else if (l.verdict == VerdictLigne::Modifiee && changee) {
        const std::string_view ancien = r_.ancien(l, c);
        const std::string_view nouveau = r_.nouveau(l, c);
        if (!ancien.empty()) {
            cellule.ajouter(ancien, Style::Effacement, true);
            cellule.ajouter(" ", Style::Aucun);
        }
        cellule.ajouter(o_.utf8 ? "→" : "->", Style::Modification);
        if (!nouveau.empty()) {
            cellule.ajouter(" ", Style::Aucun);
            cellule.ajouter(nouveau, Style::Ajout, true);
        }
    } else {
        cellule.ajouter(r_.nouveau(l, c),
                        changee && couleur == CouleurCellule::Ajoutee ? Style::Ajout : Style::Aucun,
                        true);
    }
    return cellule;
}

void Vue::ecrireMorceau(std::string_view texte, Style style) {
    // Styles are written only with colours on and only for non-empty text. Each piece is closed by
    // a reset, so no colour runs into the padding or the next piece.
    if (o_.couleurs && style != Style::Aucun && !texte.empty()) {
        tampon_ += Sequence(style);
        tampon_ += texte;
        tampon_ += "\x1b[0m";
    } else {
        tampon_ += texte;
    }
}

void Vue::ecrireCellules(char marqueur, Style styleMarqueur, const std::vector<Cellule>& cellules) {
    // The row marker takes the first character of the line, which is why ecrire starts its width
    // count at 1.
    ecrireMorceau(std::string_view(&marqueur, 1), styleMarqueur);
    const char* points = o_.utf8 ? "…" : "...";
    const int largeurPoints = o_.utf8 ? 1 : 3;
    int espaces = 0;  // pending padding, written only before more text
    for (std::size_t k = 0; k < cellules.size(); ++k) {
        // Two spaces separate each column from the one before, the first column from the marker
        // included.
        espaces += 2;
        const int largeur = largeurs_[k];
        const Cellule& cellule = cellules[k];
        // A cut cell keeps room for the ellipsis. With a column width of 10 in UTF-8 mode and a
        // cell 15 wide, 9 columns of text are written, then "…".
        const bool coupee = cellule.largeur > largeur;
        // Room for the text itself, the ellipsis after it when it is cut.
        int reste = coupee ? std::max(0, largeur - largeurPoints) : largeur;
        int ecrite = 0;
        // An uncut cell writes every non-empty piece; an empty piece writes nothing, not even the
        // pending padding.
        for (std::size_t k2 = 0; !coupee && k2 < cellule.morceaux; ++k2) {
            if (!cellule.morceau(k2).empty()) {
                tampon_.append(static_cast<std::size_t>(espaces), ' ');
                espaces = 0;
                ecrireMorceau(cellule.morceau(k2), cellule.styles[k2]);
            }
            ecrite = cellule.largeur;
        }
        for (std::size_t k2 = 0; coupee && k2 < cellule.morceaux; ++k2) {
            const std::string_view texte = cellule.morceau(k2);
            if (reste <= 0) {
                break;
            }
            std::size_t fin = 0;
            int w = 0;
            // Takes the longest prefix of whole code points that fits in reste. The fin == debut
            // test stops at the first point that does not fit, so a narrower point after it is
            // never taken.
            ParPoint(texte, [&](std::size_t debut, std::size_t n, int l) {
                if (w + l <= reste && fin == debut) {
                    w += l;
                    fin = debut + n;
                }
            });
            if (fin > 0) {
                tampon_.append(static_cast<std::size_t>(espaces), ' ');
                espaces = 0;
                ecrireMorceau(texte.substr(0, fin), cellule.styles[k2]);
            }
            reste -= w;
            ecrite += w;
            // The piece was cut here, so the pieces after it are dropped.
            if (fin < texte.size()) {
                break;
            }
        }
        // A column narrower than the ellipsis (width 1 or 2 with "...") shows nothing at all for a
        // cut cell.
        if (coupee && largeur >= largeurPoints) {
            tampon_.append(static_cast<std::size_t>(espaces), ' ');
            tampon_ += points;
            espaces = 0;
            ecrite += largeurPoints;
        }
        // What is left of the column becomes pending padding for the next column. After the last
        // column it is never written, so lines carry no trailing spaces.
        espaces += largeur - ecrite;
    }
    tampon_ += '\n';
    // The buffer is flushed once it holds 65536 bytes or more, and only at the end of a line.
    if (tampon_.size() >= 1 << 16) {
        vider();
    }
}

// Chooses the rows, then the columns. It then writes the letters row, each shown row with its
// marker, a "..." line for each gap, and a closing note on the columns left out.
void Vue::ecrire() {
    const std::vector<LigneResultat>& lignes = r_.lignes();
    const std::size_t n = lignes.size();
    // The rows shown: the first (the header row) and those within
    // `contexte` rows of a change.
    std::vector<bool> montrees(n, false);
    bool changement = false;
    const auto contexte = static_cast<std::size_t>(o_.contexte);
    std::size_t prochainChangement = n;  // index of the next changed row at or after i
    std::vector<std::size_t> suivant(n);
    // Walks backwards so that suivant[i] holds the nearest changed row at or after i, or n when
    // none follows.
    for (std::size_t i = n; i-- > 0;) {
        if (lignes[i].changee()) {
            prochainChangement = i;
            changement = true;
        }
        suivant[i] = prochainChangement;
    }
    // Without any changed row nothing is written, not even the header.
    if (!changement) {
        return;
    }
    std::size_t dernierChangement = n;  // none yet
    for (std::size_t i = 0; i < n; ++i) {
        if (lignes[i].changee()) {
            dernierChangement = i;
        }
        // A row is shown if it is row 0, within contexte rows after the last change, or within
        // contexte rows before the next one. With contexte 2 and a change at row 10, rows 8 to 12
        // are shown.
        montrees[i] = i == 0 || (dernierChangement != n && i - dernierChangement <= contexte) ||
                      (suivant[i] != n && suivant[i] - i <= contexte);
    }

    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < n; ++i) {
        if (montrees[i]) {
            indices.push_back(i);
        }
    }
    // The cells of the rows shown, column by column while the columns fit:
    // those past the line's width are never made.
    const int colonnes = r_.colonnes();
    std::vector<std::vector<Cellule>> parColonne;
    // Starts at 1 for the marker column.
    int utilisee = 1;
    for (int c = 0; c < colonnes; ++c) {
        std::vector<Cellule> cellules;
        cellules.reserve(indices.size());
        // A column is at least as wide as its letters and as its widest cell, each cell counting
        // for at most kLargeurCelluleMax.
        int l = static_cast<int>(LettresDe(c).size());
        for (const std::size_t i : indices) {
            cellules.push_back(CelluleDe(lignes[i], c));
            l = std::max(l, std::min(kLargeurCelluleMax, cellules.back().largeur));
        }
        // The first column that does not fit ends the search, even if a later one would fit. A
        // first column that does not fit is still shown, narrowed to what is left: with a width of
        // 20 and a column of 40, it gets 17.
        if (utilisee + 2 + l > o_.largeur) {
            if (c == 0) {
                largeurs_.push_back(std::max(1, o_.largeur - utilisee - 2));
                parColonne.push_back(std::move(cellules));
            }
            break;
        }
        utilisee += 2 + l;
        largeurs_.push_back(l);
        parColonne.push_back(std::move(cellules));
    }
    const std::size_t montreesColonnes = largeurs_.size();

    // The letters row uses the same widths and a blank marker.
    std::vector<Cellule> lettres(montreesColonnes);
    for (std::size_t c = 0; c < montreesColonnes; ++c) {
        lettres[c].ajouter(LettresDe(static_cast<int>(c)), Style::Attenue);
    }
    ecrireCellules(' ', Style::Aucun, lettres);
    std::size_t precedente = 0;
    for (std::size_t k = 0; k < indices.size(); ++k) {
        const std::size_t i = indices[k];
        // A gap between two consecutive shown rows gets a dimmed "..." line.
        if (k > 0 && i != precedente + 1) {
            ecrireMorceau("...", Style::Attenue);
            tampon_ += '\n';
        }
        precedente = i;
        std::vector<Cellule> cellules(montreesColonnes);
        for (std::size_t c = 0; c < montreesColonnes; ++c) {
            // parColonne[c][k] belongs to the k-th shown row; each cell is used once, so it is
            // moved out.
            cellules[c] = std::move(parColonne[c][k]);
        }
        char marqueur = ' ';
        Style style = Style::Aucun;
        switch (lignes[i].verdict) {
            case VerdictLigne::Ajoutee:
                marqueur = '+';
                style = Style::Ajout;
                break;
            case VerdictLigne::Effacee:
                marqueur = '-';
                style = Style::Effacement;
                break;
            case VerdictLigne::Modifiee:
                marqueur = '~';
                style = Style::Modification;
                break;
            case VerdictLigne::Inchangee:
                // The header row is made bold only when it is unchanged and not moved; bold
                // replaces the style of every piece.
                if (i == 0 && !lignes[i].deplacee) {
                    for (Cellule& cellule : cellules) {
                        cellule.styles.fill(Style::Gras);
                    }
                }
                break;
        }
        // A moved row is marked '>' whatever its verdict, while its cells keep the styles
        // CelluleDe gave them.
        if (lignes[i].deplacee) {
            marqueur = '>';
            style = Style::Deplacement;
        }
        ecrireCellules(marqueur, style, cellules);
    }
    // indices is never empty here, since row 0 is always shown once a change exists.
    if (indices.back() + 1 < n) {
        ecrireMorceau("...", Style::Attenue);
        tampon_ += '\n';
    }
    // The buffer is flushed before the note, which goes straight to out_, so the note comes last.
    vider();
    // Names the hidden columns by LettresDe of the first and last hidden index, with the width
    // that was used.
    if (montreesColonnes < static_cast<std::size_t>(colonnes)) {
        const auto cachees = static_cast<std::size_t>(colonnes) - montreesColonnes;
        out_ << "(" << cachees << (cachees == 1 ? " column" : " columns") << ", "
             << LettresDe(static_cast<int>(montreesColonnes))
             << (cachees == 1 ? "" : " to " + LettresDe(colonnes - 1))
             << ", left out: " << o_.largeur << " characters wide)\n";
    }
}

// Case-insensitive search for "utf-8" or "utf8" anywhere in a locale name, so both "en_US.UTF-8"
// and "C.utf8" match.
bool NommeUtf8(const char* valeur) {
    std::string v = valeur;
    std::transform(v.begin(), v.end(), v.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return v.find("utf-8") != std::string::npos || v.find("utf8") != std::string::npos;
}

}  // namespace

// Each call uses a fresh Vue, so largeurs_ and the buffer start empty.
void EcrireVueTexte(std::ostream& out, const ParcoursResultat& resultat,
                    const OptionsVueTexte& options) {
    Vue(out, resultat, options).ecrire();
}

std::string TexteVisible(std::string_view texte) {
    std::string r;
    AjouterVisible(r, texte);
    return r;
}

OptionsVueTexte OptionsVueTexteSortie(const std::string& couleur, int contexte, bool terminal) {
    OptionsVueTexte o;
    o.contexte = contexte;
    const char* sansCouleur = std::getenv("NO_COLOR");
    const char* pagerGit = std::getenv("GIT_PAGER_IN_USE");
    const char* term = std::getenv("TERM");
    // Any value other than "always" or "auto" means no colour. "auto" needs a terminal or
    // GIT_PAGER_IN_USE set to "true", NO_COLOR unset or empty, and TERM other than "dumb".
    o.couleurs =
        couleur == "always" ||
        (couleur == "auto" && (terminal || (pagerGit && std::string(pagerGit) == "true")) &&
         !(sansCouleur && *sansCouleur) && !(term && std::string(term) == "dumb"));
    // The locale's character set, as setlocale would find it.
    o.utf8 = false;
    // The first of these set to a non-empty value decides alone; with none set, UTF-8 stays off.
    for (const char* nom : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        if (const char* v = std::getenv(nom); v && *v) {
            o.utf8 = NommeUtf8(v);
            break;
        }
    }
    o.largeur = 0;
    if (const char* colonnes = std::getenv("COLUMNS"); colonnes && *colonnes) {
        // strtol reads the leading digits, so "120x" gives 120. A value outside 1 to 100000, or no
        // digits, leaves 0, which falls through to the terminal's width.
        const long l = std::strtol(colonnes, nullptr, 10);
        o.largeur = l > 0 && l <= 100000 ? static_cast<int>(l) : 0;
    }
    winsize taille{};
    // Asks standard output's terminal for its size; the call fails, or gives 0 columns, when
    // output is not a terminal.
    if (o.largeur == 0 && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &taille) == 0 && taille.ws_col > 0) {
        o.largeur = taille.ws_col;
    }
    if (o.largeur == 0) {
        o.largeur = 80;
    }
    return o;
}

}  // namespace velmora
