// The import buttons of the main window: the merged-cells question, the file
// dialog, the worksheet chooser, the grid's reset, failures, and what stays
// safe while pending events run in the middle of an import.

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "FenetreDeTest.h"
#include "workbook/xls/BiffWriter.h"
#include "workbook/xls/ClasseurEcriture.h"
#include "workbook/xls/Ole2Writer.h"

using namespace velmora;
using test::FenetreDeTest;

namespace {

// A workbook whose sheet s (from 1) holds `colonnes` × `lignes[s-1]` cells
// "<s>:<address>".
std::filesystem::path EcrireClasseur(const std::filesystem::path& dossier, const std::string& nom,
                                     const std::vector<int>& lignes, int colonnes = 3) {
    // Each sheet's cells come from test::TableNommee with the prefix "<s>:", so column C, row 5 of
    // sheet 2 reads "2:C5". The tests compare imported grids against these addresses.
    ClasseurEcriture classeur;
    for (std::size_t s = 0; s < lignes.size(); ++s) {
        // addSheet returns the handle that setCellText needs. Sheets are added in order, so the
        // worksheet chooser lists them in the same order as the vector of row counts.
        const int feuille = classeur.addSheet("Feuil" + std::to_string(s + 1));
        const Table table = test::TableNommee(colonnes, lignes[s], std::to_string(s + 1) + ":");
        for (int r = 0; r < lignes[s]; ++r) {
            for (int c = 0; c < colonnes; ++c) {
                // setCellText takes the row before the column, while Table::cell takes the column
                // first. The swapped arguments keep each address on its own cell.
                classeur.setCellText(feuille, r, c, table.cell(c, r));
            }
        }
    }
    const std::filesystem::path chemin = dossier / nom;
    // The workbook exists on disk only after save. The returned path is what Importer and
    // ChoisirFichier hand to the file dialog.
    classeur.save(chemin);
    return chemin;
}

void RepondreQuestion(FenetreDeTest& f, bool oui) {
    // Answers are queued in f.reponses. Every test queues them in the order the window opens its
    // dialogs: the merged-cells question, then the file dialog, then the sheet chooser.
    f.reponses.push_back([oui](QDialog* d) {
        // qobject_cast gives null when the dialog shown is not the question. The QVERIFY then
        // fails at once if the window opened another dialog first.
        auto* question = qobject_cast<TFormMessageDialogInterne*>(d);
        QVERIFY(question != nullptr);
        // ReponseOui is set before accept(). questionParLangue checks that this answer ends up in
        // the window's CellulesFusionnees.
        question->ReponseOui = oui;
        d->accept();
    });
}

void ChoisirFichier(FenetreDeTest& f, const std::filesystem::path& fichier) {
    f.reponses.push_back([fichier](QDialog* d) {
        auto* dialogue = qobject_cast<QFileDialog*>(d);
        QVERIFY(dialogue != nullptr);
        // The path goes in through selectFile, and the Accepted result marks it as picked. Unlike
        // the question, this dialog is not closed with accept().
        dialogue->selectFile(QString::fromStdString(fichier.string()));
        dialogue->setResult(QDialog::Accepted);
    });
}

void AnnulerFichier(FenetreDeTest& f) {
    f.reponses.push_back([](QDialog* d) {
        QVERIFY(qobject_cast<QFileDialog*>(d) != nullptr);
        // A Rejected result is the user's cancel. fichierAnnuleGardeLaGrille relies on it leaving
        // the grid as it was.
        d->setResult(QDialog::Rejected);
    });
}

// Imports `fichier` into grid 1 through its button, answering no to the
// merged-cells question.
void Importer(FenetreDeTest& f, const std::filesystem::path& fichier) {
    // The question is answered first and the file second, matching the order the grid 1 button
    // asks them.
    RepondreQuestion(f, false);
    ChoisirFichier(f, fichier);
    f.fenetre().ImageTableauExcel1Click();
}

// The same picture, pixel for pixel.
bool MemeImage(const QPixmap& a, const QPixmap& b) {
    // A null first pixmap gives false even when the second is null too. A button left without an
    // image therefore never matches a library image that is missing.
    return !a.isNull() && a.toImage() == b.toImage();
}

// The texts of a dialog's labels, joined, without their shortcut marks.
QString TextesEtiquettes(const QWidget* dialogue) {
    QStringList textes;
    // findChildren searches recursively, so labels inside nested layouts count as well.
    for (const QLabel* etiquette : dialogue->findChildren<QLabel*>()) {
        textes << etiquette->text();
    }
    // Removing '&' after the join turns "File &name:" into "File name", which is the form the
    // language test looks for.
    return textes.join('|').remove('&');
}

bool GrilleVide(const TableSource& grille) {
    // A 1 × 1 grid with an empty cell is what a cancelled sheet chooser leaves. It is distinct
    // from the 10 × 7 grid a new window starts with.
    return grille.columnCount() == 1 && grille.rowCount() == 1 && grille.cell(0, 0).empty();
}

// The 10 × 7 empty grid of a window that imported nothing yet.
bool GrilleDeDepart(const TableSource& grille) {
    // Only the size and the top-left cell are checked. lectureEnArrierePlan uses this to see that
    // the grid still holds its starting table while the worker parses.
    return grille.columnCount() == 10 && grille.rowCount() == 7 && grille.cell(0, 0).empty();
}

}  // namespace

