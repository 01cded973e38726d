#include "compare/AlignementLignes.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "compare/AlignementOutils.h"
#include "compare/EgaliteCellules.h"

namespace velmora {
namespace {

std::size_t PuissanceDeux(std::size_t minimum) {
    std::size_t n = 16;
    while (n < minimum) {
        n *= 2;
    }
    return n;
}

// Tables of at least this many rows (both together) are hashed on two
// threads.
constexpr std::size_t kLignesParallele = 20000;

// Similarity scores are whole numbers: kEchelle for equal rows, a pair is
// made at kEchelle / 2 or more.
constexpr int kEchelle = 4096;

// A run of at least this many consecutive equal rows is an anchor whatever
// the rows around it.
constexpr std::size_t kRunSure = 4;

// What a number is hashed as when a tolerance may make it equal to another.
constexpr std::string_view kMarqueNombre = "\x01#";

// Rows of one class tried for an amendment row when a tolerance is on.
constexpr int kEssaisTolerance = 8;

// Moved and edited rows: how many master cells the index holds at most, how
// many master rows one value may point at before it is too common to
// count, and how many master rows are weighed for one amendment row.
constexpr std::size_t kIndexMax = std::size_t{1} << 23;
constexpr std::size_t kListeMax = 32;
constexpr std::size_t kCandidatsMax = 8;

class Aligneur {
public:
    Aligneur(const TableSource& g1, const Perimetre& p1, const TableSource& g2, const Perimetre& p2,
             const EgaliteCellules* egalite, const LimitesAlignement& limites)
        : g1_(g1),
          g2_(g2),
          c1_(p1.PremiereColonne),
          l1_(p1.PremiereLigne),
          c2_(p2.PremiereColonne),
          l2_(p2.PremiereLigne),
          n_(std::max(0, p1.FinLigne - p1.PremiereLigne)),
          m_(std::max(0, p2.FinLigne - p2.PremiereLigne)),
          largeur_(std::max(
              0, std::min(p1.FinColonne - p1.PremiereColonne, p2.FinColonne - p2.PremiereColonne))),
          egalite_(egalite),
          tolerante_(egalite != nullptr && egalite->Tolerante()),
          limites_(limites) {}

    AlignementLignes Executer() {
        ligneA_.resize(static_cast<std::size_t>(largeur_));
        ligneB_.resize(static_cast<std::size_t>(largeur_));
        ChoisirColonnes();
        r_.partenaire1.assign(static_cast<std::size_t>(n_), -1);
        r_.partenaire2.assign(static_cast<std::size_t>(m_), -1);
        deplace2_.assign(static_cast<std::size_t>(m_), false);
        Classer();
        ApparierEgales();
        for (const Intervalle& e : ecarts_) {
            ApparierSemblables(e);
        }
        ApparierDeplacees();
        ApparierModifieesDeplacees();
        ApparierVides();
        MarquerDeplacees();
        Ordonner();
        return std::move(r_);
    }

private:
    struct Intervalle {
        int a0, a1, b0, b1;  // master rows [a0, a1), amendment rows [b0, b1)
    };
    struct Listes {
        std::vector<int> la, lb;  // master and amendment rows, in order
    };

    std::string_view Cellule1(int j, int i) const { return g1_.cell(c1_ + j, l1_ + i); }
    std::string_view Cellule2(int j, int i) const { return g2_.cell(c2_ + j, l2_ + i); }
    std::string_view Cellule(int cote, int j, int i) const {
        return cote == 0 ? Cellule1(j, i) : Cellule2(j, i);
    }
    std::string_view Normaliser(std::string_view t, std::string& tampon) const {
        return egalite_ != nullptr ? egalite_->Normaliser(t, tampon) : t;
    }

    // A column empty throughout one scope (a column only the other table
    // has) would make every row differ: it is left out.
    void ChoisirColonnes() {
        const auto remplie = [&](int cote, int j) {
            for (int i = 0; i < (cote == 0 ? n_ : m_); ++i) {
                if (!Cellule(cote, j, i).empty()) {
                    return true;
                }
            }
            return false;
        };
        for (int j = 0; j < largeur_; ++j) {
            if (remplie(0, j) && remplie(1, j)) {
                colonnes_.push_back(j);
            }
        }
    }

