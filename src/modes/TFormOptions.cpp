/*
 * Edits the comparison modes listed by the main window: it shows the selected mode's way of
 * pairing rows, its reference columns and its output choice, and writes them back to the data
 * module's store under the same key or a new title, or deletes the mode. On each showing requested
 * by the program, FormShow reads the stored language, applies the texts and read-only hints,
 * refills the five reference selectors, takes the main window's mode index and loads that mode
 * into the controls through CbModeCompareChange. ValeursChoix reads the controls back into a
 * ModeComparaison. Every write path checks the references and the read-only state first, writes
 * through EcrireBase, then reloads the main window's modes. OptionsChoisies carries the extra
 * options between the smaller options dialog and saving.
 */
#include "modes/TFormOptions.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>

#include "app/EtiquetteTexte.h"
#include "app/Fenetres.h"
#include "app/Habillage.h"
#include "app/MessagesProgrammeQt.h"
#include "app/Parametres.h"
#include "app/TFormGrisTransparent.h"
#include "app/TFormImagesLib.h"
#include "import/TFormMain.h"
#include "modes/ErreurBase.h"
#include "modes/MagasinModes.h"
#include "modes/MessagesInternes.h"
#include "modes/TDataModule1.h"
#include "modes/TFormEnregistre.h"
#include "modes/TFormOptionsComparaison.h"

namespace velmora {

namespace {

// Dialog size, used both for the window and for the frame drawn around it.
constexpr int kLargeur = 527;
constexpr int kHauteur = 523;

// Left edges of the five "Column" labels in Panel3; each selector below sits 2 pixels to the right
// of its label, and the "+" before selector n sits 19 pixels left of it (95 - 19 = 76 for the
// second).
constexpr int kGauchesColonnes[5] = {8, 93, 179, 265, 351};
constexpr int kGauchesSelecteurs[5] = {10, 95, 181, 267, 353};

// A sunken panel filled with the panel colour; Panel1, Panel2, Panel3 and PanelVide are all built
// this way.
QFrame* PanneauBas(QWidget* parent, const QString& nom, const QRect& place) {
    auto* panneau = new QFrame(parent);
    panneau->setObjectName(nom);
    panneau->setGeometry(place);
    panneau->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panneau->setAutoFillBackground(true);
    Colorer(panneau, QPalette::Window, kCouleurPanneau);
    return panneau;
}

// The label starts without text; callers set it, and some resize it with adjustSize once the text
// is known.
QLabel* Etiquette(QWidget* parent, const QString& nom, const QPoint& place, bool gras) {
    auto* etiquette = new QLabel(parent);
    etiquette->setObjectName(nom);
    etiquette->move(place);
    etiquette->setFont(PoliceSkin(11, gras));
    Colorer(etiquette, QPalette::WindowText, Qt::black);
    return etiquette;
}

// The caption at the skin's 11 pixels, or smaller until it fits the button
// (down to 8): the third way of pairing rows is long in French.
void AjusterPolice(QRadioButton* radio) {
    // The loop needs a font with a pixel size: with a point size, pixelSize() is -1, the loop
    // never runs and the caption keeps its size.
    QFont police = PoliceSkin(11);
    QStyle* style = radio->style();
    // Room for the caption: the button's width minus the indicator, the gap after it and a 2 pixel
    // margin.
    const int place = radio->width() -
                      style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, radio) -
                      style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, radio) - 2;
    // Shrinks one pixel at a time while the caption is wider than that room, and stops at 8 even
    // if it still does not fit.
    while (police.pixelSize() > 8 &&
           QFontMetrics(police).horizontalAdvance(radio->text()) > place) {
        police.setPixelSize(police.pixelSize() - 1);
    }
    radio->setFont(police);
}

// Every radio button gets the same 475 by 17 box; AjusterPolice measures against that width.
QRadioButton* Radio(QWidget* parent, const QString& nom, const QPoint& place) {
    auto* radio = new QRadioButton(parent);
    radio->setObjectName(nom);
    radio->setGeometry(place.x(), place.y(), 475, 17);
    radio->setFont(PoliceSkin(11));
    return radio;
}

// The mode list and the five reference selectors share the skin font and the same drawing and
// pre-dropdown hooks.
ListeDessinee* Liste(QWidget* parent, const QString& nom, const QRect& place) {
    auto* liste = new ListeDessinee(parent, nom, place);
    liste->setFont(PoliceSkin(11));
    liste->DefinirDessin(DessinerElementListe);
    liste->DefinirAvantDeroulement(AjusterLargeurListe);
    return liste;
}