// Each private slot is one QtTest test, and a _data slot supplies the rows its twin reads with
// QFETCH. Every test builds its own FenetreDeTest, so no window state passes from one test to the
// next.
class ImportFenetreTest : public QObject {
    Q_OBJECT

private slots:
    void grillesDeDepart() {
        FenetreDeTest f;
        for (const TableSource* source :
             {&f.fenetre().SourceGrille1(), &f.fenetre().SourceGrille2()}) {
            QCOMPARE(source->columnCount(), 10);
            QCOMPARE(source->rowCount(), 7);
        }
        // MemoErreur starts out holding its own object name as text, and hidden.
        QCOMPARE(f.fenetre().MemoErreur->toPlainText(), QString("MemoErreur"));
        QVERIFY(f.fenetre().MemoErreur->isHidden());
        // The grid reports one pixel more than the 70 × 20 cell size checked here, hence the
        // subtraction.
        QCOMPARE(f.grille1().columnWidth(0) - 1, 70);
        QCOMPARE(f.grille1().rowHeight(0) - 1, 20);
        QVERIFY(f.grille1().horizontalHeader()->isHidden());
        QVERIFY(f.grille1().verticalHeader()->isHidden());
        QCOMPARE(f.grille1().editTriggers(), QAbstractItemView::NoEditTriggers);
        // Index 1 is the second filter. filtresDuDialogue shows the first is the all-formats
        // entry, so the .xls filter sits at 1.
        QCOMPARE(f.fenetre().OpenDialogExcel->nameFilters().value(1),
                 QString("Fichiers Excel (*.xls)"));
        QCOMPARE(f.fenetre().OpenDialogExcel->defaultSuffix(), QString("xls"));
    }

    void questionParLangue_data() {
        QTest::addColumn<QByteArray>("langue");
        QTest::addColumn<bool>("oui");
        QTest::addColumn<QString>("texte");
        QTest::newRow("french, yes")
            << QByteArray("francais") << true
            << QString(
                   "Prise en charge des cellules fusionnées ?\r\n(provoque des "
                   "ralentissements lors de l'import)");
        QTest::newRow("english, no")
            << QByteArray("anglais") << false
            << QString("Support fused cells ?\r\n(causing slowdowns in the import)");
    }
    void questionParLangue() {
        QFETCH(QByteArray, langue);
        QFETCH(bool, oui);
        QFETCH(QString, texte);
        FenetreDeTest f(langue);
        // The flag starts opposite to the answer, so the final comparison proves the answer was
        // written rather than left as it was.
        f.fenetre().CellulesFusionnees = !oui;
        RepondreQuestion(f, oui);
        // Cancelling the file dialog ends the import after exactly two dialogs, which
        // dialoguesMontres counts.
        AnnulerFichier(f);
        // The grid 2 button asks the same question as the grid 1 button.
        f.fenetre().ImageTableauExcel2Click();
        QCOMPARE(f.dialoguesMontres, 2);
        // f.question is the question dialog itself. Its label keeps the "\r\n" line break exactly
        // as written.
        QCOMPARE(f.question.LbAlert->text(), texte);
        QCOMPARE(f.fenetre().CellulesFusionnees, oui);
    }

    // The dialog offers every readable format first, then the .xls entry
    // unchanged, then one entry a format, in the window's language.
    void filtresDuDialogue_data() {
        QTest::addColumn<QByteArray>("langue");
        QTest::addColumn<QStringList>("filtres");
        QTest::newRow("french")
            << QByteArray("francais")
            << QStringList{"Classeurs et tableaux (*.xls *.xlsx *.xlsm *.ods *.csv *.tsv *.txt)",
                           "Fichiers Excel (*.xls)",
                           "Classeurs Excel 2007 et suivants (*.xlsx *.xlsm)",
                           "Classeurs OpenDocument (*.ods)", "Tableaux texte (*.csv *.tsv *.txt)"};
        QTest::newRow("english")
            << QByteArray("anglais")
            << QStringList{"Workbooks and tables (*.xls *.xlsx *.xlsm *.ods *.csv *.tsv *.txt)",
                           "Fichiers Excel (*.xls)",
                           "Excel 2007 and later workbooks (*.xlsx *.xlsm)",
                           "OpenDocument spreadsheets (*.ods)", "Text tables (*.csv *.tsv *.txt)"};
    }
    void filtresDuDialogue() {
        QFETCH(QByteArray, langue);
        QFETCH(QStringList, filtres);
        FenetreDeTest f(langue);
        QStringList vus;
        QString filtreChoisi;
        RepondreQuestion(f, false);
        f.reponses.push_back([&](QDialog* d) {
            // The cast is unchecked because RepondreQuestion has already made sure the first
            // dialog was the question.
            auto* dialogue = static_cast<QFileDialog*>(d);
            vus = dialogue->nameFilters();
            filtreChoisi = dialogue->selectedNameFilter();
            d->setResult(QDialog::Rejected);
        });
        f.fenetre().ImageTableauExcel1Click();
        QCOMPARE(vus, filtres);
        // The all-formats entry is preselected, while the default suffix stays "xls".
        QCOMPARE(filtreChoisi, filtres.front());
        QCOMPARE(f.fenetre().OpenDialogExcel->defaultSuffix(), QString("xls"));
    }

