#pragma once

#include <QDialog>
#include <vector>

#include "app/ControleImage.h"
#include "compare/BilanComparaison.h"

class QLabel;
class QListWidget;

namespace velmora {

// The small list of the duplicate keys of a comparison by reference, opened
// from the final-table window: one line a key, table 1's first.
class TFormClesEnDouble : public QDialog {
    Q_OBJECT

public:
    TFormClesEnDouble(const std::vector<CleEnDouble>& doublons1,
                      const std::vector<CleEnDouble>& doublons2, bool anglais);

    QLabel* LbTitre = nullptr;
    QListWidget* ListeCles = nullptr;
    ControleImage* ImageFermer = nullptr;
    ControleImage* ImageClicFermer = nullptr;

    // The line of one key: "Tableau 1 — « K » : lignes 3, 9".
    static QString Ligne(int tableau, const CleEnDouble& cle, bool anglais);

protected:
    // Escape closes the list on its release: closing on the press would
    // leave the release to the final-table window, which closes on it.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

}  // namespace velmora
