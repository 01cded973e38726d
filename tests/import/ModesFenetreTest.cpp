// The main window's mode list: loads from an empty and a filled store, the
// description of the selected mode in the hint of LbDetailComparaison.

#include <QLabel>
#include <QtTest>

#include "FenetreDeTest.h"
#include "app/Habillage.h"
#include "import/DescriptionMode.h"
#include "modes/CreationBaseModes.h"

#if __has_include("modes/TFormOptions.h")
#include "modes/TFormOptions.h"
// Defined only when the options dialog header exists; otherwise listeDesOptionsAuPas skips.
#define VELMORA_AVEC_OPTIONS 1
#endif

// Registers ModeComparaison so it can be used as a QTest data column.
Q_DECLARE_METATYPE(velmora::ModeComparaison)

using namespace velmora;
using test::FenetreDeTest;

namespace {

// Builds a reference-pairing mode. refs are padded to five with "NULL", so {"0", "2"} sets Ref1
// "0", Ref2 "2" and Ref3 to Ref5 "NULL". The indices are zero-based columns, so "0" is A and "2"
// is C.
ModeComparaison Reference(std::vector<std::string> refs, std::string sortie = "Complet",
                          std::string ancien = "Non") {
    ModeComparaison mode;
    mode.EntreeTableau = "Reference";
    refs.resize(5, "NULL");
    mode.Ref1 = refs[0];
    mode.Ref2 = refs[1];
    mode.Ref3 = refs[2];
    mode.Ref4 = refs[3];
    mode.Ref5 = refs[4];
    mode.SortieTableau = std::move(sortie);
    mode.AncienNumLigne = std::move(ancien);
    return mode;
}

// A store holding exactly `modes`.
std::function<void(const std::filesystem::path&)> Base(std::vector<ModeInitial> modes) {
    // The modes are moved into the closure, which writes Comp.qnr into whatever directory the
    // window fixture passes.
    return [modes = std::move(modes)](const std::filesystem::path& dossier) {
        CreerBaseModes(dossier / "Comp.qnr", modes);
    };
}

// The hint compared below is DescriptionMode's text after it passes through TexteAffiche.
QString Bulle(const QString& texte) {
    return TexteAffiche(texte);
}

}  // namespace

