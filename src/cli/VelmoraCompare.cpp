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
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <QLocale>
#include <QString>
#include <QStringList>

#include "app/Emplacements.h"
#include "cli/AppariementFeuilles.h"
#include "cli/LectureCsv.h"
#include "cli/OptionsLigneCommande.h"
#include "cli/RapportComparaison.h"
#include "compare/AppariementParContenu.h"
#include "compare/ComparaisonOptions.h"
#include "compare/PiloteComparaison.h"
#include "compare/TableauFinal.h"
#include "import/ImporterFeuilleExcel.h"
#include "import/ReglagesRegionauxQt.h"
#include "modes/MagasinModes.h"
#include "modes/TDataModule1.h"
#include "report/CsvDiff.h"
#include "report/EcritureCsv.h"
#include "report/EcritureHtml.h"
#include "report/EcritureJson.h"
#include "report/FichierAtomique.h"
#include "report/ParcoursResultat.h"
#include "report/VueTexte.h"
#include "report/classeur/ExporterTableauFinal.h"
#include "workbook/ErreurClasseur.h"
#include "workbook/ExcelApplication.h"
#include "workbook/FichierEnMemoire.h"
#include "workbook/FichierVoisin.h"
#include "workbook/WorkbookReader.h"
#include "workbook/csv/CsvReader.h"
#include "workbook/xlsx/XlsxWriter.h"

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

// Whether every record is an empty line: a line holding "" is a row of one
// empty cell.
bool SansDonnees(const CsvRecords& records) {
    for (std::size_t r = 0; r < records.size(); ++r) {
        if (!records.emptyLine(r)) {
            return false;
        }
    }
    return true;
}

// One worksheet read by `importer` (from the file, or from a workbook
// already open) with the command line's import options.
Entree LireFeuille(const std::function<ResultatImport(Table&, const OptionsImport&,
                                                      const RappelsImport&)>& importer,
                   int feuille, const std::string& nomFeuille, const OptionsLigneCommande& o,
                   const ReglagesRegionaux& reglages) {
    Entree entree;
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
    const ResultatImport resultat = importer(entree.table, options, rappels);
    entree.cellulesLaissees = resultat.cellulesLaissees;
    entree.premiereLaissee = resultat.premiereLaissee;
    return entree;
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
        throw ErreurClasseur(chemin, Cause(CodeErreur::FichierVide));
    }
    if (WorkbookReader::detect(fichier->data(), fichier->size(), chemin) == FormatClasseur::Csv) {
        CsvRecords records = CsvReader::cut(std::move(fichier), chemin, o.csv);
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
                chemin, Cause(CodeErreur::TableTropGrande,
                              {std::to_string(records.size()), std::to_string(records.width),
                               std::to_string(kCellulesGrilleMax)}));
        }
        entree.table = TableDepuisCsv(std::move(records), chemin);
        return entree;
    }
    fichier.reset();
    return LireFeuille(
        [&](Table& grille, const OptionsImport& options, const RappelsImport& rappels) {
            return ImporterFeuilleExcel(grille, chemin, options, rappels);
        },
        feuille, nomFeuille, o, reglages);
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
    err << "velmora-compare: " << TexteVisible(chemin) << ": ";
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
    err << "velmora-compare: " << TexteVisible(chemin) << ": the windows' import rules leave out "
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

