// The final-table window on its own: the comparison it runs when shown, its
// progress, the completion notice, painting, header labels, hint, closing
// (during the comparison too) and the save button.

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>
#include <filesystem>
#include <memory>
#include <vector>

#include <QListWidget>
#include "OutilsFenetres.h"
#include "app/Fenetres.h"
#include "app/TFormGrisTransparent.h"
#include "app/TFormImagesLib.h"
#include "app/TFormShowMessageInterne.h"
#include "compare/ModeleTableauFinal.h"
#include "report/classeur/ExporterTableauFinal.h"

#include "compare/TFormClesEnDouble.h"
#include "compare/TFormTableauFinal.h"

using namespace velmora;
using velmora::test::RepondeurModal;

namespace {

// Each text below is compared whole with a label's text, so its leading line break and wording
// must match the window's exactly.
const QString kTermineeFrancais =
    "\r\nComparaison terminée.\r\nLe tableau final est prêt à être enregistrer";
const QString kTermineeAnglais = "\r\nComparison completed.\r\nThe final table is ready for record";
// Put in the alert label before each test, so a label still holding it afterwards shows that no
// notice text was set during the test.
const QString kMarqueur = "<no notice>";
const QString kEnCoursFrancais =
    "La comparaison est en cours.\r\nLe tableau final pourra être enregistré une fois terminé.";
const QString kEnCoursAnglais =
    "The comparison is still running.\r\nThe final table can be saved once it is completed.";

// A grid from its rows.
Table Grille(const std::vector<std::vector<std::string>>& lignes) {
    // Starting at 1 keeps the grid at least one column wide when every row is empty or there are
    // no rows; the row count has the same floor of 1.
    std::size_t colonnes = 1;
    for (const auto& l : lignes) {
        colonnes = std::max(colonnes, l.size());
    }
    // Table takes the column count first, then the row count. For {{"a"}, {"b", "c"}} this gives a
    // 2 × 2 grid whose cell at column 1, row 0 is never set.
    Table t(static_cast<int>(colonnes), std::max(1, static_cast<int>(lignes.size())));
    for (std::size_t r = 0; r < lignes.size(); ++r) {
        for (std::size_t c = 0; c < lignes[r].size(); ++c) {
            // Short rows leave their trailing cells unset, so ragged input needs no padding.
            t.setCell(static_cast<int>(c), static_cast<int>(r), lignes[r][c]);
        }
    }
    return t;
}

// A grid of `colonnes` × `lignes` cells, each "r<row>c<column>".
Table GrilleNumerotee(int colonnes, int lignes) {
    Table t(colonnes, lignes);
    for (int r = 0; r < lignes; ++r) {
        for (int c = 0; c < colonnes; ++c) {
            // Every cell text is unique, so the cell at column 2, row 5 reads "r5c2". The
            // comparison finds no difference between two such grids unless a test edits a cell.
            t.setCell(c, r, "r" + std::to_string(r) + "c" + std::to_string(c));
        }
    }
    return t;
}

// The defaults give a full output, no old row numbers and a "NULL" reference. Tests pass a numeric
// string as ref1 when the mode keys rows on a reference column.
ModeComparaison Mode(const std::string& entree, const std::string& sortie = "Complet",
                     const std::string& numeros = "Non", const std::string& ref1 = "NULL") {
    ModeComparaison m;
    m.EntreeTableau = entree;
    m.SortieTableau = sortie;
    m.AncienNumLigne = numeros;
    m.Ref1 = ref1;
    return m;
}

QString Texte(const TableauFinal& t, int colonne, int ligne) {
    // A string_view need not end in a null byte, so its size is passed rather than relying on a
    // terminator.
    const std::string_view s = t.texte(colonne, ligne);
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QColor Pixel(const QImage& image, QPoint p) {
    return image.pixelColor(p);
}

bool Sombre(const QColor& c) {
    // A pixel counts as dark only when all three channels are below 70. Text pixels pass this test
    // and the tinted backgrounds used here fail it.
    return c.red() < 70 && c.green() < 70 && c.blue() < 70;
}

// Stands for a window system that maps a new window some milliseconds after
// it is shown, as X does: the first expose event of the watched window is
// held back and delivered `delaiMs` later.
class ExpositionDifferee : public QObject {
public:
    // The filter goes on the QWindow rather than the widget, so the window handle must already
    // exist; callers create it first with winId().
    ExpositionDifferee(QWindow* fenetre, int delaiMs) : fenetre_(fenetre), delaiMs_(delaiMs) {
        fenetre_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objet, QEvent* event) override {
        // Only the first expose is held. retenue_ is already true when the replayed event arrives
        // through sendEvent, so that event passes through this filter untouched.
        if (objet != fenetre_ || event->type() != QEvent::Expose || retenue_) {
            return false;
        }
        retenue_ = true;
        // The held-back expose is replayed for the whole window.
        const QRegion region(QRect(QPoint(0, 0), fenetre_->size()));
        // The timer is parented to this object, so the replay is dropped if the filter is
        // destroyed before the delay ends.
        QTimer::singleShot(delaiMs_, this, [this, region] {
            QExposeEvent exposition(region);
            QCoreApplication::sendEvent(fenetre_, &exposition);
        });
        // Returning true swallows the original expose, so the window has no exposed area until the
        // replay.
        return true;
    }

private:
    QWindow* fenetre_;
    int delaiMs_;
    bool retenue_ = false;
};

}  // namespace

// Each test builds its own window over grille1_ and grille2_. Before that it points the program's
// shared window slots at fresh instances, and it starts every test from an empty program folder.
class TableauFinalFenetreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::DossierProgramme> dossier_;
    // The single instances the window uses, without the rest of the program.
    std::unique_ptr<TFormGrisTransparent> voiles_;
    // The notice box: its LbAlert text is how the tests read which notice, if any, was shown.
    std::unique_ptr<TFormShowMessageInterne> message_;
    std::unique_ptr<TFormImagesLib> images_;
    Table grille1_;
    Table grille2_;