class ModesFenetreTest : public QObject {
    Q_OBJECT

private slots:
    void descriptions_data() {
        QTest::addColumn<ModeComparaison>("mode");
        QTest::addColumn<bool>("anglais");
        QTest::addColumn<QString>("texte");
        // AncienNumLigne "Oui" adds the final line about inserting two columns of old row numbers.
        QTest::newRow("worked example, french")
            << Reference({"0", "2"}, "Complet", "Oui") << false
            << QString(
                   "Comparer 2 tableaux en fonction de colonnes de référence\r\n"
                   "    Colonne(s) servant de référence : \r\n"
                   "       Colonne A\r\n"
                   "       Colonne C\r\n"
                   "\r\n"
                   "Sortir le tableau complet (les cellules modifiées seront teintées)\r\n"
                   "Insérer 2 colonnes avec les anciens n° de lignes");
        QTest::newRow("default mode, english")
            << ModeParDefaut(true) << true
            << QString(
                   "Comparing 2 identical tables (line numbers serve as reference)\r\n\r\n"
                   "Show the full table (the modified cells will be tinted)");
        // Ref1 and Ref2 are "NULL" and add no line, so only Ref3 ("4", column E) is listed.
        QTest::newRow("only Ref3, no empty line for the NULL ones")
            << Reference({"NULL", "NULL", "4"}, "Lignes") << false
            << QString(
                   "Comparer 2 tableaux en fonction de colonnes de référence\r\n"
                   "    Colonne(s) servant de référence : \r\n"
                   "       Colonne E\r\n"
                   "\r\n"
                   "Sortir uniquement les lignes modifiées");
        QTest::newRow("all references NULL, english")
            << Reference({}, "Doublons") << true
            << QString(
                   "Comparing 2 tables based on columns of reference\r\n"
                   "    Columns of reference : \r\n"
                   "\r\n"
                   "Show only duplicate references");
        // The English text says "Columns" even for a single reference; "25" is column Z.
        QTest::newRow("english column word is plural, Z")
            << Reference({"25"}, "Ajoutees") << true
            << QString(
                   "Comparing 2 tables based on columns of reference\r\n"
                   "    Columns of reference : \r\n"
                   "       Columns Z\r\n"
                   "\r\n"
                   "Show only added rows");
        // The words are compared exactly. "identique" does not select the identical pairing and
        // "OUI" adds no old-numbers line. "Inchangees" reads as duplicate rows.
        ModeComparaison casse = ModeParDefaut(false);
        casse.EntreeTableau = "identique";
        casse.SortieTableau = "Inchangees";
        casse.AncienNumLigne = "OUI";
        QTest::newRow("exact words: identique and OUI do not count")
            << casse << false
            << QString(
                   "Comparer 2 tableaux en fonction de colonnes de référence\r\n"
                   "    Colonne(s) servant de référence : \r\n"
                   "\r\n"
                   "Sortir uniquement les doublons de lignes");
        ModeComparaison aligne = ModeParDefaut(false);
        aligne.Options.AlignerLignes = true;
        aligne.Options.IgnorerCasse = true;
        // AlignerLignes changes the first sentence, while IgnorerCasse still appears under the
        // options heading.
        QTest::newRow("rows aligned, named as the pairing, not as an option")
            << aligne << false
            << QString(
                   "Comparer 2 tableaux en alignant les lignes (lignes insérées, supprimées ou "
                   "déplacées détectées)\r\n\r\n"
                   "Sortir le tableau complet (les cellules modifiées seront teintées)\r\n\r\n"
                   "Options de comparaison :\r\n    Majuscules et minuscules ignorées");
        aligne.Options.IgnorerCasse = false;
        // With no option left set, the options heading disappears as well.
        QTest::newRow("rows aligned, english, no option left")
            << aligne << true
            << QString(
                   "Compare 2 tables by aligning rows (inserted, deleted or moved rows found)"
                   "\r\n\r\nShow the full table (the modified cells will be tinted)");
        aligne.EntreeTableau = "Reference";
        // Under the Reference pairing, AlignerLignes has no effect on the text.
        QTest::newRow("the flag counts only with the pairing Identique")
            << aligne << true
            << QString(
                   "Comparing 2 tables based on columns of reference\r\n"
                   "    Columns of reference : \r\n"
                   "\r\n"
                   "Show the full table (the modified cells will be tinted)");
        ModeComparaison inconnu = ModeParDefaut(true);
        inconnu.SortieTableau = "Autre";
        // Any SortieTableau that is not recognised falls through to the changed-lines sentence,
        // which starts with a lowercase "show".
        QTest::newRow("unknown output reads as changed lines")
            << inconnu << true
            << QString(
                   "Comparing 2 identical tables (line numbers serve as reference)\r\n\r\n"
                   "show only changed lines");
    }
    void descriptions() {
        QFETCH(ModeComparaison, mode);
        QFETCH(bool, anglais);
        QFETCH(QString, texte);
        QCOMPARE(DescriptionMode(mode, anglais), texte);
    }

    void baseVide_data() {
        QTest::addColumn<QByteArray>("langue");
        QTest::addColumn<QString>("titre");
        QTest::newRow("french") << QByteArray("francais")
                                << QString("Mode de comparaison par défaut");
        QTest::newRow("english") << QByteArray("anglais") << QString("Comparison mode by default");
    }
    void baseVide() {
        QFETCH(QByteArray, langue);
        QFETCH(QString, titre);
        // An empty store leaves exactly one default mode, whose title follows the window language.
        FenetreDeTest f(langue, Base({}));
        TFormMain& w = f.fenetre();
        QCOMPARE(w.CbModeCompare->count(), 1);
        QCOMPARE(w.CbModeCompare->itemText(0), titre);
        QCOMPARE(w.CbModeCompare->currentIndex(), 0);
        QCOMPARE(w.ModesComparaison.size(), std::size_t{1});
        // The default mode carries RefComparaison "-1" and the identical pairing.
        QCOMPARE(w.ModesComparaison[0].RefComparaison, std::string("-1"));
        QCOMPARE(w.ModesComparaison[0].EntreeTableau, std::string("Identique"));
        QCOMPARE(w.ModesComparaison[0].SortieTableau, std::string("Complet"));
        QCOMPARE(w.LbDetailComparaison->toolTip(),
                 Bulle(DescriptionMode(ModeParDefaut(langue == "anglais"), langue == "anglais")));
    }

