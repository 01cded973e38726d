#include "import/ConversionValeur.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace velmora {

namespace {

struct Moment {
    int annee, mois, jour, heure, minute, seconde;
    int jourSemaine;  // 1 Monday to 7 Sunday
};

// Proleptic Gregorian date of a day count from 1970-01-01.
void civilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2 ? 1 : 0));
}

// A non-negative value in decimal, left-padded with zeros to `width` digits.
void appendNumber(std::string& out, int value, int width) {
    char buf[16];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    const auto n = static_cast<int>(end - buf);
    if (n < width) {
        out.append(static_cast<std::size_t>(width - n), '0');
    }
    out.append(buf, end);
}

// The name at `numero` (from 1) of `noms`, or the number itself when the
// settings carry no names.
void appendName(std::string& out, const std::vector<std::string>& noms, int numero, int width) {
    const auto i = static_cast<std::size_t>(numero - 1);
    if (i < noms.size()) {
        out += noms[i];
    } else {
        appendNumber(out, numero, width);
    }
}

void formatMoment(std::string& out, const Moment& t, const std::string& pattern,
                  const ReglagesRegionaux& reglages) {
    const std::size_t debut = out.size();
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'') {
            const std::size_t end = pattern.find('\'', i + 1);
            if (end == i + 1) {
                out += '\'';  // '' is a quote
            } else {
                out.append(pattern, i + 1,
                           (end == std::string::npos ? pattern.size() : end) - i - 1);
            }
            i = end == std::string::npos ? pattern.size() : end + 1;
            continue;
        }
        std::size_t n = 1;
        while (i + n < pattern.size() && pattern[i + n] == c) {
            ++n;
        }
        const int w = n >= 2 ? 2 : 1;
        switch (c) {
            case 'd':
                if (n >= 3) {
                    appendName(out, n == 3 ? reglages.joursCourts : reglages.joursLongs,
                               t.jourSemaine, 1);
                } else {
                    appendNumber(out, t.jour, w);
                }
                break;
            case 'M':
                if (n >= 3) {
                    appendName(out, n == 3 ? reglages.moisCourts : reglages.moisLongs, t.mois, 2);
                } else {
                    appendNumber(out, t.mois, w);
                }
                break;
            case 'y':
                if (n >= 3) {
                    appendNumber(out, t.annee, 4);
                } else {
                    appendNumber(out, t.annee % 100, 2);
                }
                break;
            case 'H':
                appendNumber(out, t.heure, w);
                break;
            case 'h':
                appendNumber(out, t.heure % 12 == 0 ? 12 : t.heure % 12, w);
                break;
            case 'm':
                appendNumber(out, t.minute, w);
                break;
            case 's':
                appendNumber(out, t.seconde, w);
                break;
            case 'A':
            case 'a': {
                const bool upper = c == 'A';
                if (i + 1 < pattern.size() && (pattern[i + 1] == 'P' || pattern[i + 1] == 'p')) {
                    n = 2;
                }
                out += t.heure < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
                break;
            }
            case 't':
                break;  // the time zone: a serial has none
            default:
                out.append(n, c);
                break;
        }
        i += n;
    }
    // Dropping a time zone can leave a trailing blank.
    while (out.size() > debut && out.back() == ' ') {
        out.pop_back();
    }
}

}  // namespace

