// Review tool: opens the program's windows in French and in English and
// saves a picture of each (main window, message box, question box, about
// window, user guide, options and title dialogs, a mode that aligns rows
// with its final table over a price list, the main window after two
// imports with the worksheet chooser and the display-option dialog, a
// message box over the dimmed main window, the screen during the completion
// notice of a comparison, the grids scrolled to the end of their range, and
// the file dialog and message of a workbook that cannot be read).
// Given the folder of the sample tables, it also takes the README's pictures
// of a first comparison of those tables (names starting with "readme-").
//
// Usage: velmora_screenshots <output folder> [sample tables folder]
// Works on a copy of the program's folder, so Param.ini of the real program
// is left alone.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/Fenetres.h"
#include "app/Parametres.h"
#include "app/Programme.h"
#include "app/TFormAide.h"
#include "app/TFormMessageDialogInterne.h"
#include "app/TFormShowMessageInterne.h"
#include "app/TFrmApropos.h"
#include "app/TFrmSplash.h"
#include "compare/ModeleTableauFinal.h"
#include "compare/TFormClesEnDouble.h"
#include "compare/TFormTableauFinal.h"
#include "import/GrilleSaisie.h"
#include "import/ModeleGrille.h"
#include "import/TFormChoixFeuilleExcel.h"
#include "import/TFormMain.h"
#include "modes/ConnexionBase.h"
#include "modes/ErreurBase.h"
#include "modes/MagasinModes.h"
#include "modes/TDataModule1.h"
#include "modes/TFormEnregistre.h"
#include "modes/TFormOptionAffichage.h"
#include "modes/TFormOptions.h"
#include "modes/TFormOptionsComparaison.h"
#include "workbook/xls/ClasseurEcriture.h"

