// The whole start-up on a private program folder: splash, check of the
// mode store, main window preparation, language switch, drag, dialogs of
// the main window, and the end of the program when the store is unusable.

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "OutilsFenetres.h"
#include "VariablesEnvironnement.h"
#include "app/Emplacements.h"
#include "app/EtiquetteTexte.h"
#include "app/Fenetres.h"
#include "app/Programme.h"
#include "app/TFormAide.h"
#include "app/TFormGrisTransparent.h"
#include "app/TFormImagesLib.h"
#include "app/TFormShowMessageInterne.h"
#include "app/TFrmApropos.h"
#include "app/TFrmSplash.h"
#include "import/TFormMain.h"
#include "modes/MagasinModes.h"
#include "modes/TDataModule1.h"
#include "modes/TFormOptionsComparaison.h"

using namespace velmora;
using velmora::test::Devant;
using velmora::test::RepondeurModal;

namespace {

// Builds a mouse event at a point in cible and sends it at once, bypassing the event queue. The
// button is held during a press or a move that names one, none on release; a move reports no
// button of its own, so a move passed Qt::LeftButton is a drag and one passed Qt::NoButton is a
// plain hover.
void Souris(QWidget* cible, QEvent::Type type, Qt::MouseButton bouton, QPoint position) {
    const Qt::MouseButtons enfonces =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(bouton);
    QMouseEvent event(type, position, cible->mapToGlobal(position),
                      type == QEvent::MouseMove ? Qt::NoButton : bouton, enfonces, Qt::NoModifier);
    QApplication::sendEvent(cible, &event);
}

// Lines of Param.ini that hold something.
QStringList Lignes(const QByteArray& contenu) {
    QStringList lignes;
    for (const QByteArray& ligne : contenu.split('\n')) {
        if (!ligne.trimmed().isEmpty()) {
            lignes << QString::fromUtf8(ligne.trimmed());
        }
    }
    return lignes;
}

// Runs the program's event loop until it ends, answering the message box;
// returns the text the box showed (empty when none came up).
QString ExecuterJusquALaFin(Programme& programme) {
    QString texte;
    // Only the program's internal message box is answered, by its close button, keeping its text;
    // any other modal is left to the program.
    RepondeurModal repondeur([&](QWidget* modal) {
        if (auto* message = qobject_cast<TFormShowMessageInterne*>(modal)) {
            texte = message->LbAlert->text();
            message->ImageFermerClick();
        }
    });
    // Lancer is queued so it runs inside the event loop started below, which the program must end
    // on its own.
    QTimer::singleShot(0, [&programme] { programme.Lancer(); });
    // A program that fails to end is a failure, not a hung test.
    QTimer garde;
    garde.setSingleShot(true);
    QObject::connect(&garde, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    garde.start(20000);
    const int code = QApplication::exec();
    // Exit code 0 means the program ended the loop; the guard's 99 turns a hang into a
    // recognisable failing text.
    return code == 0 ? texte : QString("<event loop stopped by the guard>");
}

}  // namespace

class DemarrageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::DossierProgramme> dossier_;

    // Starts the program and waits for the main window.
    std::unique_ptr<Programme> Demarrer() {
        // Lancer is called directly, then the main window gets up to ten seconds to appear.
        auto programme = std::make_unique<Programme>();
        programme->Lancer();
        // The QTRY macros return from the function they are in when they fail, which a function
        // returning a pointer cannot do, so the wait sits in a lambda that returns nothing.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(programme->FormMain().isVisible(), 10000); }();
        return programme;
    }

private slots:
    void initTestCase() {
        // Nothing of these tests may wait for a click in a standard box.
        DefinirAfficheurErreur([](const QString& texte) { QFAIL(qPrintable(texte)); });
    }
    void init() { dossier_ = std::make_unique<test::DossierProgramme>(); }
    void cleanup() { dossier_.reset(); }

