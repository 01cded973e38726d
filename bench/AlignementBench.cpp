// Pairing quality and time of the row alignment on generated edit scripts,
// with the table-diff tool daff's pairing of the same files beside it when
// its script is given.
//
// usage: velmora_bench_align [DAFF_JS] [WORK_DIR]
// Prints one line a case and tool: precision and recall of the true pairs
// (a pair naming an exact duplicate of the true master row counts as true),
// and the time: the alignment alone for velmora (processor seconds; the
// whole comparison, columns paired first, for the script that inserts a
// column), the whole process for daff (wall seconds, node start-up
// included).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "ScriptEditions.h"
#include "compare/AlignementLignes.h"
#include "compare/ComparaisonOptions.h"

namespace {

using velmora::test::CasGenere;
using velmora::test::ParametresScript;
using velmora::test::ScoreAppariement;
namespace fs = std::filesystem;

// daff reads the first record as the header: a header line goes first,
// naming the master's columns c1, c2 ...; a column inserted at `inseree`
// is "new".
void EcrireCsv(const velmora::Table& t, const fs::path& chemin, int inseree = -1) {
    std::ofstream out(chemin, std::ios::binary);
    for (int c = 0; c < t.columnCount(); ++c) {
        out << (c ? "," : "");
        if (c == inseree) {
            out << "new";
        } else {
            out << "c" << (inseree >= 0 && c > inseree ? c : c + 1);
        }
    }
    out << '\n';
    for (int r = 0; r < t.rowCount(); ++r) {
        for (int c = 0; c < t.columnCount(); ++c) {
            out << (c ? "," : "") << t.cell(c, r);
        }
        out << '\n';
    }
}

// daff's "old:new" index column, 1-based data rows, "-" for none.
std::vector<int> PairesDaff(const fs::path& sortie, int lignes2) {
    std::vector<int> partenaire2(static_cast<std::size_t>(lignes2), -1);
    std::ifstream in(sortie);
    std::string ligne;
    while (std::getline(in, ligne)) {
        const std::string champ = ligne.substr(0, ligne.find(','));
        const auto deux = champ.find(':');
        if (deux == std::string::npos || champ == "@:@") {
            continue;
        }
        const std::string a = champ.substr(0, deux);
        const std::string b = champ.substr(deux + 1);
        if (a == "-" || b == "-" || a.empty() || b.empty() ||
            a.find_first_not_of("0123456789") != std::string::npos ||
            b.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const int nb = std::stoi(b) - 1;
        if (nb >= 0 && nb < lignes2) {
            partenaire2[static_cast<std::size_t>(nb)] = std::stoi(a) - 1;
        }
    }
    return partenaire2;
}

struct Cas {
    const char* nom;
    ParametresScript p;
};

ParametresScript Script(int lignes, int colonnes, double supprimees, double inserees,
                        double deplacees, double modifiees, double doublons) {
    ParametresScript p;
    p.lignes = lignes;
    p.colonnes = colonnes;
    p.supprimees = supprimees;
    p.inserees = inserees;
    p.deplacees = deplacees;
    p.modifiees = modifiees;
    p.doublons = doublons;
    return p;
}

template <typename F>
ParametresScript Avec(ParametresScript p, F&& changer) {
    changer(p);
    return p;
}

// The pairs of the whole comparison under --align, columns paired as the
// command line pairs them: for the scripts that insert a column.
std::vector<int> PartenairesComparaison(const CasGenere& g) {
    velmora::ModeComparaison mode;
    mode.Options.AlignerLignes = true;
    velmora::Table t1 = g.maitre;
    velmora::Table t2 = g.amendement;
    velmora::TableauFinal final;
    velmora::BarreProgression barre;
    velmora::BilanComparaison bilan;
    velmora::ComparerAvecOptions(mode, t1, t2, 0, true, '.', final, barre, bilan, false);
    std::vector<int> partenaire2(static_cast<std::size_t>(g.amendement.rowCount()), -1);
    for (const auto& [a, b] : bilan.appariement.paires) {
        partenaire2[static_cast<std::size_t>(b)] = a;
    }
    return partenaire2;
}

void Imprimer(const char* cas, const char* outil, const ScoreAppariement& s, double secondes) {
    std::printf("%-22s %-8s %10.4f %10.4f %9lld %9lld %9.3f\n", cas, outil, s.precision(),
                s.rappel(), s.justes, s.vraies, secondes);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string daff = argc > 1 ? argv[1] : "";
    const fs::path dossier =
        argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "velmora-align";
    fs::create_directories(dossier);
    const std::vector<Cas> cas = {
        //                            rows   cols del   ins   move  mod   dup
        {"few-edits 3000x8", Script(3000, 8, 0.01, 0.01, 0.005, 0.02, 0.02)},
        {"usual 3000x8", Script(3000, 8, 0.05, 0.05, 0.02, 0.10, 0.03)},
        {"heavy 2000x10", Script(2000, 10, 0.15, 0.15, 0.05, 0.30, 0.03)},
        {"duplicates 2000x6", Script(2000, 6, 0.05, 0.05, 0.02, 0.10, 0.25)},
        {"all-modified 1500x9", Script(1500, 9, 0.05, 0.05, 0.0, 1.0, 0.0)},
        {"usual 20000x20", Script(20000, 20, 0.05, 0.05, 0.02, 0.10, 0.03)},
        {"moved+edited 3000x8", Avec(Script(3000, 8, 0.03, 0.03, 0.05, 0.05, 0.02),
                                     [](ParametresScript& p) { p.deplaceesModifiees = 1.0; })},
        {"empty-rows 3000x8", Avec(Script(3000, 8, 0.03, 0.03, 0.03, 0.10, 0.02),
                                   [](ParametresScript& p) { p.lignesVides = 0.05; })},
        {"near-dups 2000x6", Avec(Script(2000, 6, 0.02, 0.02, 0.0, 1.0, 0.0),
                                  [](ParametresScript& p) { p.presqueDoublons = 3; })},
        {"new-column 3000x8", Avec(Script(3000, 8, 0.03, 0.03, 0.02, 0.10, 0.02),
                                   [](ParametresScript& p) { p.colonneInseree = true; })},
    };
    std::printf("%-22s %-8s %10s %10s %9s %9s %9s\n", "case", "tool", "precision", "recall", "true",
                "of", "seconds");
    for (const Cas& c : cas) {
        const CasGenere g = velmora::test::GenererCas(c.p);
        const velmora::Perimetre p1{0, g.maitre.rowCount(), 0, g.maitre.columnCount()};
        const velmora::Perimetre p2{0, g.amendement.rowCount(), 0, g.amendement.columnCount()};
        // Processor time: the steadier figure on a shared machine.
        const std::clock_t debut = std::clock();
        velmora::AlignementLignes r;
        if (c.p.colonneInseree) {
            r.partenaire2 = PartenairesComparaison(g);
        } else {
            r = velmora::AlignerLignes(g.maitre, p1, g.amendement, p2, nullptr);
        }
        const double secondes = static_cast<double>(std::clock() - debut) / CLOCKS_PER_SEC;
        Imprimer(c.nom, "velmora", velmora::test::Noter(g, r.partenaire2), secondes);
        if (!r.replis.empty()) {
            std::printf("%-22s %-8s %zu part(s) paired by position\n", "", "", r.replis.size());
        }

        if (daff.empty()) {
            continue;
        }
        const fs::path m = dossier / "m.csv";
        const fs::path a = dossier / "a.csv";
        const fs::path sortie = dossier / "daff.csv";
        EcrireCsv(g.maitre, m);
        EcrireCsv(g.amendement, a, c.p.colonneInseree ? c.p.colonnes / 2 : -1);
        const std::string commande = "node --max-old-space-size=8192 '" + daff +
                                     "' diff --all --index --output '" + sortie.string() + "' '" +
                                     m.string() + "' '" + a.string() + "' >/dev/null 2>&1";
        fs::remove(sortie);
        const auto debutDaff = std::chrono::steady_clock::now();
        const int statut = std::system(commande.c_str());
        const double secondesDaff =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - debutDaff).count();
        if (statut == -1 || !fs::exists(sortie)) {
            std::printf("%-22s %-8s failed (%s)\n", c.nom, "daff", commande.c_str());
            continue;
        }
        Imprimer(c.nom, "daff",
                 velmora::test::Noter(g, PairesDaff(sortie, g.amendement.rowCount())),
                 secondesDaff);
        fs::remove(sortie);
    }
    return 0;
}
