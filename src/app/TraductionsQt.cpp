/*
 * Keeps one Qt translator, made on first use and parented to the application, and installs it on
 * the application only while French is asked for, loading Qt's French qtbase catalogue once.
 */
#include "app/TraductionsQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtGlobal>

namespace velmora {

namespace {

// One catalogue for the whole program, owned by the application object so
// that it goes with it.
QTranslator* CatalogueQt() {
    // Reset by the destroyed signal, so a later application object gets a new catalogue rather
    // than a dead pointer.
    static QTranslator* catalogue = nullptr;
    if (catalogue == nullptr) {
        catalogue = new QTranslator(QCoreApplication::instance());
        QObject::connect(catalogue, &QObject::destroyed, [] { catalogue = nullptr; });
    }
    return catalogue;
}

}  // namespace

bool AppliquerLangueQt(bool anglais) {
    if (QCoreApplication::instance() == nullptr) {
        return anglais;
    }
    QTranslator* catalogue = CatalogueQt();
    // Removed first, so English leaves none installed and French reinstalls it from a clean state.
    QCoreApplication::removeTranslator(catalogue);
    if (anglais) {
        return true;
    }
    const QString dossier = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // A catalogue already filled is not loaded again.
    if (catalogue->isEmpty() &&
        !catalogue->load(QLocale(QLocale::French, QLocale::France), "qtbase", "_", dossier)) {
        qWarning("velmora: Qt's French texts (qtbase_fr.qm) are missing from %s",
                 qPrintable(dossier));
        return false;
    }
    QCoreApplication::installTranslator(catalogue);
    return true;
}

}  // namespace velmora
