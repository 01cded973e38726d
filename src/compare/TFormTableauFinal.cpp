// The final-table window: its layout, captions, grid and header labels.
// The comparison driver and the export are in TFormTableauFinalActions.cpp.
#include "compare/TFormTableauFinal.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>

#include "app/EtiquetteTexte.h"
#include "app/Fenetres.h"
#include "app/Habillage.h"
#include "app/Parametres.h"
#include "app/TFormImagesLib.h"
#include "app/VueCellulesEntieres.h"
#include "compare/DelegueCelluleTeintee.h"
#include "compare/ModeleTableauFinal.h"

namespace velmora {

namespace {

// Cell pitch of the grid: a 70 × 20 cell plus its grid line.
constexpr int kLargeurColonne = 71;
constexpr int kHauteurLigne = 21;
const QColor kFondGrille = CouleurBgr(0xDBDBDB);
// Left edge of the legend's colour swatches.
constexpr int kGaucheNuancier = 115;

// A caption in both languages, as UTF-8 text that Texte picks from.
struct Legende {
    const char* francais;
    const char* anglais;
};
const Legende kTitre{"Tableau final prêt à l'enregistrement.", "Final table ready for recording"};
const Legende kTitreSansResultat{"Comparaison impossible : aucun tableau à enregistrer.",
                                 "Comparison failed: no table to save."};
const Legende kLegende{"Légende :", "Caption :"};
const Legende kAjoutee{"Cellule ajoutée", "Cell added"};
const Legende kModifiee{"Cellule modifiée", "Modified cell"};
const Legende kSupprimee{"Cellule effacée", "Cell erased"};

// Any false `anglais` gives the French text; decoding as UTF-8 keeps the French accents.
QString Texte(const Legende& l, bool anglais) {
    return QString::fromUtf8(anglais ? l.anglais : l.francais);
}

// setAutoFillBackground is needed for the palette's Window colour to be painted behind the frame.
QFrame* Panneau(QWidget* parent, const QString& nom, const QRect& place, int style) {
    auto* panneau = new QFrame(parent);
    panneau->setObjectName(nom);
    panneau->setGeometry(place);
    panneau->setFrameStyle(style);
    panneau->setAutoFillBackground(true);
    Colorer(panneau, QPalette::Window, kCouleurPanneau);
    return panneau;
}

// A cell colour without a value falls back to 0 before CouleurBgr converts it.
QFrame* Forme(QWidget* parent, const QString& nom, const QRect& place, CouleurCellule couleur) {
    auto* forme = new QFrame(parent);
    forme->setObjectName(nom);
    forme->setGeometry(place);
    forme->setAutoFillBackground(true);
    Colorer(forme, QPalette::Window, CouleurBgr(ValeurCouleur(couleur).value_or(0)));
    return forme;
}

// Labels are only placed here, not sized: AppliquerLangue sets their text and then calls
// adjustSize.
QLabel* EtiquetteLegende(QWidget* parent, const QString& nom, QPoint place) {
    auto* etiquette = new QLabel(parent);
    etiquette->setObjectName(nom);
    etiquette->move(place);
    etiquette->setFont(PoliceSkin(13));
    Colorer(etiquette, QPalette::WindowText, Qt::black);
    return etiquette;
}

}  // namespace

// Only builds the widgets. The grids are held by reference, and the comparison starts later,
// through showEvent, FormShow and TimerDepart.
TFormTableauFinal::TFormTableauFinal(const TableSource& grille1, const TableSource& grille2,
                                     int typeTri, std::optional<ModeComparaison> mode)
    : QDialog(nullptr),
      grille1_(grille1),
      grille2_(grille2),
      typeTri_(typeTri),
      mode_(std::move(mode)) {
    setObjectName("FormTableauFinal");
    // The same 799 × 524 size is given to the frame just below.
    PreparerFenetre(this, 799, 524, kCouleurDialogue);
    setModal(true);
    setFont(PoliceSkin(11));
    Cadre = AjouterCadre(this, 799, 524);

    // CreerLegende places its panel on Panel4, so CreerPanneau must run first.
    CreerPanneau();
    CreerLegende();
    CreerBilan();

    const BoutonImage fermer = CreerBoutonImage(this, "Fermer", QRect(26, 488, 107, 25));
    ImageFermer = fermer.image;
    ImageClicFermer = fermer.clic;
    LierBoutonImage(this, ImageFermer, [this] { ImageFermerClick(); });

    // The 0–100 range holds only until TimerDepartTimer sets it to both grids' row counts.
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setGeometry(157, 488, 369, 23);
    ProgressBar->setTextVisible(false);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);

