#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace velmora {

// The keys of table 1's rows, for the reference comparison: each distinct
// key remembers the rows that hold it, in their order, and how many of them
// table 2's rows have taken so far: the k-th row of table 2 with a key takes
// the k-th row of table 1 with that key. The rows of a key are a chain
// through one array of next rows (4 bytes a row), its cursor the first row
// not yet taken. Open addressing over one array of slots sized once from the
// row count, the keys' bytes in one arena: a million keys cost a few
// allocations rather than one a key.
class IndexReferences {
public:
    explicit IndexReferences(std::size_t lignes);
    ~IndexReferences();
    IndexReferences(const IndexReferences&) = delete;
    IndexReferences& operator=(const IndexReferences&) = delete;

    // Records that row `ligne` holds `cle` (copied), after the key's rows
    // recorded so far; rows are recorded in rising order. Returns the key's
    // entry.
    int inserer(std::string_view cle, int ligne);
    // The key's entry, or -1.
    int trouver(std::string_view cle) const;

    // The same with the key's hash computed beforehand by Empreinte, so that
    // a caller can announce (Annoncer) the keys it will ask for a few rows
    // ahead: the slots are read at random, and a slot fetched early is not
    // waited for.
    static std::size_t Empreinte(std::string_view cle);
    void Annoncer(std::size_t empreinte) const;
    int inserer(std::string_view cle, std::size_t empreinte, int ligne);
    int trouver(std::string_view cle, std::size_t empreinte) const;

    // The first row of the key.
    int ligne(int entree) const { return entrees_[static_cast<std::size_t>(entree)].ligne; }
    // The key's row after `ligne`, or -1.
    int suivante(int ligne) const { return suivantes_[static_cast<std::size_t>(ligne)]; }
    // Takes the key's first row not taken yet and returns it; -1 when every
    // row of the key is taken.
    int prendre(int entree) {
        const auto e = static_cast<std::size_t>(entree);
        const int ligne = curseurs_[e];
        if (ligne >= 0) {
            curseurs_[e] = suivantes_[static_cast<std::size_t>(ligne)];
        }
        return ligne;
    }
    // Whether some row of the key has been taken (or asked for when none
    // was left): a later row of table 2 with the key repeats it.
    bool entamee(int entree) const {
        const auto e = static_cast<std::size_t>(entree);
        return curseurs_[e] != entrees_[e].ligne;
    }
    // Whether some key is held by more than one row.
    bool repetee() const { return repetee_; }
    // Whether row `ligne` of the key `entree` has been taken: the rows of a
    // key are taken in their order.
    bool prise(int entree, int ligne) const {
        const int curseur = curseurs_[static_cast<std::size_t>(entree)];
        return curseur < 0 || ligne < curseur;
    }

private:
    struct Entree {
        std::uint64_t debut = 0;  // of the key in arene_
        std::uint32_t longueur = 0;
        std::int32_t ligne = 0;  // the first row of the key
    };
    static_assert(sizeof(Entree) == 16);
    // A slot keeps the low bits of its key's hash, so that most keys that do
    // not match are passed over without reading the arena.
    struct Emplacement {
        std::int32_t entree = 0;  // entry index + 1; 0 is free
        std::uint32_t empreinte = 0;
    };

    std::string_view cle(const Entree& e) const { return {arene_.data() + e.debut, e.longueur}; }
    // Zeroed slots from the system, in huge pages where it grants them.
    struct Emplacements {
        Emplacement* debut = nullptr;
        std::size_t taille = 0;
        explicit Emplacements(std::size_t n);
        ~Emplacements();
        Emplacements(const Emplacements&) = delete;
        Emplacements& operator=(const Emplacements&) = delete;
    };
    std::size_t emplacement(std::string_view cle, std::size_t empreinte) const;
    void agrandir();

    std::vector<Entree> entrees_;
    std::vector<std::int32_t> dernieres_;  // by entry: the last row recorded
    std::vector<std::int32_t> curseurs_;   // by entry: the first row not taken, or -1
    std::vector<std::int32_t> suivantes_;  // by row: the key's next row, or -1
    bool repetee_ = false;
    std::unique_ptr<Emplacements> emplacements_;
    std::vector<char> arene_;
    std::size_t masque_ = 0;
};

}  // namespace velmora
