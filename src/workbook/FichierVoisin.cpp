#include "workbook/FichierVoisin.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "workbook/ErreurEcriture.h"
#include "workbook/FichiersProvisoires.h"

namespace velmora {

namespace {

thread_local LotDeRemplacements* lotOuvert = nullptr;

std::filesystem::path DossierDe(const std::filesystem::path& cible) {
    std::filesystem::path dossier = cible.parent_path();
    return dossier.empty() ? std::filesystem::path(".") : dossier;
}

// The rename itself on disk; the new file is in place either way.
void SynchroniserDossier(const std::filesystem::path& cible) {
    const int fd = ::open(DossierDe(cible).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool Protegee(const std::filesystem::path& cible) {
    struct stat etat {};
    if (::stat(cible.c_str(), &etat) != 0) {
        return false;  // no target yet: nothing to protect
    }
    // The mode bits count even for a user, like root, whom they do not stop.
    return (etat.st_mode & 0222) == 0 || ::access(cible.c_str(), W_OK) != 0;
}

// Whether `chemin` (its links followed) is a pipe or a device: something
// written into, never renamed over.
bool Speciale(const std::filesystem::path& chemin) {
    struct stat etat {};
    return ::stat(chemin.c_str(), &etat) == 0 && !S_ISREG(etat.st_mode) && !S_ISDIR(etat.st_mode);
}

// The file `cible` leads to, its symbolic links followed, each relative to
// its own folder; a link that leads nowhere yet gives the path it names.
std::filesystem::path CibleReelle(const std::filesystem::path& cible) {
    std::error_code ec;
    if (struct stat etat{}; ::stat(cible.c_str(), &etat) == 0) {
        std::filesystem::path reelle = std::filesystem::canonical(cible, ec);
        return ec ? cible : reelle;
    }
    std::filesystem::path chemin = cible;
    for (int liens = 0; liens < 40; ++liens) {
        struct stat etat {};
        if (::lstat(chemin.c_str(), &etat) != 0 || !S_ISLNK(etat.st_mode)) {
            return chemin;
        }
        const std::filesystem::path vers = std::filesystem::read_symlink(chemin, ec);
        if (ec) {
            return chemin;
        }
        chemin = vers.is_absolute() ? vers : chemin.parent_path() / vers;
    }
    throw ErreurEcriture(cible, CauseSysteme(CodeErreur::EcritureImpossibleSysteme, ELOOP));
}

void GestionnaireSignal(int signal) {
    SupprimerFichiersProvisoires();
    struct sigaction defaut {};
    defaut.sa_handler = SIG_DFL;
    sigemptyset(&defaut.sa_mask);
    ::sigaction(signal, &defaut, nullptr);
    // Blocked while this handler runs, so delivered as soon as it returns.
    ::raise(signal);
}

}  // namespace

FichierVoisin CreerFichierVoisin(const std::filesystem::path& cible) {
    const std::filesystem::path dossier = DossierDe(cible);
    const std::string modele = (dossier / ("." + cible.filename().string() + ".XXXXXX")).string();
    std::vector<char> nom(modele.begin(), modele.end());
    nom.push_back('\0');
    const int fd = ::mkostemp(nom.data(), O_CLOEXEC);
    if (fd < 0) {
        throw ErreurEcriture(
            cible, CauseSysteme(CodeErreur::CreationFichierImpossible, errno, {dossier.string()}));
    }
    return FichierVoisin{nom.data(), fd};
}

mode_t ModeDuRemplacant(const std::filesystem::path& cible) {
    struct stat ancien {};
    if (::stat(cible.c_str(), &ancien) == 0) {
        return ancien.st_mode & 07777;
    }
    const mode_t masque = ::umask(0);
    ::umask(masque);
    return 0666 & ~masque;
}

ErreurCibleProtegee::ErreurCibleProtegee(const std::filesystem::path& fichier)
    : ErreurEcriture(fichier, Cause(CodeErreur::FichierLectureSeule)) {}

RemplacementFichier::RemplacementFichier(std::filesystem::path cible, CibleProtegee protegee)
    : cible_(std::move(cible)), reelle_(CibleReelle(cible_)), speciale_(Speciale(reelle_)) {
    if (protegee == CibleProtegee::Refusee && Protegee(reelle_)) {
        throw ErreurCibleProtegee(cible_);
    }
    // A device's folder takes no file of ours: the content waits in the
    // temporary folder instead.
    FichierVoisin voisin = CreerFichierVoisin(
        speciale_ ? std::filesystem::temp_directory_path() / reelle_.filename() : reelle_);
    provisoire_ = std::move(voisin.chemin);
    descripteur_ = voisin.descripteur;
    EnregistrerFichierProvisoire(provisoire_.c_str());
}

RemplacementFichier::RemplacementFichier(RemplacementFichier&& autre) noexcept
    : cible_(std::move(autre.cible_)),
      reelle_(std::move(autre.reelle_)),
      speciale_(autre.speciale_),
      provisoire_(std::move(autre.provisoire_)),
      descripteur_(autre.descripteur_),
      termine_(autre.termine_),
      enPlace_(autre.enPlace_),
      ecrits_(autre.ecrits_),
      anticipes_(autre.anticipes_),
      anticipation_(autre.anticipation_) {
    autre.provisoire_.clear();
    autre.descripteur_ = -1;
    autre.enPlace_ = true;
}

RemplacementFichier::~RemplacementFichier() {
    if (!enPlace_) {
        Abandonner();
    }
}

void RemplacementFichier::Echec(Cause quoi) const {
    throw ErreurEcriture(cible_, std::move(quoi));
}

void RemplacementFichier::Ecrire(std::string_view octets) {
    if (descripteur_ < 0) {
        Echec(Cause(CodeErreur::EcritureFichierTermine));
    }
    if (!Ajouter(octets)) {
        Echec(CauseSysteme(CodeErreur::EcritureImpossibleSysteme, errno));
    }
}

bool RemplacementFichier::Ajouter(std::string_view octets) noexcept {
    if (descripteur_ < 0) {
        errno = EBADF;
        return false;
    }
    while (!octets.empty()) {
        const ssize_t n = ::write(descripteur_, octets.data(), octets.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        octets.remove_prefix(static_cast<std::size_t>(n));
        if (!Avancer(static_cast<std::size_t>(n))) {
            return false;
        }
    }
    return true;
}

bool RemplacementFichier::Avancer(std::size_t octets) noexcept {
    ecrits_ += octets;
    if (!anticipation_ || descripteur_ < 0 || ecrits_ - anticipes_ < kEcritureAnticipee) {
        return true;
    }
    anticipes_ = ecrits_;
    // Only starts the writing: Terminer() waits for it and reports its
    // errors.
    if (::sync_file_range(descripteur_, 0, 0, SYNC_FILE_RANGE_WRITE) == 0) {
        return true;
    }
    if (errno == EINVAL || errno == ENOSYS || errno == ESPIPE) {
        anticipation_ = false;
        return true;
    }
    return false;
}

void RemplacementFichier::Terminer() {
    if (termine_) {
        return;
    }
    if (descripteur_ < 0) {
        Echec(Cause(CodeErreur::EcritureAbandonnee));
    }
    if (!speciale_ && ::fsync(descripteur_) != 0) {
        Echec(CauseSysteme(CodeErreur::EcritureImpossibleSysteme, errno));
    }
    if (!speciale_ && ::fchmod(descripteur_, ModeDuRemplacant(reelle_)) != 0) {
        Echec(CauseSysteme(CodeErreur::DroitsImpossibles, errno, {provisoire_.string()}));
    }
    const int fd = descripteur_;
    descripteur_ = -1;
    if (::close(fd) != 0) {
        Echec(CauseSysteme(CodeErreur::EcritureImpossibleSysteme, errno));
    }
    termine_ = true;
}

void RemplacementFichier::Remplacer() {
    Terminer();
    if (lotOuvert != nullptr) {
        lotOuvert->prets_.push_back(std::move(*this));
        return;
    }
    Renommer();
}

void RemplacementFichier::Renommer() {
    if (speciale_) {
        Recopier();
        return;
    }
    if (::rename(provisoire_.c_str(), reelle_.c_str()) != 0) {
        Echec(CauseSysteme(CodeErreur::RemplacementImpossible, errno));
    }
    RetirerFichierProvisoire(provisoire_.c_str());
    enPlace_ = true;
    SynchroniserDossier(reelle_);
}

// A pipe or a device gets the finished content written into it (a FIFO
// waits for its reader); the temporary file goes either way.
void RemplacementFichier::Recopier() {
    const int source = ::open(provisoire_.c_str(), O_RDONLY | O_CLOEXEC);
    const int cible = source < 0 ? -1 : ::open(cible_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    int erreur = source < 0 || cible < 0 ? errno : 0;
    char tampon[1 << 16];
    while (erreur == 0) {
        const ssize_t lus = ::read(source, tampon, sizeof tampon);
        if (lus < 0 && errno == EINTR) {
            continue;
        }
        if (lus <= 0) {
            erreur = lus < 0 ? errno : 0;
            break;
        }
        for (ssize_t fait = 0; fait < lus && erreur == 0;) {
            const ssize_t n = ::write(cible, tampon + fait, static_cast<std::size_t>(lus - fait));
            if (n >= 0) {
                fait += n;
            } else if (errno != EINTR) {
                erreur = errno;
            }
        }
    }
    if (cible >= 0 && ::close(cible) != 0 && erreur == 0 && errno != EINTR) {
        erreur = errno;
    }
    if (source >= 0) {
        ::close(source);
    }
    Abandonner();
    if (erreur != 0) {
        Echec(CauseSysteme(CodeErreur::EcritureImpossibleSysteme, erreur));
    }
}

void RemplacementFichier::Abandonner() noexcept {
    if (descripteur_ >= 0) {
        ::close(descripteur_);
        descripteur_ = -1;
    }
    if (!provisoire_.empty()) {
        ::unlink(provisoire_.c_str());
        RetirerFichierProvisoire(provisoire_.c_str());
        provisoire_.clear();
    }
    enPlace_ = true;
}

LotDeRemplacements::LotDeRemplacements() : precedent_(lotOuvert) {
    if (precedent_ != nullptr) {
        throw std::logic_error("a batch of outputs is already open on this thread");
    }
    lotOuvert = this;
}

LotDeRemplacements::~LotDeRemplacements() {
    lotOuvert = precedent_;
    // prets_ goes with the batch: every file not put in place is removed.
}

void LotDeRemplacements::Valider() {
    lotOuvert = precedent_;
    // Files renamed first, pipes and devices written into last.
    std::vector<std::size_t> ordre(prets_.size());
    for (std::size_t i = 0; i < ordre.size(); ++i) {
        ordre[i] = i;
    }
    std::stable_partition(ordre.begin(), ordre.end(),
                          [this](std::size_t i) { return !prets_[i].speciale(); });
    // The previous content of each existing target, kept beside it (a hard
    // link, or a copy where links are refused) until every rename is done.
    struct Copie {
        std::filesystem::path chemin;  // empty: the target did not exist
    };
    std::vector<Copie> copies(prets_.size());
    const auto supprimerCopies = [&] {
        for (Copie& copie : copies) {
            if (!copie.chemin.empty()) {
                ::unlink(copie.chemin.c_str());
                RetirerFichierProvisoire(copie.chemin.c_str());
            }
        }
    };
    if (prets_.size() > 1) {
        for (std::size_t i = 0; i < prets_.size(); ++i) {
            const std::filesystem::path& cible = prets_[i].reelle();
            std::error_code ec;
            if (prets_[i].speciale() || !std::filesystem::exists(cible, ec)) {
                continue;
            }
            try {
                FichierVoisin reserve = CreerFichierVoisin(cible);
                ::close(reserve.descripteur);
                EnregistrerFichierProvisoire(reserve.chemin.c_str());
                copies[i].chemin = reserve.chemin;
                ::unlink(reserve.chemin.c_str());
                if (::link(cible.c_str(), reserve.chemin.c_str()) != 0) {
                    std::filesystem::copy_file(cible, reserve.chemin,
                                               std::filesystem::copy_options::overwrite_existing);
                }
            } catch (const std::exception& e) {
                // The message first: clearing prets_ frees `cible`.
                std::runtime_error erreur(
                    cible.string() +
                    ": cannot keep the previous file while replacing it: " + e.what());
                supprimerCopies();
                prets_.clear();
                throw erreur;
            }
        }
    }
    for (std::size_t k = 0; k < ordre.size(); ++k) {
        try {
            prets_[ordre[k]].Renommer();
        } catch (...) {
            // Back to the previous state: the targets already replaced get
            // their old content again, or go when they had none.
            for (std::size_t l = 0; l < k; ++l) {
                const std::size_t j = ordre[l];
                const std::filesystem::path& cible = prets_[j].reelle();
                if (prets_[j].speciale()) {
                    continue;  // what went into it cannot be taken back
                }
                if (copies[j].chemin.empty()) {
                    ::unlink(cible.c_str());
                } else if (::rename(copies[j].chemin.c_str(), cible.c_str()) == 0) {
                    RetirerFichierProvisoire(copies[j].chemin.c_str());
                    copies[j].chemin.clear();
                }
            }
            supprimerCopies();
            prets_.clear();
            throw;
        }
    }
    supprimerCopies();
    prets_.clear();
}

void InstallerNettoyageSignaux() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction avant {};
        if (::sigaction(signal, nullptr, &avant) != 0 || avant.sa_handler == SIG_IGN) {
            continue;  // a signal the parent told us to ignore stays ignored
        }
        struct sigaction action {};
        action.sa_handler = &GestionnaireSignal;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace velmora
