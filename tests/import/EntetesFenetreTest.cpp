// The spreadsheet headers of the input grids, header clicks with and without
// SHIFT, mouse selections, the range boxes and the comparison scope.

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QtTest>

#include "FenetreDeTest.h"

using namespace velmora;
using test::FenetreDeTest;

namespace {

QPoint CentreCellule(const GrilleSaisie& grille, int colonne, int ligne) {
    return grille.visualRect(grille.model()->index(ligne, colonne)).center();
}

// A left-button drag over the grid's cells, from one cell to another.
void Glisser(GrilleSaisie& grille, QPoint de, QPoint a) {
    QWidget* vue = grille.viewport();
    QTest::mousePress(vue, Qt::LeftButton, Qt::NoModifier, de);
    QMouseEvent deplacement(QEvent::MouseMove, a, vue->mapToGlobal(a), Qt::NoButton, Qt::LeftButton,
                            Qt::NoModifier);
    QApplication::sendEvent(vue, &deplacement);
    QTest::mouseRelease(vue, Qt::LeftButton, Qt::NoModifier, a);
}

void Cliquer(QLabel* label, bool shift) {
    QTest::mouseClick(label, Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::NoModifier);
}

// "C6" as (column 2, row 5).
QPoint Adresse(const QString& texte) {
    int colonne = 0;
    int i = 0;
    while (i < texte.size() && texte[i].isLetter()) {
        colonne = colonne * 26 + (texte[i].unicode() - 'A' + 1);
        ++i;
    }
    return {colonne - 1, texte.mid(i).toInt() - 1};
}

// One step of a scripted use of grid 1, the grid never scrolled:
//   "clic C6", "maj+clic C6"     click on a cell, with SHIFT or not
//   "glisser B2 C3"              drag from one cell to another
//   "lettre C", "maj+lettre C"   click on the column label of that letter
//   "numero 3", "maj+numero 3"   click on that row label
//   "maj+bas", "maj+haut", "maj+droite"   SHIFT with an arrow key
//   "dehors droite", "dehors bas"  click in the blank space right of the
//                                last column or below the last row
//   "dehors-vers C3"             press in the blank space right of the last
//                                column, drag onto a cell, release there
void Etape(test::FenetreDeTest& f, const QString& etape) {
    TFormMain& w = f.fenetre();
    GrilleSaisie& grille = f.grille1();
    QWidget* vue = grille.viewport();
    const QStringList mots = etape.split(' ');
    const QString& action = mots[0];
    const auto centre = [&](const QString& adresse) {
        const QPoint a = Adresse(adresse);
        return CentreCellule(grille, a.x(), a.y());
    };
    // Right of the last column, or below the last row, inside the viewport.
    const QRect derniere = grille.visualRect(
        w.ModeleExcel1->index(w.ModeleExcel1->rowCount() - 1, w.ModeleExcel1->columnCount() - 1));
    const QPoint aDroite((derniere.right() + vue->width()) / 2, 10);
    const QPoint enDessous(10, (derniere.bottom() + vue->height()) / 2);
    if (action == "clic" || action == "maj+clic") {
        QTest::mouseClick(vue, Qt::LeftButton,
                          action == "clic" ? Qt::NoModifier : Qt::ShiftModifier, centre(mots[1]));
    } else if (action == "glisser") {
        Glisser(grille, centre(mots[1]), centre(mots[2]));
    } else if (action == "lettre" || action == "maj+lettre") {
        Cliquer(w.LbLettreExcel1[static_cast<std::size_t>(mots[1][0].unicode() - 'A')],
                action != "lettre");
    } else if (action == "numero" || action == "maj+numero") {
        Cliquer(w.LbCptExcel1[static_cast<std::size_t>(mots[1].toInt() - 1)], action != "numero");
    } else if (action.startsWith("maj+")) {
        const Qt::Key touche = action == "maj+bas"    ? Qt::Key_Down
                               : action == "maj+haut" ? Qt::Key_Up
                                                      : Qt::Key_Right;
        QTest::keyClick(&grille, touche, Qt::ShiftModifier);
    } else if (action == "dehors") {
        QVERIFY(!grille.indexAt(mots[1] == "droite" ? aDroite : enDessous).isValid());
        QTest::mouseClick(vue, Qt::LeftButton, Qt::NoModifier,
                          mots[1] == "droite" ? aDroite : enDessous);
    } else if (action == "dehors-vers") {
        Glisser(grille, aDroite, centre(mots[1]));
    } else {
        QFAIL(qPrintable("unknown step " + etape));
    }
}

}  // namespace

