// The import buttons of the main window and the import of a worksheet into
// one of its grids.
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QPlainTextEdit>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/Fenetres.h"
#include "app/MessagesProgrammeQt.h"
#include "app/TFormMessageDialogInterne.h"
#include "import/GrilleSaisie.h"
#include "import/ImporterFeuilleExcel.h"
#include "import/ModeleGrille.h"
#include "import/ReglagesRegionauxQt.h"
#include "import/TFormChoixFeuilleExcel.h"
#include "import/TFormMain.h"
#include "workbook/Classeur.h"
#include "workbook/ErreurClasseur.h"
#include "workbook/WorkbookReader.h"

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

// Parses the workbook on a worker thread while `traiterEvenements` keeps the
// window's events running, once at least and then every 10 ms, so that a
// large file never stops the window answering. The worker's exception, if
// any, is thrown here. When `traiterEvenements` throws, the worker is waited
// for before the exception leaves: nothing is left running past the import.
std::shared_ptr<const WorkbookData> LireClasseur(const std::string& chemin,
                                                 const std::function<void()>& traiterEvenements) {
    std::future<std::shared_ptr<const WorkbookData>> lecture =
        std::async(std::launch::async, [chemin] { return WorkbookReader::readFile(chemin); });
    do {
        traiterEvenements();
    } while (lecture.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready);
    return lecture.get();
}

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
    modele->DefinirTable(Table(1, 1));
    grille->Reinitialiser();
    importEnCours_ = true;
    NumFeuille = 1;

    std::optional<QString> erreur;
    // The cells are read into a table of their own and shown when the
    // import ends: the grid stays empty meanwhile, and the view never sees a
    // table changing under it while pending events are processed.
    Table table(1, 1);
    {
        CurseurOccupe curseur;
        OptionsImport options;
        options.cellulesFusionnees = CellulesFusionnees;
        options.langueCourante = LangueCourante.toStdString();
        options.reglages = reglagesDepuisLocale(QLocale::system());

        RappelsImport rappels;
        rappels.choisirFeuille =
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
        rappels.traiterEvenements = [this] { TraiterEvenementsImport(); };
        rappels.memoErreur = [this](const std::string& ligne) {
            MemoErreur->appendPlainText(QString::fromStdString(ligne));
        };

        try {
            const Classeur classeur(
                LireClasseur(nomFichier.toStdString(), rappels.traiterEvenements));
            const ResultatImport resultat =
                velmora::ImporterFeuilleExcel(table, classeur, options, rappels);
            NumFeuille = resultat.numFeuille;
        } catch (const ImportInterrompu&) {
            // The program ends below; nothing to report.
        } catch (const ErreurClasseur& e) {
            erreur =
                TexteMessage(messages::LectureImpossible, LangueCourante)
                    .arg(QString::fromStdString(e.fichier()), QString::fromStdString(e.probleme()));
        } catch (const std::bad_alloc&) {
            erreur =
                TexteMessage(messages::LectureImpossible, LangueCourante)
                    .arg(nomFichier, TexteMessage(messages::MemoireInsuffisante, LangueCourante));
        } catch (const std::exception& e) {
            erreur = TexteMessage(messages::LectureImpossible, LangueCourante)
                         .arg(nomFichier, QString::fromStdString(e.what()));
        }
    }

    modele->DefinirTable(std::move(table));
    grille->Reinitialiser();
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

void TFormMain::TraiterEvenementsImport() {
    QCoreApplication::processEvents();
    if (finDemandee_) {
        throw ImportInterrompu();
    }
}

}  // namespace velmora