// The selector's item for a stored reference: 0 for "NULL", k + 1 for column
// number k. A value the program never writes (outside 0 to 25, not a number)
// shows as "NULL" rather than as a wrong column.
int ElementReference(const std::string& ref) {
    // Examples: "NULL" gives 0, "0" gives 1 (A), "25" gives 26 (Z), while "26", "-1", "abc" and ""
    // all give 0.
    if (ref == "NULL") {
        return 0;
    }
    bool nombre = false;
    const int colonne = QString::fromStdString(ref).toInt(&nombre);
    return nombre && colonne >= 0 && colonne <= 25 ? colonne + 1 : 0;
}

// Inverse of ElementReference: item 0, the NULL text or an empty selector (index -1) give "NULL";
// item 3 (C) gives "2".
std::string ValeurReference(const QComboBox* selecteur) {
    if (selecteur->currentText() == "NULL" || selecteur->currentIndex() < 1) {
        return "NULL";
    }
    return std::to_string(selecteur->currentIndex() - 1);
}

}  // namespace

// Builds every control; no mode or setting is read until the dialog is shown.
TFormOptions::TFormOptions() : QDialog(nullptr) {
    setObjectName("FormOptions");
    PreparerFenetre(this, kLargeur, kHauteur, kCouleurDialogue);
    setModal(true);
    setFont(PoliceSkin(11));
    AjouterCadre(this, kLargeur, kHauteur);

    LbTitre = new QLabel("OPTIONS", this);
    LbTitre->setObjectName("LbTitre");
    LbTitre->setGeometry(120, 13, 287, 29);
    LbTitre->setFont(PoliceSkin(24, true));
    LbTitre->setAlignment(Qt::AlignCenter);
    Colorer(LbTitre, QPalette::WindowText, kCouleurMarron);

    // The same BoutonImage holder is reused for each button built below.
    BoutonImage b = CreerBoutonSkin(this, "CroixFermer", QRect(488, 8, 20, 20), "CroixDialogue",
                                    "ClicCroixDialogue");
    ImageCroixFermer = b.image;
    ImageClicCroixFermer = b.clic;

    Panel4 = new QFrame(this);
    Panel4->setObjectName("Panel4");
    Panel4->setGeometry(11, 48, 505, 433);
    Panel4->setAutoFillBackground(true);
    // Unlike the sunken panels inside it, Panel4 takes the dialog colour.
    Colorer(Panel4, QPalette::Window, kCouleurDialogue);

    // The mode list gets no items here; ModeSelectionne assumes its order matches the main
    // window's ModesComparaison.
    CbModeCompare = Liste(Panel4, "CbModeCompare", QRect(10, 18, 343, 21));
    b = CreerBoutonImage(Panel4, "Supprimer", QRect(382, 16, 107, 25));
    ImageSupprimer = b.image;
    ImageClicSupprimer = b.clic;

    // Three ways to pair rows share the panel, one above the other.
    Panel2 = PanneauBas(Panel4, "Panel2", QRect(8, 48, 489, 86));
    LbTitre1 = Etiquette(Panel2, "LbTitre1", QPoint(8, 8), true);
    Colorer(LbTitre1, QPalette::WindowText, kCouleurMarron);
    RbTableauIdentique = Radio(Panel2, "RbTableauIdentique", QPoint(8, 28));
    RbTableauReference = Radio(Panel2, "RbTableauReference", QPoint(8, 46));
    RbTableauAligne = Radio(Panel2, "RbTableauAligne", QPoint(8, 64));
    // Defaults only; CbModeCompareChange replaces them once a mode is loaded.
    RbTableauIdentique->setChecked(true);

    Panel3 = PanneauBas(Panel4, "Panel3", QRect(8, 136, 489, 97));
    LbTitre2 = new EtiquetteTexte(Panel3, "LbTitre2");
    LbTitre2->setFont(PoliceSkin(11, true));
    LbTitre2->move(8, 8);
    Colorer(LbTitre2, QPalette::WindowText, kCouleurMarron);
    // Five column label and selector pairs, with a "+" between neighbours (LbPlus1 to LbPlus4) and
    // none before the first.
    for (int n = 0; n < 5; ++n) {
        const auto i = static_cast<std::size_t>(n);
        LbColonne[i] = Etiquette(Panel3, QString("LbColonne%1").arg(n + 1),
                                 QPoint(kGauchesColonnes[n], 49), false);
        CbRef[i] =
            Liste(Panel3, QString("CbRef%1").arg(n + 1), QRect(kGauchesSelecteurs[n], 66, 55, 21));
        if (n > 0) {
            QLabel* plus = Etiquette(Panel3, QString("LbPlus%1").arg(n),
                                     QPoint(kGauchesSelecteurs[n] - 19, 68), true);
            plus->setText("+");
        }
    }

    // Same place as Panel3 but 8 pixels narrower; while shown and raised, it hides the reference
    // selectors.
    PanelVide = PanneauBas(Panel4, "PanelVide", QRect(8, 136, 481, 97));

    Panel1 = PanneauBas(Panel4, "Panel1", QRect(8, 240, 489, 185));
    LbTitre3 = Etiquette(Panel1, "LbTitre3", QPoint(8, 8), true);
    Colorer(LbTitre3, QPalette::WindowText, kCouleurMarron);
    RbSortTableauComplet = Radio(Panel1, "RbSortTableauComplet", QPoint(8, 31));
    RbSortLignesModifiees = Radio(Panel1, "RbSortLignesModifiees", QPoint(8, 54));
    RbSortLignesAjoutees = Radio(Panel1, "RbSortLignesAjoutees", QPoint(8, 78));
    RbSortLignesInchangees = Radio(Panel1, "RbSortLignesInchangees", QPoint(8, 102));
    RbSortLignesDoublons = Radio(Panel1, "RbSortLignesDoublons", QPoint(8, 125));
    RbSortTableauComplet->setChecked(true);
    // A line of 40 underscores separating the output choices from the check box.
    LbTrait = Etiquette(Panel1, "LbTrait", QPoint(84, 137), false);
    LbTrait->setText(QString(40, '_'));
    CbInsereNumLigne = new QCheckBox(Panel1);
    CbInsereNumLigne->setObjectName("CbInsereNumLigne");
    CbInsereNumLigne->setGeometry(9, 159, 470, 17);
    CbInsereNumLigne->setFont(PoliceSkin(11));

    b = CreerBoutonImage(this, "Annuler", QRect(17, 487, 107, 25));
    ImageAnnuler = b.image;
    ImageClicAnnuler = b.clic;
    b = CreerBoutonImage(this, "EnregistrerSous", QRect(259, 487, 107, 25));
    ImageEnregistrerSous = b.image;
    ImageClicEnregistrerSous = b.clic;
    b = CreerBoutonImage(this, "Enregistrer", QRect(395, 487, 107, 25));
    ImageEnregistrer = b.image;
    ImageClicEnregistrer = b.clic;
    b = CreerBoutonImage(this, "PlusOptions", QRect(138, 487, 107, 25));
    ImagePlusOptions = b.image;
    ImageClicPlusOptions = b.clic;

    // Design pictures, replaced by the library's in the stored language at
    // each showing.
    for (ControleImage* image : {ImageSupprimer, ImageClicSupprimer, ImageAnnuler, ImageClicAnnuler,
                                 ImageEnregistrerSous, ImageClicEnregistrerSous, ImageEnregistrer,
                                 ImageClicEnregistrer, ImagePlusOptions, ImageClicPlusOptions}) {
        // Each picture is loaded by the control's own object name.
        image->DefinirImage(QPixmap::fromImage(ChargerImageSkin(image->objectName())));
    }

    // The cross and Cancel both go to ImageAnnulerClick, and so does Escape; the three buttons
    // that write to the store run inside Proteger.
    LierBoutonImage(this, ImageCroixFermer, [this] { ImageAnnulerClick(); });
    LierBoutonImage(this, ImageAnnuler, [this] { ImageAnnulerClick(); });
    LierBoutonImage(this, ImagePlusOptions, [this] { ImagePlusOptionsClick(); });
    LierBoutonImage(this, ImageSupprimer, [this] { Proteger([this] { ImageSupprimerClick(); }); });
    LierBoutonImage(this, ImageEnregistrerSous,
                    [this] { Proteger([this] { ImageEnregistrerSousClick(); }); });
    LierBoutonImage(this, ImageEnregistrer,
                    [this] { Proteger([this] { ImageEnregistrerClick(); }); });

    // Tab goes through the controls from the top down, then along the
    // buttons from left to right. The cross is left out: Escape and Cancel
    // do the same.
    QWidget* precedent = nullptr;
    // In one pass each image button is given its keyboard behaviour and every control is chained
    // in tab order after the previous one in this list.
    for (QWidget* controle : std::initializer_list<QWidget*>{CbModeCompare,
                                                             ImageSupprimer,
                                                             RbTableauIdentique,
                                                             RbTableauReference,
                                                             RbTableauAligne,
                                                             CbRef[0],
                                                             CbRef[1],
                                                             CbRef[2],
                                                             CbRef[3],
                                                             CbRef[4],
                                                             RbSortTableauComplet,
                                                             RbSortLignesModifiees,
                                                             RbSortLignesAjoutees,
                                                             RbSortLignesInchangees,
                                                             RbSortLignesDoublons,
                                                             CbInsereNumLigne,
                                                             ImageAnnuler,
                                                             ImagePlusOptions,
                                                             ImageEnregistrerSous,
                                                             ImageEnregistrer}) {
        // Only image buttons get the keyboard behaviour; the lists, radio buttons and check box
        // already have their own.
        if (auto* bouton = qobject_cast<ControleImage*>(controle)) {
            bouton->DefinirBoutonClavier();
        }
        if (precedent != nullptr) {
            setTabOrder(precedent, controle);
        }
        precedent = controle;
    }

    // activated comes only from a user's choice, not from setCurrentIndex, which is why FormShow
    // calls CbModeCompareChange itself.
    connect(CbModeCompare, &QComboBox::activated, this, [this] { CbModeCompareChange(); });
    connect(RbTableauIdentique, &QRadioButton::clicked, this,
            [this] { RbTableauIdentiqueClick(); });
    connect(RbTableauReference, &QRadioButton::clicked, this,
            [this] { RbTableauReferenceClick(); });
    // Aligned pairing also hides the reference selectors, so it shares the handler of identical
    // pairing.
    connect(RbTableauAligne, &QRadioButton::clicked, this, [this] { RbTableauIdentiqueClick(); });

    // Escape released on a list, selector, radio button or the check box
    // cancels like on the dialog itself.
    for (QWidget* controle : std::initializer_list<QWidget*>{
             CbModeCompare, RbTableauIdentique, RbTableauReference, RbTableauAligne,
             RbSortTableauComplet, RbSortLignesModifiees, RbSortLignesAjoutees,
             RbSortLignesInchangees, RbSortLignesDoublons, CbInsereNumLigne}) {
        // The filter also makes Tab stop on the checked radio button of a group.
        controle->installEventFilter(this);
    }
    for (ListeDessinee* selecteur : CbRef) {
        selecteur->installEventFilter(this);
    }
    // The dialog starts with the reference selectors hidden.
    MontrerPanelVide(true);
}

