// The display option for erased cells: texts by the stored language, the
// choice preselected from CelluleSup, the value written and handed to the
// main window, the pointer warp, and an unwritable Param.ini.

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>
#include <filesystem>

#include "../app/OutilsFenetres.h"
#include "app/Fenetres.h"
#include "app/Parametres.h"
#include "app/TFormImagesLib.h"
#include "import/TFormMain.h"
#include "modes/TFormOptionAffichage.h"

using namespace velmora;

// Each test function, and each data row, gets a new program folder, image library and main window
// from init. They are registered in FenetresProgramme so the dialog under test can reach them, and
// cleanup takes them down again.
class OptionAffichageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::DossierProgramme> dossier_;
    std::unique_ptr<TFormImagesLib> bibliotheque_;
    std::unique_ptr<TFormMain> principale_;
    // Collects every text handed to the error displayer set in init, so a test can count and read
    // the reported errors instead of having them shown.
    QStringList erreurs_;

    // A fresh dialog shown and prepared as the compare action does.
    std::unique_ptr<TFormOptionAffichage> Montrer() {
        // Shown but not run modally, so the call returns at once and the test can drive the
        // dialog's controls itself.
        auto dialogue = std::make_unique<TFormOptionAffichage>();
        dialogue->show();
        return dialogue;
    }

