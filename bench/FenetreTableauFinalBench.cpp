// The final-table window over a full result: 65,536 rows of 52 columns
// compared row by row, then two 1,048,576-row × 20-column .xlsx sheets
// compared by the key in column A, plus the two row-number columns.
// Measures the comparison as the window runs it (bar moves and pending
// events every 31 rows), one page of scrolling with its repaint, and a jump
// to the last row. Besides the time, each step reports longest_gap_ms, the
// longest the window went without turning its event loop (target: at most
// 100 ms), and peak_rss_mb, the process's peak memory during the step. Run
// headless (offscreen).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "VeilleFenetre.h"
#include "compare/TFormTableauFinal.h"
#include "import/ImporterFeuilleExcel.h"

namespace {

using namespace velmora;

constexpr int kLignes = 65536;
constexpr int kColonnes = 52;

struct Donnees {
    Table grille1{kColonnes, kLignes};
    Table grille2{kColonnes, kLignes};
    Donnees() {
        for (int r = 0; r < kLignes; ++r) {
            for (int c = 0; c < kColonnes; ++c) {
                const std::string texte = "L" + std::to_string(r) + "C" + std::to_string(c);
                grille1.setCell(c, r, texte);
                // One cell in seven changed, so the grid is tinted throughout.
                grille2.setCell(c, r, (r + c) % 7 == 0 ? texte + "*" : texte);
            }
        }
    }
};

// Both sides of the keyed pair, read as the main window's grids would be.
struct DonneesXlsx {
    Table grille1;
    Table grille2;
    DonneesXlsx() {
        Lire(grille1, "master");
        Lire(grille2, "amendment");
    }
    static void Lire(Table& grille, const std::string& cote) {
        ImporterFeuilleExcel(grille, bench::PaireXlsxDeBanc(cote).string(), OptionsImport{});
        if (grille.rowCount() != bench::kLignesPaireXlsx) {
            throw std::runtime_error("the " + cote + " sheet was not imported whole");
        }
    }
};

struct Cas {
    const TableSource& grille1;
    const TableSource& grille2;
    ModeComparaison mode;
};

// Indexed by the benchmarks' argument; each table is made on first use.
Cas Grilles(long indice) {
    ModeComparaison mode;
    mode.AncienNumLigne = "Oui";
    if (indice == 0) {
        static Donnees donnees;
        return {donnees.grille1, donnees.grille2, mode};
    }
    static DonneesXlsx donnees;
    mode.EntreeTableau = "Reference";
    mode.Ref1 = "0";
    return {donnees.grille1, donnees.grille2, mode};
}

std::unique_ptr<TFormTableauFinal> FenetreComparee(const Cas& cas) {
    auto fenetre = std::make_unique<TFormTableauFinal>(cas.grille1, cas.grille2, 0, cas.mode);
    fenetre->DureeNotice = 0;
    fenetre->show();
    while (fenetre->EtatComparaison() != TFormTableauFinal::Etat::Terminee) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return fenetre;
}

using bench::PicMemoireMo;
using bench::RemettrePicMemoire;
using bench::VeilleBoucle;

void BM_ComparaisonDansLaFenetre(benchmark::State& state) {
    const Cas cas = Grilles(state.range(0));
    VeilleBoucle veille;
    double plusLongueAttente = 0;
    RemettrePicMemoire();
    for (auto _ : state) {
        veille.demarrer();
        auto fenetre = FenetreComparee(cas);
        plusLongueAttente = std::max(plusLongueAttente, veille.arreter());
        benchmark::DoNotOptimize(fenetre->Tableau().rowCount());
    }
    state.counters["rows"] = cas.grille1.rowCount();
    state.counters["longest_gap_ms"] = plusLongueAttente;
    state.counters["peak_rss_mb"] = PicMemoireMo();
}
BENCHMARK(BM_ComparaisonDansLaFenetre)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ComparaisonDansLaFenetre)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// Each step as the user sees it: the scroll bar moved, the viewport painted
// as the screen would show it, then the pending events run.
template <typename Pas>
void Defiler(benchmark::State& state, Pas pas) {
    auto fenetre = FenetreComparee(Grilles(state.range(0)));
    QTableView* grille = fenetre->StringGridExcelFinal;
    VeilleBoucle veille;
    double plusLongueAttente = 0;
    RemettrePicMemoire();
    for (auto _ : state) {
        veille.demarrer();
        pas(grille->verticalScrollBar());
        benchmark::DoNotOptimize(grille->viewport()->grab());
        QApplication::processEvents();
        plusLongueAttente = std::max(plusLongueAttente, veille.arreter());
    }
    state.counters["longest_gap_ms"] = plusLongueAttente;
    state.counters["peak_rss_mb"] = PicMemoireMo();
}

// One page down.
void BM_DefilementPageEtRepeinte(benchmark::State& state) {
    Defiler(state, [](QScrollBar* barre) {
        const int suivante = barre->value() + barre->pageStep();
        barre->setValue(suivante > barre->maximum() ? 0 : suivante);
    });
}
BENCHMARK(BM_DefilementPageEtRepeinte)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The thumb dragged from the top to the last row and back.
void BM_SautEnFinDeTableau(benchmark::State& state) {
    bool enBas = false;
    Defiler(state, [&enBas](QScrollBar* barre) {
        enBas = !enBas;
        barre->setValue(enBas ? barre->maximum() : 0);
    });
}
BENCHMARK(BM_SautEnFinDeTableau)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argcQt = 1;
    QApplication application(argcQt, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
