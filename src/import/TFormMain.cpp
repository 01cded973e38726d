/*
 * Builds the main comparison window at its 799 by 580 design size. A banner holds a move handle,
 * the about, update, help, minimize and close buttons, and the language logos. One tab holds two
 * grids with column letters and row numbers, the import progress bar, and a panel for choosing the
 * comparison's scope and mode. Each control is created at fixed design coordinates and tied by
 * lambdas to TFormMain's handlers. When a grid's model is reset, DisposerNumerosLignes widens the
 * row-number labels if the new row count needs it, then shifts that grid and its letters right by
 * the same amount. A 10 ms timer starts with the window.
 */
#include "import/TFormMain.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>

#include "app/Fenetres.h"
#include "app/Habillage.h"
#include "app/TFormImagesLib.h"
#include "import/GrilleSaisie.h"
#include "import/ModeleGrille.h"

namespace velmora {

namespace {

// Left edges of the ten column letters A to J above each grid, about 71 px apart;
// DisposerNumerosLignes adds its shift to these design values.
constexpr int kGauchesLettres[10] = {32, 103, 174, 245, 316, 388, 459, 530, 601, 673};
// Tops of the six row-number labels beside the first grid, about 21 px apart.
constexpr int kHautsNumeros1[6] = {62, 82, 103, 124, 145, 166};
// The second grid's row numbers sit 184 px lower, as that grid does (56 to 240).
constexpr int kHautsNumeros2[6] = {246, 266, 287, 308, 329, 350};
// The design places of the row numbers (left 4, 29 wide) and of the grids
// (left 32, 737 wide), which the row numbers push right when they need more.
constexpr int kGaucheNumeros = 4;
// kLargeurNumeros is the narrowest the row numbers get; a wider need becomes the shift applied to
// the grid and its letters.
constexpr int kLargeurNumeros = 29;
constexpr int kGaucheGrille = 32;
constexpr int kLargeurGrille = 737;

// Creates an image control as a child of parent and gives it the skin picture named by image,
// loaded once at creation.
ControleImage* Image(QWidget* parent, const QString& nom, const QRect& place,
                     const QString& image) {
    auto* controle = new ControleImage(parent, nom, place);
    controle->DefinirImage(QPixmap::fromImage(ChargerImageSkin(image)));
    return controle;
}

// An image button with its design pictures.
QLabel* Etiquette(QWidget* parent, const QString& nom, const QRect& place, const QString& texte,
                  bool gras) {
    // A label in the skin font at size 11, bold when asked, with black text; it serves for the
    // letters, the row numbers and the panel captions.
    auto* etiquette = new QLabel(texte, parent);
    etiquette->setObjectName(nom);
    etiquette->setGeometry(place);
    etiquette->setFont(PoliceSkin(11, gras));
    Colorer(etiquette, QPalette::WindowText, Qt::black);
    return etiquette;
}

// autoFill is needed for the panel to paint the kCouleurPanneau set as its Window colour.
QFrame* Panneau(QWidget* parent, const QString& nom, const QRect& place) {
    auto* panneau = new QFrame(parent);
    panneau->setObjectName(nom);
    panneau->setGeometry(place);
    panneau->setAutoFillBackground(true);
    Colorer(panneau, QPalette::Window, kCouleurPanneau);
    return panneau;
}

}  // namespace

TFormMain::TFormMain() : QWidget(nullptr) {
    setObjectName("FormMain");
    PreparerFenetre(this, 799, 580, kCouleurFenetrePrincipale);
    setFont(PoliceSkin(11));

    // The background is created first; later siblings are stacked above it, so it stays behind the
    // other controls.
    ImageFond = Image(this, "ImageFond", QRect(0, 0, 799, 580), "FondPrincipal");
    CreerBandeau();
    CreerPage();

    // Kept hidden; it collects one line per cell whose value cannot be written as text.
    MemoErreur = new QPlainTextEdit(this);
    MemoErreur->setObjectName("MemoErreur");
    MemoErreur->setGeometry(334, 66, 281, 30);
    MemoErreur->hide();
    MemoErreur->setPlainText("MemoErreur");

    OpenDialogExcel = new QFileDialog(this);
    OpenDialogExcel->setObjectName("OpenDialogExcel");
    OpenDialogExcel->setFileMode(QFileDialog::ExistingFile);
    OpenDialogExcel->setAcceptMode(QFileDialog::AcceptOpen);
    // The name filters follow LangueCourante as it stands when the window is built.
    OpenDialogExcel->setNameFilters(FiltresClasseurs(LangueCourante));
    OpenDialogExcel->setDefaultSuffix("xls");
    OpenDialogExcel->setOption(QFileDialog::ReadOnly, false);
    // A Qt-drawn dialog is needed for findChildren below to find the completer; a native dialog
    // has no Qt child widgets.
    OpenDialogExcel->setOption(QFileDialog::DontUseNativeDialog, true);
    OpenDialogExcel->setSizeGripEnabled(true);
    // The file name's completion list is a window of its own: it would stay
    // on screen after the dialog it belongs to has closed.
    connect(OpenDialogExcel, &QDialog::finished, this, [this] {
        // Runs after every close, whether accepted or rejected, and hides each completer popup
        // that exists.
        for (QCompleter* completion : OpenDialogExcel->findChildren<QCompleter*>()) {
            if (completion->popup() != nullptr) {
                completion->popup()->hide();
            }
        }
    });

    Cadre = AjouterCadre(this, 799, 580);

    TimerFermer = new QTimer(this);
    TimerFermer->setObjectName("TimerFermer");
    // A repeating 10 ms interval: TimerFermerTimer runs about 100 times a second from construction
    // until the timer is stopped.
    TimerFermer->setInterval(10);
    connect(TimerFermer, &QTimer::timeout, this, &TFormMain::TimerFermerTimer);
    TimerFermer->start();

    // Called last, once every control whose text it may set has been created.
    AppliquerTextes(false);
}

void TFormMain::CreerBandeau() {
    // The two banner pictures are created before the banner's buttons, so the buttons are stacked
    // above them.
    Image3 = Image(this, "Image3", QRect(8, 0, 341, 60), "BandeauBoutons");
    Image5 = Image(this, "Image5", QRect(344, 3, 456, 57), "BandeauTitre");

    ImageDeplaceFenetre =
        Image(this, "ImageDeplaceFenetre", QRect(10, 12, 24, 24), "DeplaceFenetre");
    ImageDeplaceFenetre->setCursor(Qt::PointingHandCursor);
    ImageDeplaceFenetre->setToolTip("Déplacer la fenêtre");
    // A press on the handle records the starting point, each move drags the window, and a release
    // ends the drag; only the release's handler runs inside Proteger.
    connect(
        ImageDeplaceFenetre, &ControleImage::MouseDown, this,
        [this](ControleImage*, Qt::MouseButton, QPoint p) { DebuterDeplacement(p.x(), p.y()); });
    connect(ImageDeplaceFenetre, &ControleImage::MouseMove, this,
            [this](ControleImage*, QPoint p) { DeplacerFenetre(p.x(), p.y()); });
    connect(ImageDeplaceFenetre, &ControleImage::MouseUp, this,
            [this](ControleImage*, Qt::MouseButton, QPoint) {
                Proteger([this] { TerminerDeplacement(); });
            });

    // b is reused for each banner button; each keeps its normal and pressed picture.
    BoutonImage b =
        CreerBoutonSkin(this, "Apropos", QRect(45, 14, 93, 35), "ImageApropos", "ImageClicApropos");
    ImageApropos = b.image;
    ImageClicApropos = b.clic;
    b = CreerBoutonSkin(this, "Maj", QRect(152, 14, 93, 35), "ImageMaj", "ImageClicMaj");
    ImageMaj = b.image;
    ImageClicMaj = b.clic;
    b = CreerBoutonSkin(this, "Aide", QRect(722, 10, 20, 20), "Aide", "ClicAide");
    ImageAide = b.image;
    ImageClicAide = b.clic;
    b = CreerBoutonSkin(this, "Reduire", QRect(746, 10, 20, 20), "Reduire", "ClicReduire");
    ImageReduire = b.image;
    ImageClicReduire = b.clic;
    b = CreerBoutonSkin(this, "Fermer", QRect(770, 10, 20, 20), "Croix", "ClicCroix");
    ImageFermer = b.image;
    ImageClicFermer = b.clic;
    LierBoutonImage(this, ImageApropos, [this] { ImageAproposClick(); });
    LierBoutonImage(this, ImageMaj, [this] { ImageMajClick(); });
    LierBoutonImage(this, ImageAide, [this] { ImageAideClick(); });
    LierBoutonImage(this, ImageReduire, [this] { ImageReduireClick(); });
    LierBoutonImage(this, ImageFermer, [this] { ImageFermerClick(); });

    // The two flags sit side by side under the help, minimize and close buttons; each reacts to a
    // click.
    LogoFrancais = Image(this, "LogoFrancais", QRect(716, 33, 36, 25), "LogoFrancais");
    LogoAnglais = Image(this, "LogoAnglais", QRect(755, 33, 36, 25), "LogoAnglais");
    LogoFrancais->setCursor(Qt::PointingHandCursor);
    LogoAnglais->setCursor(Qt::PointingHandCursor);
    connect(LogoFrancais, &ControleImage::Click, this, [this] { LogoFrancaisClick(); });
    connect(LogoAnglais, &ControleImage::Click, this, [this] { LogoAnglaisClick(); });
}

void TFormMain::CreerPage() {
    PageControlImportExport = new QTabWidget(this);
    PageControlImportExport->setObjectName("PageControlImportExport");
    PageControlImportExport->setGeometry(8, 64, 784, 508);
    // The icon size matches the tab picture, since the tab shows a picture and no text.
    PageControlImportExport->setIconSize(QSize(94, 19));
    Colorer(PageControlImportExport, QPalette::Window, kCouleurPanneau);
    // Created without a parent; addTab reparents the page to the tab widget.
    TabSheetClients = new QWidget();
    TabSheetClients->setObjectName("TabSheetClients");
    TabSheetClients->setAutoFillBackground(true);
    Colorer(TabSheetClients, QPalette::Window, kCouleurPanneau);
    // Picture 1 of the page's image list: the tab carries a picture, no words.
    PageControlImportExport->addTab(TabSheetClients,
                                    QIcon(QPixmap::fromImage(ChargerImageSkin("Onglet"))), {});

    // Panel4 fills the page and is the parent of the grids, titles, buttons and choice panel.
    Panel4 = Panneau(TabSheetClients, "Panel4", QRect(2, 2, 774, 476));

    LbTitre1 = new EtiquetteTexte(Panel4, "LbTitre1");
    LbTitre2 = new EtiquetteTexte(Panel4, "LbTitre2");
    for (EtiquetteTexte* titre : {LbTitre1, LbTitre2}) {
        titre->setFont(PoliceSkin(11, true));
        Colorer(titre, QPalette::WindowText, kCouleurMarron);
    }
    // The second title sits 184 px below the first, the same gap as between the grids.
    LbTitre1->move(40, 10);
    LbTitre2->move(40, 194);

    BoutonImage b = CreerBoutonSkin(Panel4, "TableauExcel1", QRect(588, 16, 150, 21),
                                    "ImageTableauExcel1", "ImageClicTableauExcel1");
    ImageTableauExcel1 = b.image;
    ImageClicTableauExcel1 = b.clic;
    b = CreerBoutonSkin(Panel4, "TableauExcel2", QRect(588, 200, 150, 21), "ImageTableauExcel2",
                        "ImageClicTableauExcel2");
    ImageTableauExcel2 = b.image;
    ImageClicTableauExcel2 = b.clic;
    b = CreerBoutonSkin(Panel4, "ComparerExcel", QRect(654, 440, 107, 25), "ImageComparerExcel",
                        "ImageClicComparerExcel");
    ImageComparerExcel = b.image;
    ImageClicComparerExcel = b.clic;
    LierBoutonImage(this, ImageTableauExcel1, [this] { ImageTableauExcel1Click(); });
    LierBoutonImage(this, ImageTableauExcel2, [this] { ImageTableauExcel2Click(); });
    LierBoutonImage(this, ImageComparerExcel, [this] { ImageComparerExcelClick(); });

    CreerGrilles();

    // Starts hidden and overlaps the first title's line, to the left of the first grid's load
    // button at x 588.
    ProgressBarImport = new QProgressBar(Panel4);
    ProgressBarImport->setObjectName("ProgressBarImport");
    ProgressBarImport->setGeometry(40, 14, 530, 22);
    ProgressBarImport->setFont(PoliceSkin(11, true));
    ProgressBarImport->setAlignment(Qt::AlignCenter);
    // The final table's bar colours, the bar a shade darker so that it
    // shows under its bold text.
    ProgressBarImport->setStyleSheet(
        "QProgressBar { background-color: rgb(218, 200, 169); border: 1px solid rgb(160, 160, "
        "160); }"
        "QProgressBar::chunk { background-color: rgb(192, 158, 108); }");
    ProgressBarImport->hide();

    Label27 = Etiquette(Panel4, "Label27", QRect(31, 369, 739, 15), {}, false);
    // The line is drawn with underscores: the count is 739 divided by the width of one underscore,
    // so a 7 px underscore gives 105 characters. max(1, ...) keeps a zero width from dividing by
    // zero.
    const int tiret = QFontMetrics(Label27->font()).horizontalAdvance('_');
    Label27->setText(QString(739 / std::max(1, tiret), '_'));

    CreerChoix();
}

void TFormMain::CreerGrilles() {
    // The models are owned by the window; each grid shows one of them.
    ModeleExcel1 = new ModeleGrille(this);
    ModeleExcel2 = new ModeleGrille(this);
    StringGridExcel1 = new GrilleSaisie(Panel4, "StringGridExcel1", ModeleExcel1);
    StringGridExcel2 = new GrilleSaisie(Panel4, "StringGridExcel2", ModeleExcel2);
    // These are the design places kGaucheGrille and kLargeurGrille; DisposerNumerosLignes may
    // later move the grids right and narrow them.
    StringGridExcel1->setGeometry(32, 56, 737, 134);
    StringGridExcel2->setGeometry(32, 240, 737, 134);
    for (GrilleSaisie* grille : {StringGridExcel1, StringGridExcel2}) {
        Colorer(grille, QPalette::Base, kCouleurSaisie);
    }
    connect(StringGridExcel1, &GrilleSaisie::TopLeftChanged, this,
            [this] { StringGridExcel1TopLeftChanged(); });
    connect(StringGridExcel2, &GrilleSaisie::TopLeftChanged, this,
            [this] { StringGridExcel2TopLeftChanged(); });
    connect(StringGridExcel1, &GrilleSaisie::SelectCell, this,
            [this](int c, int r) { StringGridExcel1SelectCell(c, r); });
    connect(StringGridExcel2, &GrilleSaisie::SelectCell, this,
            [this](int c, int r) { StringGridExcel2SelectCell(c, r); });
    connect(StringGridExcel1, &GrilleSaisie::MouseUp, this, [this] { StringGridExcel1MouseUp(); });
    connect(StringGridExcel2, &GrilleSaisie::MouseUp, this, [this] { StringGridExcel2MouseUp(); });

    for (int k = 0; k < 10; ++k) {
        // k from 0 to 9 gives the letters A to J; object names count from 1, as in
        // LbLettreExcel1_1 up to LbLettreExcel1_10.
        const QString lettre(QChar('A' + k));
        LbLettreExcel1[static_cast<std::size_t>(k)] =
            Etiquette(Panel4, QString("LbLettreExcel1_%1").arg(k + 1),
                      QRect(kGauchesLettres[k], 40, 73, 17), lettre, true);
        LbLettreExcel2[static_cast<std::size_t>(k)] =
            Etiquette(Panel4, QString("LbLettreExcel2_%1").arg(k + 1),
                      QRect(kGauchesLettres[k], 224, 73, 17), lettre, true);
    }
    for (int k = 0; k < 6; ++k) {
        const QString numero = QString::number(k + 1);
        // Each grid gets six row numbers, 1 to 6, at left 4 and 29 wide, matching kGaucheNumeros
        // and kLargeurNumeros.
        LbCptExcel1[static_cast<std::size_t>(k)] =
            Etiquette(Panel4, QString("LbCptExcel1_%1").arg(k + 1),
                      QRect(4, kHautsNumeros1[k], 29, 13), numero, true);
        LbCptExcel2[static_cast<std::size_t>(k)] =
            Etiquette(Panel4, QString("LbCptExcel2_%1").arg(k + 1),
                      QRect(4, kHautsNumeros2[k], 29, 13), numero, true);
    }
    // The clicks reach eventFilter, which hands them to the family's handler.
    for (auto* familles : {&LbLettreExcel1, &LbLettreExcel2}) {
        for (QLabel* lettre : *familles) {
            lettre->setAlignment(Qt::AlignCenter);
            lettre->setCursor(Qt::PointingHandCursor);
            lettre->installEventFilter(this);
        }
    }
    // Row numbers start at the labels' left edge; only the letters are centred.
    for (auto* familles : {&LbCptExcel1, &LbCptExcel2}) {
        for (QLabel* numero : *familles) {
            numero->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            numero->setCursor(Qt::PointingHandCursor);
            numero->installEventFilter(this);
        }
    }
    // Every reset of a model lays out that grid's labels again; the two direct calls below lay
    // them out once for the models as first built.
    connect(ModeleExcel1, &QAbstractItemModel::modelReset, this,
            [this] { DisposerNumerosLignes(StringGridExcel1, LbLettreExcel1, LbCptExcel1); });
    connect(ModeleExcel2, &QAbstractItemModel::modelReset, this,
            [this] { DisposerNumerosLignes(StringGridExcel2, LbLettreExcel2, LbCptExcel2); });
    DisposerNumerosLignes(StringGridExcel1, LbLettreExcel1, LbCptExcel1);
    DisposerNumerosLignes(StringGridExcel2, LbLettreExcel2, LbCptExcel2);
}

void TFormMain::DisposerNumerosLignes(GrilleSaisie* grille, std::array<QLabel*, 10>& lettres,
                                      std::array<QLabel*, 6>& numeros) {
    // A bold copy of the grid's font, so the measured width matches what the bold labels draw.
    QFont police = grille->font();
    police.setBold(true);
    // The last label may name the row one past the last (a horizontal
    // scroll bar hides part of the sixth row).
    const int largeur = std::max(kLargeurNumeros, VueCellulesEntieres::LargeurNumeroLigne(
                                                      police, grille->model()->rowCount() + 1));
    // decalage is 0 whenever 29 px is enough. If LargeurNumeroLigne returns 37, decalage is 8: the
    // labels become 37 wide, the grid moves to x 40 and narrows to 729, and each letter moves 8 px
    // right.
    const int decalage = largeur - kLargeurNumeros;
    for (QLabel* numero : numeros) {
        numero->setFont(police);
        // Each label keeps its own top and height; only its left edge and width change.
        numero->setGeometry(kGaucheNumeros, numero->y(), largeur, numero->height());
    }
    // Positions are always computed from the design constants, so repeated resets never add up
    // their shifts.
    grille->setGeometry(kGaucheGrille + decalage, grille->y(), kLargeurGrille - decalage,
                        grille->height());
    for (std::size_t k = 0; k < lettres.size(); ++k) {
        lettres[k]->move(kGauchesLettres[k] + decalage, lettres[k]->y());
    }
}

void TFormMain::CreerChoix() {
    // The sunken panel under the second grid holds the scope and mode lists, the range boxes and
    // the options button.
    Panel1 = Panneau(Panel4, "Panel1", QRect(8, 392, 633, 81));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    const auto dessin = [this](const QComboBox* liste, QPainter* peintre, int index,
                               bool selectionne, const QRect& zone) {
        DessinerElementListe(liste, peintre, index, selectionne, zone);
    };
    const auto deroulement = [this](QComboBox* liste) { AjusterLargeurListe(liste); };

    CbTypeTri = new ListeDessinee(Panel1, "CbTypeTri", QRect(10, 18, 295, 21));
    // Index 0 compares the two whole worksheets; index 1 compares selections made on the grids.
    CbTypeTri->addItems(
        {"Comparer les deux feuilles complètes.", "Effectuer une sélection pour la comparaison."});
    CbModeCompare = new ListeDessinee(Panel1, "CbModeCompare", QRect(330, 18, 295, 21));
    CbModeCompare->addItem("Mode de comparaison par défaut");
    // activated fires only on a user's choice, so the setCurrentIndex calls below do not run these
    // handlers.
    connect(CbTypeTri, &QComboBox::activated, this, [this] { CbTypeTriChange(); });
    connect(CbModeCompare, &QComboBox::activated, this, [this] { CbModeCompareChange(); });
    for (ListeDessinee* liste : {CbTypeTri, CbModeCompare}) {
        liste->setFont(PoliceSkin(11));
        liste->DefinirDessin(dessin);
        liste->DefinirAvantDeroulement(deroulement);
        // Set after the items exist, so both lists open on their first entry.
        liste->setCurrentIndex(0);
    }

    LbEdCoorTab1 = Etiquette(Panel1, "LbEdCoorTab1", QRect(7, 49, 82, 14), "Tableau 1 :", true);
    LbEdCoorTab2 = Etiquette(Panel1, "LbEdCoorTab2", QRect(159, 49, 82, 14), "Tableau 2 :", true);
    LbEdCoorTab1->setToolTip("Effectuez une sélection sur votre Tableau 1 à l'aide de la souris");
    LbEdCoorTab2->setToolTip("Effectuez une sélection sur votre Tableau 2 à l'aide de la souris");
    // Read-only: the range text comes from a mouse selection on the grid, as the captions'
    // tooltips tell the user.
    EdCoorTab1 = new QLineEdit(Panel1);
    EdCoorTab2 = new QLineEdit(Panel1);
    EdCoorTab1->setObjectName("EdCoorTab1");
    EdCoorTab2->setObjectName("EdCoorTab2");
    EdCoorTab1->setGeometry(91, 44, 62, 24);
    EdCoorTab2->setGeometry(243, 44, 62, 24);
    for (QLineEdit* zone : {EdCoorTab1, EdCoorTab2}) {
        zone->setReadOnly(true);
        zone->setFont(PoliceSkin(11));
        Colorer(zone, QPalette::Base, kCouleurSaisie);
    }
    // The range boxes show only while selections are the scope.
    for (QWidget* controle :
         std::initializer_list<QWidget*>{LbEdCoorTab1, EdCoorTab1, LbEdCoorTab2, EdCoorTab2}) {
        controle->hide();
    }

    // A 2 px picture separates the scope choices on the left from the mode choices on the right.
    Image1 = Image(Panel1, "Image1", QRect(317, 10, 2, 60), "Separateur");

    const BoutonImage b = CreerBoutonSkin(Panel1, "Options", QRect(334, 44, 107, 25),
                                          "ImageOptions", "ImageClicOptions");
    ImageOptions = b.image;
    ImageClicOptions = b.clic;
    LierBoutonImage(this, ImageOptions, [this] { ImageOptionsClick(); });

    // The caption's arrow points left at the Options button beside it.
    LbDetailComparaison = Etiquette(Panel1, "LbDetailComparaison", QRect(448, 49, 180, 16),
                                    "<= Paramétrez les options", true);
    Colorer(LbDetailComparaison, QPalette::WindowText, kCouleurMarron);
    LbDetailComparaison->setCursor(Qt::WhatsThisCursor);
    // Mouse tracking sends move events to the event filter even with no button pressed.
    LbDetailComparaison->setMouseTracking(true);
    LbDetailComparaison->installEventFilter(this);
}

}  // namespace velmora