// Any stored language other than "anglais", including the default "0", gives the French text; both
// texts are read as UTF-8.
QString TFormOptions::Texte(const char* francais, const char* anglais) const {
    return QString::fromUtf8(LangueCourante == "anglais" ? anglais : francais);
}

void TFormOptions::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        // A spontaneous show, such as one that comes back from the window system, does not reload
        // anything, so edits in progress stay.
        Proteger([this] { FormShow(); });
    }
}

void TFormOptions::FormShow() {
    // Read again at each showing, so a language change made elsewhere applies the next time the
    // dialog opens.
    LangueCourante = QString::fromStdString(LireParametre("Parametrage", "Langue", "0"));
    AppliquerLangue();
    AppliquerLectureSeule();

    // 27 items: index 0 is NULL and index k + 1 is the letter of column k, matching
    // ElementReference and ValeurReference.
    QStringList references{"NULL"};
    for (char lettre = 'A'; lettre <= 'Z'; ++lettre) {
        references << QString(QChar(lettre));
    }
    for (ListeDessinee* selecteur : CbRef) {
        // Every selector is reset to NULL; CbModeCompareChange restores stored references only for
        // modes paired by reference.
        selecteur->clear();
        selecteur->addItems(references);
        selecteur->setCurrentIndex(0);
    }

    if (const TFormMain* principale = FenetresProgramme().FormMain) {
        // Without a main window, the list keeps its current index.
        CbModeCompare->setCurrentIndex(principale->CbModeCompare->currentIndex());
    }
    // Called directly because setCurrentIndex emits no activated signal.
    CbModeCompareChange();
}