    // Row i of one side, cells 0 to largeur_ - 1 of its scope.
    void LireLigne(int cote, int i, std::vector<std::string_view>& ligne) const {
        if (cote == 0) {
            g1_.cells(l1_ + i, c1_, largeur_, ligne.data());
        } else {
            g2_.cells(l2_ + i, c2_, largeur_, ligne.data());
        }
    }

    // The hashes of rows [debut, fin) of one side, the low bit cleared for
    // a row that is empty throughout. Reads only the side's source and its
    // own buffers, so both sides can be hashed at once.
    void HacherLignes(int cote, int debut, int fin, std::uint64_t* sortie) const {
        std::vector<std::string_view> ligne(static_cast<std::size_t>(largeur_));
        std::string tampon;
        for (int i = debut; i < fin; ++i) {
            std::uint64_t h = kGraineEmpreinte;
            bool vide = true;
            LireLigne(cote, i, ligne);
            for (const int j : colonnes_) {
                std::string_view t = Normaliser(ligne[static_cast<std::size_t>(j)], tampon);
                vide = vide && t.empty();
                // Under a tolerance two numbers may be equal though written
                // apart: rows are told apart by their other cells, and
                // similarity (which weighs the tolerance) confirms.
                if (tolerante_ && !t.empty() && egalite_->EstNombre(t)) {
                    t = kMarqueNombre;
                }
                h = AjouterCellule(h, t);
            }
            sortie[i - debut] = (FinirEmpreinte(h) | 1) ^ (vide ? 1 : 0);
        }
    }

    // Master row a against amendment row b, in kEchelle units; -1 below the
    // half, where no pair is made.
    int Similarite(int a, int b) {
        int egales = 0;
        int comptees = 0;
        int differentes = 0;
        const int largeur = static_cast<int>(colonnes_.size());
        LireLigne(0, a, ligneA_);
        LireLigne(1, b, ligneB_);
        for (const int j : colonnes_) {
            const std::string_view x = ligneA_[static_cast<std::size_t>(j)];
            const std::string_view y = ligneB_[static_cast<std::size_t>(j)];
            if (x.empty() && y.empty()) {
                continue;
            }
            ++comptees;
            if (x == y || (egalite_ != nullptr && egalite_->Egales(x, y))) {
                ++egales;
            } else if (++differentes * 2 > largeur) {
                return -1;
            }
        }
        if (comptees == 0) {
            return kEchelle;
        }
        if (egales * 2 < comptees) {
            return -1;
        }
        return static_cast<int>(static_cast<long long>(egales) * kEchelle / comptees);
    }

    // Every row gets the class of the rows equal to it as normalised, found
    // through a 64-bit hash of its cells. Two different rows that share a
    // hash (about one chance in 10^7 for two million rows) would be taken as
    // equal for pairing only: their cells are still compared one by one
    // when the final table is filled.
    void Classer() {
        const std::size_t total = static_cast<std::size_t>(n_) + static_cast<std::size_t>(m_);
        // Only the master's rows go into the table: an amendment row that
        // equals none of them can pair with no row by equality, and all such
        // rows share one class that no master row has.
        const std::size_t places = PuissanceDeux(2 * static_cast<std::size_t>(n_));
        const std::size_t masque = places - 1;
        std::vector<std::uint64_t> empreintes(places);
        std::vector<int> classes(places, -1);
        classe1_.resize(static_cast<std::size_t>(n_));
        classe2_.resize(static_cast<std::size_t>(m_));
        // Large tables: the master's rows hashed on a second thread while
        // this one hashes the amendment's.
        std::vector<std::uint64_t> hachages(total);
        std::thread maitre;
        if (total >= kLignesParallele) {
            try {
                maitre = std::thread([&] { HacherLignes(0, 0, n_, hachages.data()); });
            } catch (const std::system_error&) {
                // No thread to be had: this one hashes both sides below.
            }
        }
        if (maitre.joinable()) {
            HacherLignes(1, 0, m_, hachages.data() + n_);
            maitre.join();
        } else {
            HacherLignes(0, 0, n_, hachages.data());
            HacherLignes(1, 0, m_, hachages.data() + n_);
        }
        int nombre = 0;
        int absente = -1;  // the class of amendment rows equal to no master row
        for (int cote = 0; cote < 2; ++cote) {
            const int lignes = cote == 0 ? n_ : m_;
            std::vector<int>& classe = cote == 0 ? classe1_ : classe2_;
            const std::uint64_t* hs = hachages.data() + (cote == 0 ? 0 : n_);
            for (int i = 0; i < lignes; ++i) {
                const std::uint64_t h = hs[i];
                const bool vide = (h & 1) == 0;
                std::size_t place = h & masque;
                while (classes[place] >= 0 && empreintes[place] != h) {
                    place = (place + 1) & masque;
                }
                if (classes[place] < 0 && cote == 1) {
                    if (absente < 0) {
                        absente = nombre++;
                        vide_.push_back(false);
                    }
                    classe[static_cast<std::size_t>(i)] = absente;
                    continue;
                }
                if (classes[place] < 0) {
                    classes[place] = nombre++;
                    empreintes[place] = h;
                    vide_.push_back(vide);
                }
                classe[static_cast<std::size_t>(i)] = classes[place];
            }
        }
        compte1_.assign(static_cast<std::size_t>(nombre), 0);
        compte2_.assign(static_cast<std::size_t>(nombre), 0);
        position2_.assign(static_cast<std::size_t>(nombre), -1);
    }