    // The grids are set by the test before this call. A null mode means the window runs no
    // comparison, and typeTri selects whole grids (0) or the grids' selections (1), as the
    // progress and selection tests use it.
    std::unique_ptr<TFormTableauFinal> Fenetre(std::optional<ModeComparaison> mode,
                                               int typeTri = 0) {
        auto fenetre = std::make_unique<TFormTableauFinal>(grille1_, grille2_, typeTri, mode);
        // A zero notice duration keeps the completion notice from holding the test; only the
        // notice-painting test sets it back to 1.
        fenetre->DureeNotice = 0;
        return fenetre;
    }

    // Shows the window (not modally) and waits for the end of its start.
    void Comparer(TFormTableauFinal& fenetre) {
        // show() is enough to start the comparison. The wait polls the state for up to 20 s, so
        // the event loop keeps running while the comparison reports progress.
        fenetre.show();
        QTRY_VERIFY_WITH_TIMEOUT(fenetre.EtatComparaison() == TFormTableauFinal::Etat::Terminee,
                                 20000);
    }

    QString Notice() { return message_->LbAlert->text(); }

private slots:
    void initTestCase() {
        // Any error the program would show to the user fails the current test instead, with its
        // text as the failure message.
        DefinirAfficheurErreur([](const QString& texte) { QFAIL(qPrintable(texte)); });
    }
    void init() {
        dossier_ = std::make_unique<test::DossierProgramme>();
        voiles_ = std::make_unique<TFormGrisTransparent>();
        message_ = std::make_unique<TFormShowMessageInterne>();
        images_ = std::make_unique<TFormImagesLib>();
        // The window reaches the overlay, notice box and image library through these global slots,
        // so they must be set before any window is built.
        Fenetres& fenetres = FenetresProgramme();
        fenetres.FormGrisTransparent = voiles_.get();
        fenetres.FormShowMessageInterne = message_.get();
        fenetres.FormImagesLib = images_.get();
        message_->LbAlert->setText(kMarqueur);
        // Default 10 × 7 grids; tests that need data replace them before calling Fenetre.
        grille1_ = Table(10, 7);
        grille2_ = Table(10, 7);
    }
    void cleanup() {
        // The slots are cleared before the instances they point to are destroyed, so no slot is
        // left pointing at a freed widget.
        FenetresProgramme() = Fenetres{};
        images_.reset();
        message_.reset();
        voiles_.reset();
        dossier_.reset();
    }

    void sansModeRienNestCompareNiAnnonce() {
        grille1_ = GrilleNumerotee(3, 3);
        grille2_ = GrilleNumerotee(3, 4);
        auto fenetre = Fenetre(std::nullopt);
        Comparer(*fenetre);
        QTest::qWait(50);
        // Without a mode the model has 20 rows and 10 columns, a shape not taken from the 3-column
        // grids given here, while the final table itself has no rows.
        QCOMPARE(fenetre->Modele->rowCount(), 20);
        QCOMPARE(fenetre->Modele->columnCount(), 10);
        QCOMPARE(fenetre->Tableau().rowCount(), 0);
        QCOMPARE(Notice(), kMarqueur);
        // Nothing compared, nothing to save.
        QVERIFY(!fenetre->ImageEnregistrer->isEnabled());
        QVERIFY(!fenetre->ImageEnregistrerSous->isEnabled());
        // The bar never moved, so its value is still 0.
        QCOMPARE(fenetre->ProgressBar->value(), 0);
        // The empty bar shows its background, 0xA9C8DA.
        const QImage barre = fenetre->ProgressBar->grab().toImage();
        QCOMPARE(barre.pixelColor(barre.rect().center()), QColor(218, 200, 169));
    }

