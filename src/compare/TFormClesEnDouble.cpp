/*
 * Shows a modal list of the duplicate keys that a comparison by reference found, with one entry
 * for each key and table 1's keys before table 2's, in the language the caller chooses. Each entry
 * is built by Ligne. The close button accepts the dialog; its images are replaced by the chosen
 * language's images when the image library window exists. Escape does nothing on its press and
 * rejects the dialog on its release.
 */
#include "compare/TFormClesEnDouble.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

#include "app/BoutonImage.h"
#include "app/Fenetres.h"
#include "app/Habillage.h"
#include "app/TFormImagesLib.h"

namespace velmora {

namespace {

// This one size is used for the window, its frame and every placement below.
constexpr int kLargeur = 440;
constexpr int kHauteur = 330;

}  // namespace

QString TFormClesEnDouble::Ligne(int tableau, const CleEnDouble& cle, bool anglais) {
    QStringList lignes;
    // Row numbers are joined in stored order: rows {3, 9} give "lignes 3, 9".
    for (int ligne : cle.lignes) {
        lignes << QString::number(ligne);
    }
    // The key's bytes are decoded as UTF-8 with their explicit length, so the key needs no
    // terminating zero.
    const QString texte = QString::fromUtf8(cle.cle.data(), static_cast<qsizetype>(cle.cle.size()));
    return anglais ? QString("Table %1 — '%2': rows %3").arg(tableau).arg(texte, lignes.join(", "))
                   : QString::fromUtf8("Tableau %1 — « %2 » : lignes %3")
                         .arg(tableau)
                         .arg(texte, lignes.join(", "));
}

TFormClesEnDouble::TFormClesEnDouble(const std::vector<CleEnDouble>& doublons1,
                                     const std::vector<CleEnDouble>& doublons2, bool anglais)
    : QDialog(nullptr) {
    setObjectName("FormClesEnDouble");
    PreparerFenetre(this, kLargeur, kHauteur, kCouleurDialogue);
    setModal(true);
    setFont(PoliceSkin(11));
    AjouterCadre(this, kLargeur, kHauteur);

    LbTitre = new QLabel(QString::fromUtf8(anglais ? "DUPLICATE KEYS" : "CLÉS EN DOUBLE"), this);
    LbTitre->setObjectName("LbTitre");
    LbTitre->setGeometry(20, 13, kLargeur - 40, 29);
    LbTitre->setFont(PoliceSkin(20, true));
    LbTitre->setAlignment(Qt::AlignCenter);
    Colorer(LbTitre, QPalette::WindowText, kCouleurMarron);

    ListeCles = new QListWidget(this);
    ListeCles->setObjectName("ListeCles");
    // The list fills the width with 14-pixel margins and leaves 50 pixels above for the title and
    // 50 below for the button: 330 - 100 = 230 pixels high.
    ListeCles->setGeometry(14, 50, kLargeur - 28, kHauteur - 100);
    ListeCles->setFont(PoliceSkin(11));
    ListeCles->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Colorer(ListeCles, QPalette::Base, kCouleurSaisie);
    for (const CleEnDouble& cle : doublons1) {
        ListeCles->addItem(Ligne(1, cle, anglais));
    }
    for (const CleEnDouble& cle : doublons2) {
        ListeCles->addItem(Ligne(2, cle, anglais));
    }

    const BoutonImage fermer =
        CreerBoutonImage(this, "Fermer", QRect((kLargeur - 107) / 2, kHauteur - 40, 107, 25));
    ImageFermer = fermer.image;
    ImageClicFermer = fermer.clic;
    // Without the image library, the button keeps the images that CreerBoutonImage made.
    if (const TFormImagesLib* bibliotheque = FenetresProgramme().FormImagesLib) {
        bibliotheque->CopierBouton("Fermer", anglais, ImageFermer, ImageClicFermer);
    }
    LierBoutonImage(this, ImageFermer, [this] { accept(); });
}

void TFormClesEnDouble::keyPressEvent(QKeyEvent* event) {
    // The press is consumed here so that QDialog's own handling never rejects on the press.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormClesEnDouble::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        reject();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

}  // namespace velmora