    const BoutonImage enregistrer = CreerBoutonImage(this, "Enregistrer", QRect(662, 488, 107, 25));
    ImageEnregistrer = enregistrer.image;
    ImageClicEnregistrer = enregistrer.clic;
    LierBoutonImage(this, ImageEnregistrer, [this] { ImageEnregistrerClick(); });

    const BoutonImage enregistrerSous =
        CreerBoutonImage(this, "EnregistrerSous", QRect(546, 488, 107, 25));
    ImageEnregistrerSous = enregistrerSous.image;
    ImageClicEnregistrerSous = enregistrerSous.clic;
    LierBoutonImage(this, ImageEnregistrerSous, [this] { ImageEnregistrerSousClick(); });

    // Single-shot and started by FormShow, so the window is painted before the comparison takes
    // the event loop.
    TimerDepart = new QTimer(this);
    TimerDepart->setObjectName("TimerDepart");
    TimerDepart->setSingleShot(true);
    TimerDepart->setInterval(10);
    connect(TimerDepart, &QTimer::timeout, this, [this] { TimerDepartTimer(); });
}

// Every widget is created with this dialog as its ancestor and goes with it.
TFormTableauFinal::~TFormTableauFinal() = default;

void TFormTableauFinal::CreerPanneau() {
    Panel4 = Panneau(this, "Panel4", QRect(11, 9, 777, 472), QFrame::Panel | QFrame::Raised);

    // Its text and font come later, from AppliquerEtatResultat.
    LbTitre = new EtiquetteTexte(Panel4, "LbTitre");
    LbTitre->move(40, 18);
    LbTitre->setFont(PoliceSkin(19, true));
    Colorer(LbTitre, QPalette::WindowText, Qt::black);

    EnTetes = EnTetesTableauFinal::Creer(Panel4);

    // The model reads tableau_, which the comparison fills in place; Modele->Actualiser() brings
    // the view up to date.
    Modele = new ModeleTableauFinal(tableau_, this);
    auto* grille = new VueCellulesEntieres(Panel4);
    grille->setObjectName("StringGridExcelFinal");
    grille->setGeometry(32, 80, 737, 385);
    grille->setModel(Modele);
    grille->setItemDelegate(new DelegueCelluleTeintee(grille));
    // Both built-in headers are hidden because EnTetes draws the labels. A minimum of 1 and a
    // fixed resize mode keep every section at the pitch set below.
    for (QHeaderView* entete : {grille->horizontalHeader(), grille->verticalHeader()}) {
        entete->hide();
        entete->setMinimumSectionSize(1);
        entete->setSectionResizeMode(QHeaderView::Fixed);
    }
    grille->horizontalHeader()->setDefaultSectionSize(kLargeurColonne);
    grille->verticalHeader()->setDefaultSectionSize(kHauteurLigne);
    // The grid is read-only; a selection is one rectangle of cells.
    grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grille->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grille->setWordWrap(false);
    grille->setShowGrid(true);
    grille->setCornerButtonEnabled(false);
    Colorer(grille, QPalette::Base, kFondGrille);
    // The filter catches Escape's release on the grid (see eventFilter).
    grille->installEventFilter(this);
    StringGridExcelFinal = grille;
    // The row numbers widen with the table's row count.
    const auto disposer = [this] { EnTetes.Disposer(StringGridExcelFinal, Modele->rowCount()); };
    connect(Modele, &QAbstractItemModel::rowsInserted, this, disposer);
    connect(Modele, &QAbstractItemModel::rowsRemoved, this, disposer);
    connect(Modele, &QAbstractItemModel::modelReset, this, disposer);
    // Called once now so the labels fit the empty table before any model signal arrives.
    disposer();

    connect(grille->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& courant) {
                // The current index can be invalid, for example after a model reset, and then no
                // hint is set.
                if (courant.isValid()) {
                    StringGridExcelFinalSelectCell(courant.column(), courant.row());
                }
            });
    // With per-item scrolling the scroll bars' values are TopRow and LeftCol.
    connect(grille->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { StringGridExcelFinalTopLeftChanged(); });
    // Both scroll bars renumber, so column labels follow horizontal scrolling and row labels
    // follow vertical scrolling.
    connect(grille->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { StringGridExcelFinalTopLeftChanged(); });
}

