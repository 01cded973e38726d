// The final-table window's "Save as" button, and the save button's message
// when the table does not fit .xls or the program is installed.

#include <QProgressBar>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "OutilsFenetres.h"
#include "app/Emplacements.h"
#include "app/Fenetres.h"
#include "app/TFormGrisTransparent.h"
#include "app/TFormImagesLib.h"
#include "app/TFormShowMessageInterne.h"
#include "compare/TFormTableauFinal.h"

using namespace velmora;
using velmora::test::RepondeurModal;
namespace fs = std::filesystem;

namespace {

Table GrilleNumerotee(int colonnes, int lignes) {
    Table t(colonnes, lignes);
    for (int r = 0; r < lignes; ++r) {
        for (int c = 0; c < colonnes; ++c) {
            t.setCell(c, r, "r" + std::to_string(r) + "c" + std::to_string(c));
        }
    }
    return t;
}

ModeComparaison Identique() {
    ModeComparaison m;
    m.EntreeTableau = "Identique";
    m.SortieTableau = "Complet";
    m.AncienNumLigne = "Non";
    return m;
}

std::string Lire(const fs::path& fichier) {
    std::ifstream in(fichier, std::ios::binary);
    std::ostringstream texte;
    texte << in.rdbuf();
    return texte.str();
}

QString Q(const fs::path& chemin) {
    return QString::fromStdString(chemin.string());
}

}  // namespace

// Each test builds its windows through Fenetre(), which waits for the comparison to end and then
// installs the message-box responder. Messages and proposed paths gather in messages_ and
// proposes_, and the tests check them after each click.
class EnregistrerSousFenetreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::DossierProgramme> dossier_;
    std::unique_ptr<TFormGrisTransparent> voiles_;
    std::unique_ptr<TFormShowMessageInterne> message_;
    std::unique_ptr<TFormImagesLib> images_;
    // Table 2 has one row more than table 1, so the comparison has at least one added row to show.
    Table grille1_ = GrilleNumerotee(3, 4);
    Table grille2_ = GrilleNumerotee(3, 5);
    // Texts of the message boxes answered by repondeur_, in the order they appeared.
    QStringList messages_;
    // Every path the window passed to ChoisirFichier, in call order.
    QStringList proposes_;
    // Created only after the comparison is done, so the completion notice is never recorded.
    std::unique_ptr<RepondeurModal> repondeur_;

    // A window whose comparison has run; its save dialog answers `choix`.
    std::unique_ptr<TFormTableauFinal> Fenetre(QStringList choix) {
        // Every window here compares grille1_ and grille2_ in the Identique mode. A test that
        // replaces the grids must do so before calling Fenetre().
        auto fenetre = std::make_unique<TFormTableauFinal>(grille1_, grille2_, 0, Identique());
        fenetre->DureeNotice = 0;
        // Each call pops the next queued answer. Once the queue is empty it returns an empty
        // QString, which the dialog test shows is taken as a cancel that writes nothing and says
        // nothing. mutable is needed because takeFirst changes the lambda's own copy of choix.
        fenetre->ChoisirFichier = [this, choix](const QString& propose) mutable {
            proposes_ << propose;
            return choix.isEmpty() ? QString() : choix.takeFirst();
        };
        fenetre->show();
        // QTRY_VERIFY_WITH_TIMEOUT returns from the enclosing function on failure, which cannot
        // compile in a function returning a unique_ptr. The immediately called lambda gives it a
        // void body.
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT(
                fenetre->EtatComparaison() == TFormTableauFinal::Etat::Terminee, 20000);
        }();
        // Answers the boxes from here on: the completion notice is not one.
        repondeur_ = std::make_unique<RepondeurModal>([this](QWidget* modal) {
            // Only TFormShowMessageInterne boxes are logged and closed through their close button.
            // Other modals pass through this callback untouched.
            if (auto* boite = qobject_cast<TFormShowMessageInterne*>(modal)) {
                messages_ << boite->LbAlert->text();
                boite->ImageFermerClick();
            }
        });
        return fenetre;
    }