private slots:
    void init() {
        // Rebuilt before every test function and row, so a Param.ini written by one test starts
        // over for the next.
        dossier_ = std::make_unique<test::DossierProgramme>(false);
        bibliotheque_ = std::make_unique<TFormImagesLib>();
        principale_ = std::make_unique<TFormMain>();
        // The dialog reaches the other windows only through this registry; valeurEcrite checks
        // that validating changes AfficheSupprime on the main window registered here.
        FenetresProgramme().FormImagesLib = bibliotheque_.get();
        FenetresProgramme().FormMain = principale_.get();
        erreurs_.clear();
        // The lambda captures this, so cleanup clears the displayer first; a later error can then
        // not write into a finished test object.
        DefinirAfficheurErreur([this](const QString& texte) { erreurs_.append(texte); });
    }
    void cleanup() {
        DefinirAfficheurErreur({});
        // The registry is emptied before the windows it points to are destroyed, so it never holds
        // dangling pointers.
        FenetresProgramme() = Fenetres{};
        principale_.reset();
        bibliotheque_.reset();
        dossier_.reset();
    }

    void preselection_data() {
        QTest::addColumn<QByteArray>("paramIni");
        QTest::addColumn<bool>("garder");
        // An empty Param.ini selects erasing. Only the exact text TRUE selects keeping: true in
        // lower case counts as not keeping, like FALSE.
        QTest::newRow("no CelluleSup") << QByteArray("") << false;
        QTest::newRow("TRUE") << QByteArray("[Affichage]\r\nCelluleSup=TRUE\r\n") << true;
        QTest::newRow("true in lower case")
            << QByteArray("[Affichage]\r\nCelluleSup=true\r\n") << false;
        QTest::newRow("FALSE") << QByteArray("[Affichage]\r\nCelluleSup=FALSE\r\n") << false;
    }
    void preselection() {
        QFETCH(QByteArray, paramIni);
        QFETCH(bool, garder);
        dossier_->EcrireParamIni(paramIni);
        const auto dialogue = Montrer();
        // Exactly one of the two radio buttons is checked in every row.
        QCOMPARE(dialogue->RbAfficheSupprime->isChecked(), garder);
        QCOMPARE(dialogue->RbEffaceSupprime->isChecked(), !garder);
    }

    void valeurEcrite_data() {
        QTest::addColumn<bool>("garder");
        QTest::addColumn<QByteArray>("ecrit");
        QTest::newRow("blank erased cells") << false << QByteArray("FALSE");
        QTest::newRow("keep old values") << true << QByteArray("TRUE");
    }
    void valeurEcrite() {
        QFETCH(bool, garder);
        QFETCH(QByteArray, ecrit);
        // The main window starts on the opposite value, so the check after validation proves the
        // dialog wrote it.
        principale_->AfficheSupprime = !garder;
        auto dialogue = Montrer();
        (garder ? dialogue->RbAfficheSupprime : dialogue->RbEffaceSupprime)->setChecked(true);
        // Validating hides the dialog, sets the main window's flag and writes CelluleSup as TRUE
        // or FALSE in the Affichage section.
        dialogue->ImageValiderClick();
        QVERIFY(!dialogue->isVisible());
        QCOMPARE(principale_->AfficheSupprime, garder);
        // The default "?" tells a key that was never written apart from a written value.
        QCOMPARE(QByteArray::fromStdString(LireParametre("Affichage", "CelluleSup", "?")), ecrit);
        // The next dialog of the run (or of the next run) opens on it.
        dialogue = Montrer();
        QCOMPARE(dialogue->RbAfficheSupprime->isChecked(), garder);
    }

    void textesParLangue_data() {
        QTest::addColumn<QByteArray>("langue");
        QTest::addColumn<QStringList>("textes");
        QTest::newRow("french") << QByteArray("francais")
                                << QStringList{"Cellules supprimées",
                                               "Effacer les cellules supprimées",
                                               "Garder l'ancienne valeur des cellules supprimées"};
        QTest::newRow("english") << QByteArray("anglais")
                                 << QStringList{"Cells removed", "Clear cells removed",
                                                "Keep the old value cells removed"};
    }
    void textesParLangue() {
        QFETCH(QByteArray, langue);
        QFETCH(QStringList, textes);
        dossier_->EcrireParamIni("[Parametrage]\r\nLangue=" + langue + "\r\n");
        const auto dialogue = Montrer();
        QCOMPARE(dialogue->LbTitreMaster->text(), QString("OPTIONS"));
        QCOMPARE((QStringList{dialogue->LbTitre->text(), dialogue->RbEffaceSupprime->text(),
                              dialogue->RbAfficheSupprime->text()}),
                 textes);
        // The English image carries the suffix Anglais; the French one uses the plain name.
        const QString suffixe = langue == "anglais" ? "Anglais" : "";
        QVERIFY(test::MemeImage(dialogue->ImageValider->pixmap(),
                                bibliotheque_->Image("ImageValider" + suffixe)));
        // The dialog's size is fixed, whatever the language.
        QCOMPARE(dialogue->size(), QSize(527, 186));
    }

    // Escape and Enter do what the one button says, on the release of a
    // press made in the dialog: the Enter that started the comparison does
    // not validate it behind the user's back.
    void echapEtEntreeValident_data() {
        QTest::addColumn<int>("touche");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }
    void echapEtEntreeValident() {
        QFETCH(int, touche);
        const auto dialogue = Montrer();
        dialogue->RbAfficheSupprime->setChecked(true);
        // A release with no press before it in the dialog is ignored: the dialog stays and nothing
        // is written, so the default "absent" comes back.
        QTest::keyRelease(dialogue.get(), static_cast<Qt::Key>(touche));
        QVERIFY(dialogue->isVisible());
        QCOMPARE(LireParametre("Affichage", "CelluleSup", "absent"), std::string("absent"));
        // The press alone does not close the dialog; the release that follows it does. Escape
        // validates like Enter and stores TRUE, since keeping was chosen.
        QTest::keyPress(dialogue.get(), static_cast<Qt::Key>(touche));
        QVERIFY(dialogue->isVisible());
        QTest::keyRelease(dialogue.get(), static_cast<Qt::Key>(touche));
        QVERIFY(!dialogue->isVisible());
        QCOMPARE(LireParametre("Affichage", "CelluleSup", "absent"), std::string("TRUE"));
    }

    // Tab goes from the choice to the button, which shows it has the focus;
    // Space pressed and released on it validates.
    void tabJusquAValider() {
        const auto dialogue = Montrer();
        // Tab and focusWidget depend on the window being active, so the test waits for that before
        // pressing any key.
        dialogue->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialogue.get()));
        dialogue->RbAfficheSupprime->setChecked(true);
        dialogue->RbAfficheSupprime->setFocus(Qt::TabFocusReason);
        // Grabbed before the button has the focus; the second grab must differ, which shows that
        // the focus is drawn.
        const QImage sansFocus = dialogue->ImageValider->grab().toImage();
        QTest::keyClick(dialogue->RbAfficheSupprime, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialogue->ImageValider));
        QVERIFY(dialogue->ImageValider->grab().toImage() != sansFocus);
        QTest::keyClick(dialogue->ImageValider, Qt::Key_Space);
        QVERIFY(!dialogue->isVisible());
        QCOMPARE(LireParametre("Affichage", "CelluleSup", "absent"), std::string("TRUE"));
    }

    // Showing the dialog starts TimerCurseur. When the timer has stopped, the pointer sits on the
    // centre of ImageValider: the dialog's position plus the centre of the button's geometry,
    // which is relative to its parent.
    void pointeurSurValider() {
        const auto dialogue = Montrer();
        QVERIFY(dialogue->TimerCurseur->isActive());
        const QPoint centre = dialogue->pos() + dialogue->ImageValider->geometry().center();
        // Polled with QTRY's default timeout until the timer stops by itself.
        QTRY_VERIFY(!dialogue->TimerCurseur->isActive());
        QCOMPARE(QCursor::pos(), centre);
    }

    // An unwritable Param.ini is reported; the choice still holds for the
    // run and the dialog closes, its only way out.
    void parametresNonInscriptibles() {
        const auto dialogue = Montrer();
        // A directory named Param.ini stops the file from being written, while the dialog is
        // already open.
        std::filesystem::create_directory(dossier_->chemin() / "Param.ini");
        dialogue->RbAfficheSupprime->setChecked(true);
        dialogue->ImageValiderClick();
        // Exactly one error is reported, and it names the file.
        QCOMPARE(erreurs_.size(), 1);
        QVERIFY2(erreurs_[0].contains("Param.ini"), qPrintable(erreurs_[0]));
        // The main window's flag is set even though nothing could be written.
        QVERIFY(principale_->AfficheSupprime);
        QVERIFY(!dialogue->isVisible());
    }
};

QTEST_MAIN(OptionAffichageTest)
#include "OptionAffichageTest.moc"
