#include "modes/ConnexionBase.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sqlcipher/sqlite3.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "modes/ChaineConnexion.h"
#include "modes/ErreurBase.h"
#include "modes/OrdreTitres.h"

namespace velmora {

namespace {

std::string Apostrophes(const std::string& texte) {
    std::string resultat;
    for (char c : texte) {
        resultat += c;
        if (c == '\'') {
            resultat += '\'';
        }
    }
    return resultat;
}

}  // namespace

NatureErreurBase NatureErreurMoteur(int code) {
    switch (code & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return NatureErreurBase::Occupee;
        case SQLITE_READONLY:
            return NatureErreurBase::LectureSeule;
        case SQLITE_FULL:
            return NatureErreurBase::Pleine;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_ERROR:  // a table or column missing: not the store's schema
            return NatureErreurBase::PasUnMagasin;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return NatureErreurBase::Inaccessible;
        default:
            return NatureErreurBase::Autre;
    }
}

namespace {

VerificationMontage& Montage() {
    static VerificationMontage verification;
    return verification;
}

bool MontageLectureSeule(const std::filesystem::path& chemin) {
    if (Montage()) {
        return Montage()(chemin);
    }
    struct statvfs etat {};
    return ::statvfs(chemin.c_str(), &etat) == 0 && (etat.f_flag & ST_RDONLY) != 0;
}

bool Immuable(const std::filesystem::path& fichier) {
    const int fd = ::open(fichier.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    int drapeaux = 0;
    // File systems without these flags answer with an error: not immutable.
    const bool immuable =
        ::ioctl(fd, FS_IOC_GETFLAGS, &drapeaux) == 0 && (drapeaux & FS_IMMUTABLE_FL) != 0;
    ::close(fd);
    return immuable;
}

}  // namespace

void DefinirVerificationMontage(VerificationMontage verification) {
    Montage() = std::move(verification);
}

CauseLectureSeule CauseNonModifiable(const std::filesystem::path& fichier) {
    if (MontageLectureSeule(fichier)) {
        return CauseLectureSeule::Montage;
    }
    if (Immuable(fichier)) {
        return CauseLectureSeule::Immuable;
    }
    struct stat etat {};
    // Root may write a file without write bits; the program does not, so
    // that a store made read-only on purpose stays so for everyone.
    if (::stat(fichier.c_str(), &etat) == 0 &&
        ((etat.st_mode & 0222) == 0 || ::access(fichier.c_str(), W_OK) != 0)) {
        return CauseLectureSeule::Droits;
    }
    std::filesystem::path dossier = fichier.parent_path();
    if (dossier.empty()) {
        dossier = ".";
    }
    if (::access(dossier.c_str(), W_OK | X_OK) != 0) {
        return CauseLectureSeule::Dossier;
    }
    return CauseLectureSeule::Aucune;
}

CauseLectureSeule ConnexionBase::CauseLectureSeuleActuelle() const {
    // Not open: the write fails on its own, saying so.
    if (base_ == nullptr) {
        return CauseLectureSeule::Aucune;
    }
    if (ouvertureLecture_) {
        return CauseLectureSeule::Ouverture;
    }
    const CauseLectureSeule cause = CauseNonModifiable(fichier_);
    // Opened read-only because the file could not be written then: a file
    // made writable since is still written through a read-only connection.
    if (cause == CauseLectureSeule::Aucune && lectureSeule_) {
        return CauseLectureSeule::Ouverture;
    }
    return cause;
}

void ConnexionBase::VerifierEcriture() const {
    const CauseLectureSeule cause = CauseLectureSeuleActuelle();
    if (cause != CauseLectureSeule::Aucune) {
        throw ErreurLectureSeule(fichier_, cause);
    }
}

namespace {

void Executer(sqlite3* base, const std::string& sql, const std::filesystem::path& fichier) {
    char* message = nullptr;
    if (sqlite3_exec(base, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string texte = message ? message : sqlite3_errmsg(base);
        sqlite3_free(message);
        throw ErreurBase(NatureErreurMoteur(sqlite3_extended_errcode(base)), fichier, texte);
    }
}

}  // namespace

ConnexionBase::~ConnexionBase() {
    Fermer();
}

void ConnexionBase::SetConnected(bool connecte) {
    if (connecte && !Connected()) {
        Ouvrir();
    } else if (!connecte) {
        Fermer();
    }
}

sqlite3* ConnexionBase::Base() const {
    if (base_ == nullptr) {
        if (fichier_.empty()) {
            throw ErreurBase("La connexion à la base de données n'est pas ouverte");
        }
        throw ErreurBase(NatureErreurBase::Inaccessible, fichier_, "not open");
    }
    return base_;
}

void ConnexionBase::Ouvrir() {
    ChaineConnexion chaine = ChaineConnexion::Analyser(connectionString_);
    const std::filesystem::path& fichier = chaine.Fichier;
    fichier_ = fichier;
    try {
        // The file must exist and hold something: opening never creates or
        // writes it (an empty file would become an empty database).
        struct stat etat {};
        if (::stat(fichier.c_str(), &etat) != 0) {
            throw ErreurBase(
                errno == ENOENT ? NatureErreurBase::Absente : NatureErreurBase::Inaccessible,
                fichier, std::strerror(errno));
        }
        if (!S_ISREG(etat.st_mode)) {
            throw ErreurBase(NatureErreurBase::PasUnMagasin, fichier, "not a regular file");
        }
        if (etat.st_size == 0) {
            throw ErreurBase(NatureErreurBase::Vide, fichier);
        }
        // A store the user may not write is still read: writes then fail
        // with a message saying so.
        ouvertureLecture_ = chaine.LectureSeule;
        lectureSeule_ =
            chaine.LectureSeule || CauseNonModifiable(fichier) != CauseLectureSeule::Aucune;
        if (chaine.Exclusif) {
            // One copy of the program edits the store: the lock is held for
            // the whole run, beside the engine's own locks, which are taken
            // only while a statement runs, so other programs may still read.
            verrou_ = ::open(fichier.c_str(), O_RDONLY | O_CLOEXEC);
            if (verrou_ < 0) {
                throw ErreurBase(NatureErreurBase::Inaccessible, fichier, std::strerror(errno));
            }
            if (::flock(verrou_, LOCK_EX | LOCK_NB) != 0) {
                throw ErreurBase(errno == EWOULDBLOCK ? NatureErreurBase::DejaOuverte
                                                      : NatureErreurBase::Inaccessible,
                                 fichier, std::strerror(errno));
            }
        }
        const int drapeaux = lectureSeule_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
        if (sqlite3_open_v2(fichier.c_str(), &base_, drapeaux, nullptr) != SQLITE_OK) {
            const std::string texte = base_ ? sqlite3_errmsg(base_) : "out of memory";
            throw ErreurBase(base_ ? NatureErreurMoteur(sqlite3_extended_errcode(base_))
                                   : NatureErreurBase::Autre,
                             fichier, texte);
        }
        // A writer holds the engine's lock only while it writes; meanwhile
        // the others wait for it, up to this long.
        sqlite3_busy_timeout(base_, kAttenteBaseMs);
        if (!chaine.MotDePasse.empty()) {
            Executer(base_, "PRAGMA key = '" + Apostrophes(chaine.MotDePasse) + "';", fichier);
        }
        EnregistrerFonctionsBase(base_);
        // Reading the schema proves the password: a wrong one, or a file that
        // is no database, fails here.
        Executer(base_, "SELECT count(*) FROM sqlite_master;", fichier);
    } catch (...) {
        Fermer();
        throw;
    }
}

void ConnexionBase::Fermer() {
    if (base_ != nullptr) {
        sqlite3_close_v2(base_);
        base_ = nullptr;
    }
    // The flock goes last: the engine's own descriptor is closed by now.
    if (verrou_ >= 0) {
        ::close(verrou_);
        verrou_ = -1;
    }
}

}  // namespace velmora
