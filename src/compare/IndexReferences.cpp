/*
 * Implements the reference index. Slots in a power-of-two array map a key's hash to its entry by
 * linear probing, and each entry points at its key's bytes in one arena. Per-entry last rows and
 * cursors, together with a per-row next link, chain the rows of each key. inserer either appends a
 * repeated key's row to its chain or adds a new entry, doubling the slots before they would pass
 * half full. The slot memory comes from an anonymous mapping.
 */
#include "compare/IndexReferences.h"

#include <sys/mman.h>

#include <functional>
#include <limits>
#include <new>
#include <stdexcept>

namespace velmora {

IndexReferences::Emplacements::Emplacements(std::size_t n) : taille(n) {
    const std::size_t octets = n * sizeof(Emplacement);
    // An anonymous mapping comes zero-filled, so every slot starts free (entree 0) without a
    // clearing pass.
    void* p = ::mmap(nullptr, octets, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        // A failed mapping is reported like a failed operator new.
        throw std::bad_alloc();
    }
    // Slots are read at random: with small pages nearly every probe of a
    // million-key index would miss the address cache.
    ::madvise(p, octets, MADV_HUGEPAGE);
    debut = static_cast<Emplacement*>(p);
}

IndexReferences::Emplacements::~Emplacements() {
    ::munmap(debut, taille * sizeof(Emplacement));
}

IndexReferences::IndexReferences(std::size_t lignes) {
    // The slot count reaches at least twice the rows and slots store entry + 1 as int32, so the
    // row count is bounded by half the int32 range.
    if (lignes > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() / 2)) {
        throw std::length_error("too many rows to index");
    }
    // The smallest power of two from 16 that is at least twice the rows. For 1000 rows that is
    // 2048 slots, with mask 2047.
    std::size_t taille = 16;
    while (taille < lignes * 2) {
        taille *= 2;
    }
    emplacements_ = std::make_unique<Emplacements>(taille);
    masque_ = taille - 1;
    entrees_.reserve(lignes);
    dernieres_.reserve(lignes);
    curseurs_.reserve(lignes);
    // One link per announced row, -1 meaning no next row. inserer extends this array for rows
    // beyond the announced count.
    suivantes_.assign(lignes, -1);
}

IndexReferences::~IndexReferences() = default;

std::size_t IndexReferences::Empreinte(std::string_view cle) {
    return std::hash<std::string_view>{}(cle);
}

void IndexReferences::Annoncer(std::size_t empreinte) const {
    __builtin_prefetch(emplacements_->debut + (empreinte & masque_));
}

std::size_t IndexReferences::emplacement(std::string_view cle, std::size_t empreinte) const {
    // Slots keep only the low 32 bits of the hash, so the comparison is made on those bits.
    const auto court = static_cast<std::uint32_t>(empreinte);
    const Emplacement* slots = emplacements_->debut;
    std::size_t i = empreinte & masque_;
    for (;;) {
        const Emplacement& e = slots[i];
        // Probing stops at a free slot (the key is absent, and the key would go there) or at the
        // key itself. A free slot always exists because the table is kept at most half full, so
        // the loop ends.
        if (e.entree == 0 || (e.empreinte == court &&
                              this->cle(entrees_[static_cast<std::size_t>(e.entree - 1)]) == cle)) {
            return i;
        }
        i = (i + 1) & masque_;
    }
}

// Doubles the slots. Each slot's place depends on the mask, so every occupied slot is re-placed by
// its key's hash. Entry numbers do not change, so entries, cursors and links stay as they are.
void IndexReferences::agrandir() {
    auto anciens = std::make_unique<Emplacements>(emplacements_->taille * 2);
    // After the swap, `anciens` holds the old slots, which are unmapped when it goes out of scope
    // at the end.
    anciens.swap(emplacements_);
    masque_ = emplacements_->taille - 1;
    for (std::size_t k = 0; k < anciens->taille; ++k) {
        const Emplacement& e = anciens->debut[k];
        if (e.entree == 0) {
            continue;
        }
        const std::string_view c = cle(entrees_[static_cast<std::size_t>(e.entree - 1)]);
        emplacements_->debut[emplacement(c, Empreinte(c))] = e;
    }
}

int IndexReferences::inserer(std::string_view cle, int ligne) {
    return inserer(cle, Empreinte(cle), ligne);
}

int IndexReferences::inserer(std::string_view cle, std::size_t empreinte, int ligne) {
    // Entree keeps the key's length in 32 bits.
    if (cle.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("key longer than 4 GiB");
    }
    if (ligne < 0) {
        throw std::invalid_argument("negative row");
    }
    if (static_cast<std::size_t>(ligne) >= suivantes_.size()) {
        suivantes_.resize(static_cast<std::size_t>(ligne) + 1, -1);
    }
    std::size_t i = emplacement(cle, empreinte);
    Emplacement* slots = emplacements_->debut;
    if (slots[i].entree != 0) {
        const int entree = slots[i].entree - 1;
        const auto e = static_cast<std::size_t>(entree);
        // A key's rows must rise strictly. A row at or before the last recorded one throws before
        // any state changes.
        if (ligne <= dernieres_[e]) {
            throw std::invalid_argument("rows recorded out of order");
        }
        // The row is appended to the key's chain. For a key at rows 2 and then 7: suivantes_[2] =
        // 7 and the last row becomes 7.
        suivantes_[static_cast<std::size_t>(dernieres_[e])] = ligne;
        dernieres_[e] = ligne;
        // A cursor of -1 means every earlier row was taken, so the new row becomes the next one to
        // take.
        if (curseurs_[e] < 0) {
            curseurs_[e] = ligne;
        }
        repetee_ = true;
        return entree;
    }
    // The table holds at most half as many entries as slots, as sized for
    // the rows announced; grow if more come.
    if ((entrees_.size() + 1) * 2 > emplacements_->taille) {
        // For example, 2048 slots already holding 1024 entries gives (1024 + 1) * 2 = 2050 > 2048,
        // so the table grows to 4096 and the slot is found again in it.
        agrandir();
        i = emplacement(cle, empreinte);
        slots = emplacements_->debut;
    }
    Entree nouvelle;
    nouvelle.debut = arene_.size();
    nouvelle.longueur = static_cast<std::uint32_t>(cle.size());
    nouvelle.ligne = ligne;
    entrees_.push_back(nouvelle);
    dernieres_.push_back(ligne);
    curseurs_.push_back(ligne);
    arene_.insert(arene_.end(), cle.begin(), cle.end());
    // The slot stores entry + 1 so that 0 keeps meaning free.
    slots[i] = {static_cast<std::int32_t>(entrees_.size()), static_cast<std::uint32_t>(empreinte)};
    return static_cast<int>(entrees_.size() - 1);
}

int IndexReferences::trouver(std::string_view cle) const {
    return trouver(cle, Empreinte(cle));
}

int IndexReferences::trouver(std::string_view cle, std::size_t empreinte) const {
    // A free slot holds 0, which gives -1 for an absent key.
    return emplacements_->debut[emplacement(cle, empreinte)].entree - 1;
}

}  // namespace velmora
