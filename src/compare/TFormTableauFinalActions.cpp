// What the final-table window does: the comparison it runs when shown, its
// completion notice, closing, and the export of the result.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QTimer>

#include "app/Emplacements.h"
#include "app/Fenetres.h"
#include "app/MessagesProgrammeQt.h"
#include "app/Parametres.h"
#include "app/TFormGrisTransparent.h"
#include "app/TFormShowMessageInterne.h"
#include "compare/ModeleTableauFinal.h"
#include "compare/PiloteComparaison.h"
#include "compare/TFormTableauFinal.h"
#include "report/EnregistrerSous.h"
#include "report/classeur/ExporterTableauFinal.h"

namespace velmora {

namespace {

std::filesystem::path DossierDocuments() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
}

// The folder of the last export of this run, where "Save as" starts.
std::filesystem::path& DernierDossierExport() {
    static std::filesystem::path dossier;
    return dossier;
}

}  // namespace

void TFormTableauFinal::FormShow() {
    LangueCourante = QString::fromStdString(LireParametre("Parametrage", "Langue", "0"));
    AppliquerLangue();
    // Background 0xA9C8DA, bar 0x8CB5CF.
    ProgressBar->setStyleSheet(
        "QProgressBar { background-color: rgb(218, 200, 169); border: 1px solid rgb(160, 160, "
        "160); }"
        "QProgressBar::chunk { background-color: rgb(207, 181, 140); }");
    QCoreApplication::processEvents();
    TimerDepart->start();
}

void TFormTableauFinal::TimerDepartTimer() {
    TimerDepart->stop();
    if (etat_ != Etat::Attente || fermetureDemandee_) {
        return;
    }
    if (!mode_) {
        // No mode selected: the design grid stays, and nothing is announced;
        // there is nothing to save.
        etat_ = Etat::Terminee;
        AppliquerEtatResultat();
        return;
    }
    etat_ = Etat::Comparaison;
    ProgressBar->setRange(0, grille1_.rowCount() + grille2_.rowCount());
    ProgressBar->setValue(0);

    BarreProgression barre;
    // The grid shows the rows written so far; redrawing it at every step of
    // the bar would cost more than the comparison itself, so its view is
    // brought up to date at most every 100 ms while the bar moves every 31
    // rows.
    QElapsedTimer depuisActualisation;
    depuisActualisation.start();
    barre.rafraichir = [this, &depuisActualisation](const BarreProgression& b) {
        if (depuisActualisation.hasExpired(100)) {
            Modele->Actualiser();
            depuisActualisation.restart();
        }
        ProgressBar->setMaximum(b.Max);
        ProgressBar->setValue(b.Position);
        QCoreApplication::processEvents();
        // The window was closed from these events: leave the comparison now,
        // while the window still exists (exec() returns only after this
        // handler has unwound).
        if (fermetureDemandee_) {
            throw ComparaisonInterrompue();
        }
    };
    barre.patienter = [this] {
        QCoreApplication::processEvents();
        if (fermetureDemandee_) {
            throw ComparaisonInterrompue();
        }
    };
    try {
        ComparerAvecOptions(*mode_, grille1_, grille2_, typeTri_, AfficheSupprime,
                            SeparateurDecimal(), tableau_, barre, bilan_);
    } catch (const ComparaisonInterrompue&) {
        etat_ = Etat::Interrompue;
        return;
    } catch (const ErreurOptionsComparaison& e) {
        // Refused before anything was written: no table, nothing to save;
        // said, and nothing announced.
        etat_ = Etat::Echouee;
        AppliquerEtatResultat();
        if (!fermetureDemandee_) {
            AfficherMessage(MessageOptions(e));
        }
        return;
    } catch (const std::bad_alloc&) {
        EchecComparaison(TexteMessage(messages::MemoireInsuffisante, LangueCourante));
        return;
    } catch (const std::exception& e) {
        EchecComparaison(QString::fromStdString(e.what()));
        return;
    }
    Modele->Actualiser();
    etat_ = Etat::Terminee;
    if (fermetureDemandee_) {
        return;
    }
    AfficherBilan();

    // The notice blocks the program while it is read: the finished table
    // must be on screen behind it first, laid out (its scroll ranges follow
    // the new size only at the view's next layout) and painted now rather
    // than at the next pass of the event loop, which comes after the wait.
    StringGridExcelFinal->doItemsLayout();
    repaint();
    if (TFormShowMessageInterne* boite = FenetresProgramme().FormShowMessageInterne) {
        boite->AfficherNotice(this, TexteMessage(messages::ComparaisonTerminee, LangueCourante),
                              DureeNotice);
    }
}

