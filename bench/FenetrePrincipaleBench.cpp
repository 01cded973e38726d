// The main window over a full worksheet: importing a 65,536-row × 52-column
// xlwt workbook, then a 1,048,576-row × 20-column .xlsx, into grid 1 as the
// import button does (busy cursor, pending events every 100 rows, the grid
// shown at the end), then one page of scrolling with its repaint and a jump
// to the last row. Besides the time, each step reports longest_gap_ms, the
// longest the window went without turning its event loop (target: at most
// 100 ms), and peak_rss_mb, the process's peak memory during the step. Run
// headless (offscreen); the workbooks are written once into the build's
// bench cache. The last step loads both sides of the 1,048,576 × 20 keyed
// pair, one into each grid, and prints the process's peak memory over the
// two imports (VmHWM, the window and Qt included; target: at most 1 GB).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "VeilleFenetre.h"
#include "app/Fenetres.h"
#include "app/Parametres.h"
#include "import/GrilleSaisie.h"
#include "import/TFormMain.h"
#include "modes/CreationBaseModes.h"
#include "modes/TDataModule1.h"

namespace {

using namespace velmora;

const std::string& Classeur() {
    static const std::string chemin = [] {
        const std::filesystem::path dossier = VELMORA_BENCH_CACHE;
        const std::filesystem::path fichier = dossier / "xlwt_65536x52.xls";
        if (!std::filesystem::exists(fichier)) {
            std::filesystem::create_directories(dossier);
            const std::string commande = "/usr/bin/python3 '" VELMORA_SOURCE_DIR
                                         "/tests/data/make_xls_fixtures.py' --bench '" +
                                         fichier.string() + "'";
            if (std::system(commande.c_str()) != 0) {
                throw std::runtime_error("cannot write the benchmark workbook: " + commande);
            }
        }
        return fichier.string();
    }();
    return chemin;
}

constexpr int kLignesXlsx = bench::kLignesPaireXlsx;

const std::string& ClasseurXlsx() {
    static const std::string chemin = bench::PaireXlsxDeBanc("master").string();
    return chemin;
}

struct Taille {
    const std::string& (*classeur)();
    int lignes;
};
// Indexed by the benchmarks' argument.
const Taille kTailles[] = {{Classeur, 65536}, {ClasseurXlsx, kLignesXlsx}};

using bench::PicMemoireMo;

// The process's resident memory now (VmRSS), in MB.
double MemoireMo() {
    std::ifstream etat("/proc/self/status");
    std::string ligne;
    while (std::getline(etat, ligne)) {
        if (ligne.rfind("VmRSS:", 0) == 0) {
            return std::stod(ligne.substr(6)) / 1024.0;
        }
    }
    return 0;
}
using bench::RemettrePicMemoire;
using bench::VeilleBoucle;

// The main window over an empty mode store in a private program folder.
struct Programme {
    QTemporaryDir dossier;
    std::unique_ptr<TDataModule1> module;
    std::unique_ptr<TFormMain> fenetre;
    Programme() {
        DefinirDossierExecutable(dossier.path().toStdString());
        CreerBaseModes(std::filesystem::path(dossier.path().toStdString()) / "Comp.qnr", {});
        module = std::make_unique<TDataModule1>(dossier.path().toStdString());
        FenetresProgramme().DataModule1 = module.get();
        DefinirAfficheurErreur(
            [](const QString& texte) { throw std::runtime_error(texte.toStdString()); });
        fenetre = std::make_unique<TFormMain>();
        FenetresProgramme().FormMain = fenetre.get();
        fenetre->show();
        QApplication::processEvents();
    }
    ~Programme() {
        fenetre.reset();
        FenetresProgramme() = Fenetres{};
        DefinirAfficheurErreur({});
        DefinirDossierExecutable({});
    }
    void importer(const Taille& taille) {
        fenetre->ImporterFeuilleExcel("StringGridExcel1",
                                      QString::fromStdString(taille.classeur()));
        if (fenetre->SourceGrille1().rowCount() != taille.lignes) {
            throw std::runtime_error("the sheet was not imported whole");
        }
    }
};

void BM_ImporterDansLaFenetre(benchmark::State& state) {
    const Taille& taille = kTailles[state.range(0)];
    taille.classeur();
    Programme programme;
    VeilleBoucle veille;
    double plusLongueAttente = 0;
    RemettrePicMemoire();
    for (auto _ : state) {
        veille.demarrer();
        programme.importer(taille);
        programme.fenetre->StringGridExcel1->repaint();
        plusLongueAttente = std::max(plusLongueAttente, veille.arreter());
    }
    state.counters["rows"] = taille.lignes;
    state.counters["longest_gap_ms"] = plusLongueAttente;
    state.counters["peak_rss_mb"] = PicMemoireMo();
}
BENCHMARK(BM_ImporterDansLaFenetre)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImporterDansLaFenetre)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// Each step of a scroll as the user sees it: the scroll bar moved, the grid
// repainted, then the pending events run.
template <typename Pas>
void Defiler(benchmark::State& state, Pas pas) {
    const Taille& taille = kTailles[state.range(0)];
    Programme programme;
    programme.importer(taille);
    GrilleSaisie* grille = programme.fenetre->StringGridExcel1;
    VeilleBoucle veille;
    double plusLongueAttente = 0;
    RemettrePicMemoire();
    for (auto _ : state) {
        veille.demarrer();
        pas(grille);
        grille->repaint();
        QApplication::processEvents();
        plusLongueAttente = std::max(plusLongueAttente, veille.arreter());
    }
    state.counters["longest_gap_ms"] = plusLongueAttente;
    state.counters["peak_rss_mb"] = PicMemoireMo();
}

