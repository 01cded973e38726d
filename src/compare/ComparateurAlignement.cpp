#include <charconv>
#include <string_view>
#include <vector>

#include "compare/AlignementLignes.h"
#include "compare/Comparateur.h"

namespace velmora {
namespace {

// A source whose ignored columns read as empty, so that they play no part
// in pairing rows by content. Read-only: as safe to read from two threads
// as its source.
class SansColonnesIgnorees final : public TableSource {
public:
    SansColonnesIgnorees(const TableSource& source, int premiereColonne,
                         const std::vector<bool>& ignorees)
        : source_(source), premiere_(premiereColonne), ignorees_(ignorees) {}

    int columnCount() const override { return source_.columnCount(); }
    int rowCount() const override { return source_.rowCount(); }
    std::string_view cell(int column, int row) const override {
        return Ignoree(column) ? std::string_view{} : source_.cell(column, row);
    }
    Selection selection() const override { return source_.selection(); }
    void cells(int row, int firstColumn, int count, std::string_view* out) const override {
        source_.cells(row, firstColumn, count, out);
        for (int k = 0; k < count; ++k) {
            if (Ignoree(firstColumn + k)) {
                out[k] = {};
            }
        }
    }

private:
    bool Ignoree(int column) const {
        const int j = column - premiere_;
        return j >= 0 && j < static_cast<int>(ignorees_.size()) &&
               ignorees_[static_cast<std::size_t>(j)];
    }

    const TableSource& source_;
    int premiere_;
    const std::vector<bool>& ignorees_;
};

}  // namespace

void Comparateur::EcrireNumero(int colonne, int ligne, int numero, CouleurCellule couleur) {
    char tampon[16];
    const auto fin =
        numero > 0 ? std::to_chars(tampon, tampon + sizeof tampon, numero).ptr : tampon;
    final_.setTexte(colonne, ligne,
                    std::string_view(tampon, static_cast<std::size_t>(fin - tampon)));
    final_.setCouleur(colonne, ligne, couleur);
}

void Comparateur::ComparerParAlignement(const std::string& AncienNumLigne,
                                        AlignementLignes* alignement) {
    using Source = TableauFinal::Source;
    DeterminerPerimetres(AncienNumLigne);
    // The final table is sized once its rows are known, after the alignment;
    // the sources (and their copies) are bound now.
    const int hauteurMax = HauteurMax;
    HauteurMax = 0;
    PreparerTableauFinal();
    HauteurMax = hauteurMax;
    // Aligned on what the final table shows: the copies of the scopes when
    // it makes them, which two threads may read at once.
    const Perimetre p1{ligneAncien_, ligneAncien_ + Hauteur1, colonneAncien_,
                       colonneAncien_ + Largeur1};
    const Perimetre p2{ligneNouveau_, ligneNouveau_ + Hauteur2, colonneNouveau_,
                       colonneNouveau_ + Largeur2};
    AlignementLignes a;
    if (ignorees_ != nullptr) {
        const SansColonnesIgnorees ancien(*ancien_, colonneAncien_, *ignorees_);
        const SansColonnesIgnorees nouveau(*nouveau_, colonneNouveau_, *ignorees_);
        a = AlignerLignes(ancien, p1, nouveau, p2, egalite_);
    } else {
        a = AlignerLignes(*ancien_, p1, *nouveau_, p2, egalite_);
    }
    // The bar moves once a row of table 1 for the alignment, then once a row
    // of table 2, so that it ends within the rows of both tables.
    for (int i = 0; i < Hauteur1; ++i) {
        AvancerProgression();
    }
    VerifierTaille(static_cast<long long>(a.ordre.size()));
    final_.resize(LargeurMax + Decalage, static_cast<int>(a.ordre.size()));
    // The master row each moved amendment row was paired with (-1: the
    // amendment row did not move).
    std::vector<int> deplacees;
    if (!ordreIgnore_ && !a.deplacees.empty()) {
        deplacees.assign(static_cast<std::size_t>(Hauteur2), -1);
        for (const PaireLignes& d : a.deplacees) {
            if (d.ligne1 >= 0 && d.ligne2 >= 0 && d.ligne2 < Hauteur2) {
                deplacees[static_cast<std::size_t>(d.ligne2)] = d.ligne1;
            }
        }
    }
    std::vector<std::string_view> textes1(static_cast<std::size_t>(Largeur1));
    std::vector<std::string_view> textes2(static_cast<std::size_t>(Largeur2));

    for (int t = 0; t < static_cast<int>(a.ordre.size()); ++t) {
        const PaireLignes p = a.ordre[static_cast<std::size_t>(t)];
        LierLigne(t, p.ligne2, p.ligne1);
        if (p.ligne1 >= 0 && p.ligne2 >= 0 && !deplacees.empty() &&
            deplacees[static_cast<std::size_t>(p.ligne2)] == p.ligne1) {
            final_.marquerDeplacee(t);
        }
        if (p.ligne1 < 0) {
            Appariement.seulsAmendement.push_back(Perimetre2.PremiereLigne + p.ligne2);
        } else if (p.ligne2 < 0) {
            Appariement.seulsMaitre.push_back(Perimetre1.PremiereLigne + p.ligne1);
        } else {
            Appariement.paires.emplace_back(Perimetre1.PremiereLigne + p.ligne1,
                                            Perimetre2.PremiereLigne + p.ligne2);
        }
        const int numero1 = p.ligne1 < 0 ? 0 : Perimetre1.PremiereLigne + p.ligne1 + 1;
        if (p.ligne2 < 0) {
            // Erased row: blank unless erased cells show their old text.
            for (int j = 0; j < LargeurMax; ++j) {
                if (afficheSupprime_ && j < Largeur1) {
                    final_.montrer(j + Decalage, t, Source::Ancien);
                }
                final_.setCouleur(j + Decalage, t, CouleurCellule::Effacee);
            }
            if (Decalage == 2) {
                EcrireNumero(0, t, numero1, CouleurCellule::Effacee);
                EcrireNumero(1, t, 0, CouleurCellule::Effacee);
            }
            continue;
        }
        if (Decalage == 2) {
            EcrireNumero(0, t, numero1, CouleurCellule::Inchangee);
            EcrireNumero(1, t, Perimetre2.PremiereLigne + p.ligne2 + 1, CouleurCellule::Inchangee);
        }
        if (p.ligne1 >= 0) {
            ancien_->cells(ligneAncien_ + p.ligne1, colonneAncien_, Largeur1, textes1.data());
            nouveau_->cells(ligneNouveau_ + p.ligne2, colonneNouveau_, Largeur2, textes2.data());
        }
        for (int j = 0; j < Largeur2; ++j) {
            const int c = j + Decalage;
            if (p.ligne1 < 0 || j >= Largeur1) {
                final_.montrer(c, t, Source::Nouveau, CouleurCellule::Ajoutee);
            } else {
                const auto k = static_cast<std::size_t>(j);
                Classer(textes1[k], textes2[k], c, t);
            }
        }
        if (p.ligne1 >= 0) {
            for (int c = Largeur2 + Decalage; c < LargeurMax + Decalage; ++c) {
                final_.setCouleur(c, t, CouleurCellule::Effacee);
                if (afficheSupprime_) {
                    final_.montrer(c, t, Source::Ancien);
                }
            }
        }
        AvancerProgression();
    }
    TerminerProgression();
    if (alignement != nullptr) {
        *alignement = std::move(a);
    }
}

}  // namespace velmora