void TFormTableauFinal::EchecComparaison(const QString& cause) {
    // A half-made table is no result: nothing of it is shown or saved.
    tableau_ = TableauFinal(TableauFinal::Textes::Copies);
    bilan_ = BilanComparaison{};
    Modele->Actualiser();
    etat_ = Etat::Echouee;
    AppliquerEtatResultat();
    if (fermetureDemandee_) {
        return;
    }
    AfficherMessage(TexteMessage(messages::ComparaisonEchouee, LangueCourante).arg(cause));
}

void TFormTableauFinal::done(int resultat) {
    // An export is finished first: its messages need this window.
    if (exportEnCours_) {
        return;
    }
    if (etat_ == Etat::Attente || etat_ == Etat::Comparaison) {
        fermetureDemandee_ = true;
    }
    QDialog::done(resultat);
}

void TFormTableauFinal::AfficherMessage(const QString& texte) {
    TFormShowMessageInterne* boite = FenetresProgramme().FormShowMessageInterne;
    if (boite == nullptr) {
        return;
    }
    TFormGrisTransparent* voiles = FenetresProgramme().FormGrisTransparent;
    PlacerFenetre(this, boite);
    if (voiles != nullptr) {
        voiles->AfficherVoile(this, 1);
    }
    boite->LbAlert->setText(texte);
    boite->exec();
    if (voiles != nullptr) {
        voiles->MasquerVoile(1);
    }
}

bool TFormTableauFinal::PeutEnregistrer() {
    // One export at a time.
    if (exportEnCours_) {
        return false;
    }
    // A half-filled table is never exported: before its filter it may hold
    // rows the result will not keep, and it would replace a good file. The
    // button still answers, with a message; the comparison waits meanwhile.
    if (etat_ == Etat::Attente || etat_ == Etat::Comparaison) {
        AfficherMessage(TexteMessage(messages::ComparaisonEnCours, LangueCourante));
        return false;
    }
    // Nothing computed, nothing saved: a failed or refused comparison, or
    // no mode, leaves no table (the buttons are off as well).
    return ResultatCalcule();
}

void TFormTableauFinal::ImageEnregistrerClick() {
    if (!PeutEnregistrer()) {
        return;
    }
    exportEnCours_ = true;
    bool curseurOccupe = false;

    CrochetsExport crochets;
    crochets.curseurOccupe = [&curseurOccupe] {
        if (!curseurOccupe) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            curseurOccupe = true;
        }
    };
    crochets.curseurNormal = [&curseurOccupe] {
        if (curseurOccupe) {
            QApplication::restoreOverrideCursor();
            curseurOccupe = false;
        }
    };
    crochets.debutProgression = [this](int maximum) {
        // A maximum of 0 would turn the bar into a busy indicator.
        ProgressBar->setRange(0, std::max(1, maximum));
        ProgressBar->setValue(0);
    };
    crochets.progression = [this](int position) {
        ProgressBar->setValue(position);
        QCoreApplication::processEvents();
    };
    const std::string langue = LangueCourante.toStdString();
    const std::filesystem::path dossier = DossierExport(DossierDocuments());
    const bool tientDansXls = TientDansXls(tableau_);
    crochets.message = [this, &langue, &dossier, tientDansXls](const std::string& texte) {
        std::string complet = texte;
        if (complet.rfind(langue == "anglais" ? "EXPORT COMPLETED" : "EXPORTATION TERMINEE", 0) ==
            0) {
            // An installed program saves into the documents folder: say where.
            if (DispositionFichiers() == Disposition::Utilisateur) {
                complet = MessageEnregistrementTermine({}, dossier / kNomFichierExport, langue) +
                          complet.substr(std::min(complet.find("\r\n"), complet.size()));
            }
            // Rows or columns past the .xls limits were left out: say how
            // to keep them.
            if (!tientDansXls) {
                complet += "\r\n" + ConseilXlsx(langue);
            }
        }
        AfficherMessage(QString::fromStdString(complet));
    };

    // A failed save reaches the general error report, the cursor restored.
    Proteger([&] {
        if (ExporterTableauFinal(tableau_, dossier, langue, crochets) == IssueExport::Terminee) {
            DernierDossierExport() = dossier;
        }
    });
    crochets.curseurNormal();
    exportEnCours_ = false;
}

