#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "modes/ErreurBase.h"

struct sqlite3;

namespace velmora {

// How long a statement waits for another program's write before the store
// counts as busy.
inline constexpr int kAttenteBaseMs = 5000;

// What an engine result code means for the user.
NatureErreurBase NatureErreurMoteur(int code);

// Whether the file system holding a path is mounted read-only. By default
// the system says (statvfs); a test puts its own answer in its place, and an
// empty function brings the default back.
using VerificationMontage = std::function<bool(const std::filesystem::path&)>;
void DefinirVerificationMontage(VerificationMontage verification);

// Why `fichier` cannot be written now, or Aucune: a read-only mount, the
// immutable mark, the file's permissions, then its folder's (the engine
// writes its journal there).
CauseLectureSeule CauseNonModifiable(const std::filesystem::path& fichier);

// The connection to the mode database (an SQLCipher file). Its connection
// string is read when the connection opens; see ChaineConnexion for what it
// states. Never creates or writes an empty file. Exclusive access holds an
// flock on the file from the opening on, so a second copy of the program
// fails at once; the engine's own locks are taken only while a statement
// runs, and a statement that finds the store locked waits kAttenteBaseMs.
// A read-only connection, or a file the user may not write, is opened
// read-only.
class ConnexionBase {
public:
    ConnexionBase() = default;
    ~ConnexionBase();
    ConnexionBase(const ConnexionBase&) = delete;
    ConnexionBase& operator=(const ConnexionBase&) = delete;

    // Takes effect at the next opening.
    void SetConnectionString(std::string texte) { connectionString_ = std::move(texte); }
    const std::string& ConnectionString() const { return connectionString_; }

    // true: opens the file with the settings of the connection string, or
    // throws ErreurBase (nothing stays open then). false: closes the
    // connection and releases the file. Setting the current state again does
    // nothing.
    void SetConnected(bool connecte);
    bool Connected() const { return base_ != nullptr; }
    // The file of the last opening, for messages.
    const std::filesystem::path& Fichier() const { return fichier_; }
    // Opened read-only: every write fails (NatureErreurBase::LectureSeule).
    bool LectureSeule() const { return lectureSeule_; }
    // Why a write cannot happen now, looked at anew at each call, since the
    // file may have been made read-only while open: Aucune when it can.
    CauseLectureSeule CauseLectureSeuleActuelle() const;
    // Throws the LectureSeule ErreurBase naming the file and the cause when
    // a write cannot happen now; does nothing otherwise.
    void VerifierEcriture() const;

    // The open engine handle; throws ErreurBase when not connected.
    sqlite3* Base() const;

private:
    void Ouvrir();
    void Fermer();

    std::string connectionString_;
    std::filesystem::path fichier_;
    bool lectureSeule_ = false;
    bool ouvertureLecture_ = false;  // the connection string asked for reading only
    sqlite3* base_ = nullptr;
    int verrou_ = -1;  // descriptor holding the flock, owned
};

}  // namespace velmora
