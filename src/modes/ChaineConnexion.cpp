/*
 * Turns a semicolon-separated key=value connection string into a ChaineConnexion. Morceaux first
 * cuts the text into pieces, honouring double quotes. Analyser then splits each piece at its first
 * '=', trims the key and lowercases it, and keeps only the data source, the mode flags and the
 * password. Pieces without '=' and unknown keys are skipped. A repeated Data Source or password
 * key overwrites the earlier value.
 */
#include "modes/ChaineConnexion.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "modes/ErreurBase.h"

namespace velmora {

namespace {

// Lowercases ASCII letters only; every other byte, including UTF-8 accented letters, is kept as it
// is.
std::string Minuscules(std::string_view texte) {
    std::string resultat(texte);
    std::transform(resultat.begin(), resultat.end(), resultat.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return resultat;
}

// Trims spaces and tabs only; a text of blanks alone gives an empty string.
std::string SansBlancs(std::string_view texte) {
    auto blanc = [](char c) { return c == ' ' || c == '\t'; };
    while (!texte.empty() && blanc(texte.front())) {
        texte.remove_prefix(1);
    }
    while (!texte.empty() && blanc(texte.back())) {
        texte.remove_suffix(1);
    }
    return std::string(texte);
}

// Splits on ';' outside of double quotes; a quoted value may hold ';', and
// two double quotes inside stand for one.
std::vector<std::string> Morceaux(const std::string& texte) {
    // Starts with one empty piece, so empty input gives one piece and "a;;b" gives three. The
    // quote characters themselves never reach a piece.
    std::vector<std::string> morceaux(1);
    bool entreGuillemets = false;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        char c = texte[i];
        if (c == '"') {
            // A doubled quote stands for one only inside quotes; outside, "" opens and closes at
            // once and adds nothing.
            if (entreGuillemets && i + 1 < texte.size() && texte[i + 1] == '"') {
                morceaux.back() += '"';
                ++i;
            } else {
                entreGuillemets = !entreGuillemets;
            }
        } else if (c == ';' && !entreGuillemets) {
            morceaux.emplace_back();
        } else {
            morceaux.back() += c;
        }
    }
    return morceaux;
}

}  // namespace

ChaineConnexion ChaineConnexion::Analyser(const std::string& texte) {
    ChaineConnexion chaine;
    for (const std::string& morceau : Morceaux(texte)) {
        std::size_t egal = morceau.find('=');
        if (egal == std::string::npos) {
            continue;
        }
        std::string cle = Minuscules(SansBlancs(std::string_view(morceau).substr(0, egal)));
        std::string valeur = SansBlancs(std::string_view(morceau).substr(egal + 1));
        if (cle == "data source") {
            chaine.Fichier = valeur;
        } else if (cle == "mode") {
            std::string mode = Minuscules(valeur);
            bool refuseLecture = mode.find("share deny read") != std::string::npos;
            bool refuseEcriture = mode.find("share deny write") != std::string::npos;
            // Both deny flags may sit anywhere in the mode: "share deny write|share deny read" is
            // exclusive too.
            chaine.Exclusif = (refuseLecture && refuseEcriture) ||
                              mode.find("share exclusive") != std::string::npos;
            // "Read" alone among the '|'-separated flags: the store is only read.
            std::size_t debut = 0;
            // Uses <= so the flag after the last '|' is checked. For "read|share deny none": debut
            // 0 gives fin 4 and "read" matches, then debut 5 gives fin = size, and the loop ends
            // at size + 1.
            while (debut <= mode.size()) {
                std::size_t fin = mode.find('|', debut);
                if (fin == std::string::npos) {
                    fin = mode.size();
                }
                // Only a whole flag matches: "readwrite" or "read write" leave LectureSeule false.
                if (SansBlancs(std::string_view(mode).substr(debut, fin - debut)) == "read") {
                    chaine.LectureSeule = true;
                }
                debut = fin + 1;
            }
        } else if (cle == "jet oledb:database password") {
            // The password is taken as written, blanks included.
            chaine.MotDePasse = morceau.substr(egal + 1);
        }
    }
    // Checked after every piece, so Data Source may come anywhere in the text.
    if (chaine.Fichier.empty()) {
        // The text holds the password: it is not repeated in the message.
        throw ErreurBase("Chaîne de connexion sans fichier (Data Source)");
    }
    return chaine;
}

}  // namespace velmora