void TFormOptions::AppliquerLangue() {
    const bool anglais = LangueCourante == "anglais";
    LbTitre->setText("OPTIONS");
    LbTitre1->setText(Texte("Sélectionnez le mode de comparaison désiré.",
                            "Select the desired mode of comparison."));
    RbTableauIdentique->setText(
        Texte("Comparer 2 tableaux identiques (les numéros de lignes servent de référence)",
              "Comparing 2 identical tables (rows numbers serve as reference)"));
    RbTableauReference->setText(Texte("Comparer 2 tableaux en fonction de colonnes de référence",
                                      "Comparing 2 tables based on columns of reference"));
    RbTableauAligne->setText(
        Texte("Comparer 2 tableaux en alignant les lignes (lignes insérées, "
              "supprimées ou déplacées détectées)",
              "Compare 2 tables by aligning rows (inserted, deleted or moved "
              "rows found)"));
    // Must follow setText: the font is fitted to the caption just set.
    AjusterPolice(RbTableauAligne);
    // LbTitre2 shows two lines, split at the \r\n.
    LbTitre2->DefinirTexte(
        Texte("Sélectionnez la ou les colonnes servant de référence :\r\n(identiques sur les 2 "
              "tableaux)",
              "Select the columns for reference :\r\n(identical on the 2 tables)"));
    for (QLabel* colonne : LbColonne) {
        colonne->setText(Texte("Colonne", "Column"));
        // Resized after the text is set so the label fits "Colonne" or "Column".
        colonne->adjustSize();
    }
    LbTitre3->setText(Texte("Sélectionnez le résultat désiré.", "Select the desired result."));
    RbSortTableauComplet->setText(
        Texte("Sortir le tableau complet (les cellules modifiées seront teintées)",
              "Show the full table (the modified cells will be tinted)"));
    RbSortLignesModifiees->setText(
        Texte("Sortir uniquement les lignes modifiées", "Show only changed rows"));
    RbSortLignesAjoutees->setText(
        Texte("Sortir uniquement les lignes ajoutées", "Show only added rows"));
    RbSortLignesInchangees->setText(
        Texte("Sortir uniquement les doublons de lignes", "Show only duplicate rows"));
    RbSortLignesDoublons->setText(
        Texte("Sortir uniquement les doublons de références", "Show only duplicate references"));
    CbInsereNumLigne->setText(Texte("Insérer 2 colonnes avec les anciens n° de lignes",
                                    "Insert 2 columns with the old rows numbers"));
    for (QLabel* etiquette : {LbTitre1, LbTitre3}) {
        etiquette->adjustSize();
    }

    // Without the image library, the design pictures loaded in the constructor stay.
    if (const TFormImagesLib* bibliotheque = FenetresProgramme().FormImagesLib) {
        bibliotheque->CopierBouton("Supprimer", anglais, ImageSupprimer, ImageClicSupprimer);
        bibliotheque->CopierBouton("Annuler", anglais, ImageAnnuler, ImageClicAnnuler);
        bibliotheque->CopierBouton("EnregistrerSous", anglais, ImageEnregistrerSous,
                                   ImageClicEnregistrerSous);
        bibliotheque->CopierBouton("Enregistrer", anglais, ImageEnregistrer, ImageClicEnregistrer);
        bibliotheque->CopierBouton("PlusOptions", anglais, ImagePlusOptions, ImageClicPlusOptions);
    }
}