void TFormTableauFinal::CreerLegende() {
    // AppliquerEtatResultat reads this panel's x (512) to bound the title's width.
    PanelLegende =
        Panneau(Panel4, "PanelLegende", QRect(512, 4, 257, 57), QFrame::Panel | QFrame::Sunken);

    LbLegende = new QLabel(PanelLegende);
    LbLegende->setObjectName("LbLegende");
    LbLegende->move(8, 16);
    LbLegende->setFont(PoliceSkin(19, true));
    Colorer(LbLegende, QPalette::WindowText, kCouleurMarron);

    // The three swatches are stacked at 16-pixel steps (y 8, 24, 40), and their labels at x 144
    // and y 4, 20, 36 sit beside them.
    ShapeDispo = Forme(PanelLegende, "ShapeDispo", QRect(kGaucheNuancier, 8, 22, 9),
                       CouleurCellule::Ajoutee);
    ShapeIndispo = Forme(PanelLegende, "ShapeIndispo", QRect(kGaucheNuancier, 24, 22, 9),
                         CouleurCellule::Modifiee);
    Shape1 =
        Forme(PanelLegende, "Shape1", QRect(kGaucheNuancier, 40, 22, 9), CouleurCellule::Effacee);

    LbCellAjoutee = EtiquetteLegende(PanelLegende, "LbCellAjoutee", {144, 4});
    LbCellModifiee = EtiquetteLegende(PanelLegende, "LbCellModifiee", {144, 20});
    LbCellSupprimee = EtiquetteLegende(PanelLegende, "LbCellSupprimee", {144, 36});
}

// Shows that come from the window system, such as restoring from minimised, are spontaneous and
// skip FormShow. TimerDepartTimer also returns at once once etat_ has left Attente.
void TFormTableauFinal::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TFormTableauFinal::AppliquerLangue() {
    // Any value other than "anglais", including Param.ini's default, gives French.
    const bool anglais = LangueCourante == "anglais";
    const std::pair<QLabel*, const Legende*> etiquettes[] = {{LbLegende, &kLegende},
                                                             {LbCellAjoutee, &kAjoutee},
                                                             {LbCellModifiee, &kModifiee},
                                                             {LbCellSupprimee, &kSupprimee}};
    for (const auto& [etiquette, legende] : etiquettes) {
        etiquette->setText(Texte(*legende, anglais));
        etiquette->adjustSize();
    }
    // The legend's title must end before the colour swatches; our font is
    // wider than the one the sizes were drawn for.
    for (int pixels = 19; pixels > 10 && LbLegende->x() + LbLegende->width() >= kGaucheNuancier - 4;
         --pixels) {
        LbLegende->setFont(PoliceSkin(pixels - 1, true));
        LbLegende->adjustSize();
    }
    // Without the image library, the buttons keep their images from CreerBoutonImage.
    if (const TFormImagesLib* bibliotheque = FenetresProgramme().FormImagesLib) {
        bibliotheque->CopierBouton("Fermer", anglais, ImageFermer, ImageClicFermer);
        bibliotheque->CopierBouton("Enregistrer", anglais, ImageEnregistrer, ImageClicEnregistrer);
        bibliotheque->CopierBouton("EnregistrerSous", anglais, ImageEnregistrerSous,
                                   ImageClicEnregistrerSous);
    }
    // The window's title depends on the language, so it is set after the language.
    AppliquerEtatResultat();
}

