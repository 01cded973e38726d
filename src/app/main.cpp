// The desktop program: the splash, then the main window.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "app/AideVelmora.h"
#include "app/Programme.h"
#include "workbook/FichierVoisin.h"

int main(int argc, char** argv) {
    // --help is answered without a display (its manual page is made from it).
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(velmora::kAideVelmora, stdout);
            return std::fflush(stdout) == 0 ? 0 : 2;
        }
    }
    // The program takes no other argument, not even Qt's own options: only
    // the program name is passed on.
    int argcQt = argc > 0 ? 1 : 0;
    QApplication application(argcQt, argv);
    // Ended by a signal while writing, the program leaves no temporary file.
    velmora::InstallerNettoyageSignaux();
    velmora::ConfigurerApplication();
    velmora::Programme programme;
    QTimer::singleShot(0, &application, [&programme] { programme.Lancer(); });
    // Install checks only (scripts/check-install.sh): a start that ends by
    // itself after this many milliseconds, the main window's preparation done.
    bool nombre = false;
    const int quitterApres = qEnvironmentVariableIntValue("VELMORA_QUITTER_APRES_MS", &nombre);
    if (nombre && quitterApres > 0) {
        QTimer::singleShot(quitterApres, &application, &QCoreApplication::quit);
    }
    return application.exec();
}
