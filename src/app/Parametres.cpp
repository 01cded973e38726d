#include "app/Parametres.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "app/Emplacements.h"
#include "app/NomsSansCasse.h"
#include "workbook/FichierVoisin.h"
#include "workbook/Utf8.h"

namespace velmora {

namespace {

std::filesystem::path& DossierImpose() {
    static std::filesystem::path dossier;
    return dossier;
}

bool EstBlanc(char c) {
    return c == ' ' || c == '\t';
}

std::string SansBlancs(std::string_view texte) {
    std::size_t debut = 0;
    std::size_t fin = texte.size();
    while (debut < fin && EstBlanc(texte[debut])) {
        ++debut;
    }
    while (fin > debut && EstBlanc(texte[fin - 1])) {
        --fin;
    }
    return std::string(texte.substr(debut, fin - debut));
}

// One line of the file as it was read, without its line break.
struct Ligne {
    std::string brut;  // may end with '\r' when the file uses CR LF
    std::string_view Texte() const {
        std::string_view t = brut;
        if (!t.empty() && t.back() == '\r') {
            t.remove_suffix(1);
        }
        return t;
    }
};

// Name of the section a line opens, if it opens one.
std::optional<std::string> NomSection(const Ligne& ligne) {
    std::string texte = SansBlancs(ligne.Texte());
    if (texte.empty() || texte.front() != '[') {
        return std::nullopt;
    }
    std::size_t fin = texte.find(']');
    if (fin == std::string::npos) {
        fin = texte.size();
    }
    return SansBlancs(std::string_view(texte).substr(1, fin - 1));
}

// Key and value of a key=value line; comments (';') and other lines have none.
std::optional<std::pair<std::string, std::string>> CleValeur(const Ligne& ligne) {
    std::string_view texte = ligne.Texte();
    std::string debut = SansBlancs(texte);
    if (debut.empty() || debut.front() == ';' || debut.front() == '[') {
        return std::nullopt;
    }
    std::size_t egal = texte.find('=');
    if (egal == std::string_view::npos) {
        return std::nullopt;
    }
    return std::make_pair(SansBlancs(texte.substr(0, egal)), SansBlancs(texte.substr(egal + 1)));
}

std::vector<Ligne> DecouperLignes(const std::string& contenu) {
    std::vector<Ligne> lignes;
    std::size_t debut = 0;
    while (debut < contenu.size()) {
        std::size_t fin = contenu.find('\n', debut);
        if (fin == std::string::npos) {
            fin = contenu.size();
        }
        lignes.push_back(Ligne{contenu.substr(debut, fin - debut)});
        debut = fin + 1;
    }
    return lignes;
}

// How the file's text is stored, kept so that a write gives it back the
// same way.
enum class Codage { Octets, Utf8Bom, Utf16LE, Utf16BE };

// The file's text as UTF-8 (bytes as they are when there is no mark), or
// nothing when it cannot be read as text: a NUL byte without a UTF-16 mark,
// or UTF-16 that is cut or holds a lone surrogate.
std::optional<std::string> Decoder(const std::string& octets, Codage& codage) {
    const auto u16 = [&](bool grand) -> std::optional<std::string> {
        if (octets.size() % 2 != 0) {
            return std::nullopt;
        }
        std::string texte;
        const auto unite = [&](std::size_t i) -> std::uint32_t {
            const auto a = static_cast<unsigned char>(octets[i]);
            const auto b = static_cast<unsigned char>(octets[i + 1]);
            return grand ? (std::uint32_t{a} << 8) | b : (std::uint32_t{b} << 8) | a;
        };
        for (std::size_t i = 2; i < octets.size(); i += 2) {
            std::uint32_t cp = unite(i);
            if (cp >= 0xDC00 && cp <= 0xDFFF) {
                return std::nullopt;
            }
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                if (i + 2 >= octets.size()) {
                    return std::nullopt;
                }
                const std::uint32_t bas = unite(i + 2);
                if (bas < 0xDC00 || bas > 0xDFFF) {
                    return std::nullopt;
                }
                cp = 0x10000 + ((cp - 0xD800) << 10) + (bas - 0xDC00);
                i += 2;
            }
            if (cp == 0) {
                return std::nullopt;
            }
            appendUtf8(texte, cp);
        }
        return texte;
    };
    if (octets.starts_with("\xFF\xFE")) {
        codage = Codage::Utf16LE;
        return u16(false);
    }
    if (octets.starts_with("\xFE\xFF")) {
        codage = Codage::Utf16BE;
        return u16(true);
    }
    if (octets.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    if (octets.starts_with("\xEF\xBB\xBF")) {
        codage = Codage::Utf8Bom;
        return octets.substr(3);
    }
    codage = Codage::Octets;
    return octets;
}

// `texte` (UTF-8, or bytes as they are) stored the way `codage` says, its
// mark first.
std::string Encoder(const std::string& texte, Codage codage) {
    switch (codage) {
        case Codage::Octets:
            return texte;
        case Codage::Utf8Bom:
            return "\xEF\xBB\xBF" + texte;
        case Codage::Utf16LE:
        case Codage::Utf16BE:
            break;
    }
    const bool grand = codage == Codage::Utf16BE;
    std::string sortie;
    const auto unite = [&](std::uint32_t u) {
        const char haut = static_cast<char>(u >> 8);
        const char bas = static_cast<char>(u & 0xFF);
        sortie += grand ? haut : bas;
        sortie += grand ? bas : haut;
    };
    unite(0xFEFF);
    for (std::size_t i = 0; i < texte.size();) {
        // The file's own text decodes from valid UTF-16; a value written by
        // the program is ASCII. Any other byte goes out as U+FFFD.
        const auto c = static_cast<unsigned char>(texte[i]);
        std::uint32_t cp = 0xFFFD;
        std::size_t longueur = 1;
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xC2 && c <= 0xF4) {
            longueur = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            std::uint32_t valeur = c & (0x3F >> (longueur - 1));
            bool valide = i + longueur <= texte.size();
            for (std::size_t k = 1; valide && k < longueur; ++k) {
                const auto suite = static_cast<unsigned char>(texte[i + k]);
                valide = (suite & 0xC0) == 0x80;
                valeur = (valeur << 6) | (suite & 0x3F);
            }
            if (valide) {
                cp = valeur;
            } else {
                longueur = 1;
            }
        }
        i += longueur;
        if (cp >= 0x10000) {
            unite(0xD800 + ((cp - 0x10000) >> 10));
            unite(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            unite(cp);
        }
    }
    return sortie;
}

// Whole file, or nothing when it does not exist. Throws std::system_error
// when it exists but cannot be read.
std::optional<std::string> LireFichier(const std::filesystem::path& fichier) {
    int fd = ::open(fichier.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throw std::system_error(errno, std::generic_category());
    }
    std::string contenu;
    char tampon[4096];
    for (;;) {
        ssize_t lu = ::read(fd, tampon, sizeof tampon);
        if (lu < 0) {
            if (errno == EINTR) {
                continue;
            }
            int erreur = errno;
            ::close(fd);
            throw std::system_error(erreur, std::generic_category());
        }
        if (lu == 0) {
            break;
        }
        contenu.append(tampon, static_cast<std::size_t>(lu));
    }
    ::close(fd);
    return contenu;
}

// A symbolic link named Param.ini stays a link: its target is rewritten.
std::filesystem::path CibleReelle(const std::filesystem::path& fichier) {
    std::error_code ec;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(fichier, ec))) {
        auto cible = std::filesystem::weakly_canonical(fichier, ec);
        if (!ec) {
            return cible;
        }
    }
    return fichier;
}

