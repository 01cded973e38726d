#include "cli/VelmoraCompare.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QLocale>

#include "app/Emplacements.h"
#include "cli/LectureCsv.h"
#include "cli/OptionsLigneCommande.h"
#include "cli/RapportComparaison.h"
#include "compare/ComparaisonOptions.h"
#include "compare/EcritureResultat.h"
#include "compare/ExporterTableauFinal.h"
#include "compare/PiloteComparaison.h"
#include "compare/TableauFinal.h"
#include "import/ImporterFeuilleExcel.h"
#include "import/ReglagesRegionauxQt.h"
#include "modes/MagasinModes.h"
#include "modes/TDataModule1.h"
#include "workbook/ErreurClasseur.h"
#include "workbook/FichierEnMemoire.h"
#include "workbook/WorkbookReader.h"
#include "workbook/csv/CsvReader.h"

namespace velmora {
namespace {

// An error that ends the run with status 2; the message is complete.
class ErreurExecution : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string Extension(const std::string& chemin) {
    std::string ext = std::filesystem::path(chemin).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// One input read: its table and the cells that held error values.
struct Entree {
    Table table;
    long long cellulesEnErreur = 0;
    std::vector<std::string> premieresAdresses;  // of the first few
    std::string avertissement;                   // of the reader, one line
};

constexpr std::size_t kAdressesMontrees = 3;

// A table read from text may be empty; a workbook never is.
bool NomDeTableTexte(const std::string& chemin) {
    const std::string ext = Extension(chemin);
    return ext == ".csv" || ext == ".tsv" || ext == ".txt";
}

// The format is the content's, whatever the name says. A workbook goes
// through the same import as the windows' grids, with the user's regional
// settings; a CSV table is read whole, as wide as its longest record.
Entree LireEntree(const std::string& chemin, int feuille, const char* optionFeuille,
                  const OptionsLigneCommande& o, const ReglagesRegionaux& reglages) {
    if (!std::filesystem::exists(chemin)) {
        throw ErreurExecution(chemin + ": no such file");
    }
    auto fichier = std::make_shared<const FichierEnMemoire>(chemin);
    if (fichier->size() == 0 && !NomDeTableTexte(chemin)) {
        throw ErreurClasseur(chemin, "the file is empty");
    }
    Entree entree;
    if (WorkbookReader::detect(fichier->data(), fichier->size(), chemin) == FormatClasseur::Csv) {
        CsvRecords lu = CsvReader::cut(fichier->data(), fichier->size(), chemin, o.csv, fichier);
        entree.avertissement = lu.warning;
        entree.table = TableDepuisCsv(std::move(lu), chemin);
        if (feuille > 1) {
            throw ErreurExecution(std::string(optionFeuille) + ": " + chemin +
                                  " is a text table, which has one worksheet");
        }
        return entree;
    }
    fichier.reset();
    OptionsImport options;
    options.cellulesFusionnees = o.cellulesFusionnees;
    options.reglages = reglages;
    options.numFeuilleImposee = feuille;
    RappelsImport rappels;
    rappels.memoErreur = [&entree](const std::string& ligne) {
        ++entree.cellulesEnErreur;
        if (entree.premieresAdresses.size() < kAdressesMontrees) {
            entree.premieresAdresses.push_back(ligne.substr(0, ligne.find(':')));
        }
    };
    ImporterFeuilleExcel(entree.table, chemin, options, rappels);
    return entree;
}

std::string AvecSeparateurs(long long n) {
    std::string chiffres = std::to_string(n);
    for (auto i = static_cast<std::ptrdiff_t>(chiffres.size()) - 3; i > 0; i -= 3) {
        chiffres.insert(static_cast<std::size_t>(i), ",");
    }
    return chiffres;
}

// One line for all the cells of a file that held error values.
void SignalerCellulesEnErreur(const std::string& chemin, const Entree& entree, std::ostream& err) {
    if (entree.cellulesEnErreur == 0) {
        return;
    }
    err << "velmora-compare: " << chemin << ": ";
    for (std::size_t i = 0; i < entree.premieresAdresses.size(); ++i) {
        err << (i == 0 ? "" : ", ") << entree.premieresAdresses[i];
    }
    if (entree.cellulesEnErreur > static_cast<long long>(entree.premieresAdresses.size())) {
        err << " …";
    }
    if (entree.cellulesEnErreur == 1) {
        err << " (1 cell holding an error value, left empty)\n";
    } else {
        err << " (" << AvecSeparateurs(entree.cellulesEnErreur)
            << " cells holding error values, left empty)\n";
    }
}

// Reads MASTER and AMENDMENT at the same time, one on a thread of its own.
// A failure of either is reported, MASTER's first.
std::pair<Entree, Entree> LireEntrees(const OptionsLigneCommande& o) {
    const ReglagesRegionaux reglages = reglagesDepuisLocale(QLocale::system());
    auto amendement = std::async(std::launch::async, [&o, &reglages] {
        return LireEntree(o.amendement, o.feuille2, "--sheet2", o, reglages);
    });
    std::pair<Entree, Entree> entrees;
    std::exception_ptr erreurMaitre;
    try {
        entrees.first = LireEntree(o.maitre, o.feuille1, "--sheet1", o, reglages);
    } catch (...) {
        erreurMaitre = std::current_exception();
    }
    std::exception_ptr erreurAmendement;
    try {
        entrees.second = amendement.get();
    } catch (...) {
        erreurAmendement = std::current_exception();
    }
    if (erreurMaitre) {
        std::rethrow_exception(erreurMaitre);
    }
    if (erreurAmendement) {
        std::rethrow_exception(erreurAmendement);
    }
    return entrees;
}

// The modes of the program's store (beside it, or the user's copy of the
// installed one), in the list's order.
std::vector<ModeComparaison> ModesEnregistres() {
    TDataModule1 module;
    if (!module.ADOConnection1.Connected()) {
        throw ErreurExecution(CheminBaseModes().string() +
                              ": cannot open the mode store (missing, held by another program, "
                              "or not a mode store)");
    }
    return ChargerModes(module);
}

// The stored mode titled `titre`; the first in the list's order when several
// share the title.
ModeComparaison ModeEnregistre(const std::string& titre) {
    for (ModeComparaison& mode : ModesEnregistres()) {
        if (mode.Intitule == titre) {
            return mode;
        }
    }
    throw ErreurExecution("--mode: no stored mode is titled '" + titre + "'");
}

struct Decompte {
    long long ajoutees = 0;
    long long modifiees = 0;
    long long effacees = 0;
    long long total() const { return ajoutees + modifiees + effacees; }
};

// Verdicts of the data cells, leaving out the inserted row-number columns.
Decompte Compter(const TableauFinal& final, int premiereColonne) {
    Decompte d;
    for (int r = 0; r < final.rowCount(); ++r) {
        for (int c = premiereColonne; c < final.columnCount(); ++c) {
            switch (final.couleur(c, r)) {
                case CouleurCellule::Ajoutee:
                    ++d.ajoutees;
                    break;
                case CouleurCellule::Modifiee:
                    ++d.modifiees;
                    break;
                case CouleurCellule::Effacee:
                    ++d.effacees;
                    break;
                default:
                    break;
            }
        }
    }
    return d;
}

void Ecrire(const std::string& chemin, const TableauFinal& final, bool silencieux,
            std::ostream& err) {
    const std::string ext = Extension(chemin);
    if (ext == ".xls" || ext == ".xlsx") {
        const BilanExport bilan = ext == ".xls" ? EcrireTableauFinal(final, chemin)
                                                : EcrireTableauFinalXlsx(final, chemin);
        if (!bilan.complet() && !silencieux) {
            std::string message = MessageExportTermine(bilan, "anglais");
            for (auto& c : message) {
                if (c == '\r' || c == '\n') {
                    c = ' ';
                }
            }
            err << "velmora-compare: " << chemin << ": " << message << '\n';
        }
    } else if (ext == ".json") {
        EcrireFichierAtomique(chemin, [&](std::ostream& o) { EcrireJson(o, final); });
    } else if (ext == ".csv") {
        EcrireFichierAtomique(chemin, [&](std::ostream& o) { EcrireCsv(o, final); });
    } else if (ext == ".html" || ext == ".htm") {
        EcrireFichierAtomique(chemin, [&](std::ostream& o) { EcrireHtml(o, final); });
    } else {
        throw ErreurExecution(chemin +
                              ": unknown output format (use .xls, .xlsx, .json, .csv or .html)");
    }
}

bool FormatConnu(const std::string& chemin) {
    const std::string ext = Extension(chemin);
    return ext == ".xls" || ext == ".xlsx" || ext == ".json" || ext == ".csv" || ext == ".html" ||
           ext == ".htm";
}

// With VELMORA_TIMINGS set, each phase's wall time, and the processor time of
// the whole process in it (all threads), go to `err`: the benchmark script's
// split between reading, comparing and writing.
class Chronometre {
public:
    explicit Chronometre(std::ostream& err) : err_(err), actif_(std::getenv("VELMORA_TIMINGS")) {}
    void phase(const char* nom) {
        if (!actif_) {
            return;
        }
        const auto maintenant = std::chrono::steady_clock::now();
        const std::clock_t processeur = std::clock();
        err_ << "velmora-compare: " << nom << ' '
             << std::chrono::duration<double>(maintenant - debut_).count() << " s (cpu "
             << static_cast<double>(processeur - processeur_) / CLOCKS_PER_SEC << " s)\n";
        debut_ = maintenant;
        processeur_ = processeur;
    }

private:
    std::ostream& err_;
    bool actif_;
    std::chrono::steady_clock::time_point debut_ = std::chrono::steady_clock::now();
    std::clock_t processeur_ = std::clock();
};

}  // namespace

int ExecuterLigneCommande(const std::vector<std::string>& arguments, std::ostream& out,
                          std::ostream& err) {
    try {
        const OptionsLigneCommande o = AnalyserOptions(arguments);
        if (o.aide) {
            out << kAideLigneCommande;
            return 0;
        }
        if (o.listerModes) {
            for (const ModeComparaison& mode : ModesEnregistres()) {
                out << mode.Intitule << '\n';
            }
            return 0;
        }
        if (!o.sortie.empty() && !FormatConnu(o.sortie)) {
            throw ErreurOptions("-o: " + o.sortie +
                                ": unknown output format (use .xls, .xlsx, .json, .csv or .html)");
        }
        ModeComparaison mode = o.titreMode ? ModeEnregistre(*o.titreMode) : o.mode;
        AppliquerOptionsDonnees(o, mode.Options);

        Chronometre chrono(err);
        auto [entree1, entree2] = LireEntrees(o);
        chrono.phase("read");
        if (!o.silencieux) {
            for (const Entree* e : {&entree1, &entree2}) {
                err << (e->avertissement.empty() ? ""
                                                 : "velmora-compare: " + e->avertissement + "\n");
            }
            SignalerCellulesEnErreur(o.maitre, entree1, err);
            SignalerCellulesEnErreur(o.amendement, entree2, err);
        }
        Table& t1 = entree1.table;
        Table& t2 = entree2.table;
        const int typeTri = (o.plage1 || o.plage2) ? 1 : 0;
        t1.setSelection(
            o.plage1.value_or(Selection{0, 0, t1.columnCount() - 1, t1.rowCount() - 1}));
        t2.setSelection(
            o.plage2.value_or(Selection{0, 0, t2.columnCount() - 1, t2.rowCount() - 1}));

        // The differences are counted on the whole final table, before the
        // mode's filter keeps some of its rows.
        ModeComparaison sansFiltre = mode;
        sansFiltre.SortieTableau = "Complet";
        // t1 and t2 outlive the final table and stay as they are: it can
        // refer to their cells instead of copying them.
        TableauFinal final(TableauFinal::Textes::Vues);
        BarreProgression barre;
        BilanComparaison bilan;
        const std::string separateur = reglagesDepuisLocale(QLocale::system()).separateurDecimal;
        try {
            ComparerAvecOptions(sansFiltre, t1, t2, typeTri, o.afficheSupprime,
                                separateur.size() == 1 ? separateur[0] : '.', final, barre, bilan,
                                !o.rapport.empty());
        } catch (const ErreurOptionsComparaison& e) {
            throw ErreurExecution(MessageErreurOptions(e, o.maitre, o.amendement));
        }
        const Decompte d = Compter(final, mode.AncienNumLigne == "Oui" ? 2 : 0);
        try {
            AppliquerFiltre(mode.SortieTableau, final);
        } catch (const std::exception&) {
            // As in the window: a failing filter keeps what it had.
        }

        chrono.phase("compare");
        if (!o.sortie.empty()) {
            Ecrire(o.sortie, final, o.silencieux, err);
            chrono.phase("write");
        } else if (!o.silencieux) {
            out << "final table: " << final.rowCount() << " rows x " << final.columnCount()
                << " columns; " << d.ajoutees << " added, " << d.modifiees << " modified, "
                << d.effacees << " erased\n";
        }
        if (!o.rapport.empty()) {
            EcrireFichierAtomique(o.rapport, [&](std::ostream& r) { EcrireRapport(r, bilan); });
        }
        return d.total() == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        err << "velmora-compare: " << e.what() << '\n';
        return 2;
    }
}

}  // namespace velmora
