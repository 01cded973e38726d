// The two internal boxes: self-sizing layout, screen centring, keys,
// answers, pictures of the stored language, pointer warp, transient notice.

#include <QCursor>
#include <QScreen>
#include <QtTest>

#include "OutilsFenetres.h"
#include "app/Fenetres.h"
#include "app/MessagesProgrammeQt.h"
#include "app/TFormImagesLib.h"
#include "app/TFormMessageDialogInterne.h"
#include "app/TFormShowMessageInterne.h"
#include "report/classeur/ExporterTableauFinal.h"

using namespace velmora;

namespace {

// Width of the rectangle a line is drawn in.
int LargeurTexte(const QLabel* etiquette, const QString& ligne) {
    return QFontMetrics(etiquette->font())
        .boundingRect(QRect(0, 0, 10000, 100), Qt::AlignLeft | Qt::AlignTop, ligne)
        .width();
}

QSize Ecran() {
    return QGuiApplication::primaryScreen()->geometry().size();
}

}  // namespace

// Each test gets fresh boxes and a fresh picture library from init, so no layout or answer carries
// from one test to the next.
class BoitesMessageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::DossierProgramme> dossier_;
    // The picture library is registered with the program's windows before either box is made and
    // unregistered in cleanup before it is destroyed.
    std::unique_ptr<TFormImagesLib> bibliotheque_;
    std::unique_ptr<TFormShowMessageInterne> message_;
    std::unique_ptr<TFormMessageDialogInterne> question_;