    // A CSV table goes through the workbook layer and the import's rules:
    // separator and encoding found, the width from the first 30 rows, the
    // stop after 15 empty rows.
    void tableauCsv() {
        FenetreDeTest f;
        const auto fichier = f.dossier.chemin() / "export.csv";
        {
            std::ofstream sortie(fichier, std::ios::binary);
            // The bytes are written raw: "\xE9" is a single byte, and the test expects it to come
            // out as "é". This shows the encoding was detected.
            sortie << "r\xE9"
                      "f;libell\xE9\r\nA-1;\"vis; inox\"\r\n";
            // The file has rows 1 and 2 with content, then 30 empty rows (3 to 32). After 15 of
            // them the import stops, so row 33 and its third column are never reached and the grid
            // stays 2 × 2.
            for (int r = 0; r < 30; ++r) {
                sortie << ";\r\n";
            }
            sortie << "after;the gap;and a third column\r\n";
        }
        Importer(f, fichier);
        QCOMPARE(f.erreurs.size(), 0);
        const TableSource& grille = f.fenetre().SourceGrille1();
        QCOMPARE(grille.columnCount(), 2);
        QCOMPARE(grille.rowCount(), 2);
        QCOMPARE(QString::fromStdString(std::string(grille.cell(0, 0))), QString("réf"));
        QCOMPARE(QString::fromStdString(std::string(grille.cell(1, 1))), QString("vis; inox"));
    }

    // While a sheet is read, a bar in place of the grid's title counts the
    // rows: it rises through many values (the import hands it every step),
    // ends at the sheet's row count, and gives the title back at the end.
    void progressionDeLImport_data() {
        QTest::addColumn<QByteArray>("langue");
        QTest::addColumn<QString>("texte");
        QTest::newRow("french") << QByteArray("francais") << QString("3000 lignes lues sur 3000");
        QTest::newRow("english") << QByteArray("anglais") << QString("3000 of 3000 rows read");
    }
    void progressionDeLImport() {
        QFETCH(QByteArray, langue);
        QFETCH(QString, texte);
        FenetreDeTest f(langue);
        const auto fichier = f.dossier.chemin() / "long.csv";
        {
            std::ofstream sortie(fichier, std::ios::binary);
            for (int r = 1; r <= 3000; ++r) {
                sortie << "a" << r << ";b" << r << "\r\n";
            }
        }
        QProgressBar* barre = f.fenetre().ProgressBarImport;
        QList<int> positions;
        bool montree = true;
        QString dernierTexte;
        // The window is the context object, so the lambda is disconnected once the window is
        // destroyed. montree must hold at every step: bar shown, title 1 hidden, title 2 still
        // shown.
        connect(barre, &QProgressBar::valueChanged, &f.fenetre(), [&](int valeur) {
            positions << valeur;
            montree = montree && barre->isVisible() && !f.fenetre().LbTitre1->isVisible() &&
                      f.fenetre().LbTitre2->isVisible();
            dernierTexte = barre->text();
        });
        QVERIFY(barre->isHidden());
        Importer(f, fichier);
        QVERIFY(f.erreurs.isEmpty());
        QCOMPARE(f.fenetre().SourceGrille1().rowCount(), 3000);
        // At least 10 values rule out a bar that was only set at the start and at the end.
        QVERIFY2(positions.size() >= 10, qPrintable(QString::number(positions.size())));
        // is_sorted allows repeated values but no step backwards.
        QVERIFY(std::is_sorted(positions.begin(), positions.end()));
        QCOMPARE(positions.last(), 3000);
        QCOMPARE(barre->maximum(), 3000);
        // dernierTexte is the text at the last change, for example "3000 of 3000 rows read" in
        // English.
        QCOMPARE(dernierTexte, texte);
        QVERIFY(montree);
        QVERIFY(barre->isHidden());
        QVERIFY(f.fenetre().LbTitre1->isVisible());
    }