namespace {

using namespace velmora;

bool Attendre(const std::function<bool()>& condition) {
    QElapsedTimer chrono;
    chrono.start();
    while (!condition()) {
        if (chrono.elapsed() > 10000) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void Enregistrer(const QPixmap& image, const QString& dossier, const QString& nom) {
    const QString chemin = dossier + "/" + nom + ".png";
    if (!image.save(chemin)) {
        throw std::runtime_error("Impossible d'écrire " + chemin.toStdString());
    }
    std::printf("%s\n", qPrintable(chemin));
}

// The box as it stands over the main window: the window, the grey overlay
// at 130/255, then the box at its place.
QPixmap Composition(QWidget& principale, QWidget& boite) {
    QPixmap fond = principale.grab();
    QPainter peintre(&fond);
    QColor gris(128, 128, 128);
    gris.setAlpha(130);
    peintre.fillRect(fond.rect(), gris);
    peintre.drawPixmap(boite.pos() - principale.pos(), boite.grab());
    return fond;
}

// A box over a dialog over the main window, each under its grey overlay,
// on a picture wide enough for the box, which may pass the main window.
QPixmap Composition(QWidget& principale, QWidget& dialogue, QWidget& boite) {
    const QRect tout = principale.geometry()
                           .united(dialogue.geometry())
                           .united(boite.geometry())
                           .translated(-principale.pos());
    QPixmap fond(tout.size());
    fond.fill(Qt::darkGray);
    QPainter peintre(&fond);
    peintre.translate(-tout.topLeft());
    peintre.drawPixmap(0, 0, Composition(principale, dialogue));
    QColor gris(128, 128, 128);
    gris.setAlpha(130);
    peintre.fillRect(QRect(QPoint(0, 0), principale.size()), gris);
    peintre.drawPixmap(boite.pos() - principale.pos(), boite.grab());
    return fond;
}

// The first message box that comes up while `action` runs (a modal one, or
// one shown from a timer of the action), over `fenetre` over the main
// window, then closed.
void CapturerMessage(QWidget& principale, QWidget& fenetre, const QString& dossier,
                     const QString& nom, const std::function<void()>& action) {
    bool pris = false;
    QTimer guet;
    guet.setInterval(20);
    QObject::connect(&guet, &QTimer::timeout, [&] {
        auto* boite = qobject_cast<TFormShowMessageInterne*>(QApplication::activeModalWidget());
        if (boite == nullptr || pris) {
            return;
        }
        pris = true;
        Enregistrer(Composition(principale, fenetre, *boite), dossier, nom);
        boite->ImageFermerClick();
    });
    guet.start();
    action();
    if (!Attendre([&] { return pris; })) {
        throw std::runtime_error("pas de message pour " + nom.toStdString());
    }
}

// A mode store that became read-only (here through the mount check, as on a
// read-only mount): the options dialog says so when it opens, and again when
// Save is clicked, naming the file and the cause.
void CapturerBaseLectureSeule(TFormMain& principale, TFormOptions& options, const QString& dossier,
                              const QString& suffixe) {
    DefinirVerificationMontage([](const std::filesystem::path&) { return true; });
    options.show();
    options.move(principale.x() + (principale.width() - options.width()) / 2,
                 principale.y() + (principale.height() - options.height()) / 2);
    CapturerMessage(principale, options, dossier, "store-read-only-options" + suffixe, [] {});
    CapturerMessage(principale, options, dossier, "store-read-only-save" + suffixe,
                    [&] { options.ImageEnregistrerSousClick(); });
    options.hide();
    DefinirVerificationMontage({});
}

// A comparison refused before it starts (a key column that does not exist,
// an ignored column outside the tables): the message over the final-table
// window, then the window that says no table came of it.
void CapturerComparaisonImpossible(TFormMain& principale, const QString& dossier,
                                   const QString& suffixe) {
    Table t1(2, 3);
    Table t2(2, 3);
    const char* const lignes[][2] = {{"Réf", "Prix"}, {"A1", "10"}, {"A2", "12"}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 2; ++c) {
            t1.setCell(c, r, lignes[r][c]);
            t2.setCell(c, r, lignes[r][c]);
        }
    }
    t2.setCell(1, 2, "13");
    ModeComparaison mode;
    mode.EntreeTableau = "Reference";
    mode.Ref1 = "0";
    mode.Options.ColonnesIgnorees = "Q";
    TFormTableauFinal fenetre(t1, t2, 0, mode);
    fenetre.DureeNotice = 0;
    CapturerMessage(principale, fenetre, dossier, "final-table-failed-message" + suffixe, [&] {
        fenetre.show();
        fenetre.move(principale.x() + (principale.width() - fenetre.width()) / 2,
                     principale.y() + (principale.height() - fenetre.height()) / 2);
    });
    Attendre([&] { return fenetre.EtatComparaison() == TFormTableauFinal::Etat::Echouee; });
    QApplication::processEvents();
    Enregistrer(Composition(principale, fenetre), dossier, "final-table-failed" + suffixe);
    fenetre.hide();
}

// The main window after both tables were imported (a workbook of three
// worksheets for table 1, so the chooser comes up and is taken too), with a
// selection on each grid and the range boxes shown; then the display-option
// dialog over it.
void CapturerImport(TFormMain& principale, const QString& dossier, const QString& suffixe,
                    bool anglais) {
    const std::filesystem::path ici = DossierExecutable();
    const char* const entetes[] = {"Réf", "Client", "Ville", "Montant", "Échéance"};
    const char* const villes[] = {"Lyon", "Nantes", "Lille", "Brest", "Dijon", "Tours"};
    ClasseurEcriture maitre;
    ClasseurEcriture modifie;
    for (const char* nom : {"Clients", "Fournisseurs", "Stocks"}) {
        maitre.addSheet(nom);
    }
    modifie.addSheet("Clients");
    for (int c = 0; c < 5; ++c) {
        maitre.setCellText(0, 0, c, entetes[c]);
        modifie.setCellText(0, 0, c, entetes[c]);
    }
    for (int r = 1; r <= 14; ++r) {
        const std::string ligne[] = {"C" + std::to_string(1000 + r), "Client " + std::to_string(r),
                                     villes[r % 6], std::to_string(r * 137 % 900) + ",50",
                                     std::to_string(1 + r % 28) + "/03/2024"};
        for (int c = 0; c < 5; ++c) {
            maitre.setCellText(0, r, c, ligne[c]);
            modifie.setCellText(0, r, c, r % 4 == 0 && c == 3 ? "999,00" : ligne[c]);
        }
    }
    modifie.setCellText(0, 15, 0, "C1015");
    modifie.setCellText(0, 15, 1, "Client 15");
    maitre.save(ici / "Maitre.xls");
    modifie.save(ici / "Modifie.xls");

    auto* choix = FenetresProgramme().FormChoixFeuilleExcel;
    principale.ExecuterDialogue = [&](QDialog* dialogue) {
        if (dialogue == choix) {
            choix->show();
            QApplication::processEvents();
            choix->move(principale.x() + (principale.width() - choix->width()) / 2,
                        principale.y() + (principale.height() - choix->height()) / 2);
            Enregistrer(Composition(principale, *choix), dossier, "chooser" + suffixe);
            choix->hide();
            choix->ImageValiderClick();
        }
    };
    principale.ImporterFeuilleExcel("StringGridExcel1",
                                    QString::fromStdString((ici / "Maitre.xls").string()));
    principale.ImporterFeuilleExcel("StringGridExcel2",
                                    QString::fromStdString((ici / "Modifie.xls").string()));
    principale.ExecuterDialogue = nullptr;
    principale.CbTypeTri->setCurrentIndex(1);
    principale.CbTypeTriChange();
    principale.SelectionnerZone(principale.StringGridExcel1, 0, 1, 3, 9);
    principale.StringGridExcel1MouseUp();
    principale.LbLettreExcel2_1Click(principale.LbLettreExcel2[3], false);
    QApplication::processEvents();
    Enregistrer(principale.grab(), dossier, "main-imported" + suffixe);

    TFormOptionAffichage option;
    option.show();
    QApplication::processEvents();
    option.move(principale.x() + (principale.width() - option.width()) / 2,
                principale.y() + (principale.height() - option.height()) / 2);
    Enregistrer(Composition(principale, option), dossier, "display-option" + suffixe);
    option.hide();
    (void)anglais;
}

// The import button on a damaged workbook: the file dialog, which Qt words
// in the interface's language, then the message that names the file and the
// cause.
void CapturerLectureImpossible(TFormMain& principale, const QString& dossier,
                               const QString& suffixe) {
    const std::filesystem::path abime = DossierExecutable() / "Abime.xlsx";
    std::ofstream(abime, std::ios::binary)
        << std::string("PK\x03\x04\x14\0\0\0", 8) << std::string(300, 'z');
    principale.ExecuterDialogue = [&](QDialog* dialogue) {
        if (auto* question = qobject_cast<TFormMessageDialogInterne*>(dialogue)) {
            question->ReponseOui = false;
            question->accept();
            return;
        }
        if (auto* fichiers = qobject_cast<QFileDialog*>(dialogue)) {
            fichiers->setDirectory(QString::fromStdString(DossierExecutable().string()));
            fichiers->show();
            QApplication::processEvents();
            Enregistrer(fichiers->grab(), dossier, "file-dialog" + suffixe);
            fichiers->selectFile(QString::fromStdString(abime.string()));
            fichiers->hide();
            fichiers->setResult(QDialog::Accepted);
        }
    };
    QString texte;
    DefinirAfficheurErreur([&](const QString& t) { texte = t; });
    principale.ImageTableauExcel1Click();
    DefinirAfficheurErreur({});
    principale.ExecuterDialogue = nullptr;
    QMessageBox boite(QMessageBox::Critical, QApplication::applicationDisplayName(), texte,
                      QMessageBox::Ok, &principale);
    boite.show();
    QApplication::processEvents();
    Enregistrer(boite.grab(), dossier, "read-error" + suffixe);
    boite.hide();
}

// The compare button on the two imported sheets, whole sheets with the
// first mode, erased cells kept: the final table over the dimmed main window.
void CapturerComparaison(TFormMain& principale, const QString& dossier, const QString& suffixe) {
    principale.CbTypeTri->setCurrentIndex(0);
    principale.CbTypeTriChange();
    principale.CbModeCompare->setCurrentIndex(0);
    bool capture = false;
    // The screen as it is while the completion notice holds the program.
    TFormShowMessageInterne* notice = FenetresProgramme().FormShowMessageInterne;
    notice->AttenteNotice = [&](int duree) {
        Enregistrer(QGuiApplication::primaryScreen()->grabWindow(0), dossier,
                    "notice-screen" + suffixe);
        QThread::msleep(static_cast<unsigned long>(duree));
    };
    principale.ExecuterDialogue = [&](QDialog* dialogue) {
        if (auto* option = qobject_cast<TFormOptionAffichage*>(dialogue)) {
            option->show();
            option->RbAfficheSupprime->setChecked(true);
            option->ImageValiderClick();
        } else if (auto* fenetre = qobject_cast<TFormTableauFinal*>(dialogue)) {
            fenetre->show();
            Attendre(
                [&] { return fenetre->EtatComparaison() == TFormTableauFinal::Etat::Terminee; });
            fenetre->move(principale.x() + (principale.width() - fenetre->width()) / 2,
                          principale.y() + (principale.height() - fenetre->height()) / 2);
            fenetre->StringGridExcelFinal->setCurrentIndex(fenetre->Modele->index(4, 4));
            QApplication::processEvents();
            Enregistrer(Composition(principale, *fenetre), dossier, "final-table" + suffixe);
            capture = true;
            fenetre->ImageFermerClick();
        }
    };
    principale.ImageComparerExcelClick();
    principale.ExecuterDialogue = nullptr;
    notice->AttenteNotice = nullptr;
    if (!capture) {
        throw std::runtime_error("le tableau final ne s'est pas ouvert");
    }
}

// Both grids at the end of their scroll range: table 1 as imported (no
// horizontal bar), table 2 replaced by a wide one (both bars).
void CapturerDefilement(TFormMain& principale, const QString& dossier, const QString& suffixe) {
    Table large(30, 40);
    for (int r = 0; r < 40; ++r) {
        for (int c = 0; c < 30; ++c) {
            large.setCell(c, r, "L" + std::to_string(r + 1) + "C" + std::to_string(c + 1));
        }
    }
    principale.ModeleExcel2->DefinirTable(std::move(large));
    for (QTableView* grille : {static_cast<QTableView*>(principale.StringGridExcel1),
                               static_cast<QTableView*>(principale.StringGridExcel2)}) {
        grille->verticalScrollBar()->setValue(grille->verticalScrollBar()->maximum());
        grille->horizontalScrollBar()->setValue(grille->horizontalScrollBar()->maximum());
    }
    QApplication::processEvents();
    Enregistrer(principale.grab(), dossier, "main-scrolled" + suffixe);
}

// A table of 1,048,576 rows read into grid 1: the main window while the bar
// over the grid counts the rows (caught once it has passed a third), then
// the grid scrolled to its last rows, numbered in seven digits.
void CapturerGrandImport(TFormMain& principale, const QString& dossier, const QString& suffixe) {
    const std::filesystem::path fichier = DossierExecutable() / "Grand.csv";
    {
        std::ofstream sortie(fichier, std::ios::binary);
        std::string ligne;
        for (int r = 1; r <= 1048576; ++r) {
            ligne = "R" + std::to_string(r) + ";Client " + std::to_string(r % 977) + ";" +
                    std::to_string(r % 9000) + ",50;" + std::to_string(1 + r % 28) + "/03/2024\r\n";
            sortie << ligne;
        }
    }
    bool capture = false;
    QTimer sonde;
    QObject::connect(&sonde, &QTimer::timeout, [&] {
        const QProgressBar* barre = principale.ProgressBarImport;
        if (!capture && principale.ImportEnCours() && barre->maximum() > 1 &&
            barre->value() * 3 >= barre->maximum()) {
            capture = true;
            Enregistrer(principale.grab(), dossier, "main-importing" + suffixe);
        }
    });
    sonde.start(0);
    principale.ImporterFeuilleExcel("StringGridExcel1", QString::fromStdString(fichier.string()));
    sonde.stop();
    std::filesystem::remove(fichier);
    if (!capture) {
        throw std::runtime_error("la barre de l'import n'a pas été vue en cours");
    }
    GrilleSaisie* grille = principale.StringGridExcel1;
    grille->verticalScrollBar()->setValue(grille->verticalScrollBar()->maximum());
    QApplication::processEvents();
    Enregistrer(principale.grab(), dossier, "main-big-table" + suffixe);
}

// The comparison options: their dialog over the options dialog, then a
// comparison by reference with columns paired by header over two small tables
// with duplicate keys, its summary and the list of those keys.
void CapturerOptionsComparaison(TFormMain& principale, TFormOptions& options,
                                const QString& dossier, const QString& suffixe, bool anglais) {
    OptionsComparaison choisies;
    choisies.ColonnesParEnTete = true;
    choisies.IgnorerCasse = true;
    choisies.Tolerance = "0.01";
    choisies.ColonnesIgnorees = "Pays";
    TFormOptionsComparaison dialogue(choisies, anglais);
    dialogue.show();
    QApplication::processEvents();
    dialogue.move(options.x() + (options.width() - dialogue.width()) / 2,
                  options.y() + (options.height() - dialogue.height()) / 2);
    Enregistrer(Composition(options, dialogue), dossier, "comparison-options" + suffixe);
    // Reached with Tab, an image button shows its focus frame.
    dialogue.activateWindow();
    Attendre([&] { return dialogue.isActiveWindow(); });
    dialogue.ImageValider->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    Enregistrer(dialogue.grab(), dossier, "comparison-options-focus" + suffixe);
    dialogue.hide();

    const char* const maitre[][4] = {
        {"Réf", "Client", "Ville", "Montant"}, {"C1", "Durand", "Lyon", "120.50"},
        {"C2", "Martin", "Nantes", "80"},      {"C2", "Martin", "Nantes", "85"},
        {"C3", "Petit", "Lille", "42.10"},     {"C4", "Roux", "Brest", "300"}};
    const char* const modifie[][4] = {
        {"Client", "RÉF", "Montant", "Pays"}, {"DURAND", "C1", "120.5", "FR"},
        {"Martin", "C2", "85", "FR"},         {"Petit", "C3", "45", "BE"},
        {"Simon", "C5", "12", "FR"},          {"Simon", "C5", "13", "CH"}};
    Table t1(4, 6);
    Table t2(4, 6);
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 4; ++c) {
            t1.setCell(c, r, maitre[r][c]);
            t2.setCell(c, r, modifie[r][c]);
        }
    }
    ModeComparaison mode;
    mode.EntreeTableau = "Reference";
    mode.Ref1 = "0";
    mode.Options = choisies;
    TFormTableauFinal fenetre(t1, t2, 0, mode);
    fenetre.AfficheSupprime = true;
    fenetre.DureeNotice = 0;
    fenetre.show();
    Attendre([&] { return fenetre.EtatComparaison() == TFormTableauFinal::Etat::Terminee; });
    fenetre.move(principale.x() + (principale.width() - fenetre.width()) / 2,
                 principale.y() + (principale.height() - fenetre.height()) / 2);
    QApplication::processEvents();
    Enregistrer(Composition(principale, fenetre), dossier, "final-table-options" + suffixe);

