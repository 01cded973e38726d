/*
 * Implements the user guide dialog. The constructor builds only geometry and look: a title, a
 * sunken panel holding a scroll area, a page with fourteen labels described by kTextes plus an
 * underline label, and a close image button. Text is set only when the program shows the dialog.
 * At that point FormShow picks French or English from the stored language and places each label
 * with a negative haut below the one before. It then sizes the page to the last label, scrolls to
 * the top and copies the close button's pictures for that language from the image library.
 * Navigation keys scroll on press, and a single-button release closes the dialog.
 */
#include "app/TFormAide.h"

#include <QFrame>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <algorithm>

#include "app/EtiquetteTexte.h"
#include "app/Fenetres.h"
#include "app/TFormImagesLib.h"

namespace velmora {

namespace {

// Place and look of one guide label. gauche is its x in the page, and a haut of zero or more is
// its y. gras selects bold, and marron selects the brown colour instead of black. francais and
// anglais are UTF-8 texts, chosen in FormShow.
struct TexteGuide {
    int gauche;
    // Negative: that many pixels below the text before, whose height
    // depends on the language.
    int haut;
    bool gras;
    bool marron;
    const char* francais;
    const char* anglais;
};

// LbTexte1 to LbTexte14: place in the scrolled page, look, texts. The
// captions quoted are those of the options dialogs, word for word.
const TexteGuide kTextes[14] = {
    {7, 9, true, false,
     "Velmora est un utilitaire qui comme son nom l'indique\r\nsert à comparer des fichiers "
     "(Fichiers Excel en l'occurence).\r\n\r\nPlusieurs modes de comparaison sont proposés :",
     "Velmora is a utility which as its name suggests\r\nused to compare files (Excel files in "
     "this case).\r\n\r\nSeveral types of comparison are possible :"},
    {39, 81, true, true, "Comparer 2 tableaux 'identiques'", "Comparing 2 identical tables"},
    {55, 97, false, false,
     "=> Les numéros de lignes servent de référence.\r\n=> Les tableaux 1 et 2 contiennent le "
     "même nombre de lignes et de colonnes.\r\n\r\nCe mode est destiné à comparer 2 tableaux dont "
     "seule la valeur des cellules\r\nest amenée à être modifiée mais en aucun cas sa structure.",
     "=> The numbers of rows are the reference.\r\n=> Tables 1 and 2 have the same count of rows "
     "and columns.\r\n\r\nThis mode is intended to compare 2 tables which only the cells\r\nhas "
     "to be changed but in no case structure."},
    {39, 193, true, true, "Comparer 2 tableaux en fonction de colonnes de référence :",
     "Comparing 2 tables based on columns of reference :"},
    {55, 209, false, false,
     "=> 5 colonnes cumulées peuvent servir de référence\r\n\r\nex : Pour comparer 2 "
     "annuaires,\r\n     prenez la colonne 'A' (Nom) + colonne 'B' (Prénom).",
     "=> 5 columns combined can serve as reference\r\n\r\nex : To compare 2 directories,\r\n     "
     "Take the column 'A'(Name) + column 'B'(First)."},
    {15, 281, true, true,
     "!!! La comparaison peut s'effectuer sur la totalité de la feuille ou sur une "
     "sélection\r\n(Pour sélectionner une partie de la feuille, tracez un cadre à l'aide de la "
     "souris). !!!",
     "!!! The comparison may be over the entire sheet or on a selection\r\n(To select a portion "
     "of the sheet, draw a framework with the mouse). !!!"},
    {15, 337, true, true, "Le résultat peut être :", "The result can be :"},
    {31, 353, false, false,
     "Sous forme de tableau complet :\r\n(vous pourrez distinguer facilement les cellules "
     "changées qui ressortent colorées).",
     "Table Complete :\r\n(you can easily distinguish the cells that emerged changed color)."},
    {55, 385, true, true, "ou", "or"},
    {31, 401, false, false,
     "uniquement les lignes modifiées :\r\n(nous conseillons dans ce cas de cocher "
     "l'option\r\n'Insérer 2 colonnes avec les anciens n° de ligne')",
     "only changed rows :\r\n(we recommend in this case check option\r\n'Insert 2 columns with "
     "old rows numbers')"},
    {39, -18, true, true,
     "Comparer 2 tableaux en alignant les lignes :", "Compare 2 tables by aligning rows :"},
    {55, -2, false, false,
     "=> Les lignes sont associées par leur contenu, dans leur ordre : une ligne\r\n"
     "     insérée ou supprimée ne décale pas les suivantes.\r\n"
     "=> Une ligne déplacée est repérée : elle est comptée à part dans le résumé\r\n"
     "     du tableau final (« 1 déplacée ») et gardée parmi les lignes modifiées.",
     "=> Rows are paired by their content, in their order: an inserted\r\n"
     "     or deleted row does not shift the rows after it.\r\n"
     "=> A moved row is marked: it is counted apart in the final table's\r\n"
     "     summary (\"1 moved\") and kept among the changed rows."},
    {15, -18, true, true, "Le bouton « Plus d'options » des options propose :",
     "The \"More options\" button of the options offers :"},
    {31, -2, false, false,
     "- Associer les colonnes par leur en-tête (1re ligne) : les colonnes sont\r\n"
     "   associées par le texte de leur en-tête, non par leur place ;\r\n"
     "- Ignorer les majuscules et minuscules ;\r\n"
     "- Ignorer les espaces en début, en fin et répétés ;\r\n"
     "- Tolérance sur les nombres : 2 nombres dont l'écart ne dépasse pas la\r\n"
     "   tolérance (ex. 0,01) sont égaux ;\r\n"
     "- Colonnes ignorées : les colonnes nommées (lettres du tableau 1, ex. D,F ;\r\n"
     "   en-têtes si les colonnes sont associées par en-tête) ne sont pas comparées ;\r\n"
     "- Ignorer l'ordre des lignes (les lignes déplacées ne comptent pas),\r\n"
     "   avec l'alignement des lignes seulement.",
     "- Match columns by header (first row): columns are paired by\r\n"
     "   their header's text, not by their place;\r\n"
     "- Ignore letter case;\r\n"
     "- Ignore leading, trailing and repeated blanks;\r\n"
     "- Tolerance on numbers: 2 numbers whose gap is at most the\r\n"
     "   tolerance (e.g. 0.01) are equal;\r\n"
     "- Ignored columns: the columns named (table 1's letters, e.g. D,F;\r\n"
     "   headers when columns are matched by header) are not compared;\r\n"
     "- Ignore row order (moved rows do not count),\r\n"
     "   with aligned rows only."},
};

// Below the last text of the page.
constexpr int kMargeBas = 12;

// Characters of the guide's texts, in pixels. The longest line, the bold
// warning of LbTexte6, must stay inside the 618-pixel panel with DejaVu Sans.
constexpr int kTaillePolice = 12;

}  // namespace

// No parent widget. Labels get no text here, because the language is read again at each show.
TFormAide::TFormAide() : QDialog(nullptr) {
    setObjectName("FormAide");
    PreparerFenetre(this, 636, 554, kCouleurDialogue);
    setModal(true);
    setFont(PoliceSkin(11));
    AjouterCadre(this, 636, 554);

    LbTitre = new EtiquetteTexte(this, "LbTitre");
    LbTitre->setGeometry(97, 13, 443, 29);
    LbTitre->setFont(PoliceSkin(24, true));
    LbTitre->setAlignment(Qt::AlignCenter);
    Colorer(LbTitre, QPalette::WindowText, kCouleurMarron);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(7, 48, 618, 465);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setAutoFillBackground(true);
    QPalette palette = Panel1->palette();
    palette.setColor(QPalette::Window, kCouleurPanneau);
    Panel1->setPalette(palette);

    // The page is taller than the panel: it scrolls inside it, on the
    // panel's colour.
    Defilement = new QScrollArea(Panel1);
    Defilement->setObjectName("Defilement");
    // Fills the panel's area inside its sunken frame, so the frame stays visible around the
    // scrolled page.
    Defilement->setGeometry(Panel1->contentsRect());
    Defilement->setFrameShape(QFrame::NoFrame);
    // There is no horizontal bar, because FormShow makes the page exactly as wide as the viewport.
    // The vertical bar is always shown, so the viewport's width does not depend on how long the
    // text is.
    Defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Defilement->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The scroll area never takes the keyboard focus; scrolling by key is done by the dialog in
    // keyPressEvent.
    Defilement->setFocusPolicy(Qt::NoFocus);
    Defilement->setPalette(palette);
    Defilement->viewport()->setPalette(palette);
    Contenu = new QWidget;
    Contenu->setObjectName("Contenu");
    Contenu->setAutoFillBackground(true);
    Contenu->setPalette(palette);
    Defilement->setWidget(Contenu);
    // Not resizable: the page keeps the height FormShow gives it, taller than the viewport, and
    // that difference is the scroll range.
    Defilement->setWidgetResizable(false);

    // LbTexte and kTextes both have 14 entries, so i indexes both. A negative haut can only be
    // resolved once texts are set, so such a label waits at y 0 until FormShow moves it.
    for (std::size_t i = 0; i < LbTexte.size(); ++i) {
        const TexteGuide& t = kTextes[i];
        auto* etiquette = new EtiquetteTexte(Contenu, QString("LbTexte%1").arg(i + 1));
        etiquette->setFont(PoliceSkin(kTaillePolice, t.gras));
        etiquette->move(t.gauche, std::max(t.haut, 0));
        Colorer(etiquette, QPalette::WindowText, t.marron ? kCouleurMarron : QColor(Qt::black));
        LbTexte[i] = etiquette;
    }
    // A row of 50 bold underscores at a fixed place, the same in both languages, so it is set once
    // here and not in FormShow.
    Label6 = new EtiquetteTexte(Contenu, "Label6");
    Label6->setFont(PoliceSkin(kTaillePolice, true));
    Label6->move(108, 305);
    Label6->DefinirTexte(QString(50, '_'));

    // The button's pictures depend on the language; FormShow copies them from the image library at
    // each show.
    const BoutonImage fermer = CreerBoutonImage(this, "Fermer", QRect(264, 521, 107, 25));
    ImageFermer = fermer.image;
    ImageClicFermer = fermer.clic;
    LierBoutonImage(this, ImageFermer, [this] { ImageFermerClick(); });
}

void TFormAide::ImageFermerClick() {
    // accept() closes the modal dialog with the Accepted result; Escape and Enter reach it through
    // keyReleaseEvent.
    accept();
}

void TFormAide::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when the window is restored
    // from being minimised. Only a show asked for by the program refills the texts and resets the
    // scroll position.
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TFormAide::FormShow() {
    appuis_.Oublier();
    const bool anglais = LangueStockeeAnglais();
    LbTitre->setText(anglais ? "USERS GUIDE" : "GUIDE D'UTILISATION");
    // bas is one past the bottom of the label placed last, and a label with a negative haut goes
    // -haut pixels below it. Example: if LbTexte10 ends at y 460, bas is 461 and LbTexte11 (haut
    // -18) moves to y 479. LbTexte12 (haut -2) then goes 2 pixels below LbTexte11's new bottom.
    // Labels with a haut of zero or more keep their constructor place but still update bas.
    int bas = 0;
    for (std::size_t i = 0; i < LbTexte.size(); ++i) {
        EtiquetteTexte* etiquette = LbTexte[i];
        etiquette->DefinirTexte(
            QString::fromUtf8(anglais ? kTextes[i].anglais : kTextes[i].francais));
        if (kTextes[i].haut < 0) {
            etiquette->move(kTextes[i].gauche, bas - kTextes[i].haut);
        }
        bas = etiquette->geometry().bottom() + 1;
    }
    // The page width follows the viewport. Its height covers the last label plus kMargeBas, so the
    // scroll range is that height minus the viewport's height, or zero if the page fits.
    Contenu->resize(Defilement->viewport()->width(), bas + kMargeBas);
    // Every program-requested show opens at the top of the page.
    Defilement->verticalScrollBar()->setValue(0);
    // When no image library is registered, the close button keeps whatever pictures it already
    // has.
    if (const TFormImagesLib* bibliotheque = FenetresProgramme().FormImagesLib) {
        bibliotheque->CopierBouton("Fermer", anglais, ImageFermer, ImageClicFermer);
    }
}

void TFormAide::keyPressEvent(QKeyEvent* event) {
    // Every press is recorded and accepted, and QDialog::keyPressEvent is never called. So Escape
    // is not handled on press by QDialog, which would reject the dialog; closing happens only on
    // release.
    appuis_.Appui(event);
    event->accept();
    // The arrows, the page keys, Home and End scroll the page.
    QScrollBar* barre = Defilement->verticalScrollBar();
    switch (event->key()) {
        case Qt::Key_Up:
            barre->triggerAction(QAbstractSlider::SliderSingleStepSub);
            break;
        case Qt::Key_Down:
            barre->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            break;
        case Qt::Key_PageUp:
            barre->triggerAction(QAbstractSlider::SliderPageStepSub);
            break;
        case Qt::Key_PageDown:
            barre->triggerAction(QAbstractSlider::SliderPageStepAdd);
            break;
        case Qt::Key_Home:
            barre->triggerAction(QAbstractSlider::SliderToMinimum);
            break;
        case Qt::Key_End:
            barre->triggerAction(QAbstractSlider::SliderToMaximum);
            break;
        default:
            break;
    }
}

void TFormAide::keyReleaseEvent(QKeyEvent* event) {
    // Its one button closes: Escape and Enter do the same.
    if (appuis_.RelacheBoutonUnique(event)) {
        ImageFermerClick();
        return;
    }
    // Releases that do not close the dialog keep QDialog's default handling.
    QDialog::keyReleaseEvent(event);
}

}  // namespace velmora