// No data module, or no open connection, counts as writable: nothing is refused and no hint is
// shown.
CauseLectureSeule TFormOptions::CauseLectureSeuleBase() const {
    const TDataModule1* module = FenetresProgramme().DataModule1;
    if (module == nullptr || !module->ADOConnection1.Connected()) {
        return CauseLectureSeule::Aucune;
    }
    return module->ADOConnection1.CauseLectureSeuleActuelle();
}

// True means the reason was shown and the caller must stop before writing.
bool TFormOptions::RefuserLectureSeule() {
    const CauseLectureSeule cause = CauseLectureSeuleBase();
    if (cause == CauseLectureSeule::Aucune) {
        return false;
    }
    AfficherMessageInterne(
        this,
        QString::fromStdString(MessageErreurBase(
            ErreurLectureSeule(FenetresProgramme().DataModule1->ADOConnection1.Fichier(), cause),
            LangueCourante == "anglais")));
    return true;
}

// Only a read-only ErreurBase is handled here, as a message and a false result that leaves the
// dialog open; any other ErreurBase is rethrown to the caller, and other exceptions pass through.
bool TFormOptions::EcrireBase(const std::function<void()>& ecriture) {
    try {
        ecriture();
        return true;
    } catch (const ErreurBase& e) {
        if (e.nature != NatureErreurBase::LectureSeule) {
            throw;
        }
        AfficherMessageInterne(
            this, QString::fromStdString(MessageErreurBase(e, LangueCourante == "anglais")));
        return false;
    }
}

