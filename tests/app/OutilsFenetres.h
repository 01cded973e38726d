#pragma once

// Helpers of the window tests: a private program folder, answering modal
// dialogs without blocking, stacking order of sibling controls, header
// labels in line with a grid's cells.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QList>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/Fenetres.h"
#include "app/Parametres.h"
#include "app/TFormGrisTransparent.h"
#include "app/TFormMessageDialogInterne.h"
#include "modes/ConnexionBase.h"

namespace velmora::test {

// A folder standing for the executable's: Param.ini and a copy of the
// Comp.qnr made by the build live there for one test.
class DossierProgramme {
public:
    explicit DossierProgramme(bool avecBase = true) {
        if (avecBase) {
            std::filesystem::copy_file(std::filesystem::path(VELMORA_BIN_DIR) / "Comp.qnr",
                                       chemin() / "Comp.qnr");
        }
        DefinirDossierExecutable(chemin());
    }
    ~DossierProgramme() { DefinirDossierExecutable({}); }

    std::filesystem::path chemin() const { return dossier_.path().toStdString(); }

    void EcrireParamIni(const QByteArray& contenu) const {
        QFile fichier(QString::fromStdString((chemin() / "Param.ini").string()));
        fichier.open(QIODevice::WriteOnly | QIODevice::Truncate);
        fichier.write(contenu);
    }

    QByteArray LireParamIni() const {
        QFile fichier(QString::fromStdString((chemin() / "Param.ini").string()));
        return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
    }

private:
    QTemporaryDir dossier_;
};

// The ways a mode store becomes unwritable, each undone when the object
// goes: its write permissions taken away, the immutable mark (root, on a
// file system that has it: Pret() says whether it took), or a read-only
// mount, which the connection learns through its mount check.
class StoreNonModifiable {
public:
    enum class Maniere { Permissions, Immuable, Montage };

    StoreNonModifiable(std::filesystem::path fichier, Maniere maniere)
        : fichier_(std::move(fichier)), maniere_(maniere) {
        switch (maniere_) {
            case Maniere::Permissions:
                std::filesystem::permissions(fichier_, std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::group_read |
                                                           std::filesystem::perms::others_read);
                pret_ = true;
                break;
            case Maniere::Immuable:
                pret_ = Immuable(true);
                break;
            case Maniere::Montage: {
                const std::filesystem::path dossier = fichier_.parent_path();
                DefinirVerificationMontage([dossier](const std::filesystem::path& chemin) {
                    return chemin.parent_path() == dossier;
                });
                pret_ = true;
                break;
            }
        }
    }
    ~StoreNonModifiable() {
        switch (maniere_) {
            case Maniere::Permissions:
                std::filesystem::permissions(fichier_, std::filesystem::perms::owner_write,
                                             std::filesystem::perm_options::add);
                break;
            case Maniere::Immuable:
                Immuable(false);
                break;
            case Maniere::Montage:
                DefinirVerificationMontage({});
                break;
        }
    }
    StoreNonModifiable(const StoreNonModifiable&) = delete;
    StoreNonModifiable& operator=(const StoreNonModifiable&) = delete;

    bool Pret() const { return pret_; }

private:
    bool Immuable(bool oui) {
        const int fd = ::open(fichier_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        int drapeaux = 0;
        bool fait = ::ioctl(fd, FS_IOC_GETFLAGS, &drapeaux) == 0;
        drapeaux = oui ? (drapeaux | FS_IMMUTABLE_FL) : (drapeaux & ~FS_IMMUTABLE_FL);
        fait = fait && ::ioctl(fd, FS_IOC_SETFLAGS, &drapeaux) == 0;
        ::close(fd);
        return fait;
    }

    std::filesystem::path fichier_;
    Maniere maniere_;
    bool pret_ = false;
};

// While alive, hands every modal window that comes up to `reponse`, which
// must close it; a test then never waits in exec().
class RepondeurModal {
public:
    explicit RepondeurModal(std::function<void(QWidget*)> reponse) : reponse_(std::move(reponse)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                if (modal->isVisible() && modal != vu_) {
                    vu_ = modal;
                    ++nombre_;
                    reponse_(modal);
                    vu_ = nullptr;
                }
            }
        });
        timer_.start(5);
    }
    int nombre() const { return nombre_; }

private:
    std::function<void(QWidget*)> reponse_;
    QTimer timer_;
    QWidget* vu_ = nullptr;
    int nombre_ = 0;
};

// The overlay slots (1 to 4) shown at this moment.
inline QList<int> VoilesAffiches() {
    QList<int> affiches;
    for (int slot = 1; slot <= 4; ++slot) {
        if (FenetresProgramme().FormGrisTransparent->Voile(slot) != nullptr) {
            affiches << slot;
        }
    }
    return affiches;
}

// Answers the question box: "oui" with its Oui button, "escape" with the
// key, "fermer" by closing it without an answer (a close command of the
// window system), anything else with its Non button.
inline void RepondreQuestion(TFormMessageDialogInterne* question, const QString& reponse) {
    if (reponse == "escape") {
        QTest::keyClick(question, Qt::Key_Escape);
    } else if (reponse == "fermer") {
        question->close();
    } else if (reponse == "oui") {
        question->ImageOuiClick();
    } else {
        question->ImageNonClick();
    }
}

// True when `a` is stacked above its sibling `b`.
inline bool Devant(const QWidget* a, const QWidget* b) {
    const QObjectList& enfants = a->parentWidget()->children();
    return enfants.indexOf(a) > enfants.indexOf(b);
}

// The grid's k-th label of a family must stand in line with the row or
// column it names: same centre within a few pixels, measured in the
// labels' parent against the view's visual rectangle of that cell.
inline void VerifierAlignement(const QTableView& vue, const QList<QLabel*>& lettres,
                               const QList<QLabel*>& numeros, const QStringList& nomsColonnes) {
    // The design places of the labels stray up to 3 pixels from the cells'
    // centres; a row or column cut at the view's edge moves them 6 or more.
    constexpr int marge = 4;
    const QAbstractItemModel& modele = *vue.model();
    for (QLabel* lettre : lettres) {
        const int colonne = static_cast<int>(nomsColonnes.indexOf(lettre->text()));
        if (colonne < 0 || colonne >= modele.columnCount()) {
            continue;
        }
        const QRect cellule = vue.visualRect(modele.index(0, colonne));
        const int centreCellule =
            vue.viewport()->mapTo(lettre->parentWidget(), cellule.center()).x();
        QVERIFY2(std::abs(lettre->geometry().center().x() - centreCellule) <= marge,
                 qPrintable(QString("column label %1 at x %2, its column centred at %3")
                                .arg(lettre->text())
                                .arg(lettre->geometry().center().x())
                                .arg(centreCellule)));
    }
    for (QLabel* numero : numeros) {
        const int ligne = numero->text().toInt() - 1;
        if (ligne >= modele.rowCount()) {
            continue;
        }
        const QRect cellule = vue.visualRect(modele.index(ligne, 0));
        const int centreCellule =
            vue.viewport()->mapTo(numero->parentWidget(), cellule.center()).y();
        QVERIFY2(std::abs(numero->geometry().center().y() - centreCellule) <= marge,
                 qPrintable(QString("row label %1 at y %2, its row centred at %3")
                                .arg(numero->text())
                                .arg(numero->geometry().center().y())
                                .arg(centreCellule)));
    }
}

inline bool MemeImage(const QPixmap& a, const QPixmap& b) {
    return a.toImage().convertToFormat(QImage::Format_RGB32) ==
           b.toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace velmora::test