    // A first start with no Param.ini puts the window at 0,0 in 799 by 580, in French, and writes
    // a Param.ini holding only the language and the build's version; the splash then hides and the
    // closing timer stays off.
    void premierDemarrageSansParamIni() {
        auto programme = Demarrer();
        TFormMain& principale = programme->FormMain();
        QCOMPARE(principale.pos(), QPoint(0, 0));
        QCOMPARE(principale.size(), QSize(799, 580));
        QCOMPARE(principale.LangueCourante, QString("francais"));
        QCOMPARE(principale.ShiftVerifie, QString("non"));
        QCOMPARE(principale.LbEdCoorTab1->text(), QString("Tableau 1 :"));
        QCOMPARE(programme->FrmSplash().LblChargement->text(),
                 QString("Ouverture du logiciel en cours ..."));
        QCOMPARE(Lignes(dossier_->LireParamIni()),
                 QStringList({"[Parametrage]", "Langue=francais", "[Version]",
                              "versionexe=" VELMORA_VERSION}));
        QTRY_VERIFY(!programme->FrmSplash().isVisible());
        QVERIFY(!principale.TimerFermer->isActive());
    }

    // Only the exact lowercase "anglais" selects English; any other spelling falls back to French,
    // and the applied language is what Param.ini holds afterwards.
    void langueStockee_data() {
        QTest::addColumn<QByteArray>("stockee");
        QTest::addColumn<QString>("appliquee");
        QTest::newRow("anglais") << QByteArray("anglais") << QString("anglais");
        QTest::newRow("ANGLAIS is not anglais") << QByteArray("ANGLAIS") << QString("francais");
        QTest::newRow("English is not anglais") << QByteArray("English") << QString("francais");
        QTest::newRow("francais") << QByteArray("francais") << QString("francais");
    }
    void langueStockee() {
        QFETCH(QByteArray, stockee);
        QFETCH(QString, appliquee);
        dossier_->EcrireParamIni("[Parametrage]\nLangue=" + stockee + "\n");
        auto programme = Demarrer();
        TFormMain& principale = programme->FormMain();
        const bool anglais = appliquee == "anglais";
        QCOMPARE(principale.LangueCourante, appliquee);
        QCOMPARE(QString::fromStdString(LireParametre("Parametrage", "Langue", "0")), appliquee);
        QCOMPARE(programme->FrmSplash().LblChargement->text(),
                 QString(anglais ? "Opening of the software being ..."
                                 : "Ouverture du logiciel en cours ..."));
        QCOMPARE(principale.LbDetailComparaison->text(),
                 QString(anglais ? "<= Set options" : "<= Paramétrez les options"));
        QCOMPARE(principale.CbTypeTri->itemText(0),
                 QString(anglais ? "Compare two sheets full."
                                 : "Comparer les deux feuilles complètes."));
        const QString suffixe = anglais ? "Anglais" : "";
        QVERIFY(test::MemeImage(principale.ImageComparerExcel->pixmap(),
                                programme->FormImagesLib().Image("ImageComparerExcel" + suffixe)));
    }

    // A negative top coordinate that still leaves the window on a screen is kept as it is.
    void positionStockeeSansCorrection() {
        dossier_->EcrireParamIni(
            "[PositionFenetre]\nNormalTop=-50\nNormalLeft=30\n[Parametrage]\nLangue=francais\n");
        auto programme = Demarrer();
        QCOMPARE(programme->FormMain().pos(), QPoint(30, -50));
    }

    // A window stored where no screen shows it comes back onto the screen.
    void positionHorsEcranRamenee() {
        // Both coordinates are replaced, the top of -40 too: the window lands on the primary
        // screen's top-left corner.
        dossier_->EcrireParamIni(
            "[PositionFenetre]\nNormalTop=-40\nNormalLeft=-5000\n[Parametrage]\nLangue=francais\n");
        auto programme = Demarrer();
        const QRect ecran = QGuiApplication::primaryScreen()->geometry();
        QVERIFY(ecran.intersects(programme->FormMain().frameGeometry()));
        QCOMPARE(programme->FormMain().pos(), ecran.topLeft());
    }

    // An empty store is said to be one, by name, and stays empty.
    void baseVideNommee() {
        // The store is truncated to zero bytes; the English message names it, and the program must
        // end without writing to it.
        std::filesystem::resize_file(dossier_->chemin() / "Comp.qnr", 0);
        dossier_->EcrireParamIni("[Parametrage]\nLangue=anglais\n");
        Programme programme;
        QCOMPARE(ExecuterJusquALaFin(programme),
                 "This file is empty: it is not a mode store.\r\n" +
                     QString::fromStdString((dossier_->chemin() / "Comp.qnr").string()));
        QCOMPARE(std::filesystem::file_size(dossier_->chemin() / "Comp.qnr"), 0u);
    }