// Replaces `fichier` by `contenu` through the shared replacement, which
// leaves a read-only file alone. A crash leaves the old or the new file,
// never a truncated one; any failure throws ErreurEcritureParametres with
// the old file in place.
void RemplacerFichier(const std::filesystem::path& fichier, const std::filesystem::path& nomMontre,
                      const std::string& contenu) {
    try {
        RemplacementFichier remplacement(fichier, RemplacementFichier::CibleProtegee::Refusee);
        remplacement.Ecrire(contenu);
        remplacement.Remplacer();
    } catch (const std::runtime_error&) {
        throw ErreurEcritureParametres(nomMontre);
    }
}

// The files found not to be text in this run: the message is given once.
std::set<std::string>& FichiersIllisiblesSignales() {
    static std::set<std::string> fichiers;
    return fichiers;
}
std::mutex& MutexIllisibles() {
    static std::mutex mutex;
    return mutex;
}

void VerifierNom(const std::string& texte, const char* quoi, bool section) {
    for (char c : texte) {
        if (c == '\n' || c == '\r' || (section && c == ']') || (!section && c == '=')) {
            throw std::invalid_argument(std::string("Param.ini : ") + quoi + " invalide « " +
                                        texte + " »");
        }
    }
}

std::filesystem::path CheminComplet(const std::filesystem::path& chemin) {
    std::error_code ec;
    std::filesystem::path complet = std::filesystem::absolute(chemin, ec);
    return ec ? chemin : complet;
}

}  // namespace

ErreurEcritureParametres::ErreurEcritureParametres(const std::filesystem::path& chemin)
    : std::runtime_error("Impossible d'écrire dans " + CheminComplet(chemin).string()),
      fichier(chemin) {}

ErreurParametresIllisibles::ErreurParametresIllisibles(const std::filesystem::path& chemin)
    : ErreurEcritureParametres(chemin),
      message_("Impossible de lire " + CheminComplet(chemin).string() +
               " : ce n'est pas un fichier texte. Il est laissé tel quel et les réglages ne "
               "seront pas enregistrés.") {}

const char* ErreurParametresIllisibles::what() const noexcept {
    return message_.c_str();
}

std::filesystem::path DossierExecutable() {
    if (!DossierImpose().empty()) {
        return DossierImpose();
    }
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        throw std::runtime_error(
            "Impossible de trouver le dossier du programme : /proc/self/exe (" + ec.message() +
            ")");
    }
    return exe.parent_path();
}

