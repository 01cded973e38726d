// The options dialog and the title dialog, on a program whose store holds
// the modes each test gives it.

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include "../app/OutilsFenetres.h"
#include "app/Fenetres.h"
#include "app/Habillage.h"
#include "app/Programme.h"
#include "app/TFormGrisTransparent.h"
#include "app/TFormImagesLib.h"
#include "app/TFormMessageDialogInterne.h"
#include "app/TFormShowMessageInterne.h"
#include "import/TFormMain.h"
#include "modes/CreationBaseModes.h"
#include "modes/MagasinModes.h"
#include "modes/TDataModule1.h"
#include "modes/TFormEnregistre.h"
#include "modes/TFormOptions.h"

using namespace velmora;

namespace {

// Builds a mode of the reference kind from its stored strings: the first two reference selectors,
// the output kind and the old row number flag, with every other field left at its default. The
// tests show a selector stored as "0" as column A and "1" as B, so Bravo's "1" and "2" appear as B
// and C, and "NULL" means no column.
ModeComparaison Reference(const std::string& ref1, const std::string& ref2,
                          const std::string& sortie, const std::string& ancien) {
    ModeComparaison m;
    m.EntreeTableau = "Reference";
    m.Ref1 = ref1;
    m.Ref2 = ref2;
    m.SortieTableau = sortie;
    m.AncienNumLigne = ancien;
    return m;
}

// Only the output kind is set, so the entry kind keeps its default; the dialog shows that default
// as identical tables (Alpha in lesChoixSuiventLeModeChoisi).
ModeComparaison Identique(const std::string& sortie) {
    ModeComparaison m;
    m.SortieTableau = sortie;
    return m;
}

// Three stored modes, sorted by title: Alpha, Bravo, Charlie.
std::vector<ModeInitial> TroisModes() {
    // They are listed out of title order so that the sorting is really tested. After loading,
    // index 0 is Alpha, 1 is Bravo and 2 is Charlie, which is what the numbers given to Choisir
    // and CbModeCompare rely on.
    return {
        {"Bravo", Reference("1", "2", "Lignes", "Oui")},
        {"Alpha", Identique("Ajoutees")},
        {"Charlie", Reference("0", "NULL", "Doublons", "Non")},
    };
}

// Titles are turned into a QStringList so that QCOMPARE can print both lists when they differ.
QStringList Titres(const std::vector<ModeComparaison>& modes) {
    QStringList titres;
    for (const ModeComparaison& m : modes) {
        titres << QString::fromStdString(m.Intitule);
    }
    return titres;
}

// What the message and question boxes were asked, and how a test answers
// them: questions take the next answer of `reponses` ("oui", "non",
// "escape"); the title dialog gets the next text of `titres` and is
// validated, or cancelled when the text is null.
struct Dialogues {
    // Text of each message box, in the order the boxes were shown.
    QStringList messages;
    // Text of each question, in the order asked; a test can count these to prove that no question
    // was asked.
    QStringList questions;
    // Answers still to give, taken from the front; the list is empty once they are all used.
    QStringList reponses;
    // Titles still to type, taken from the front; an entry that is a null QString cancels the
    // dialog.
    QStringList titres;
    // Counts every title dialog shown, whether it was validated or cancelled.
    int dialoguesTitre = 0;
    // Overlay slots found up while each box or dialog was shown.
    QList<QList<int>> voiles;

    // Called by the modal responder for each modal widget. The widget's type, found by
    // qobject_cast, chooses the branch, and each branch records the box's text before answering
    // it, so that the test can read afterwards what was shown.
    void operator()(QWidget* modal) {
        // Read before the answer, because answering closes the box and its overlay may then go.
        voiles << test::VoilesAffiches();
        if (auto* message = qobject_cast<TFormShowMessageInterne*>(modal)) {
            messages << message->LbAlert->text();
            message->ImageFermerClick();
        } else if (auto* question = qobject_cast<TFormMessageDialogInterne*>(modal)) {
            questions << question->LbAlert->text();
            // With no answer queued, a question is answered "non", so a delete asked about by
            // surprise never goes through.
            test::RepondreQuestion(question, reponses.isEmpty() ? "non" : reponses.takeFirst());
        } else if (auto* titre = qobject_cast<TFormEnregistre*>(modal)) {
            ++dialoguesTitre;
            const QString texte = titres.isEmpty() ? QString() : titres.takeFirst();
            // Running out of titles gives a null QString and so cancels the dialog; only an entry
            // that is really null cancels.
            if (texte.isNull()) {
                titre->ImageAnnulerClick();
            } else {
                titre->EdIntitule->setText(texte);
                titre->ImageValiderClick();
            }
        } else {
            // Any other modal widget is closed, so a window the tests did not expect cannot block
            // them.
            modal->close();
        }
    }
};

}  // namespace