    void classeurDeTroisFeuilles_data() {
        QTest::addColumn<QByteArray>("langue");
        QTest::addColumn<QStringList>("elements");
        QTest::addColumn<QStringList>("textes");
        QTest::addColumn<QString>("suffixe");
        QTest::newRow("french") << QByteArray("francais")
                                << QStringList{"Feuille 1", "Feuille 2", "Feuille 3"}
                                << QStringList{"FEUILLES EXCEL", "Choix de la feuille Excel :"}
                                << QString();
        QTest::newRow("english") << QByteArray("anglais")
                                 << QStringList{"Sheet 1", "Sheet 2", "Sheet 3"}
                                 << QStringList{"EXCEL SHEET", "Choice of Excel sheet :"}
                                 << QString("Anglais");
    }
    void classeurDeTroisFeuilles() {
        QFETCH(QByteArray, langue);
        QFETCH(QStringList, elements);
        QFETCH(QStringList, textes);
        QFETCH(QString, suffixe);
        FenetreDeTest f(langue);
        // The three sheets hold 4, 5 and 6 rows, so the row count alone tells which sheet was
        // imported.
        const auto fichier = EcrireClasseur(f.dossier.chemin(), "trois.xls", {4, 5, 6});
        QStringList vus;
        int selectionAuDepart = -1;
        RepondreQuestion(f, false);
        ChoisirFichier(f, fichier);
        f.reponses.push_back([&](QDialog* d) {
            QCOMPARE(d, static_cast<QDialog*>(&f.choix));
            for (int i = 0; i < f.choix.CbChoixFeuille->count(); ++i) {
                vus << f.choix.CbChoixFeuille->itemText(i);
            }
            selectionAuDepart = f.choix.CbChoixFeuille->currentIndex();
            // No override cursor while the chooser is up: the busy cursor is lifted before asking.
            QVERIFY(QApplication::overrideCursor() == nullptr);
            // The labels are read after FormShow, which the test calls itself inside the response.
            f.choix.FormShow();
            QCOMPARE((QStringList{f.choix.LbTitre->text(), f.choix.LbChoixFeuilleExcel->text()}),
                     textes);
            // The buttons' words too: "Cancel" / "Confirm" in English.
            for (const auto& [bouton, nom] :
                 {std::pair{f.choix.ImageAnnuler, "ImageAnnuler"},
                  std::pair{f.choix.ImageClicAnnuler, "ImageClicAnnuler"},
                  std::pair{f.choix.ImageValider, "ImageValider"},
                  std::pair{f.choix.ImageClicValider, "ImageClicValider"}}) {
                // Image names take the suffix "Anglais" in English and none in French, for example
                // "ImageValiderAnglais".
                QVERIFY2(MemeImage(bouton->pixmap(), f.bibliotheque.Image(nom + suffixe)), nom);
            }
            // Combo index 1 is the second sheet. NumFeuille counts from 1, so 2 is expected, with
            // 5 rows and "2:C5" at cell (2, 4).
            f.choix.CbChoixFeuille->setCurrentIndex(1);
            f.choix.ImageValiderClick();
        });
        f.fenetre().ImageTableauExcel1Click();
        QCOMPARE(vus, elements);
        QCOMPARE(selectionAuDepart, 0);
        QCOMPARE(f.fenetre().NumFeuille, 2);
        const TableSource& grille = f.fenetre().SourceGrille1();
        QCOMPARE(grille.columnCount(), 3);
        QCOMPARE(grille.rowCount(), 5);
        QCOMPARE(grille.cell(2, 4), std::string_view("2:C5"));
        QVERIFY(f.erreurs.isEmpty());
    }

    void uneSeuleFeuilleSansChoix() {
        FenetreDeTest f;
        const auto fichier = EcrireClasseur(f.dossier.chemin(), "une.xls", {7});
        Importer(f, fichier);
        // With a single sheet no chooser opens, so only two dialogs are counted.
        QCOMPARE(f.dialoguesMontres, 2);  // the question and the file dialog only
        QCOMPARE(f.fenetre().SourceGrille1().rowCount(), 7);
        // Cell (0, 6) is column A, row 7.
        QCOMPARE(f.fenetre().SourceGrille1().cell(0, 6), std::string_view("1:A7"));
        QCOMPARE(f.fenetre().NumFeuille, 1);
    }