void TFormOptions::AppliquerLectureSeule() {
    const CauseLectureSeule cause = CauseLectureSeuleBase();
    const bool lectureSeule = cause != CauseLectureSeule::Aucune;
    // When the store is writable, the reason is empty, so the tooltips set at an earlier showing
    // are cleared.
    const QString raison =
        lectureSeule ? QString::fromStdString(MessageErreurBase(
                           ErreurLectureSeule(
                               FenetresProgramme().DataModule1->ADOConnection1.Fichier(), cause),
                           LangueCourante == "anglais"))
                     : QString();
    // The buttons stay: a click says why nothing can be written, the hint
    // says it beforehand.
    for (ControleImage* bouton :
         {ImageSupprimer, ImageClicSupprimer, ImageEnregistrerSous, ImageClicEnregistrerSous,
          ImageEnregistrer, ImageClicEnregistrer}) {
        bouton->setToolTip(TexteAffiche(raison));
    }
    // Said once a run, when the dialog first opens on such a store.
    if (lectureSeule && !lectureSeuleSignalee_) {
        lectureSeuleSignalee_ = true;
        // Deferred to the event loop so the message comes after the dialog has finished showing.
        QTimer::singleShot(0, this, [this, raison] { AfficherMessageInterne(this, raison); });
    }
}

void TFormOptions::MontrerPanelVide(bool visible) {
    PanelVide->setVisible(visible);
    if (visible) {
        PanelVide->raise();
    }
    // Covered selectors must not be reachable with the keyboard either.
    Panel3->setEnabled(!visible);
}

// Null for no selection, no main window, or an index past the main window's list. The pointer goes
// into that list, so callers copy what they need before the list is reloaded.
const ModeComparaison* TFormOptions::ModeSelectionne() const {
    const int i = CbModeCompare->currentIndex();
    const TFormMain* principale = FenetresProgramme().FormMain;
    if (i < 0 || principale == nullptr ||
        static_cast<std::size_t>(i) >= principale->ModesComparaison.size()) {
        return nullptr;
    }
    return &principale->ModesComparaison[static_cast<std::size_t>(i)];
}

void TFormOptions::CbModeCompareChange() {
    const ModeComparaison* selectionne = ModeSelectionne();
    if (selectionne == nullptr) {
        return;
    }
    const ModeComparaison& m = *selectionne;
    // Options picked through PlusOptions for another mode are dropped whenever the mode changes.
    OptionsChoisies = m.Options;
    // A mode keyed "-1" always shows the defaults, whatever its other fields hold; saving it goes
    // to Save as.
    if (m.RefComparaison == "-1") {
        RbTableauIdentique->setChecked(true);
        RbSortTableauComplet->setChecked(true);
        CbInsereNumLigne->setChecked(false);
        MontrerPanelVide(true);
        return;
    }
    if (m.EntreeTableau == "Identique") {
        (m.Options.AlignerLignes ? RbTableauAligne : RbTableauIdentique)->setChecked(true);
        MontrerPanelVide(true);
    } else {
        RbTableauReference->setChecked(true);
        MontrerPanelVide(false);
        // Stored references are loaded only for reference pairing; otherwise the selectors keep
        // NULL from FormShow.
        const std::string* refs[5] = {&m.Ref1, &m.Ref2, &m.Ref3, &m.Ref4, &m.Ref5};
        for (std::size_t n = 0; n < 5; ++n) {
            CbRef[n]->setCurrentIndex(ElementReference(*refs[n]));
        }
    }
    // An unknown output value leaves whichever output button was checked before.
    if (m.SortieTableau == "Complet") {
        RbSortTableauComplet->setChecked(true);
    } else if (m.SortieTableau == "Lignes") {
        RbSortLignesModifiees->setChecked(true);
    } else if (m.SortieTableau == "Ajoutees") {
        RbSortLignesAjoutees->setChecked(true);
    } else if (m.SortieTableau == "Doublons") {
        RbSortLignesDoublons->setChecked(true);
    } else if (m.SortieTableau == "Inchangees") {
        RbSortLignesInchangees->setChecked(true);
    }
    // Only the exact text "Oui" checks the box.
    CbInsereNumLigne->setChecked(m.AncienNumLigne == "Oui");
}

