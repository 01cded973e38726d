// The comparison options in the windows: edited from the options dialog,
// saved with the mode and named in its description; the final-table
// window's summary, duplicate-key list and refusal of bad options.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QtTest>

#include "../app/OutilsFenetres.h"
#include "app/Fenetres.h"
#include "app/Programme.h"
#include "app/TFormGrisTransparent.h"
#include "app/TFormShowMessageInterne.h"
#include "compare/TFormClesEnDouble.h"
#include "compare/TFormTableauFinal.h"
#include "import/TFormMain.h"
#include "modes/CreationBaseModes.h"
#include "modes/MagasinModes.h"
#include "modes/TDataModule1.h"
#include "modes/TFormOptions.h"
#include "modes/TFormOptionsComparaison.h"

using namespace velmora;

namespace {

// Builds a Table with as many columns as the longest row and as many rows as given, with at least
// one of each. Shorter rows leave their remaining cells unset. For example {{"k","v"},{"A"}} gives
// 2 columns and 2 rows, and cell (1,1) is not set. setCell takes the column first, then the row.
Table Grille(const std::vector<std::vector<std::string>>& lignes) {
    std::size_t colonnes = 1;
    for (const auto& l : lignes) {
        colonnes = std::max(colonnes, l.size());
    }
    Table t(static_cast<int>(colonnes), std::max(1, static_cast<int>(lignes.size())));
    for (std::size_t r = 0; r < lignes.size(); ++r) {
        for (std::size_t c = 0; c < lignes[r].size(); ++c) {
            t.setCell(static_cast<int>(c), static_cast<int>(r), lignes[r][c]);
        }
    }
    return t;
}

// How long a window may take to get there on a loaded machine.
constexpr int kAttente = 30000;

// A mode that pairs rows by a reference column and outputs lines. The tests pass "0", which the
// refusal message in optionsRefuseesAvantTouteComparaison names as column A.
ModeComparaison ParCle(const std::string& ref1) {
    ModeComparaison m;
    m.EntreeTableau = "Reference";
    m.Ref1 = ref1;
    m.SortieTableau = "Lignes";
    return m;
}

}  // namespace

// Each test calls Demarrer itself, with its language, to build the folder, the mode base and the
// program. cleanup takes them down in reverse, the modal responder first.
class OptionsComparaisonFenetresTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::DossierProgramme> dossier_;
    std::unique_ptr<Programme> programme_;
    // Answers each modal window as it opens. Repondre replaces it, so only the latest handler is
    // active.
    std::unique_ptr<test::RepondeurModal> repondeur_;
    // Texts of the message boxes closed by the responder, in the order they were seen.
    QStringList messages_;

    // The mode base and Param.ini are written before Programme is built, so the program finds them
    // when it starts. Comp.qnr holds two modes: Alpha with default values at index 0, and Bravo,
    // paired by key, at index 1. LangueCourante is set before the modes are loaded.
    void Demarrer(const QByteArray& langue) {
        dossier_ = std::make_unique<test::DossierProgramme>(false);
        CreerBaseModes(dossier_->chemin() / "Comp.qnr",
                       {{"Alpha", ModeComparaison{}}, {"Bravo", ParCle("0")}});
        dossier_->EcrireParamIni("[Parametrage]\nLangue=" + langue + "\n");
        programme_ = std::make_unique<Programme>();
        Principale().LangueCourante = QString::fromUtf8(langue);
        Principale().ChargerModesComparaison();
        messages_.clear();
    }
    // Message boxes are read and closed; anything else goes to `autre`.
    void Repondre(std::function<void(QWidget*)> autre) {
        // autre is captured by value, because the parameter goes away when Repondre returns while
        // the handler lives on.
        repondeur_ = std::make_unique<test::RepondeurModal>([this, autre](QWidget* modal) {
            if (auto* message = qobject_cast<TFormShowMessageInterne*>(modal)) {
                messages_ << message->LbAlert->text();
                // Closing the box lets the call that raised it return.
                message->ImageFermerClick();
            } else {
                autre(modal);
            }
        });
    }
    TFormMain& Principale() { return programme_->FormMain(); }
    TFormOptions& Options() { return programme_->FormOptions(); }
    void OuvrirOptionsSur(int item) {
        // Made non-modal so that show returns and the test keeps control. The change handler is
        // then called directly after the index is set.
        Options().setModal(false);
        Options().show();
        Options().CbModeCompare->setCurrentIndex(item);
        Options().CbModeCompareChange();
    }
    // The names of the controls the focus goes through, Tab after Tab, from
    // `depart` until it comes back there (40 at most).
    static QStringList ParcoursTab(QWidget* fenetre, QWidget* depart) {
        // When the window never becomes active, a single marker entry is returned, so the QCOMPARE
        // fails with readable output instead of recording a wrong path.
        fenetre->activateWindow();
        if (!QTest::qWaitForWindowActive(fenetre)) {
            return {"(window not active)"};
        }
        depart->setFocus(Qt::TabFocusReason);
        QStringList vus{depart->objectName()};
        for (int pas = 0; pas < 40; ++pas) {
            // Each Tab goes to whichever widget holds the focus now. The loop stops when the focus
            // is back on depart, so depart appears only at the head. A null focus is recorded as
            // "(none)", and the limit of 40 ends a path that never returns.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const QWidget* focus = QApplication::focusWidget();
            if (focus == depart) {
                break;
            }
            vus << (focus != nullptr ? focus->objectName() : QString("(none)"));
        }
        return vus;
    }