void ajouterTexteNombre(std::string& out, double nombre, std::string_view separateurDecimal) {
    if (std::isnan(nombre)) {
        out += "NAN";
        return;
    }
    if (std::isinf(nombre)) {
        out += nombre < 0 ? "-INF" : "INF";
        return;
    }
    if (nombre == 0) {
        out += '0';
        return;
    }
    char buf[40];
    if (std::fabs(nombre) < 1e15 && nombre == std::trunc(nombre)) {
        // Whole numbers, the common case, need no rounding.
        out.append(buf, std::to_chars(buf, buf + sizeof buf, static_cast<long long>(nombre)).ptr);
        return;
    }
    if (std::fabs(nombre) < 1e11) {
        // A few decimals, the next most common case: when m / 10^k (m whole,
        // k at most 4) reads back as the same double, that decimal of at
        // most 15 digits lies within half a unit in the last place of the
        // double, far closer than half a step of 15 significant digits, so
        // it is the double rounded to 15 digits: its digits are the text.
        constexpr double kPuissances[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
        for (int k = 1; k <= 4; ++k) {
            const double m = std::round(nombre * kPuissances[k]);
            if (m / kPuissances[k] != nombre) {
                continue;
            }
            auto entier = static_cast<long long>(std::fabs(m));
            if (nombre < 0) {
                out += '-';
            }
            const auto diviseur = static_cast<long long>(kPuissances[k]);
            out.append(buf, std::to_chars(buf, buf + sizeof buf, entier / diviseur).ptr);
            long long decimales = entier % diviseur;
            int chiffres = k;
            while (decimales % 10 == 0) {
                decimales /= 10;
                --chiffres;
            }
            out += separateurDecimal;
            appendNumber(out, static_cast<int>(decimales), chiffres);
            return;
        }
    }
    // -d.dddddddddddddde+XX: 15 significant digits, correctly rounded.
    const auto fin =
        std::to_chars(buf, buf + sizeof buf, nombre, std::chars_format::scientific, 14).ptr;
    const bool negatif = buf[0] == '-';
    const char* p = buf + (negatif ? 1 : 0);
    char chiffres[15];
    chiffres[0] = p[0];
    std::memcpy(chiffres + 1, p + 2, 14);
    int exposant = 0;
    std::from_chars(p + 18, fin, exposant);
    if (p[17] == '-') {
        exposant = -exposant;
    }
    int n = 15;
    while (n > 1 && chiffres[n - 1] == '0') {
        --n;
    }
    const std::string_view tous(chiffres, static_cast<std::size_t>(n));
    if (negatif) {
        out += '-';
    }
    if (exposant >= -5 && exposant < 15) {
        if (exposant >= 0) {
            const int entiers = exposant + 1;
            if (n <= entiers) {
                out += tous;
                out.append(static_cast<std::size_t>(entiers - n), '0');
            } else {
                out += tous.substr(0, static_cast<std::size_t>(entiers));
                out += separateurDecimal;
                out += tous.substr(static_cast<std::size_t>(entiers));
            }
        } else {
            out += '0';
            out += separateurDecimal;
            out.append(static_cast<std::size_t>(-exposant - 1), '0');
            out += tous;
        }
    } else {
        out += tous[0];
        if (n > 1) {
            out += separateurDecimal;
            out += tous.substr(1);
        }
        out += 'E';
        out.append(buf, std::to_chars(buf, buf + sizeof buf, exposant).ptr);
    }
}

std::string texteNombre(double nombre, std::string_view separateurDecimal) {
    std::string out;
    ajouterTexteNombre(out, nombre, separateurDecimal);
    return out;
}

void ajouterTexteMonnaie(std::string& out, double montant, std::string_view separateurDecimal) {
    // Past 1e15 the amount has no room for decimals in a double, and the
    // ten-thousandths no longer fit 64 bits: the general form is kept.
    if (!std::isfinite(montant) || std::fabs(montant) >= 1e15) {
        ajouterTexteNombre(out, montant, separateurDecimal);
        return;
    }
    // The decimal the double stands for, as its shortest text that reads
    // back to the same double: d.ddde±x with no trailing zeros.
    char buf[40];
    const auto fin =
        std::to_chars(buf, buf + sizeof buf, std::fabs(montant), std::chars_format::scientific).ptr;
    const std::string_view texte(buf, static_cast<std::size_t>(fin - buf));
    const std::size_t e = texte.find('e');
    char chiffres[24];
    int n = 0;
    for (std::size_t i = 0; i < e; ++i) {
        if (texte[i] != '.') {
            chiffres[n++] = texte[i];
        }
    }
    int exposant = 0;
    std::from_chars(buf + e + (texte[e + 1] == '+' ? 2 : 1), fin, exposant);
    // Ten-thousandths: the first `tete` digits are whole ten-thousandths,
    // the others the part that rounds.
    const int tete = exposant + 1 + 4;
    std::uint64_t dixMilliemes = 0;
    for (int i = 0; i < std::min(tete, n); ++i) {
        dixMilliemes = dixMilliemes * 10 + static_cast<std::uint64_t>(chiffres[i] - '0');
    }
    for (int i = n; i < tete; ++i) {
        dixMilliemes *= 10;
    }
    if (tete >= 0 && tete < n) {
        // Half to even: above a half rounds up, exactly a half (a lone 5,
        // the text having no trailing zeros) goes to the even neighbour.
        const char premier = chiffres[tete];
        const bool moitie = premier == '5' && tete + 1 == n;
        if (premier > '5' || (premier == '5' && !moitie) || (moitie && dixMilliemes % 2 == 1)) {
            ++dixMilliemes;
        }
    }
    if (dixMilliemes == 0) {
        out += '0';
        return;
    }
    if (montant < 0) {
        out += '-';
    }
    out.append(buf, std::to_chars(buf, buf + sizeof buf, dixMilliemes / 10000).ptr);
    auto decimales = static_cast<int>(dixMilliemes % 10000);
    if (decimales != 0) {
        int chiffresDecimaux = 4;
        while (decimales % 10 == 0) {
            decimales /= 10;
            --chiffresDecimaux;
        }
        out += separateurDecimal;
        appendNumber(out, decimales, chiffresDecimaux);
    }
}

std::string texteMonnaie(double montant, std::string_view separateurDecimal) {
    std::string out;
    ajouterTexteMonnaie(out, montant, separateurDecimal);
    return out;
}

void ajouterTexteDate(std::string& out, double serie, bool date1904,
                      const ReglagesRegionaux& reglages, bool avantOrigine) {
    // Whole seconds, rounded to the nearest.
    const double secondes = std::round(serie * 86400.0);
    constexpr double kMaxSerie = 2958466.0;  // 10000-01-01 in the 1900 system
    constexpr double kMinSerie = -693595.0;  // 0001-01-01 in the 1900 system
    const double min = avantOrigine ? (kMinSerie - (date1904 ? 1460 : 0)) * 86400.0 : 0.0;
    if (!std::isfinite(secondes) || secondes < min || secondes >= kMaxSerie * 86400.0) {
        ajouterTexteNombre(out, serie, reglages.separateurDecimal);
        return;
    }
    const auto total = static_cast<long long>(secondes);
    // Days before the origin count down from -1; their time of day counts
    // up from the day's midnight.
    long long jours = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
    const long long reste = total - jours * 86400;
    // Day 0 is no date in the 1900 system; in the 1904 one it is, but a
    // value under one day is a time of day there too (the .ods and .xlsx
    // readers give times that way).
    const bool heureSeule = jours == 0;
    Moment t{};
    // Day 1 is 1900-01-01; the 1900 system counts a 29 February 1900, so
    // from day 61 on days count from 1899-12-30. Below 0 (-1 is 1899-12-31)
    // and in the 1904 system days are those of the calendar.
    long long depuis1970;
    if (date1904) {
        depuis1970 = jours + 1462 - 25569;
    } else if (jours < 0) {
        depuis1970 = jours + 2 - 25569;
    } else {
        depuis1970 = jours >= 61 ? jours - 25569 : jours - 25568;
    }
    civilFromDays(depuis1970, t.annee, t.mois, t.jour);
    t.heure = static_cast<int>(reste / 3600);
    t.minute = static_cast<int>(reste / 60 % 60);
    t.seconde = static_cast<int>(reste % 60);
    // 1970-01-01 was a Thursday.
    t.jourSemaine = static_cast<int>(((depuis1970 % 7) + 7 + 3) % 7) + 1;
    if (heureSeule) {
        formatMoment(out, t, reglages.formatHeure, reglages);
        return;
    }
    formatMoment(out, t, reglages.formatDateCourte, reglages);
    if (reste != 0) {
        out += ' ';
        formatMoment(out, t, reglages.formatHeure, reglages);
    }
}

std::string texteDate(double serie, bool date1904, const ReglagesRegionaux& reglages,
                      bool avantOrigine) {
    std::string out;
    ajouterTexteDate(out, serie, date1904, reglages, avantOrigine);
    return out;
}

void ajouterTexteDuree(std::string& out, double jours, const ReglagesRegionaux& reglages) {
    const double secondes = std::round(jours * 86400.0);
    if (!std::isfinite(secondes) || std::fabs(jours) >= 1e9) {
        ajouterTexteNombre(out, jours, reglages.separateurDecimal);
        return;
    }
    const auto total = static_cast<long long>(std::fabs(secondes));
    if (secondes < 0) {
        out += '-';
    }
    char buf[24];
    const long long heures = total / 3600;
    if (heures < 10) {
        out += '0';
    }
    out.append(buf, std::to_chars(buf, buf + sizeof buf, heures).ptr);
    out += ':';
    appendNumber(out, static_cast<int>(total / 60 % 60), 2);
    out += ':';
    appendNumber(out, static_cast<int>(total % 60), 2);
}

std::string texteDuree(double jours, const ReglagesRegionaux& reglages) {
    std::string out;
    ajouterTexteDuree(out, jours, reglages);
    return out;
}

std::string texteDeValeur(const Valeur& valeur, const ReglagesRegionaux& reglages) {
    switch (valeur.type) {
        case TypeValeur::Vide:
            return {};
        case TypeValeur::Texte:
            return valeur.texte;
        case TypeValeur::Nombre:
            return texteNombre(valeur.nombre, reglages.separateurDecimal);
        case TypeValeur::Date:
            return texteDate(valeur.nombre, valeur.date1904, reglages, valeur.avantOrigine);
        case TypeValeur::Duree:
            return texteDuree(valeur.nombre, reglages);
        case TypeValeur::Monnaie:
            return texteMonnaie(valeur.nombre, reglages.separateurDecimal);
        case TypeValeur::Booleen:
            return valeur.booleen ? reglages.texteVrai : reglages.texteFaux;
        case TypeValeur::Erreur:
            throw ErreurConversion(valeur.texte.empty() ? "#ERR" : valeur.texte);
    }
    return {};
}

}  // namespace velmora