void TFormOptions::RbTableauIdentiqueClick() {
    MontrerPanelVide(true);
}

void TFormOptions::RbTableauReferenceClick() {
    MontrerPanelVide(false);
}

// RefComparaison is left empty; Enregistrer sets it, and Save as passes a title instead.
ModeComparaison TFormOptions::ValeursChoix() const {
    ModeComparaison mode;
    // Rows aligned: stored as "Identique" with the options' flag, so that a
    // program without alignment pairs the rows by position.
    mode.EntreeTableau = RbTableauReference->isChecked() ? "Reference" : "Identique";
    // The references are taken even when pairing is not by reference, from whatever the selectors
    // hold.
    mode.Ref1 = ValeurReference(CbRef[0]);
    mode.Ref2 = ValeurReference(CbRef[1]);
    mode.Ref3 = ValeurReference(CbRef[2]);
    mode.Ref4 = ValeurReference(CbRef[3]);
    mode.Ref5 = ValeurReference(CbRef[4]);
    if (RbSortTableauComplet->isChecked()) {
        mode.SortieTableau = "Complet";
    } else if (RbSortLignesModifiees->isChecked()) {
        mode.SortieTableau = "Lignes";
    } else if (RbSortLignesAjoutees->isChecked()) {
        mode.SortieTableau = "Ajoutees";
    } else if (RbSortLignesDoublons->isChecked()) {
        mode.SortieTableau = "Doublons";
    } else {
        // The last choice falls through to "Inchangees".
        mode.SortieTableau = "Inchangees";
    }
    mode.AncienNumLigne = CbInsereNumLigne->isChecked() ? "Oui" : "Non";
    // Starts from the options chosen for this mode, with AlignerLignes taken from the radio
    // button.
    mode.Options = OptionsChoisies;
    mode.Options.AlignerLignes = RbTableauAligne->isChecked();
    // Without alignment there is no row order to ignore.
    mode.Options.IgnorerOrdre = mode.Options.IgnorerOrdre && mode.Options.AlignerLignes;
    return mode;
}

// With reference pairing, at least one selector must name a column.
bool TFormOptions::VerifierReference() {
    if (!RbTableauReference->isChecked()) {
        return true;
    }
    for (const ListeDessinee* selecteur : CbRef) {
        if (selecteur->currentIndex() > 0) {
            return true;
        }
    }
    AfficherMessageInterne(this, TexteMessage(messages::ReferenceRequise, LangueCourante));
    return false;
}

void TFormOptions::ImageEnregistrerClick() {
    // References are checked before the read-only state, so a missing reference is reported first.
    if (!VerifierReference() || RefuserLectureSeule()) {
        return;
    }
    const ModeComparaison* selectionne = ModeSelectionne();
    if (selectionne == nullptr) {
        return;
    }
    TFormMain* principale = FenetresProgramme().FormMain;
    const int i = CbModeCompare->currentIndex();
    // The key is copied because the main window's list, which selectionne points into, is reloaded
    // after the write.
    const std::string cle = selectionne->RefComparaison;
    if (cle == "-1") {
        ImageEnregistrerSousClick();
        return;
    }
    ModeComparaison mode = ValeursChoix();
    mode.RefComparaison = cle;
    // A refused write leaves the dialog open with the user's choices intact.
    if (!EcrireBase([&] { EnregistrerMode(*FenetresProgramme().DataModule1, mode); })) {
        return;
    }
    // After reloading, the same index is chosen again and applied by the main window, which
    // assumes the reload keeps the order.
    principale->ChargerModesComparaison();
    principale->CbModeCompare->setCurrentIndex(i);
    principale->CbModeCompareChange();
    accept();
}

