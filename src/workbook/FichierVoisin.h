#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/ErreurEcriture.h"

namespace velmora {

// Where a writer builds its file before it replaces the target: a new empty
// file beside the target (so the final rename stays on one file system),
// named ".<target name>.XXXXXX", open for writing.
struct FichierVoisin {
    std::filesystem::path chemin;
    int descripteur = -1;  // the caller closes it
};

// Throws std::runtime_error "<target>: cannot create a file in <folder>:
// <why>" when the folder refuses new files.
FichierVoisin CreerFichierVoisin(const std::filesystem::path& cible);

// The permissions the finished file takes: the target's own when there is
// one, else those of a new file under the umask, rather than the owner-only
// mode the file was created with.
mode_t ModeDuRemplacant(const std::filesystem::path& cible);

// The one way every writer of the program replaces a file: the new content
// goes into a file beside the target (registered in FichiersProvisoires, so a
// signal that ends the process removes it), which is flushed to disk, given
// the old file's mode and renamed over the target. Until Remplacer() the
// target is untouched; an object destroyed before it removes its file.
//
// Writing and putting in place are two steps, so that several outputs can be
// prepared first and put in place together (LotDeRemplacements). Every
// failure throws ErreurEcriture, what() "<target>: <what failed>: <why>".
//
// A target that is a symbolic link is followed: the file it leads to is
// replaced (the new file made beside it, with its mode) and the link stays.
// A target that is a pipe or a device (a FIFO, /dev/stdout, /dev/null) is
// never renamed over: the content is made in a file of the temporary folder,
// then written into the target itself at Remplacer().
class RemplacementFichier {
public:
    enum class CibleProtegee {
        Remplacee,  // a read-only target is replaced like any other (exports)
        Refusee,    // a target without any write permission is left alone
    };

    // Creates the file beside `cible`. With CibleProtegee::Refusee an
    // existing target whose permissions allow no write (mode 0444), or that
    // this process may not write, throws ErreurCibleProtegee before anything
    // is created.
    explicit RemplacementFichier(std::filesystem::path cible,
                                 CibleProtegee protegee = CibleProtegee::Remplacee);
    ~RemplacementFichier();
    RemplacementFichier(RemplacementFichier&& autre) noexcept;
    RemplacementFichier& operator=(RemplacementFichier&&) = delete;
    RemplacementFichier(const RemplacementFichier&) = delete;
    RemplacementFichier& operator=(const RemplacementFichier&) = delete;

    const std::filesystem::path& cible() const { return cible_; }
    // The file replaced in the end: cible() with its links followed.
    const std::filesystem::path& reelle() const { return reelle_; }
    // Whether cible() is a pipe or a device, written into rather than replaced.
    bool speciale() const { return speciale_; }
    const std::filesystem::path& provisoire() const { return provisoire_; }
    // Open for writing until Terminer(); a writer that wraps it (fdopen,
    // libraries) works on a dup() of it and closes its own.
    int descripteur() const { return descripteur_; }

    // Appends bytes, whatever the number of short writes it takes.
    void Ecrire(std::string_view octets);
    // The same, for a writer called back from a C library: never throws,
    // false with errno set when a write fails.
    bool Ajouter(std::string_view octets) noexcept;

    // Says that `octets` more bytes went into the file through descripteur()
    // or a copy of it (Ecrire() and Ajouter() say it themselves). Every kEcritureAnticipee
    // bytes the system is asked to start putting the file on disk, so that
    // the flush of Terminer() has little left to wait for. Never throws:
    // false, with errno set, when the system refuses (a file system that
    // cannot do it leaves it all to the flush, without an error).
    bool Avancer(std::size_t octets) noexcept;
    static constexpr std::size_t kEcritureAnticipee = std::size_t{8} << 20;

    // The content is complete: flushed to disk, given ModeDuRemplacant(),
    // closed. Idempotent.
    void Terminer();

    // Terminer(), then the rename over the target (and the folder flushed,
    // so the rename survives a crash). Inside an open LotDeRemplacements of
    // this thread the rename waits for the batch instead.
    void Remplacer();

    // Removes the file beside the target; the target stays as it was.
    void Abandonner() noexcept;

private:
    friend class LotDeRemplacements;
    void Renommer();
    void Recopier();
    [[noreturn]] void Echec(Cause quoi) const;

    std::filesystem::path cible_;
    std::filesystem::path reelle_;
    bool speciale_ = false;
    std::filesystem::path provisoire_;
    int descripteur_ = -1;
    bool termine_ = false;
    bool enPlace_ = false;
    std::uint64_t ecrits_ = 0;     // bytes said by Avancer()
    std::uint64_t anticipes_ = 0;  // of which the disk was asked to take
    bool anticipation_ = true;     // the file system takes the requests
};

// The target of a RemplacementFichier that refuses protected targets is
// read-only: nothing was written.
struct ErreurCibleProtegee : ErreurEcriture {
    explicit ErreurCibleProtegee(const std::filesystem::path& fichier);
};

// Outputs that go in place all together or not at all. While a batch is
// open on a thread, every RemplacementFichier::Remplacer() of that thread
// (whichever writer runs it) only completes its file and hands it to the
// batch. Valider() then renames them all, pipes and devices last (what went
// into them cannot be taken back); if one rename fails, the targets
// already replaced get their previous content back (or are removed when
// they did not exist) and it throws. A batch closed without Valider()
// removes every file it holds. One batch at a time per thread.
class LotDeRemplacements {
public:
    LotDeRemplacements();
    ~LotDeRemplacements();
    LotDeRemplacements(const LotDeRemplacements&) = delete;
    LotDeRemplacements& operator=(const LotDeRemplacements&) = delete;

    void Valider();

private:
    friend class RemplacementFichier;
    std::vector<RemplacementFichier> prets_;
    LotDeRemplacements* precedent_ = nullptr;
};

// SIGINT, SIGTERM, SIGHUP and SIGQUIT remove the registered temporary files
// (SupprimerFichiersProvisoires), then end the process as the signal would
// have (default action, re-raised). Call once at start, before any write.
void InstallerNettoyageSignaux();

}  // namespace velmora
