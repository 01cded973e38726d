#include "cli/VelmoraCompare.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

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
#include "report/CsvDiff.h"
#include "report/ParcoursResultat.h"
#include "report/VueTexte.h"
#include "workbook/ErreurClasseur.h"
#include "workbook/FichierEnMemoire.h"
#include "workbook/FichierVoisin.h"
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

// One input read: its table, the cells that held error values and, under
// the windows' import rules, the cells those rules left out.
struct Entree {
    Table table;
    long long cellulesEnErreur = 0;
    std::vector<std::string> premieresAdresses;  // of the first few
    long long cellulesLaissees = 0;
    std::string premiereLaissee;
    std::string avertissement;  // of the reader, one line
};

constexpr std::size_t kAdressesMontrees = 3;

// A table read from text may be empty; a workbook never is.
bool NomDeTableTexte(const std::string& chemin) {
    const std::string ext = Extension(chemin);
    return ext == ".csv" || ext == ".tsv" || ext == ".txt";
}

// Whether every record is an empty line.
bool SansDonnees(const CsvRecords& records) {
    for (std::size_t r = 0; r < records.size(); ++r) {
        if (records.fieldCount(r) > 1 || !records.field(r, 0).empty()) {
            return false;
        }
    }
    return true;
}

// The format is the content's, whatever the name says. A workbook is read
// whole (or by the windows' import rules), with the windows' conversion of
// values under the user's regional settings; a CSV table is read whole, as
// wide as its longest record, and has no cell when it holds no data.
Entree LireEntree(const std::string& chemin, int feuille, const std::string& nomFeuille,
                  const char* optionFeuille, const OptionsLigneCommande& o,
                  const ReglagesRegionaux& reglages) {
    Entree entree;
    if (chemin == "/dev/null") {  // git's side of an added or deleted file
        entree.table = Table(0, 0);
        return entree;
    }
    if (!std::filesystem::exists(chemin)) {
        throw ErreurExecution(chemin + ": no such file");
    }
    auto fichier = std::make_shared<const FichierEnMemoire>(chemin);
    if (fichier->size() == 0 && !NomDeTableTexte(chemin)) {
        throw ErreurClasseur(chemin, "the file is empty");
    }
    if (WorkbookReader::detect(fichier->data(), fichier->size(), chemin) == FormatClasseur::Csv) {
        CsvRecords records =
            CsvReader::cut(fichier->data(), fichier->size(), chemin, o.csv, fichier);
        entree.avertissement = records.warning;
        if (feuille > 1 || !nomFeuille.empty()) {
            throw ErreurExecution(std::string(optionFeuille) + ": " + chemin +
                                  " is a text table, which has one worksheet");
        }
        if (SansDonnees(records)) {
            entree.table = Table(0, 0);
            return entree;
        }
        if (static_cast<long double>(records.size()) * static_cast<long double>(records.width) >
            static_cast<long double>(kCellulesGrilleMax)) {
            throw ErreurClasseur(
                chemin, std::to_string(records.size()) + " rows x " +
                            std::to_string(records.width) + " columns is more than the " +
                            std::to_string(kCellulesGrilleMax) + " cells a comparison can hold");
        }
        entree.table = TableDepuisCsv(std::move(records), chemin);
        return entree;
    }
    fichier.reset();
    OptionsImport options;
    options.cellulesFusionnees = o.cellulesFusionnees;
    options.reglages = reglages;
    options.numFeuilleImposee = feuille;
    options.nomFeuilleImposee = nomFeuille;
    options.feuilleEntiere = !o.importFenetres;
    options.compterLaissees = o.importFenetres;
    RappelsImport rappels;
    rappels.memoErreur = [&entree](const std::string& ligne) {
        ++entree.cellulesEnErreur;
        if (entree.premieresAdresses.size() < kAdressesMontrees) {
            entree.premieresAdresses.push_back(ligne.substr(0, ligne.find(':')));
        }
    };
    const ResultatImport resultat = ImporterFeuilleExcel(entree.table, chemin, options, rappels);
    entree.cellulesLaissees = resultat.cellulesLaissees;
    entree.premiereLaissee = resultat.premiereLaissee;
    return entree;
}

