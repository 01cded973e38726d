// The import buttons of the main window and the import of a worksheet into
// one of its grids.
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>

#include "app/EtiquetteTexte.h"
#include "app/Fenetres.h"
#include "app/MessagesProgrammeQt.h"
#include "app/TFormMessageDialogInterne.h"
#include "import/GrilleSaisie.h"
#include "import/ImporterFeuilleExcel.h"
#include "import/ModeleGrille.h"
#include "import/ReglagesRegionauxQt.h"
#include "import/TFormChoixFeuilleExcel.h"
#include "import/TFormMain.h"
#include "workbook/ErreurClasseur.h"

namespace velmora {

namespace {

// Thrown from the processing of pending events when the program was asked
// to end during the import: the import unwinds, then the program ends.
struct ImportInterrompu : std::runtime_error {
    ImportInterrompu() : std::runtime_error("import interrompu") {}
};

// The busy cursor for the whole application while alive; `suspendre` shows
// the normal one for a while (the worksheet chooser).
class CurseurOccupe {
public:
    CurseurOccupe() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CurseurOccupe() {
        if (actif_) {
            QApplication::restoreOverrideCursor();
        }
    }
    CurseurOccupe(const CurseurOccupe&) = delete;
    CurseurOccupe& operator=(const CurseurOccupe&) = delete;
    void suspendre() {
        QApplication::restoreOverrideCursor();
        actif_ = false;
    }
    void reprendre() {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        actif_ = true;
    }

private:
    bool actif_ = true;
};

// Runs an import on a worker thread while the window's thread keeps its
// events running, at least once and then every 10 ms, so that neither the
// parse of a large workbook nor its rows stop the window answering. What
// needs the window (the worksheet chooser, MemoErreur) the worker hands to
// the window's thread through `executer`, which waits for it: every window
// call happens on the window's thread, in the order the import makes it.
class ImportEnArrierePlan {
public:
    // Runs `travail` on the worker and returns when it has ended; its
    // exception, if any, is thrown here. An exception of
    // `traiterEvenements` stops the worker at its next check (see
    // `verifierArret`) or hand-off, and is thrown once the worker has
    // ended: nothing is left running past the import.
    void lancer(const std::function<void()>& travail,
                const std::function<void()>& traiterEvenements) {
        std::future<void> fin = std::async(std::launch::async, [this, &travail] {
            const struct Fin {
                ImportEnArrierePlan& tache;
                ~Fin() {
                    const std::lock_guard verrou(tache.mutex_);
                    tache.fini_ = true;
                    tache.signal_.notify_all();
                }
            } signalerFin{*this};
            travail();
        });
        try {
            for (;;) {
                traiterEvenements();
                std::unique_lock verrou(mutex_);
                signal_.wait_for(verrou, std::chrono::milliseconds(10),
                                 [this] { return fini_ || demande_ != nullptr; });
                if (demande_ != nullptr) {
                    const std::function<void()>* demande = std::exchange(demande_, nullptr);
                    verrou.unlock();
                    std::exception_ptr erreur;
                    try {
                        (*demande)();
                    } catch (...) {
                        erreur = std::current_exception();
                    }
                    verrou.lock();
                    erreurDemande_ = erreur;
                    demandeFaite_ = true;
                    signal_.notify_all();
                } else if (fini_) {
                    break;
                }
            }
        } catch (...) {
            {
                const std::lock_guard verrou(mutex_);
                arret_ = true;
                signal_.notify_all();
            }
            // The worker's own end, an ImportInterrompu from the stop, is
            // the consequence of this exception, which is the one to report.
            fin.wait();
            throw;
        }
        fin.get();
    }

    // On the worker: runs `f` on the window's thread and returns once it has
    // run; its exception is thrown here. Throws ImportInterrompu when the
    // import is being stopped.
    void executer(const std::function<void()>& f) {
        std::unique_lock verrou(mutex_);
        if (arret_) {
            throw ImportInterrompu();
        }
        demande_ = &f;
        demandeFaite_ = false;
        signal_.notify_all();
        signal_.wait(verrou, [this] { return demandeFaite_ || arret_; });
        if (!demandeFaite_) {
            demande_ = nullptr;
            throw ImportInterrompu();
        }
        demandeFaite_ = false;
        if (erreurDemande_) {
            std::rethrow_exception(std::exchange(erreurDemande_, nullptr));
        }
    }