    void Apparier(int a, int b) {
        r_.partenaire1[static_cast<std::size_t>(a)] = b;
        r_.partenaire2[static_cast<std::size_t>(b)] = a;
    }
    bool Libre1(int a) const { return r_.partenaire1[static_cast<std::size_t>(a)] < 0; }
    bool Libre2(int b) const { return r_.partenaire2[static_cast<std::size_t>(b)] < 0; }

    // Whether master row a and amendment row b, the rows just outside a run
    // of equal rows, agree with it: both before the first row or past the
    // last, already paired together, or both free and similar.
    bool VoisinsConcordants(int a, int b) {
        const bool dehors1 = a < 0 || a >= n_;
        const bool dehors2 = b < 0 || b >= m_;
        if (dehors1 || dehors2) {
            return dehors1 && dehors2 && (a < 0) == (b < 0);
        }
        if (r_.partenaire1[static_cast<std::size_t>(a)] == b) {
            return true;
        }
        return Libre1(a) && Libre2(b) && Similarite(a, b) >= 0;
    }

    void Libres(const Intervalle& e, std::vector<int>& la, std::vector<int>& lb) const {
        la.clear();
        lb.clear();
        for (int a = e.a0; a < e.a1; ++a) {
            if (r_.partenaire1[static_cast<std::size_t>(a)] < 0) {
                la.push_back(a);
            }
        }
        for (int b = e.b0; b < e.b1; ++b) {
            if (r_.partenaire2[static_cast<std::size_t>(b)] < 0) {
                lb.push_back(b);
            }
        }
    }

