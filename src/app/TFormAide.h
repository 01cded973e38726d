#pragma once

#include <QDialog>

#include <array>
#include "app/AppuisTouches.h"

#include "app/BoutonImage.h"
#include "app/Habillage.h"

class QFrame;
class QScrollArea;

namespace velmora {

class EtiquetteTexte;

// The user guide: a page of help texts in the stored language, scrolled in
// its panel, with a single close button, which Escape and Enter work too.
class TFormAide : public QDialog {
    Q_OBJECT

public:
    TFormAide();

    EtiquetteTexte* LbTitre = nullptr;
    QFrame* Panel1 = nullptr;
    // The page, taller than the panel, scrolled inside it.
    QScrollArea* Defilement = nullptr;
    QWidget* Contenu = nullptr;
    // LbTexte1 to LbTexte14 at indices 0 to 13, in the page.
    std::array<EtiquetteTexte*, 14> LbTexte{};
    EtiquetteTexte* Label6 = nullptr;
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