private slots:
    void initTestCase() {
        // Any error shown by the program fails the running test; this is set once for the whole
        // test case.
        DefinirAfficheurErreur([](const QString& texte) { QFAIL(qPrintable(texte)); });
    }
    void cleanup() {
        // The responder goes first, so it cannot act on windows the program is about to destroy.
        repondeur_.reset();
        programme_.reset();
        dossier_.reset();
    }

    void optionsEditeesEnregistreesEtDecrites_data() {
        QTest::addColumn<QByteArray>("langue");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("casse");
        QTest::addColumn<QStringList>("description");
        QTest::addColumn<QString>("toleranceAffichee");
        // The tolerance is typed as " 0,05 " and stored as "0.05"; on reopening, the field shows
        // it with the decimal mark of the language.
        QTest::newRow("francais") << QByteArray("francais") << "OPTIONS DE COMPARAISON"
                                  << "Ignorer les majuscules et minuscules"
                                  << QStringList{"Options de comparaison :",
                                                 "Colonnes associées par leur en-tête (1re ligne)",
                                                 "Majuscules et minuscules ignorées",
                                                 "Tolérance sur les nombres : 0,05"}
                                  << "0,05";
        QTest::newRow("anglais") << QByteArray("anglais") << "COMPARISON OPTIONS"
                                 << "Ignore letter case"
                                 << QStringList{"Comparison options :",
                                                "Columns matched by header (first row)",
                                                "Letter case ignored",
                                                "Tolerance on numbers : 0.05"}
                                 << "0.05";
    }
    void optionsEditeesEnregistreesEtDecrites() {
        QFETCH(QByteArray, langue);
        QFETCH(QString, titre);
        QFETCH(QString, casse);
        QFETCH(QStringList, description);
        QFETCH(QString, toleranceAffichee);
        Demarrer(langue);
        // Item 1 is Bravo, the mode paired by key.
        OuvrirOptionsSur(1);
        QList<int> voiles;
        QString titreVu, casseVue;
        // Runs when ImagePlusOptionsClick opens the small dialog modally. It checks the defaults:
        // columns not matched by header, and the tolerance field disabled until its box is
        // checked. Then it sets three options and validates.
        Repondre([&](QWidget* modal) {
            auto* dialogue = qobject_cast<TFormOptionsComparaison*>(modal);
            QVERIFY(dialogue != nullptr);
            voiles = test::VoilesAffiches();
            titreVu = dialogue->LbTitre->text();
            casseVue = dialogue->CbIgnorerCasse->text();
            QVERIFY(!dialogue->CbColonnesParEnTete->isChecked());
            QVERIFY(!dialogue->EdTolerance->isEnabled());
            dialogue->CbColonnesParEnTete->setChecked(true);
            dialogue->CbIgnorerCasse->setChecked(true);
            dialogue->CbTolerance->setChecked(true);
            dialogue->EdTolerance->setText(" 0,05 ");
            dialogue->ImageValiderClick();
        });
        Options().ImagePlusOptionsClick();
        QCOMPARE(titreVu, titre);
        QCOMPARE(casseVue, casse);
        // Veil 3 is up while the small dialog is open, and it is polled until it is gone after the
        // dialog closes.
        QVERIFY(voiles.contains(3));
        QTRY_COMPARE_WITH_TIMEOUT(FenetresProgramme().FormGrisTransparent->Voile(3), nullptr,
                                  kAttente);

        Options().ImageEnregistrerClick();
        // The saved modes are read back from DataModule1. Only Bravo, at index 1, carries the
        // options; Alpha is unchanged.
        const std::vector<ModeComparaison> stockes = ChargerModes(programme_->DataModule1());
        OptionsComparaison attendu;
        attendu.ColonnesParEnTete = true;
        attendu.IgnorerCasse = true;
        attendu.Tolerance = "0.05";
        // The equality result is compared with true, which needs only operator== on
        // OptionsComparaison.
        QCOMPARE(stockes.at(1).Options == attendu, true);
        QCOMPARE(stockes.at(0).Options == OptionsComparaison{}, true);

        // After saving, the main window selects the saved mode, and each line of the description
        // is in its tooltip.
        QCOMPARE(Principale().CbModeCompare->currentIndex(), 1);
        const QString aide = Principale().LbDetailComparaison->toolTip();
        for (const QString& ligne : description) {
            QVERIFY2(aide.contains(ligne), qPrintable(aide));
        }
        // The mode without options says nothing of them.
        Principale().CbModeCompare->setCurrentIndex(0);
        Principale().CbModeCompareChange();
        QVERIFY(!Principale().LbDetailComparaison->toolTip().contains(description[0]));

        // Reopened, the dialog shows the stored options.
        OuvrirOptionsSur(1);
        bool coche = false;
        QString tolerance;
        Repondre([&](QWidget* modal) {
            auto* dialogue = qobject_cast<TFormOptionsComparaison*>(modal);
            coche = dialogue->CbColonnesParEnTete->isChecked();
            tolerance = dialogue->EdTolerance->text();
            // Escape released on a check box inside the small dialog must end that dialog without
            // validating, or ImagePlusOptionsClick would not return.
            QTest::keyRelease(dialogue->CbIgnorerCasse, Qt::Key_Escape);
        });
        Options().ImagePlusOptionsClick();
        QVERIFY(coche);
        // Stored with ".", shown with the mark of the language.
        QCOMPARE(tolerance, toleranceAffichee);
        QVERIFY(Options().isVisible());  // Escape closed only the small dialog
    }

    void toleranceInvalideRefuseeEtAnnulerNeChangeRien() {
        Demarrer("francais");
        // Every modal, and so every message box raised below, is closed; its text still lands in
        // messages_ through Repondre.
        Repondre([](QWidget* modal) { modal->close(); });
        OptionsComparaison depart;
        depart.IgnorerCasse = true;
        // Shown without modality: the message box it raises is answered.
        TFormOptionsComparaison dialogue(depart, false);
        dialogue.setModal(false);
        dialogue.show();
        dialogue.CbIgnorerBlancs->setChecked(true);
        dialogue.CbTolerance->setChecked(true);
        // Letters, a negative value, an empty field and the exponent form are all refused with the
        // same message. The dialog stays open, and Options stays at depart although IgnorerBlancs
        // was checked, because Options changes only when validation succeeds.
        for (const char* faux : {"abc", "-1", "", "1e3"}) {
            messages_.clear();
            dialogue.EdTolerance->setText(faux);
            dialogue.ImageValiderClick();
            QCOMPARE(messages_, QStringList{"La tolérance doit être un nombre positif ou nul."});
            QVERIFY(dialogue.isVisible());
            QCOMPARE(dialogue.Options == depart, true);
        }
        // Cancelling gives Rejected and still leaves Options as it was.
        dialogue.ImageAnnulerClick();
        QCOMPARE(dialogue.result(), int(QDialog::Rejected));
        QCOMPARE(dialogue.Options == depart, true);

        // Cancelled from the options dialog: its choices stay as they were.
        OuvrirOptionsSur(1);
        // A change made in the small dialog and then cancelled reaches neither the options
        // dialog's choice nor the values it would save.
        Repondre([](QWidget* modal) {
            auto* petit = qobject_cast<TFormOptionsComparaison*>(modal);
            QVERIFY(petit != nullptr);
            petit->CbIgnorerBlancs->setChecked(true);
            petit->ImageAnnulerClick();
        });
        Options().ImagePlusOptionsClick();
        QCOMPARE(Options().OptionsChoisies == OptionsComparaison{}, true);
        QCOMPARE(Options().ValeursChoix().Options == OptionsComparaison{}, true);
    }

    // Enter on a bad tolerance opens the message while the key is down; the
    // key's release must leave the message up until it is read.
    void entreeSurValeurInvalideLaisseLeMessage() {
        // Enter acts on its press in the tolerance field, so the message box opens modally inside
        // keyPress. The handler then checks what the following release does.
        Demarrer("francais");
        TFormOptionsComparaison dialogue(OptionsComparaison{}, false);
        dialogue.setModal(false);
        dialogue.show();
        dialogue.CbTolerance->setChecked(true);
        dialogue.EdTolerance->setText("abc");
        dialogue.EdTolerance->setFocus();
        bool resteApresRelache = false;
        QString texte;
        repondeur_ = std::make_unique<test::RepondeurModal>([&](QWidget* modal) {
            auto* message = qobject_cast<TFormShowMessageInterne*>(modal);
            QVERIFY(message != nullptr);
            texte = message->LbAlert->text();
            // This release comes from a press made outside the box, so the box must stay up.
            QTest::keyRelease(message, Qt::Key_Return);
            resteApresRelache = message->isVisible();
            // A whole press made in the box closes it.
            QTest::keyClick(message, Qt::Key_Return);
        });
        QTest::keyPress(dialogue.EdTolerance, Qt::Key_Return);
        QCOMPARE(texte, QString("La tolérance doit être un nombre positif ou nul."));
        QVERIFY(resteApresRelache);
        // The whole click inside the box closed it, and the small dialog is still open behind it.
        QVERIFY(!FenetresProgramme().FormShowMessageInterne->isVisible());
        QVERIFY(dialogue.isVisible());
    }

    // What can be typed in the tolerance box: a non-negative decimal with
    // either mark, nothing else.
    void toleranceSaisie_data() {
        QTest::addColumn<QString>("frappe");
        QTest::addColumn<QString>("texte");
        // Characters that cannot belong to a non-negative decimal are dropped as they are typed:
        // "1X,F5E" keeps 1, the comma and 5, giving "1,5"; "1e3" gives "13"; in "1,2.3" the second
        // mark is dropped, giving "1,23".
        QTest::newRow("comma") << "0,01"
                               << "0,01";
        QTest::newRow("point") << "0.01"
                               << "0.01";
        QTest::newRow("letters") << "XFE"
                                 << "";
        QTest::newRow("letters among digits") << "1X,F5E"
                                              << "1,5";
        QTest::newRow("minus sign") << "-2"
                                    << "2";
        QTest::newRow("exponent") << "1e3"
                                  << "13";
        QTest::newRow("second mark") << "1,2.3"
                                     << "1,23";
        QTest::newRow("blank") << " 7"
                               << "7";
    }
    void toleranceSaisie() {
        QFETCH(QString, frappe);
        QFETCH(QString, texte);
        Demarrer("francais");
        OptionsComparaison depart;
        depart.Tolerance = "0.5";
        TFormOptionsComparaison dialogue(depart, false);
        dialogue.setModal(false);
        dialogue.show();
        // Stored as "0.5", shown as "0,5" in French.
        QCOMPARE(dialogue.EdTolerance->text(), QString("0,5"));
        dialogue.EdTolerance->clear();
        QTest::keyClicks(dialogue.EdTolerance, frappe);
        QCOMPARE(dialogue.EdTolerance->text(), texte);
        // An empty field would be refused like an invalid tolerance, so only non-empty texts are
        // validated. The stored value takes a point: "1,5" becomes "1.5".
        if (!texte.isEmpty()) {
            dialogue.ImageValiderClick();
            QCOMPARE(dialogue.result(), int(QDialog::Accepted));
            QCOMPARE(QString::fromStdString(dialogue.Options.Tolerance),
                     QString(texte).replace(',', '.'));
        }
    }

    void resumeEtClesEnDouble_data() {
        QTest::addColumn<QByteArray>("langue");
        QTest::addColumn<QString>("resume");
        QTest::addColumn<QString>("doublons");
        QTest::addColumn<QStringList>("lignes");
        QTest::newRow("francais") << QByteArray("francais")
                                  << "Lignes : 2 ajoutées, 1 modifiée, 2 effacées, 2 inchangées\n"
                                     "Cellules : 4 ajoutées, 1 modifiée, 4 effacées"
                                  << "2 clés en double"
                                  << QStringList{"Tableau 1 — « B » : lignes 3, 4",
                                                 "Tableau 2 — « C » : lignes 4, 5"};
        QTest::newRow("anglais") << QByteArray("anglais")
                                 << "Rows: 2 added, 1 modified, 2 erased, 2 unchanged\n"
                                    "Cells: 4 added, 1 modified, 4 erased"
                                 << "2 duplicate keys"
                                 << QStringList{"Table 1 — 'B': rows 3, 4",
                                                "Table 2 — 'C': rows 4, 5"};
    }
    void resumeEtClesEnDouble() {
        QFETCH(QByteArray, langue);
        QFETCH(QString, resume);
        QFETCH(QString, doublons);
        QFETCH(QStringList, lignes);
        Demarrer(langue);
        // Key column 0, case ignored, tolerance "0". The two unchanged rows can only be the header
        // (k/K and v/V match once case is ignored) and A (1 against 1.0). B/b repeat a key in
        // table 1, and C/c repeat one in table 2. Each side's 5 rows split into 2 unchanged, 1
        // modified and 2 found on that side only; the 2 added and 2 erased rows carry 2 cells
        // each, giving 4 cells each way.
        const Table t1 = Grille({{"k", "v"}, {"A", "1"}, {"B", "x"}, {"b", "2"}, {"D", "4"}});
        const Table t2 = Grille({{"K", "V"}, {"a", "1.0"}, {"B", "3"}, {"C", "5"}, {"c", "5"}});
        ModeComparaison mode = ParCle("0");
        mode.Options.IgnorerCasse = true;
        mode.Options.Tolerance = "0";
        TFormTableauFinal fenetre(t1, t2, 0, mode);
        fenetre.AfficheSupprime = true;
        // DureeNotice 0 is set before show in every test of the final-table window.
        fenetre.DureeNotice = 0;
        fenetre.show();
        QTRY_VERIFY_WITH_TIMEOUT(fenetre.EtatComparaison() == TFormTableauFinal::Etat::Terminee,
                                 kAttente);
        QCOMPARE(fenetre.LbResume->text(), resume);
        QVERIFY(fenetre.LbResume->isVisible());
        // The bar keeps a strip below the summary, for the export.
        QVERIFY(fenetre.ProgressBar->isVisible());
        QVERIFY(fenetre.ProgressBar->geometry().top() > fenetre.LbResume->geometry().top());
        QVERIFY(fenetre.LbClesEnDouble->isVisible());
        QVERIFY(fenetre.LbClesEnDouble->text().contains(doublons));
        // The filter "Lignes" ran after the counts: the modified, added and
        // erased rows stay.
        QCOMPARE(fenetre.Tableau().rowCount(), 5);

        QStringList vues;
        QList<int> voiles;
        // Row numbers count from 1 and include the header: B and b sit at indexes 2 and 3 of table
        // 1, shown as rows 3 and 4. The key is shown as it is written in the first of its rows.
        Repondre([&](QWidget* modal) {
            auto* liste = qobject_cast<TFormClesEnDouble*>(modal);
            QVERIFY(liste != nullptr);
            voiles = test::VoilesAffiches();
            for (int i = 0; i < liste->ListeCles->count(); ++i) {
                vues << liste->ListeCles->item(i)->text();
            }
            QTest::mouseClick(liste->ImageFermer, Qt::LeftButton);
        });
        fenetre.LbClesEnDoubleClick();
        QCOMPARE(vues, lignes);
        // The list opens over veil 3, like the options dialog.
        QVERIFY(voiles.contains(3));
    }

    void sansDoublonPasDEtiquette() {
        Demarrer("francais");
        const Table t = Grille({{"k", "v"}, {"A", "1"}});
        // Identical tables give no duplicate label under both the default mode and the keyed mode.
        // French uses the singular form for zero counts, and the header and A are the 2 unchanged
        // rows.
        for (const ModeComparaison& mode : {ModeComparaison{}, ParCle("0")}) {
            TFormTableauFinal fenetre(t, t, 0, mode);
            fenetre.DureeNotice = 0;
            fenetre.show();
            QTRY_VERIFY_WITH_TIMEOUT(fenetre.EtatComparaison() == TFormTableauFinal::Etat::Terminee,
                                     kAttente);
            QVERIFY(fenetre.LbClesEnDouble->isHidden());
            QCOMPARE(fenetre.LbResume->text(),
                     QString("Lignes : 0 ajoutée, 0 modifiée, 0 effacée, 2 inchangées\n"
                             "Cellules : 0 ajoutée, 0 modifiée, 0 effacée"));
        }
    }

    void optionsRefuseesAvantTouteComparaison_data() {
        QTest::addColumn<QByteArray>("langue");
        QTest::addColumn<QString>("message");
        QTest::newRow("francais") << QByteArray("francais")
                                  << "Associer les colonnes par leur en-tête :\r\nla colonne de "
                                     "référence A (en-tête « k ») du tableau 1 n'a pas de colonne "
                                     "de même en-tête dans le tableau 2.";
        QTest::newRow("anglais") << QByteArray("anglais")
                                 << "Match columns by header:\r\nthe reference column A (header "
                                    "'k') of table 1 has no column of that header in table 2.";
    }
    void optionsRefuseesAvantTouteComparaison() {
        QFETCH(QByteArray, langue);
        QFETCH(QString, message);
        Demarrer(langue);
        // The refusal message is closed as soon as it opens.
        Repondre([](QWidget* modal) { modal->close(); });
        const Table t1 = Grille({{"k", "v"}, {"A", "1"}});
        // With columns matched by header, reference column 0 of table 1, headed k, has no match in
        // table 2, where the header is cle.
        const Table t2 = Grille({{"cle", "v"}, {"A", "1"}});
        ModeComparaison mode = ParCle("0");
        mode.Options.ColonnesParEnTete = true;
        TFormTableauFinal fenetre(t1, t2, 0, mode);
        fenetre.DureeNotice = 0;
        fenetre.setModal(false);
        fenetre.show();
        // The message arrives after show, so it is polled for. The window then reports Echouee,
        // with no rows and the summary hidden.
        QTRY_COMPARE_WITH_TIMEOUT(messages_, QStringList{message}, kAttente);
        QVERIFY(fenetre.EtatComparaison() == TFormTableauFinal::Etat::Echouee);
        QCOMPARE(fenetre.Tableau().rowCount(), 0);
        QVERIFY(fenetre.LbResume->isHidden());
        // No table: the window says so and saves nothing, whichever way.
        QCOMPARE(fenetre.LbTitre->text(),
                 langue == "anglais"
                     ? QString("Comparison failed: no table to save.")
                     : QString::fromUtf8("Comparaison impossible : aucun tableau à enregistrer."));
        QVERIFY(!fenetre.ImageEnregistrer->isEnabled());
        QVERIFY(!fenetre.ImageEnregistrerSous->isEnabled());
        // Even a direct call to the save handler writes no Temp_Result.xls in the program folder.
        fenetre.ImageEnregistrerClick();
        QVERIFY(!std::filesystem::exists(dossier_->chemin() / "Temp_Result.xls"));
    }

    // The row order: offered only for a mode that aligns rows, saved with
    // the mode and named in its description; the final-table window counts
    // moved rows unless the order is ignored.
    void ordreIgnoreSeulementAvecAlignement_data() {
        QTest::addColumn<QByteArray>("langue");
        QTest::addColumn<QString>("caseOrdre");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("resume");
        QTest::addColumn<QString>("resumeSansOrdre");
        QTest::newRow("francais")
            << QByteArray("francais")
            << QString::fromUtf8(
                   "Ignorer l'ordre des lignes (les lignes déplacées ne comptent pas)")
            << QString::fromUtf8("Ordre des lignes ignoré (les lignes déplacées ne comptent pas)")
            << QString::fromUtf8(
                   "Lignes : 0 ajoutée, 0 modifiée, 0 effacée, 4 inchangées, 1 "
                   "déplacée\nCellules : 0 ajoutée, 0 modifiée, 0 effacée")
            << QString::fromUtf8(
                   "Lignes : 0 ajoutée, 0 modifiée, 0 effacée, 4 inchangées\n"
                   "Cellules : 0 ajoutée, 0 modifiée, 0 effacée");
        QTest::newRow("anglais") << QByteArray("anglais")
                                 << "Ignore row order (moved rows do not count)"
                                 << "Row order ignored (moved rows do not count)"
                                 << "Rows: 0 added, 0 modified, 0 erased, 4 unchanged, 1 moved\n"
                                    "Cells: 0 added, 0 modified, 0 erased"
                                 << "Rows: 0 added, 0 modified, 0 erased, 4 unchanged\n"
                                    "Cells: 0 added, 0 modified, 0 erased";
    }
    void ordreIgnoreSeulementAvecAlignement() {
        QFETCH(QByteArray, langue);
        QFETCH(QString, caseOrdre);
        QFETCH(QString, description);
        QFETCH(QString, resume);
        QFETCH(QString, resumeSansOrdre);
        Demarrer(langue);

        // The small dialog alone: the box follows the alignment it is given.
        OptionsComparaison depart;
        depart.IgnorerOrdre = true;
        for (const bool aligne : {false, true}) {
            depart.AlignerLignes = aligne;
            TFormOptionsComparaison dialogue(depart, langue == "anglais");
            QCOMPARE(dialogue.CbIgnorerOrdre->text(), caseOrdre);
            QCOMPARE(dialogue.CbIgnorerOrdre->isEnabled(), aligne);
            QVERIFY(dialogue.CbIgnorerOrdre->isChecked());
            // The whole caption shows.
            QVERIFY(dialogue.CbIgnorerOrdre->sizeHint().width() <=
                    dialogue.CbIgnorerOrdre->width());
            QVERIFY(dialogue.CbIgnorerOrdre->geometry().bottom() < dialogue.Panel2->height());
        }

        // From the options dialog, on a mode paired by position: not offered.
        OuvrirOptionsSur(0);
        bool active = true;
        Repondre([&](QWidget* modal) {
            auto* petit = qobject_cast<TFormOptionsComparaison*>(modal);
            QVERIFY(petit != nullptr);
            active = petit->CbIgnorerOrdre->isEnabled();
            petit->ImageAnnulerClick();
        });
        Options().ImagePlusOptionsClick();
        QVERIFY(!active);
        // Rows aligned (chosen, not yet saved): offered, chosen, saved.
        Options().RbTableauAligne->setChecked(true);
        Repondre([&](QWidget* modal) {
            auto* petit = qobject_cast<TFormOptionsComparaison*>(modal);
            QVERIFY(petit != nullptr);
            active = petit->CbIgnorerOrdre->isEnabled();
            QVERIFY(!petit->CbIgnorerOrdre->isChecked());
            petit->CbIgnorerOrdre->setChecked(true);
            petit->ImageValiderClick();
        });
        Options().ImagePlusOptionsClick();
        QVERIFY(active);
        Options().ImageEnregistrerClick();
        ModeComparaison stocke = ChargerModes(programme_->DataModule1()).at(0);
        QVERIFY(stocke.Options.AlignerLignes);
        QVERIFY(stocke.Options.IgnorerOrdre);
        QVERIFY2(Principale().LbDetailComparaison->toolTip().contains(description),
                 qPrintable(Principale().LbDetailComparaison->toolTip()));
        // Back to rows paired by position, the flag goes with the alignment.
        OuvrirOptionsSur(0);
        Options().RbTableauIdentique->setChecked(true);
        Options().ImageEnregistrerClick();
        stocke = ChargerModes(programme_->DataModule1()).at(0);
        QVERIFY(!stocke.Options.AlignerLignes);
        QVERIFY(!stocke.Options.IgnorerOrdre);
        QVERIFY(!Principale().LbDetailComparaison->toolTip().contains(description));

        // The final-table window: c moved to the top.
        const Table t1 = Grille({{"k", "v"}, {"a", "1"}, {"b", "2"}, {"c", "3"}});
        const Table t2 = Grille({{"k", "v"}, {"c", "3"}, {"a", "1"}, {"b", "2"}});
        ModeComparaison mode;
        mode.Options.AlignerLignes = true;
        for (const bool sansOrdre : {false, true}) {
            mode.Options.IgnorerOrdre = sansOrdre;
            TFormTableauFinal fenetre(t1, t2, 0, mode);
            fenetre.DureeNotice = 0;
            fenetre.setModal(false);
            fenetre.show();
            QTRY_VERIFY_WITH_TIMEOUT(fenetre.EtatComparaison() == TFormTableauFinal::Etat::Terminee,
                                     kAttente);
            QCOMPARE(fenetre.LbResume->text(), sansOrdre ? resumeSansOrdre : resume);
            // Each line of the summary fits in its place.
            for (const QString& ligne : fenetre.LbResume->text().split('\n')) {
                QVERIFY2(fenetre.LbResume->fontMetrics().horizontalAdvance(ligne) <=
                             fenetre.LbResume->width(),
                         qPrintable(ligne));
            }
        }
    }

    // The field of ignored columns: its form checked when the small dialog
    // is validated, in the stored language; saved with the mode, shown again
    // and named in the description.
    void colonnesIgnoreesVerifieesEnregistreesEtDecrites_data() {
        QTest::addColumn<QByteArray>("langue");
        QTest::addColumn<QString>("vide");
        QTest::addColumn<QString>("lettre");
        QTest::addColumn<QString>("description");
        QTest::newRow("francais")
            << QByteArray("francais")
            << QString::fromUtf8("La liste des colonnes ignorées contient un élément vide.")
            << QString::fromUtf8("Colonnes ignorées : « Prix HT » n'est pas une lettre de colonne.")
            << QString::fromUtf8("Colonnes ignorées : D, f");
        QTest::newRow("anglais") << QByteArray("anglais")
                                 << "The list of ignored columns holds an empty item."
                                 << "Ignored columns: 'Prix HT' is not a column letter."
                                 << "Ignored columns : D, f";
    }
    void colonnesIgnoreesVerifieesEnregistreesEtDecrites() {
        QFETCH(QByteArray, langue);
        QFETCH(QString, vide);
        QFETCH(QString, lettre);
        QFETCH(QString, description);
        Demarrer(langue);
        Repondre([](QWidget* modal) { modal->close(); });
        OptionsComparaison depart;
        depart.ColonnesIgnorees = "B";
        TFormOptionsComparaison dialogue(depart, langue == "anglais");
        dialogue.setModal(false);
        dialogue.show();
        QCOMPARE(dialogue.EdColonnesIgnorees->text(), QString("B"));
        struct Cas {
            const char* texte;
            bool parEnTete;
            QString message;  // empty: accepted
        };
        // An empty item ("A,,B" or a trailing comma) is refused in both modes. "Prix HT" is
        // refused as a column letter when columns go by position, but accepted as a header name
        // when columns go by header. Accepted text is stored with its outer blanks trimmed, so " d
        // , F " is stored as "d , F".
        const Cas cas[] = {
            {"A,,B", false, vide}, {"A,", false, vide},     {"Prix HT", false, lettre},
            {"A,,B", true, vide},  {" Prix HT ", true, {}}, {" d , F ", false, {}},
        };
        for (const Cas& c : cas) {
            messages_.clear();
            dialogue.CbColonnesParEnTete->setChecked(c.parEnTete);
            dialogue.EdColonnesIgnorees->setText(QString::fromUtf8(c.texte));
            dialogue.ImageValiderClick();
            if (c.message.isEmpty()) {
                QVERIFY2(messages_.isEmpty(), c.texte);
                QCOMPARE(QString::fromStdString(dialogue.Options.ColonnesIgnorees),
                         QString::fromUtf8(c.texte).trimmed());
                QCOMPARE(dialogue.result(), int(QDialog::Accepted));
                // The result is reset to 0, the value of Rejected, and the dialog is shown again,
                // so the next accepted case proves a new acceptance.
                dialogue.setResult(0);
                dialogue.show();
            } else {
                QCOMPARE(messages_, QStringList{c.message});
                QVERIFY(dialogue.isVisible());
                QCOMPARE(QString::fromStdString(dialogue.Options.ColonnesIgnorees),
                         QString::fromStdString(depart.ColonnesIgnorees));
            }
            // depart follows the last accepted list, which a refused case must leave in place.
            depart.ColonnesIgnorees = dialogue.Options.ColonnesIgnorees;
        }

        // Through the options dialog, into the store and back.
        OuvrirOptionsSur(1);
        Repondre([&](QWidget* modal) {
            auto* petit = qobject_cast<TFormOptionsComparaison*>(modal);
            QVERIFY(petit != nullptr);
            // Bravo has no ignored columns stored yet. "D, f" is saved as typed, Alpha stays
            // empty, and the description repeats the text.
            QVERIFY(petit->EdColonnesIgnorees->text().isEmpty());
            petit->EdColonnesIgnorees->setText("D, f");
            petit->ImageValiderClick();
        });
        Options().ImagePlusOptionsClick();
        Options().ImageEnregistrerClick();
        const std::vector<ModeComparaison> stockes = ChargerModes(programme_->DataModule1());
        QCOMPARE(QString::fromStdString(stockes.at(1).Options.ColonnesIgnorees), QString("D, f"));
        QVERIFY(stockes.at(0).Options.ColonnesIgnorees.empty());
        QVERIFY2(Principale().LbDetailComparaison->toolTip().contains(description),
                 qPrintable(Principale().LbDetailComparaison->toolTip()));
        OuvrirOptionsSur(1);
        QString relue;
        Repondre([&](QWidget* modal) {
            auto* petit = qobject_cast<TFormOptionsComparaison*>(modal);
            relue = petit->EdColonnesIgnorees->text();
            petit->ImageAnnulerClick();
        });
        Options().ImagePlusOptionsClick();
        QCOMPARE(relue, QString("D, f"));
    }

    // Checked against the tables when compared: a key column or an unknown
    // header is refused before anything is shown, in the stored language;
    // a valid list leaves the column untinted and uncounted.
    void colonnesIgnoreesDansLaFenetreDuTableauFinal_data() {
        QTest::addColumn<QByteArray>("langue");
        QTest::addColumn<QString>("cle");
        QTest::addColumn<QString>("inconnu");
        QTest::addColumn<QString>("resume");
        QTest::newRow("francais")
            << QByteArray("francais")
            << QString::fromUtf8("Colonnes ignorées : « a » est une colonne de référence.")
            << QString::fromUtf8("Colonnes ignorées : aucune colonne n'a l'en-tête « Prix ».")
            << QString::fromUtf8(
                   "Lignes : 0 ajoutée, 0 modifiée, 0 effacée, 2 inchangées\n"
                   "Cellules : 0 ajoutée, 0 modifiée, 0 effacée");
        QTest::newRow("anglais") << QByteArray("anglais")
                                 << "Ignored columns: 'a' is a reference column."
                                 << "Ignored columns: no column has the header 'Prix'."
                                 << "Rows: 0 added, 0 modified, 0 erased, 2 unchanged\n"
                                    "Cells: 0 added, 0 modified, 0 erased";
    }
    void colonnesIgnoreesDansLaFenetreDuTableauFinal() {
        QFETCH(QByteArray, langue);
        QFETCH(QString, cle);
        QFETCH(QString, inconnu);
        QFETCH(QString, resume);
        Demarrer(langue);
        Repondre([](QWidget* modal) { modal->close(); });
        const Table t1 = Grille({{"k", "v"}, {"A", "1"}});
        // The tables differ only in the second column: header v against w, value 1 against 2.
        const Table t2 = Grille({{"k", "w"}, {"A", "2"}});
        ModeComparaison parCle = ParCle("0");
        // The lower-case a names column A, which is the reference column (Ref1 "0"), so the list
        // is refused.
        parCle.Options.ColonnesIgnorees = "a";
        ModeComparaison parEnTete;
        parEnTete.Options.ColonnesParEnTete = true;
        // No header in either table is Prix.
        parEnTete.Options.ColonnesIgnorees = "Prix";
        const std::pair<ModeComparaison, QString> refusees[] = {{parCle, cle},
                                                                {parEnTete, inconnu}};
        for (const auto& [mode, message] : refusees) {
            messages_.clear();
            TFormTableauFinal fenetre(t1, t2, 0, mode);
            fenetre.DureeNotice = 0;
            fenetre.setModal(false);
            fenetre.show();
            QTRY_COMPARE_WITH_TIMEOUT(messages_, QStringList{message}, kAttente);
            // A refused list leaves the table empty.
            QCOMPARE(fenetre.Tableau().rowCount(), 0);
        }
        // The default mode with B ignored: the only differing column is left out, so both rows
        // count as unchanged. Cell (1,1) is not tinted and holds table 2's "2".
        ModeComparaison sansV;
        sansV.Options.ColonnesIgnorees = "B";
        TFormTableauFinal fenetre(t1, t2, 0, sansV);
        fenetre.DureeNotice = 0;
        fenetre.setModal(false);
        fenetre.show();
        QTRY_VERIFY_WITH_TIMEOUT(fenetre.EtatComparaison() == TFormTableauFinal::Etat::Terminee,
                                 kAttente);
        QCOMPARE(fenetre.LbResume->text(), resume);
        QVERIFY(fenetre.Tableau().couleur(1, 1) == CouleurCellule::Aucune);
        QCOMPARE(QString::fromStdString(std::string(fenetre.Tableau().texte(1, 1))), QString("2"));
    }

    // Tab reaches every control of both dialogs, the image buttons too, from
    // the top down and then along the buttons from left to right; the
    // reference selectors only when they are offered. In a group of radio
    // buttons Tab stops on the chosen one and the arrows go through the
    // others.
    void tabParcourtLesControlesDansLOrdre_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("attendus");
        // The image buttons are reached last, from left to right.
        const QStringList boutons{"CbInsereNumLigne", "ImageAnnuler", "ImagePlusOptions",
                                  "ImageEnregistrerSous", "ImageEnregistrer"};
        // Each group of radio buttons adds one stop, the chosen button. Mode 0 (Alpha, defaults)
        // stops on RbTableauIdentique and RbSortTableauComplet. Mode 1 (Bravo, keyed, output
        // "Lignes") stops on RbTableauReference, then the five reference selectors, then
        // RbSortLignesModifiees.
        QTest::newRow("rows") << 0
                              << QStringList{"CbModeCompare", "ImageSupprimer",
                                             "RbTableauIdentique", "RbSortTableauComplet"} +
                                     boutons;
        QTest::newRow("references")
            << 1
            << QStringList{"CbModeCompare", "ImageSupprimer", "RbTableauReference",
                           "CbRef1",        "CbRef2",         "CbRef3",
                           "CbRef4",        "CbRef5",         "RbSortLignesModifiees"} +
                   boutons;
    }
    void tabParcourtLesControlesDansLOrdre() {
        QFETCH(int, mode);
        QFETCH(QStringList, attendus);
        Demarrer("francais");
        OuvrirOptionsSur(mode);
        QCOMPARE(ParcoursTab(&Options(), Options().CbModeCompare), attendus);
        // The arrows from the chosen way of pairing rows reach the others.
        QRadioButton* choisi =
            mode == 0 ? Options().RbTableauIdentique : Options().RbTableauReference;
        choisi->setFocus(Qt::TabFocusReason);
        // Down moves the focus to the next button of the group: Identique to Reference, Reference
        // to Aligne.
        QTest::keyClick(choisi, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(),
                 static_cast<QWidget*>(mode == 0 ? Options().RbTableauReference
                                                 : Options().RbTableauAligne));

        OptionsComparaison aligne;
        // Aligned rows enable CbIgnorerOrdre, and the checked tolerance box enables EdTolerance,
        // so both are on the Tab path.
        aligne.AlignerLignes = true;
        TFormOptionsComparaison petit(aligne, false);
        petit.setModal(false);
        petit.show();
        petit.CbTolerance->setChecked(true);
        QCOMPARE(ParcoursTab(&petit, petit.CbColonnesParEnTete),
                 (QStringList{"CbColonnesParEnTete", "CbIgnorerCasse", "CbIgnorerBlancs",
                              "CbTolerance", "EdTolerance", "EdColonnesIgnorees", "CbIgnorerOrdre",
                              "ImageAnnuler", "ImageValider"}));
    }

    // A focused image button: Space or Enter pressed and released in it is
    // its click (Enter on Cancel cancels, although Enter elsewhere in the
    // small dialog validates); a release alone does nothing; the focus shows.
    void boutonImageAuClavier() {
        Demarrer("francais");
        struct Cas {
            Qt::Key touche;
            bool annuler;
            int resultat;
        };
        // Return on Cancel rejects, keypad Enter on Validate accepts, and Space does each button's
        // own action.
        for (const Cas& c : {Cas{Qt::Key_Return, true, QDialog::Rejected},
                             Cas{Qt::Key_Enter, false, QDialog::Accepted},
                             Cas{Qt::Key_Space, true, QDialog::Rejected},
                             Cas{Qt::Key_Space, false, QDialog::Accepted}}) {
            TFormOptionsComparaison petit(OptionsComparaison{}, false);
            petit.setModal(false);
            petit.show();
            petit.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&petit));
            petit.CbIgnorerCasse->setChecked(true);
            ControleImage* bouton = c.annuler ? petit.ImageAnnuler : petit.ImageValider;
            const QImage sansFocus = bouton->grab().toImage();
            bouton->setFocus(Qt::TabFocusReason);
            QVERIFY(bouton->hasFocus());
            // The button's image differs once it has the focus.
            QVERIFY2(bouton->grab().toImage() != sansFocus, "no focus mark");

            // A release alone is ignored; a full press and release is the click. IgnorerCasse is
            // kept only when the dialog is accepted.
            QTest::keyRelease(bouton, c.touche);
            QVERIFY(petit.isVisible());
            QTest::keyClick(bouton, c.touche);
            QVERIFY(!petit.isVisible());
            QCOMPARE(petit.result(), c.resultat);
            QCOMPARE(petit.Options.IgnorerCasse, c.resultat == QDialog::Accepted);
        }

        // The options dialog's buttons the same way: Enter on Cancel closes it.
        OuvrirOptionsSur(0);
        Options().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Options()));
        Options().ImageAnnuler->setFocus(Qt::TabFocusReason);
        // As in the small dialog, the release alone leaves the options dialog open, and the full
        // Return closes it as Rejected.
        QTest::keyRelease(Options().ImageAnnuler, Qt::Key_Return);
        QVERIFY(Options().isVisible());
        QTest::keyClick(Options().ImageAnnuler, Qt::Key_Return);
        QVERIFY(!Options().isVisible());
        QCOMPARE(Options().result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(OptionsComparaisonFenetresTest)
#include "OptionsComparaisonFenetresTest.moc"