    // A Param.ini the user made read-only: one message at the start, which
    // goes on in the stored language, and the file as it was.
    void paramIniEnLectureSeule() {
        // The one write error comes through the error display, collected here and restored to a
        // failing display right after; its text is in French though the window carries on in
        // English, and the file keeps its exact bytes.
        const QByteArray contenu = "[Parametrage]\nLangue=anglais\n";
        dossier_->EcrireParamIni(contenu);
        const std::filesystem::path ini = dossier_->chemin() / "Param.ini";
        std::filesystem::permissions(ini, std::filesystem::perms::owner_read |
                                              std::filesystem::perms::group_read |
                                              std::filesystem::perms::others_read);
        QStringList messages;
        DefinirAfficheurErreur([&messages](const QString& texte) { messages << texte; });
        auto programme = Demarrer();
        DefinirAfficheurErreur([](const QString& texte) { QFAIL(qPrintable(texte)); });
        QCOMPARE(messages,
                 QStringList{"Impossible d'écrire dans " + QString::fromStdString(ini.string())});
        QCOMPARE(programme->FormMain().LangueCourante, QString("anglais"));
        QCOMPARE(programme->FormMain().LbEdCoorTab1->text(), QString("Table 1 :"));
        QCOMPARE(dossier_->LireParamIni(), contenu);
    }

    // An unreadable top is taken as 0, and blanks around 12 are tolerated; with no language stored
    // the program starts in French.
    void positionIlisibleLueCommeZero() {
        dossier_->EcrireParamIni("[PositionFenetre]\nNormalTop=abc\nNormalLeft= 12 \n");
        auto programme = Demarrer();
        QCOMPARE(programme->FormMain().pos(), QPoint(12, 0));
        QCOMPARE(programme->FormMain().LangueCourante, QString("francais"));
    }

    // The store's message names the file and says what is wrong, in the
    // stored language; the program then ends.
    void baseAbsenteTermineLeProgramme_data() {
        QTest::addColumn<QByteArray>("langue");
        QTest::addColumn<QString>("texte");
        QTest::newRow("French") << QByteArray("francais")
                                << QString("La base des modes est introuvable.\r\n%1");
        QTest::newRow("English") << QByteArray("anglais")
                                 << QString("The mode store does not exist.\r\n%1");
    }
    void baseAbsenteTermineLeProgramme() {
        QFETCH(QByteArray, langue);
        QFETCH(QString, texte);
        // The old folder goes first: its end points the program back at the
        // build's own folder.
        dossier_.reset();
        // The new folder is built with the constructor argument false, unlike the folder init
        // makes.
        dossier_ = std::make_unique<test::DossierProgramme>(false);
        dossier_->EcrireParamIni("[Parametrage]\nLangue=" + langue + "\n");
        Programme programme;
        QCOMPARE(ExecuterJusquALaFin(programme),
                 texte.arg(QString::fromStdString((dossier_->chemin() / "Comp.qnr").string())));
        // The main window was never shown, so nothing of its preparation ran.
        QVERIFY(!programme.FormMain().isVisible());
        // The language is empty because the main window's preparation never ran.
        QVERIFY(programme.FormMain().LangueCourante.isEmpty());
        // Param.ini keeps the language but gains no [Version] section, which a start that reaches
        // the main window writes.
        QCOMPARE(Lignes(dossier_->LireParamIni()),
                 QStringList({"[Parametrage]", "Langue=" + QString(langue)}));
    }

    // A store that can only be read never ends the program: whatever made
    // it so, the main window opens with its modes.
    void baseNonModifiableOuvreLaFenetre_data() {
        // Three ways of making the store read-only: file permissions, the immutable mark and a
        // read-only mount.
        QTest::addColumn<int>("maniere");
        using M = test::StoreNonModifiable::Maniere;
        QTest::newRow("permissions") << int(M::Permissions);
        QTest::newRow("immutable") << int(M::Immuable);
        QTest::newRow("read-only mount") << int(M::Montage);
    }
    void baseNonModifiableOuvreLaFenetre() {
        QFETCH(int, maniere);
        test::StoreNonModifiable verrou(dossier_->chemin() / "Comp.qnr",
                                        static_cast<test::StoreNonModifiable::Maniere>(maniere));
        if (!verrou.Pret()) {
            QSKIP("the immutable mark needs root on a file system that has it");
        }
        QStringList messages;
        // Every modal is closed so none can block the start; internal message texts are recorded,
        // and none is expected.
        RepondeurModal repondeur([&messages](QWidget* modal) {
            if (auto* message = qobject_cast<TFormShowMessageInterne*>(modal)) {
                messages << message->LbAlert->text();
                message->ImageFermerClick();
            } else {
                modal->close();
            }
        });
        auto programme = Demarrer();
        // The connection reports read-only and modes still load; the 50 ms wait lets queued events
        // run before the window is checked again.
        QVERIFY(programme->DataModule1().ADOConnection1.LectureSeule());
        QVERIFY(programme->FormMain().CbModeCompare->count() > 0);
        QVERIFY(!ChargerModes(programme->DataModule1()).empty());
        QTest::qWait(50);
        QVERIFY(programme->FormMain().isVisible());
        QCOMPARE(messages, QStringList{});
    }

