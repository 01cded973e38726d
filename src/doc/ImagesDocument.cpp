/*
 * Checks Markdown documents. ImagesNommees collects the local image targets of image syntax, of
 * links to image files and of <img> tags. AncresSansTitre lists in-page links that no heading
 * produces. ProblemesImages checks that each collected image is a PNG file inside a folder and
 * within a size limit. The two scanners go through PourChaqueLigne, which skips fenced code
 * blocks, and share CibleLien to pull out a target; headings become anchors through AncreDeTitre,
 * and repeated anchors get numbered suffixes.
 */
#include "doc/ImagesDocument.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace velmora {

namespace {

namespace fs = std::filesystem;

std::string EnMinuscules(std::string texte) {
    for (char& c : texte) {
        // Casting through unsigned char keeps bytes above 0x7F out of tolower's negative range.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return texte;
}

bool EstImage(const std::string& cible) {
    const std::string minuscules = EnMinuscules(cible);
    for (const char* extension : {".png", ".jpg", ".jpeg", ".gif", ".svg"}) {
        const std::string_view e = extension;
        // The name must be longer than the extension, so ".png" alone does not count; case is
        // ignored, so "Shot.PNG" does.
        if (minuscules.size() > e.size() &&
            minuscules.compare(minuscules.size() - e.size(), e.size(), e) == 0) {
            return true;
        }
    }
    return false;
}

// "https://...", "data:...": not a file of the repository.
bool AUnSchema(const std::string& cible) {
    const std::size_t deuxPoints = cible.find(':');
    if (deuxPoints == std::string::npos || deuxPoints == 0) {
        return false;
    }
    return std::all_of(cible.begin(), cible.begin() + static_cast<std::ptrdiff_t>(deuxPoints),
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

// The target of a link or image whose "(" is at `debut`: up to the closing
// parenthesis, without a title, without the <> a target may be written in.
std::string CibleLien(std::string_view ligne, std::size_t debut) {
    // Without a closing parenthesis the target runs to the line's end. "(pic.png "Title")" gives
    // pic.png, and "( <a b.png>)" gives "a b.png".
    const std::size_t fin = ligne.find(')', debut);
    std::string cible(ligne.substr(
        debut + 1, fin == std::string_view::npos ? std::string_view::npos : fin - debut - 1));
    const std::size_t premier = cible.find_first_not_of(" \t");
    if (premier == std::string::npos) {
        return {};
    }
    cible.erase(0, premier);
    if (cible.front() == '<') {
        const std::size_t ferme = cible.find('>');
        return cible.substr(1, ferme == std::string::npos ? std::string::npos : ferme - 1);
    }
    return cible.substr(0, cible.find_first_of(" \t"));
}

std::string SourceImg(std::string_view ligne, std::size_t balise) {
    const std::size_t fin = ligne.find('>', balise);
    const std::string_view element =
        ligne.substr(balise, fin == std::string_view::npos ? std::string_view::npos : fin - balise);
    // src= is searched for in a lower-cased copy with the same offsets; a quoted value runs to the
    // matching quote, an unquoted one to a space, tab or slash, so <img SRC='a.png'> gives a.png.
    std::size_t src = EnMinuscules(std::string(element)).find("src=");
    if (src == std::string_view::npos) {
        return {};
    }
    src += 4;
    if (src < element.size() && (element[src] == '"' || element[src] == '\'')) {
        const std::size_t ferme = element.find(element[src], src + 1);
        return std::string(element.substr(
            src + 1, ferme == std::string_view::npos ? std::string_view::npos : ferme - src - 1));
    }
    return std::string(element.substr(src, element.find_first_of(" \t/", src) - src));
}

// Calls `traiter` with each line of `markdown` outside fenced code blocks.
template <typename Traitement>
void PourChaqueLigne(std::string_view markdown, Traitement traiter) {
    bool dansCode = false;
    std::size_t debut = 0;
    while (debut < markdown.size()) {
        std::size_t fin = markdown.find('\n', debut);
        if (fin == std::string_view::npos) {
            fin = markdown.size();
        }
        const std::string_view ligne = markdown.substr(debut, fin - debut);
        debut = fin + 1;
        // A fence is ``` or ~~~ after at most three spaces; each fence line flips the state and is
        // not passed on itself.
        const std::size_t texte = ligne.find_first_not_of(' ');
        if (texte != std::string_view::npos && texte < 4 &&
            (ligne.substr(texte, 3) == "```" || ligne.substr(texte, 3) == "~~~")) {
            dansCode = !dansCode;
            continue;
        }
        if (!dansCode) {
            traiter(ligne);
        }
    }
}

// Beyond ASCII, letters are kept (those of Latin-1 in lower case) and the
// punctuation of Latin-1 and of the General Punctuation block (dashes,
// quotes, ellipsis) is dropped, as renderers drop it.
std::string AncreDeTitre(std::string_view titre) {
    std::string ancre;
    for (std::size_t i = 0; i < titre.size();) {
        const auto octet = static_cast<unsigned char>(titre[i]);
        if (octet < 0x80) {
            if (std::isalnum(octet) || octet == '-' || octet == '_') {
                ancre += static_cast<char>(std::tolower(octet));
            } else if (octet == ' ') {
                ancre += '-';
            }
            ++i;
            continue;
        }
        // The length comes from the lead byte and is cut to the bytes left; a stray continuation
        // byte counts as one byte, taken as its own value.
        std::size_t longueur = octet >= 0xF0 ? 4 : octet >= 0xE0 ? 3 : octet >= 0xC0 ? 2 : 1;
        longueur = std::min(longueur, titre.size() - i);
        // The lead byte keeps its low 7 - longueur bits; "é", bytes C3 A9, gives (0x03 << 6) |
        // 0x29 = 0xE9.
        char32_t point = longueur == 1 ? octet : octet & (0x7F >> longueur);
        for (std::size_t k = 1; k < longueur; ++k) {
            point = (point << 6) | (static_cast<unsigned char>(titre[i + k]) & 0x3F);
        }
        const bool ponctuation = (point >= 0xA0 && point <= 0xBF) || point == 0xD7 ||
                                 point == 0xF7 || (point >= 0x2000 && point <= 0x206F);
        if (!ponctuation) {
            // "É", bytes C3 89, is 0xC9; adding 0x20 gives 0xE9, whose second byte is A9 while C3
            // is kept.
            if (point >= 0xC0 && point <= 0xDE && longueur == 2) {
                point += 0x20;  // É -> é: the second byte alone changes
                ancre += titre[i];
                ancre += static_cast<char>(0x80 | (point & 0x3F));
            } else {
                ancre.append(titre.substr(i, longueur));
            }
        }
        i += longueur;
    }
    return ancre;
}

}  // namespace

std::vector<std::string> ImagesNommees(std::string_view markdown) {
    std::vector<std::string> images;
    // Each target is kept once, in first-seen order; empty targets and ones with a scheme are
    // skipped, and a plain link counts only when it ends in an image extension.
    const auto ajouter = [&images](std::string cible, bool image) {
        if (cible.empty() || AUnSchema(cible) || !(image || EstImage(cible))) {
            return;
        }
        if (std::find(images.begin(), images.end(), cible) == images.end()) {
            images.push_back(std::move(cible));
        }
    };
    PourChaqueLigne(markdown, [&](std::string_view ligne) {
        // Each "](" starts a target at its "(", one byte further on.
        for (std::size_t i = ligne.find("]("); i != std::string_view::npos;
             i = ligne.find("](", i + 2)) {
            // An image when the "[" that opens its text follows a "!".
            const std::size_t ouvre = ligne.rfind('[', i);
            const bool image =
                ouvre != std::string_view::npos && ouvre > 0 && ligne[ouvre - 1] == '!';
            ajouter(CibleLien(ligne, i + 1), image);
        }
        // <img is searched for case-insensitively in a lower-cased copy whose offsets match the
        // line's.
        const std::string minuscules = EnMinuscules(std::string(ligne));
        for (std::size_t i = minuscules.find("<img"); i != std::string::npos;
             i = minuscules.find("<img", i + 4)) {
            ajouter(SourceImg(ligne, i), true);
        }
    });
    return images;
}

std::vector<std::string> AncresSansTitre(std::string_view markdown) {
    std::vector<std::string> ancres;
    std::vector<std::string> liens;
    PourChaqueLigne(markdown, [&](std::string_view ligne) {
        const std::size_t diese = ligne.find_first_not_of('#');
        // A heading is one to six '#' then a space; a line of only '#' gives npos and is not one,
        // and heading lines are not scanned for links.
        if (diese > 0 && diese <= 6 && diese < ligne.size() && ligne[diese] == ' ') {
            std::string_view titre = ligne.substr(diese + 1);
            while (!titre.empty() && (titre.back() == ' ' || titre.back() == '\r')) {
                titre.remove_suffix(1);
            }
            const std::string ancre = AncreDeTitre(titre);
            std::string unique = ancre;
            // A repeated anchor takes the first free numbered suffix: three "Usage" headings give
            // usage, usage-1 and usage-2.
            for (int n = 1; std::find(ancres.begin(), ancres.end(), unique) != ancres.end(); ++n) {
                unique = ancre + "-" + std::to_string(n);
            }
            ancres.push_back(unique);
            return;
        }
        for (std::size_t i = ligne.find("](#"); i != std::string_view::npos;
             i = ligne.find("](#", i + 3)) {
            // CibleLien gives "#x", and substr(1) drops the '#'; each target is kept once.
            std::string cible = CibleLien(ligne, i + 1).substr(1);
            if (std::find(liens.begin(), liens.end(), cible) == liens.end()) {
                liens.push_back(std::move(cible));
            }
        }
    });
    // Links are checked only after every heading is read, so a link may point to a later heading;
    // each missing one is reported with its '#'.
    std::vector<std::string> manquantes;
    for (const std::string& lien : liens) {
        if (std::find(ancres.begin(), ancres.end(), lien) == ancres.end()) {
            manquantes.push_back("#" + lien);
        }
    }
    return manquantes;
}

std::vector<std::string> ProblemesImages(const std::vector<std::string>& images,
                                         const fs::path& dossier, std::uintmax_t tailleMax) {
    std::vector<std::string> problemes;
    for (const std::string& image : images) {
        const fs::path relatif = fs::path(image).lexically_normal();
        // lexically_normal folds "a/../b" into "b"; absolute paths, empty paths and paths starting
        // with ".." are reported as outside the folder.
        if (relatif.is_absolute() || relatif.empty() || *relatif.begin() == "..") {
            problemes.push_back(image + ": outside " + dossier.string());
            continue;
        }
        const fs::path chemin = dossier / relatif;
        std::error_code erreur;
        // The error_code overload makes a failed check count as missing instead of throwing.
        if (!fs::is_regular_file(chemin, erreur)) {
            problemes.push_back(image + ": missing");
            continue;
        }
        char entete[8] = {};
        std::ifstream fichier(chemin, std::ios::binary);
        fichier.read(entete, sizeof entete);
        // The first 8 bytes must be the PNG signature; files shorter than 8 bytes fail as well.
        if (fichier.gcount() != sizeof entete ||
            std::string_view(entete, sizeof entete) != std::string_view("\x89PNG\r\n\x1a\n", 8)) {
            problemes.push_back(image + ": not a PNG file");
            continue;
        }
        const std::uintmax_t taille = fs::file_size(chemin, erreur);
        // A size that cannot be read is reported with the system's message; otherwise only sizes
        // strictly above tailleMax are reported.
        if (erreur) {
            problemes.push_back(image + ": " + erreur.message());
        } else if (taille > tailleMax) {
            problemes.push_back(image + ": " + std::to_string(taille) + " bytes, more than " +
                                std::to_string(tailleMax));
        }
    }
    return problemes;
}

}  // namespace velmora