    void choixAnnuleVideLaGrille_data() {
        QTest::addColumn<int>("maniere");
        // Rows 0, 1 and 2 select the three ways of dismissing the chooser, which the response
        // below switches on.
        QTest::newRow("cancel button") << 0;
        QTest::newRow("close cross") << 1;
        QTest::newRow("Escape released on the list") << 2;
    }
    void choixAnnuleVideLaGrille() {
        QFETCH(int, maniere);
        FenetreDeTest f;
        // A first import of 7 rows shows that a cancelled chooser empties the grid to 1 × 1 rather
        // than keeping the previous table.
        Importer(f, EcrireClasseur(f.dossier.chemin(), "une.xls", {7}));
        QCOMPARE(f.fenetre().SourceGrille1().rowCount(), 7);

        RepondreQuestion(f, false);
        ChoisirFichier(f, EcrireClasseur(f.dossier.chemin(), "deux.xls", {3, 3}));
        f.reponses.push_back([&f, maniere](QDialog*) {
            switch (maniere) {
                case 0:
                    f.choix.ImageAnnulerClick();
                    break;
                case 1:
                    QTest::mouseClick(f.choix.ImageCroixFermer, Qt::LeftButton);
                    break;
                default: {
                    QKeyEvent relache(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
                    // sendEvent delivers the key release synchronously to the sheet list, inside
                    // the chooser's response.
                    QApplication::sendEvent(f.choix.CbChoixFeuille, &relache);
                }
            }
        });
        f.fenetre().ImageTableauExcel1Click();
        QVERIFY(!f.choix.ChoixValide);
        QVERIFY(GrilleVide(f.fenetre().SourceGrille1()));
        // After the cancel, the button is enabled again and the cursor restored.
        QVERIFY(f.fenetre().ImageTableauExcel1->isEnabled());
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void fichierAnnuleGardeLaGrille() {
        FenetreDeTest f;
        Importer(f, EcrireClasseur(f.dossier.chemin(), "une.xls", {7}));
        // This time the question is answered yes, then the file dialog is cancelled. The 7-row
        // table from the first import must stay, cells included.
        RepondreQuestion(f, true);
        AnnulerFichier(f);
        f.fenetre().ImageTableauExcel1Click();
        QCOMPARE(f.fenetre().SourceGrille1().rowCount(), 7);
        QCOMPARE(f.fenetre().SourceGrille1().cell(1, 1), std::string_view("1:B2"));
    }

    void deuxImportsSuccessifs() {
        FenetreDeTest f;
        // This sheet is 60 rows × 20 columns, large enough to scroll in both directions.
        Importer(f, EcrireClasseur(f.dossier.chemin(), "grand.xls", {60}, 20));
        // Scroll and select in the first table.
        f.grille1().verticalScrollBar()->setValue(30);
        f.grille1().horizontalScrollBar()->setValue(5);
        f.fenetre().SelectionnerZone(&f.grille1(), 3, 4, 8, 40);
        // With the view scrolled by 5 columns, the first column letter shown is "F".
        QCOMPARE(f.fenetre().LbLettreExcel1[0]->text(), QString("F"));

        Importer(f, EcrireClasseur(f.dossier.chemin(), "petit.xls", {2}, 2));
        const TableSource& grille = f.fenetre().SourceGrille1();
        QCOMPARE(grille.columnCount(), 2);
        QCOMPARE(grille.rowCount(), 2);
        // The loop covers the old 60 × 20 extent, beyond the new 2 × 2 size, so any cell left over
        // from the first table would show up.
        for (int r = 0; r < 60; ++r) {
            for (int c = 0; c < 20; ++c) {
                QVERIFY(!grille.cell(c, r).starts_with("1:") || (c < 2 && r < 2));
            }
        }
        // The selection, scroll position, header labels and current index all return to the
        // top-left corner.
        QCOMPARE(grille.selection(), (Selection{0, 0, 0, 0}));
        QCOMPARE(f.grille1().PremiereLigne(), 0);
        QCOMPARE(f.grille1().PremiereColonne(), 0);
        QCOMPARE(f.fenetre().LbLettreExcel1[0]->text(), QString("A"));
        QCOMPARE(f.fenetre().LbCptExcel1[0]->text(), QString("1"));
        QCOMPARE(f.grille1().currentIndex(), f.grille1().model()->index(0, 0));
    }

    void dernierFichierRetenu() {
        FenetreDeTest f;
        const auto fichier = EcrireClasseur(f.dossier.chemin(), "une.xls", {2});
        Importer(f, fichier);
        QString dossierOuvert;
        RepondreQuestion(f, false);
        f.reponses.push_back([&](QDialog* d) {
            // The grid 2 dialog is only inspected, then rejected. It must open in the folder of
            // the file last imported into grid 1.
            dossierOuvert = static_cast<QFileDialog*>(d)->directory().absolutePath();
            d->setResult(QDialog::Rejected);
        });
        f.fenetre().ImageTableauExcel2Click();
        QCOMPARE(dossierOuvert, QString::fromStdString(f.dossier.chemin().string()));
    }

    // A file that cannot be read, or a workbook damaged part-way, is
    // reported and leaves the table imported before it as it was: its
    // cells, its selection, where its view stands.
    void classeurIllisible_data() {
        QTest::addColumn<int>("dommage");
        // Rows 0, 1 and 2 select the three kinds of damage built in the test below.
        QTest::newRow("not a workbook") << 0;
        QTest::newRow("workbook cut in half") << 1;
        QTest::newRow("xlsx cut in half") << 2;
    }
    void classeurIllisible() {
        QFETCH(int, dommage);
        FenetreDeTest f;
        // The previous table is 40 rows × 12 columns, scrolled to row 20 and with a selection. The
        // test checks every one of these survives the failure.
        Importer(f, EcrireClasseur(f.dossier.chemin(), "une.xls", {40}, 12));
        f.grille1().verticalScrollBar()->setValue(20);
        f.fenetre().SelectionnerZone(&f.grille1(), 1, 2, 3, 30);
        const auto faux = f.dossier.chemin() / (dommage == 2 ? "faux.xlsx" : "faux.xls");
        if (dommage == 0) {
            std::ofstream(faux, std::ios::binary)
                << std::string("ceci n'est pas un classeur\0\x01", 28);
        } else if (dommage == 1) {
            // A sound workbook, then only its first half kept.
            std::filesystem::copy_file(EcrireClasseur(f.dossier.chemin(), "entier.xls", {3000}, 5),
                                       faux);
            std::filesystem::resize_file(faux, std::filesystem::file_size(faux) / 2);
        } else {
            const std::string commande = "/usr/bin/python3 '" SOURCE_DIR
                                         "/bench/make_xlsx_keyed_pair.py' '" +
                                         faux.string() + "' 2000 5 master";
            // std::system returns 0 only when the script ran and succeeded. Without that, the file
            // to damage would not exist.
            QCOMPARE(std::system(commande.c_str()), 0);
            std::filesystem::resize_file(faux, std::filesystem::file_size(faux) / 2);
        }
        Importer(f, faux);
        QCOMPARE(f.erreurs.size(), 1);
        QVERIFY2(f.erreurs[0].contains(dommage == 2 ? "faux.xlsx" : "faux.xls"),
                 qPrintable(f.erreurs[0]));
        // The cause in a sentence of the interface's language.
        QVERIFY2(f.erreurs[0].startsWith(QString::fromUtf8("Le fichier ")) &&
                     f.erreurs[0].contains(QString::fromUtf8("n'a pas pu être lu :")),
                 qPrintable(f.erreurs[0]));
        const TableSource& grille = f.fenetre().SourceGrille1();
        QCOMPARE(grille.columnCount(), 12);
        QCOMPARE(grille.rowCount(), 40);
        QCOMPARE(grille.cell(0, 0), std::string_view("1:A1"));
        QCOMPARE(grille.cell(11, 39), std::string_view("1:L40"));
        QCOMPARE(grille.selection(), (Selection{1, 2, 3, 30}));
        QCOMPARE(f.grille1().PremiereLigne(), 20);
        // The first visible row, 20, shows as "21" because row labels count from 1.
        QCOMPARE(f.fenetre().LbCptExcel1[0]->text(), QString("21"));
        for (ControleImage* bouton :
             {f.fenetre().ImageTableauExcel1, f.fenetre().ImageTableauExcel2,
              f.fenetre().ImageComparerExcel}) {
            QVERIFY(bouton->isEnabled());
        }
        QVERIFY(QApplication::overrideCursor() == nullptr);
        // After the failure no import is flagged, and the following import must still work.
        QVERIFY(!f.fenetre().ImportEnCours());
        // Still usable: the next import works.
        Importer(f, EcrireClasseur(f.dossier.chemin(), "autre.xls", {3}));
        QCOMPARE(f.fenetre().SourceGrille1().rowCount(), 3);
    }

    // The cause of a refusal is worded in the interface's language, the
    // whole sentence in one language.
    void causeDansLaLangue_data() {
        QTest::addColumn<QByteArray>("langue");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("cause");
        // The French and English causes for the same oversized CSV differ in wording and in the
        // thousands separator.
        const QString largeFr = QString::fromUtf8(
            "ligne 1 : plus de 16 384 champs (la feuille la plus large que contient un tableur)");
        const QString largeEn =
            "line 1: more than 16,384 fields (the widest sheet a spreadsheet holds)";
        QTest::newRow("too wide, French") << QByteArray("francais") << "large.csv" << largeFr;
        QTest::newRow("too wide, English") << QByteArray("anglais") << "large.csv" << largeEn;
        QTest::newRow("damaged xlsx, French")
            << QByteArray("francais") << "abime.xlsx"
            << QString::fromUtf8(
                   "une archive ZIP endommagée ou tronquée ; aucun classeur .xlsx, "
                   ".xlsm ou .ods ne peut y être lu");
        QTest::newRow("encrypted, French")
            << QByteArray("francais") << "chiffre.xlsx"
            << QString::fromUtf8("un fichier OOXML chiffré par un mot de passe");
        QTest::newRow("encrypted, English") << QByteArray("anglais") << "chiffre.xlsx"
                                            << "an OOXML file encrypted with a password";
    }
    void causeDansLaLangue() {
        QFETCH(QByteArray, langue);
        QFETCH(QString, nom);
        QFETCH(QString, cause);
        FenetreDeTest f(langue);
        const auto chemin = f.dossier.chemin() / nom.toStdString();
        if (nom == "large.csv") {
            std::ofstream sortie(chemin, std::ios::binary);
            // The loop runs 16385 times (0 to 16384 inclusive). The trailing ";" adds one empty
            // field, giving 16386 fields, over the 16,384 limit.
            for (int i = 0; i <= 16384; ++i) {
                sortie << "x;";
            }
            sortie << "\n";
        } else if (nom == "abime.xlsx") {
            // An 8-byte header followed by 300 filler bytes gives a file the import reads as a
            // damaged archive.
            std::ofstream(chemin, std::ios::binary)
                << std::string("PK\x03\x04\x14\0\0\0", 8) << std::string(300, 'z');
        } else {
            // A password-protected .xlsx: an OLE2 file around the package.
            Ole2Writer ecriture(chemin, "EncryptedPackage");
            const std::uint8_t octets[64] = {};
            ecriture.stream().write(octets, sizeof octets);
            ecriture.commit();
        }
        Importer(f, chemin);
        QCOMPARE(f.erreurs.size(), 1);
        const QString fichier = QString::fromStdString(chemin.string());
        // The whole message is compared exactly: the sentence around the path and the cause must
        // be in one language.
        QCOMPARE(f.erreurs[0], langue == "anglais"
                                   ? "The file " + fichier + " could not be read:\n" + cause
                                   : "Le fichier " + fichier + " n'a pas pu être lu :\n" + cause);
    }

    // Qt's own dialogs and texts follow the flags: the file dialog reads
    // "Nom de fichier" in French, "File name" in English.
    void dialoguesDeQtDansLaLangue() {
        FenetreDeTest f("francais");
        const auto traduction = [] {
            // translate is read outside any dialog, so it shows which Qt translation is installed
            // at that moment.
            return QCoreApplication::translate("QFileDialog", "File &name:");
        };
        QVERIFY2(traduction().contains("Nom de fichier"), qPrintable(traduction()));
        QString etiquettes;
        const auto lireDialogue = [&] {
            RepondreQuestion(f, false);
            f.reponses.push_back([&](QDialog* d) {
                etiquettes = TextesEtiquettes(d);
                d->setResult(QDialog::Rejected);
            });
            f.fenetre().ImageTableauExcel1Click();
        };
        lireDialogue();
        QVERIFY2(etiquettes.contains("Nom de fichier"), qPrintable(etiquettes));
        // Switching to English must drop the French Qt translation, so translate returns its
        // source text unchanged.
        f.fenetre().LogoAnglaisClick();
        QCOMPARE(traduction(), QString("File &name:"));
        lireDialogue();
        QVERIFY2(etiquettes.contains("File name") && !etiquettes.contains("Nom de fichier"),
                 qPrintable(etiquettes));
        f.fenetre().LogoFrancaisClick();
        QVERIFY2(traduction().contains("Nom de fichier"), qPrintable(traduction()));
        // A second string checks that the French translation is fully back, not just one entry.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"),
                 QString::fromUtf8("Voir dans :"));
    }

    // While pending events run mid-import: the three buttons are disabled,
    // the busy cursor is up, and a language switch or scrolling the other
    // grid is harmless.
    void evenementsPendantImport() {
        FenetreDeTest f;
        // Grid 2 gets a 30 × 300 table so it has room to scroll during the import.
        f.fenetre().ModeleExcel2->DefinirTable(test::TableNommee(30, 300));
        const auto fichier = EcrireClasseur(f.dossier.chemin(), "long.xls", {450});
        int passages = 0;
        bool boutonsInactifs = true;
        bool curseurOccupe = true;
        QTimer sonde;
        // A 0 ms timer fires each time events are processed. Outside an import the probe does
        // nothing, so each counted pass ran in the middle of the import.
        QObject::connect(&sonde, &QTimer::timeout, [&] {
            if (!f.fenetre().ImportEnCours()) {
                return;
            }
            ++passages;
            boutonsInactifs = boutonsInactifs && !f.fenetre().ImageTableauExcel1->isEnabled() &&
                              !f.fenetre().ImageTableauExcel2->isEnabled() &&
                              !f.fenetre().ImageComparerExcel->isEnabled();
            curseurOccupe = curseurOccupe && QApplication::overrideCursor() != nullptr &&
                            QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            // The language switch and the scroll are repeated on every pass to show they do no
            // harm mid-import.
            f.fenetre().LogoAnglaisClick();
            f.grille2().verticalScrollBar()->setValue(passages * 10);
        });
        sonde.start(0);
        Importer(f, fichier);
        sonde.stop();
        QVERIFY(passages >= 1);
        QVERIFY(boutonsInactifs);
        QVERIFY(curseurOccupe);
        QCOMPARE(f.fenetre().LangueCourante, QString("anglais"));
        QCOMPARE(f.fenetre().SourceGrille1().rowCount(), 450);
        // Grid 2 scrolls by 10 rows a pass. For example, 3 passes leave the view at row 30, shown
        // as "31".
        QCOMPARE(f.fenetre().LbCptExcel2[0]->text(), QString::number(passages * 10 + 1));
        QVERIFY(f.fenetre().ImageComparerExcel->isEnabled());
    }

    // The workbook is parsed on a worker thread while the window's events
    // run: they run before the first row is read, even for a sheet too short
    // for the 100-row steps, with the window locked as during the rows and
    // the grid still showing its table; the outcome is the same as ever: the
    // cells, or the unreadable file's one message and the grid unchanged.
    void lectureEnArrierePlan_data() {
        QTest::addColumn<bool>("lisible");
        QTest::newRow("workbook") << true;
        QTest::newRow("unreadable file") << false;
    }
    void lectureEnArrierePlan() {
        QFETCH(bool, lisible);
        FenetreDeTest f;
        std::filesystem::path fichier = f.dossier.chemin() / "faux.xls";
        if (lisible) {
            // 40 rows are fewer than the 100-row steps, so any pass must come while the workbook
            // is parsed.
            fichier = EcrireClasseur(f.dossier.chemin(), "court.xls", {40}, 4);
        } else {
            std::ofstream(fichier, std::ios::binary)
                << std::string("ceci n'est pas un classeur\0\x01", 28);
        }
        int passages = 0;
        bool verrouillee = true;
        QTimer sonde;
        QObject::connect(&sonde, &QTimer::timeout, [&] {
            if (!f.fenetre().ImportEnCours()) {
                return;
            }
            ++passages;
            verrouillee = verrouillee && !f.fenetre().ImageTableauExcel1->isEnabled() &&
                          !f.fenetre().ImageComparerExcel->isEnabled() &&
                          QApplication::overrideCursor() != nullptr &&
                          QApplication::overrideCursor()->shape() == Qt::WaitCursor &&
                          GrilleDeDepart(f.fenetre().SourceGrille1());
        });
        sonde.start(0);
        Importer(f, fichier);
        sonde.stop();
        QVERIFY(passages >= 1);
        QVERIFY(verrouillee);
        QVERIFY(!f.fenetre().ImportEnCours());
        QVERIFY(f.fenetre().ImageTableauExcel1->isEnabled());
        QVERIFY(QApplication::overrideCursor() == nullptr);
        if (lisible) {
            QVERIFY(f.erreurs.isEmpty());
            QCOMPARE(f.fenetre().SourceGrille1().columnCount(), 4);
            QCOMPARE(f.fenetre().SourceGrille1().rowCount(), 40);
            QCOMPARE(f.fenetre().SourceGrille1().cell(3, 39), std::string_view("1:D40"));
        } else {
            QCOMPARE(f.erreurs.size(), 1);
            QVERIFY2(f.erreurs[0].startsWith(QString::fromUtf8("Le fichier ")) &&
                         f.erreurs[0].contains("faux.xls") &&
                         f.erreurs[0].contains(QString::fromUtf8("n'a pas pu être lu :")),
                     qPrintable(f.erreurs[0]));
            // For the unreadable file, the starting table is still there after the error.
            QVERIFY(GrilleDeDepart(f.fenetre().SourceGrille1()));
        }
    }

    // The MemoErreur lines and the worksheet chooser, which the import hands
    // from its worker to the window, come in the import's order: the
    // chooser first, then the lines of the chosen sheet. The workbooks are
    // the xlwt fixtures, written into the test's folder.
    void lignesMemoErreur_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<int>("feuille");
        QTest::addColumn<QStringList>("lignes");
        QTest::newRow("one sheet") << "error_row40.xls" << -1 << QStringList{"B40: #N/A"};
        QTest::newRow("third sheet chosen") << "width.xls" << 2 << QStringList{"F7: #DIV/0!"};
    }
    void lignesMemoErreur() {
        QFETCH(QString, nom);
        QFETCH(int, feuille);
        QFETCH(QStringList, lignes);
        FenetreDeTest f;
        // The script writes its fixture workbooks into the test's folder. A non-zero status fails
        // the test before any import.
        const std::string commande = "/usr/bin/python3 '" SOURCE_DIR
                                     "/tests/data/make_xls_fixtures.py' '" +
                                     f.dossier.chemin().string() + "' >/dev/null";
        QCOMPARE(std::system(commande.c_str()), 0);
        // Clearing the memo first means only the lines this import writes remain.
        f.fenetre().MemoErreur->clear();
        QString memoAuChoix = "not shown";
        RepondreQuestion(f, false);
        ChoisirFichier(f, f.dossier.chemin() / nom.toStdString());
        if (feuille >= 0) {
            f.reponses.push_back([&](QDialog*) {
                // The memo is read when the chooser shows. An empty text proves the chooser comes
                // before the sheet's lines.
                memoAuChoix = f.fenetre().MemoErreur->toPlainText();
                f.choix.CbChoixFeuille->setCurrentIndex(feuille);
                f.choix.ImageValiderClick();
            });
        }
        f.fenetre().ImageTableauExcel1Click();
        QVERIFY(f.erreurs.isEmpty());
        // With one sheet no chooser opens, so memoAuChoix keeps its "not shown" marker.
        QCOMPARE(memoAuChoix, feuille >= 0 ? QString() : QString("not shown"));
        QCOMPARE(f.fenetre().MemoErreur->toPlainText(), lignes.join('\n'));
        // Combo index 2 is the third sheet, so NumFeuille is 3. A single-sheet workbook gives 1.
        QCOMPARE(f.fenetre().NumFeuille, feuille >= 0 ? feuille + 1 : 1);
    }