// A Terminee state with no mode is a comparison that never ran, so it is no result.
bool TFormTableauFinal::ResultatCalcule() const {
    return etat_ == Etat::Terminee && mode_.has_value();
}

void TFormTableauFinal::AppliquerEtatResultat() {
    // Before and during the comparison the window announces the table it is
    // making; once it is known that none was made, it says so.
    const bool sansResultat =
        (etat_ == Etat::Terminee || etat_ == Etat::Echouee || etat_ == Etat::Interrompue) &&
        !ResultatCalcule();
    // At the skin's 19 pixels, or smaller until it ends before the legend
    // (down to 12): the French title of a failed comparison is long.
    QFont police = PoliceSkin(19, true);
    const QString titre =
        Texte(sansResultat ? kTitreSansResultat : kTitre, LangueCourante == "anglais");
    // The title may run from its left edge to 8 pixels before the legend panel: 512 - 40 - 8 = 464
    // pixels.
    const int place = PanelLegende->x() - LbTitre->x() - 8;
    // The font shrinks a pixel at a time until the text fits or reaches 12; at 12 it may still
    // overflow.
    while (police.pixelSize() > 12 && QFontMetrics(police).horizontalAdvance(titre) > place) {
        police.setPixelSize(police.pixelSize() - 1);
    }
    LbTitre->setFont(police);
    LbTitre->DefinirTexte(titre);
    // Only the save buttons are switched off; the close button always stays usable.
    for (ControleImage* bouton :
         {ImageEnregistrer, ImageClicEnregistrer, ImageEnregistrerSous, ImageClicEnregistrerSous}) {
        bouton->setEnabled(!sansResultat);
    }
}

void TFormTableauFinal::StringGridExcelFinalSelectCell(int colonne, int ligne) {
    // The model also receives the hint, so the text shows wherever the model supplies hints.
    const std::string_view texte = tableau_.texte(colonne, ligne);
    const QString infobulle = QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()));
    Modele->DefinirInfobulle(infobulle);
    StringGridExcelFinal->setToolTip(infobulle);
}

void TFormTableauFinal::StringGridExcelFinalTopLeftChanged() {
    // The vertical bar's value is the top row and the horizontal bar's value is the left column,
    // in that order.
    EnTetes.Renumeroter(StringGridExcelFinal->verticalScrollBar()->value(),
                        StringGridExcelFinal->horizontalScrollBar()->value());
}

void TFormTableauFinal::ImageFermerClick() {
    // Closing goes through done, which refuses while an export runs and marks a running comparison
    // as interrupted.
    done(QDialog::Accepted);
}

void TFormTableauFinal::keyPressEvent(QKeyEvent* event) {
    // Escape closes on its release in the grid (eventFilter), not on the
    // press as a dialog would.
    if (event->key() == Qt::Key_Escape) {
        // Accepting and returning keeps QDialog from rejecting on the press.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFormTableauFinal::eventFilter(QObject* objet, QEvent* event) {
    // Only Escape's release on the grid closes the window; other releases and objects go to
    // QDialog.
    if (objet == StringGridExcelFinal && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        ImageFermerClick();
        // Returning true keeps the grid from also handling the release.
        return true;
    }
    return QDialog::eventFilter(objet, event);
}

}  // namespace velmora