    TFormClesEnDouble liste(fenetre.Bilan().doublons1, fenetre.Bilan().doublons2, anglais);
    liste.show();
    QApplication::processEvents();
    liste.move(fenetre.x() + (fenetre.width() - liste.width()) / 2,
               fenetre.y() + (fenetre.height() - liste.height()) / 2);
    Enregistrer(Composition(fenetre, liste), dossier, "duplicate-keys" + suffixe);
    liste.hide();
    fenetre.hide();
}

// Rows paired by alignment: a mode stored with that choice, shown on the main
// window and in the options dialog, then a price list with one row inserted
// near the top compared under it (one added row, every other unchanged, the
// true row numbers beside them). The mode is deleted again afterwards.
void CapturerAlignement(Programme& programme, const QString& dossier, const QString& suffixe,
                        bool anglais) {
    TFormMain& principale = programme.FormMain();
    TFormOptions& options = programme.FormOptions();
    const std::string titre = anglais ? "Price list (rows aligned)" : "Liste de prix (alignée)";
    ModeComparaison mode;
    mode.AncienNumLigne = "Oui";
    mode.Options.AlignerLignes = true;
    EnregistrerModeSous(programme.DataModule1(), titre, mode);
    principale.ChargerModesComparaison();
    const int element = principale.CbModeCompare->findText(QString::fromStdString(titre));
    if (element < 0) {
        throw std::runtime_error("le mode aligné n'a pas été relu");
    }
    principale.CbModeCompare->setCurrentIndex(element);
    principale.CbModeCompareChange();
    QApplication::processEvents();
    Enregistrer(principale.grab(), dossier, "main-align" + suffixe);

    options.show();
    QApplication::processEvents();
    options.move(principale.x() + (principale.width() - options.width()) / 2,
                 principale.y() + (principale.height() - options.height()) / 2);
    Enregistrer(Composition(principale, options), dossier, "options-align" + suffixe);
    options.hide();

    const char* const articles[][3] = {
        {"Article", "Prix", "Unité"},     {"Pommes", "2,40", "kg"},   {"Poires", "2,90", "kg"},
        {"Cerises", "7,50", "kg"},        {"Abricots", "4,20", "kg"}, {"Melons", "2,10", "pièce"},
        {"Fraises", "6,80", "barquette"}, {"Prunes", "3,60", "kg"},   {"Figues", "9,00", "kg"},
        {"Raisins", "3,90", "kg"},        {"Kiwis", "0,45", "pièce"}, {"Citrons", "0,60", "pièce"}};
    Table t1(3, 12);
    Table t2(3, 13);
    for (int r = 0; r < 12; ++r) {
        for (int c = 0; c < 3; ++c) {
            t1.setCell(c, r, articles[r][c]);
            t2.setCell(c, r < 3 ? r : r + 1, articles[r][c]);
        }
    }
    t2.setCell(0, 3, "Mangues");
    t2.setCell(1, 3, "1,95");
    t2.setCell(2, 3, "pièce");
    mode.Intitule = titre;
    TFormTableauFinal fenetre(t1, t2, 0, mode);
    fenetre.AfficheSupprime = false;
    fenetre.DureeNotice = 0;
    fenetre.show();
    Attendre([&] { return fenetre.EtatComparaison() == TFormTableauFinal::Etat::Terminee; });
    fenetre.move(principale.x() + (principale.width() - fenetre.width()) / 2,
                 principale.y() + (principale.height() - fenetre.height()) / 2);
    QApplication::processEvents();
    Enregistrer(Composition(principale, fenetre), dossier, "final-table-align" + suffixe);
    fenetre.hide();

    SupprimerMode(programme.DataModule1(),
                  principale.ModesComparaison[static_cast<std::size_t>(element)].RefComparaison);
    principale.ChargerModesComparaison();
}