    // Equal rows: common head and tail, then the rows unique on both sides
    // in order (out of order: moved), then the same between them. What is
    // left between two paired rows goes to ecarts_.
    void ApparierEgales() {
        std::vector<Intervalle> pile{{0, n_, 0, m_}};
        std::vector<int> la, lb, candidats1, candidats2;
        while (!pile.empty()) {
            const Intervalle e = pile.back();
            pile.pop_back();
            Libres(e, la, lb);
            std::size_t debut = 0;
            std::size_t finA = la.size();
            std::size_t finB = lb.size();
            while (debut < finA && debut < finB && Classe1(la[debut]) == Classe2(lb[debut])) {
                Apparier(la[debut], lb[debut]);
                ++debut;
            }
            while (finA > debut && finB > debut && Classe1(la[finA - 1]) == Classe2(lb[finB - 1])) {
                --finA;
                --finB;
                Apparier(la[finA], lb[finB]);
            }
            if (finA == debut || finB == debut) {
                continue;
            }
            const Intervalle reste{la[debut], la[finA - 1] + 1, lb[debut], lb[finB - 1] + 1};

            for (std::size_t k = debut; k < finA; ++k) {
                ++compte1_[static_cast<std::size_t>(Classe1(la[k]))];
            }
            for (std::size_t k = debut; k < finB; ++k) {
                const auto c = static_cast<std::size_t>(Classe2(lb[k]));
                ++compte2_[c];
                position2_[c] = lb[k];
            }
            candidats1.clear();
            candidats2.clear();
            for (std::size_t k = debut; k < finA; ++k) {
                const auto c = static_cast<std::size_t>(Classe1(la[k]));
                if (compte1_[c] == 1 && compte2_[c] == 1) {
                    candidats1.push_back(la[k]);
                    candidats2.push_back(position2_[c]);
                }
            }
            for (std::size_t k = debut; k < finA; ++k) {
                compte1_[static_cast<std::size_t>(Classe1(la[k]))] = 0;
            }
            for (std::size_t k = debut; k < finB; ++k) {
                compte2_[static_cast<std::size_t>(Classe2(lb[k]))] = 0;
            }
            if (candidats1.empty()) {
                ecarts_.push_back(reste);
                continue;
            }

            // The equal rows kept in order are anchors only where they agree
            // with the rows around them: a run of consecutive anchors long
            // enough, or one whose neighbours on either side are paired
            // together or similar. A lone equal row far from its place (a
            // near copy of another row, say) would otherwise cut the gap in
            // two and part every row between. The others, like the equal
            // rows out of order, are left to the gaps' similarity and to the
            // pass that pairs equal rows as moved.
            const std::vector<int> suite = PlusLongueSuite(candidats2);
            std::vector<std::pair<int, int>> ancres;
            for (std::size_t debutRun = 0; debutRun < suite.size();) {
                std::size_t finRun = debutRun + 1;
                const auto x = [&](std::size_t k) {
                    return candidats1[static_cast<std::size_t>(suite[k])];
                };
                const auto y = [&](std::size_t k) {
                    return candidats2[static_cast<std::size_t>(suite[k])];
                };
                while (finRun < suite.size() && x(finRun) == x(finRun - 1) + 1 &&
                       y(finRun) == y(finRun - 1) + 1) {
                    ++finRun;
                }
                const bool garder = finRun - debutRun >= kRunSure ||
                                    VoisinsConcordants(x(debutRun) - 1, y(debutRun) - 1) ||
                                    VoisinsConcordants(x(finRun - 1) + 1, y(finRun - 1) + 1);
                if (garder) {
                    for (std::size_t k = debutRun; k < finRun; ++k) {
                        ancres.emplace_back(x(k), y(k));
                    }
                }
                debutRun = finRun;
            }
            if (ancres.empty()) {
                ecarts_.push_back(reste);
                continue;
            }
            int a = reste.a0;
            int b = reste.b0;
            for (const auto& [xa, yb] : ancres) {
                Apparier(xa, yb);
                pile.push_back({a, xa, b, yb});
                a = xa + 1;
                b = yb + 1;
            }
            pile.push_back({a, reste.a1, b, reste.b1});
        }
    }

    int Classe1(int a) const { return classe1_[static_cast<std::size_t>(a)]; }
    int Classe2(int b) const { return classe2_[static_cast<std::size_t>(b)]; }

    // The rows of a gap, by similarity. Large gaps are first cut by the cells
    // of one column that are unique on both sides (the column that gives the
    // most), kept in order and confirmed by similarity.
    void ApparierSemblables(const Intervalle& ecart) {
        // Most gaps are a row or two and are not cut: their lists are
        // reused from gap to gap.
        Libres(ecart, ecartA_, ecartB_);
        std::vector<Listes> pile;
        Semblables(ecartA_, ecartB_, pile);
        while (!pile.empty()) {
            const Listes l = std::move(pile.back());
            pile.pop_back();
            Semblables(l.la, l.lb, pile);
        }
    }