void DefinirDossierExecutable(std::filesystem::path dossier) {
    DossierImpose() = std::move(dossier);
}

std::filesystem::path CheminParametres() {
    return DossierConfiguration() / "Param.ini";
}

std::string LireParametre(const std::string& section, const std::string& cle,
                          const std::string& defaut) {
    return LireParametre(CheminParametres(), section, cle, defaut);
}

void EcrireParametre(const std::string& section, const std::string& cle,
                     const std::string& valeur) {
    const std::filesystem::path fichier = CheminParametres();
    // The user's configuration folder may not exist yet at the first start.
    if (DispositionFichiers() == Disposition::Utilisateur) {
        std::error_code ec;
        std::filesystem::create_directories(fichier.parent_path(), ec);
        if (ec) {
            throw ErreurEcritureParametres(fichier);
        }
    }
    EcrireParametre(fichier, section, cle, valeur);
}

std::string LireParametre(const std::filesystem::path& fichier, const std::string& section,
                          const std::string& cle, const std::string& defaut) {
    std::optional<std::string> contenu;
    try {
        contenu = LireFichier(fichier);
    } catch (const std::system_error&) {
        return defaut;  // an unreadable file reads like a missing one
    }
    if (!contenu) {
        return defaut;
    }
    Codage codage = Codage::Octets;
    const std::optional<std::string> texte = Decoder(*contenu, codage);
    if (!texte) {
        return defaut;  // not text: read like a missing file, and never written
    }
    bool dansSection = false;
    for (const Ligne& ligne : DecouperLignes(*texte)) {
        if (auto nom = NomSection(ligne)) {
            dansSection = MemeNom(*nom, section);
            continue;
        }
        if (!dansSection) {
            continue;
        }
        if (auto kv = CleValeur(ligne); kv && MemeNom(kv->first, cle)) {
            return kv->second;
        }
    }
    return defaut;
}

void EcrireParametre(const std::filesystem::path& fichier, const std::string& section,
                     const std::string& cle, const std::string& valeur) {
    VerifierNom(section, "section", true);
    VerifierNom(cle, "clé", false);
    if (SansBlancs(section) != section || section.empty() || SansBlancs(cle) != cle ||
        cle.empty()) {
        throw std::invalid_argument("Param.ini : nom de section ou de clé invalide");
    }
    for (char c : valeur) {
        if (c == '\n' || c == '\r') {
            throw std::invalid_argument("Param.ini : une valeur ne peut tenir sur deux lignes");
        }
    }

    std::filesystem::path cible = CibleReelle(fichier);
    std::optional<std::string> contenu;
    try {
        contenu = LireFichier(cible);
    } catch (const std::system_error&) {
        throw ErreurEcritureParametres(fichier);
    }
    Codage codage = Codage::Octets;
    const std::optional<std::string> lu = Decoder(contenu.value_or(""), codage);
    if (!lu) {
        // Rewriting it would lose what it holds: it stays as it is, and the
        // user hears of it at the first write of the run only.
        std::lock_guard verrou(MutexIllisibles());
        if (FichiersIllisiblesSignales().insert(CheminComplet(cible).string()).second) {
            throw ErreurParametresIllisibles(fichier);
        }
        return;
    }
    std::vector<Ligne> lignes = DecouperLignes(*lu);
    bool crlf =
        !lignes.empty() && !lignes.front().brut.empty() && lignes.front().brut.back() == '\r';
    auto nouvelle = [&](std::string texte) {
        if (crlf) {
            texte += '\r';
        }
        return Ligne{std::move(texte)};
    };

    // The first section of that name receives the key, as the reader looks there first.
    std::optional<std::size_t> debutSection;
    std::size_t finSection = lignes.size();  // one past the section's last key line
    std::optional<std::size_t> ligneCle;
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        if (auto nom = NomSection(lignes[i])) {
            if (debutSection) {
                break;
            }
            if (MemeNom(*nom, section)) {
                debutSection = i;
                finSection = i + 1;
            }
            continue;
        }
        if (!debutSection) {
            continue;
        }
        if (auto kv = CleValeur(lignes[i])) {
            finSection = i + 1;
            if (MemeNom(kv->first, cle)) {
                ligneCle = i;
                break;
            }
        }
    }

    if (ligneCle) {
        std::string_view ancien = lignes[*ligneCle].Texte();
        std::string nomCle = SansBlancs(ancien.substr(0, ancien.find('=')));
        lignes[*ligneCle] = nouvelle(nomCle + "=" + valeur);
    } else if (debutSection) {
        lignes.insert(lignes.begin() + static_cast<std::ptrdiff_t>(finSection),
                      nouvelle(cle + "=" + valeur));
    } else {
        lignes.push_back(nouvelle("[" + section + "]"));
        lignes.push_back(nouvelle(cle + "=" + valeur));
    }

    std::string sortie;
    for (const Ligne& ligne : lignes) {
        sortie += ligne.brut;
        sortie += '\n';
    }
    RemplacerFichier(cible, fichier, Encoder(sortie, codage));
}

}  // namespace velmora
