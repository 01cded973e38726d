#include "compare/IndexReferences.h"

#include <functional>
#include <limits>
#include <stdexcept>

namespace velmora {
namespace {

std::size_t Empreinte(std::string_view cle) {
    return std::hash<std::string_view>{}(cle);
}

}  // namespace

IndexReferences::IndexReferences(std::size_t lignes) {
    if (lignes > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() / 2)) {
        throw std::length_error("too many rows to index");
    }
    std::size_t taille = 16;
    while (taille < lignes * 2) {
        taille *= 2;
    }
    emplacements_.assign(taille, {});
    masque_ = taille - 1;
    entrees_.reserve(lignes);
}

std::size_t IndexReferences::emplacement(std::string_view cle, std::size_t empreinte) const {
    const auto court = static_cast<std::uint32_t>(empreinte);
    std::size_t i = empreinte & masque_;
    for (;;) {
        const Emplacement& e = emplacements_[i];
        if (e.entree == 0 || (e.empreinte == court &&
                              this->cle(entrees_[static_cast<std::size_t>(e.entree - 1)]) == cle)) {
            return i;
        }
        i = (i + 1) & masque_;
    }
}

void IndexReferences::agrandir() {
    std::vector<Emplacement> anciens(emplacements_.size() * 2);
    anciens.swap(emplacements_);
    masque_ = emplacements_.size() - 1;
    for (const Emplacement& e : anciens) {
        if (e.entree == 0) {
            continue;
        }
        const std::string_view c = cle(entrees_[static_cast<std::size_t>(e.entree - 1)]);
        emplacements_[emplacement(c, Empreinte(c))] = e;
    }
}

int IndexReferences::inserer(std::string_view cle, int ligne) {
    if (cle.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("key longer than 4 GiB");
    }
    const std::size_t empreinte = Empreinte(cle);
    std::size_t i = emplacement(cle, empreinte);
    if (emplacements_[i].entree != 0) {
        const int entree = emplacements_[i].entree - 1;
        entrees_[static_cast<std::size_t>(entree)].ligne = ligne;
        return entree;
    }
    // The table holds at most half as many entries as slots, as sized for
    // the rows announced; grow if more come.
    if ((entrees_.size() + 1) * 2 > emplacements_.size()) {
        agrandir();
        i = emplacement(cle, empreinte);
    }
    entrees_.push_back({arene_.size(), static_cast<std::uint32_t>(cle.size()), ligne, false});
    arene_.insert(arene_.end(), cle.begin(), cle.end());
    emplacements_[i] = {static_cast<std::int32_t>(entrees_.size()),
                        static_cast<std::uint32_t>(empreinte)};
    return static_cast<int>(entrees_.size() - 1);
}

int IndexReferences::trouver(std::string_view cle) const {
    return emplacements_[emplacement(cle, Empreinte(cle))].entree - 1;
}

}  // namespace velmora