    void baseRemplie() {
        // The store is given out of order and includes two records titled Milieu. The list comes
        // out sorted by title, so Alpha is item 0 and Zèbre is item 3.
        FenetreDeTest f("francais", Base({{"Zèbre", Reference({"1"})},
                                          {"Alpha", Reference({"0", "2"}, "Complet", "Oui")},
                                          {"Milieu", ModeParDefaut(false)},
                                          {"Milieu", Reference({"3"}, "Ajoutees")}}));
        TFormMain& w = f.fenetre();
        QCOMPARE(w.CbModeCompare->count(), 4);
        QCOMPARE(w.ModesComparaison.size(), std::size_t{4});
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(
                w.CbModeCompare->itemText(i),
                QString::fromStdString(w.ModesComparaison[static_cast<std::size_t>(i)].Intitule));
        }
        QCOMPARE(w.CbModeCompare->itemText(0), QString("Alpha"));
        QCOMPARE(w.CbModeCompare->itemText(1), QString("Milieu"));
        QCOMPARE(w.CbModeCompare->itemText(2), QString("Milieu"));
        QCOMPARE(w.CbModeCompare->currentIndex(), 0);
        QCOMPARE(w.LbDetailComparaison->toolTip(),
                 Bulle(DescriptionMode(Reference({"0", "2"}, "Complet", "Oui"), false)));
        // The Alpha description has seven lines, so the hint holds six line breaks.
        QCOMPARE(w.LbDetailComparaison->toolTip().count('\n'), 6);

        // Picking an item describes it at once; two modes with one title
        // keep their own records.
        w.CbModeCompare->setCurrentIndex(2);
        // The change handler is called directly after each index change so that the hint is
        // refreshed.
        w.CbModeCompareChange();
        const QString deuxieme = w.LbDetailComparaison->toolTip();
        w.CbModeCompare->setCurrentIndex(1);
        w.CbModeCompareChange();
        // Items 1 and 2 share the title Milieu but describe different records.
        QVERIFY(deuxieme != w.LbDetailComparaison->toolTip());

        // A language switch leaves the hint until the next pick.
        w.CbModeCompare->setCurrentIndex(3);
        w.CbModeCompareChange();
        const QString francais = w.LbDetailComparaison->toolTip();
        // Switching to English relabels the link but keeps the French hint.
        w.LogoAnglaisClick();
        QCOMPARE(w.LbDetailComparaison->toolTip(), francais);
        QCOMPARE(w.LbDetailComparaison->text(), QString("<= Set options"));
        // Item 3 is Zèbre, a reference mode, so after the next pick its hint is written in
        // English.
        w.CbModeCompareChange();
        QVERIFY(w.LbDetailComparaison->toolTip().startsWith("Comparing 2 tables"));

        // A new load selects item 0 whatever was selected.
        w.ChargerModesComparaison();
        // Reloading returns the selection to item 0 and keeps four items.
        QCOMPARE(w.CbModeCompare->currentIndex(), 0);
        QCOMPARE(w.CbModeCompare->count(), 4);
    }

    // The options dialog's list holds the same items after each load, with
    // its own selection back on item 0.
    void listeDesOptionsAuPas() {
#ifndef VELMORA_AVEC_OPTIONS
        QSKIP("no options dialog in this build");
#else
        // The store holds B before A, and the dialog list must come out sorted as A and B.
        FenetreDeTest f("francais", Base({{"B", ModeParDefaut(false)}, {"A", Reference({"1"})}}));
        TFormOptions options;
        // The dialog is registered so the window's load also fills it. The pointer is reset at 544
        // because options is local.
        FenetresProgramme().FormOptions = &options;
        options.CbModeCompare->clear();
        // The stale items and selection 2 show that a load replaces the list and resets the index.
        options.CbModeCompare->addItems({"ancien 1", "ancien 2", "ancien 3"});
        options.CbModeCompare->setCurrentIndex(2);
        f.fenetre().ChargerModesComparaison();
        QCOMPARE(options.CbModeCompare->count(), 2);
        QCOMPARE(options.CbModeCompare->itemText(0), QString("A"));
        QCOMPARE(options.CbModeCompare->itemText(1), QString("B"));
        QCOMPARE(options.CbModeCompare->currentIndex(), 0);
        FenetresProgramme().FormOptions = nullptr;
#endif
    }
};

// Generates main for this QObject test. The moc include that follows is needed because Q_OBJECT is
// declared in a .cpp.
QTEST_MAIN(ModesFenetreTest)
#include "ModesFenetreTest.moc"