// The mode titled `titre`, or keyed N for "#N". Titles need not be unique:
// a title shared by several modes names none of them, and the message lists
// their keys to pick one with. "#N" looks at the keys first, then at the
// titles.
ModeComparaison ModeEnregistre(const std::string& titre, std::ostream& err) {
    std::vector<ModeComparaison> modes = ModesEnregistres(err);
    if (titre.size() > 1 && titre[0] == '#') {
        for (ModeComparaison& mode : modes) {
            if (mode.RefComparaison == titre.substr(1)) {
                return mode;
            }
        }
    }
    std::vector<ModeComparaison*> trouves;
    for (ModeComparaison& mode : modes) {
        if (mode.Intitule == titre) {
            trouves.push_back(&mode);
        }
    }
    if (trouves.size() > 1) {
        std::string cles;
        for (const ModeComparaison* mode : trouves) {
            cles += (cles.empty() ? "#" : ", #") + mode->RefComparaison;
        }
        throw ErreurExecution("--mode: " + std::to_string(trouves.size()) +
                              " stored modes are titled '" + titre + "': " + cles +
                              " (choose one with --mode '#KEY')");
    }
    if (trouves.empty()) {
        throw ErreurExecution(
            "--mode: no stored mode is titled '" + titre + "'" +
            (!titre.empty() && titre[0] == '#' ? " or keyed '" + titre + "'" : std::string()));
    }
    return *trouves.front();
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
            err << "velmora-compare: " << TexteVisible(chemin) << ": " << message << '\n';
        }
    } else if (ext == ".json") {
        EcrireFichierAtomique(chemin, [&](std::ostream& o) { EcrireJson(o, final); });
    } else if (ext == ".csv") {
        std::size_t remplaces = 0;
        EcrireFichierAtomique(chemin, [&](std::ostream& o) {
            remplaces = csvDiff ? EcrireCsvDiff(o, parcours()) : EcrireCsv(o, final);
        });
        if (remplaces > 0 && !silencieux) {
            err << "velmora-compare: " << TexteVisible(chemin) << ": "
                << AvecSeparateurs(static_cast<long long>(remplaces))
                << (remplaces == 1 ? " NUL character" : " NUL characters")
                << " written as U+FFFD (a text file cannot hold it)\n";
        }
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
// file, a folder that is missing or refuses new files, two outputs naming
// one file, or an output that is one of the inputs (whatever the path, the
// links or the hard links that lead to it) end the run before anything is
// read or written. A pipe or a device is written into, and needs no folder.
void VerifierSorties(const OptionsLigneCommande& o) {
    namespace fs = std::filesystem;
    std::vector<std::pair<const char*, fs::path>> sorties;
    for (const auto& [option, chemin] : {std::pair{"-o", &o.sortie}, {"--report", &o.rapport}}) {
        if (!chemin->empty()) {
            sorties.emplace_back(option, *chemin);
        }
    }
    const auto memeFichier = [](const struct stat& a, const struct stat& b) {
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    };
    std::vector<fs::path> vues;
    std::vector<struct stat> fichiersVus;
    for (const auto& [option, chemin] : sorties) {
        const std::string nom = std::string(option) + ": " + chemin.string();
        std::error_code ec;
        struct stat etat {};
        const bool existe = ::stat(chemin.c_str(), &etat) == 0;
        if (existe && S_ISDIR(etat.st_mode)) {
            throw ErreurOptions(nom + ": is a folder, not a file");
        }
        if (existe && !S_ISREG(etat.st_mode)) {
            continue;
        }
        if (existe) {
            for (const auto& [role, entree] :
                 {std::pair{"MASTER", &o.maitre}, {"AMENDMENT", &o.amendement}}) {
                struct stat etatEntree {};
                if (!entree->empty() && ::stat(entree->c_str(), &etatEntree) == 0 &&
                    memeFichier(etat, etatEntree)) {
                    throw ErreurOptions(nom + ": is the input " + role + " (" + *entree +
                                        "), which an output never replaces");
                }
            }
            for (const struct stat& vu : fichiersVus) {
                if (memeFichier(etat, vu)) {
                    throw ErreurOptions(nom + ": names the same file as another output");
                }
            }
            fichiersVus.push_back(etat);
        }
        // A link is followed: the file it leads to is replaced in its folder.
        const fs::path reel = existe ? fs::canonical(chemin, ec) : chemin;
        const fs::path dossier = reel.has_parent_path() ? reel.parent_path() : fs::path(".");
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

// One comparison of two tables: the inputs read, the final table (which
// refers to their cells, so the whole stays where it was made) and its
// counts. With --all-sheets, the worksheets' names.
struct Comparaison {
    std::string feuille1;
    std::string feuille2;
    // With --all-sheets, the worksheets' 0-based places; none for a side
    // that has no such worksheet (a name may be empty).
    std::optional<int> place1;
    std::optional<int> place2;
    Entree entree1;
    Entree entree2;
    TableauFinal final{TableauFinal::Textes::Vues};
    BilanComparaison bilan;
    std::string clesRepetees;  // the warning about repeated keys, if any

    // The columns the text views show old texts in: the erased rows the
    // final table leaves out show nothing in the ignored columns, as the
    // rows it holds show no verdict there. Made with the final table.
    AppariementColonnes colonnesMontrees;

    // The text views read the final table with the old texts beside it (the
    // walk refers to colonnesMontrees, which lives as long as this).
    ParcoursResultat parcours(const ModeComparaison& mode) const {
        return ParcoursResultat(final, mode.AncienNumLigne == "Oui" ? 2 : 0, entree1.table,
                                colonnesMontrees, LignesEffaceesCachees(bilan, mode.SortieTableau));
    }
};

// A worksheet's name where a name is needed: an empty one is named by its
// 1-based place.
std::string NomFeuille(const std::string& nom, int place) {
    return nom.empty() ? "Sheet " + std::to_string(place + 1) : nom;
}

// A worksheet's name as printed: quoted, safe for a terminal, its place
// beside it when it is empty.
std::string FeuilleMontree(const std::string& nom, int place) {
    return '"' + TexteVisible(nom) + '"' +
           (nom.empty() ? " (" + NomFeuille(nom, place) + ")" : std::string());
}

void SignalerEntrees(const OptionsLigneCommande& o, const Entree& entree1, const Entree& entree2,
                     std::ostream& err) {
    if (o.silencieux) {
        return;
    }
    for (const Entree* e : {&entree1, &entree2}) {
        err << (e->avertissement.empty()
                    ? ""
                    : "velmora-compare: " + TexteVisible(e->avertissement) + "\n");
    }
    SignalerCellulesEnErreur(o.maitre, entree1, err);
    SignalerCellulesEnErreur(o.amendement, entree2, err);
    SignalerCellulesLaissees(o.maitre, entree1, err);
    SignalerCellulesLaissees(o.amendement, entree2, err);
}

// Compares c.entree1 with c.entree2 (their whole tables unless ranges are
// given) into c.final and c.bilan; the differences are counted on the whole
// final table, before the mode's filter keeps some of its rows.
void Comparer(Comparaison& c, const OptionsLigneCommande& o, const ModeComparaison& mode) {
    Table& t1 = c.entree1.table;
    Table& t2 = c.entree2.table;
    const int typeTri = (o.plage1 || o.plage2) ? 1 : 0;
    t1.setSelection(o.plage1.value_or(Selection{0, 0, t1.columnCount() - 1, t1.rowCount() - 1}));
    t2.setSelection(o.plage2.value_or(Selection{0, 0, t2.columnCount() - 1, t2.rowCount() - 1}));
    ModeComparaison sansFiltre = mode;
    sansFiltre.SortieTableau = "Complet";
    BarreProgression barre;
    const std::string separateur = reglagesDepuisLocale(QLocale::system()).separateurDecimal;
    const std::string nom1 =
        c.place1 ? o.maitre + " [" + NomFeuille(c.feuille1, *c.place1) + "]" : o.maitre;
    const std::string nom2 =
        c.place2 ? o.amendement + " [" + NomFeuille(c.feuille2, *c.place2) + "]" : o.amendement;
    try {
        // By key, the repeated keys are looked for so that a warning can
        // name one (a pass over the keys of both tables).
        ComparerAvecOptions(sansFiltre, t1, t2, typeTri, o.afficheSupprime,
                            separateur.size() == 1 ? separateur[0] : '.', c.final, barre, c.bilan,
                            !o.rapport.empty() || !o.silencieux);
        if (!o.silencieux) {
            c.clesRepetees = AvertissementClesRepetees(c.bilan, nom1, nom2);
        }
        // The row-number columns come first in the final table.
        const int decalage = mode.AncienNumLigne == "Oui" ? 2 : 0;
        AppliquerFiltre(mode.SortieTableau, c.final, c.bilan.colonnesIgnorees, decalage);
        c.colonnesMontrees = c.bilan.colonnes;
        for (const int colonne : c.bilan.colonnesIgnorees) {
            c.colonnesMontrees.colonnes1[static_cast<std::size_t>(colonne - decalage)] = -1;
        }
    } catch (const ErreurOptionsComparaison& e) {
        throw ErreurExecution(MessageErreurOptions(
            e, nom1, nom2, o.titreMode ? "--mode '" + *o.titreMode + "'" : "--keys"));
    } catch (const std::bad_alloc&) {
        throw ErreurExecution("comparing " + nom1 + " with " + nom2 + ": not enough memory");
    } catch (const std::exception& e) {
        throw ErreurExecution("comparing " + nom1 + " with " + nom2 + ": " + e.what());
    }
}

// One line when the columns were paired by content, or left by position
// because the scopes are too wide for it; with --all-sheets it names the
// worksheet.
void SignalerColonnes(const OptionsLigneCommande& o, const Comparaison& c, std::ostream& err) {
    if (o.silencieux || !(c.bilan.colonnesParContenu || c.bilan.colonnesTropLarges)) {
        return;
    }
    err << "velmora-compare: ";
    if (o.toutesFeuilles) {
        err << "worksheet "
            << (c.place1 ? FeuilleMontree(c.feuille1, *c.place1)
                         : FeuilleMontree(c.feuille2, c.place2.value_or(0)))
            << ": ";
    }
    if (c.bilan.colonnesParContenu) {
        err << MessageColonnesParContenu(c.bilan.colonnes) << '\n';
        return;
    }
    const AppariementColonnes& a = c.bilan.colonnes;
    const auto largeur1 = std::count_if(a.colonnes1.begin(), a.colonnes1.end(),
                                        [](int colonne) { return colonne >= 0; });
    err << "columns paired by position: MASTER has " << largeur1 << " columns and AMENDMENT "
        << a.largeur2 << ", more than the " << kColonnesParContenuMax
        << " that can be paired by content\n";
}

bool VueTexteDemandee(const OptionsLigneCommande& o) {
    return o.format == "text" || o.gitDiff ||
           (o.format.empty() && o.sortie.empty() && ::isatty(STDOUT_FILENO));
}

void EnTetesGit(const OptionsLigneCommande& o, std::ostream& out) {
    if (o.gitDiff) {
        const std::string chemin = TexteVisible(o.cheminGit);
        out << "--- " << (o.maitre == "/dev/null" ? o.maitre : "a/" + chemin) << '\n'
            << "+++ " << (o.amendement == "/dev/null" ? o.amendement : "b/" + chemin) << '\n';
    }
}

// ", N moved" when rows were aligned with their order counting.
void Deplacees(std::ostream& out, const ResumeComparaison& d) {
    if (d.deplaceesComptees) {
        out << ", " << d.lignesDeplacees << " moved";
    }
}

void Resume(std::ostream& out, const TableauFinal& final, const ResumeComparaison& d) {
    out << "final table: " << final.rowCount() << " rows x " << final.columnCount() << " columns; "
        << d.cellulesAjoutees << " added, " << d.cellulesModifiees << " modified, "
        << d.cellulesEffacees << " erased";
    Deplacees(out, d);
    out << '\n';
}

// Two tables: MASTER's and AMENDMENT's chosen worksheets.
int ComparerTables(const OptionsLigneCommande& o, const ModeComparaison& mode, std::ostream& out,
                   std::ostream& err) {
    Chronometre chrono(err);
    Comparaison c;
    std::tie(c.entree1, c.entree2) = LireEntrees(o);
    chrono.phase("read");
    SignalerEntrees(o, c.entree1, c.entree2, err);
    Comparer(c, o, mode);
    err << (c.clesRepetees.empty() ? "" : "velmora-compare: " + c.clesRepetees + "\n");
    SignalerColonnes(o, c, err);
    const ResumeComparaison& d = c.bilan.resume;
    chrono.phase("compare");
    // The outputs go in place together once all are complete; a failure
    // of any leaves every target as it was.
    LotDeRemplacements sorties;
    const auto parcours = [&] { return c.parcours(mode); };
    const bool vueTexte = VueTexteDemandee(o);
    if (!o.sortie.empty()) {
        const OptionsHtml html{&d, mode.AncienNumLigne == "Oui", c.bilan.parReferences,
                               QLocale::system().language() == QLocale::French};
        Ecrire(o.sortie, c.final, o.silencieux, parcours, o.csvDiff, html, err);
        chrono.phase("write");
    }
    if (!o.rapport.empty()) {
        EcrireFichierAtomique(o.rapport, [&](std::ostream& r) { EcrireRapport(r, c.bilan); });
    }
    // In place before the view: a reader that stops reading it early (a
    // pager, head) leaves the files complete.
    sorties.Valider();
    if (!o.silencieux && (vueTexte || o.sortie.empty())) {
        EnTetesGit(o, out);
        if (vueTexte) {
            EcrireVueTexte(out, parcours(),
                           OptionsVueTexteSortie(o.couleur, o.contexte, ::isatty(STDOUT_FILENO)));
            chrono.phase("view");
        }
        Resume(out, c.final, d);
    }
    return o.gitDiff || !d.differences() ? 0 : 1;
}

// An input of --all-sheets: a workbook read once, whose worksheets are then
// imported one after the other; a CSV table, which is one worksheet named
// after its file; or git's /dev/null, which has none.
struct ClasseurEntree {
    std::string chemin;
    std::vector<std::string> noms;
    bool csv = false;
    std::unique_ptr<ExcelApplication> application;
    const Classeur* classeur = nullptr;
};

ClasseurEntree OuvrirClasseur(const std::string& chemin) {
    ClasseurEntree c;
    c.chemin = chemin;
    if (chemin == "/dev/null") {
        return c;
    }
    if (!std::filesystem::exists(chemin)) {
        throw ErreurExecution(chemin + ": no such file");
    }
    {
        const FichierEnMemoire fichier(chemin);
        c.csv =
            (fichier.size() == 0 && NomDeTableTexte(chemin)) ||
            WorkbookReader::detect(fichier.data(), fichier.size(), chemin) == FormatClasseur::Csv;
    }
    if (c.csv) {
        c.noms = {std::filesystem::path(chemin).filename().string()};
        return c;
    }
    try {
        c.application = std::make_unique<ExcelApplication>();
        c.classeur = &c.application->Workbooks().Open(chemin);
    } catch (const std::bad_alloc&) {
        throw ErreurExecution(chemin + ": not enough memory to read it");
    }
    for (int n = 1; n <= c.classeur->WorkSheetsCount(); ++n) {
        c.noms.push_back(c.classeur->WorkSheets(n).Name());
    }
    return c;
}

// Worksheet `feuille` (0-based) of an input, or an empty table for none.
Entree LireFeuilleDe(const ClasseurEntree& c, std::optional<int> feuille,
                     const OptionsLigneCommande& o, const ReglagesRegionaux& reglages) {
    if (!feuille) {
        Entree vide;
        vide.table = Table(0, 0);
        return vide;
    }
    if (c.csv) {
        return LireEntreeNommee(c.chemin, 1, "", "--all-sheets", o, reglages);
    }
    try {
        return LireFeuille(
            [&](Table& grille, const OptionsImport& options, const RappelsImport& rappels) {
                return ImporterFeuilleExcel(grille, *c.classeur, options, rappels);
            },
            *feuille + 1, "", o, reglages);
    } catch (const std::bad_alloc&) {
        throw ErreurExecution(c.chemin + ": not enough memory to read it");
    }
}

// Worksheet names for the .xlsx output: MASTER's (an empty one named by its
// place, `places`), with the characters the format refuses as "_" and those
// XML cannot carry as in cells (NUL as U+FFFD, the others as _xHHHH_), cut
// to 31 characters (never inside one), and made unique, letter case
// ignored, by a number in brackets.
std::vector<std::string> NomsFeuillesXlsx(const std::vector<FeuilleResultat>& feuilles,
                                          const std::vector<int>& places) {
    std::vector<std::string> noms;
    QStringList plies;
    const auto couper = [](const QString& nom, int unites) {
        QString court = nom.left(unites);
        if (!court.isEmpty() && court.back().isHighSurrogate()) {
            court.chop(1);
        }
        return court;
    };
    for (std::size_t i = 0; i < feuilles.size(); ++i) {
        QString nom;
        for (const QChar c : QString::fromStdString(NomFeuille(feuilles[i].maitre, places[i]))) {
            const char16_t u = c.unicode();
            if (u < 0x80 && XlsxWriter::kForbiddenInSheetNames.find(static_cast<char>(u)) !=
                                std::string_view::npos) {
                nom += u'_';
            } else if (u == 0) {
                nom += QChar(0xFFFD);
            } else if (u < 0x20 || u == 0xFFFE || u == 0xFFFF) {
                nom += QString::asprintf("_x%04X_", static_cast<unsigned>(u));
            } else {
                nom += c;
            }
        }
        QString essai = couper(nom, 31);
        for (int n = 2; plies.contains(essai.toCaseFolded()); ++n) {
            const QString suffixe = QStringLiteral(" (%1)").arg(n);
            essai = couper(nom, 31 - static_cast<int>(suffixe.size())) + suffixe;
        }
        plies.push_back(essai.toCaseFolded());
        noms.push_back(essai.toStdString());
    }
    return noms;
}

// The outputs of --all-sheets: one worksheet, or one member of "sheets",
// for each pair of worksheets compared.
void EcrireClasseurs(const std::string& chemin, const std::vector<FeuilleResultat>& feuilles,
                     const std::vector<int>& places, const AppariementFeuilles& appariement,
                     const std::vector<std::string>& noms1, const std::vector<std::string>& noms2,
                     const ModeComparaison& mode, bool silencieux, std::ostream& err) {
    const std::string ext = Extension(chemin);
    if (ext == ".xlsx") {
        if (feuilles.empty()) {
            throw ErreurExecution(chemin + ": no worksheet was compared, so none can be written");
        }
        std::vector<FeuilleExport> exportees;
        const std::vector<std::string> noms = NomsFeuillesXlsx(feuilles, places);
        for (std::size_t i = 0; i < feuilles.size(); ++i) {
            exportees.push_back(FeuilleExport{noms[i], feuilles[i].final});
        }
        const BilanExport bilan = EcrireTableauxFinalsXlsx(exportees, chemin);
        if (!bilan.complet() && !silencieux) {
            std::string message = MessageExportTermine(bilan, "anglais");
            std::replace_if(
                message.begin(), message.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
            err << "velmora-compare: " << TexteVisible(chemin) << ": " << message << '\n';
        }
    } else if (ext == ".json") {
        EcrireFichierAtomique(chemin, [&](std::ostream& out) {
            out << "{\"sheets\": [";
            for (std::size_t i = 0; i < feuilles.size(); ++i) {
                out << (i ? ",\n" : "\n") << "{\"master\": ";
                EcrireChaineRapport(out, feuilles[i].maitre);
                out << ", \"amendment\": ";
                EcrireChaineRapport(out, feuilles[i].amendement);
                out << ", ";
                EcrireMembresJson(out, *feuilles[i].final);
                out << '}';
            }
            out << ']';
            EcrireFeuillesSeules(out, appariement, noms1, noms2);
            out << "}\n";
        });
    } else if (ext == ".html" || ext == ".htm") {
        EcrireFichierAtomique(chemin, [&](std::ostream& out) {
            std::vector<SectionHtml> sections;
            for (const FeuilleResultat& f : feuilles) {
                const OptionsHtml html{&f.bilan->resume, mode.AncienNumLigne == "Oui",
                                       f.bilan->parReferences,
                                       QLocale::system().language() == QLocale::French};
                sections.push_back(SectionHtml{f.maitre, f.amendement, f.final, html});
            }
            EcrireHtmlClasseurs(out, sections, FeuillesSeules(appariement, noms1, true),
                                FeuillesSeules(appariement, noms2, false),
                                QLocale::system().language() == QLocale::French);
        });
    } else {
        throw ErreurExecution(chemin + ": --all-sheets writes .xlsx, .json or .html");
    }
}

// Every worksheet of MASTER with the worksheet of AMENDMENT of the same
// name, letter case ignored, then the others by place; a worksheet only one
// workbook has is compared with an empty table, so that its cells count as
// erased or added.
int ComparerClasseurs(const OptionsLigneCommande& o, const ModeComparaison& mode, std::ostream& out,
                      std::ostream& err) {
    // Each workbook is read once, both at the same time.
    auto ouverture2 = std::async(std::launch::async, [&o] { return OuvrirClasseur(o.amendement); });
    std::exception_ptr erreur1;
    ClasseurEntree classeur1;
    try {
        classeur1 = OuvrirClasseur(o.maitre);
    } catch (...) {
        erreur1 = std::current_exception();
    }
    ClasseurEntree classeur2 = ouverture2.get();
    if (erreur1) {
        std::rethrow_exception(erreur1);
    }
    const std::vector<std::string>& noms1 = classeur1.noms;
    const std::vector<std::string>& noms2 = classeur2.noms;
    const AppariementFeuilles appariement = ApparierFeuilles(noms1, noms2);
    const ReglagesRegionaux reglages = reglagesDepuisLocale(QLocale::system());
    std::vector<std::unique_ptr<Comparaison>> comparaisons;
    ResumeComparaison total;
    for (const auto& [f1, f2] : appariement.paires) {
        auto c = std::make_unique<Comparaison>();
        c->place1 = f1;
        c->place2 = f2;
        c->feuille1 = f1 ? noms1[static_cast<std::size_t>(*f1)] : "";
        c->feuille2 = f2 ? noms2[static_cast<std::size_t>(*f2)] : "";
        auto amendement = std::async(
            std::launch::async, [&, f2 = f2] { return LireFeuilleDe(classeur2, f2, o, reglages); });
        std::exception_ptr erreur;
        try {
            c->entree1 = LireFeuilleDe(classeur1, f1, o, reglages);
        } catch (...) {
            erreur = std::current_exception();
        }
        Entree e2 = amendement.get();
        if (erreur) {
            std::rethrow_exception(erreur);
        }
        c->entree2 = std::move(e2);
        SignalerEntrees(o, c->entree1, c->entree2, err);
        Comparer(*c, o, mode);
        err << (c->clesRepetees.empty() ? "" : "velmora-compare: " + c->clesRepetees + "\n");
        SignalerColonnes(o, *c, err);
        total.cellulesAjoutees += c->bilan.resume.cellulesAjoutees;
        total.cellulesModifiees += c->bilan.resume.cellulesModifiees;
        total.cellulesEffacees += c->bilan.resume.cellulesEffacees;
        total.lignesDeplacees += c->bilan.resume.lignesDeplacees;
        total.deplaceesComptees = total.deplaceesComptees || c->bilan.resume.deplaceesComptees;
        comparaisons.push_back(std::move(c));
    }
    LotDeRemplacements sorties;
    std::vector<FeuilleResultat> feuilles;
    std::vector<int> places;  // in MASTER, of each of `feuilles`
    for (const auto& c : comparaisons) {
        if (c->place1 && c->place2) {
            feuilles.push_back(FeuilleResultat{c->feuille1, c->feuille2, &c->final, &c->bilan});
            places.push_back(*c->place1);
        }
    }
    if (!o.sortie.empty()) {
        EcrireClasseurs(o.sortie, feuilles, places, appariement, noms1, noms2, mode, o.silencieux,
                        err);
    }
    if (!o.rapport.empty()) {
        EcrireFichierAtomique(o.rapport, [&](std::ostream& r) {
            EcrireRapportClasseurs(r, feuilles, appariement, noms1, noms2);
        });
    }
    // In place before the view: a reader that stops reading it early (a
    // pager, head) leaves the files complete.
    sorties.Valider();
    const bool vueTexte = VueTexteDemandee(o);
    if (!o.silencieux && (vueTexte || o.sortie.empty())) {
        EnTetesGit(o, out);
        for (const auto& c : comparaisons) {
            if (!c->place1 || !c->place2) {
                const bool maitre = !c->place2;
                out << "== worksheet "
                    << (maitre ? FeuilleMontree(c->feuille1, *c->place1)
                               : FeuilleMontree(c->feuille2, *c->place2))
                    << ": only in " << (maitre ? "MASTER" : "AMENDMENT") << "; ";
            } else {
                out << "== worksheet " << FeuilleMontree(c->feuille1, *c->place1);
                if (c->feuille2 != c->feuille1) {
                    out << " with " << FeuilleMontree(c->feuille2, *c->place2);
                }
                out << '\n';
                if (vueTexte) {
                    EcrireVueTexte(
                        out, c->parcours(mode),
                        OptionsVueTexteSortie(o.couleur, o.contexte, ::isatty(STDOUT_FILENO)));
                }
            }
            Resume(out, c->final, c->bilan.resume);
        }
        out << "all worksheets: " << appariement.comparees() << " compared ("
            << appariement.seulement1 << " only in MASTER, " << appariement.seulement2
            << " only in AMENDMENT); " << total.cellulesAjoutees << " added, "
            << total.cellulesModifiees << " modified, " << total.cellulesEffacees << " erased";
        Deplacees(out, total);
        out << '\n';
    }
    const bool differences =
        total.differences() || appariement.seulement1 + appariement.seulement2 != 0;
    return o.gitDiff || !differences ? 0 : 1;
}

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
                if (o.listerCles) {
                    out << '#' << mode.RefComparaison << '\t';
                }
                out << TexteVisible(mode.Intitule) << '\n';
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
        if (o.toutesFeuilles && (Extension(o.sortie) == ".csv" || Extension(o.sortie) == ".xls")) {
            throw ErreurOptions("--all-sheets: -o " + o.sortie +
                                ": a .csv or .xls output holds one table (use .xlsx, .json or "
                                ".html)");
        }
        if (o.toutesFeuilles && o.importFenetres) {
            throw ErreurOptions(
                "--all-sheets: cannot be combined with --import windows (the windows import "
                "one of the first ten worksheets)");
        }
        if (o.gitDiff && o.maitre.empty()) {
            out << "* Unmerged path " << o.cheminGit << '\n';
            return 0;
        }
        VerifierSorties(o);
        ModeComparaison mode = o.titreMode ? ModeEnregistre(*o.titreMode, err) : o.mode;
        AppliquerOptionsDonnees(o, mode.Options);
        if (o.ordreIgnore && !(mode.EntreeTableau == "Identique" && mode.Options.AlignerLignes)) {
            throw ErreurOptions("--ignore-order: the mode '" + mode.Intitule +
                                "' does not align rows, so they have no order to ignore");
        }
        return o.toutesFeuilles ? ComparerClasseurs(o, mode, out, err)
                                : ComparerTables(o, mode, out, err);
    } catch (const std::exception& e) {
        // Names of files and worksheets in it cannot move the cursor either.
        err << "velmora-compare: " << TexteVisible(e.what()) << '\n';
        return 2;
    }
}

}  // namespace velmora