    // Pairs rows of la with rows of lb, or cuts them into smaller gaps
    // pushed onto `pile`.
    void Semblables(const std::vector<int>& la, const std::vector<int>& lb,
                    std::vector<Listes>& pile) {
        const long long p = static_cast<long long>(la.size());
        const long long q = static_cast<long long>(lb.size());
        if (p == 0 || q == 0) {
            return;
        }
        if (p == q && DiagonaleSemblable(la, lb)) {
            // Rows changed in place, the most common gap: no search.
            for (std::size_t k = 0; k < la.size(); ++k) {
                Apparier(la[k], lb[k]);
            }
            return;
        }
        if (p * q <= limites_.grillePleine) {
            ParProgrammation(la, lb, static_cast<int>(std::max(p, q)));
            return;
        }
        const std::vector<std::pair<int, int>> ancres = AncresParColonne(la, lb);
        if (!ancres.empty()) {
            std::size_t ia = 0;
            std::size_t ib = 0;
            const auto couper = [&](std::size_t finA, std::size_t finB) {
                Listes sous;
                sous.la.assign(la.begin() + static_cast<std::ptrdiff_t>(ia),
                               la.begin() + static_cast<std::ptrdiff_t>(finA));
                sous.lb.assign(lb.begin() + static_cast<std::ptrdiff_t>(ib),
                               lb.begin() + static_cast<std::ptrdiff_t>(finB));
                pile.push_back(std::move(sous));
            };
            for (const auto& [ka, kb] : ancres) {
                const auto a = static_cast<std::size_t>(ka);
                const auto b = static_cast<std::size_t>(kb);
                Apparier(la[a], lb[b]);
                couper(a, b);
                ia = a + 1;
                ib = b + 1;
            }
            couper(la.size(), lb.size());
            return;
        }
        const long long bande = 2LL * limites_.demiBande + 1;
        if ((std::max(p, q) + 1) * bande <= limites_.bandeMax) {
            ParProgrammation(la, lb, limites_.demiBande);
            return;
        }
        // Too large to weigh: by position, and said so.
        const std::size_t k = std::min(la.size(), lb.size());
        for (std::size_t i = 0; i < k; ++i) {
            Apparier(la[i], lb[i]);
        }
        r_.replis.push_back({la.front(), la.back() + 1, lb.front(), lb.back() + 1});
    }

    // Whether each row of la is similar enough to the row of lb at the same
    // place. Only short gaps are tried: a long one would rather be searched.
    bool DiagonaleSemblable(const std::vector<int>& la, const std::vector<int>& lb) {
        if (la.size() > 8) {
            return false;
        }
        for (std::size_t k = 0; k < la.size(); ++k) {
            if (Similarite(la[k], lb[k]) < 0) {
                return false;
            }
        }
        return true;
    }

    // Pairs (index into la, index into lb), increasing on both sides, whose
    // rows hold in one column a non-empty cell found once on each side and
    // are similar enough.
    std::vector<std::pair<int, int>> AncresParColonne(const std::vector<int>& la,
                                                      const std::vector<int>& lb) {
        struct Entree {
            std::uint64_t h = 0;
            int compte1 = 0;
            int compte2 = 0;
            int k2 = -1;
            bool occupee = false;
        };
        const std::size_t places = PuissanceDeux(2 * (la.size() + lb.size()));
        const std::size_t masque = places - 1;
        std::vector<Entree> table(places);
        const auto chercher = [&](std::uint64_t h) -> Entree& {
            std::size_t place = h & masque;
            while (table[place].occupee && table[place].h != h) {
                place = (place + 1) & masque;
            }
            return table[place];
        };
        std::vector<int> meilleur1, meilleur2, k1, k2;
        std::vector<std::uint64_t> h1(la.size());
        for (const int j : colonnes_) {
            std::fill(table.begin(), table.end(), Entree{});
            for (std::size_t k = 0; k < la.size(); ++k) {
                const std::string_view t = Normaliser(Cellule1(j, la[k]), tamponA_);
                if (t.empty()) {
                    h1[k] = 0;
                    continue;
                }
                h1[k] = FinirEmpreinte(AjouterCellule(kGraineEmpreinte, t)) | 1;
                Entree& e = chercher(h1[k]);
                e.occupee = true;
                e.h = h1[k];
                ++e.compte1;
            }
            for (std::size_t k = 0; k < lb.size(); ++k) {
                const std::string_view t = Normaliser(Cellule2(j, lb[k]), tamponA_);
                if (t.empty()) {
                    continue;
                }
                const std::uint64_t h = FinirEmpreinte(AjouterCellule(kGraineEmpreinte, t)) | 1;
                Entree& e = chercher(h);
                if (e.occupee) {
                    ++e.compte2;
                    e.k2 = static_cast<int>(k);
                }
            }
            k1.clear();
            k2.clear();
            for (std::size_t k = 0; k < la.size(); ++k) {
                if (h1[k] == 0) {
                    continue;
                }
                const Entree& e = chercher(h1[k]);
                if (e.compte1 == 1 && e.compte2 == 1) {
                    k1.push_back(static_cast<int>(k));
                    k2.push_back(e.k2);
                }
            }
            if (k1.size() > meilleur1.size()) {
                meilleur1.swap(k1);
                meilleur2.swap(k2);
            }
        }
        std::vector<std::pair<int, int>> ancres;
        for (const int k : PlusLongueSuite(meilleur2)) {
            const auto kk = static_cast<std::size_t>(k);
            if (Similarite(la[static_cast<std::size_t>(meilleur1[kk])],
                           lb[static_cast<std::size_t>(meilleur2[kk])]) >= 0) {
                ancres.emplace_back(meilleur1[kk], meilleur2[kk]);
            }
        }
        return ancres;
    }