    // A comparison that fails part-way is no result: the window says why in
    // its language, shows no table and saves nothing.
    void comparaisonEnEchecDitPourquoi_data() {
        // The language is written to the settings file before the window is built, so the window
        // picks it up.
        QTest::addColumn<QByteArray>("langue");
        QTest::addColumn<QString>("debut");
        QTest::addColumn<QString>("titre");
        QTest::newRow("french") << QByteArray("francais")
                                << QString::fromUtf8("La comparaison n'a pas pu aboutir :\r\n")
                                << QString::fromUtf8(
                                       "Comparaison impossible : aucun tableau à enregistrer.");
        QTest::newRow("english") << QByteArray("anglais")
                                 << QString("The comparison could not be completed:\r\n")
                                 << QString("Comparison failed: no table to save.");
    }
    void comparaisonEnEchecDitPourquoi() {
        QFETCH(QByteArray, langue);
        QFETCH(QString, debut);
        QFETCH(QString, titre);
        dossier_->EcrireParamIni("[Parametrage]\r\nLangue=" + langue + "\r\n");
        grille1_ = GrilleNumerotee(3, 5);
        grille2_ = GrilleNumerotee(3, 5);
        // A reference column that is not a whole number ends the comparison.
        auto fenetre = Fenetre(Mode("Reference", "Complet", "Non", "abc"));
        QStringList messages;
        // Only message boxes with a visible close button are recorded and closed. Boxes shown
        // without that button are left alone.
        RepondeurModal repondeur([&](QWidget* modal) {
            auto* boite = qobject_cast<TFormShowMessageInterne*>(modal);
            if (boite != nullptr && !boite->ImageFermer->isHidden()) {
                messages << boite->LbAlert->text();
                boite->ImageFermerClick();
            }
        });
        fenetre->show();
        QTRY_VERIFY_WITH_TIMEOUT(fenetre->EtatComparaison() == TFormTableauFinal::Etat::Echouee,
                                 20000);
        // Exactly one message: the failure reason, which also names the bad column text.
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.front().startsWith(debut), qPrintable(messages.front()));
        QVERIFY(messages.front().contains("abc"));
        QCOMPARE(fenetre->Tableau().rowCount(), 0);
        QCOMPARE(fenetre->Modele->rowCount(), 0);
        // The window says there is nothing to save, and its save buttons
        // are off: a click on them does nothing.
        QCOMPARE(fenetre->LbTitre->text(), titre);
        // Whole, and clear of the legend beside it.
        QVERIFY(QFontMetrics(fenetre->LbTitre->font()).horizontalAdvance(titre) <=
                fenetre->LbTitre->width());
        QVERIFY2(fenetre->LbTitre->geometry().right() < fenetre->PanelLegende->x(),
                 qPrintable(QString::number(fenetre->LbTitre->geometry().right())));
        // The disabled buttons swallow the click; the handlers called directly below must also do
        // nothing, which the unchanged message count and the missing file confirm.
        for (QWidget* bouton : {fenetre->ImageEnregistrer, fenetre->ImageEnregistrerSous}) {
            QVERIFY(!bouton->isEnabled());
            QTest::mouseClick(bouton, Qt::LeftButton);
        }
        QVERIFY(fenetre->ImageFermer->isEnabled());
        fenetre->ImageEnregistrerClick();
        fenetre->ImageEnregistrerSousClick();
        QCOMPARE(messages.size(), 1);
        QVERIFY(!std::filesystem::exists(dossier_->chemin() / "Temp_Result.xls"));
    }

    // A stored mode whose reference column lies past a grid's last column is
    // refused before anything is compared, in the window's language; one
    // outside the selection but inside the grid forms the key as always.
    void colonneDeReferenceHorsDuTableau_data() {
        QTest::addColumn<QByteArray>("langue");
        QTest::addColumn<QString>("ref1");
        QTest::addColumn<int>("largeur2");
        QTest::addColumn<QString>("message");
        // Reference "10" is column index 10, letter K, past table 1's six columns A to F.
        QTest::newRow("french, table 1")
            << QByteArray("francais") << QString("10") << 6
            << QString::fromUtf8(
                   "Colonnes de référence : la colonne K est hors des colonnes du tableau 1 "
                   "(A à F).");
        // Reference "3" is letter D: it fits table 1's six columns but not table 2's three columns
        // A to C, so the message names table 2.
        QTest::newRow("english, table 2")
            << QByteArray("anglais") << QString("3") << 3
            << QString("Reference columns: column D is outside the columns of table 2 (A to C).");
    }
    void colonneDeReferenceHorsDuTableau() {
        QFETCH(QByteArray, langue);
        QFETCH(QString, ref1);
        QFETCH(int, largeur2);
        QFETCH(QString, message);
        dossier_->EcrireParamIni("[Parametrage]\r\nLangue=" + langue + "\r\n");
        grille1_ = GrilleNumerotee(6, 4);
        grille2_ = GrilleNumerotee(largeur2, 4);
        auto fenetre = Fenetre(Mode("Reference", "Complet", "Non", ref1.toStdString()));
        QStringList messages;
        RepondeurModal repondeur([&](QWidget* modal) {
            auto* boite = qobject_cast<TFormShowMessageInterne*>(modal);
            if (boite != nullptr && !boite->ImageFermer->isHidden()) {
                messages << boite->LbAlert->text();
                boite->ImageFermerClick();
            }
        });
        fenetre->show();
        QTRY_VERIFY_WITH_TIMEOUT(fenetre->EtatComparaison() == TFormTableauFinal::Etat::Echouee,
                                 20000);
        // The message may arrive after the state changes, so the count is polled too.
        QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 1, 5000);
        QCOMPARE(messages.front(), message);
        QCOMPARE(fenetre->Tableau().rowCount(), 0);
    }
    void colonneDeReferenceHorsDeLaSelection() {
        // The rows come in opposite order, so rows only pair up if the key in column 0 is used.
        grille1_ = Grille({{"k1", "a"}, {"k2", "b"}});
        grille2_ = Grille({{"k2", "b"}, {"k1", "a"}});
        // The selection covers column 1, rows 0 to 1; the key column 0 lies outside it.
        grille1_.setSelection({1, 0, 1, 1});
        grille2_.setSelection({1, 0, 1, 1});
        auto fenetre = Fenetre(Mode("Reference", "Complet", "Non", "0"), 1);
        Comparer(*fenetre);
        // Both rows match by key, so the selected cell is unchanged even though the rows sit in
        // different places in the two grids.
        QCOMPARE(fenetre->Tableau().rowCount(), 2);
        QCOMPARE(Texte(fenetre->Tableau(), 0, 0), QString("b"));
        QCOMPARE(fenetre->Tableau().couleur(0, 0), CouleurCellule::Inchangee);
    }

    // Escape in the list of duplicate keys closes the list only, whether its
    // release reaches the list or, once the list is gone, the final table.
    void echapDansLaListeDesClesEnDouble() {
        // Key "a" appears twice in table 1, which gives the duplicate-keys label something to
        // list.
        grille1_ = Grille({{"k", "v"}, {"a", "1"}, {"a", "2"}});
        grille2_ = Grille({{"k", "v"}, {"a", "2"}});
        auto fenetre = Fenetre(Mode("Reference", "Complet", "Non", "0"));
        Comparer(*fenetre);
        QVERIFY(fenetre->LbClesEnDouble->isVisible());
        bool ouverte = false;
        RepondeurModal repondeur([&](QWidget* modal) {
            auto* liste = qobject_cast<TFormClesEnDouble*>(modal);
            if (liste == nullptr) {
                return;
            }
            ouverte = true;
            // The press goes to the list. If the list has already closed on the press, the release
            // goes to the final grid, which must not close the window from a release whose press
            // it never saw.
            QTest::keyPress(liste->ListeCles, Qt::Key_Escape);
            QWidget* cible = liste->isVisible() ? static_cast<QWidget*>(liste->ListeCles)
                                                : fenetre->StringGridExcelFinal;
            QTest::keyRelease(cible, Qt::Key_Escape);
        });
        // The list is modal, so this call returns only once the responder has closed it.
        fenetre->LbClesEnDoubleClick();
        QVERIFY(ouverte);
        QVERIFY(fenetre->isVisible());
        QCOMPARE(fenetre->EtatComparaison(), TFormTableauFinal::Etat::Terminee);
    }

    void comparaisonComplete_data() {
        QTest::addColumn<QByteArray>("langue");
        QTest::addColumn<QString>("notice");
        QTest::newRow("French") << QByteArray("francais") << kTermineeFrancais;
        QTest::newRow("English") << QByteArray("anglais") << kTermineeAnglais;
    }
    void comparaisonComplete() {
        QFETCH(QByteArray, langue);
        QFETCH(QString, notice);
        // Line ends here are "\n" rather than "\r\n", so the language is also read from a settings
        // file with Unix line ends.
        dossier_->EcrireParamIni("[Parametrage]\nLangue=" + langue + "\n");
        grille1_ = Grille({{"id", "nom"}, {"1", "Lucie"}, {"2", "Marc"}});
        // Against table 1: "Lucie" becomes "Lucy" (modified), "Marc" becomes empty (erased), and
        // row "3","Eve" is new (added). With 4 rows in table 2 the model has 4 rows.
        grille2_ = Grille({{"id", "nom"}, {"1", "Lucy"}, {"2", ""}, {"3", "Eve"}});
        auto fenetre = Fenetre(Mode("Identique"));
        // With this flag an erased cell shows its old text instead of nothing.
        fenetre->AfficheSupprime = true;
        Comparer(*fenetre);
        QCOMPARE(Notice(), notice);
        const TableauFinal& t = fenetre->Tableau();
        QCOMPARE(fenetre->Modele->rowCount(), 4);
        QCOMPARE(fenetre->Modele->columnCount(), 2);
        QCOMPARE(Texte(t, 1, 1), QString("Lucy"));
        QCOMPARE(t.couleur(1, 1), CouleurCellule::Modifiee);
        QCOMPARE(Texte(t, 1, 2), QString("Marc"));  // erased, shown as it was
        QCOMPARE(t.couleur(1, 2), CouleurCellule::Effacee);
        QCOMPARE(t.couleur(0, 3), CouleurCellule::Ajoutee);
        QCOMPARE(fenetre->Modele->data(fenetre->Modele->index(3, 1)).toString(), QString("Eve"));

        const bool anglais = langue == "anglais";
        QCOMPARE(fenetre->LangueCourante, QString(langue));
        QCOMPARE(fenetre->LbLegende->text(), QString(anglais ? "Caption :" : "Légende :"));
        QCOMPARE(fenetre->LbCellAjoutee->text(),
                 QString(anglais ? "Cell added" : "Cellule ajoutée"));
        QCOMPARE(fenetre->LbCellModifiee->text(),
                 QString(anglais ? "Modified cell" : "Cellule modifiée"));
        QCOMPARE(fenetre->LbCellSupprimee->text(),
                 QString(anglais ? "Cell erased" : "Cellule effacée"));
        QCOMPARE(fenetre->LbTitre->text(),
                 QString(anglais ? "Final table ready for recording"
                                 : "Tableau final prêt à l'enregistrement."));
        // The English images carry an "Anglais" suffix; the French ones have none.
        const QString suffixe = anglais ? "Anglais" : "";
        QVERIFY(test::MemeImage(fenetre->ImageEnregistrer->pixmap(),
                                (*images_).Image("ImageEnregistrer" + suffixe)));
        QVERIFY(test::MemeImage(fenetre->ImageClicFermer->pixmap(),
                                (*images_).Image("ImageClicFermer" + suffixe)));
    }

    // The bar moves by 31 finished rows, then to its maximum, which counts
    // both whole grids whatever the scope.
    void progression_data() {
        QTest::addColumn<int>("typeTri");
        QTest::addColumn<QList<int>>("positions");
        // 35 rows of table 1 copied, then 35 rows compared.
        QTest::newRow("whole grids, 70 rows") << 0 << QList<int>{31, 62, 70};
        // Two selected rows each: fewer than 31 rows, straight to the maximum.
        QTest::newRow("selections of 2 rows") << 1 << QList<int>{70};
    }
    void progression() {
        QFETCH(int, typeTri);
        QFETCH(QList<int>, positions);
        grille1_ = GrilleNumerotee(3, 35);
        grille2_ = GrilleNumerotee(3, 35);
        grille1_.setSelection({0, 0, 2, 1});
        grille2_.setSelection({0, 3, 2, 4});
        auto fenetre = Fenetre(Mode("Identique"), typeTri);
        QList<int> vues;
        // Every value the bar takes is recorded in order, so a repeated or missing step would
        // change the list.
        connect(fenetre->ProgressBar, &QProgressBar::valueChanged, [&](int v) { vues << v; });
        Comparer(*fenetre);
        QCOMPARE(vues, positions);
        QCOMPARE(fenetre->ProgressBar->maximum(), 70);
        // The full bar shows its bar colour, 0x8CB5CF.
        const QImage barre = fenetre->ProgressBar->grab().toImage();
        QCOMPARE(barre.pixelColor(barre.rect().center()), QColor(207, 181, 140));
    }

    void modeleCoherentPendantLaComparaisonEtLeFiltre() {
        grille1_ = GrilleNumerotee(4, 200);
        grille2_ = GrilleNumerotee(4, 150);
        // One changed cell at column 2, row 10 of table 2; table 1's rows 150 to 199 have no
        // counterpart.
        grille2_.setCell(2, 10, "changed");
        auto fenetre = Fenetre(Mode("Identique", "Lignes", "Oui"));
        // The tester checks every change signal the model sends while the comparison and the row
        // filter reshape it, and reports any broken rule as a test failure.
        QAbstractItemModelTester testeur(fenetre->Modele,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
        Comparer(*fenetre);
        // Only the modified row (and the erased rows 150 to 199) stay.
        QCOMPARE(fenetre->Modele->rowCount(), fenetre->Tableau().rowCount());
        QVERIFY(fenetre->Modele->rowCount() < 200);
        // 4 grid columns plus the two old-row-number columns that the "Oui" setting adds.
        QCOMPARE(fenetre->Modele->columnCount(), 6);
    }

    void peintureDesCellules() {
        grille1_ = Grille({{"H", "H", "H"}});
        // Row 0 holds an unchanged cell, a modified cell and an erased cell; row 1 exists only in
        // table 2, so its cell is added.
        grille2_ = Grille({{"H", "HH", ""}, {"H"}});
        auto fenetre = Fenetre(Mode("Identique"));
        fenetre->AfficheSupprime = true;
        Comparer(*fenetre);
        QTableView* grille = fenetre->StringGridExcelFinal;
        const auto image = [&] { return grille->viewport()->grab().toImage(); };
        const auto rect = [&](int c, int r) {
            return grille->visualRect(fenetre->Modele->index(r, c));
        };
        // Far from the text, which sits in the top-left corner.
        const auto fond = [&](const QImage& im, int c, int r) {
            // The sample point sits 4 pixels left of and 3 above the cell's bottom-right corner,
            // inside the cell and clear of both the text and the grid line.
            return Pixel(im, rect(c, r).bottomRight() - QPoint(4, 3));
        };

        const QImage avant = image();
        QCOMPARE(fond(avant, 0, 0), QColor(219, 219, 219));  // unchanged
        QCOMPARE(fond(avant, 1, 0), QColor(128, 128, 128));  // modified
        QCOMPARE(fond(avant, 2, 0), QColor(128, 0, 0));      // erased
        QCOMPARE(fond(avant, 0, 1), QColor(0, 128, 128));    // added
        // The text starts at the cell's very edge.
        bool texteAuBord = false;
        const QRect modifiee = rect(1, 0);
        // The first three pixel columns and top 14 rows of the modified cell must hold a dark
        // pixel, which a left margin or padding would push out.
        for (int x = modifiee.left(); x <= modifiee.left() + 2; ++x) {
            for (int y = modifiee.top(); y < modifiee.top() + 14; ++y) {
                texteAuBord = texteAuBord || Sombre(Pixel(avant, {x, y}));
            }
        }
        QVERIFY(texteAuBord);

        // Selected, tinted cells keep their tint.
        grille->selectAll();
        QApplication::processEvents();
        const QImage selection = image();
        QCOMPARE(fond(selection, 0, 0), QColor(219, 219, 219));
        QCOMPARE(fond(selection, 2, 0), QColor(128, 0, 0));
        QCOMPARE(fond(selection, 0, 1), QColor(0, 128, 128));
    }

    void celluleSansVerdictPeinteCommeLaGrille() {
        auto fenetre = Fenetre(std::nullopt);
        Comparer(*fenetre);
        QTableView* grille = fenetre->StringGridExcelFinal;
        // With no mode, this cell has no verdict and is painted in the grid's plain colour.
        const QRect rect = grille->visualRect(fenetre->Modele->index(2, 3));
        const QPoint point = rect.bottomRight() - QPoint(4, 3);
        QCOMPARE(grille->viewport()->grab().toImage().pixelColor(point), QColor(219, 219, 219));
        // Once current, the plain cell takes the view's highlight, unlike the tinted cells above.
        grille->setCurrentIndex(fenetre->Modele->index(2, 3));
        QApplication::processEvents();
        QVERIFY(grille->viewport()->grab().toImage().pixelColor(point) != QColor(219, 219, 219));
    }

    // During the notice's wait the screen shows the notice, painted, over
    // the finished table: what the window system holds for each window is
    // grabbed at that moment, and must be what the window paints now.
    void noticePeinteSurLeTableauFinal() {
        grille1_ = GrilleNumerotee(12, 30);
        grille2_ = GrilleNumerotee(12, 30);
        grille2_.setCell(1, 1, "x");
        auto fenetre = Fenetre(Mode("Identique"));
        fenetre->DureeNotice = 1;
        // winId() creates the native window, so windowHandle() is non-null for the expose filter.
        message_->winId();
        // The notice's first expose is delayed by 30 ms, as a slow window system would do, so the
        // test covers the notice being painted only after it is mapped.
        ExpositionDifferee exposition(message_->windowHandle(), 30);
        QImage fond;
        QImage fondAttendu;
        QImage notice;
        QImage noticeAttendue;
        bool noticeVisible = false;
        int attentes = 0;
        int lignesVues = 0;
        // Replaces the notice's wait. While the notice is up, it grabs what the screen holds for
        // both windows and what each window paints now, and reads the table's scroll range.
        message_->AttenteNotice = [&](int duree) {
            ++attentes;
            QCOMPARE(duree, 1);
            QScreen* ecran = fenetre->screen();
            fond = ecran->grabWindow(fenetre->winId()).toImage();
            notice = ecran->grabWindow(message_->winId()).toImage();
            fondAttendu = fenetre->grab().toImage();
            noticeAttendue = message_->grab().toImage();
            noticeVisible = message_->isVisible();
            const QScrollBar* barre = fenetre->StringGridExcelFinal->verticalScrollBar();
            // In per-row scrolling the maximum plus one page equals the row count, so 30 means the
            // view already knew every row.
            lignesVues = barre->maximum() + barre->pageStep();
        };
        Comparer(*fenetre);
        QCOMPARE(attentes, 1);
        QVERIFY(noticeVisible);
        QCOMPARE(Notice(), kTermineeFrancais);

        // The modified cell B2 shows its tint behind the notice; the design
        // grid would show it untinted.
        QVERIFY(!fond.isNull());
        QTableView* grille = fenetre->StringGridExcelFinal;
        const QRect cellule = grille->visualRect(fenetre->Modele->index(1, 1));
        // The cell rectangle is in viewport coordinates; the screen grab covers the whole window,
        // so the point is mapped into window coordinates.
        const QPoint coin =
            grille->viewport()->mapTo(fenetre.get(), cellule.bottomRight() - QPoint(4, 3));
        QCOMPARE(fond.pixelColor(coin), QColor(128, 128, 128));
        // The view was laid out for the 30 rows before the wait.
        QCOMPARE(lignesVues, 30);

        // The formats may differ between a screen grab and a widget grab, so both are converted
        // before comparing pixels.
        QVERIFY(fond.convertToFormat(QImage::Format_RGB32) ==
                fondAttendu.convertToFormat(QImage::Format_RGB32));

        // The notice itself was painted: its text shows in the label.
        QVERIFY(!notice.isNull());
        QVERIFY(notice.convertToFormat(QImage::Format_RGB32) ==
                noticeAttendue.convertToFormat(QImage::Format_RGB32));
        const QRect etiquette = message_->LbAlert->geometry();
        int sombres = 0;
        for (int y = etiquette.top(); y <= etiquette.bottom() && y < notice.height(); ++y) {
            for (int x = etiquette.left(); x <= etiquette.right() && x < notice.width(); ++x) {
                sombres += Sombre(notice.pixelColor(x, y)) ? 1 : 0;
            }
        }
        // More than 50 dark pixels in the label area shows that text was drawn, not just the
        // background.
        QVERIFY2(sombres > 50, qPrintable(QString("%1 dark pixels in the label").arg(sombres)));
    }

    // Labels and cells in line at the end of the scroll range: the first
    // row and column in view are whole and start at the grid's corner.
    void etiquettesEnFaceDesCellulesAuBout_data() {
        QTest::addColumn<int>("colonnes");
        QTest::newRow("no horizontal bar") << 5;
        // 30 columns overflow the width, so the grid gets a horizontal scroll bar; 5 do not.
        QTest::newRow("horizontal bar") << 30;
    }
    void etiquettesEnFaceDesCellulesAuBout() {
        QFETCH(int, colonnes);
        grille1_ = GrilleNumerotee(colonnes, 100);
        grille2_ = GrilleNumerotee(colonnes, 100);
        auto fenetre = Fenetre(Mode("Identique"));
        Comparer(*fenetre);
        QTableView* grille = fenetre->StringGridExcelFinal;
        QStringList noms;
        // 60 names cover every column the labels can show: 30 grid columns plus the two row-number
        // columns, even after a full horizontal scroll.
        for (int c = 0; c < 60; ++c) {
            noms << LettresColonneFinale(c);
        }
        const EnTetesTableauFinal& e = fenetre->EnTetes;
        const QList<QLabel*> lettres(e.LbLettreExcel1.begin(), e.LbLettreExcel1.end());
        const QList<QLabel*> numeros(e.LbCptExcel1.begin(), e.LbCptExcel1.end());
        test::VerifierAlignement(*grille, lettres, numeros, noms);
        grille->verticalScrollBar()->setValue(grille->verticalScrollBar()->maximum());
        grille->horizontalScrollBar()->setValue(grille->horizontalScrollBar()->maximum());
        QApplication::processEvents();
        test::VerifierAlignement(*grille, lettres, numeros, noms);
        // After a full scroll, the cell at the scroll positions (counted in rows and columns) is
        // the first in view; it must start exactly at the viewport's corner, not cut off.
        const QRect premiere = grille->visualRect(fenetre->Modele->index(
            grille->verticalScrollBar()->value(), grille->horizontalScrollBar()->value()));
        QCOMPARE(premiere.topLeft(), QPoint(0, 0));
    }

    // The row numbers are drawn in the grid's font, never shrunk: they
    // widen with the final table's row count, up to the seven digits of
    // the largest sheet, and the grid moves right (its right edge stays)
    // with its letters, every label still facing its row or column.
    void numerosDeLignesLisibles() {
        grille1_ = GrilleNumerotee(2, 100000);
        grille2_ = GrilleNumerotee(2, 100000);
        auto fenetre = Fenetre(Mode("Identique"));
        Comparer(*fenetre);
        QTableView* grille = fenetre->StringGridExcelFinal;
        // Scrolled to the end, the last visible row is row 100000, so the row labels carry six
        // digits.
        grille->verticalScrollBar()->setValue(grille->verticalScrollBar()->maximum());
        QApplication::processEvents();
        const EnTetesTableauFinal& e = fenetre->EnTetes;
        const QFont police = grille->font();
        const auto verifier = [&](const QString& plusLong) {
            const int largeur = QFontMetrics(police).horizontalAdvance(plusLong);
            for (QLabel* numero : e.LbCptExcel1) {
                QCOMPARE(numero->font().family(), police.family());
                QCOMPARE(numero->font().pixelSize(), police.pixelSize());
                QCOMPARE(numero->font().letterSpacing(), police.letterSpacing());
                QVERIFY2(numero->width() >= largeur &&
                             numero->width() >=
                                 QFontMetrics(numero->font()).horizontalAdvance(numero->text()),
                         qPrintable(QString("label %1 is %2 wide, %3 needs %4")
                                        .arg(numero->text())
                                        .arg(numero->width())
                                        .arg(plusLong)
                                        .arg(largeur)));
                // Each number label ends left of the grid, so widening the labels moves the grid
                // rather than covering it.
                QVERIFY(numero->geometry().right() < grille->geometry().left());
            }
            // QRect::right() is left + width − 1; for a grid at x = 32 and 737 wide that is 768,
            // and it must stay there however wide the labels get.
            QCOMPARE(grille->geometry().right(), 32 + 737 - 1);
            QCOMPARE(e.LbLettreExcel1[0]->x(), grille->x());
        };
        // Label 17 is the last row label; at the end of the scroll it shows the table's last row.
        QCOMPARE(e.LbCptExcel1[17]->text(), QString("100000"));
        verifier("100000");
        // verifier ends with a failed check without stopping this test, so the test stops here to
        // avoid piling more failures onto the first one.
        if (QTest::currentTestFailed()) {
            return;
        }
        QStringList noms;
        for (int c = 0; c < 10; ++c) {
            noms << LettresColonneFinale(c);
        }
        test::VerifierAlignement(*grille,
                                 QList<QLabel*>(e.LbLettreExcel1.begin(), e.LbLettreExcel1.end()),
                                 QList<QLabel*>(e.LbCptExcel1.begin(), e.LbCptExcel1.end()), noms);
        // The most rows a sheet holds, then a short table again.
        e.Disposer(grille, 1048576);
        verifier("1048576");
        e.Disposer(grille, 20);
        // Back at 20 rows the grid returns to its starting geometry, which shows the widening was
        // fully undone.
        QCOMPARE(grille->geometry(), QRect(32, 80, 737, 385));
    }

    void etiquettesApresDefilement() {
        grille1_ = GrilleNumerotee(30, 100);
        grille2_ = GrilleNumerotee(30, 100);
        auto fenetre = Fenetre(Mode("Identique"));
        Comparer(*fenetre);
        const EnTetesTableauFinal& e = fenetre->EnTetes;
        QCOMPARE(e.LbCptExcel1[0]->text(), QString("1"));
        QCOMPARE(e.LbLettreExcel1[9]->text(), QString("J"));
        // Scrolling by 3 rows and 2 columns: row label 0 shows 3 + 0 + 1 = 4 and label 17 shows 3
        // + 17 + 1 = 21; letter label 0 shows column index 2, C, and label 9 shows index 11, L.
        fenetre->StringGridExcelFinal->verticalScrollBar()->setValue(3);
        fenetre->StringGridExcelFinal->horizontalScrollBar()->setValue(2);
        QCOMPARE(e.LbCptExcel1[0]->text(), QString("4"));
        QCOMPARE(e.LbCptExcel1[17]->text(), QString("21"));
        QCOMPARE(e.LbLettreExcel1[0]->text(), QString("C"));
        QCOMPARE(e.LbLettreExcel1[9]->text(), QString("L"));
        // Object names stay fixed and 1-based while the texts move with the scroll.
        QCOMPARE(e.LbCptExcel1[0]->objectName(), QString("LbCptExcel1_1"));
        QCOMPARE(e.LbLettreExcel1[9]->objectName(), QString("LbLettreExcel1_10"));
    }

    void etiquettesAuDelaDeAZ() {
        // 52 columns and the two row-number columns: the last is BB.
        grille1_ = GrilleNumerotee(52, 3);
        grille2_ = GrilleNumerotee(52, 3);
        auto fenetre = Fenetre(Mode("Identique", "Complet", "Oui"));
        Comparer(*fenetre);
        QScrollBar* barre = fenetre->StringGridExcelFinal->horizontalScrollBar();
        barre->setValue(barre->maximum());
        // Column labels 0 to 9 show columns max to max + 9, so the last label shows index 53, the
        // 54th column: 52 data columns plus two row-number columns.
        QCOMPARE(barre->maximum() + 9, 53);
        QCOMPARE(fenetre->EnTetes.LbLettreExcel1[7]->text(), QString("AZ"));
        QCOMPARE(fenetre->EnTetes.LbLettreExcel1[8]->text(), QString("BA"));
        QCOMPARE(fenetre->EnTetes.LbLettreExcel1[9]->text(), QString("BB"));
        QCOMPARE(LettresColonneFinale(26), QString("AA"));
        // The letters run 26 single letters, then 676 pairs from AA to ZZ, so index 26 is AA and
        // index 26 + 676 = 702 = 26 × 27 is the first triple, AAA.
        QCOMPARE(LettresColonneFinale(26 * 27), QString("AAA"));
    }

    void infobulleDeLaCelluleChoisie() {
        const std::string longue = "Un texte bien plus large que la colonne qui le porte";
        grille1_ = Grille({{"a", "b"}});
        grille2_ = Grille({{"a", longue}});
        auto fenetre = Fenetre(Mode("Identique"));
        Comparer(*fenetre);
        // Choosing the long cell sets the grid's hint to its full text, which the column is too
        // narrow to show.
        fenetre->StringGridExcelFinal->setCurrentIndex(fenetre->Modele->index(0, 1));
        QCOMPARE(fenetre->StringGridExcelFinal->toolTip(), QString::fromStdString(longue));
        // Over any cell of the grid the hint is the selected cell's text.
        QCOMPARE(fenetre->Modele->data(fenetre->Modele->index(0, 0), Qt::ToolTipRole).toString(),
                 QString::fromStdString(longue));
    }

    void echapEtBoutonFermer_data() {
        QTest::addColumn<bool>("echap");
        QTest::newRow("Escape in the grid") << true;
        QTest::newRow("close button") << false;
    }
    void echapEtBoutonFermer() {
        QFETCH(bool, echap);
        auto fenetre = Fenetre(Mode("Identique"));
        Comparer(*fenetre);
        QVERIFY(fenetre->isVisible());
        if (echap) {
            // The press alone does not close, as a dialog would.
            QTest::keyPress(fenetre->StringGridExcelFinal, Qt::Key_Escape);
            QVERIFY(fenetre->isVisible());
            QTest::keyRelease(fenetre->StringGridExcelFinal, Qt::Key_Escape);
        } else {
            QTest::mouseClick(fenetre->ImageFermer, Qt::LeftButton);
        }
        QVERIFY(!fenetre->isVisible());
    }

    // Closing while the comparison runs: exec() returns once the comparison
    // has unwound, then the window is released; no notice, no crash.
    void fermetureEnCoursDeComparaison() {
        // 3000 rows each give a maximum of 6000; the bar passes 3100 (100 steps of 31) during the
        // second half, the compare pass.
        grille1_ = GrilleNumerotee(5, 3000);
        grille2_ = GrilleNumerotee(5, 3000);
        auto fenetre = Fenetre(Mode("Identique"));
        int positionALaFermeture = -1;
        // The handler is tied to the window, so the connection ends when the window is destroyed.
        connect(fenetre->ProgressBar, &QProgressBar::valueChanged, fenetre.get(), [&](int v) {
            if (v >= 3100 && positionALaFermeture < 0) {
                positionALaFermeture = v;
                // Closing from inside a progress update means the comparison is still on the stack
                // when the window is asked to close.
                fenetre->ImageFermerClick();
            }
        });
        QTimer garde;
        // A watchdog: if the close never happens, hiding the window after 20 s ends exec() and the
        // checks below fail instead of the test hanging.
        connect(&garde, &QTimer::timeout, [&] { fenetre->hide(); });
        garde.start(20000);
        fenetre->exec();
        QVERIFY(positionALaFermeture > 0);
        QCOMPARE(fenetre->EtatComparaison(), TFormTableauFinal::Etat::Interrompue);
        // The comparison went no further than one step after the close.
        QVERIFY(fenetre->ProgressBar->value() <= positionALaFermeture + 31);
        QCOMPARE(Notice(), kMarqueur);
        // Destroying the window and then running the event loop checks that nothing queued by the
        // interrupted comparison still uses it.
        fenetre.reset();
        QApplication::processEvents();
    }

    void fermetureAvantLeDepart() {
        auto fenetre = Fenetre(Mode("Identique"));
        // Closing right after show(), before control returns to the event loop, leaves the
        // comparison unstarted.
        fenetre->show();
        fenetre->ImageFermerClick();
        QTest::qWait(50);
        QCOMPARE(fenetre->EtatComparaison(), TFormTableauFinal::Etat::Attente);
        QCOMPARE(Notice(), kMarqueur);
    }

    // Until the comparison has finished the save button says so and
    // writes nothing; afterwards it writes the file and says so; close and
    // save are ignored while the export runs.
    void enregistrementPendantEtApresLaComparaison_data() {
        QTest::addColumn<QByteArray>("langue");
        QTest::addColumn<QString>("enCours");
        QTest::addColumn<QString>("termine");
        QTest::newRow("french") << QByteArray("francais") << kEnCoursFrancais
                                << QString("EXPORTATION TERMINEE");
        QTest::newRow("english") << QByteArray("anglais") << kEnCoursAnglais
                                 << QString("EXPORT COMPLETED");
    }
    void enregistrementPendantEtApresLaComparaison() {
        QFETCH(QByteArray, langue);
        QFETCH(QString, enCours);
        QFETCH(QString, termine);
        dossier_->EcrireParamIni("[Parametrage]\r\nLangue=" + langue + "\r\n");
        // 400 rows each give a maximum of 800, so the value tested below lies strictly inside the
        // run.
        grille1_ = GrilleNumerotee(5, 400);
        grille2_ = GrilleNumerotee(5, 400);
        grille2_.setCell(1, 1, "x");
        const std::filesystem::path cible = dossier_->chemin() / "Temp_Result.xls";
        auto fenetre = Fenetre(Mode("Identique"));
        QStringList messages;
        QList<QList<int>> voiles;
        RepondeurModal repondeur([&](QWidget* modal) {
            // The completion notice, without its close button, closes itself.
            auto* boite = qobject_cast<TFormShowMessageInterne*>(modal);
            if (boite != nullptr && !boite->ImageFermer->isHidden()) {
                messages << boite->LbAlert->text();
                // The list of overlays shown at the time of each message is recorded along with
                // the message text.
                voiles << test::VoilesAffiches();
                boite->ImageFermerClick();
            }
        });
        bool ecritPendant = false;
        bool clique = false;
        connect(fenetre->ProgressBar, &QProgressBar::valueChanged, fenetre.get(), [&](int v) {
            // The save is clicked once, at the first progress step, while the comparison is still
            // running.
            if (v > 0 && v < 800 && !clique) {
                clique = true;
                fenetre->ImageEnregistrerClick();
                ecritPendant = std::filesystem::exists(cible);
            }
        });
        Comparer(*fenetre);
        QVERIFY(clique);
        QVERIFY(!ecritPendant);
        QVERIFY(!std::filesystem::exists(cible));
        QCOMPARE(messages, QStringList{enCours});
        // Shown as every message of this window: over its grey overlay.
        QCOMPARE(voiles, QList<QList<int>>{{1}});
        // The comparison went on to its end after the message.
        QCOMPARE(fenetre->Tableau().rowCount(), 400);
        messages.clear();

        // Pressed again, and closed, while the export runs.
        QTimer::singleShot(0, fenetre.get(), [&] {
            QVERIFY(fenetre->ExportEnCours());
            fenetre->ImageEnregistrerClick();
            fenetre->ImageFermerClick();
        });
        fenetre->ImageEnregistrerClick();
        QCOMPARE(messages, QStringList({termine}));
        QVERIFY(std::filesystem::exists(cible));
        QVERIFY(fenetre->isVisible());
        QVERIFY(!fenetre->ExportEnCours());
        // The busy cursor set for the export is removed even after the ignored clicks, and the bar
        // is reset to 0.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QCOMPARE(fenetre->ProgressBar->value(), 0);
    }

    void enregistrementRefuseSansAccesAuFichier() {
        auto fenetre = Fenetre(Mode("Identique"));
        Comparer(*fenetre);
        // A folder where the file should be: it cannot be replaced.
        const std::filesystem::path cible = dossier_->chemin() / "Temp_Result.xls";
        // A directory with the file's name makes writing the file fail.
        std::filesystem::create_directory(cible);
        QStringList messages;
        RepondeurModal repondeur([&](QWidget* modal) {
            if (auto* boite = qobject_cast<TFormShowMessageInterne*>(modal)) {
                messages << boite->LbAlert->text();
                boite->ImageFermerClick();
            }
        });
        fenetre->ImageEnregistrerClick();
        QCOMPARE(messages.size(), 1);
        // The message is in French because no language is set; the path follows the text with no
        // space and is followed by a line break.
        QVERIFY(messages[0].startsWith("Problème d'accès au fichier" +
                                       QString::fromStdString(cible.string()) + "\r\n"));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }
};

QTEST_MAIN(TableauFinalFenetreTest)
#include "TableauFinalFenetreTest.moc"
