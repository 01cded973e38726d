#pragma once

#include <QDialog>
#include <QString>

#include "app/ControleImage.h"
#include "modes/OptionsComparaison.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace velmora {

// The small dialog of the options dialog that edits the comparison options
// of the mode it shows. Created for one editing; `Options` holds the options
// shown, and after a validation the options chosen. Options.AlignerLignes
// says whether the mode aligns rows (chosen in the options dialog, kept as
// it is here): only then can the row order be ignored.
class TFormOptionsComparaison : public QDialog {
    Q_OBJECT

public:
    // anglais: the stored language is "anglais".
    TFormOptionsComparaison(const OptionsComparaison& options, bool anglais);

    OptionsComparaison Options;

    QLabel* LbTitre = nullptr;
    QFrame* Panel2 = nullptr;
    QCheckBox* CbColonnesParEnTete = nullptr;
    QCheckBox* CbIgnorerCasse = nullptr;
    QCheckBox* CbIgnorerBlancs = nullptr;
    QCheckBox* CbTolerance = nullptr;
    QLineEdit* EdTolerance = nullptr;
    // A comma list of the columns left out of the comparison: table 1's
    // letters, or headers when columns are matched by header.
    QLabel* LbColonnesIgnorees = nullptr;
    QLineEdit* EdColonnesIgnorees = nullptr;
    // Enabled only for a mode that aligns rows.
    QCheckBox* CbIgnorerOrdre = nullptr;
    ControleImage* ImageAnnuler = nullptr;
    ControleImage* ImageClicAnnuler = nullptr;
    ControleImage* ImageValider = nullptr;
    ControleImage* ImageClicValider = nullptr;

    // Keeps the choices in Options and closes; a tolerance that is not a
    // non-negative number, or a list of ignored columns with an empty item
    // or (columns paired by position) an item that is not column letters,
    // is refused with a message and the dialog stays.
    void ImageValiderClick();
    void ImageAnnulerClick();

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool anglais_;
};

}  // namespace velmora