// Reading either input may run out of memory: say which file.
Entree LireEntreeNommee(const std::string& chemin, int feuille, const std::string& nomFeuille,
                        const char* optionFeuille, const OptionsLigneCommande& o,
                        const ReglagesRegionaux& reglages) {
    try {
        return LireEntree(chemin, feuille, nomFeuille, optionFeuille, o, reglages);
    } catch (const std::bad_alloc&) {
        throw ErreurExecution(chemin + ": not enough memory to read it");
    }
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

// One line when the windows' import rules left cells holding values out.
void SignalerCellulesLaissees(const std::string& chemin, const Entree& entree, std::ostream& err) {
    if (entree.cellulesLaissees == 0) {
        return;
    }
    err << "velmora-compare: " << chemin << ": the windows' import rules leave out "
        << AvecSeparateurs(entree.cellulesLaissees)
        << (entree.cellulesLaissees == 1 ? " cell holding a value" : " cells holding values")
        << ", the first at " << entree.premiereLaissee << '\n';
}

// Reads MASTER and AMENDMENT at the same time, one on a thread of its own.
// A failure of either is reported, MASTER's first.
std::pair<Entree, Entree> LireEntrees(const OptionsLigneCommande& o) {
    const ReglagesRegionaux reglages = reglagesDepuisLocale(QLocale::system());
    auto amendement = std::async(std::launch::async, [&o, &reglages] {
        return LireEntreeNommee(o.amendement, o.feuille2, o.nomFeuille2, "--sheet2", o, reglages);
    });
    std::pair<Entree, Entree> entrees;
    std::exception_ptr erreurMaitre;
    try {
        entrees.first =
            LireEntreeNommee(o.maitre, o.feuille1, o.nomFeuille1, "--sheet1", o, reglages);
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
// installed one), in the list's order, read-only so that the window may have
// the store open meanwhile. When the user's folder cannot take a copy, the
// installed store is read instead and `err` says why.
std::vector<ModeComparaison> ModesEnregistres(std::ostream& err) {
    TDataModule1 module(AccesModes::Lecture);
    if (module.DossierUtilisateur) {
        err << "velmora-compare: "
            << ErreurDossierUtilisateur(module.DossierUtilisateur->Dossier,
                                        module.DossierUtilisateur->Raison)
                   .what()
            << '\n';
    }
    if (!module.ADOConnection1.Connected()) {
        if (module.ErreurOuverture()) {
            throw *module.ErreurOuverture();
        }
        throw ErreurExecution(CheminBaseModes().string() + ": cannot open the mode store");
    }
    return ChargerModes(module);
}

// The stored mode titled `titre`; the first in the list's order when several
// share the title.
ModeComparaison ModeEnregistre(const std::string& titre, std::ostream& err) {
    for (ModeComparaison& mode : ModesEnregistres(err)) {
        if (mode.Intitule == titre) {
            return mode;
        }
    }
    throw ErreurExecution("--mode: no stored mode is titled '" + titre + "'");
}

void Ecrire(const std::string& chemin, const TableauFinal& final, bool silencieux,
            const std::function<ParcoursResultat()>& parcours, bool csvDiff,
            const OptionsHtml& html, std::ostream& err) {
    const std::string ext = Extension(chemin);
    if (ext == ".xls" || ext == ".xlsx") {
        const BilanExport bilan = ext == ".xls" ? EcrireTableauFinal(final, chemin)
                                                : EcrireTableauFinalXlsx(final, chemin);
        // Cells that could not be written make a workbook that says less than
        // the comparison found: a failure, and the file is not put in place.
        if (!bilan.remplissageInterrompu.empty()) {
            throw ErreurExecution(chemin + ": writing stopped: " + bilan.remplissageInterrompu);
        }
        if (bilan.cellulesEnEchec > 0) {
            throw ErreurExecution(chemin + ": " + std::to_string(bilan.cellulesEnEchec) +
                                  " cells could not be written");
        }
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
    } else if (ext == ".csv" && csvDiff) {
        EcrireFichierAtomique(chemin, [&](std::ostream& o) { EcrireCsvDiff(o, parcours()); });
    } else if (ext == ".csv") {
        EcrireFichierAtomique(chemin, [&](std::ostream& o) { EcrireCsv(o, final); });
    } else if (ext == ".html" || ext == ".htm") {
        EcrireFichierAtomique(chemin, [&](std::ostream& o) { EcrireHtml(o, final, html); });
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

// Every output can be written, checked before any work: a folder given as a
// file, a folder that is missing or refuses new files, or two outputs naming
// one file end the run before anything is read or written.
void VerifierSorties(const OptionsLigneCommande& o) {
    namespace fs = std::filesystem;
    std::vector<std::pair<const char*, fs::path>> sorties;
    for (const auto& [option, chemin] : {std::pair{"-o", &o.sortie}, {"--report", &o.rapport}}) {
        if (!chemin->empty()) {
            sorties.emplace_back(option, *chemin);
        }
    }
    std::vector<fs::path> vues;
    for (const auto& [option, chemin] : sorties) {
        const std::string nom = std::string(option) + ": " + chemin.string();
        std::error_code ec;
        if (fs::is_directory(chemin, ec)) {
            throw ErreurOptions(nom + ": is a folder, not a file");
        }
        const fs::path dossier = chemin.has_parent_path() ? chemin.parent_path() : fs::path(".");
        if (!fs::is_directory(dossier, ec)) {
            throw ErreurOptions(nom + ": no such folder " + dossier.string());
        }
        if (::access(dossier.c_str(), W_OK | X_OK) != 0) {
            throw ErreurOptions(nom + ": cannot write in the folder " + dossier.string());
        }
        const fs::path complet = fs::weakly_canonical(fs::absolute(chemin, ec), ec);
        for (const fs::path& vue : vues) {
            if (vue == complet) {
                throw ErreurOptions(nom + ": names the same file as another output");
            }
        }
        vues.push_back(complet);
    }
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
            for (const ModeComparaison& mode : ModesEnregistres(err)) {
                out << mode.Intitule << '\n';
            }
            return 0;
        }
        if (!o.sortie.empty() && !FormatConnu(o.sortie)) {
            throw ErreurOptions("-o: " + o.sortie +
                                ": unknown output format (use .xls, .xlsx, .json, .csv or .html)");
        }
        if (o.csvDiff && Extension(o.sortie) != ".csv") {
            throw ErreurOptions("--csv-format: only for a .csv output (-o FILE.csv)");
        }
        if (o.gitDiff && o.maitre.empty()) {
            out << "* Unmerged path " << o.cheminGit << '\n';
            return 0;
        }
        VerifierSorties(o);
        ModeComparaison mode = o.titreMode ? ModeEnregistre(*o.titreMode, err) : o.mode;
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
            SignalerCellulesLaissees(o.maitre, entree1, err);
            SignalerCellulesLaissees(o.amendement, entree2, err);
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
            AppliquerFiltre(mode.SortieTableau, final, bilan.colonnesIgnorees,
                            mode.AncienNumLigne == "Oui" ? 2 : 0);
        } catch (const ErreurOptionsComparaison& e) {
            throw ErreurExecution(MessageErreurOptions(e, o.maitre, o.amendement));
        } catch (const std::bad_alloc&) {
            throw ErreurExecution("comparing " + o.maitre + " with " + o.amendement +
                                  ": not enough memory");
        } catch (const std::exception& e) {
            throw ErreurExecution("comparing " + o.maitre + " with " + o.amendement + ": " +
                                  e.what());
        }
        const ResumeComparaison& d = bilan.resume;

        chrono.phase("compare");
        // The outputs go in place together once all are complete; a failure
        // of any leaves every target as it was.
        LotDeRemplacements sorties;
        // The text views read the final table with the old texts beside it.
        // The erased rows it leaves out show nothing in the ignored columns,
        // as the rows it holds show no verdict there.
        const int decalage = mode.AncienNumLigne == "Oui" ? 2 : 0;
        AppariementColonnes colonnesMontrees = bilan.colonnes;
        for (const int c : bilan.colonnesIgnorees) {
            colonnesMontrees.colonnes1[static_cast<std::size_t>(c - decalage)] = -1;
        }
        const auto parcours = [&] {
            return ParcoursResultat(final, decalage, t1, colonnesMontrees,
                                    LignesEffaceesCachees(bilan, mode.SortieTableau));
        };
        const bool vueTexte = o.format == "text" || o.gitDiff ||
                              (o.format.empty() && o.sortie.empty() && ::isatty(STDOUT_FILENO));
        if (!o.sortie.empty()) {
            const OptionsHtml html{&d, mode.AncienNumLigne == "Oui", bilan.parReferences,
                                   QLocale::system().language() == QLocale::French};
            Ecrire(o.sortie, final, o.silencieux, parcours, o.csvDiff, html, err);
            chrono.phase("write");
        }
        if (!o.silencieux && (vueTexte || o.sortie.empty())) {
            if (o.gitDiff) {
                out << "--- " << (o.maitre == "/dev/null" ? o.maitre : "a/" + o.cheminGit) << '\n'
                    << "+++ " << (o.amendement == "/dev/null" ? o.amendement : "b/" + o.cheminGit)
                    << '\n';
            }
            if (vueTexte) {
                EcrireVueTexte(
                    out, parcours(),
                    OptionsVueTexteSortie(o.couleur, o.contexte, ::isatty(STDOUT_FILENO)));
                chrono.phase("view");
            }
            out << "final table: " << final.rowCount() << " rows x " << final.columnCount()
                << " columns; " << d.cellulesAjoutees << " added, " << d.cellulesModifiees
                << " modified, " << d.cellulesEffacees << " erased\n";
        }
        if (!o.rapport.empty()) {
            EcrireFichierAtomique(o.rapport, [&](std::ostream& r) { EcrireRapport(r, bilan); });
        }
        sorties.Valider();
        return o.gitDiff || d.cellulesChangees() == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        err << "velmora-compare: " << e.what() << '\n';
        return 2;
    }
}

}  // namespace velmora