    // An installed program whose user's home cannot take a mode store: the
    // message names the folder and the reason in the window's language, then
    // the main window opens on the installed store, read-only and unchanged.
    void dossierPersonnelNonModifiable_data() {
        QTest::addColumn<QByteArray>("langue");
        QTest::newRow("French") << QByteArray("francais");
        QTest::newRow("English") << QByteArray("anglais");
    }
    // A fake install is built: the executable's folder in prefix/bin, the store in
    // prefix/share/velmora, and a home where .local is a file, so home/.local/share/velmora cannot
    // be made and the error is ENOTDIR.
    void dossierPersonnelNonModifiable() {
        namespace fs = std::filesystem;
        QFETCH(QByteArray, langue);
        QTemporaryDir dossier;
        const fs::path racine = dossier.path().toStdString();
        fs::create_directories(racine / "prefix/bin");
        fs::create_directories(racine / "prefix/share/velmora");
        const fs::path modele = racine / "prefix/share/velmora/Comp.qnr";
        fs::copy_file(fs::path(VELMORA_BIN_DIR) / "Comp.qnr", modele);
        fs::create_directories(racine / "home/.config/velmora");
        std::ofstream(racine / "home/.local") << "un fichier, pas un dossier";
        std::ofstream(racine / "home/.config/velmora/Param.ini")
            << "[Parametrage]\nLangue=" << langue.toStdString() << "\n";
        test::VariablesEnvironnement environnement;
        environnement.definir("HOME", (racine / "home").string());
        // With the XDG variables removed, the user's folders derive from HOME alone.
        environnement.retirer("XDG_CONFIG_HOME");
        environnement.retirer("XDG_DATA_HOME");
        DefinirDossierExecutable(racine / "prefix/bin");
        // The store's write time is kept to prove afterwards that it was not changed.
        const auto avant = fs::last_write_time(modele);

        QStringList messages;
        RepondeurModal repondeur([&messages](QWidget* modal) {
            if (auto* message = qobject_cast<TFormShowMessageInterne*>(modal)) {
                messages << message->LbAlert->text();
                message->ImageFermerClick();
            } else {
                modal->close();
            }
        });
        {
            // The program lives only in this block, so it has ended before its files are checked.
            auto programme = Demarrer();
            QCOMPARE(messages, QStringList{QString::fromStdString(MessageDossierNonModifiable(
                                   racine / "home/.local/share/velmora", std::strerror(ENOTDIR),
                                   langue == "anglais"))});
            QVERIFY(!ChargerModes(programme->DataModule1()).empty());
        }
        // The user's Param.ini names the version installed.
        QFile ini(QString::fromStdString((racine / "home/.config/velmora/Param.ini").string()));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(Lignes(ini.readAll()).contains("versionexe=" VELMORA_VERSION));
        QCOMPARE(fs::last_write_time(modele), avant);
        // The program must not have copied the store beside its executable.
        QVERIFY(!fs::exists(racine / "prefix/bin/Comp.qnr"));
        // The executable folder and environment are put back for the tests that follow.
        DefinirDossierExecutable(dossier_->chemin());
        environnement.restaurer();
    }

