#pragma once

#include <QDialog>

#include "app/AppuisTouches.h"

#include "app/BoutonImage.h"
#include "app/Habillage.h"

class QLabel;

namespace velmora {

class EtiquetteTexte;

// Writes the version of this build to [Version] versionexe of Param.ini when the file
// holds another or none, so that the about window, which reads it there,
// shows the version running. Throws like EcrireParametre.
void InscrireVersionProgramme();

// The about window: the program's name, a line on what it does and its
// version read from [Version] versionexe of Param.ini when shown. Closes with
// its dark close button or Escape.
class TFrmApropos : public QDialog {
    Q_OBJECT

public:
    TFrmApropos();

    QLabel* LbTitre = nullptr;
    EtiquetteTexte* LbDescription = nullptr;
    QLabel* LlbVersionExe = nullptr;
    ControleImage* ImageFermer = nullptr;
    ControleImage* ImageClicFermer = nullptr;

    void ImageFermerClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // Escape and Enter act on the release of a press seen here.
    AppuisTouches appuis_;
    void FormShow();
};

}  // namespace velmora