private slots:
    void init() {
        dossier_ = std::make_unique<test::DossierProgramme>(false);
        bibliotheque_ = std::make_unique<TFormImagesLib>();
        FenetresProgramme().FormImagesLib = bibliotheque_.get();
        message_ = std::make_unique<TFormShowMessageInterne>();
        question_ = std::make_unique<TFormMessageDialogInterne>();
    }
    void cleanup() {
        // Teardown runs in reverse order of init: the boxes go before the library they draw from,
        // and the registered pointer is cleared before the library is freed.
        question_.reset();
        message_.reset();
        FenetresProgramme().FormImagesLib = nullptr;
        bibliotheque_.reset();
        dossier_.reset();
    }

    void exempleDeCalcul() {
        // Worked case: 28 + 250 + 70 = 348 is under the 400 minimum, so width is 400; the icon
        // sits at 400/2 - (250 + 28 + 10)/2 = 56 and the text 38 further at 94; the close button,
        // 107 wide, starts at 200 - 53 = 147. At the widest text, 28 + 750 + 70 = 848, and several
        // lines add 24 to the height, the button top and the bottom line.
        const DispositionMessage d = CalculerDisposition(28, 250, false);
        QCOMPARE(d.largeur, 400);
        QCOMPARE(d.hauteur, 82);
        QCOMPARE(d.gaucheIcone, 56);
        QCOMPARE(d.gaucheTexte, 94);
        QCOMPARE(d.largeur / 2 - 107 / 2, 147);
        QCOMPARE(d.hautBoutons, 49);
        QCOMPARE(d.hautTraitBas, 78);
        const DispositionMessage large = CalculerDisposition(28, kLargeurMaxTexte, true);
        QCOMPARE(large.largeur, 848);
        QCOMPARE(large.hauteur, 106);
        QCOMPARE(large.hautBoutons, 73);
        QCOMPARE(large.hautTraitBas, 102);
    }

    void dispositionSelonLeTexte_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("plusieursLignes");
        QTest::newRow("one short line") << QString("Fichier introuvable.") << false;
        QTest::newRow("two lines")
            << QString(
                   "Une erreur est survenue lors de la connexion à la base de donnée\r\n"
                   "Contactez le service technique afin de remédier à ce problème")
            << true;
        // Three lines give the same height as two: the multi-line case is a single step, not one
        // per line.
        QTest::newRow("several breaks grow the box once") << QString("a\r\nb\r\nc") << true;
        // Two hundred 'W' characters run past the 750-pixel limit, so the label is clamped and the
        // box width is 848.
        QTest::newRow("wider than 750 pixels") << QString(200, 'W') << false;
    }
    void dispositionSelonLeTexte() {
        QFETCH(QString, texte);
        QFETCH(bool, plusieursLignes);
        int plusLarge = 0;
        // The widest line decides the width, measured with the label's own font on lines split at
        // CRLF.
        for (const QString& ligne : texte.split("\r\n")) {
            plusLarge = std::max(plusLarge, LargeurTexte(message_->LbAlert, ligne));
        }
        // The expected layout is worked out here on its own, not taken from CalculerDisposition,
        // so both paths check each other.
        const int largeurTexte = std::min(plusLarge, 750);
        const int largeur = std::max(400, 28 + largeurTexte + 70);
        const int hauteur = plusieursLignes ? 106 : 82;
        const int hautBoutons = plusieursLignes ? 73 : 49;
        const int gaucheIcone = largeur / 2 - (largeurTexte + 28 + 10) / 2;

        // Both boxes share the BoiteMessage layout, so each must give the same geometry for the
        // same text.
        for (BoiteMessage* boite : {static_cast<BoiteMessage*>(message_.get()),
                                    static_cast<BoiteMessage*>(question_.get())}) {
            // Moving the box away first shows that show() itself centres it on the screen.
            boite->move(5, 5);
            boite->LbAlert->setText(texte);
            boite->show();
            QCOMPARE(boite->size(), QSize(largeur, hauteur));
            QCOMPARE(boite->LbAlert->width(), largeurTexte);
            QCOMPARE(boite->ImageAlert->pos(), QPoint(gaucheIcone, 9));
            // The label starts 38 pixels right of the icon, the 28 + 10 added to the text width
            // when the icon is centred.
            QCOMPARE(boite->LbAlert->pos(), QPoint(gaucheIcone + 38, 21));
            // The bottom and right border pictures sit 4 pixels in from their edges.
            QCOMPARE(boite->findChild<QWidget*>("ImageTraitBas")->y(), hauteur - 4);
            QCOMPARE(boite->findChild<QWidget*>("ImageTraitDroite")->x(), largeur - 4);
            QCOMPARE(boite->pos(),
                     QPoint(Ecran().width() / 2 - largeur / 2, Ecran().height() / 2 - hauteur / 2));
            boite->hide();
        }
        // The single close button, 107 wide, is centred: its left is half the width minus 53.
        const int gaucheFermer = largeur / 2 - 53;
        QCOMPARE(message_->ImageFermer->pos(), QPoint(gaucheFermer, hautBoutons));
        QCOMPARE(message_->ImageClicFermer->pos(), QPoint(gaucheFermer, hautBoutons));
        // No sits 20 pixels from the left and Yes, also 107 wide, 20 from the right; each button's
        // pressed picture shares its place.
        QCOMPARE(question_->ImageNon->pos(), QPoint(20, hautBoutons));
        QCOMPARE(question_->ImageClicNon->pos(), QPoint(20, hautBoutons));
        QCOMPARE(question_->ImageOui->pos(), QPoint(largeur - 107 - 20, hautBoutons));
        QCOMPARE(question_->ImageClicOui->pos(), QPoint(largeur - 107 - 20, hautBoutons));
    }

    // The layout is recomputed at each show, so a one-line text after two lines brings back the
    // short height, button top and bottom line.
    void uneLigneApresPlusieursRetrecitLaBoite() {
        message_->LbAlert->setText("a\r\nb");
        message_->show();
        message_->hide();
        message_->LbAlert->setText("a");
        message_->show();
        QCOMPARE(message_->height(), 82);
        QCOMPARE(message_->ImageFermer->y(), 49);
        QCOMPARE(message_->findChild<QWidget*>("ImageTraitBas")->y(), 78);
    }

    // The message box closes on Escape, Enter, keypad Enter and Space; the question answers yes on
    // Enter and Space and no on Escape.
    void touches_data() {
        QTest::addColumn<bool>("question");
        QTest::addColumn<int>("touche");
        QTest::addColumn<bool>("reponseOui");
        QTest::newRow("message, Escape") << false << int(Qt::Key_Escape) << false;
        QTest::newRow("message, Enter") << false << int(Qt::Key_Return) << false;
        QTest::newRow("message, keypad Enter") << false << int(Qt::Key_Enter) << false;
        QTest::newRow("message, Space") << false << int(Qt::Key_Space) << false;
        QTest::newRow("question, Escape") << true << int(Qt::Key_Escape) << false;
        QTest::newRow("question, Enter") << true << int(Qt::Key_Return) << true;
        QTest::newRow("question, Space") << true << int(Qt::Key_Space) << true;
    }
    void touches() {
        QFETCH(bool, question);
        QFETCH(int, touche);
        QFETCH(bool, reponseOui);
        BoiteMessage* boite = question ? static_cast<BoiteMessage*>(question_.get())
                                       : static_cast<BoiteMessage*>(message_.get());
        // The opposite answer first, to see the key change it.
        question_->ReponseOui = !reponseOui;
        boite->LbAlert->setText("Question ?");
        boite->show();
        // The release of a key pressed before the box came up (the Enter
        // that opened it) leaves the box up, whatever it is.
        QTest::keyRelease(boite, static_cast<Qt::Key>(touche));
        QVERIFY(boite->isVisible());
        // The press alone does nothing: the boxes answer on release.
        QTest::keyPress(boite, static_cast<Qt::Key>(touche));
        QVERIFY(boite->isVisible());
        QTest::keyRelease(boite, static_cast<Qt::Key>(touche));
        QVERIFY(!boite->isVisible());
        // Only the question box holds an answer to check.
        if (question) {
            QCOMPARE(question_->ReponseOui, reponseOui);
        }
    }

    // A key other than the answering ones, pressed and released, leaves the question up.
    void autreToucheNeFermePas() {
        question_->LbAlert->setText("Question ?");
        question_->show();
        QTest::keyClick(question_.get(), Qt::Key_A);
        QVERIFY(question_->isVisible());
    }

    // Closing the question from outside keeps the answer it had; the No picture sets the answer to
    // no and hides the box.
    void fermetureSystemeGardeLaReponse() {
        question_->ReponseOui = true;
        question_->LbAlert->setText("Question ?");
        question_->show();
        question_->close();
        QVERIFY(question_->ReponseOui);
        question_->show();
        question_->ImageNonClick();
        QVERIFY(!question_->ReponseOui);
        QVERIFY(!question_->isVisible());
    }

    // Only the exact lowercase "anglais" selects the English pictures; "Anglais" with a capital
    // gets the French ones, like "francais". The boxes read the stored language at each show.
    void boutonsDansLaLangueStockee() {
        for (const char* langue : {"anglais", "francais", "Anglais"}) {
            EcrireParametre("Parametrage", "Langue", langue);
            const QString suffixe = QString(langue) == "anglais" ? "Anglais" : "";
            message_->LbAlert->setText("Message");
            message_->show();
            QVERIFY(test::MemeImage(message_->ImageFermer->pixmap(),
                                    bibliotheque_->Image("ImageFermer" + suffixe)));
            QVERIFY(test::MemeImage(message_->ImageClicFermer->pixmap(),
                                    bibliotheque_->Image("ImageClicFermer" + suffixe)));
            message_->hide();
            question_->LbAlert->setText("Question ?");
            question_->show();
            QVERIFY(test::MemeImage(question_->ImageOui->pixmap(),
                                    bibliotheque_->Image("ImageOui" + suffixe)));
            QVERIFY(test::MemeImage(question_->ImageClicNon->pixmap(),
                                    bibliotheque_->Image("ImageClicNon" + suffixe)));
            question_->hide();
        }
    }

    void pointeurSurLeBoutonParDefaut() {
        message_->LbAlert->setText("Message");
        message_->show();
        const QRect fermer = message_->ImageFermer->geometry();
        // The pointer is expected over the centre of the default button; QTRY_COMPARE waits
        // because the pointer may reach its place after show() returns.
        QTRY_COMPARE(QCursor::pos(), QPoint(message_->x() + fermer.left() + fermer.width() / 2,
                                            message_->y() + fermer.top() + fermer.height() / 2));
        message_->hide();
        // Two lines move the buttons down, so the pointer target moves with them.
        question_->LbAlert->setText("Question ?\r\nSur deux lignes");
        question_->show();
        const QRect oui = question_->ImageOui->geometry();
        QTRY_COMPARE(QCursor::pos(), QPoint(question_->x() + oui.left() + oui.width() / 2,
                                            question_->y() + oui.top() + oui.height() / 2));
    }

    void iconeFermeLaBoite() {
        message_->LbAlert->setText("Message");
        message_->show();
        // A click on the warning icon closes the message box.
        QTest::mouseClick(message_->ImageAlert, Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(!message_->isVisible());
    }

    // Every message of the program, in both languages, in both boxes: the
    // label holds the whole rectangle its text is drawn in (the descenders
    // of the last line too), inside the box and above the buttons.
    void chaqueMessageTientDansLaBoite_data() {
        // Rows cover every program message in French then English, plus the file-access message
        // and the export summary twice: once with nothing omitted and once with every kind of
        // omission and an interrupted fill.
        QTest::addColumn<QString>("texte");
        QStringList textes;
        for (const bool anglais : {false, true}) {
            for (const MessageBilingue* message : kMessagesProgramme) {
                textes << TexteMessage(*message, anglais);
            }
            const std::string langue = anglais ? "anglais" : "francais";
            textes << QString::fromStdString(
                MessageAccesFichier("/home/utilisateur/Velmora/Temp_Result.xls", langue));
            BilanExport bilan;
            bilan.lignesOmises = 12;
            bilan.colonnesOmises = 3;
            bilan.textesTronques = 2;
            bilan.cellulesEnEchec = 1;
            bilan.remplissageInterrompu = "disque plein";
            textes << QString::fromStdString(MessageExportTermine({}, langue))
                   << QString::fromStdString(MessageExportTermine(bilan, langue));
        }
        for (const QString& texte : textes) {
            // Each row is named by the first 60 characters of its displayed text, blanks
            // collapsed.
            QTest::newRow(qPrintable(TexteAffiche(texte).simplified().left(60))) << texte;
        }
    }
    void chaqueMessageTientDansLaBoite() {
        QFETCH(QString, texte);
        // Each box is paired with the button its text must stay above.
        const std::pair<BoiteMessage*, const QWidget*> boites[] = {
            {message_.get(), message_->ImageFermer}, {question_.get(), question_->ImageOui}};
        for (const auto& [boite, bouton] : boites) {
            boite->LbAlert->setText(texte);
            boite->show();
            const QRect etiquette = boite->LbAlert->geometry();
            // The displayed text's full drawn rectangle, measured unwrapped in the label's font
            // and moved to the label's place, must fit inside the label.
            const QRect dessin =
                QFontMetrics(boite->LbAlert->font())
                    .boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft | Qt::AlignTop,
                                  TexteAffiche(texte))
                    .translated(etiquette.topLeft());
            QVERIFY2(etiquette.contains(dessin),
                     qPrintable(QString("label %1,%2 %3x%4, text drawn in %5,%6 %7x%8")
                                    .arg(etiquette.x())
                                    .arg(etiquette.y())
                                    .arg(etiquette.width())
                                    .arg(etiquette.height())
                                    .arg(dessin.x())
                                    .arg(dessin.y())
                                    .arg(dessin.width())
                                    .arg(dessin.height())));
            // Past three lines the box grows further to keep the text whole.
            QVERIFY(boite->rect().contains(etiquette));
            // The label must end strictly above the button, and the button strictly above the
            // bottom border line.
            QVERIFY(etiquette.bottom() < bouton->y());
            QVERIFY(bouton->geometry().bottom() < boite->findChild<QWidget*>("ImageTraitBas")->y());
            boite->hide();
        }
    }

    void noticeTransitoire() {
        QWidget fenetre;
        // The parent window has the size the main window starts at.
        fenetre.setGeometry(0, 0, 799, 580);
        QElapsedTimer chrono;
        chrono.start();
        message_->AfficherNotice(&fenetre, "Comparaison terminée", 50);
        // AfficherNotice returns only once the notice has been shown for at least the given 50 ms,
        // and the box is then hidden with its text still set.
        QVERIFY(chrono.elapsed() >= 50);
        QVERIFY(!message_->isVisible());
        QCOMPARE(message_->LbAlert->text(), QString("Comparaison terminée"));
        // The close pictures are back for the next message.
        QVERIFY(!message_->ImageFermer->isHidden());
        QVERIFY(!message_->ImageClicFermer->isHidden());
    }
};

QTEST_MAIN(BoitesMessageTest)
#include "BoitesMessageTest.moc"
