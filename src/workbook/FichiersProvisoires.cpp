/*
 * Keeps up to 64 temporary-file paths in fixed slots, so a signal handler can unlink them without
 * allocating. Each slot's atomic state is claimed by compare-exchange when registering or
 * withdrawing, and the cleanup reads only slots in state 2.
 */
#include "workbook/FichiersProvisoires.h"

#include <unistd.h>

#include <atomic>
#include <cstring>

namespace velmora {
namespace {

constexpr int kPlaces = 64;
constexpr std::size_t kLongueurMax = 4096;

// A slot is free (0), being filled or emptied by its owner (1), or holds a
// path that a handler may read (2).
struct Place {
    std::atomic<int> etat{0};
    char chemin[kLongueurMax];
};

Place places[kPlaces];

}  // namespace

void EnregistrerFichierProvisoire(const char* chemin) noexcept {
    const std::size_t n = std::strlen(chemin);
    // A path of 4,096 bytes or more, with its terminator, would not fit a slot, so it goes
    // unregistered.
    if (n >= kLongueurMax) {
        return;
    }
    for (Place& p : places) {
        int libre = 0;
        if (p.etat.compare_exchange_strong(libre, 1)) {
            std::memcpy(p.chemin, chemin, n + 1);
            // State 2 is stored only after the copy, so a handler never reads a half-copied path.
            p.etat.store(2);
            return;
        }
    }
}

void RetirerFichierProvisoire(const char* chemin) noexcept {
    for (Place& p : places) {
        int plein = 2;
        if (p.etat.load() == 2 && std::strcmp(p.chemin, chemin) == 0 &&
            p.etat.compare_exchange_strong(plein, 1)) {
            p.etat.store(0);
            return;
        }
    }
}

void SupprimerFichiersProvisoires() noexcept {
    for (Place& p : places) {
        if (p.etat.load() == 2) {
            ::unlink(p.chemin);
        }
    }
}

}  // namespace velmora
