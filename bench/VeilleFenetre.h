#pragma once

// What the windows' benchmarks share: the large keyed pair of workbooks, and
// what they measure beside the time of a step: how long the window went
// without turning its event loop, and the memory the step took at its peak.
// The including program defines VELMORA_BENCH_CACHE and VELMORA_SOURCE_DIR.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace velmora::bench {

inline constexpr int kLignesPaireXlsx = 1048576;
inline constexpr int kColonnesPaireXlsx = 20;

// One side ("master" or "amendment") of a keyed pair of .xlsx workbooks of
// kLignesPaireXlsx rows (a title row, then unique keys in column A) and
// kColonnesPaireXlsx columns, written by bench/make_xlsx_keyed_pair.py into
// the bench cache on first use and reused after.
inline std::filesystem::path PaireXlsxDeBanc(const std::string& cote) {
    const std::filesystem::path dossier = VELMORA_BENCH_CACHE;
    const std::filesystem::path fichier = dossier / ("keyed-" + cote + "-1048576x20.xlsx");
    if (!std::filesystem::exists(fichier)) {
        std::filesystem::create_directories(dossier);
        const std::string commande = "/usr/bin/python3 '" VELMORA_SOURCE_DIR
                                     "/bench/make_xlsx_keyed_pair.py' '" +
                                     fichier.string() + "' " + std::to_string(kLignesPaireXlsx) +
                                     " " + std::to_string(kColonnesPaireXlsx) + " " + cote;
        if (std::system(commande.c_str()) != 0) {
            throw std::runtime_error("cannot write the benchmark workbook: " + commande);
        }
    }
    return fichier;
}

// A zero-interval timer stamps every turn of the event loop, each call to
// processEvents() included. The longest interval between two stamps, the
// start and the end of the watch counted as stamps, is the longest time the
// window could not answer the user.
class VeilleBoucle {
public:
    VeilleBoucle() {
        minuterie_.setInterval(0);
        QObject::connect(&minuterie_, &QTimer::timeout, [this] { tour(); });
    }

    void demarrer() {
        horloge_.start();
        dernier_ = 0;
        plusLong_ = 0;
        minuterie_.start();
    }

    // Milliseconds.
    double arreter() {
        tour();
        minuterie_.stop();
        return static_cast<double>(plusLong_) / 1e6;
    }

private:
    void tour() {
        const qint64 maintenant = horloge_.nsecsElapsed();
        plusLong_ = std::max(plusLong_, maintenant - dernier_);
        dernier_ = maintenant;
    }

    QTimer minuterie_;
    QElapsedTimer horloge_;
    qint64 dernier_ = 0;
    qint64 plusLong_ = 0;
};

// The process's peak resident memory (VmHWM), in MB; RemettrePicMemoire()
// lowers it to the memory in use now, so that the peak read after a step is
// that step's (Linux 4.0 and later).
inline double PicMemoireMo() {
    std::ifstream etat("/proc/self/status");
    std::string ligne;
    while (std::getline(etat, ligne)) {
        if (ligne.rfind("VmHWM:", 0) == 0) {
            return std::stod(ligne.substr(6)) / 1024.0;
        }
    }
    return 0;
}

inline void RemettrePicMemoire() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace velmora::bench