void BM_DefilerUnePage(benchmark::State& state) {
    Defiler(state, [](GrilleSaisie* grille) {
        QScrollBar* barre = grille->verticalScrollBar();
        barre->setValue((barre->value() + 6) % barre->maximum());
    });
}
BENCHMARK(BM_DefilerUnePage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SauterALaFin(benchmark::State& state) {
    bool fin = false;
    Defiler(state, [&fin](GrilleSaisie* grille) {
        grille->verticalScrollBar()->setValue(fin ? 0 : grille->verticalScrollBar()->maximum());
        grille->horizontalScrollBar()->setValue(fin ? 0 : grille->horizontalScrollBar()->maximum());
        fin = !fin;
    });
}
BENCHMARK(BM_SauterALaFin)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Table 1 then table 2, each a 1,048,576 × 20 .xlsx, the first kept while
// the second is read: what the user's session holds at its largest.
void BM_DeuxGrandesTables(benchmark::State& state) {
    const std::string maitre = bench::PaireXlsxDeBanc("master").string();
    const std::string modifie = bench::PaireXlsxDeBanc("amendment").string();
    double pic = 0;
    for (auto _ : state) {
        Programme programme;
        RemettrePicMemoire();
        const double depart = PicMemoireMo();
        programme.fenetre->ImporterFeuilleExcel("StringGridExcel1", QString::fromStdString(maitre));
        programme.fenetre->ImporterFeuilleExcel("StringGridExcel2",
                                                QString::fromStdString(modifie));
        QApplication::processEvents();
        if (programme.fenetre->SourceGrille1().rowCount() != kLignesXlsx ||
            programme.fenetre->SourceGrille2().rowCount() != kLignesXlsx) {
            throw std::runtime_error("the two sheets were not imported whole");
        }
        pic = PicMemoireMo();
        std::printf(
            "two %d x %d tables in the main window: peak memory (VmHWM) %.0f MB, "
            "%.0f MB before the first import, %.0f MB held after the second\n",
            kLignesXlsx, bench::kColonnesPaireXlsx, pic, depart, MemoireMo());
        std::fflush(stdout);
    }
    state.counters["peak_rss_mb"] = pic;
}
BENCHMARK(BM_DeuxGrandesTables)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