    // The pairs, in order, of greatest total similarity, each similar
    // enough, looked for within `demiBande` of the gap's diagonal.
    void ParProgrammation(const std::vector<int>& la, const std::vector<int>& lb, int demiBande) {
        const auto paires = MeilleuresPaires(
            static_cast<int>(la.size()), static_cast<int>(lb.size()), demiBande, [&](int x, int y) {
                return Similarite(la[static_cast<std::size_t>(x)], lb[static_cast<std::size_t>(y)]);
            });
        for (const auto& [x, y] : paires) {
            Apparier(la[static_cast<std::size_t>(x)], lb[static_cast<std::size_t>(y)]);
        }
    }

    // Amendment rows still unpaired that equal an unpaired master row
    // elsewhere: the first such master row, in order. Empty rows are left
    // to ApparierVides. Under a tolerance equal classes leave numbers out:
    // the pair must then be similar too, and a few rows of the class are
    // tried at most.
    void ApparierDeplacees() {
        std::vector<int> premier(vide_.size(), -1);
        std::vector<int> suivant(static_cast<std::size_t>(n_), -1);
        for (int a = n_ - 1; a >= 0; --a) {
            if (!Libre1(a)) {
                continue;
            }
            const auto c = static_cast<std::size_t>(Classe1(a));
            suivant[static_cast<std::size_t>(a)] = premier[c];
            premier[c] = a;
        }
        for (int b = 0; b < m_; ++b) {
            if (!Libre2(b)) {
                continue;
            }
            const auto c = static_cast<std::size_t>(Classe2(b));
            if (vide_[c] || premier[c] < 0) {
                continue;
            }
            if (!tolerante_) {
                const int a = premier[c];
                premier[c] = suivant[static_cast<std::size_t>(a)];
                Apparier(a, b);
                continue;
            }
            int precedent = -1;
            int essais = 0;
            for (int a = premier[c]; a >= 0 && essais < kEssaisTolerance;
                 precedent = a, a = suivant[static_cast<std::size_t>(a)], ++essais) {
                if (Similarite(a, b) < 0) {
                    continue;
                }
                (precedent < 0 ? premier[c] : suivant[static_cast<std::size_t>(precedent)]) =
                    suivant[static_cast<std::size_t>(a)];
                Apparier(a, b);
                break;
            }
        }
    }

    // The hash of one cell of column j, for the index of cell values.
    static std::uint64_t EmpreinteValeur(int j, std::string_view t) {
        return FinirEmpreinte(AjouterCellule(kGraineEmpreinte ^ static_cast<std::uint64_t>(j), t));
    }

