// The skin: dialog placement, list width, image buttons, overlays, the
// picture library and its JPEG decoding.

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QtTest>

#include "OutilsFenetres.h"
#include "app/BoutonImage.h"
#include "app/Habillage.h"
#include "app/Jpeg.h"
#include "app/TFormGrisTransparent.h"
#include "app/TFormImagesLib.h"

using namespace velmora;
using velmora::test::Devant;
using velmora::test::RepondeurModal;

namespace {

// Sends a synthetic mouse event straight to cible. On release no button remains held. On press,
// the pressed button is both the event's button and the held set. The global position is mapped
// from the widget position so that both coordinates agree.
void Souris(QWidget* cible, QEvent::Type type, Qt::MouseButton bouton, QPoint position) {
    const Qt::MouseButtons enfonces = type == QEvent::MouseButtonRelease ? Qt::NoButton : bouton;
    QMouseEvent event(type, position, cible->mapToGlobal(position), bouton, enfonces,
                      Qt::NoModifier);
    QApplication::sendEvent(cible, &event);
}

// A window with one image button whose action counts its runs.
struct FenetreBouton {
    QWidget fenetre;
    BoutonImage bouton;
    int clics = 0;
    std::function<void()> action;

    // The button is 107x25 at 10,10, the size of the library's standard pictures. The bound action
    // counts every run, then calls the test's optional action, so a test can act while a click is
    // being handled.
    FenetreBouton() {
        fenetre.resize(200, 100);
        bouton = CreerBoutonImage(&fenetre, "Essai", QRect(10, 10, 107, 25));
        // The lambda captures this, so the object must stay where it was built. Each test keeps it
        // as a local.
        LierBoutonImage(&fenetre, bouton.image, [this] {
            ++clics;
            if (action) {
                action();
            }
        });
    }
};

}  // namespace

// QtTest runs the private slots in declaration order. Each slot ending in _data fills rows, and
// the slot of the same name runs once per row.
class HabillageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormImagesLib> bibliotheque_;