private slots:
    // Any error the program would show as a box fails the running test instead.
    void initTestCase() {
        DefinirAfficheurErreur([](const QString& texte) { QFAIL(qPrintable(texte)); });
    }
    // Each test gets a fresh program folder and fresh shared windows, registered in the
    // program-wide slots. The grids are reset because several tests replace them.
    void init() {
        dossier_ = std::make_unique<test::DossierProgramme>();
        voiles_ = std::make_unique<TFormGrisTransparent>();
        message_ = std::make_unique<TFormShowMessageInterne>();
        images_ = std::make_unique<TFormImagesLib>();
        Fenetres& fenetres = FenetresProgramme();
        fenetres.FormGrisTransparent = voiles_.get();
        fenetres.FormShowMessageInterne = message_.get();
        fenetres.FormImagesLib = images_.get();
        grille1_ = GrilleNumerotee(3, 4);
        grille2_ = GrilleNumerotee(3, 5);
        messages_.clear();
        proposes_.clear();
    }
    // The responder goes first so nothing is logged while windows are destroyed. The global slots
    // are cleared before the windows they point to, and the forced layout is cleared before the
    // program folder it may rely on.
    void cleanup() {
        repondeur_.reset();
        FenetresProgramme() = Fenetres{};
        images_.reset();
        message_.reset();
        voiles_.reset();
        ImposerDisposition(std::nullopt);
        dossier_.reset();
    }

    void boutonAvecSesImagesDansLesDeuxLangues_data() {
        QTest::addColumn<QByteArray>("langue");
        QTest::newRow("francais") << QByteArray("francais");
        QTest::newRow("anglais") << QByteArray("anglais");
    }
    void boutonAvecSesImagesDansLesDeuxLangues() {
        QFETCH(QByteArray, langue);
        // The ini is written before Fenetre() builds the window, so the language is already set
        // when the window reads it.
        dossier_->EcrireParamIni("[Parametrage]\nLangue=" + langue + "\n");
        auto fenetre = Fenetre({});
        QVERIFY(fenetre->ImageEnregistrerSous->isVisible());
        // The button must be 107x25 and overlap neither the Save button nor the progress bar.
        QCOMPARE(fenetre->ImageEnregistrerSous->geometry().size(), QSize(107, 25));
        QVERIFY(!fenetre->ImageEnregistrerSous->geometry().intersects(
            fenetre->ImageEnregistrer->geometry()));
        QVERIFY(!fenetre->ImageEnregistrerSous->geometry().intersects(
            fenetre->ProgressBar->geometry()));
        const bool anglais = langue == "anglais";
        // The shown image must be the image library's picture for the language, compared pixel by
        // pixel.
        QCOMPARE(fenetre->ImageEnregistrerSous->pixmap().toImage(),
                 images_->Image(anglais ? "ImageEnregistrerSousAnglais" : "ImageEnregistrerSous")
                     .toImage());
    }

    // The extension chosen sets the format; the message names the full path.
    void formatSelonLExtension_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QByteArray>("debut");
        // Each row gives the file name chosen in the dialog and the bytes the written file must
        // start with. The uppercase "r.HTML" checks that the extension is matched regardless of
        // case.
        QTest::newRow("xls") << "r.xls" << QByteArray("\xd0\xcf\x11\xe0");
        QTest::newRow("csv") << "r.csv" << QByteArray("r0c0,r0c1,r0c2\r\n");
        QTest::newRow("html") << "r.HTML" << QByteArray("<!DOCTYPE html>");
        QTest::newRow("xlsx") << "r.xlsx" << QByteArray("PK\x03\x04");
    }
    void formatSelonLExtension() {
        QFETCH(QString, nom);
        QFETCH(QByteArray, debut);
        // The file is placed in a "choix" subfolder, created first, so the message has to name the
        // full chosen path, not just the program folder.
        const fs::path cible = dossier_->chemin() / "choix" / nom.toStdString();
        fs::create_directory(cible.parent_path());
        auto fenetre = Fenetre({Q(cible)});
        fenetre->ImageEnregistrerSousClick();
        // Exactly one box is expected, with the completion text, CRLF and the path.
        QCOMPARE(messages_, QStringList{"EXPORTATION TERMINEE\r\n" + Q(cible)});
        QVERIFY(QByteArray::fromStdString(Lire(cible)).startsWith(debut));
        // After the click returns, no override cursor remains and the window no longer reports an
        // export in progress.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QVERIFY(!fenetre->ExportEnCours());
    }

    // The bar counts the rows as they are written, in every format that
    // writes rows, then goes back to 0 once the file is in place.
    void progressionDesLignesEcrites_data() {
        QTest::addColumn<QString>("nom");
        QTest::newRow("xls") << "p.xls";
        QTest::newRow("xlsx") << "p.xlsx";
        QTest::newRow("csv") << "p.csv";
    }
    void progressionDesLignesEcrites() {
        QFETCH(QString, nom);
        // With 400 identical rows, the bar has enough steps for the checks below.
        grille1_ = GrilleNumerotee(3, 400);
        grille2_ = GrilleNumerotee(3, 400);
        const fs::path cible = dossier_->chemin() / nom.toStdString();
        auto fenetre = Fenetre({Q(cible)});
        QList<int> positions;
        int maximum = 0;
        // Every value the bar takes is logged, together with the largest maximum seen during the
        // export.
        connect(fenetre->ProgressBar, &QProgressBar::valueChanged, this, [&](int valeur) {
            positions << valeur;
            maximum = std::max(maximum, fenetre->ProgressBar->maximum());
        });
        fenetre->ImageEnregistrerSousClick();
        QCOMPARE(messages_, QStringList{"EXPORTATION TERMINEE\r\n" + Q(cible)});
        // The maximum equals the 400 rows written.
        QCOMPARE(maximum, 400);
        // Rising through the rows, never a busy bar, back to 0 at the end.
        QVERIFY2(positions.size() > 10, qPrintable(QString::number(positions.size())));
        // The last value is left out of the order check because it is the reset to 0. The value
        // before it must be 400, and 200 is the halfway point.
        QVERIFY(std::is_sorted(positions.begin(), positions.end() - 1));
        QVERIFY(positions.contains(200));
        QCOMPARE(positions.value(positions.size() - 2), 400);
        QCOMPARE(positions.last(), 0);
        // A maximum left at 0 would turn the QProgressBar into a busy indicator, so it must stay
        // positive after the reset.
        QVERIFY(fenetre->ProgressBar->maximum() > 0);
    }

    void formatInconnu_data() {
        QTest::addColumn<QString>("nom");
        // ".txt" and a name with no extension are both formats the window cannot write.
        QTest::newRow("txt") << "r.txt";
        QTest::newRow("none") << "r";
    }
    void formatInconnu() {
        QFETCH(QString, nom);
        const fs::path cible = dossier_->chemin() / nom.toStdString();
        auto fenetre = Fenetre({Q(cible)});
        fenetre->ImageEnregistrerSousClick();
        // One box reports the failure, and no file may be left at the path.
        QCOMPARE(messages_.size(), 1);
        // A sentence in the window's language, then the file and the cause.
        QVERIFY2(
            messages_[0].startsWith(
                QString::fromUtf8("Le tableau final n'a pas pu être enregistré :\r\n") + Q(cible)),
            qPrintable(messages_[0]));
        QVERIFY(!fs::exists(cible));
    }

    // The dialog starts beside the program (a portable program), then in
    // the folder of the last export; cancelling writes and says nothing.
    void dialogueDansLeDossierDeLaDerniereExportation() {
        const fs::path ailleurs = dossier_->chemin() / "ailleurs";
        fs::create_directory(ailleurs);
        // The three answers are: cancel, then a.csv in another folder, then cancel. The third
        // proposal keeps the name Temp_Result.xls but moves it to the folder of that last export.
        auto fenetre = Fenetre({"", Q(ailleurs / "a.csv"), ""});
        fenetre->ImageEnregistrerSousClick();
        QVERIFY(messages_.isEmpty());
        fenetre->ImageEnregistrerSousClick();
        fenetre->ImageEnregistrerSousClick();
        QCOMPARE(proposes_.size(), 3);
        QCOMPARE(proposes_[0], Q(dossier_->chemin() / "Temp_Result.xls"));
        QCOMPARE(proposes_[2], Q(ailleurs / "Temp_Result.xls"));
        QCOMPARE(messages_.size(), 1);
    }

    // Before the comparison has finished, Save as says so, as Save does,
    // and asks for no file.
    void rienAvantLaFinDeLaComparaison() {
        // The window is never shown and is clicked right after it is built, so the comparison has
        // not finished. A local responder is used since Fenetre() is bypassed.
        TFormTableauFinal fenetre(grille1_, grille2_, 0, Identique());
        bool demande = false;
        fenetre.ChoisirFichier = [&](const QString&) {
            demande = true;
            return QString();
        };
        RepondeurModal repondeur([this](QWidget* modal) {
            if (auto* boite = qobject_cast<TFormShowMessageInterne*>(modal)) {
                messages_ << boite->LbAlert->text();
                boite->ImageFermerClick();
            }
        });
        fenetre.ImageEnregistrerSousClick();
        QVERIFY(!demande);
        QCOMPARE(messages_,
                 QStringList{QString::fromUtf8("La comparaison est en cours.\r\nLe tableau final "
                                               "pourra être enregistré une fois terminé.")});
    }

    // More than 256 columns: the save button's message says what was left
    // out and points to Save as with .xlsx, in the window's language.
    void tableauTropLargePourXls_data() {
        QTest::addColumn<QByteArray>("langue");
        QTest::addColumn<QString>("conseil");
        // Each row gives the language and the advice fragment that both messages must contain.
        QTest::newRow("francais") << QByteArray("francais")
                                  << "utilisez « Enregistrer sous » au format .xlsx";
        QTest::newRow("anglais") << QByteArray("anglais") << "use \"Save as\" with the .xlsx";
    }
    void tableauTropLargePourXls() {
        QFETCH(QByteArray, langue);
        QFETCH(QString, conseil);
        dossier_->EcrireParamIni("[Parametrage]\nLangue=" + langue + "\n");
        // 260 columns exceed the 256 named in the message.
        grille1_ = GrilleNumerotee(260, 2);
        grille2_ = GrilleNumerotee(260, 2);
        const fs::path cible = dossier_->chemin() / "large.xls";
        auto fenetre = Fenetre({Q(cible)});
        // The save button, then Save as into another .xls.
        fenetre->ImageEnregistrerClick();
        fenetre->ImageEnregistrerSousClick();
        QVERIFY2(messages_.size() == 2, qPrintable(messages_.join("|")));
        for (const QString& message : messages_) {
            QVERIFY2(message.contains("256") && message.contains(conseil), qPrintable(message));
        }
        // Only the Save as message, the second one, names the chosen .xls path.
        QVERIFY(messages_[1].contains(Q(cible)));
    }

    // An installed program saves into the documents folder (here the home
    // folder, which has none) and names the file.
    void programmeInstalleEnregistreChezLUtilisateur() {
        // HOME points to an empty folder with no documents subfolder. It is restored before any
        // check runs, so a failed check cannot leave it changed for later tests.
        const fs::path maison = dossier_->chemin() / "maison";
        fs::create_directory(maison);
        const QByteArray ancienHome = qgetenv("HOME");
        qputenv("HOME", QByteArray::fromStdString(maison.string()));
        // The forced layout makes the program behave as installed. cleanup undoes it.
        ImposerDisposition(Disposition::Utilisateur);
        auto fenetre = Fenetre({});
        // Save writes to the home folder without asking. Save as then proposes that same path and
        // is cancelled, since no answer is queued. The result is one message and one proposal.
        fenetre->ImageEnregistrerClick();
        fenetre->ImageEnregistrerSousClick();
        qputenv("HOME", ancienHome);
        const fs::path cible = maison / "Temp_Result.xls";
        QVERIFY(fs::exists(cible));
        QVERIFY(!fs::exists(dossier_->chemin() / "Temp_Result.xls"));
        QCOMPARE(messages_, QStringList{"EXPORTATION TERMINEE\r\n" + Q(cible)});
        QCOMPARE(proposes_, QStringList{Q(cible)});
    }
};

QTEST_MAIN(EnregistrerSousFenetreTest)
#include "EnregistrerSousFenetreTest.moc"