    void baseTenueParUnAutreProcessus() {
        // A first copy of the program holds the store beside it; its main
        // window writes the language once it has the store.
        std::filesystem::copy_file(VELMORA_PROGRAMME, dossier_->chemin() / "velmora");
        QProcess premier;
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        environnement.insert("QT_QPA_PLATFORM", "offscreen");
        premier.setProcessEnvironment(environnement);
        premier.start(QString::fromStdString((dossier_->chemin() / "velmora").string()), {});
        QVERIFY(premier.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(dossier_->LireParamIni().contains("Langue=francais"), 15000);
        // The language is switched to English so the second copy's refusal is in English.
        dossier_->EcrireParamIni("[Parametrage]\nLangue=anglais\n");

        // The second copy ends with the message and never shows its main window.
        Programme second;
        QCOMPARE(ExecuterJusquALaFin(second),
                 "The mode store is already open in another copy of Velmora.\r\n" +
                     QString::fromStdString((dossier_->chemin() / "Comp.qnr").string()));
        QVERIFY(!second.FormMain().isVisible());
        // The first copy is killed and reaped so it no longer holds the folder.
        premier.kill();
        premier.waitForFinished();
    }

    // A probe every 5 ms closes the main window once, after the splash has gone; exec must then
    // return 0, showing that closing the main window ends the program, while the 20-second timer
    // turns a hang into 99.
    void fermetureDeLaFenetrePrincipaleTermine() {
        Programme programme;
        bool fermee = false;
        QTimer::singleShot(0, [&] { programme.Lancer(); });
        QTimer sonde;
        QObject::connect(&sonde, &QTimer::timeout, [&] {
            if (programme.FormMain().isVisible() && !programme.FrmSplash().isVisible() && !fermee) {
                fermee = true;
                programme.FormMain().close();
            }
        });
        sonde.start(5);
        QTimer::singleShot(20000, [] { QCoreApplication::exit(99); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(fermee);
    }

    // Switching language keeps the chosen sort index while its text changes, writes the language
    // to Param.ini and swaps texts and some tooltips; the hints checked below stay in French.
    void basculeDeLangueGardeLeChoix() {
        auto programme = Demarrer();
        TFormMain& principale = programme->FormMain();
        principale.CbTypeTri->setCurrentIndex(1);
        const QString premierMode = principale.CbModeCompare->itemText(0);
        principale.LogoAnglaisClick();
        QCOMPARE(principale.CbTypeTri->currentIndex(), 1);
        QCOMPARE(principale.CbTypeTri->currentText(), QString("Make a selection for comparison."));
        QCOMPARE(principale.LangueCourante, QString("anglais"));
        QCOMPARE(QString::fromStdString(LireParametre("Parametrage", "Langue", "0")),
                 QString("anglais"));
        QCOMPARE(principale.LbTitre1->text(),
                 QString("Click the button 'TABLE 1'\r\nto search and view your first Excel "
                         "table (Master File)."));
        QCOMPARE(principale.EdCoorTab2->toolTip(),
                 QString("Make a selection on your table 2 with the mouse"));
        // Hints that stay in French.
        QCOMPARE(principale.LbEdCoorTab1->toolTip(),
                 QString("Effectuez une sélection sur votre Tableau 1 à l'aide de la souris"));
        QCOMPARE(principale.ImageDeplaceFenetre->toolTip(), QString("Déplacer la fenêtre"));
        const TFormImagesLib& bibliotheque = programme->FormImagesLib();
        // Each of these controls must show its picture with the "Anglais" suffix.
        for (const char* nom :
             {"ImageApropos", "ImageClicMaj", "ImageTableauExcel1", "ImageClicTableauExcel2",
              "ImageOptions", "ImageClicComparerExcel"}) {
            auto* controle = principale.findChild<ControleImage*>(nom);
            QVERIFY2(
                test::MemeImage(controle->pixmap(), bibliotheque.Image(nom + QString("Anglais"))),
                nom);
        }
        // The next message box reads the new language from the file.
        TFormShowMessageInterne& message = programme->FormShowMessageInterne();
        message.LbAlert->setText("Message");
        message.show();
        QVERIFY(test::MemeImage(message.ImageFermer->pixmap(),
                                bibliotheque.Image("ImageFermerAnglais")));
        message.hide();

        // Switching back restores the French texts and pictures.
        principale.LogoFrancaisClick();
        QCOMPARE(principale.CbTypeTri->currentIndex(), 1);
        QCOMPARE(principale.CbTypeTri->currentText(),
                 QString("Effectuer une sélection pour la comparaison."));
        QVERIFY(
            test::MemeImage(principale.ImageApropos->pixmap(), bibliotheque.Image("ImageApropos")));
        // The mode list keeps its texts until it is next rebuilt.
        QCOMPARE(principale.CbModeCompare->itemText(0), premierMode);
    }

    // Press at 5,5 then drag to 35,15: the window moves by 30,10, from 200,100 to 230,110, and the
    // release writes that position to Param.ini.
    void deplacementEnregistreLaPosition() {
        dossier_->EcrireParamIni("[PositionFenetre]\nNormalTop=100\nNormalLeft=200\n");
        auto programme = Demarrer();
        TFormMain& principale = programme->FormMain();
        QCOMPARE(principale.pos(), QPoint(200, 100));
        QWidget* poignee = principale.ImageDeplaceFenetre;
        Souris(poignee, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5));
        QVERIFY(principale.DeplacementEnCours);
        Souris(poignee, QEvent::MouseMove, Qt::LeftButton, QPoint(35, 15));
        QCOMPARE(principale.pos(), QPoint(230, 110));
        // The handle moved with the window: the grabbed point is under the
        // pointer again, so a move to the same point does nothing.
        Souris(poignee, QEvent::MouseMove, Qt::LeftButton, QPoint(5, 5));
        QCOMPARE(principale.pos(), QPoint(230, 110));
        Souris(poignee, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(5, 5));
        QVERIFY(!principale.DeplacementEnCours);
        QCOMPARE(LireParametre("PositionFenetre", "NormalTop", "0"), std::string("110"));
        QCOMPARE(LireParametre("PositionFenetre", "NormalLeft", "0"), std::string("230"));
        // A move without a press does nothing.
        Souris(poignee, QEvent::MouseMove, Qt::NoButton, QPoint(50, 50));
        QCOMPARE(principale.pos(), QPoint(230, 110));
    }

    // The start writes the build's version to Param.ini, over an older one
    // or none, and leaves every other line; the about window shows what the
    // file names.
    void versionDuProgrammeDansParamIni_data() {
        // Each row gives Param.ini before the start and its non-blank lines after it.
        QTest::addColumn<QByteArray>("avant");
        QTest::addColumn<QStringList>("apres");
        const QString version = "versionexe=" VELMORA_VERSION;
        QTest::newRow("no file") << QByteArray()
                                 << QStringList{"[Parametrage]", "Langue=francais", "[Version]",
                                                version};
        QTest::newRow("older version")
            << QByteArray("[Version]\nversionexe=0.9\n[Parametrage]\nLangue=anglais\n")
            << QStringList{"[Version]", version, "[Parametrage]", "Langue=anglais"};
        QTest::newRow("no version key")
            << QByteArray("[Version]\n[Affichage]\nCelluleSup=TRUE\n")
            << QStringList{"[Version]",       version,         "[Affichage]",
                           "CelluleSup=TRUE", "[Parametrage]", "Langue=francais"};
    }
    void versionDuProgrammeDansParamIni() {
        QFETCH(QByteArray, avant);
        QFETCH(QStringList, apres);
        if (!avant.isEmpty()) {
            dossier_->EcrireParamIni(avant);
        }
        auto programme = Demarrer();
        QCOMPARE(Lignes(dossier_->LireParamIni()), apres);
        // What the about window shows comes from the file.
        for (const char* version : {VELMORA_VERSION, "7.7.7-essai"}) {
            EcrireParametre("Version", "versionexe", version);
            QString vue;
            RepondeurModal repondeur([&vue](QWidget* modal) {
                auto* apropos = qobject_cast<TFrmApropos*>(modal);
                QVERIFY(apropos != nullptr);
                vue = apropos->LlbVersionExe->text();
                apropos->ImageFermerClick();
            });
            programme->FormMain().ImageAproposClick();
            QCOMPARE(vue, QString("Version de Velmora ") + version);
        }
    }

    // Without a version in Param.ini, the about window shows the build's,
    // never "0"; Escape and Enter close it like its button.
    void aProposSansVersionMontreCelleDuProgramme_data() {
        QTest::addColumn<int>("touche");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    // A release alone, like the one of the key that opened the window, leaves it open; a full key
    // press then closes it, and it opens only once.
    void aProposSansVersionMontreCelleDuProgramme() {
        QFETCH(int, touche);
        auto programme = Demarrer();
        QString version;
        bool ouvertApresRelache = false;
        RepondeurModal repondeur([&](QWidget* modal) {
            auto* apropos = qobject_cast<TFrmApropos*>(modal);
            QVERIFY(apropos != nullptr);
            version = apropos->LlbVersionExe->text();
            QTest::keyRelease(apropos, static_cast<Qt::Key>(touche));
            ouvertApresRelache = apropos->isVisible();
            QTest::keyClick(apropos, static_cast<Qt::Key>(touche));
        });
        programme->FormMain().ImageAproposClick();
        QCOMPARE(repondeur.nombre(), 1);
        QCOMPARE(version, QString("Version de Velmora " VELMORA_VERSION));
        QVERIFY(QString(VELMORA_VERSION) != "0");
        QVERIFY(ouvertApresRelache);
        QVERIFY(!programme->FrmApropos().isVisible());
    }

    // A click on the about picture: while the window is up, the pressed picture is in front and
    // veil 2 covers the main window at an opacity of 130 out of 255; afterwards the normal picture
    // is back in front and the veil goes, which QTRY_VERIFY waits for.
    void aProposSousLeVoile() {
        auto programme = Demarrer();
        EcrireParametre("Version", "versionexe", "2.5.1");
        TFormMain& principale = programme->FormMain();
        QString version;
        bool enfonceeDevant = false;
        QRect voile;
        int opacite = 0;
        RepondeurModal repondeur([&](QWidget* modal) {
            auto* apropos = qobject_cast<TFrmApropos*>(modal);
            QVERIFY(apropos != nullptr);
            version = apropos->LlbVersionExe->text();
            enfonceeDevant = Devant(principale.ImageClicApropos, principale.ImageApropos);
            if (QWidget* gris = programme->FormGrisTransparent().Voile(2)) {
                voile = gris->geometry();
                opacite = qRound(gris->windowOpacity() * 255);
            }
            QTest::keyClick(apropos, Qt::Key_Escape);
        });
        QTest::mouseClick(principale.ImageApropos, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(repondeur.nombre(), 1);
        QCOMPARE(version, QString("Version de Velmora 2.5.1"));
        QVERIFY(enfonceeDevant);
        QCOMPARE(voile, principale.geometry());
        QCOMPARE(opacite, 130);
        QVERIFY(Devant(principale.ImageApropos, principale.ImageClicApropos));
        QTRY_VERIFY(programme->FormGrisTransparent().Voile(2) == nullptr);
    }

    // A press shows the pressed picture; a release at another point restores the normal one and,
    // 30 ms later, no dialog has opened.
    void boutonRelacheDehorsNOuvrePasLeDialogue() {
        auto programme = Demarrer();
        TFormMain& principale = programme->FormMain();
        RepondeurModal repondeur([](QWidget* modal) { modal->close(); });
        Souris(principale.ImageAide, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5));
        QVERIFY(Devant(principale.ImageClicAide, principale.ImageAide));
        Souris(principale.ImageAide, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(40, 40));
        QVERIFY(Devant(principale.ImageAide, principale.ImageClicAide));
        QTest::qWait(30);
        QCOMPARE(repondeur.nombre(), 0);
    }

    // The guide opened in English: title, the ninth label, an indented line of the fifth, and the
    // English close picture.
    void guideEnAnglais() {
        dossier_->EcrireParamIni("[Parametrage]\nLangue=anglais\n");
        auto programme = Demarrer();
        TFormAide& aide = programme->FormAide();
        bool ouvertApresEchap = false;
        RepondeurModal repondeur([&](QWidget* modal) {
            QCOMPARE(modal, static_cast<QWidget*>(&aide));
            QCOMPARE(aide.LbTitre->text(), QString("USERS GUIDE"));
            QCOMPARE(aide.LbTexte[8]->text(), QString("or"));
            QVERIFY(aide.LbTexte[4]->text().contains("\r\n     Take the column"));
            QVERIFY(test::MemeImage(aide.ImageFermer->pixmap(),
                                    programme->FormImagesLib().Image("ImageFermerAnglais")));
            // A release without its press (the key that opened the guide)
            // leaves it open; a whole press of Escape closes it.
            QTest::keyRelease(&aide, Qt::Key_Escape);
            ouvertApresEchap = aide.isVisible();
            QTest::keyClick(&aide, Qt::Key_Escape);
        });
        programme->FormMain().ImageAideClick();
        QCOMPARE(repondeur.nombre(), 1);
        QVERIFY(ouvertApresEchap);
        QVERIFY(!aide.isVisible());
    }

    // The guide tells of the aligned rows, the moved rows and every choice
    // of More options, under the captions the dialogs show, in both
    // languages; the page is taller than its panel and scrolls, with the
    // keyboard too, without a text cut at the right or laid over another.
    void guideAlignementEtPlusDOptions_data() {
        QTest::addColumn<QByteArray>("langue");
        QTest::addColumn<QStringList>("phrases");
        QTest::newRow("French") << QByteArray("francais")
                                << QStringList{"Comparer 2 tableaux en alignant les lignes",
                                               "« Plus d'options »", "Une ligne déplacée",
                                               "(« 1 déplacée »)"};
        QTest::newRow("English") << QByteArray("anglais")
                                 << QStringList{"Compare 2 tables by aligning rows",
                                                "\"More options\"", "A moved row", "(\"1 moved\")"};
    }
    void guideAlignementEtPlusDOptions() {
        QFETCH(QByteArray, langue);
        QFETCH(QStringList, phrases);
        dossier_->EcrireParamIni("[Parametrage]\nLangue=" + langue + "\n");
        auto programme = Demarrer();
        TFormAide& aide = programme->FormAide();
        {
            // The caption of each check box in the options dialog and its ignored-columns label
            // join the phrases; the dialog is built in the chosen language and freed at the end of
            // the block.
            const TFormOptionsComparaison plus(OptionsComparaison{}, langue == "anglais");
            for (const QCheckBox* choix : plus.findChildren<QCheckBox*>()) {
                phrases << choix->text();
            }
            phrases << plus.LbColonnesIgnorees->text();
        }
        // Four fixed phrases plus the dialog's captions make ten, which holds with five check
        // boxes and the one label.
        QCOMPARE(phrases.size(), 4 + 6);
        QString texte;
        int finAvantFin = -1;
        bool finVisible = false;
        QStringList defauts;
        RepondeurModal repondeur([&](QWidget* modal) {
            QCOMPARE(modal, static_cast<QWidget*>(&aide));
            // Every label's text is gathered, each ending in CRLF, so the phrase search spans all
            // of them.
            for (const EtiquetteTexte* etiquette : aide.LbTexte) {
                texte += etiquette->text() + "\r\n";
            }
            const QScrollArea* defilement = aide.Defilement;
            const QWidget* page = defilement->widget();
            const QRect vue = defilement->viewport()->rect();
            if (page->height() <= vue.height()) {
                defauts << "the page fits its panel: nothing to scroll";
            }
            for (std::size_t i = 0; i < aide.LbTexte.size(); ++i) {
                const QRect place = aide.LbTexte[i]->geometry();
                // A label is cut when it reaches the panel's right edge or runs past the page's
                // bottom, and overlaps when it starts on or above the bottom of the label before
                // it.
                if (place.right() >= vue.width() || place.bottom() >= page->height()) {
                    defauts << QString("LbTexte%1 cut").arg(i + 1);
                }
                if (i > 0 && place.top() <= aide.LbTexte[i - 1]->geometry().bottom()) {
                    defauts << QString("LbTexte%1 over the text before").arg(i + 1);
                }
            }
            // The guide opens scrolled to the top; End must scroll down far enough that the last
            // label lies wholly in view.
            finAvantFin = defilement->verticalScrollBar()->value();
            QTest::keyClick(&aide, Qt::Key_End);
            const EtiquetteTexte* dernier = aide.LbTexte.back();
            const QRect placeVue(dernier->mapTo(defilement->viewport(), QPoint(0, 0)),
                                 dernier->size());
            finVisible = defilement->verticalScrollBar()->value() > 0 && vue.contains(placeVue);
            aide.ImageFermerClick();
        });
        programme->FormMain().ImageAideClick();
        QCOMPARE(repondeur.nombre(), 1);
        for (const QString& phrase : phrases) {
            QVERIFY2(texte.contains(phrase), qPrintable(phrase));
        }
        QCOMPARE(defauts, QStringList{});
        QCOMPARE(finAvantFin, 0);
        QVERIFY(finVisible);
    }

    // A hover alone, with no button held, must bring up the detail label's tooltip; it is hidden
    // afterwards so it does not remain on screen.
    void indiceImmediatDuMode() {
        auto programme = Demarrer();
        QLabel* detail = programme->FormMain().LbDetailComparaison;
        detail->setToolTip("Comparaison ligne à ligne");
        Souris(detail, QEvent::MouseMove, Qt::NoButton, QPoint(10, 5));
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QString("Comparaison ligne à ligne"));
        QToolTip::hideText();
    }
};

QTEST_MAIN(DemarrageTest)
#include "DemarrageTest.moc"