// Each test builds a fresh folder, store and program through Demarrer, or by hand in
// baseEnLectureSeule. Modal boxes are answered by repondeur_, and cleanup tears everything down in
// reverse order.
class OptionsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::DossierProgramme> dossier_;
    // Rebuilt by each test; it gives access to the windows and to the data module.
    std::unique_ptr<Programme> programme_;
    // Reset in Demarrer, so counts and queued answers never carry over from one test to the next.
    Dialogues dialogues_;
    // Some tests replace it with a lambda of their own to act inside one particular modal widget.
    std::unique_ptr<test::RepondeurModal> repondeur_;

    // A program on a store holding `modes`, its main list loaded.
    void Demarrer(const std::vector<ModeInitial>& modes, const QByteArray& langue = "francais") {
        // The store and the ini file are written before the Programme is built, so the program
        // starts on that store and in that language.
        dossier_ = std::make_unique<test::DossierProgramme>(false);
        CreerBaseModes(dossier_->chemin() / "Comp.qnr", modes);
        dossier_->EcrireParamIni("[Parametrage]\nLangue=" + langue + "\n");
        programme_ = std::make_unique<Programme>();
        Principale().LangueCourante = QString::fromUtf8(langue);
        // Fills the main list, which the options dialog reads when it opens.
        Principale().ChargerModesComparaison();
        dialogues_ = Dialogues{};
        // The lambda goes through this, so it always reaches the current dialogues_, even after
        // the reset above.
        repondeur_ = std::make_unique<test::RepondeurModal>([this](QWidget* m) { dialogues_(m); });
    }

    // Main window of the current program.
    TFormMain& Principale() { return programme_->FormMain(); }
    // Options dialog of the current program.
    TFormOptions& Options() { return programme_->FormOptions(); }
    // Reads back from the store through the data module rather than from the window's list, so
    // tests can check that the two agree.
    std::vector<ModeComparaison> Stockes() { return ChargerModes(programme_->DataModule1()); }

    // The dialog as its button would show it, without a modal loop of its
    // own: the tests press its buttons themselves.
    void OuvrirOptions() {
        // Shown without modality: the answering of modal boxes would take
        // the dialog itself for one.
        Options().setModal(false);
        // Without its own modal loop, show() returns at once and the test goes on with the dialog
        // open.
        Options().show();
        // If the dialog is not visible, the test stops here.
        QVERIFY(Options().isVisible());
    }
    // Calls the change handler right after setting the index, so that the dialog's controls load
    // the chosen mode.
    void Choisir(int item) {
        Options().CbModeCompare->setCurrentIndex(item);
        Options().CbModeCompareChange();
    }

