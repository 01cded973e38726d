#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "app/BoutonImage.h"
#include "app/Habillage.h"
#include "compare/ComparaisonOptions.h"
#include "compare/EnTetesTableauFinal.h"
#include "compare/Table.h"
#include "compare/TableauFinal.h"
#include "modes/ModeComparaison.h"

class QFrame;
class QLabel;
class QProgressBar;
class QTableView;
class QTimer;

namespace velmora {

class EtiquetteTexte;
class ModeleTableauFinal;

// The final-table window: created for one comparison, it runs it by itself
// 10 ms after it is shown, shows the tinted result with its legend and
// exports it on demand. Shown modally by its creator, which releases it once
// exec() has returned.
//
// Closing the window while the comparison runs abandons the comparison: the
// close is taken at once and the comparison stops at its next progress step,
// before exec() returns. Until the comparison has finished the save button
// says so in a message instead of exporting, and the close and save buttons
// do nothing while an export runs.
class TFormTableauFinal : public QDialog {
    Q_OBJECT

public:
    enum class Etat {
        Attente,      // shown, the comparison not started
        Comparaison,  // the comparison or its filter runs
        Terminee,     // the result is final (also when no mode was selected)
        Interrompue,  // closed before the comparison finished
        Echouee,      // the comparison failed: no result to show or save
    };

    // The inputs are read when the comparison starts; the two grids must
    // outlive the window and stay unchanged while it is open. `mode` is
    // nothing when no mode is selected: the window then compares nothing.
    TFormTableauFinal(const TableSource& grille1, const TableSource& grille2, int typeTri,
                      std::optional<ModeComparaison> mode);
    ~TFormTableauFinal() override;

    // "anglais" or another value (French), read from Param.ini when shown.
    QString LangueCourante;
    // Erased cells keep their old text; set by the creator before the show.
    bool AfficheSupprime = false;
    // How long the completion notice stays, in milliseconds.
    int DureeNotice = 1000;

    CadreFenetre Cadre;
    QFrame* Panel4 = nullptr;
    EtiquetteTexte* LbTitre = nullptr;
    EnTetesTableauFinal EnTetes;
    QTableView* StringGridExcelFinal = nullptr;
    ModeleTableauFinal* Modele = nullptr;
    QFrame* PanelLegende = nullptr;
    QLabel* LbLegende = nullptr;
    QFrame* ShapeDispo = nullptr;
    QFrame* ShapeIndispo = nullptr;
    QFrame* Shape1 = nullptr;
    QLabel* LbCellAjoutee = nullptr;
    QLabel* LbCellModifiee = nullptr;
    QLabel* LbCellSupprimee = nullptr;
    ControleImage* ImageFermer = nullptr;
    ControleImage* ImageClicFermer = nullptr;
    ControleImage* ImageEnregistrer = nullptr;
    ControleImage* ImageClicEnregistrer = nullptr;
    ControleImage* ImageEnregistrerSous = nullptr;
    ControleImage* ImageClicEnregistrerSous = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QTimer* TimerDepart = nullptr;
    // After the comparison: its counts, where the progress bar was.
    QLabel* LbResume = nullptr;
    // "N clés en double" / "N duplicate keys" beside the legend when a
    // comparison by reference found any; a click lists them.
    QLabel* LbClesEnDouble = nullptr;

    // What the comparison found besides the final table.
    const BilanComparaison& Bilan() const { return bilan_; }
    QString TexteResume() const;
    void LbClesEnDoubleClick();

    // The final table: StringGridExcelFinal's texts and CouleursCellules.
    const TableauFinal& Tableau() const { return tableau_; }
    Etat EtatComparaison() const { return etat_; }
    bool ExportEnCours() const { return exportEnCours_; }

    // Language, captions, progress bar colours, a repaint, then TimerDepart.
    void FormShow();
    // The driver: compares, filters and announces completion, once.
    void TimerDepartTimer();
    // The selected cell's full text becomes the grid's hint.
    void StringGridExcelFinalSelectCell(int colonne, int ligne);
    // Renumbers the header labels after a scroll.
    void StringGridExcelFinalTopLeftChanged();
    void ImageFermerClick();
    // Exports the final table to Temp_Result.xls in DossierExport().
    void ImageEnregistrerClick();
    // Asks where to save the final table and writes it in the format the
    // chosen extension names (.xls, .xlsx, .csv, .html).
    void ImageEnregistrerSousClick();

    // The save dialog of "Save as": given the proposed full path, returns
    // the chosen one, or an empty text when cancelled. Unset opens the
    // desktop's save-file dialog; tests replace it.
    std::function<QString(const QString& propose)> ChoisirFichier;

    // Every way of closing (the close button, Escape, a close command)
    // ends here.
    void done(int resultat) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    void CreerPanneau();
    void CreerLegende();
    void AppliquerLangue();
    void AfficherMessage(const QString& texte);
    // Whether the result may be saved now; says so when the comparison is
    // still running.
    bool PeutEnregistrer();
    // Drops the half-made table and says why the comparison failed.
    void EchecComparaison(const QString& cause);
    // Whether the window holds a computed result: a finished comparison of a
    // mode. Nothing else is ever saved.
    bool ResultatCalcule() const;
    // The title says there is no table to save and the save buttons are off
    // when there is no result; the usual title and buttons otherwise.
    void AppliquerEtatResultat();
    QString DemanderFichier(const QString& propose);
    // The summary and duplicate-key pieces (TFormTableauFinalBilan.cpp).
    void CreerBilan();
    void AfficherBilan();
    QString MessageOptions(const ErreurOptionsComparaison& e) const;
    static char SeparateurDecimal();

    const TableSource& grille1_;
    const TableSource& grille2_;
    int typeTri_;
    std::optional<ModeComparaison> mode_;
    TableauFinal tableau_;
    BilanComparaison bilan_;
    Etat etat_ = Etat::Attente;
    bool fermetureDemandee_ = false;
    bool exportEnCours_ = false;
};

}  // namespace velmora