    // Rows left unpaired on both sides that are similar (the measure and
    // threshold of the gaps): rows moved and edited. The master's free rows
    // are indexed by their cells; each free amendment row weighs only the
    // few master rows that share the most cells with it, through values
    // that are rare enough to say something. Pairs are then made best
    // first. Costs a few passes over the free rows' cells.
    void ApparierModifieesDeplacees() {
        std::vector<int> libres1, libres2;
        for (int a = 0; a < n_; ++a) {
            if (Libre1(a) && !vide_[static_cast<std::size_t>(Classe1(a))]) {
                libres1.push_back(a);
            }
        }
        for (int b = 0; b < m_; ++b) {
            if (Libre2(b) && !vide_[static_cast<std::size_t>(Classe2(b))]) {
                libres2.push_back(b);
            }
        }
        if (libres1.empty() || libres2.empty() || colonnes_.empty()) {
            return;
        }
        std::vector<std::string_view> ligne(static_cast<std::size_t>(largeur_));
        std::string tampon;
        // (hash of column and text, master row), sorted by hash. Past
        // kIndexMax cells the master's later free rows are left out: they
        // can still be erased and added, never wrongly paired.
        std::vector<std::pair<std::uint64_t, int>> index;
        index.reserve(std::min(libres1.size() * colonnes_.size(), kIndexMax));
        for (const int a : libres1) {
            if (index.size() + colonnes_.size() > kIndexMax) {
                break;
            }
            LireLigne(0, a, ligne);
            for (const int j : colonnes_) {
                const std::string_view t = Normaliser(ligne[static_cast<std::size_t>(j)], tampon);
                if (!t.empty()) {
                    index.emplace_back(EmpreinteValeur(j, t), a);
                }
            }
        }
        std::sort(index.begin(), index.end());

        struct Candidat {
            int score, a, b;
        };
        std::vector<Candidat> candidats;
        std::vector<int> vus;
        std::vector<std::pair<int, int>> comptes;  // (shared cells, master row)
        for (const int b : libres2) {
            LireLigne(1, b, ligne);
            vus.clear();
            for (const int j : colonnes_) {
                const std::string_view t = Normaliser(ligne[static_cast<std::size_t>(j)], tampon);
                if (t.empty()) {
                    continue;
                }
                const std::uint64_t h = EmpreinteValeur(j, t);
                const auto debut = std::lower_bound(index.begin(), index.end(),
                                                    std::pair<std::uint64_t, int>{h, -1});
                auto fin = debut;
                while (fin != index.end() && fin->first == h &&
                       fin - debut <= static_cast<std::ptrdiff_t>(kListeMax)) {
                    ++fin;
                }
                if (fin - debut > static_cast<std::ptrdiff_t>(kListeMax)) {
                    continue;  // a value too common to point at a row
                }
                for (auto it = debut; it != fin; ++it) {
                    vus.push_back(it->second);
                }
            }
            if (vus.empty()) {
                continue;
            }
            std::sort(vus.begin(), vus.end());
            comptes.clear();
            for (std::size_t k = 0; k < vus.size();) {
                std::size_t fin = k;
                while (fin < vus.size() && vus[fin] == vus[k]) {
                    ++fin;
                }
                comptes.emplace_back(static_cast<int>(fin - k), vus[k]);
                k = fin;
            }
            const std::size_t garder = std::min(comptes.size(), kCandidatsMax);
            std::partial_sort(
                comptes.begin(), comptes.begin() + static_cast<std::ptrdiff_t>(garder),
                comptes.end(), [](const auto& x, const auto& y) {
                    return x.first != y.first ? x.first > y.first : x.second < y.second;
                });
            for (std::size_t k = 0; k < garder; ++k) {
                const int a = comptes[k].second;
                const int score = Similarite(a, b);
                if (score >= 0) {
                    candidats.push_back({score, a, b});
                }
            }
        }
        std::sort(candidats.begin(), candidats.end(), [](const Candidat& x, const Candidat& y) {
            if (x.score != y.score) {
                return x.score > y.score;
            }
            return x.b != y.b ? x.b < y.b : x.a < y.a;
        });
        for (const Candidat& c : candidats) {
            if (Libre1(c.a) && Libre2(c.b)) {
                Apparier(c.a, c.b);
            }
        }
    }