void TFormOptions::ImageEnregistrerSousClick() {
    // Refused before the title is asked for.
    if (!VerifierReference() || RefuserLectureSeule()) {
        return;
    }
    // Cleared so that a stale title cannot be saved; if it is still empty after the title dialog,
    // or when there is none, nothing is written.
    IntituleSaisi.clear();
    if (TFormEnregistre* titre = FenetresProgramme().FormEnregistre) {
        PlacerFenetre(this, titre);
        TFormGrisTransparent* voiles = FenetresProgramme().FormGrisTransparent;
        if (voiles != nullptr) {
            // Veil level 3 covers this dialog while the title dialog runs, and is lifted
            // afterwards.
            voiles->AfficherVoile(this, 3);
        }
        titre->exec();
        if (voiles != nullptr) {
            voiles->MasquerVoile(3);
        }
    }
    if (IntituleSaisi.isEmpty()) {
        return;
    }
    if (!EcrireBase([this] {
            EnregistrerModeSous(*FenetresProgramme().DataModule1, IntituleSaisi.toStdString(),
                                ValeursChoix());
        })) {
        return;
    }
    TFormMain* principale = FenetresProgramme().FormMain;
    principale->ChargerModesComparaison();
    // The new mode is found by its title; the first match is selected and applied, and with no
    // match the main window keeps the index its reload left.
    for (int item = 0; item < principale->CbModeCompare->count(); ++item) {
        if (principale->CbModeCompare->itemText(item) == IntituleSaisi) {
            principale->CbModeCompare->setCurrentIndex(item);
            principale->CbModeCompareChange();
            break;
        }
    }
    accept();
}

void TFormOptions::ImageSupprimerClick() {
    // The last remaining mode cannot be deleted.
    if (CbModeCompare->count() == 1) {
        AfficherMessageInterne(this, TexteMessage(messages::DernierMode, LangueCourante));
        return;
    }
    // Refused before the question.
    if (RefuserLectureSeule()) {
        return;
    }
    if (!PoserQuestionInterne(this, TexteMessage(messages::SuppressionMode, LangueCourante))) {
        return;
    }
    const ModeComparaison* selectionne = ModeSelectionne();
    if (selectionne == nullptr) {
        return;
    }
    TFormMain* principale = FenetresProgramme().FormMain;
    // Copied before SupprimerMode and the reload that follows it.
    const std::string cle = selectionne->RefComparaison;
    if (!EcrireBase([&cle] { SupprimerMode(*FenetresProgramme().DataModule1, cle); })) {
        return;
    }
    // The dialog stays open: after the main window reloads, the controls are refreshed from this
    // dialog's current index.
    principale->ChargerModesComparaison();
    CbModeCompareChange();
}

void TFormOptions::ImageAnnulerClick() {
    reject();
}

// The small dialog works on a copy; OptionsChoisies changes only if it is accepted.
void TFormOptions::ImagePlusOptionsClick() {
    // The small dialog offers what fits the pairing chosen here now.
    OptionsComparaison options = OptionsChoisies;
    options.AlignerLignes = RbTableauAligne->isChecked();
    TFormOptionsComparaison dialogue(options, LangueCourante == "anglais");
    PlacerFenetre(this, &dialogue);
    TFormGrisTransparent* voiles = FenetresProgramme().FormGrisTransparent;
    if (voiles != nullptr) {
        voiles->AfficherVoile(this, 3);
    }
    const int resultat = dialogue.exec();
    if (voiles != nullptr) {
        voiles->MasquerVoile(3);
    }
    if (resultat == QDialog::Accepted) {
        OptionsChoisies = dialogue.Options;
    }
}

// Swallowing the press keeps QDialog from rejecting on it; the release below cancels.
void TFormOptions::keyPressEvent(QKeyEvent* event) {
    // Escape acts on its release, like every key of the dialog.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormOptions::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        ImageAnnulerClick();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

bool TFormOptions::eventFilter(QObject* objet, QEvent* event) {
    // Tab into a group of radio buttons stops on the chosen one, whichever
    // comes first; the arrows go through the others.
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason raison = static_cast<QFocusEvent*>(event)->reason();
        auto* radio = qobject_cast<QRadioButton*>(objet);
        if (radio != nullptr && !radio->isChecked() &&
            (raison == Qt::TabFocusReason || raison == Qt::BacktabFocusReason)) {
            for (QRadioButton* voisin : radio->parentWidget()->findChildren<QRadioButton*>(
                     QString(), Qt::FindDirectChildrenOnly)) {
                if (voisin->isChecked()) {
                    voisin->setFocus(raison);
                    break;
                }
            }
        }
    }
    // Returning true keeps the release from reaching the control, so Escape cancels only once.
    if (event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        ImageAnnulerClick();
        return true;
    }
    return QDialog::eventFilter(objet, event);
}

}  // namespace velmora
