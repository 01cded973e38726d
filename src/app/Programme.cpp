/*
 * Builds the program's data module and windows, owns each through a unique pointer, and publishes
 * a raw pointer to each in the shared registry returned by FenetresProgramme(), so other code can
 * reach them. The constructor first removes any update file left by an earlier run, then resets
 * the registry and fills it as each object is created, the data module first. The destructor
 * empties the registry before destroying anything, then destroys in the reverse order of creation.
 * Lancer shows the splash window, which the constructor must already have created.
 */
#include "app/Programme.h"

#include <QApplication>
#include <QStyleFactory>
#include <exception>

#include "app/Fenetres.h"
#include "app/Habillage.h"
#include "app/TFormAide.h"
#include "app/TFormGrisTransparent.h"
#include "app/TFormImagesLib.h"
#include "app/TFormMessageDialogInterne.h"
#include "app/TFormShowMessageInterne.h"
#include "app/TFrmApropos.h"
#include "app/TFrmSplash.h"
#include "import/TFormChoixFeuilleExcel.h"
#include "import/TFormMain.h"
#include "modes/TDataModule1.h"
#include "modes/TFormEnregistre.h"
#include "modes/TFormOptions.h"
#include "update/ManifesteMaj.h"
#include "update/TelechargementMaj.h"

namespace velmora {

// With quit-on-last-window-closed off, closing every window does not end the event loop. The
// Fusion style is applied only when the style factory can create it; otherwise the platform's
// default style stays.
void ConfigurerApplication() {
    QApplication::setApplicationName("Velmora");
    QApplication::setApplicationDisplayName("Velmora");
    if (QStyle* style = QStyleFactory::create("Fusion")) {
        QApplication::setStyle(style);
    }
    QApplication::setFont(PoliceSkin(11));
    QApplication::setQuitOnLastWindowClosed(false);
}

Programme::Programme() {
    // An update handed to the opener by an earlier run is not kept: a later
    // click downloads whatever is newer then.
    try {
        RetirerFichiersMiseAJour(FichierMiseAJour());
    } catch (const std::exception&) {
        // No data folder (no HOME): nothing can have been left there; the
        // mode store's check below reports the folder.
    }
    Fenetres& fenetres = FenetresProgramme();
    // Starts from an empty registry, so no pointer left by an earlier Programme remains while the
    // new objects are built.
    fenetres = Fenetres{};
    dataModule1_ = std::make_unique<TDataModule1>();
    fenetres.DataModule1 = dataModule1_.get();
    frmSplash_ = std::make_unique<TFrmSplash>();
    fenetres.FrmSplash = frmSplash_.get();
    formGrisTransparent_ = std::make_unique<TFormGrisTransparent>();
    fenetres.FormGrisTransparent = formGrisTransparent_.get();
    formShowMessageInterne_ = std::make_unique<TFormShowMessageInterne>();
    fenetres.FormShowMessageInterne = formShowMessageInterne_.get();
    formMain_ = std::make_unique<TFormMain>();
    fenetres.FormMain = formMain_.get();
    formOptions_ = std::make_unique<TFormOptions>();
    fenetres.FormOptions = formOptions_.get();
    formEnregistre_ = std::make_unique<TFormEnregistre>();
    fenetres.FormEnregistre = formEnregistre_.get();
    frmApropos_ = std::make_unique<TFrmApropos>();
    fenetres.FrmApropos = frmApropos_.get();
    formMessageDialogInterne_ = std::make_unique<TFormMessageDialogInterne>();
    fenetres.FormMessageDialogInterne = formMessageDialogInterne_.get();
    formChoixFeuilleExcel_ = std::make_unique<TFormChoixFeuilleExcel>();
    fenetres.FormChoixFeuilleExcel = formChoixFeuilleExcel_.get();
    formAide_ = std::make_unique<TFormAide>();
    fenetres.FormAide = formAide_.get();
    formImagesLib_ = std::make_unique<TFormImagesLib>();
    fenetres.FormImagesLib = formImagesLib_.get();
}

Programme::~Programme() {
    // Cleared before any reset, so while the windows below are destroyed, a lookup through the
    // registry finds null rather than a pointer to a destroyed window.
    FenetresProgramme() = Fenetres{};
    // Destroyed in the reverse order of creation, the data module last.
    formImagesLib_.reset();
    formAide_.reset();
    formChoixFeuilleExcel_.reset();
    formMessageDialogInterne_.reset();
    frmApropos_.reset();
    formEnregistre_.reset();
    formOptions_.reset();
    formMain_.reset();
    formShowMessageInterne_.reset();
    formGrisTransparent_.reset();
    frmSplash_.reset();
    dataModule1_.reset();
}

void Programme::Lancer() {
    frmSplash_->show();
}

}  // namespace velmora