    // On the worker, between two rows: throws ImportInterrompu when the
    // import is being stopped.
    void verifierArret() {
        const std::lock_guard verrou(mutex_);
        if (arret_) {
            throw ImportInterrompu();
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable signal_;
    const std::function<void()>* demande_ = nullptr;
    bool demandeFaite_ = false;
    std::exception_ptr erreurDemande_;
    bool fini_ = false;
    bool arret_ = false;
};

}  // namespace

QStringList TFormMain::FiltresClasseurs(const QString& langue) {
    const bool anglais = langue == "anglais";
    return {
        anglais ? "Workbooks and tables (*.xls *.xlsx *.xlsm *.ods *.csv *.tsv *.txt)"
                : "Classeurs et tableaux (*.xls *.xlsx *.xlsm *.ods *.csv *.tsv *.txt)",
        "Fichiers Excel (*.xls)",
        anglais ? "Excel 2007 and later workbooks (*.xlsx *.xlsm)"
                : "Classeurs Excel 2007 et suivants (*.xlsx *.xlsm)",
        anglais ? "OpenDocument spreadsheets (*.ods)" : "Classeurs OpenDocument (*.ods)",
        // The "Unicode text" export of spreadsheets is a tab-separated .txt.
        anglais ? "Text tables (*.csv *.tsv *.txt)" : "Tableaux texte (*.csv *.tsv *.txt)",
    };
}

void TFormMain::ImageTableauExcel1Click() {
    ImporterDepuisBouton("StringGridExcel1");
}

void TFormMain::ImageTableauExcel2Click() {
    ImporterDepuisBouton("StringGridExcel2");
}

void TFormMain::ImporterDepuisBouton(const QString& nomGrille) {
    if (importEnCours_) {
        return;
    }
    if (TFormMessageDialogInterne* question = FenetresProgramme().FormMessageDialogInterne) {
        if (LangueCourante == "francais" || LangueCourante == "anglais") {
            question->LbAlert->setText(TexteMessage(messages::CellulesFusionnees, LangueCourante));
        }
        AfficherDialogue(question, 1);
        CellulesFusionnees = question->ReponseOui;
    }

    OpenDialogExcel->setNameFilters(FiltresClasseurs(LangueCourante));
    OpenDialogExcel->setResult(QDialog::Rejected);
    if (ExecuterDialogue) {
        ExecuterDialogue(OpenDialogExcel);
    } else {
        OpenDialogExcel->exec();
    }
    const QStringList fichiers = OpenDialogExcel->selectedFiles();
    if (OpenDialogExcel->result() != QDialog::Accepted || fichiers.isEmpty()) {
        return;
    }
    const QString fichier = fichiers.front();
    // Next time the dialog opens on this file.
    OpenDialogExcel->setDirectory(QFileInfo(fichier).absolutePath());
    OpenDialogExcel->selectFile(fichier);
    ImporterFeuilleExcel(nomGrille, fichier);
}

void TFormMain::ImporterFeuilleExcel(const QString& nomGrille, const QString& nomFichier) {
    auto* grille = findChild<GrilleSaisie*>(nomGrille);
    if (grille == nullptr || importEnCours_) {
        return;
    }
    ModeleGrille* modele = grille->modele();
    for (ControleImage* bouton : {ImageTableauExcel1, ImageTableauExcel2, ImageComparerExcel}) {
        bouton->setEnabled(false);
    }
    importEnCours_ = true;
    NumFeuille = 1;

    // The bar takes the place of the grid's title while the rows are read.
    EtiquetteTexte* titre = grille == StringGridExcel1 ? LbTitre1 : LbTitre2;
    ProgressBarImport->move(ProgressBarImport->x(), titre->y() + 4);
    titre->hide();
    ProgressBarImport->show();
    AfficherProgressionImport(0, -1);

    std::optional<QString> erreur;
    bool interrompu = false;
    // The cells are read into a table of their own, shown only once the
    // import has succeeded: meanwhile the grid keeps the table it had, which
    // a failure leaves in place, and the view never sees a table changing
    // under it while pending events are processed.
    Table table(1, 1);
    {
        CurseurOccupe curseur;
        OptionsImport options;
        options.cellulesFusionnees = CellulesFusionnees;
        options.langueCourante = LangueCourante.toStdString();
        options.reglages = reglagesDepuisLocale(QLocale::system());

        // The import runs on a worker; the chooser and the MemoErreur lines
        // are handed back to this thread.
        ImportEnArrierePlan tache;
        const auto choisirFeuille =
            [this, &curseur](const std::vector<std::string>& elements) -> std::optional<int> {
            TFormChoixFeuilleExcel* choix = FenetresProgramme().FormChoixFeuilleExcel;
            if (choix == nullptr) {
                return 0;
            }
            choix->CbChoixFeuille->clear();
            for (const std::string& element : elements) {
                choix->CbChoixFeuille->addItem(QString::fromStdString(element));
            }
            choix->CbChoixFeuille->setCurrentIndex(0);
            NumFeuille = 1;
            choix->ChoixValide = true;
            curseur.suspendre();
            AfficherDialogue(choix, 4);
            curseur.reprendre();
            if (finDemandee_) {
                throw ImportInterrompu();
            }
            if (!choix->ChoixValide) {
                return std::nullopt;
            }
            return NumFeuille - 1;
        };
        RappelsImport rappels;
        rappels.choisirFeuille = [&tache,
                                  &choisirFeuille](const std::vector<std::string>& elements) {
            std::optional<int> choix;
            tache.executer([&] { choix = choisirFeuille(elements); });
            return choix;
        };
        rappels.traiterEvenements = [&tache] { tache.verifierArret(); };
        // The bar moves by about a two-hundredth of the rows at a time: each
        // step waits for this thread, which would slow a large import if it
        // came every 100 rows.
        int lignesMontrees = -1;
        rappels.progression = [this, &tache, &lignesMontrees](int lues, int prevues) {
            const int pas = std::max(1, prevues / 200);
            if (lignesMontrees >= 0 && lues < prevues && lues - lignesMontrees < pas) {
                return;
            }
            lignesMontrees = lues;
            tache.executer([this, lues, prevues] { AfficherProgressionImport(lues, prevues); });
        };
        rappels.memoErreur = [this, &tache](const std::string& ligne) {
            tache.executer(
                [this, &ligne] { MemoErreur->appendPlainText(QString::fromStdString(ligne)); });
        };

        try {
            const std::string chemin = nomFichier.toStdString();
            ResultatImport resultat;
            tache.lancer(
                [&] { resultat = velmora::ImporterFeuilleExcel(table, chemin, options, rappels); },
                [this] { TraiterEvenementsImport(); });
            NumFeuille = resultat.numFeuille;
        } catch (const ImportInterrompu&) {
            // The program ends below; nothing to report, and nothing of the
            // sheet is shown, even when the worker had read it all.
            interrompu = true;
        } catch (const ErreurClasseur& e) {
            erreur = TexteMessage(messages::LectureImpossible, LangueCourante)
                         .arg(QString::fromStdString(e.fichier()),
                              QString::fromStdString(Formuler(e.cause(), LangueCourante == "anglais"
                                                                             ? Langue::Anglais
                                                                             : Langue::Francais)));
        } catch (const std::bad_alloc&) {
            erreur =
                TexteMessage(messages::LectureImpossible, LangueCourante)
                    .arg(nomFichier, TexteMessage(messages::MemoireInsuffisante, LangueCourante));
        } catch (const std::exception& e) {
            erreur = TexteMessage(messages::LectureImpossible, LangueCourante)
                         .arg(nomFichier, QString::fromStdString(e.what()));
        }
    }

    if (!erreur && !interrompu) {
        // A cancelled chooser empties the grid: `table` is then one empty
        // cell.
        modele->DefinirTable(std::move(table));
        grille->Reinitialiser();
    }
    ProgressBarImport->hide();
    titre->show();
    importEnCours_ = false;
    for (ControleImage* bouton : {ImageTableauExcel1, ImageTableauExcel2, ImageComparerExcel}) {
        bouton->setEnabled(true);
    }
    if (finDemandee_) {
        finDemandee_ = false;
        TerminerApplication();
        return;
    }
    if (erreur) {
        SignalerErreur(std::runtime_error(erreur->toStdString()));
    }
}

void TFormMain::AfficherProgressionImport(int lues, int prevues) {
    const bool anglais = LangueCourante == "anglais";
    if (prevues < 0) {
        // The workbook is being parsed: its row count is not known yet.
        ProgressBarImport->setRange(0, 0);
        ProgressBarImport->setFormat(anglais ? "Opening the workbook..."
                                             : "Ouverture du classeur...");
        return;
    }
    ProgressBarImport->setFormat(
        (anglais ? QString("%1 of %2 rows read") : QString("%1 lignes lues sur %2"))
            .arg(lues)
            .arg(prevues));
    // A maximum of 0 would turn the bar into a busy indicator.
    ProgressBarImport->setRange(0, std::max(prevues, 1));
    ProgressBarImport->setValue(std::min(lues, std::max(prevues, 1)));
}

void TFormMain::TraiterEvenementsImport() {
    QCoreApplication::processEvents();
    if (finDemandee_) {
        throw ImportInterrompu();
    }
}

}  // namespace velmora
