// The compare button of the main window in the running program: right
// after start on the empty grids, and a whole session as a user would go
// through it (import, mode, compare, inspect, export, read the file back).

#include <QFileDialog>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>
#include <filesystem>
#include <memory>
#include <vector>

#include "OutilsFenetres.h"
#include "app/Fenetres.h"
#include "app/Programme.h"
#include "app/TFormGrisTransparent.h"
#include "app/TFormMessageDialogInterne.h"
#include "app/TFormShowMessageInterne.h"
#include "compare/ModeleTableauFinal.h"
#include "compare/TFormTableauFinal.h"
#include "import/TFormMain.h"
#include "modes/CreationBaseModes.h"
#include "modes/TFormOptionAffichage.h"
#include "workbook/LectureXlrd.h"
#include "workbook/xls/ClasseurEcriture.h"

using namespace velmora;
using velmora::test::RepondeurModal;

namespace {

// Exact text of the completion notice, leading CRLF included; compared whole, and used to tell
// that notice from other messages.
const QString kTermineeFrancais =
    "\r\nComparaison terminée.\r\nLe tableau final est prêt à être enregistrer";

using Lignes = std::vector<std::vector<std::string>>;

// Writes the rows into one sheet named "Feuil1", lignes[r][c] going to row r, column c, each cell
// as text, then saves to fichier.
void EcrireClasseur(const std::filesystem::path& fichier, const Lignes& lignes) {
    ClasseurEcriture classeur;
    const int feuille = classeur.addSheet("Feuil1");
    for (std::size_t r = 0; r < lignes.size(); ++r) {
        for (std::size_t c = 0; c < lignes[r].size(); ++c) {
            classeur.setCellText(feuille, static_cast<int>(r), static_cast<int>(c), lignes[r][c]);
        }
    }
    classeur.save(fichier);
}

// Copies the cell text into a std::string so QCOMPARE can set it against the expected one.
std::string Texte(const TableauFinal& t, int colonne, int ligne) {
    return std::string(t.texte(colonne, ligne));
}

// One cell of the expected final table: its text, its verdict, and the fill
// the exported sheet gives it ("RRGGBB", or "-" for none).
struct Attendue {
    std::string texte;
    CouleurCellule couleur;
    std::string remplissage;
};

}  // namespace

// Each test builds its own program folder in dossier_, removed in cleanup after the test.
class ComparaisonBoutonTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::DossierProgramme> dossier_;

    // Launches the program and waits up to 10 s for the main window. The wait sits in a void
    // lambda because a failing QTRY_VERIFY returns from the enclosing function, which here returns
    // a pointer.
    std::unique_ptr<Programme> Demarrer() {
        auto programme = std::make_unique<Programme>();
        programme->Lancer();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(programme->FormMain().isVisible(), 10000); }();
        return programme;
    }

    // Polls up to 20 s until the final table window reports its comparison finished; the table is
    // read only after that.
    static void AttendreLaFin(TFormTableauFinal* fenetre) {
        QTRY_VERIFY_WITH_TIMEOUT(fenetre->EtatComparaison() == TFormTableauFinal::Etat::Terminee,
                                 20000);
    }