    // Closing the program mid-import, while the workbook is parsed or while
    // its rows are read, stops the import at its next processing of events,
    // leaves no file behind and ends the program once unwound.
    void fermetureEnCoursDImport_data() {
        QTest::addColumn<int>("lignes");
        QTest::newRow("while parsing") << 40;
        QTest::newRow("while reading the rows") << 450;
    }
    void fermetureEnCoursDImport() {
        QFETCH(int, lignes);
        FenetreDeTest f;
        const auto fichier = EcrireClasseur(f.dossier.chemin(), "long.xls", {lignes});
        // The folder's contents are recorded before the import so that any file it leaves behind
        // shows up afterwards.
        std::set<std::filesystem::path> avant;
        for (const auto& entree : std::filesystem::directory_iterator(f.dossier.chemin())) {
            avant.insert(entree.path());
        }
        bool fermee = false;
        QTimer sonde;
        QObject::connect(&sonde, &QTimer::timeout, [&] {
            // fermee makes the close happen only once, on the first pass that finds an import
            // running.
            if (f.fenetre().ImportEnCours() && !fermee) {
                fermee = true;
                f.fenetre().close();
                QVERIFY(f.fenetre().isVisible());  // it waits for the import
            }
        });
        sonde.start(0);
        // The import runs inside the program's event loop, which the close
        // must end once the import has unwound.
        bool revenu = false;
        // The import starts from inside exec, so closing the window can end the event loop once
        // the import unwinds.
        QTimer::singleShot(0, [&] {
            Importer(f, fichier);
            revenu = true;
        });
        QTimer garde;
        garde.setSingleShot(true);
        // If nothing ends the loop within 60 s, exec returns 1 and the QCOMPARE fails instead of
        // the test hanging.
        QObject::connect(&garde, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        garde.start(60000);
        QCOMPARE(QCoreApplication::exec(), 0);
        garde.stop();
        QVERIFY(revenu);
        sonde.stop();
        QVERIFY(fermee);
        QVERIFY(!f.fenetre().ImportEnCours());
        // The stopped import leaves the grid at its starting table and reports no error.
        QVERIFY(GrilleDeDepart(f.fenetre().SourceGrille1()));
        QVERIFY(f.erreurs.isEmpty());
        QVERIFY(QApplication::overrideCursor() == nullptr);
        std::set<std::filesystem::path> apres;
        for (const auto& entree : std::filesystem::directory_iterator(f.dossier.chemin())) {
            apres.insert(entree.path());
        }
        QCOMPARE(apres, avant);
    }
};

// QTEST_MAIN creates the application and runs each private slot. The .moc include is needed
// because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ImportFenetreTest)
#include "ImportFenetreTest.moc"
