#include "compare/Comparateur.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "compare/CleLigne.h"
#include "compare/EgaliteCellules.h"
#include "compare/IndexReferences.h"

namespace velmora {
namespace {

constexpr int kPasProgression = 31;  // rows between two moves of the bar
constexpr int kPasAjout = 100;       // rows added at a time to the final table
// Rows read between two releases of the inputs' rows behind the walk.
constexpr int kPasRelache = 16384;
// Rows of table 2 from which a keyed comparison runs on two threads.
constexpr int kLignesDeuxFils = 65536;

// "NULL" is no column; anything else must be a whole number in decimal.
std::optional<int> ConvertirReference(const std::string& ref) {
    if (ref == "NULL") {
        return std::nullopt;
    }
    const char* debut = ref.data();
    const char* fin = ref.data() + ref.size();
    if (debut != fin && *debut == '+') {
        ++debut;
    }
    int valeur = 0;
    const auto [ptr, ec] = std::from_chars(debut, fin, valeur);
    if (debut == fin || ec != std::errc() || ptr != fin) {
        throw ErreurReference("'" + ref + "' is not a valid integer value");
    }
    return valeur;
}

std::size_t LongueurJointe(const std::vector<std::string_view>& textes) {
    std::size_t n = 0;
    for (const auto t : textes) {
        n += t.size();
    }
    return n;
}

// Whether two texts hold the same bytes; short ones, the bulk of a table's
// cells, compared here rather than through a call.
bool MemesOctets(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    if (a.size() > 16) {
        return a == b;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

// Whether the two rows are equal cell by cell, byte for byte, a missing cell
// reading as the empty text.
bool CellulesIdentiques(const std::vector<std::string_view>& a,
                        const std::vector<std::string_view>& b) {
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t j = 0; j < n; ++j) {
        if (!MemesOctets(j < a.size() ? a[j] : std::string_view{},
                         j < b.size() ? b[j] : std::string_view{})) {
            return false;
        }
    }
    return true;
}

// The keys of consecutive rows of one grid, built a few rows ahead of the
// one asked for so that the index can fetch their slots early.
class ClesEnAvance {
public:
    ClesEnAvance(const TableSource& grille, int premiereLigne, int lignes,
                 const std::vector<int>& references, const EgaliteCellules* egalite,
                 const IndexReferences& index)
        : grille_(grille), premiere_(premiereLigne), lignes_(lignes), index_(index) {
        for (Tampon& t : tampons_) {
            t.cle.emplace(references, egalite);
        }
        for (int i = 0; i < std::min(lignes_, kAvance); ++i) {
            Preparer(i);
        }
    }

    struct Cle {
        std::string_view texte;
        std::size_t empreinte;
    };
    // The key of the next row; valid until the next call.
    Cle Suivante() {
        if (suivante_ > 0 && suivante_ - 1 + kAvance < lignes_) {
            Preparer(suivante_ - 1 + kAvance);
        }
        const Tampon& t = tampons_[static_cast<std::size_t>(suivante_ % kAvance)];
        ++suivante_;
        return {t.texte, t.empreinte};
    }

private:
    static constexpr int kAvance = 16;
    struct Tampon {
        std::optional<CleLigne> cle;
        std::string_view texte;  // into the grid or the CleLigne
        std::size_t empreinte = 0;
    };

    void Preparer(int i) {
        Tampon& t = tampons_[static_cast<std::size_t>(i % kAvance)];
        t.texte = t.cle->Construire(grille_, premiere_ + i);
        t.empreinte = IndexReferences::Empreinte(t.texte);
        index_.Annoncer(t.empreinte);
    }

    const TableSource& grille_;
    int premiere_;
    int lignes_;
    const IndexReferences& index_;
    Tampon tampons_[kAvance];
    int suivante_ = 0;
};

// A copy of a scope as a table of its own, the scope's first cell at [0, 0].
// `pause` runs every BarreProgression::kLignesParPause rows, which lets a
// window run its pending events during the copy of a large grid.
std::shared_ptr<const Table> CopierPerimetre(const TableSource& grille, const Perimetre& p,
                                             int largeur, int hauteur,
                                             const std::function<void()>& pause) {
    auto copie = std::make_shared<Table>(largeur, 0);
    copie->reserveRows(hauteur);
    const auto* table = dynamic_cast<const Table*>(&grille);
    if (table != nullptr && p.PremiereColonne == 0 && p.PremiereLigne >= 0 &&
        p.PremiereLigne + hauteur <= table->rowCount()) {
        for (int i = 0; i < hauteur; i += BarreProgression::kLignesParPause) {
            copie->appendRows(*table, p.PremiereLigne + i,
                              std::min(BarreProgression::kLignesParPause, hauteur - i));
            pause();
        }
        return copie;
    }
    std::vector<std::string_view> ligne(static_cast<std::size_t>(largeur));
    for (int i = 0; i < hauteur; ++i) {
        for (int j = 0; j < largeur; ++j) {
            ligne[static_cast<std::size_t>(j)] =
                grille.cell(p.PremiereColonne + j, p.PremiereLigne + i);
        }
        copie->appendRow(ligne);
        if ((i + 1) % BarreProgression::kLignesParPause == 0) {
            pause();
        }
    }
    return copie;
}

// A source that the final table refers to without owning it.
std::shared_ptr<const TableSource> SansPossession(const TableSource& grille) {
    return std::shared_ptr<const TableSource>(std::shared_ptr<const TableSource>(), &grille);
}

// Whether the two rows are equal cell by cell under the comparison options,
// a missing cell reading as the empty text.
bool CellulesEgales(const EgaliteCellules& egalite, const std::vector<std::string_view>& a,
                    const std::vector<std::string_view>& b) {
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t j = 0; j < n; ++j) {
        if (!egalite.Egales(j < a.size() ? a[j] : std::string_view{},
                            j < b.size() ? b[j] : std::string_view{})) {
            return false;
        }
    }
    return true;
}

}  // namespace

Comparateur::Comparateur(const TableSource& grille1, const TableSource& grille2, int typeTri,
                         bool afficheSupprime, TableauFinal& final, BarreProgression& barre)
    : grille1_(grille1),
      grille2_(grille2),
      typeTri_(typeTri),
      afficheSupprime_(afficheSupprime),
      final_(final),
      barre_(barre) {}

void Comparateur::DeterminerPerimetres(const std::string& AncienNumLigne) {
    if (typeTri_ == 0) {
        Perimetre1 = {0, grille1_.rowCount(), 0, grille1_.columnCount()};
        Perimetre2 = {0, grille2_.rowCount(), 0, grille2_.columnCount()};
    } else {
        const Selection s1 = grille1_.selection();
        const Selection s2 = grille2_.selection();
        Perimetre1 = {s1.Top, s1.Bottom + 1, s1.Left, s1.Right + 1};
        Perimetre2 = {s2.Top, s2.Bottom + 1, s2.Left, s2.Right + 1};
    }
    // A reversed rectangle covers nothing rather than a negative size.
    Hauteur1 = std::max(0, Perimetre1.FinLigne - Perimetre1.PremiereLigne);
    Largeur1 = std::max(0, Perimetre1.FinColonne - Perimetre1.PremiereColonne);
    Hauteur2 = std::max(0, Perimetre2.FinLigne - Perimetre2.PremiereLigne);
    Largeur2 = std::max(0, Perimetre2.FinColonne - Perimetre2.PremiereColonne);
    LargeurMax = std::max(Largeur1, Largeur2);
    HauteurMax = std::max(Hauteur1, Hauteur2);
    Decalage = AncienNumLigne == "Oui" ? 2 : 0;
    compteur_ = 0;
    Appariement = AppariementLignes{};
}

void Comparateur::VerifierTaille(long long lignes) const {
    const long long cellules = static_cast<long long>(LargeurMax + Decalage) * lignes;
    if (cellules > kCellulesTableMax) {
        throw ErreurTaille("the final table would span " + std::to_string(lignes) + " rows x " +
                           std::to_string(LargeurMax + Decalage) + " columns, more than the " +
                           std::to_string(kCellulesTableMax) + " cells a comparison can hold");
    }
}

void Comparateur::PreparerTableauFinal() {
    VerifierTaille(HauteurMax);
    final_.resize(0, 0);
    final_.resize(LargeurMax + Decalage, HauteurMax);
    LierSources();
}

void Comparateur::LierSources() {
    if (final_.modeTextes() == TableauFinal::Textes::Copies) {
        const auto pause = [this] { barre_.laisserPatienter(); };
        auto ancien = CopierPerimetre(grille1_, Perimetre1, Largeur1, Hauteur1, pause);
        auto nouveau = CopierPerimetre(grille2_, Perimetre2, Largeur2, Hauteur2, pause);
        ancien_ = ancien.get();
        nouveau_ = nouveau.get();
        colonneAncien_ = ligneAncien_ = colonneNouveau_ = ligneNouveau_ = 0;
        final_.lierSources(std::move(nouveau), -Decalage, std::move(ancien), -Decalage);
        return;
    }
    ancien_ = &grille1_;
    nouveau_ = &grille2_;
    colonneAncien_ = Perimetre1.PremiereColonne;
    ligneAncien_ = Perimetre1.PremiereLigne;
    colonneNouveau_ = Perimetre2.PremiereColonne;
    ligneNouveau_ = Perimetre2.PremiereLigne;
    final_.lierSources(SansPossession(grille2_), colonneNouveau_ - Decalage,
                       SansPossession(grille1_), colonneAncien_ - Decalage);
}

std::pair<const Table*, const Table*> Comparateur::TablesParOctets() const {
    const auto* table1 = dynamic_cast<const Table*>(ancien_);
    const auto* table2 = dynamic_cast<const Table*>(nouveau_);
    if (table1 != nullptr && table2 != nullptr && colonneAncien_ == 0 && colonneNouveau_ == 0 &&
        Largeur1 == Largeur2 && Largeur1 == table1->columnCount() &&
        Largeur2 == table2->columnCount()) {
        return {table1, table2};
    }
    return {nullptr, nullptr};
}

void Comparateur::LierLigne(int ligne, int ligne2, int ligne1) {
    final_.definirLignesSources(ligne, ligne2 < 0 ? -1 : ligneNouveau_ + ligne2,
                                ligne1 < 0 ? -1 : ligneAncien_ + ligne1);
}

CouleurCellule Comparateur::Verdict(std::string_view ancien, std::string_view nouveau) const {
    if (nouveau == ancien || (egalite_ != nullptr && egalite_->Egales(ancien, nouveau))) {
        return CouleurCellule::Inchangee;
    }
    if (ancien.empty()) {
        return CouleurCellule::Ajoutee;
    }
    if (nouveau.empty()) {
        return CouleurCellule::Effacee;
    }
    return CouleurCellule::Modifiee;
}

void Comparateur::ClasserCellule(std::string_view ancien, std::string_view nouveau, int colonne,
                                 int ligne) {
    const CouleurCellule verdict = Verdict(ancien, nouveau);
    // An erased cell shows its old text, or nothing.
    final_.setTexte(colonne, ligne,
                    verdict == CouleurCellule::Effacee && afficheSupprime_ ? ancien : nouveau);
    final_.setCouleur(colonne, ligne, verdict);
}

void Comparateur::Classer(std::string_view ancien, std::string_view nouveau, int colonne,
                          int ligne) {
    using Source = TableauFinal::Source;
    const CouleurCellule verdict = Verdict(ancien, nouveau);
    if (verdict != CouleurCellule::Effacee) {
        final_.montrer(colonne, ligne, Source::Nouveau, verdict);
        return;
    }
    // An erased cell shows the old text, or nothing.
    if (afficheSupprime_) {
        final_.montrer(colonne, ligne, Source::Ancien);
    }
    final_.setCouleur(colonne, ligne, CouleurCellule::Effacee);
}

void Comparateur::AvancerProgression() {
    ++compteur_;
    if (compteur_ >= kPasProgression) {
        barre_.definirPosition(barre_.Position + compteur_);
        compteur_ = 0;
    }
}

void Comparateur::TerminerProgression() {
    barre_.definirPosition(barre_.Max);
}

void Comparateur::EcrireNumerosTableau2(int ligneFinale, int ligneGrille2) {
    char tampon[16];
    const auto ecrire = [&](int colonne, int n) {
        const auto fin = std::to_chars(tampon, tampon + sizeof tampon, n).ptr;
        final_.setTexte(colonne, ligneFinale,
                        std::string_view(tampon, static_cast<std::size_t>(fin - tampon)));
    };
    ecrire(0, Perimetre1.PremiereLigne + ligneFinale + 1);
    ecrire(1, ligneGrille2 + 1);
    final_.setCouleur(0, ligneFinale, CouleurCellule::Inchangee);
    final_.setCouleur(1, ligneFinale, CouleurCellule::Inchangee);
}

void Comparateur::EcrireNumerosTableau1(int ligneFinale) {
    char tampon[16];
    const auto fin =
        std::to_chars(tampon, tampon + sizeof tampon, Perimetre1.PremiereLigne + ligneFinale + 1)
            .ptr;
    final_.setTexte(0, ligneFinale,
                    std::string_view(tampon, static_cast<std::size_t>(fin - tampon)));
    final_.setTexte(1, ligneFinale, {});
    final_.setCouleur(0, ligneFinale, CouleurCellule::Effacee);
    final_.setCouleur(1, ligneFinale, CouleurCellule::Effacee);
}

void Comparateur::ComparerTableauxIdentiques(const std::string& AncienNumLigne) {
    using Source = TableauFinal::Source;
    DeterminerPerimetres(AncienNumLigne);
    // The bar moves once a row of table 1 while its scope is taken in.
    for (int i = 0; i < Hauteur1; ++i) {
        AvancerProgression();
    }
    PreparerTableauFinal();

    auto& a = Appariement;
    a.paires.reserve(static_cast<std::size_t>(std::min(Hauteur1, Hauteur2)));
    for (int i = 0; i < HauteurMax; ++i) {
        if (i < Hauteur1 && i < Hauteur2) {
            a.paires.emplace_back(Perimetre1.PremiereLigne + i, Perimetre2.PremiereLigne + i);
        } else if (i < Hauteur1) {
            a.seulsMaitre.push_back(Perimetre1.PremiereLigne + i);
        } else {
            a.seulsAmendement.push_back(Perimetre2.PremiereLigne + i);
        }
    }

    const auto [table1, table2] = TablesParOctets();
    std::vector<std::string_view> textes2(static_cast<std::size_t>(Largeur2));
    std::vector<std::string_view> textes1(static_cast<std::size_t>(std::min(Largeur1, Largeur2)));
    for (int i = 0; i < Hauteur2; ++i) {
        if (i % kPasRelache == 0 && i > 0) {
            nouveau_->releaseRows(ligneNouveau_ + i - kPasRelache, ligneNouveau_ + i);
            ancien_->releaseRows(ligneAncien_ + i - kPasRelache, ligneAncien_ + i);
        }
        const int g = Perimetre2.PremiereLigne + i;
        LierLigne(i, i, i < Hauteur1 ? i : -1);
        if (Decalage == 2) {
            EcrireNumerosTableau2(i, g);
        }
        if (i < Hauteur1 && table1 != nullptr &&
            table1->sameNonEmptyRow(ligneAncien_ + i, *table2, ligneNouveau_ + i)) {
            final_.montrerPlage(Decalage, Largeur2, i, Source::Nouveau, CouleurCellule::Inchangee);
            AvancerProgression();
            continue;
        }
        // A row at a time: a source finds a row's cells once for all of them.
        if (i < Hauteur1) {
            nouveau_->cells(ligneNouveau_ + i, colonneNouveau_, Largeur2, textes2.data());
            ancien_->cells(ligneAncien_ + i, colonneAncien_, static_cast<int>(textes1.size()),
                           textes1.data());
        }
        for (int j = 0; j < Largeur2; ++j) {
            const int c = j + Decalage;
            if (i >= Hauteur1 || j >= Largeur1) {
                final_.montrer(c, i, Source::Nouveau, CouleurCellule::Ajoutee);
            } else {
                Classer(textes1[static_cast<std::size_t>(j)], textes2[static_cast<std::size_t>(j)],
                        c, i);
            }
        }
        for (int c = Largeur2 + Decalage; c < LargeurMax + Decalage; ++c) {
            final_.setCouleur(c, i, CouleurCellule::Effacee);
            if (afficheSupprime_ && i < Hauteur1) {
                final_.montrer(c, i, Source::Ancien);
            }
        }
        AvancerProgression();
    }

    for (int i = Hauteur2; i < HauteurMax; ++i) {
        LierLigne(i, -1, i);
        for (int j = 0; j < LargeurMax; ++j) {
            if (afficheSupprime_ && j < Largeur1) {
                final_.montrer(j + Decalage, i, Source::Ancien);
            }
            final_.setCouleur(j + Decalage, i, CouleurCellule::Effacee);
        }
        if (Decalage == 2) {
            EcrireNumerosTableau1(i);
        }
        AvancerProgression();
    }

    TerminerProgression();
}

void Comparateur::ComparerParReferences(const std::string& AncienNumLigne, const std::string& Ref1,
                                        const std::string& Ref2, const std::string& Ref3,
                                        const std::string& Ref4, const std::string& Ref5) {
    using Source = TableauFinal::Source;
    DeterminerPerimetres(AncienNumLigne);

    std::vector<int> references;
    for (const std::string* ref : {&Ref1, &Ref2, &Ref3, &Ref4, &Ref5}) {
        if (const auto colonne = ConvertirReference(*ref)) {
            references.push_back(*colonne);
        }
    }
    // Table 1: index its rows by key (compared upper-cased), each key with
    // its rows in their order.
    IndexReferences index(static_cast<std::size_t>(Hauteur1));
    std::vector<int> entreeDeLigne(static_cast<std::size_t>(Hauteur1));
    // The keys of a scope's rows in order, the rows let go behind the walk.
    const auto parcourirCles = [&](const TableSource& grille, int premiere, int hauteur,
                                   const auto& faire) {
        ClesEnAvance cles(grille, premiere, hauteur, references, egalite_, index);
        for (int i = 0; i < hauteur; ++i) {
            if (i % kPasRelache == 0 && i > 0) {
                grille.releaseRows(premiere + i - kPasRelache, premiere + i);
            }
            faire(i, cles.Suivante());
        }
    };
    parcourirCles(grille1_, Perimetre1.PremiereLigne, Hauteur1, [&](int i, const auto& cle) {
        entreeDeLigne[static_cast<std::size_t>(i)] = index.inserer(cle.texte, cle.empreinte, i);
        AvancerProgression();
    });

    PreparerTableauFinal();

    // Two halves of table 2 on two threads when the rows are many and the
    // work touches only what each row owns: both inputs tables (read only),
    // no cell equality with working buffers, no row numbers (owned texts),
    // and a bar that calls no one.
    const bool deuxFils = Hauteur2 >= kLignesDeuxFils &&
                          dynamic_cast<const Table*>(ancien_) != nullptr &&
                          dynamic_cast<const Table*>(nouveau_) != nullptr && egalite_ == nullptr &&
                          Decalage == 0 && !barre_.rafraichir && !barre_.patienter;

    // The partner of each row of table 2: the k-th row of table 2 with a key
    // takes the k-th row of table 1 with that key, in the order of both
    // files; a row of table 2 finds none (-1) when its key is missing from
    // table 1 or all its rows there are taken. Two halves could not tell
    // which of them comes first to a key, so their partners are taken
    // beforehand, in one pass in table 2's order; one thread takes them as
    // it goes.
    // Whether a key repeats, in either table: table 1's index knows its own;
    // a row of table 2 repeats a key of table 1 when a row before it met
    // that key, and the other keys of table 2 are kept until one comes back.
    Appariement.clesRepetees = index.repetee();
    std::unordered_set<std::string> clesSeules2;
    const auto noterCle2 = [&](std::string_view cle, int entree) {
        if (Appariement.clesRepetees) {
            return;
        }
        Appariement.clesRepetees =
            entree >= 0 ? index.entamee(entree) : !clesSeules2.emplace(cle).second;
    };
    std::vector<int> partenaires;
    if (deuxFils) {
        partenaires.resize(static_cast<std::size_t>(Hauteur2));
        parcourirCles(grille2_, Perimetre2.PremiereLigne, Hauteur2, [&](int i, const auto& cle) {
            const int entree = index.trouver(cle.texte, cle.empreinte);
            noterCle2(cle.texte, entree);
            partenaires[static_cast<std::size_t>(i)] = entree < 0 ? -1 : index.prendre(entree);
        });
    }

    // Table 2, in its own order. A row is unchanged when its scope cells
    // equal those of its partner one by one, added when it has no partner or
    // the partner's cells are all empty.
    Appariement.paires.reserve(static_cast<std::size_t>(std::min(Hauteur1, Hauteur2)));
    const auto [table1, table2] = TablesParOctets();
    const bool parOctets = table1 != nullptr;
    // Rows [debut, fin) of table 2 into their final rows, their pairs and
    // lone rows appended to `paires` and `seuls2`. Their partners come from
    // `partenaires` when it is filled, else are taken here, in order; the
    // bar moves only in the latter case (a stretch compared beside another
    // does not move it).
    const auto comparerLignes = [&](int debut, int fin, std::vector<std::pair<int, int>>& paires,
                                    std::vector<int>& seuls2) {
        const bool seul = partenaires.empty();
        std::vector<std::string_view> textes2(static_cast<std::size_t>(Largeur2));
        std::vector<std::string_view> textes1(static_cast<std::size_t>(Largeur1));
        std::vector<std::string_view> comparees1, comparees2;
        // Table 1's rows are read where the keys lead. When they come in
        // rising order (tables sorted alike), the rows below the lowest of a
        // stretch are behind the walk; each row is let go once at most, from
        // the first row met on (table 1's first row for the first stretch).
        int relache1 = debut == 0 ? 0 : -1;
        int plusBasse1 = Hauteur1;
        std::optional<ClesEnAvance> cles2;
        if (seul) {
            cles2.emplace(grille2_, Perimetre2.PremiereLigne + debut, fin - debut, references,
                          egalite_, index);
        }
        for (int i = debut; i < fin; ++i) {
            if ((i - debut) % kPasRelache == 0 && i > debut) {
                nouveau_->releaseRows(ligneNouveau_ + i - kPasRelache, ligneNouveau_ + i);
                if (relache1 >= 0 && plusBasse1 > relache1 && plusBasse1 < Hauteur1) {
                    ancien_->releaseRows(ligneAncien_ + relache1, ligneAncien_ + plusBasse1);
                    relache1 = plusBasse1;
                }
                plusBasse1 = Hauteur1;
            }
            const int g = Perimetre2.PremiereLigne + i;
            int k = -1;
            if (seul) {
                const auto cle = cles2->Suivante();
                const int entree = index.trouver(cle.texte, cle.empreinte);
                noterCle2(cle.texte, entree);
                k = entree < 0 ? -1 : index.prendre(entree);
            } else {
                k = partenaires[static_cast<std::size_t>(i)];
            }
            if (k < 0) {
                seuls2.push_back(g);
            } else {
                paires.emplace_back(Perimetre1.PremiereLigne + k, g);
                plusBasse1 = std::min(plusBasse1, k);
                relache1 = relache1 < 0 ? k : relache1;
            }
            LierLigne(i, i, k);
            if (Decalage == 2) {
                EcrireNumerosTableau2(i, g);
            }
            const auto avancer = [&] {
                if (seul) {
                    AvancerProgression();
                }
            };
            if (k >= 0 && parOctets &&
                table1->sameNonEmptyRow(ligneAncien_ + k, *table2, ligneNouveau_ + i)) {
                final_.montrerPlage(Decalage, Largeur2, i, Source::Nouveau,
                                    CouleurCellule::Inchangee);
                avancer();
                continue;
            }
            // A row at a time: a source finds a row's cells once for all of
            // them.
            nouveau_->cells(ligneNouveau_ + i, colonneNouveau_, Largeur2, textes2.data());
            if (k >= 0) {
                ancien_->cells(ligneAncien_ + k, colonneAncien_, Largeur1, textes1.data());
            }
            // A partner whose cells are all empty makes the row added, unless
            // the row is empty too: two empty rows are alike.
            const bool ajoutee =
                k < 0 || (LongueurJointe(textes1) == 0 && LongueurJointe(textes2) != 0);
            bool inchangee = false;
            if (!ajoutee) {
                // The ignored columns read as empty on both sides.
                const std::vector<std::string_view>* a = &textes1;
                const std::vector<std::string_view>* b = &textes2;
                if (ignorees_ != nullptr) {
                    comparees1.assign(textes1.begin(), textes1.end());
                    comparees2.assign(textes2.begin(), textes2.end());
                    for (std::size_t j = 0; j < ignorees_->size(); ++j) {
                        if ((*ignorees_)[j]) {
                            if (j < comparees1.size()) {
                                comparees1[j] = {};
                            }
                            if (j < comparees2.size()) {
                                comparees2[j] = {};
                            }
                        }
                    }
                    a = &comparees1;
                    b = &comparees2;
                }
                inchangee = CellulesIdentiques(*a, *b) ||
                            (egalite_ != nullptr && CellulesEgales(*egalite_, *a, *b));
            }
            if (ajoutee || inchangee) {
                final_.montrerPlage(
                    Decalage, Largeur2, i, Source::Nouveau,
                    inchangee ? CouleurCellule::Inchangee : CouleurCellule::Ajoutee);
            } else {
                for (int j = 0; j < Largeur2; ++j) {
                    const int c = j + Decalage;
                    if (j >= Largeur1) {
                        // Cells past table 1's width are added, unless the
                        // whole row text matched.
                        final_.montrer(c, i, Source::Nouveau, CouleurCellule::Ajoutee);
                    } else {
                        Classer(textes1[static_cast<std::size_t>(j)],
                                textes2[static_cast<std::size_t>(j)], c, i);
                    }
                }
            }
            if (!ajoutee && !inchangee && Largeur1 > Largeur2) {
                for (int c = Largeur2 + Decalage; c < LargeurMax + Decalage; ++c) {
                    final_.setCouleur(c, i, CouleurCellule::Effacee);
                    if (afficheSupprime_) {
                        final_.montrer(c, i, Source::Ancien);
                    }
                }
            }
            avancer();
        }
    };

    if (!deuxFils) {
        comparerLignes(0, Hauteur2, Appariement.paires, Appariement.seulsAmendement);
    } else {
        const int milieu = Hauteur2 / 2;
        std::vector<std::pair<int, int>> paires2;
        std::vector<int> seuls2;
        auto seconde = std::async(std::launch::async,
                                  [&] { comparerLignes(milieu, Hauteur2, paires2, seuls2); });
        std::exception_ptr erreur;
        try {
            comparerLignes(0, milieu, Appariement.paires, Appariement.seulsAmendement);
        } catch (...) {
            erreur = std::current_exception();
        }
        seconde.get();  // waits, and raises the second half's failure
        if (erreur) {
            std::rethrow_exception(erreur);
        }
        Appariement.paires.insert(Appariement.paires.end(), paires2.begin(), paires2.end());
        Appariement.seulsAmendement.insert(Appariement.seulsAmendement.end(), seuls2.begin(),
                                           seuls2.end());
        barre_.definirPosition(barre_.Position + compteur_ + Hauteur2);
        compteur_ = 0;
    }

    // Rows of table 1 that no row of table 2 took (their key is gone, or
    // table 2 has fewer rows of it), appended in order when erased cells
    // show their old text; counted either way.
    int t = Hauteur2;
    for (int i = 0; i < Hauteur1; ++i) {
        if (index.prise(entreeDeLigne[static_cast<std::size_t>(i)], i)) {
            continue;
        }
        Appariement.seulsMaitre.push_back(Perimetre1.PremiereLigne + i);
        if (!afficheSupprime_) {
            ++Appariement.lignesEffaceesCachees;
            Appariement.cellulesEffaceesCachees += Largeur1;
            continue;
        }
        if (t >= final_.rowCount()) {
            final_.resize(final_.columnCount(), final_.rowCount() + kPasAjout);
        }
        LierLigne(t, -1, i);
        for (int j = 0; j < Largeur1; ++j) {
            final_.montrer(j + Decalage, t, Source::Ancien, CouleurCellule::Effacee);
        }
        if (Decalage == 2) {
            EcrireNumerosTableau1(t);
        }
        ++t;
    }
    final_.resize(LargeurMax + Decalage, t);

    TerminerProgression();
}

}  // namespace velmora