// A first comparison of the two sample tables, as the README tells it: both
// tables imported, a mode by the reference in column A with the whole table
// and the row numbers saved in the options dialog, the erased cells kept in
// the display-option dialog, then the final table. Each window alone, on a
// fresh main window. The mode is deleted again afterwards.
void CapturerExemples(Programme& programme, const std::filesystem::path& exemples,
                      const QString& dossier, const QString& suffixe, bool anglais) {
    TFormMain& principale = programme.FormMain();
    TFormOptions& options = programme.FormOptions();
    for (const auto& [grille, nom] : {std::pair{"StringGridExcel1", "master.csv"},
                                      std::pair{"StringGridExcel2", "amendment.csv"}}) {
        const std::filesystem::path fichier = exemples / nom;
        if (!std::filesystem::is_regular_file(fichier)) {
            throw std::runtime_error("tableau d'exemple introuvable : " + fichier.string());
        }
        principale.ImporterFeuilleExcel(grille, QString::fromStdString(fichier.string()));
    }

    const std::string titre =
        anglais ? "Price list by reference (column A)" : "Tarif par référence (colonne A)";
    ModeComparaison mode;
    mode.EntreeTableau = "Reference";
    mode.Ref1 = "0";
    mode.AncienNumLigne = "Oui";
    EnregistrerModeSous(programme.DataModule1(), titre, mode);
    principale.ChargerModesComparaison();
    const int element = principale.CbModeCompare->findText(QString::fromStdString(titre));
    if (element < 0) {
        throw std::runtime_error("le mode par référence n'a pas été relu");
    }
    principale.CbModeCompare->setCurrentIndex(element);
    principale.CbModeCompareChange();
    QApplication::processEvents();
    Enregistrer(principale.grab(), dossier, "readme-main" + suffixe);

    options.show();
    QApplication::processEvents();
    Enregistrer(options.grab(), dossier, "readme-options" + suffixe);
    options.hide();

    bool capture = false;
    TFormShowMessageInterne* notice = FenetresProgramme().FormShowMessageInterne;
    notice->AttenteNotice = [](int) {};
    principale.ExecuterDialogue = [&](QDialog* dialogue) {
        if (auto* option = qobject_cast<TFormOptionAffichage*>(dialogue)) {
            option->show();
            option->RbAfficheSupprime->setChecked(true);
            QApplication::processEvents();
            Enregistrer(option->grab(), dossier, "readme-display-option" + suffixe);
            option->ImageValiderClick();
        } else if (auto* fenetre = qobject_cast<TFormTableauFinal*>(dialogue)) {
            fenetre->show();
            Attendre(
                [&] { return fenetre->EtatComparaison() == TFormTableauFinal::Etat::Terminee; });
            fenetre->StringGridExcelFinal->clearSelection();
            fenetre->StringGridExcelFinal->setCurrentIndex({});
            QApplication::processEvents();
            Enregistrer(fenetre->grab(), dossier, "readme-final-table" + suffixe);
            capture = true;
            fenetre->ImageFermerClick();
        }
    };
    principale.ImageComparerExcelClick();
    principale.ExecuterDialogue = nullptr;
    notice->AttenteNotice = nullptr;
    if (!capture) {
        throw std::runtime_error("le tableau final des exemples ne s'est pas ouvert");
    }
    SupprimerMode(programme.DataModule1(),
                  principale.ModesComparaison[static_cast<std::size_t>(element)].RefComparaison);
    principale.ChargerModesComparaison();
}