QString TFormTableauFinal::DemanderFichier(const QString& propose) {
    if (ChoisirFichier) {
        return ChoisirFichier(propose);
    }
    const bool anglais = LangueCourante == "anglais";
    // The first filter is the one the proposed name's extension matches.
    const QString filtres =
        anglais ? "Excel 97-2003 workbook (*.xls);;Excel workbook (*.xlsx);;CSV text (*.csv);;"
                  "Web page (*.html *.htm)"
                : "Classeur Excel 97-2003 (*.xls);;Classeur Excel (*.xlsx);;Texte CSV (*.csv);;"
                  "Page web (*.html *.htm)";
    QString filtreChoisi;
    // Dimmed below the dialog, as below every dialog of the program.
    TFormGrisTransparent* voiles = FenetresProgramme().FormGrisTransparent;
    if (voiles != nullptr) {
        voiles->AfficherVoile(this, 1);
    }
    QString choisi = QFileDialog::getSaveFileName(
        this, anglais ? "Save the final table as" : "Enregistrer le tableau final sous", propose,
        filtres, &filtreChoisi);
    if (voiles != nullptr) {
        voiles->MasquerVoile(1);
    }
    // A name typed without an extension takes the chosen filter's.
    if (!choisi.isEmpty() && QFileInfo(choisi).suffix().isEmpty()) {
        const qsizetype debut = filtreChoisi.indexOf("(*");
        if (debut >= 0) {
            choisi += filtreChoisi.mid(debut + 2).section(QRegularExpression("[ )]"), 0, 0);
        }
    }
    return choisi;
}

void TFormTableauFinal::ImageEnregistrerSousClick() {
    if (!PeutEnregistrer()) {
        return;
    }
    exportEnCours_ = true;
    const std::string langue = LangueCourante.toStdString();
    std::filesystem::path dossier = DernierDossierExport();
    std::error_code ec;
    if (dossier.empty() || !std::filesystem::is_directory(dossier, ec)) {
        dossier = DossierExport(DossierDocuments());
    }
    const QString choisi =
        DemanderFichier(QString::fromStdString((dossier / kNomFichierExport).string()));
    if (choisi.isEmpty()) {
        exportEnCours_ = false;
        return;
    }
    const std::filesystem::path cible =
        std::filesystem::absolute(std::filesystem::path(choisi.toStdString()), ec);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    ProgressBar->setRange(0, 0);  // busy: the writers report no progress
    QCoreApplication::processEvents();
    QString message;
    try {
        if (!FormatDepuisExtension(cible)) {
            throw std::runtime_error(cible.string() + (LangueCourante == "anglais"
                                                           ? ": unknown format (use .xls, .xlsx, "
                                                             ".csv or .html)"
                                                           : " : format inconnu (.xls, .xlsx, "
                                                             ".csv ou .html)"));
        }
        const BilanExport bilan = EnregistrerTableauFinalSous(tableau_, cible);
        DernierDossierExport() = cible.parent_path();
        std::string texte = MessageEnregistrementTermine(bilan, cible, langue);
        if (FormatDepuisExtension(cible) == FormatEnregistrement::Xls && !TientDansXls(tableau_)) {
            texte += "\r\n" + ConseilXlsx(langue);
        }
        message = QString::fromStdString(texte);
    } catch (const std::exception& e) {
        // The writers name the file in their errors.
        message = TexteMessage(messages::EnregistrementEchoue, LangueCourante)
                      .arg(QString::fromStdString(e.what()));
    }
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);
    QApplication::restoreOverrideCursor();
    AfficherMessage(message);
    exportEnCours_ = false;
}

}  // namespace velmora
