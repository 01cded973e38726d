// What the final-table window shows of a comparison besides the table: the
// summary where the progress bar was, the duplicate keys beside the legend,
// and the refusal of bad comparison options.
#include <QLabel>
#include <QLocale>
#include <QProgressBar>

#include "app/Fenetres.h"
#include "app/Habillage.h"
#include "app/TFormGrisTransparent.h"
#include "compare/MessageColonnesIgnorees.h"
#include "compare/TFormClesEnDouble.h"
#include "compare/TFormTableauFinal.h"

namespace velmora {

namespace {

// "3 ajoutées" / "1 ajoutée": French agrees with the count.
QString Nombre(long long n, const char* francais, const char* anglais, bool enAnglais) {
    // Only French takes a plural, made by appending 's' to the singular, so "ajoutée" with 3 gives
    // "3 ajoutées" while English stays "3 added"; 0 and 1 keep the singular ("0 ajoutée").
    QString mot = QString::fromUtf8(enAnglais ? anglais : francais);
    if (!enAnglais && n > 1) {
        mot += 's';
    }
    return QString::number(n) + ' ' + mot;
}

}  // namespace

// Both labels are built hidden; AfficherBilan later sizes, fills and shows them, so this must run
// first. The summary belongs to the window itself and gets its place from the progress bar only
// when shown.
void TFormTableauFinal::CreerBilan() {
    LbResume = new QLabel(this);
    LbResume->setObjectName("LbResume");
    LbResume->setFont(PoliceSkin(11));
    LbResume->setAlignment(Qt::AlignCenter);
    Colorer(LbResume, QPalette::WindowText, Qt::black);
    LbResume->hide();

    LbClesEnDouble = new QLabel(Panel4);
    LbClesEnDouble->setObjectName("LbClesEnDouble");
    LbClesEnDouble->setFont(PoliceSkin(12, true));
    LbClesEnDouble->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LbClesEnDouble->setCursor(Qt::PointingHandCursor);
    // Placed 200 pixels left of the legend and 194 wide, so its right edge is 7 pixels left of the
    // legend's x, leaving a 6-pixel gap.
    LbClesEnDouble->setGeometry(PanelLegende->x() - 200, PanelLegende->y() + 40, 194, 17);
    LbClesEnDouble->hide();
    // The text is one whole link, so any click on it emits linkActivated and opens the list; the
    // link target is ignored.
    connect(LbClesEnDouble, &QLabel::linkActivated, this, [this] { LbClesEnDoubleClick(); });
}

// A decimal point that is not a single ASCII character cannot be returned as one char, so '.' is
// used instead.
char TFormTableauFinal::SeparateurDecimal() {
    const QString point = QLocale::system().decimalPoint();
    return point.size() == 1 && point[0].unicode() < 0x80 ? static_cast<char>(point[0].unicode())
                                                          : '.';
}

QString TFormTableauFinal::TexteResume() const {
    // Any language other than "anglais" gets the French text.
    const bool anglais = LangueCourante == "anglais";
    const ResumeComparaison& r = bilan_.resume;
    // Moved rows are counted besides, when rows were aligned and their order
    // counts: each is also unchanged or modified.
    const QString deplacees = r.deplaceesComptees
                                  ? ", " + Nombre(r.lignesDeplacees, "déplacée", "moved", anglais)
                                  : QString();
    // Example: 2 added, 1 modified, 0 erased, 5 unchanged and 1 moved counted give "Rows: 2 added,
    // 1 modified, 0 erased, 5 unchanged, 1 moved", then a second line with the cell counts.
    return QString::fromUtf8(anglais ? "Rows: " : "Lignes : ") +
           Nombre(r.lignesAjoutees, "ajoutée", "added", anglais) + ", " +
           Nombre(r.lignesModifiees, "modifiée", "modified", anglais) + ", " +
           Nombre(r.lignesEffacees, "effacée", "erased", anglais) + ", " +
           Nombre(r.lignesInchangees, "inchangée", "unchanged", anglais) + deplacees + "\n" +
           QString::fromUtf8(anglais ? "Cells: " : "Cellules : ") +
           Nombre(r.cellulesAjoutees, "ajoutée", "added", anglais) + ", " +
           Nombre(r.cellulesModifiees, "modifiée", "modified", anglais) + ", " +
           Nombre(r.cellulesEffacees, "effacée", "erased", anglais);
}

void TFormTableauFinal::AfficherBilan() {
    const bool anglais = LangueCourante == "anglais";
    // The bar keeps a thin strip at the bottom of its place, for the
    // progress of an export; the summary takes the rest.
    const QRect place = ProgressBar->geometry();
    constexpr int kBande = 5;
    // Example: a bar at y 100 and 20 high (bottom 119) becomes a strip at y 115, 5 high, covering
    // rows 115 to 119.
    ProgressBar->setGeometry(place.x(), place.bottom() + 1 - kBande, place.width(), kBande);
    // With the same bar, the summary starts 6 pixels higher at y 94 and is 21 high, covering rows
    // 94 to 114, just above the strip.
    LbResume->setGeometry(place.x(), place.y() - 6, place.width(), place.height() + 6 - kBande);
    LbResume->setText(TexteResume());
    LbResume->show();

    // Duplicates of both tables are counted together; with none the label is hidden, so a count
    // from an earlier display does not stay visible.
    const auto n = static_cast<long long>(bilan_.doublons1.size() + bilan_.doublons2.size());
    if (n == 0) {
        LbClesEnDouble->hide();
        return;
    }
    // The count fills %1 before the suffix fills %2, giving "2 duplicate keys" or "2 clés en
    // double".
    const QString texte =
        anglais ? QString("%1 duplicate key%2").arg(n).arg(n > 1 ? "s" : "")
                : QString::fromUtf8("%1 clé%2 en double").arg(n).arg(n > 1 ? "s" : "");
    // The text is escaped before being wrapped in a dark-red link; the "#" target exists only so
    // the label emits linkActivated.
    LbClesEnDouble->setText("<a href=\"#\" style=\"color:#800000;\">" + texte.toHtmlEscaped() +
                            "</a>");
    LbClesEnDouble->show();
}

// Opens the duplicate-key list as a modal dialog placed against this window. While it is open, the
// shared grey window lays a veil over this one, shown and hidden with the same value 3. Both steps
// are skipped when no such window exists. exec blocks until the list closes, so the veil is
// removed only after that.
void TFormTableauFinal::LbClesEnDoubleClick() {
    TFormClesEnDouble liste(bilan_.doublons1, bilan_.doublons2, LangueCourante == "anglais");
    PlacerFenetre(this, &liste);
    TFormGrisTransparent* voiles = FenetresProgramme().FormGrisTransparent;
    if (voiles != nullptr) {
        voiles->AfficherVoile(this, 3);
    }
    liste.exec();
    if (voiles != nullptr) {
        voiles->MasquerVoile(3);
    }
}

// A non-empty message from MessageColonnesIgnorees wins over every nature. Otherwise the nature
// picks the text, and any nature not listed gets the final message about a header of table 1
// missing in table 2. e.texte plays a different part in each message: the tolerance typed, the
// last column of the table, or the header.
QString TFormTableauFinal::MessageOptions(const ErreurOptionsComparaison& e) const {
    const bool anglais = LangueCourante == "anglais";
    const QString texte = QString::fromStdString(e.texte);
    if (const QString ignorees = MessageColonnesIgnorees(e, anglais); !ignorees.isEmpty()) {
        return ignorees;
    }
    switch (e.nature) {
        case ErreurOptionsComparaison::Nature::ToleranceInvalide:
            return anglais ? QString(
                                 "The tolerance '%1' is not a number greater than or equal "
                                 "to 0.")
                                 .arg(texte)
                           : QString::fromUtf8(
                                 "La tolérance « %1 » n'est pas un nombre positif "
                                 "ou nul.")
                                 .arg(texte);
        case ErreurOptionsComparaison::Nature::EnTeteVide:
            return anglais ? QString(
                                 "Match columns by header:\r\nthe header row of table %1 "
                                 "(row %2) is empty.")
                                 .arg(e.tableau)
                                 .arg(e.ligne)
                           : QString::fromUtf8(
                                 "Associer les colonnes par leur en-tête :\r\nla "
                                 "ligne d'en-tête du tableau %1 (ligne %2) est vide.")
                                 .arg(e.tableau)
                                 .arg(e.ligne);
        case ErreurOptionsComparaison::Nature::ReferenceHorsTable:
            return anglais ? QString(
                                 "Reference columns: column %1 is outside the columns of "
                                 "table %2 (A to %3).")
                                 .arg(QString::fromStdString(NomColonne(e.colonne)))
                                 .arg(e.tableau)
                                 .arg(texte)
                           : QString::fromUtf8(
                                 "Colonnes de référence : la colonne %1 est hors des "
                                 "colonnes du tableau %2 (A à %3).")
                                 .arg(QString::fromStdString(NomColonne(e.colonne)))
                                 .arg(e.tableau)
                                 .arg(texte);
        default:
            break;
    }
    // The two-argument arg fills %1 and %2 in one pass, so a header containing "%2" is not
    // substituted again.
    const QString colonne = QString::fromStdString(LettresDe(e.colonne));
    return anglais ? QString(
                         "Match columns by header:\r\nthe reference column %1 (header '%2') "
                         "of table 1 has no column of that header in table 2.")
                         .arg(colonne, texte)
                   : QString::fromUtf8(
                         "Associer les colonnes par leur en-tête :\r\nla colonne "
                         "de référence %1 (en-tête « %2 ») du tableau 1 n'a pas de "
                         "colonne de même en-tête dans le tableau 2.")
                         .arg(colonne, texte);
}

}  // namespace velmora
