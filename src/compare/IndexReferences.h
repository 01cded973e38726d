#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace velmora {

// The keys of table 1's rows, for the reference comparison: each distinct
// key remembers the last row that holds it and whether table 2 has it too.
// Open addressing over one array of slots sized once from the row count, the
// keys' bytes in one arena: a million keys cost a few allocations rather than
// one a key.
class IndexReferences {
public:
    explicit IndexReferences(std::size_t lignes);
    ~IndexReferences();
    IndexReferences(const IndexReferences&) = delete;
    IndexReferences& operator=(const IndexReferences&) = delete;

    // Records that row `ligne` holds `cle` (copied); a later row replaces an
    // earlier one. Returns the key's entry.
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

    int ligne(int entree) const { return entrees_[static_cast<std::size_t>(entree)].ligne; }
    bool vue(int entree) const { return entrees_[static_cast<std::size_t>(entree)].vue != 0; }
    void marquerVue(int entree) { entrees_[static_cast<std::size_t>(entree)].vue = 1; }

private:
    struct Entree {
        std::uint64_t debut : 63 = 0;  // of the key in arene_
        std::uint64_t vue : 1 = 0;
        std::uint32_t longueur = 0;
        std::int32_t ligne = 0;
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
    std::unique_ptr<Emplacements> emplacements_;
    std::vector<char> arene_;
    std::size_t masque_ = 0;
};

}  // namespace velmora