private slots:
    // Any error the program would show fails the current test with that error's text.
    void initTestCase() {
        DefinirAfficheurErreur([](const QString& texte) { QFAIL(qPrintable(texte)); });
    }
    // The responder goes first, so no modal box is answered against a program being destroyed. The
    // program, which reaches the store through its data module, goes before the folder that holds
    // the store.
    void cleanup() {
        repondeur_.reset();
        programme_.reset();
        dossier_.reset();
    }

    // The main window is on Charlie (index 2). The options button must open the dialog as a modal
    // widget, on that mode and under overlay slot 2; escape closes it, and the main selection and
    // the store stay as they were.
    void boutonOptionsOuvreLeModeDeLaFenetrePrincipaleSousLeVoile() {
        Demarrer(TroisModes());
        Principale().CbModeCompare->setCurrentIndex(2);
        Principale().CbModeCompareChange();
        QList<int> voiles;
        QString montre;
        repondeur_ = std::make_unique<test::RepondeurModal>([&](QWidget* modal) {
            QCOMPARE(modal, static_cast<QWidget*>(&Options()));
            voiles << test::VoilesAffiches();
            montre = Options().CbModeCompare->currentText();
            // A pick in the dialog's list moves nothing in the main window.
            Options().CbModeCompare->setCurrentIndex(0);
            Options().CbModeCompareChange();
            // A key release of Escape closes the dialog; echapSurLeDialogueAnnule shows that a key
            // press alone does not.
            QTest::keyRelease(Options().RbSortLignesAjoutees, Qt::Key_Escape);
        });
        Principale().ImageOptionsClick();
        QCOMPARE(montre, QString("Charlie"));
        QCOMPARE(voiles, QList<int>{2});
        QVERIFY(!Options().isVisible());
        // QTRY_COMPARE polls, so the overlay may be taken down a little after the dialog closes.
        QTRY_COMPARE(FenetresProgramme().FormGrisTransparent->Voile(2), nullptr);
        QCOMPARE(Principale().CbModeCompare->currentIndex(), 2);
        // Closing with escape writes nothing: the store still holds three modes.
        QCOMPARE(Stockes().size(), std::size_t{3});
    }

    // The title "OPTIONS" is the same in both languages. The image names take the suffix "Anglais"
    // in English and none in French.
    void textesSelonLaLangue_data() {
        QTest::addColumn<QByteArray>("langue");
        QTest::addColumn<QString>("titre1");
        QTest::addColumn<QString>("doublons");
        QTest::addColumn<QString>("colonne");
        QTest::addColumn<QString>("suffixe");
        QTest::addColumn<QString>("aligne");
        QTest::newRow("francais") << QByteArray("francais")
                                  << "Sélectionnez le mode de comparaison désiré."
                                  << "Sortir uniquement les doublons de références"
                                  << "Colonne"
                                  << ""
                                  << "Comparer 2 tableaux en alignant les lignes (lignes "
                                     "insérées, supprimées ou déplacées détectées)";
        QTest::newRow("anglais") << QByteArray("anglais")
                                 << "Select the desired mode of comparison."
                                 << "Show only duplicate references"
                                 << "Column"
                                 << "Anglais"
                                 << "Compare 2 tables by aligning rows (inserted, deleted or "
                                    "moved rows found)";
    }
    // CbRef[2] has 27 items: "NULL" at 0, then the 26 letters A to Z, so "Z" is at 26.
    void textesSelonLaLangue() {
        QFETCH(QByteArray, langue);
        QFETCH(QString, titre1);
        QFETCH(QString, doublons);
        QFETCH(QString, colonne);
        QFETCH(QString, suffixe);
        QFETCH(QString, aligne);
        Demarrer(TroisModes(), langue);
        OuvrirOptions();
        QCOMPARE(Options().LbTitre->text(), QString("OPTIONS"));
        QCOMPARE(Options().LbTitre1->text(), titre1);
        QCOMPARE(Options().RbSortLignesDoublons->text(), doublons);
        QCOMPARE(Options().RbTableauAligne->text(), aligne);
        QCOMPARE(Options().LbColonne[4]->text(), colonne);
        const TFormImagesLib& bibliotheque = programme_->FormImagesLib();
        // The image is looked up under its base name plus the suffix, for example
        // "ImageEnregistrerSousAnglais" in English.
        QVERIFY(test::MemeImage(Options().ImageEnregistrerSous->pixmap(),
                                bibliotheque.Image("ImageEnregistrerSous" + suffixe)));
        QVERIFY(test::MemeImage(Options().ImageClicSupprimer->pixmap(),
                                bibliotheque.Image("ImageClicSupprimer" + suffixe)));
        QCOMPARE(Options().CbRef[2]->count(), 27);
        QCOMPARE(Options().CbRef[2]->itemText(0), QString("NULL"));
        QCOMPARE(Options().CbRef[2]->itemText(26), QString("Z"));
    }

    // Each choice must set the entry kind, the panel, the selectors, the output kind and the row
    // number box from the stored mode.
    void lesChoixSuiventLeModeChoisi() {
        Demarrer(TroisModes());
        OuvrirOptions();
        TFormOptions& o = Options();
        Choisir(1);  // Bravo: reference B + C, changed rows, old row numbers
        QVERIFY(o.RbTableauReference->isChecked());
        QVERIFY(!o.PanelVide->isVisible());
        QCOMPARE(o.CbRef[0]->currentText(), QString("B"));
        QCOMPARE(o.CbRef[1]->currentText(), QString("C"));
        // Bravo stores only Ref1 and Ref2, so its third selector shows "NULL".
        QCOMPARE(o.CbRef[2]->currentText(), QString("NULL"));
        QVERIFY(o.RbSortLignesModifiees->isChecked());
        QVERIFY(o.CbInsereNumLigne->isChecked());

        // Alpha's selectors are not reloaded, so they still show Bravo's B; only the panel over
        // them changes.
        Choisir(0);  // Alpha: row numbers, added rows; the selectors stay as they were
        QVERIFY(o.RbTableauIdentique->isChecked());
        QVERIFY(o.PanelVide->isVisible());
        // PanelVide lies over Panel3, and Panel3 is also disabled, so the hidden selectors cannot
        // be changed.
        QVERIFY(test::Devant(o.PanelVide, o.Panel3));
        QVERIFY(!o.Panel3->isEnabled());
        QCOMPARE(o.CbRef[0]->currentText(), QString("B"));
        QVERIFY(o.RbSortLignesAjoutees->isChecked());
        QVERIFY(!o.CbInsereNumLigne->isChecked());

        // Switching the kind with the radio buttons shows or hides the panel and leaves the
        // selectors as they are.
        o.RbTableauReference->click();
        QVERIFY(!o.PanelVide->isVisible());
        QVERIFY(o.Panel3->isEnabled());
        QCOMPARE(o.CbRef[1]->currentText(), QString("C"));
        o.RbTableauIdentique->click();
        QVERIFY(o.PanelVide->isVisible());
    }

    // An empty store gives the main list one default mode with RefComparaison "-1". Saving it has
    // no stored row to rewrite, so the title dialog opens, with overlay slot 3 up, and one mode
    // named "Mon mode" is stored.
    void enregistrerLeModeParDefautOuvreLeDialogueDeTitre() {
        Demarrer({});
        QCOMPARE(Principale().ModesComparaison.front().RefComparaison, std::string("-1"));
        OuvrirOptions();
        QVERIFY(Options().PanelVide->isVisible());
        Options().RbSortLignesModifiees->setChecked(true);
        dialogues_.titres << "Mon mode";
        Options().ImageEnregistrerClick();
        QCOMPARE(dialogues_.dialoguesTitre, 1);
        QCOMPARE(dialogues_.voiles.front(), QList<int>{3});
        const std::vector<ModeComparaison> stockes = Stockes();
        QCOMPARE(stockes.size(), std::size_t{1});
        QCOMPARE(stockes[0].Intitule, std::string("Mon mode"));
        QCOMPARE(stockes[0].SortieTableau, std::string("Lignes"));
        QCOMPARE(Principale().CbModeCompare->currentText(), QString("Mon mode"));
        // The dialog's list is refreshed too, and its first item is now the new mode.
        QCOMPARE(Options().CbModeCompare->itemText(0), QString("Mon mode"));
        QVERIFY(!Options().isVisible());
    }

    // The typed title is trimmed and kept, and a double quote is stored as an apostrophe.
    // selectionPrincipale is the main list's index afterwards: 3 when the new title sorts last, 0
    // when no stored title equals the typed one, and 1 for a second "Bravo".
    void enregistrerSousSelonLeTitre_data() {
        QTest::addColumn<QString>("tape");
        QTest::addColumn<QStringList>("titresStockes");
        QTest::addColumn<int>("selectionPrincipale");
        QTest::newRow("blanks around")
            << "  \tDelta  " << QStringList{"Alpha", "Bravo", "Charlie", "Delta"} << 3;
        QTest::newRow("apostrophe")
            << "L'écart" << QStringList{"Alpha", "Bravo", "Charlie", "L'écart"} << 3;
        // Stored with an apostrophe in its place: no item equals the typed
        // title, so the main list stays on its first item.
        QTest::newRow("double quote")
            << "Le \"bon\"" << QStringList{"Alpha", "Bravo", "Charlie", "Le 'bon'"} << 0;
        // A second mode of that title; the first of them in list order is
        // selected, whichever it is.
        QTest::newRow("existing title")
            << "Bravo" << QStringList{"Alpha", "Bravo", "Bravo", "Charlie"} << 1;
    }
    // Save as copies Charlie's settings under the typed title; no message may be shown, and the
    // dialog closes.
    void enregistrerSousSelonLeTitre() {
        QFETCH(QString, tape);
        QFETCH(QStringList, titresStockes);
        QFETCH(int, selectionPrincipale);
        Demarrer(TroisModes());
        OuvrirOptions();
        Choisir(2);  // Charlie: reference column A, duplicated references
        dialogues_.titres << tape;
        Options().ImageEnregistrerSousClick();
        QVERIFY(dialogues_.messages.isEmpty());
        const std::vector<ModeComparaison> stockes = Stockes();
        QCOMPARE(Titres(stockes), titresStockes);
        QCOMPARE(Principale().CbModeCompare->currentIndex(), selectionPrincipale);
        QVERIFY(!Options().isVisible());
        int nouveaux = 0;
        for (const ModeComparaison& m : stockes) {
            if (m.Intitule != "Bravo" && m.Intitule != "Alpha" && m.Intitule != "Charlie") {
                ++nouveaux;
                QCOMPARE(m.EntreeTableau, std::string("Reference"));
                QCOMPARE(m.Ref1, std::string("0"));
                QCOMPARE(m.SortieTableau, std::string("Doublons"));
            }
        }
        // With "Bravo" the new row also has that title, so the loop skips it and counts 0; in
        // every other row the count is 1.
        QCOMPARE(nouveaux, tape == "Bravo" ? 0 : 1);
    }

    // Escape on the title dialog cancels it: no title is taken, nothing is stored and the options
    // dialog stays open. The text typed is still in the field the next time the dialog opens.
    void enregistrerSousAnnuleGardeLeDialogueEtLeTexte() {
        Demarrer(TroisModes());
        OuvrirOptions();
        // Taken by reference, so both lambdas work on the same dialog.
        TFormEnregistre& titre = programme_->FormEnregistre();
        repondeur_ = std::make_unique<test::RepondeurModal>([&](QWidget*) {
            titre.EdIntitule->setText("brouillon");
            QTest::keyRelease(titre.EdIntitule, Qt::Key_Escape);
        });
        Options().ImageEnregistrerSousClick();
        QVERIFY(Options().IntituleSaisi.isEmpty());
        QCOMPARE(Stockes().size(), std::size_t{3});
        QVERIFY(Options().isVisible());
        QString texteAuRetour;
        repondeur_ = std::make_unique<test::RepondeurModal>([&](QWidget*) {
            texteAuRetour = titre.EdIntitule->text();
            titre.ImageAnnulerClick();
        });
        Options().ImageEnregistrerSousClick();
        QCOMPARE(texteAuRetour, QString("brouillon"));
    }

    // A title of blanks and a tab is refused with a message under overlay slot 1, and the dialog
    // stays open. Both Return and Enter validate; " Echo " is trimmed to "Echo" and the field is
    // emptied.
    void titreVideRefuseEntreeValide() {
        Demarrer(TroisModes(), "anglais");
        TFormEnregistre& titre = programme_->FormEnregistre();
        // Shown without modality, as in OuvrirOptions, so the responder does not take the dialog
        // itself for a box to answer.
        titre.setModal(false);
        titre.show();
        QCOMPARE(titre.LbTitre->text(), QString("SAVE"));
        QCOMPARE(titre.LbIntit->text(), QString("Title of the comparison :"));
        titre.EdIntitule->setText(" \t ");
        QTest::keyRelease(titre.EdIntitule, Qt::Key_Return);
        QCOMPARE(dialogues_.messages, QStringList{"You must enter the title"});
        QCOMPARE(dialogues_.voiles.front(), QList<int>{1});
        QVERIFY(titre.isVisible());
        QVERIFY(Options().IntituleSaisi.isEmpty());
        titre.EdIntitule->setText(" Echo ");
        QTest::keyRelease(titre.EdIntitule, Qt::Key_Enter);
        QCOMPARE(Options().IntituleSaisi, QString("Echo"));
        QVERIFY(!titre.isVisible());
        QVERIFY(titre.EdIntitule->text().isEmpty());
    }

    // The reference kind with no column chosen is refused by both save and save as, before any
    // title dialog opens; the stored Bravo still equals the main list's.
    void referenceSansColonneRefusee() {
        Demarrer(TroisModes());
        OuvrirOptions();
        Choisir(1);
        // Index 0 is "NULL" in every selector.
        for (ListeDessinee* selecteur : Options().CbRef) {
            selecteur->setCurrentIndex(0);
        }
        Options().ImageEnregistrerClick();
        Options().ImageEnregistrerSousClick();
        const QString attendu("Vous devez sélectionner une colonne de référence.");
        QCOMPARE(dialogues_.messages, QStringList({attendu, attendu}));
        QCOMPARE(dialogues_.dialoguesTitre, 0);
        QVERIFY(Options().isVisible());
        QCOMPARE(Stockes()[1], Principale().ModesComparaison[1]);
    }

    // Only the fourth selector is on D. It is index 4 because "NULL" takes index 0, and it is
    // stored as "3", counting from A as 0; the other references are stored as "NULL".
    void enregistrerReecritLeModeDuDialogue() {
        Demarrer(TroisModes());
        OuvrirOptions();
        TFormOptions& o = Options();
        // Reference kind with only the fourth selector on D.
        Choisir(2);
        o.CbRef[0]->setCurrentIndex(0);
        o.CbRef[3]->setCurrentIndex(4);
        o.RbSortLignesInchangees->setChecked(true);
        o.ImageEnregistrerClick();
        QVERIFY(!o.isVisible());
        std::vector<ModeComparaison> stockes = Stockes();
        QCOMPARE(stockes[2].Intitule, std::string("Charlie"));
        QCOMPARE(stockes[2].EntreeTableau, std::string("Reference"));
        for (const std::string* ref :
             {&stockes[2].Ref1, &stockes[2].Ref2, &stockes[2].Ref3, &stockes[2].Ref5}) {
            QCOMPARE(*ref, std::string("NULL"));
        }
        QCOMPARE(stockes[2].Ref4, std::string("3"));
        QCOMPARE(stockes[2].SortieTableau, std::string("Inchangees"));
        QCOMPARE(Principale().CbModeCompare->currentIndex(), 2);
        QCOMPARE(Principale().ModesComparaison[2], stockes[2]);
    }

    // With the identical kind the hidden selectors are stored anyway: Bravo keeps "1" and "2". The
    // unchecked box is stored as AncienNumLigne "Non".
    void selecteursCachesStockesAvecLeModeParNumeros() {
        Demarrer(TroisModes());
        OuvrirOptions();
        TFormOptions& o = Options();
        Choisir(1);  // Bravo shows B and C
        o.RbTableauIdentique->click();
        o.CbInsereNumLigne->setChecked(false);
        o.ImageEnregistrerClick();
        const ModeComparaison bravo = Stockes()[1];
        QCOMPARE(bravo.EntreeTableau, std::string("Identique"));
        QCOMPARE(bravo.Ref1, std::string("1"));
        QCOMPARE(bravo.Ref2, std::string("2"));
        QCOMPARE(bravo.Ref3, std::string("NULL"));
        QCOMPARE(bravo.AncienNumLigne, std::string("Non"));
        QCOMPARE(Principale().CbModeCompare->currentIndex(), 1);
    }

    // An aligned mode is stored as the "Identique" entry kind plus the AlignerLignes option. On
    // reading back, the flag selects the aligned radio button, and choosing plain identical clears
    // it.
    void alignementStockeCommeIdentiqueAvecLeDrapeau() {
        Demarrer(TroisModes());
        OuvrirOptions();
        TFormOptions& o = Options();
        Choisir(1);  // Bravo: reference B + C
        o.RbTableauAligne->click();
        QVERIFY(o.PanelVide->isVisible());
        QVERIFY(!o.RbTableauReference->isChecked());
        o.ImageEnregistrerClick();
        ModeComparaison bravo = Stockes()[1];
        QCOMPARE(bravo.EntreeTableau, std::string("Identique"));
        QVERIFY(bravo.Options.AlignerLignes);
        QCOMPARE(Principale().ModesComparaison[1], bravo);

        // Shown again: the third choice; by position clears the flag.
        OuvrirOptions();
        Choisir(1);
        QVERIFY(o.RbTableauAligne->isChecked());
        QVERIFY(!o.RbTableauIdentique->isChecked());
        o.RbTableauIdentique->click();
        o.ImageEnregistrerClick();
        bravo = Stockes()[1];
        QCOMPARE(bravo.EntreeTableau, std::string("Identique"));
        QVERIFY(!bravo.Options.AlignerLignes);
    }

    void supprimer() {
        // Bravo and Alpha load sorted as Alpha, Bravo, so index 1 is Bravo.
        Demarrer({TroisModes()[0], TroisModes()[1]});
        OuvrirOptions();
        Choisir(1);  // Bravo
        // One answer per delete: "escape" and "non" both keep the mode, and "oui" deletes it.
        dialogues_.reponses << "escape"
                            << "non"
                            << "oui";
        Options().ImageSupprimerClick();
        Options().ImageSupprimerClick();
        QCOMPARE(Titres(Stockes()), QStringList({"Alpha", "Bravo"}));
        Options().ImageSupprimerClick();
        const QString question("Etes vous sûr de vouloir supprimer ce mode de comparaison ?");
        QCOMPARE(dialogues_.questions, QStringList({question, question, question}));
        QCOMPARE(Titres(Stockes()), QStringList{"Alpha"});
        QVERIFY(Options().isVisible());
        QCOMPARE(Options().CbModeCompare->count(), 1);
        QCOMPARE(Options().CbModeCompare->currentIndex(), 0);
        // After the delete the dialog shows Alpha, the only mode left, with its added rows.
        QVERIFY(Options().RbSortLignesAjoutees->isChecked());
        QCOMPARE(Principale().CbModeCompare->currentText(), QString("Alpha"));

        // The last mode stays.
        Options().ImageSupprimerClick();
        // Deleting the last mode is refused before any question is asked, so the count of
        // questions stays at 3; the refusal shows under overlay slot 1.
        QCOMPARE(dialogues_.questions.size(), 3);
        QCOMPARE(dialogues_.messages,
                 QStringList{"Vous ne pouvez pas supprimer tous les modes de comparaison."});
        QCOMPARE(dialogues_.voiles.back(), QList<int>{1});
        QCOMPARE(Titres(Stockes()), QStringList{"Alpha"});
    }

    // The main list is moved to 2 directly, and the connection is then cut. The save throws out of
    // the click, and neither list's selection may move, nor may the dialog close.
    void instructionEnEchecLaisseLeDialogueOuvert() {
        Demarrer(TroisModes());
        OuvrirOptions();
        Choisir(1);
        Options().RbSortTableauComplet->setChecked(true);
        Principale().CbModeCompare->setCurrentIndex(2);
        programme_->DataModule1().ADOConnection1.SetConnected(false);
        bool echec = false;
        try {
            Options().ImageEnregistrerClick();
        } catch (const std::exception&) {
            echec = true;
        }
        QVERIFY(echec);
        QVERIFY(Options().isVisible());
        QCOMPARE(Principale().CbModeCompare->currentIndex(), 2);
        QCOMPARE(Options().CbModeCompare->currentIndex(), 1);
    }

    // A store that cannot be written, from the start or made so while the
    // dialog is open, in each way it can happen: its modes load and are
    // chosen; save, save as and delete are refused before anything is asked
    // or written, with the message naming the store and the reason, in the
    // language. A store unwritable from the start says so once when the
    // dialog opens.
    void baseEnLectureSeule_data() {
        // The way is kept as an int in the data column and cast back to
        // StoreNonModifiable::Maniere in the test.
        QTest::addColumn<QByteArray>("langue");
        QTest::addColumn<int>("maniere");
        QTest::addColumn<bool>("desLeDepart");
        QTest::addColumn<QString>("raison");
        using M = test::StoreNonModifiable::Maniere;
        const QString droitsFr = QString::fromUtf8(
            "Raison : vous n'avez pas le droit d'écrire ce fichier (permissions).");
        const QString immuableFr = QString::fromUtf8(
            "Raison : le fichier est marqué non modifiable (immuable) ; personne ne peut le "
            "changer.");
        const QString montageEn = "Reason: the disk or folder holding it is mounted read-only.";
        QTest::newRow("permissions, from the start")
            << QByteArray("francais") << int(M::Permissions) << true << droitsFr;
        QTest::newRow("permissions, while open")
            << QByteArray("francais") << int(M::Permissions) << false << droitsFr;
        QTest::newRow("immutable, from the start")
            << QByteArray("francais") << int(M::Immuable) << true << immuableFr;
        QTest::newRow("immutable, while open")
            << QByteArray("francais") << int(M::Immuable) << false << immuableFr;
        QTest::newRow("read-only mount, from the start")
            << QByteArray("anglais") << int(M::Montage) << true << montageEn;
        QTest::newRow("read-only mount, while open")
            << QByteArray("anglais") << int(M::Montage) << false << montageEn;
    }
    // The store is locked either before the Programme is built or after the dialog has opened, so
    // both the message shown on opening and the refusals that come later are checked.
    void baseEnLectureSeule() {
        QFETCH(QByteArray, langue);
        QFETCH(int, maniere);
        QFETCH(bool, desLeDepart);
        QFETCH(QString, raison);
        dossier_ = std::make_unique<test::DossierProgramme>(false);
        const std::filesystem::path base = dossier_->chemin() / "Comp.qnr";
        CreerBaseModes(base, TroisModes());
        dossier_->EcrireParamIni("[Parametrage]\nLangue=" + langue + "\n");
        // Holds the lock while it lives; it is reset before the store is read back at the end.
        std::unique_ptr<test::StoreNonModifiable> verrou;
        auto rendreNonModifiable = [&] {
            verrou = std::make_unique<test::StoreNonModifiable>(
                base, static_cast<test::StoreNonModifiable::Maniere>(maniere));
        };
        if (desLeDepart) {
            rendreNonModifiable();
        }
        // When the lock cannot be made, as the QSKIP text says of the immutable mark, the test is
        // skipped rather than failed.
        if (verrou && !verrou->Pret()) {
            QSKIP("the immutable mark needs root on a file system that has it");
        }
        programme_ = std::make_unique<Programme>();
        Principale().LangueCourante = QString::fromUtf8(langue);
        Principale().ChargerModesComparaison();
        QCOMPARE(Principale().CbModeCompare->count(), 3);
        dialogues_ = Dialogues{};
        repondeur_ = std::make_unique<test::RepondeurModal>([this](QWidget* m) { dialogues_(m); });

        // Made of the sentence in the chosen language, CRLF, the store's path, CRLF and the
        // reason: the same text for the opening message and for every refusal.
        const QString attendu =
            (langue == "anglais"
                 ? QString("The mode store is read-only: modes can be used but not saved or "
                           "deleted.\r\n%1\r\n")
                 : QString::fromUtf8("La base des modes est en lecture seule : les modes ne "
                                     "peuvent être ni enregistrés ni supprimés.\r\n%1\r\n"))
                .arg(QString::fromStdString(base.string())) +
            raison;
        OuvrirOptions();
        if (desLeDepart) {
            // Polls, since the message may come only after the dialog is shown.
            QTRY_COMPARE(dialogues_.messages, QStringList{attendu});
            // The save button's tooltip carries the same text, as TexteAffiche gives it.
            QCOMPARE(Options().ImageEnregistrer->toolTip(), TexteAffiche(attendu));
            // Shown again, the dialog does not repeat the message.
            Options().hide();
            OuvrirOptions();
            // The 50 ms wait gives a delayed message time to come before the count is checked.
            QTest::qWait(50);
            QCOMPARE(dialogues_.messages.size(), 1);
        } else {
            // The 50 ms wait lets any message that would come after opening arrive, to prove that
            // none comes while the store is still writable.
            QTest::qWait(50);
            QCOMPARE(dialogues_.messages, QStringList{});
            rendreNonModifiable();
            if (!verrou->Pret()) {
                QSKIP("the immutable mark needs root on a file system that has it");
            }
        }
        // Cleared, so that the next comparison counts only the three refusals.
        dialogues_.messages.clear();

        // The modes can still be chosen and shown.
        Choisir(1);
        QVERIFY(Options().RbTableauReference->isChecked());
        Options().RbSortTableauComplet->setChecked(true);
        dialogues_.titres << "Nouveau";
        Options().ImageEnregistrerClick();
        Options().ImageEnregistrerSousClick();
        Options().ImageSupprimerClick();
        // Save, save as and delete are each refused with the same text, before any title dialog or
        // question.
        QCOMPARE(dialogues_.messages, QStringList({attendu, attendu, attendu}));
        QCOMPARE(dialogues_.dialoguesTitre, 0);
        QCOMPARE(dialogues_.questions, QStringList{});
        QVERIFY(Options().isVisible());
        verrou.reset();
        const std::vector<ModeComparaison> stockes = Stockes();
        QCOMPARE(Titres(stockes), QStringList({"Alpha", "Bravo", "Charlie"}));
        // Bravo keeps "Lignes": the full-table choice made in the dialog was never written.
        QCOMPARE(stockes[1].SortieTableau, std::string("Lignes"));
    }

    // Escape acts on key release only, and closing this way leaves Bravo's stored output
    // unchanged.
    void echapSurLeDialogueAnnule() {
        Demarrer(TroisModes());
        OuvrirOptions();
        Choisir(1);
        Options().RbSortTableauComplet->setChecked(true);
        QTest::keyPress(&Options(), Qt::Key_Escape);
        QVERIFY(Options().isVisible());
        QTest::keyRelease(&Options(), Qt::Key_Escape);
        QVERIFY(!Options().isVisible());
        QCOMPARE(Stockes()[1].SortieTableau, std::string("Lignes"));
    }
};

// Builds the Qt application and runs each private slot, between initTestCase and cleanup.
QTEST_MAIN(OptionsTest)
#include "OptionsTest.moc"