    // Empty rows left unpaired on both sides pair with each other in order
    // (in a moved block or a sorted table they have no other place).
    void ApparierVides() {
        int a = 0;
        for (int b = 0; b < m_; ++b) {
            if (!Libre2(b) || !vide_[static_cast<std::size_t>(Classe2(b))]) {
                continue;
            }
            while (a < n_ && (!Libre1(a) || !vide_[static_cast<std::size_t>(Classe1(a))])) {
                ++a;
            }
            if (a == n_) {
                return;
            }
            Apparier(a, b);
            ++a;
        }
    }

    // The pairs out of order: those outside one longest run of pairs whose
    // master rows rise with the amendment's, the fewest that explain the
    // new order. Empty rows say nothing about order and never count.
    void MarquerDeplacees() {
        std::vector<int> lignes2, lignes1;
        for (int b = 0; b < m_; ++b) {
            const int a = r_.partenaire2[static_cast<std::size_t>(b)];
            if (a >= 0 && !vide_[static_cast<std::size_t>(Classe2(b))]) {
                lignes2.push_back(b);
                lignes1.push_back(a);
            }
        }
        for (const int b : lignes2) {
            deplace2_[static_cast<std::size_t>(b)] = true;
        }
        for (const int k : PlusLongueSuite(lignes1)) {
            deplace2_[static_cast<std::size_t>(lignes2[static_cast<std::size_t>(k)])] = false;
        }
    }

    void Ordonner() {
        // Unpaired master rows go after the amendment row of the nearest
        // unmoved master row above them; -1 collects those with none.
        std::vector<int> premierApres(static_cast<std::size_t>(m_) + 1, -1);
        std::vector<int> suivant(static_cast<std::size_t>(n_), -1);
        std::vector<int> dernier(static_cast<std::size_t>(m_) + 1, -1);
        int ancre = -1;
        for (int a = 0; a < n_; ++a) {
            const int b = r_.partenaire1[static_cast<std::size_t>(a)];
            if (b >= 0) {
                if (!deplace2_[static_cast<std::size_t>(b)]) {
                    ancre = b;
                }
                continue;
            }
            const auto seau = static_cast<std::size_t>(ancre + 1);
            if (dernier[seau] < 0) {
                premierApres[seau] = a;
            } else {
                suivant[static_cast<std::size_t>(dernier[seau])] = a;
            }
            dernier[seau] = a;
        }
        r_.ordre.reserve(static_cast<std::size_t>(m_) + static_cast<std::size_t>(n_));
        const auto vider = [&](int seau) {
            for (int a = premierApres[static_cast<std::size_t>(seau)]; a >= 0;
                 a = suivant[static_cast<std::size_t>(a)]) {
                r_.ordre.push_back({a, -1});
            }
        };
        vider(0);
        for (int b = 0; b < m_; ++b) {
            const int a = r_.partenaire2[static_cast<std::size_t>(b)];
            r_.ordre.push_back({a, b});
            if (a >= 0 && deplace2_[static_cast<std::size_t>(b)]) {
                r_.deplacees.push_back({a, b});
            }
            vider(b + 1);
        }
    }

    const TableSource& g1_;
    const TableSource& g2_;
    int c1_, l1_, c2_, l2_;
    int n_, m_, largeur_;
    const EgaliteCellules* egalite_;
    bool tolerante_;
    LimitesAlignement limites_;

    std::vector<int> colonnes_;  // the columns compared
    std::vector<int> classe1_, classe2_;
    std::vector<bool> vide_;  // the class is the empty row
    std::vector<int> compte1_, compte2_, position2_;
    std::vector<Intervalle> ecarts_;
    std::vector<bool> deplace2_;
    std::string tamponA_;
    std::vector<int> ecartA_, ecartB_;               // the rows of the gap being paired
    std::vector<std::string_view> ligneA_, ligneB_;  // rows read by LireLigne
    AlignementLignes r_;
};

}  // namespace

AlignementLignes AlignerLignes(const TableSource& grille1, const Perimetre& p1,
                               const TableSource& grille2, const Perimetre& p2,
                               const EgaliteCellules* egalite, const LimitesAlignement& limites) {
    return Aligneur(grille1, p1, grille2, p2, egalite, limites).Executer();
}

}  // namespace velmora