private slots:
    // One picture library serves the whole run: it is built before the first test and freed after
    // the last.
    void initTestCase() { bibliotheque_ = std::make_unique<TFormImagesLib>(); }
    void cleanupTestCase() { bibliotheque_.reset(); }

    void placementSurLaFenetre_data() {
        QTest::addColumn<QRect>("reference");
        QTest::addColumn<QSize>("dialogue");
        QTest::addColumn<QSize>("ecran");
        QTest::addColumn<QPoint>("attendu");
        // The dialog is centred on the reference window. Worked example for the first row: x =
        // -100 + (799 - 527) / 2 = 36 and y = 0 + (580 - 400) / 2 = 90, both inside the screen.
        QTest::newRow("centred over a window off the left edge")
            << QRect(-100, 0, 799, 580) << QSize(527, 400) << QSize(1024, 768) << QPoint(36, 90);
        // Centring gives x = 100 + 399 / 2 = 299 and y = 500 - 10 = 490. Since 490 + 600 passes
        // 768, y becomes 768 - 600 = 168.
        QTest::newRow("too low: pushed up to the bottom edge")
            << QRect(100, 500, 799, 580) << QSize(400, 600) << QSize(1024, 768) << QPoint(299, 168);
        // Centring gives x = 900 + 136 = 1036, whose right edge passes 1024, so x becomes 1024 -
        // 527 = 497.
        QTest::newRow("too far right: pushed back to the right edge")
            << QRect(900, 0, 799, 580) << QSize(527, 200) << QSize(1024, 768) << QPoint(497, 190);
        // Centring gives y = -300 + 240 = -60, which is kept although it lies above the screen.
        QTest::newRow("no correction above the top edge")
            << QRect(0, -300, 799, 580) << QSize(100, 100) << QSize(1024, 768) << QPoint(349, -60);
        QTest::newRow("odd sizes truncate")
            << QRect(0, 0, 799, 581) << QSize(107, 25) << QSize(1024, 768) << QPoint(346, 278);
    }
    void placementSurLaFenetre() {
        QFETCH(QRect, reference);
        QFETCH(QSize, dialogue);
        QFETCH(QSize, ecran);
        QFETCH(QPoint, attendu);
        QCOMPARE(PositionPlacee(reference, dialogue, ecran), attendu);
    }

    // A stored position no screen shows comes back onto the nearest screen;
    // one partly on a screen stays.
    void fenetreRameneeSurUnEcran_data() {
        QTest::addColumn<QRect>("fenetre");
        QTest::addColumn<QPoint>("attendu");
        // Both coordinates are pulled into the first screen: x -5000 becomes 0 and y -40 becomes
        // 0.
        QTest::newRow("far left, above") << QRect(-5000, -40, 799, 580) << QPoint(0, 0);
        // Part of the window still lies on the first screen, so the position is kept as stored.
        QTest::newRow("partly above stays") << QRect(100, -50, 799, 580) << QPoint(100, -50);
        QTest::newRow("partly on the second screen stays")
            << QRect(2500, 300, 799, 580) << QPoint(2500, 300);
        // The second screen spans x 1920 to 3200, so the right edge is set on 3200: x = 3200 - 799
        // = 2401. y 200 already fits.
        QTest::newRow("right of the second screen")
            << QRect(5000, 200, 799, 580) << QPoint(3200 - 799, 200);
        // x 300 lies on the first screen, whose bottom is at 1080, so y = 1080 - 580 = 500.
        QTest::newRow("below the first screen")
            << QRect(300, 4000, 799, 580) << QPoint(300, 1080 - 580);
    }
    void fenetreRameneeSurUnEcran() {
        QFETCH(QRect, fenetre);
        QFETCH(QPoint, attendu);
        const QList<QRect> ecrans{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
        QCOMPARE(PositionSurUnEcran(fenetre, ecrans), attendu);
    }

    // Row numbers up to 1,048,576 fit whole in the labels beside the main
    // window's grids (29 pixels) and the final table's (31 pixels); a short
    // one gets the label's own characters back.
    void numerosDeLigneEntiers() {
        for (int largeur : {29, 31}) {
            QLabel etiquette;
            // Each label width is tried with the skin's 11-pixel font. A number counts as whole
            // when its text is unchanged and its advance stays under the width.
            etiquette.setFont(PoliceSkin(11, true));
            etiquette.resize(largeur, 14);
            for (const char* texte : {"1048560", "1048576", "999999", "65536"}) {
                MontrerTexteEntier(&etiquette, texte);
                QCOMPARE(etiquette.text(), QString(texte));
                QVERIFY2(
                    QFontMetrics(etiquette.font()).horizontalAdvance(etiquette.text()) < largeur,
                    texte);
            }
            // A one-character text fits without help. The font goes back to pixel size 11 with no
            // letter spacing, undoing any narrowing the long numbers needed.
            MontrerTexteEntier(&etiquette, "7");
            QCOMPARE(etiquette.font().pixelSize(), 11);
            QCOMPARE(etiquette.font().letterSpacing(), 0.0);
        }
    }

    void listeElargieAuPlusLongElement() {
        // The list is widened by a ninth, with integer division: 180 + 180 / 9 = 200, and 0 stays
        // 0. The combo-box check below uses the same rule on the widest item's advance.
        QCOMPARE(LargeurListe(180), 200);
        QCOMPARE(LargeurListe(0), 0);
        QComboBox liste;
        liste.addItems({"court", "un élément nettement plus long que les autres"});
        AjusterLargeurListe(&liste);
        const int plusLarge = QFontMetrics(liste.font()).horizontalAdvance(liste.itemText(1));
        QCOMPARE(liste.view()->minimumWidth(), plusLarge + plusLarge / 9);
    }

    // Pressing puts the pressed picture (clic) in front of the released one. Releasing inside the
    // button runs the action once while the pressed picture is still in front, then puts the
    // released picture back on top.
    void boutonImageClicAvecImageEnfonceeDevant() {
        FenetreBouton f;
        f.fenetre.show();
        bool enfonceeDevantPendantAction = false;
        f.action = [&] { enfonceeDevantPendantAction = Devant(f.bouton.clic, f.bouton.image); };
        Souris(f.bouton.image, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5));
        QVERIFY(Devant(f.bouton.clic, f.bouton.image));
        Souris(f.bouton.image, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(5, 5));
        QCOMPARE(f.clics, 1);
        QVERIFY(enfonceeDevantPendantAction);
        QVERIFY(Devant(f.bouton.image, f.bouton.clic));
    }

    void boutonImageRelacheDehorsNeCliquePas() {
        FenetreBouton f;
        f.fenetre.show();
        Souris(f.bouton.image, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5));
        QVERIFY(Devant(f.bouton.clic, f.bouton.image));
        // (150,60) lies outside the 107x25 picture, so the release does not click but still
        // restores the released picture.
        Souris(f.bouton.image, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(150, 60));
        QCOMPARE(f.clics, 0);
        QVERIFY(Devant(f.bouton.image, f.bouton.clic));
    }

    void boutonImageClicDroitNeChangeRien() {
        FenetreBouton f;
        f.fenetre.show();
        // The right button neither swaps the pictures nor clicks.
        Souris(f.bouton.image, QEvent::MouseButtonPress, Qt::RightButton, QPoint(5, 5));
        QVERIFY(Devant(f.bouton.image, f.bouton.clic));
        Souris(f.bouton.image, QEvent::MouseButtonRelease, Qt::RightButton, QPoint(5, 5));
        QCOMPARE(f.clics, 0);
        QVERIFY(Devant(f.bouton.image, f.bouton.clic));
    }

    void imageEnfonceeVisiblePendantUnDialogueModal() {
        FenetreBouton f;
        f.fenetre.show();
        QDialog dialogue;
        // The action opens a modal dialog. The responder's callback sees it while exec() runs,
        // records which picture is in front, then accepts it so that exec() returns and the
        // release can finish.
        f.action = [&] { dialogue.exec(); };
        bool enfonceeDevant = false;
        RepondeurModal repondeur([&](QWidget* modal) {
            enfonceeDevant = Devant(f.bouton.clic, f.bouton.image);
            static_cast<QDialog*>(modal)->accept();
        });
        Souris(f.bouton.image, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5));
        Souris(f.bouton.image, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(5, 5));
        QCOMPARE(repondeur.nombre(), 1);
        QVERIFY(enfonceeDevant);
        QVERIFY(Devant(f.bouton.image, f.bouton.clic));
    }

    void imageSansPartenaireNeFaitQueCliquer() {
        QWidget fenetre;
        // An image control with no pressed partner just runs the bound action on a click.
        auto* icone = new ControleImage(&fenetre, "ImageAlert", QRect(0, 0, 28, 29));
        int clics = 0;
        LierBoutonImage(&fenetre, icone, [&] { ++clics; });
        fenetre.show();
        Souris(icone, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(3, 3));
        Souris(icone, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(3, 3));
        QCOMPARE(clics, 1);
    }

    void voileCouvreLaFenetreExactement() {
        QWidget fenetre;
        fenetre.setGeometry(37, 21, 799, 580);
        fenetre.show();
        TFormGrisTransparent voiles;
        voiles.AfficherVoile(&fenetre, 2);
        QWidget* voile = voiles.Voile(2);
        QVERIFY(voile != nullptr);
        QCOMPARE(voile->objectName(), QString("FormGris2"));
        // frameGeometry includes the window's frame, so the veil covers the decorations too.
        QCOMPARE(voile->geometry(), fenetre.frameGeometry());
        QVERIFY(voile->isVisible());
        // Opacity 130 out of 255 on a mid-grey window.
        QCOMPARE(qRound(voile->windowOpacity() * 255), 130);
        QCOMPARE(voile->palette().color(QPalette::Window), QColor(128, 128, 128));

        // A nested dialog's overlay lives beside the first one.
        voiles.AfficherVoile(&fenetre, 1);
        QVERIFY(voiles.Voile(1) != nullptr && voiles.Voile(1) != voile);
        voiles.MasquerVoile(1);
        voiles.MasquerVoile(2);
        // QTRY_VERIFY polls while processing events, because a slot is found empty only some time
        // after MasquerVoile returns.
        QTRY_VERIFY(voiles.Voile(2) == nullptr);
        QTRY_VERIFY(voiles.Voile(1) == nullptr);
        // Empty, released and out-of-range slots are ignored.
        voiles.MasquerVoile(2);
        voiles.MasquerVoile(0);
        voiles.MasquerVoile(9);
        voiles.MasquerVoile(-1);
    }

    // Fifteen buttons, each with four pictures: released, pressed, and both of those in English.
    void bibliothequeAToutesLesImagesAuxBonnesTailles_data() {
        QTest::addColumn<QString>("bouton");
        QTest::addColumn<QSize>("taille");
        const struct {
            const char* nom;
            QSize taille;
        } boutons[] = {{"Annuler", {107, 25}},       {"Valider", {107, 25}},
                       {"Apropos", {93, 35}},        {"Maj", {93, 35}},
                       {"TableauExcel1", {150, 21}}, {"TableauExcel2", {150, 21}},
                       {"Options", {107, 25}},       {"ComparerExcel", {107, 25}},
                       {"Fermer", {107, 25}},        {"Enregistrer", {107, 25}},
                       {"Supprimer", {107, 25}},     {"EnregistrerSous", {107, 25}},
                       {"Non", {107, 25}},           {"Oui", {107, 25}},
                       {"FermerFonce", {107, 25}}};
        for (const auto& b : boutons) {
            QTest::newRow(b.nom) << QString(b.nom) << b.taille;
        }
    }
    void bibliothequeAToutesLesImagesAuxBonnesTailles() {
        QFETCH(QString, bouton);
        QFETCH(QSize, taille);
        TFormImagesLib& bibliotheque = *bibliotheque_;
        // The pressed picture of FermerFonce is the only name spelt with a lowercase "clic".
        const QString clic =
            bouton == "FermerFonce" ? "ImageclicFermerFonce" : "ImageClic" + bouton;
        const QStringList noms = {"Image" + bouton, clic, "Image" + bouton + "Anglais",
                                  "ImageClic" + bouton + "Anglais"};
        for (const QString& nom : noms) {
            QCOMPARE(bibliotheque.Image(nom).size(), taille);
        }
        // Pressed and released pictures differ, and so do the two languages
        // where the words differ.
        QVERIFY(!test::MemeImage(bibliotheque.Image(noms[0]), bibliotheque.Image(noms[1])));
        QVERIFY(!test::MemeImage(bibliotheque.Image(noms[2]), bibliotheque.Image(noms[3])));
    }

    void imageAbsenteOuIlisible() {
        // Asking to load a skin picture under a name that does not exist throws runtime_error.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ChargerImageSkin("PasUneImage"));
        const unsigned char abime[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F'};
        try {
            DecoderJpeg(abime, sizeof abime, "Essai");
            QFAIL("a damaged stream must throw");
        } catch (const std::runtime_error& e) {
            // The message starts with the picture's name after the French prefix, and the
            // decoder's reason follows.
            QVERIFY(QString(e.what()).startsWith("Image JPEG Essai illisible : "));
        }
        TFormImagesLib bibliotheque;
        // Asking the library for a name it does not hold throws logic_error, distinct from the
        // runtime_error of a missing or unreadable picture.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, bibliotheque.Image("ImageInconnue"));
    }
};

// QTEST_MAIN creates the application and runs the slots. The moc file is included because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(HabillageTest)
#include "HabillageTest.moc"