void Capturer(const QString& dossier, const QString& langue, const std::filesystem::path& base,
              const std::filesystem::path& exemples) {
    QTemporaryDir copie;
    std::filesystem::copy_file(base / "Comp.qnr",
                               std::filesystem::path(copie.path().toStdString()) / "Comp.qnr");
    DefinirDossierExecutable(copie.path().toStdString());
    EcrireParametre("Parametrage", "Langue", langue.toStdString());
    EcrireParametre("Version", "versionexe", "1.0.0");

    const QString suffixe = langue == "anglais" ? "-en" : "-fr";
    const bool anglais = langue == "anglais";
    {
        Programme programme;
        programme.Lancer();
        if (!Attendre([&] { return programme.FormMain().isVisible(); })) {
            throw std::runtime_error("la fenêtre principale ne s'est pas ouverte");
        }
        TFormMain& principale = programme.FormMain();
        principale.move(0, 0);
        Enregistrer(principale.grab(), dossier, "main" + suffixe);

        TFormShowMessageInterne& message = programme.FormShowMessageInterne();
        message.LbAlert->setText(
            anglais ? "An error occurred while connecting to the database\r\nCall for service in "
                      "order to remedy this problem"
                    : "Une erreur est survenue lors de la connexion à la base de donnée\r\n"
                      "Contactez le service technique afin de remédier à ce problème");
        message.show();
        QApplication::processEvents();
        Enregistrer(message.grab(), dossier, "message" + suffixe);
        message.move(principale.x() + (principale.width() - message.width()) / 2,
                     principale.y() + (principale.height() - message.height()) / 2);
        Enregistrer(Composition(principale, message), dossier, "message-over-main" + suffixe);
        message.hide();

        // The mode store's messages, which name the file.
        const std::filesystem::path fichierBase =
            std::filesystem::path(copie.path().toStdString()) / "Comp.qnr";
        const std::pair<NatureErreurBase, const char*> messagesBase[] = {
            {NatureErreurBase::Vide, "store-empty"},
            {NatureErreurBase::Occupee, "store-busy"},
            {NatureErreurBase::LectureSeule, "store-read-only"},
            {NatureErreurBase::DejaOuverte, "store-open-elsewhere"},
            {NatureErreurBase::Pleine, "store-disk-full"},
        };
        for (const auto& [nature, nom] : messagesBase) {
            message.LbAlert->setText(QString::fromStdString(
                MessageErreurBase(ErreurBase(nature, fichierBase), anglais)));
            message.show();
            QApplication::processEvents();
            Enregistrer(message.grab(), dossier, QString("message-") + nom + suffixe);
            message.hide();
        }

        TFormMessageDialogInterne& question = programme.FormMessageDialogInterne();
        question.LbAlert->setText(anglais ? "Does the worksheet contain merged cells ?"
                                          : "La feuille contient-elle des cellules fusionnées ?");
        question.show();
        QApplication::processEvents();
        Enregistrer(question.grab(), dossier, "question" + suffixe);
        question.hide();

        TFrmApropos& apropos = programme.FrmApropos();
        apropos.show();
        QApplication::processEvents();
        Enregistrer(apropos.grab(), dossier, "about" + suffixe);
        apropos.hide();

        TFormAide& aide = programme.FormAide();
        aide.show();
        QApplication::processEvents();
        Enregistrer(aide.grab(), dossier, "guide" + suffixe);
        // The end of the page: aligned rows and More options.
        aide.Defilement->verticalScrollBar()->setValue(
            aide.Defilement->verticalScrollBar()->maximum());
        QApplication::processEvents();
        Enregistrer(aide.grab(), dossier, "guide-end" + suffixe);
        aide.hide();

        // The options dialog on a mode with a reference column, then the
        // title dialog over it.
        TFormOptions& options = programme.FormOptions();
        principale.CbModeCompare->setCurrentIndex(
            std::min(1, principale.CbModeCompare->count() - 1));
        options.show();
        QApplication::processEvents();
        options.move(principale.x() + (principale.width() - options.width()) / 2,
                     principale.y() + (principale.height() - options.height()) / 2);
        Enregistrer(Composition(principale, options), dossier, "options" + suffixe);
        TFormEnregistre& titre = programme.FormEnregistre();
        titre.EdIntitule->setText(anglais ? "My comparison" : "Ma comparaison");
        titre.show();
        QApplication::processEvents();
        titre.move(options.x() + (options.width() - titre.width()) / 2,
                   options.y() + (options.height() - titre.height()) / 2);
        Enregistrer(Composition(options, titre), dossier, "title" + suffixe);
        titre.hide();
        CapturerOptionsComparaison(principale, options, dossier, suffixe, anglais);
        options.hide();
        CapturerBaseLectureSeule(principale, options, dossier, suffixe);
        CapturerComparaisonImpossible(principale, dossier, suffixe);
        CapturerAlignement(programme, dossier, suffixe, anglais);
        principale.CbModeCompare->setCurrentIndex(0);

        CapturerLectureImpossible(principale, dossier, suffixe);
        CapturerImport(principale, dossier, suffixe, anglais);
        CapturerComparaison(principale, dossier, suffixe);
        CapturerDefilement(principale, dossier, suffixe);
        CapturerGrandImport(principale, dossier, suffixe);

        programme.FrmSplash().show();
        QApplication::processEvents();
        Enregistrer(programme.FrmSplash().grab(), dossier, "splash" + suffixe);
        programme.FrmSplash().hide();
    }
    if (!exemples.empty()) {
        Programme programme;
        programme.Lancer();
        if (!Attendre([&] { return programme.FormMain().isVisible(); })) {
            throw std::runtime_error("la fenêtre principale ne s'est pas ouverte");
        }
        programme.FormMain().move(0, 0);
        CapturerExemples(programme, exemples, dossier, suffixe, anglais);
    }
    DefinirDossierExecutable({});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <output folder> [sample tables folder]\n", argv[0]);
        return 2;
    }
    const QString dossier = QString::fromLocal8Bit(argv[1]);
    int argcQt = 1;
    QApplication application(argcQt, argv);
    ConfigurerApplication();
    // The screenshots never wait for a click: an unexpected error is printed.
    DefinirAfficheurErreur(
        [](const QString& texte) { std::fprintf(stderr, "erreur : %s\n", qPrintable(texte)); });
    try {
        QDir().mkpath(dossier);
        const std::filesystem::path base = DossierExecutable();
        const std::filesystem::path exemples =
            argc == 3 ? std::filesystem::absolute(argv[2]) : std::filesystem::path();
        Capturer(dossier, "francais", base, exemples);
        Capturer(dossier, "anglais", base, exemples);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora_screenshots: %s\n", e.what());
        return 1;
    }
    return 0;
}