private slots:
    void initTestCase() {
        // Any error message the program would show fails the test with that text instead.
        DefinirAfficheurErreur([](const QString& texte) { QFAIL(qPrintable(texte)); });
    }
    void cleanup() { dossier_.reset(); }

    // Right after start, twice in a row: the display option, then a final
    // table of the empty 10 × 7 grids in a window of its own each time.
    void comparerJusteApresLeDemarrage() {
        dossier_ = std::make_unique<test::DossierProgramme>();
        auto programme = Demarrer();
        TFormMain& principale = programme->FormMain();
        QStringList vus;
        QList<QPointer<QDialog>> dialogues;
        // The hook receives each dialog the main window would run; it records and answers them, so
        // the clicks below return once every dialog is handled.
        principale.ExecuterDialogue = [&](QDialog* d) {
            dialogues << d;
            if (auto* option = qobject_cast<TFormOptionAffichage*>(d)) {
                vus << "option";
                // Shown before validating, as a user would see it.
                option->show();
                option->ImageValiderClick();
            } else if (auto* fenetre = qobject_cast<TFormTableauFinal*>(d)) {
                vus << "final";
                // The display-option dialog is already released.
                QVERIFY(dialogues[dialogues.size() - 2].isNull());
                fenetre->DureeNotice = 0;
                fenetre->show();
                AttendreLaFin(fenetre);
                // Both the table and the model the view reads must have 7 rows.
                QCOMPARE(fenetre->Tableau().rowCount(), 7);
                QCOMPARE(fenetre->Modele->rowCount(), 7);
                fenetre->ImageFermerClick();
            } else {
                // Any other dialog is rejected and recorded by class name, so it breaks the
                // expected list below.
                vus << d->metaObject()->className();
                d->reject();
            }
        };
        QTest::mouseClick(principale.ImageComparerExcel, Qt::LeftButton);
        // The second click checks that the button works again after a first comparison.
        QTest::mouseClick(principale.ImageComparerExcel, Qt::LeftButton);
        QCOMPARE(vus, QStringList({"option", "final", "option", "final"}));
        // Every dialog of both runs has been deleted.
        for (const QPointer<QDialog>& d : dialogues) {
            QVERIFY(d.isNull());
        }
        QCOMPARE(programme->FormShowMessageInterne().LbAlert->text(), kTermineeFrancais);
        // Every overlay is gone.
        QVERIFY(programme->FormGrisTransparent().Voile(2) == nullptr ||
                !programme->FormGrisTransparent().Voile(2)->isVisible());
    }

    // The program's own modal loops, no test hook: the display option, then
    // the final table, closed with Escape once its comparison has finished;
    // the overlay goes with it.
    void dialoguesModauxDuProgramme() {
        dossier_ = std::make_unique<test::DossierProgramme>();
        auto programme = Demarrer();
        TFormMain& principale = programme->FormMain();
        QStringList vus;
        // With no hook set, the responder answers each modal widget as the program's own loops
        // open it.
        RepondeurModal repondeur([&](QWidget* modal) {
            if (auto* option = qobject_cast<TFormOptionAffichage*>(modal)) {
                vus << "option";
                option->ImageValiderClick();
            } else if (auto* fenetre = qobject_cast<TFormTableauFinal*>(modal)) {
                vus << "final";
                AttendreLaFin(fenetre);
                // The overlay stays shown while the final table is open.
                QVERIFY(programme->FormGrisTransparent().Voile(2)->isVisible());
                QTest::keyClick(fenetre->StringGridExcelFinal, Qt::Key_Escape);
            }
        });
        QTest::mouseClick(principale.ImageComparerExcel, Qt::LeftButton);
        QCOMPARE(vus, QStringList({"option", "final"}));
        QCOMPARE(programme->FormShowMessageInterne().LbAlert->text(), kTermineeFrancais);
        // The overlay is removed after the window closes, so the test polls for it.
        QTRY_VERIFY(programme->FormGrisTransparent().Voile(2) == nullptr);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // A user's session: two workbooks imported through the buttons, a
    // stored reference mode with the old row numbers and only the modified
    // rows, erased cells kept; the tinted table checked, exported, and the
    // file read back by xlrd.
    void sessionComplete() {
        dossier_ = std::make_unique<test::DossierProgramme>(false);
        const std::filesystem::path dossier = dossier_->chemin();
        // Pairs rows by column 0, keeps only rows with a change, and adds the number columns.
        ModeComparaison parReference;
        parReference.EntreeTableau = "Reference";
        parReference.Ref1 = "0";
        parReference.SortieTableau = "Lignes";
        parReference.AncienNumLigne = "Oui";
        CreerBaseModes(dossier / "Comp.qnr", {{"Mode de comparaison par défaut", ModeComparaison{}},
                                              {"Clients par numéro", parReference}});
        EcrireClasseur(dossier / "maitre.xls", {{"Ref", "Nom", "Ville"},
                                                {"1", "Lucie", "Paris"},
                                                {"2", "Marc", "Lyon"},
                                                {"3", "Anne", "Nice"}});
        // Against maitre.xls: key 2 changes city, key 1 moves but is unchanged, key 3 is gone and
        // key 4 is new.
        EcrireClasseur(dossier / "avenant.xls", {{"Ref", "Nom", "Ville"},
                                                 {"2", "Marc", "Lille"},
                                                 {"1", "Lucie", "Paris"},
                                                 {"4", "Paul", "Brest"}});

        auto programme = Demarrer();
        TFormMain& principale = programme->FormMain();
        std::filesystem::path aOuvrir;
        QStringList messages;
        // Header and key 1 rows are wholly unchanged and filtered out. The key 2 row is table 2's
        // row 1, so both numbers read 2; the key 4 row is row 3. The erased key 3 row is appended
        // after table 2's four rows, at final row 4, so its number reads 5 and its second number
        // column is empty. Fills: modified 808080, added 008080, erased 800000.
        const std::vector<std::vector<Attendue>> attendu = {
            {{"2", CouleurCellule::Inchangee, "-"},
             {"2", CouleurCellule::Inchangee, "-"},
             {"2", CouleurCellule::Inchangee, "-"},
             {"Marc", CouleurCellule::Inchangee, "-"},
             {"Lille", CouleurCellule::Modifiee, "808080"}},
            {{"4", CouleurCellule::Inchangee, "-"},
             {"4", CouleurCellule::Inchangee, "-"},
             {"4", CouleurCellule::Ajoutee, "008080"},
             {"Paul", CouleurCellule::Ajoutee, "008080"},
             {"Brest", CouleurCellule::Ajoutee, "008080"}},
            {{"5", CouleurCellule::Effacee, "800000"},
             {"", CouleurCellule::Effacee, "800000"},
             {"3", CouleurCellule::Effacee, "800000"},
             {"Anne", CouleurCellule::Effacee, "800000"},
             {"Nice", CouleurCellule::Effacee, "800000"}},
        };
        bool compare = false;
        RepondeurModal repondeur([&](QWidget* modal) {
            auto* boite = qobject_cast<TFormShowMessageInterne*>(modal);
            // The completion notice closes by itself.
            if (boite != nullptr && boite->LbAlert->text() != kTermineeFrancais) {
                messages << boite->LbAlert->text();
                boite->ImageFermerClick();
            }
        });
        principale.ExecuterDialogue = [&](QDialog* d) {
            if (auto* question = qobject_cast<TFormMessageDialogInterne*>(d)) {
                question->ImageNonClick();  // no merged cells
            } else if (auto* fichier = qobject_cast<QFileDialog*>(d)) {
                // Hands back the path held in aOuvrir as accepted, without running the dialog.
                fichier->selectFile(QString::fromStdString(aOuvrir.string()));
                fichier->setResult(QDialog::Accepted);
            } else if (auto* option = qobject_cast<TFormOptionAffichage*>(d)) {
                option->show();
                // Keeps erased cells, so table 1's key 3 row appears.
                option->RbAfficheSupprime->setChecked(true);
                option->ImageValiderClick();
            } else if (auto* fenetre = qobject_cast<TFormTableauFinal*>(d)) {
                compare = true;
                fenetre->DureeNotice = 10;
                fenetre->show();
                AttendreLaFin(fenetre);
                // The option chosen in the dialog has reached the final window.
                QVERIFY(fenetre->AfficheSupprime);
                const TableauFinal& t = fenetre->Tableau();
                QCOMPARE(t.rowCount(), 3);
                QCOMPARE(t.columnCount(), 5);
                QCOMPARE(fenetre->Modele->rowCount(), 3);
                for (int r = 0; r < 3; ++r) {
                    for (int c = 0; c < 5; ++c) {
                        const Attendue& a =
                            attendu[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                        QCOMPARE(Texte(t, c, r), a.texte);
                        QCOMPARE(t.couleur(c, r), a.couleur);
                    }
                }
                QCOMPARE(programme->FormShowMessageInterne().LbAlert->text(), kTermineeFrancais);
                // Saving exports the table, which brings the "EXPORTATION TERMINEE" message;
                // closing then hides the window.
                QTest::mouseClick(fenetre->ImageEnregistrer, Qt::LeftButton);
                QTest::mouseClick(fenetre->ImageFermer, Qt::LeftButton);
                QVERIFY(!fenetre->isVisible());
            } else {
                QFAIL(qPrintable(QString("unexpected dialog ") + d->metaObject()->className()));
            }
        };

        // aOuvrir is set before each import click so the file dialog hook hands out that workbook.
        aOuvrir = dossier / "maitre.xls";
        QTest::mouseClick(principale.ImageTableauExcel1, Qt::LeftButton);
        aOuvrir = dossier / "avenant.xls";
        QTest::mouseClick(principale.ImageTableauExcel2, Qt::LeftButton);
        // Imports may finish after the click returns, hence the poll; cell takes column then row,
        // so (2, 1) is the city of the first data row.
        QTRY_COMPARE(principale.SourceGrille2().cell(2, 1), std::string_view("Lille"));
        QCOMPARE(principale.SourceGrille1().cell(1, 3), std::string_view("Anne"));

        // Picks the stored mode by its name.
        const int index = principale.CbModeCompare->findText("Clients par numéro");
        QVERIFY(index >= 0);
        principale.CbModeCompare->setCurrentIndex(index);
        QTest::mouseClick(principale.ImageComparerExcel, Qt::LeftButton);
        // The final table window was reached and checked.
        QVERIFY(compare);
        QCOMPARE(messages, QStringList({"EXPORTATION TERMINEE"}));

        // The export is read back with xlrd: one sheet with its fixed name, the same 3 × 5 texts,
        // and each cell's fill.
        const auto feuilles = test::LireAvecXlrd(dossier / "Temp_Result.xls");
        QCOMPARE(feuilles.size(), std::size_t(1));
        const test::FeuilleLue& feuille = feuilles[0];
        QCOMPARE(feuille.nom, std::string("Résultat Compare"));
        QCOMPARE(feuille.lignes, 3);
        QCOMPARE(feuille.colonnes, 5);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 5; ++c) {
                const Attendue& a =
                    attendu[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                const test::CelluleLue lue = feuille.cellule(r, c);
                QCOMPARE(lue.texte, a.texte);
                QCOMPARE(lue.remplissage, a.remplissage);
            }
        }
    }
};

// Creates the application the program's windows need and runs the private slots in order.
QTEST_MAIN(ComparaisonBoutonTest)
#include "ComparaisonBoutonTest.moc"