class EntetesFenetreTest : public QObject {
    Q_OBJECT

private slots:
    void modeleConforme() {
        ModeleGrille modele(nullptr);
        QAbstractItemModelTester testeur(&modele,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
        modele.DefinirTable(test::TableNommee(52, 300));
        QCOMPARE(modele.data(modele.index(299, 51)).toString(), QString("AZ300"));
        modele.DefinirTable(Table(1, 1));
        QVERIFY(!modele.data(modele.index(0, 0)).isValid());
        QVERIFY(!(modele.flags(modele.index(0, 0)) & Qt::ItemIsEditable));
    }

    void etiquettesAuDepart() {
        FenetreDeTest f;
        const QStringList lettres{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
        for (int k = 0; k < 10; ++k) {
            QCOMPARE(f.fenetre().LbLettreExcel1[static_cast<std::size_t>(k)]->text(), lettres[k]);
            QCOMPARE(f.fenetre().LbLettreExcel2[static_cast<std::size_t>(k)]->text(), lettres[k]);
            QVERIFY(f.fenetre().LbLettreExcel1[static_cast<std::size_t>(k)]->toolTip().isEmpty());
        }
        for (int k = 0; k < 6; ++k) {
            QCOMPARE(f.fenetre().LbCptExcel1[static_cast<std::size_t>(k)]->text(),
                     QString::number(k + 1));
            QVERIFY(f.fenetre().LbCptExcel2[static_cast<std::size_t>(k)]->toolTip().isEmpty());
            // Row numbers are left-justified, column letters centred.
            QVERIFY(f.fenetre().LbCptExcel1[static_cast<std::size_t>(k)]->alignment() &
                    Qt::AlignLeft);
        }
        QVERIFY(f.fenetre().LbLettreExcel1[0]->alignment() & Qt::AlignHCenter);
        QCOMPARE(f.fenetre().LettresColonnes.size(), 53);
        QCOMPARE(f.fenetre().LettresColonnes[27], QString("AA"));
        QCOMPARE(f.fenetre().LettresColonnes[52], QString("AZ"));
    }

    void renumerotationAuDefilement_data() {
        QTest::addColumn<QByteArray>("langue");
        QTest::addColumn<QString>("bulleColonne");
        QTest::addColumn<QString>("bulleLigne");
        QTest::newRow("french")
            << QByteArray("francais")
            << QString(
                   "Sélectionnez la colonne D\nMaintenez la touche 'SHIFT' enfoncée pour "
                   "sélectionner plusieurs colonnes.")
            << QString(
                   "Sélectionnez la ligne 6\nMaintenez la touche 'SHIFT' enfoncée pour "
                   "sélectionner plusieurs lignes.");
        QTest::newRow("english")
            << QByteArray("anglais")
            << QString(
                   "Select the column D\nHold down the shift key 'SHIFT' to select multiple "
                   "columns.")
            << QString(
                   "Sélect the line 6\nHold down the shift key 'SHIFT' to select multiple "
                   "lines.");
    }
    void renumerotationAuDefilement() {
        QFETCH(QByteArray, langue);
        QFETCH(QString, bulleColonne);
        QFETCH(QString, bulleLigne);
        FenetreDeTest f(langue);
        f.fenetre().ModeleExcel2->DefinirTable(test::TableNommee(52, 100));
        f.grille2().horizontalScrollBar()->setValue(3);
        f.grille2().verticalScrollBar()->setValue(5);
        QCOMPARE(f.fenetre().LbLettreExcel2[0]->text(), QString("D"));
        QCOMPARE(f.fenetre().LbLettreExcel2[9]->text(), QString("M"));
        QCOMPARE(f.fenetre().LbCptExcel2[0]->text(), QString("6"));
        QCOMPARE(f.fenetre().LbCptExcel2[5]->text(), QString("11"));
        QCOMPARE(f.fenetre().LbLettreExcel2[0]->toolTip(), bulleColonne);
        QCOMPARE(f.fenetre().LbCptExcel2[0]->toolTip(), bulleLigne);
        // Grid 1 did not scroll: its labels still have no tooltip.
        QVERIFY(f.fenetre().LbLettreExcel1[0]->toolTip().isEmpty());

        // As far right as the view goes: the last label names AZ.
        f.grille2().horizontalScrollBar()->setValue(f.grille2().horizontalScrollBar()->maximum());
        QCOMPARE(f.fenetre().LbLettreExcel2[9]->text(), QString("AZ"));
        QCOMPARE(f.fenetre().LbLettreExcel2[0]->text(), QString("AQ"));
    }

    // Column and row label clicks, with and without SHIFT, on grid 1.
    void clicsDEtiquettes() {
        FenetreDeTest f;
        TFormMain& w = f.fenetre();
        w.ModeleExcel1->DefinirTable(test::TableNommee(10, 20));

        Cliquer(w.LbLettreExcel1[2], false);
        QCOMPARE(w.SourceGrille1().selection(), (Selection{2, 0, 2, 19}));
        QCOMPARE(w.EdCoorTab1->text(), QString("C1 : C20"));
        Cliquer(w.LbLettreExcel1[4], true);
        QCOMPARE(w.EdCoorTab1->text(), QString("C1 : E20"));
        // The other end is the old selection's left column.
        Cliquer(w.LbLettreExcel1[0], true);
        QCOMPARE(w.EdCoorTab1->text(), QString("A1 : C20"));
        // Without SHIFT at the click, a plain column again.
        Cliquer(w.LbLettreExcel1[5], false);
        QCOMPARE(w.EdCoorTab1->text(), QString("F1 : F20"));
        QVERIFY(w.EdCoorTab2->text().isEmpty());

        // A dragged rectangle B3 : D5, then SHIFT on row label 6.
        Glisser(f.grille1(), CentreCellule(f.grille1(), 1, 2), CentreCellule(f.grille1(), 3, 4));
        QCOMPARE(w.EdCoorTab1->text(), QString("B3 : D5"));
        Cliquer(w.LbCptExcel1[5], true);
        QCOMPARE(w.EdCoorTab1->text(), QString("B3 : J6"));
        Cliquer(w.LbCptExcel1[0], true);
        QCOMPARE(w.EdCoorTab1->text(), QString("B1 : J3"));
        // The view shows the selection; header clicks do not scroll it, and
        // the current cell is the corner opposite the anchor.
        QVERIFY(f.grille1().selectionModel()->isSelected(w.ModeleExcel1->index(2, 9)));
        QCOMPARE(f.grille1().currentIndex(), w.ModeleExcel1->index(2, 1));
        QCOMPARE(f.grille1().PremiereLigne(), 0);
    }

    // Header clicks place the anchor and the current cell as a drag from
    // the anchor would, so SHIFT with an arrow key or a click extends from
    // there; a click beside the cells leaves the selection and its range
    // text as they were.
    void ancreEtSelection_data() {
        QTest::addColumn<int>("colonnes");
        QTest::addColumn<int>("lignes");
        QTest::addColumn<QStringList>("etapes");
        QTest::addColumn<QRect>("attendue");
        QTest::addColumn<QString>("texte");
        const auto zone = [](int gauche, int haut, int droite, int bas) {
            return QRect(QPoint(gauche, haut), QPoint(droite, bas));
        };
        QTest::newRow("column label, then SHIFT+Down")
            << 10 << 20 << QStringList{"clic A2", "lettre C", "maj+bas"} << zone(2, 1, 2, 19)
            << "C1 : C20";
        QTest::newRow("column label, then SHIFT+click")
            << 10 << 20 << QStringList{"clic A2", "lettre C", "maj+clic E6"} << zone(2, 5, 4, 19)
            << "C6 : E20";
        QTest::newRow("SHIFT on a column label, then SHIFT+Down")
            << 10 << 20 << QStringList{"clic A2", "lettre C", "maj+lettre E", "maj+bas"}
            << zone(2, 1, 4, 19) << "C1 : E20";
        QTest::newRow("row label, then SHIFT+Right")
            << 10 << 20 << QStringList{"clic A2", "numero 3", "maj+droite"} << zone(1, 2, 9, 2)
            << "A3 : J3";
        QTest::newRow("row label, then SHIFT+click")
            << 10 << 20 << QStringList{"clic A2", "numero 3", "maj+clic D5"} << zone(3, 2, 9, 4)
            << "D3 : J5";
        QTest::newRow("SHIFT on a row label after a drag, then SHIFT+Up")
            << 10 << 20 << QStringList{"glisser B3 D5", "maj+numero 6", "maj+haut"}
            << zone(1, 1, 9, 5) << "B3 : J6";
        QTest::newRow("SHIFT+click after a drag")
            << 10 << 20 << QStringList{"glisser B2 C3", "maj+clic D5"} << zone(1, 1, 3, 4)
            << "B2 : D5";
        QTest::newRow("click right of the last column")
            << 10 << 20 << QStringList{"glisser B2 C3", "dehors droite"} << zone(1, 1, 2, 2)
            << "B2 : C3";
        QTest::newRow("click right of the last of three columns")
            << 3 << 20 << QStringList{"glisser B2 C3", "dehors droite"} << zone(1, 1, 2, 2)
            << "B2 : C3";
        QTest::newRow("click below the last row")
            << 10 << 3 << QStringList{"glisser B2 C3", "dehors bas"} << zone(1, 1, 2, 2)
            << "B2 : C3";
        QTest::newRow("drag from beside the cells onto them")
            << 3 << 20 << QStringList{"glisser B2 C3", "dehors-vers A1"} << zone(1, 1, 2, 2)
            << "B2 : C3";
        QTest::newRow("click beside the cells after a column label")
            << 3 << 20 << QStringList{"lettre B", "dehors droite", "maj+bas"} << zone(1, 1, 1, 19)
            << "B1 : B20";
    }
    void ancreEtSelection() {
        QFETCH(int, colonnes);
        QFETCH(int, lignes);
        QFETCH(QStringList, etapes);
        QFETCH(QRect, attendue);
        QFETCH(QString, texte);
        FenetreDeTest f;
        TFormMain& w = f.fenetre();
        w.ModeleExcel1->DefinirTable(test::TableNommee(colonnes, lignes));
        for (const QString& etape : etapes) {
            Etape(f, etape);
            if (QTest::currentTestFailed()) {
                return;
            }
        }
        const Selection s = w.SourceGrille1().selection();
        QCOMPARE(QRect(QPoint(s.Left, s.Top), QPoint(s.Right, s.Bottom)), attendue);
        QCOMPARE(w.EdCoorTab1->text(), texte);
        // The view highlights the same rectangle.
        const QItemSelection vue = f.grille1().selectionModel()->selection();
        QCOMPARE(vue.size(), 1);
        QCOMPARE(
            QRect(QPoint(vue[0].left(), vue[0].top()), QPoint(vue[0].right(), vue[0].bottom())),
            attendue);
        // The grid did not scroll.
        QCOMPARE(f.grille1().PremiereLigne(), 0);
        QCOMPARE(f.grille1().PremiereColonne(), 0);
    }

    // Row k and column k of the labels stand beside the k-th row and column
    // in view: at the start of the scroll range and at its end, where the
    // first row and column in view are whole and start at the grid's corner.
    void etiquettesEnFaceDesCellules_data() {
        QTest::addColumn<int>("colonnes");
        QTest::addColumn<int>("lignes");
        QTest::addColumn<bool>("auBout");
        QTest::newRow("start, no horizontal bar") << 10 << 40 << false;
        QTest::newRow("end, no horizontal bar") << 10 << 40 << true;
        QTest::newRow("start, horizontal bar") << 30 << 40 << false;
        QTest::newRow("end, horizontal bar") << 30 << 40 << true;
        QTest::newRow("end of the columns, few rows") << 52 << 4 << true;
    }
    void etiquettesEnFaceDesCellules() {
        QFETCH(int, colonnes);
        QFETCH(int, lignes);
        QFETCH(bool, auBout);
        FenetreDeTest f;
        TFormMain& w = f.fenetre();
        for (int g = 1; g <= 2; ++g) {
            GrilleSaisie& grille = g == 1 ? f.grille1() : f.grille2();
            (g == 1 ? w.ModeleExcel1 : w.ModeleExcel2)
                ->DefinirTable(test::TableNommee(colonnes, lignes));
            if (auBout) {
                grille.verticalScrollBar()->setValue(grille.verticalScrollBar()->maximum());
                grille.horizontalScrollBar()->setValue(grille.horizontalScrollBar()->maximum());
            }
            QApplication::processEvents();
            const auto& lettres = g == 1 ? w.LbLettreExcel1 : w.LbLettreExcel2;
            const auto& numeros = g == 1 ? w.LbCptExcel1 : w.LbCptExcel2;
            test::VerifierAlignement(grille, QList<QLabel*>(lettres.begin(), lettres.end()),
                                     QList<QLabel*>(numeros.begin(), numeros.end()),
                                     w.LettresColonnes.mid(1));
            if (QTest::currentTestFailed()) {
                return;
            }
            // The first row and column in view start at the viewport's corner.
            const QRect premiere = grille.visualRect(
                grille.model()->index(grille.PremiereLigne(), grille.PremiereColonne()));
            QCOMPARE(premiere.topLeft(), QPoint(0, 0));
            if (auBout) {
                // The last cell is in view, whole.
                const QRect derniere =
                    grille.visualRect(grille.model()->index(lignes - 1, colonnes - 1));
                QVERIFY(grille.viewport()->rect().contains(derniere.adjusted(0, 0, -1, -1)));
            }
        }
    }

    // The row numbers are drawn in the grid's font, never shrunk: beside a
    // table of a million rows their labels widen to seven digits, the grid
    // and its letters move right by as much (its right edge stays), the
    // labels still face their rows; a short table gives the design back.
    void numerosDeLignesLisibles() {
        FenetreDeTest f;
        TFormMain& w = f.fenetre();
        GrilleSaisie& grille = f.grille2();
        const QRect placeGrille = grille.geometry();
        QCOMPARE(placeGrille, QRect(32, 240, 737, 134));
        w.ModeleExcel2->DefinirTable(Table(3, 1048576));
        grille.verticalScrollBar()->setValue(grille.verticalScrollBar()->maximum());
        QApplication::processEvents();
        const QFont police = grille.font();
        const int septChiffres = QFontMetrics(police).horizontalAdvance("1048576");
        QCOMPARE(w.LbCptExcel2[5]->text().size(), 7);
        for (QLabel* numero : w.LbCptExcel2) {
            QCOMPARE(numero->font().family(), police.family());
            QCOMPARE(numero->font().pixelSize(), police.pixelSize());
            QCOMPARE(numero->font().letterSpacing(), police.letterSpacing());
            QVERIFY2(numero->width() >= septChiffres &&
                         numero->width() >=
                             QFontMetrics(numero->font()).horizontalAdvance(numero->text()),
                     qPrintable(QString("label %1 is %2 wide, \"1048576\" needs %3")
                                    .arg(numero->text())
                                    .arg(numero->width())
                                    .arg(septChiffres)));
            QVERIFY(numero->geometry().right() <= grille.geometry().left());
        }
        QCOMPARE(grille.geometry().right(), placeGrille.right());
        QVERIFY(grille.geometry().left() > placeGrille.left());
        test::VerifierAlignement(
            grille, QList<QLabel*>(w.LbLettreExcel2.begin(), w.LbLettreExcel2.end()),
            QList<QLabel*>(w.LbCptExcel2.begin(), w.LbCptExcel2.end()), w.LettresColonnes.mid(1));
        // Grid 1 kept its design places.
        QCOMPARE(f.grille1().geometry(), QRect(32, 56, 737, 134));
        QCOMPARE(w.LbCptExcel1[0]->geometry(), QRect(4, 62, 29, 13));

        w.ModeleExcel2->DefinirTable(Table(3, 7));
        QCOMPARE(grille.geometry(), placeGrille);
        QCOMPARE(w.LbCptExcel2[0]->geometry(), QRect(4, 246, 29, 13));
        QCOMPARE(w.LbLettreExcel2[0]->x(), 32);
    }

    void ligneApresDefilement() {
        FenetreDeTest f;
        TFormMain& w = f.fenetre();
        w.ModeleExcel1->DefinirTable(test::TableNommee(10, 40));
        f.grille1().verticalScrollBar()->setValue(10);
        QCOMPARE(w.LbCptExcel1[1]->text(), QString("12"));
        Cliquer(w.LbCptExcel1[1], false);
        QCOMPARE(w.SourceGrille1().selection(), (Selection{0, 11, 9, 11}));
        QCOMPARE(w.EdCoorTab1->text(), QString("A12 : J12"));
    }

    void etiquettesAuDelaDeLaGrille() {
        FenetreDeTest f;
        TFormMain& w = f.fenetre();
        w.ModeleExcel2->DefinirTable(test::TableNommee(5, 8));
        Cliquer(w.LbLettreExcel2[7], false);
        QCOMPARE(w.EdCoorTab2->text(), QString("H1 : H8"));
        const TableSource& source = w.SourceGrille2();
        QCOMPARE(source.selection(), (Selection{7, 0, 7, 7}));
        QVERIFY(source.cell(7, 3).empty());
        QVERIFY(f.grille2().selectionModel()->selectedIndexes().isEmpty());

        // More than ten columns, scrolled to the bottom: the sixth row label
        // names the row one past the last, and selects it.
        w.ModeleExcel1->DefinirTable(test::TableNommee(12, 30));
        f.grille1().verticalScrollBar()->setValue(f.grille1().verticalScrollBar()->maximum());
        QCOMPARE(w.LbCptExcel1[5]->text(), QString("31"));
        Cliquer(w.LbCptExcel1[5], false);
        QCOMPARE(w.EdCoorTab1->text(), QString("A31 : L31"));
        QCOMPARE(w.SourceGrille1().selection().Top, 30);
    }

    void selectionsALaSouris() {
        FenetreDeTest f;
        TFormMain& w = f.fenetre();
        w.ModeleExcel1->DefinirTable(test::TableNommee(10, 20));
        // From C5 up to A2: normalised corners.
        Glisser(f.grille1(), CentreCellule(f.grille1(), 2, 4), CentreCellule(f.grille1(), 0, 1));
        QCOMPARE(w.EdCoorTab1->text(), QString("A2 : C5"));
        QCOMPARE(w.SourceGrille1().selection(), (Selection{0, 1, 2, 4}));

        QTest::mouseClick(f.grille1().viewport(), Qt::LeftButton, Qt::NoModifier,
                          CentreCellule(f.grille1(), 1, 3));
        QCOMPARE(w.EdCoorTab1->text(), QString("B4 : B4"));

        // The right button selects nothing but its release rewrites the box.
        w.EdCoorTab1->setText("x");
        QTest::mouseClick(f.grille1().viewport(), Qt::RightButton, Qt::NoModifier,
                          CentreCellule(f.grille1(), 5, 5));
        QCOMPARE(w.EdCoorTab1->text(), QString("B4 : B4"));

        // SHIFT and the arrows extend the selection the comparison reads,
        // not the box.
        f.grille1().setFocus();
        QTest::keyClick(&f.grille1(), Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(&f.grille1(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(w.SourceGrille1().selection(), (Selection{1, 3, 2, 4}));
        QCOMPARE(w.EdCoorTab1->text(), QString("B4 : B4"));
    }

    void bulleDeLaCellule() {
        FenetreDeTest f;
        Table table(3, 3);
        const std::string long_(200, 'x');
        table.setCell(1, 1, long_);
        f.fenetre().ModeleExcel1->DefinirTable(std::move(table));
        QTest::mouseClick(f.grille1().viewport(), Qt::LeftButton, Qt::NoModifier,
                          CentreCellule(f.grille1(), 1, 1));
        QCOMPARE(f.grille1().toolTip(), QString::fromStdString(long_));
        QTest::mouseClick(f.grille1().viewport(), Qt::LeftButton, Qt::NoModifier,
                          CentreCellule(f.grille1(), 2, 2));
        QVERIFY(f.grille1().toolTip().isEmpty());
    }

    void choixDuPerimetre() {
        FenetreDeTest f;
        TFormMain& w = f.fenetre();
        const QList<QWidget*> zones{w.LbEdCoorTab1, w.EdCoorTab1, w.LbEdCoorTab2, w.EdCoorTab2};
        const auto visibles = [&] {
            int n = 0;
            for (QWidget* z : zones) {
                n += z->isVisible() ? 1 : 0;
            }
            return n;
        };
        QCOMPARE(visibles(), 0);
        w.CbTypeTri->setCurrentIndex(1);
        w.CbTypeTriChange();
        QCOMPARE(visibles(), 4);
        QVERIFY(w.EdCoorTab1->text().isEmpty());
        QVERIFY(w.EdCoorTab2->text().isEmpty());

        Glisser(f.grille2(), CentreCellule(f.grille2(), 0, 0), CentreCellule(f.grille2(), 1, 1));
        QVERIFY(w.EdCoorTab1->text().isEmpty());
        QCOMPARE(w.EdCoorTab2->text(), QString("A1 : B2"));

        w.LogoAnglaisClick();
        QCOMPARE(w.CbTypeTri->currentIndex(), 1);
        QCOMPARE(w.CbTypeTri->itemText(1), QString("Make a selection for comparison."));
        QCOMPARE(visibles(), 4);

        w.CbTypeTri->setCurrentIndex(0);
        w.CbTypeTriChange();
        QCOMPARE(visibles(), 0);
        w.CbTypeTri->setCurrentIndex(1);
        w.CbTypeTriChange();
        QCOMPARE(w.EdCoorTab2->text(), QString("A1 : B2"));
    }
};

QTEST_MAIN(EntetesFenetreTest)
#include "EntetesFenetreTest.moc"
