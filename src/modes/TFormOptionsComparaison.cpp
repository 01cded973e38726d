/*
 * Builds and runs the modal dialog that edits one mode's comparison options. The constructor lays
 * the controls out on one panel, loads them from `Options`, wires the two image buttons and sets
 * the tab order. Validation reads every control back into a fresh `OptionsComparaison` and checks
 * the tolerance and the ignored-column list. If a check fails, it shows a message, puts the focus
 * on the faulty box and leaves `Options` untouched. Only when both checks pass does it replace
 * `Options` and accept; cancelling rejects and leaves `Options` as it was loaded. Escape cancels
 * on its release, whether it reaches the dialog or one of the two edit boxes; Enter reaching the
 * dialog validates.
 */
#include "modes/TFormOptionsComparaison.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <stdexcept>

#include "app/BoutonImage.h"
#include "app/Fenetres.h"
#include "app/Habillage.h"
#include "app/TFormImagesLib.h"
#include "compare/AppariementColonnes.h"
#include "compare/EgaliteCellules.h"
#include "compare/MessageColonnesIgnorees.h"
#include "modes/MessagesInternes.h"

namespace velmora {

namespace {

// The dialog's size; the title, panel and button places are derived from it, e.g. Valider's x is
// 460 − 147 = 313 and both buttons' y is 314 − 38 = 276.
constexpr int kLargeur = 460;
constexpr int kHauteur = 314;

// One check box of the panel: x 10 at the given y, 420 wide, in the skin font; the caller passes
// the object name and the already chosen text.
QCheckBox* Case(QWidget* parent, const QString& nom, int y, const QString& texte) {
    auto* c = new QCheckBox(texte, parent);
    c->setObjectName(nom);
    c->setGeometry(10, y, 420, 19);
    c->setFont(PoliceSkin(11));
    return c;
}

}  // namespace

TFormOptionsComparaison::TFormOptionsComparaison(const OptionsComparaison& options, bool anglais)
    : QDialog(nullptr), Options(options), anglais_(anglais) {
    setObjectName("FormOptionsComparaison");
    PreparerFenetre(this, kLargeur, kHauteur, kCouleurDialogue);
    setModal(true);
    setFont(PoliceSkin(11));
    AjouterCadre(this, kLargeur, kHauteur);
    // Picks the literal by the constructor's flag; the lambda captures the parameter, so it does
    // not depend on the order members are initialised.
    auto texte = [anglais](const char* francais, const char* englais) {
        return QString::fromUtf8(anglais ? englais : francais);
    };

    LbTitre = new QLabel(texte("OPTIONS DE COMPARAISON", "COMPARISON OPTIONS"), this);
    LbTitre->setObjectName("LbTitre");
    LbTitre->setGeometry(20, 13, kLargeur - 40, 29);
    LbTitre->setFont(PoliceSkin(20, true));
    LbTitre->setAlignment(Qt::AlignCenter);
    Colorer(LbTitre, QPalette::WindowText, kCouleurMarron);

    Panel2 = new QFrame(this);
    Panel2->setObjectName("Panel2");
    Panel2->setGeometry(11, 52, kLargeur - 22, 210);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2->setAutoFillBackground(true);
    Colorer(Panel2, QPalette::Window, kCouleurPanneau);

    // The check boxes stand at 28-pixel steps (10, 38, 66, 94). The ignored-column label, box and
    // wrapped hint fill the gap between 94 and 184.
    CbColonnesParEnTete = Case(Panel2, "CbColonnesParEnTete", 10,
                               texte("Associer les colonnes par leur en-tête (1re ligne)",
                                     "Match columns by header (first row)"));
    CbIgnorerCasse = Case(Panel2, "CbIgnorerCasse", 38,
                          texte("Ignorer les majuscules et minuscules", "Ignore letter case"));
    CbIgnorerBlancs = Case(Panel2, "CbIgnorerBlancs", 66,
                           texte("Ignorer les espaces en début, en fin et répétés",
                                 "Ignore leading, trailing and repeated blanks"));
    CbTolerance = Case(Panel2, "CbTolerance", 94,
                       texte("Tolérance sur les nombres :", "Tolerance on numbers:"));
    // Shrinks the box to its text, so that the edit box starts 8 pixels after it whatever the
    // length of the language's text.
    CbTolerance->adjustSize();
    EdTolerance = new QLineEdit(Panel2);
    EdTolerance->setObjectName("EdTolerance");
    EdTolerance->setGeometry(CbTolerance->x() + CbTolerance->width() + 8, 92, 90, 22);
    EdTolerance->setFont(PoliceSkin(11));
    Colorer(EdTolerance, QPalette::Base, kCouleurSaisie);
    // Only a non-negative decimal can be typed, with either mark.
    EdTolerance->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*([.,][0-9]*)?")), EdTolerance));
    // The hint is moved first and sized after, so that it keeps its place just right of the edit
    // box and takes the width of its text.
    auto* aide = new QLabel(texte("(écart permis, ex. 0,01)", "(allowed gap, e.g. 0.01)"), Panel2);
    aide->setObjectName("LbAideTolerance");
    aide->setFont(PoliceSkin(10));
    aide->move(EdTolerance->x() + EdTolerance->width() + 6, 96);
    aide->adjustSize();
    Colorer(aide, QPalette::WindowText, Qt::black);

    LbColonnesIgnorees = new QLabel(texte("Colonnes ignorées :", "Ignored columns:"), Panel2);
    LbColonnesIgnorees->setObjectName("LbColonnesIgnorees");
    LbColonnesIgnorees->setFont(PoliceSkin(11));
    LbColonnesIgnorees->move(12, 126);
    LbColonnesIgnorees->adjustSize();
    Colorer(LbColonnesIgnorees, QPalette::WindowText, Qt::black);
    EdColonnesIgnorees = new QLineEdit(Panel2);
    EdColonnesIgnorees->setObjectName("EdColonnesIgnorees");
    // The edit box runs from 8 pixels after its label to 12 pixels before the panel's right edge,
    // so a longer label makes a narrower box.
    const int xIgnorees = LbColonnesIgnorees->x() + LbColonnesIgnorees->width() + 8;
    EdColonnesIgnorees->setGeometry(xIgnorees, 122, Panel2->width() - xIgnorees - 12, 22);
    EdColonnesIgnorees->setFont(PoliceSkin(11));
    Colorer(EdColonnesIgnorees, QPalette::Base, kCouleurSaisie);
    auto* aideIgnorees = new QLabel(texte("(lettres du tableau 1, ex. D,F ; en-têtes si colonnes "
                                          "associées par en-tête)",
                                          "(table 1's letters, e.g. D,F; headers when columns "
                                          "are matched by header)"),
                                    Panel2);
    aideIgnorees->setObjectName("LbAideColonnesIgnorees");
    aideIgnorees->setFont(PoliceSkin(10));
    aideIgnorees->setGeometry(12, 150, Panel2->width() - 24, 28);
    aideIgnorees->setWordWrap(true);
    Colorer(aideIgnorees, QPalette::WindowText, Qt::black);

    CbIgnorerOrdre = Case(Panel2, "CbIgnorerOrdre", 184,
                          texte("Ignorer l'ordre des lignes (les lignes déplacées ne comptent pas)",
                                "Ignore row order (moved rows do not count)"));

    CbColonnesParEnTete->setChecked(Options.ColonnesParEnTete);
    CbIgnorerCasse->setChecked(Options.IgnorerCasse);
    CbIgnorerBlancs->setChecked(Options.IgnorerBlancs);
    // An empty stored tolerance means no tolerance, so the box starts unchecked.
    CbTolerance->setChecked(!Options.Tolerance.empty());
    // Stored with "."; shown with the mark of the interface's language.
    QString tolerance = QString::fromStdString(Options.Tolerance);
    // E.g. a stored "0.01" is shown as "0,01" in French and unchanged in English.
    if (!anglais) {
        tolerance.replace('.', ',');
    }
    EdTolerance->setText(tolerance);
    // The edit box follows the check box now and at every toggle. Its text is kept while it is
    // disabled, and validation reads it only when the box is checked.
    EdTolerance->setEnabled(CbTolerance->isChecked());
    connect(CbTolerance, &QCheckBox::toggled, EdTolerance, &QWidget::setEnabled);
    // The edit box takes Escape for itself (its shortcut override): the
    // dialog watches for it there too.
    EdTolerance->installEventFilter(this);
    EdColonnesIgnorees->setText(QString::fromStdString(Options.ColonnesIgnorees));
    EdColonnesIgnorees->installEventFilter(this);
    // Only rows paired by alignment have an order to ignore.
    CbIgnorerOrdre->setChecked(Options.IgnorerOrdre);
    // `AlignerLignes` is not edited here; it only decides whether the row order can be changed.
    CbIgnorerOrdre->setEnabled(Options.AlignerLignes);

    // `b` carries the image and its pressed image. It is reused for the second button once the
    // first pair has been stored.
    BoutonImage b = CreerBoutonImage(this, "Annuler", QRect(40, kHauteur - 38, 107, 25));
    ImageAnnuler = b.image;
    ImageClicAnnuler = b.clic;
    b = CreerBoutonImage(this, "Valider", QRect(kLargeur - 147, kHauteur - 38, 107, 25));
    ImageValider = b.image;
    ImageClicValider = b.clic;
    // Only when the image library window exists are its pictures for the language copied into both
    // buttons. Otherwise they keep what `CreerBoutonImage` gave them.
    if (const TFormImagesLib* bibliotheque = FenetresProgramme().FormImagesLib) {
        bibliotheque->CopierBouton("Annuler", anglais, ImageAnnuler, ImageClicAnnuler);
        bibliotheque->CopierBouton("Valider", anglais, ImageValider, ImageClicValider);
    }
    LierBoutonImage(this, ImageAnnuler, [this] { ImageAnnulerClick(); });
    LierBoutonImage(this, ImageValider, [this] { ImageValiderClick(); });

    // Tab follows the boxes from the top down, then the buttons from left to
    // right; Enter on a button does what the button says.
    ImageAnnuler->DefinirBoutonClavier();
    ImageValider->DefinirBoutonClavier();
    // Chains each control to the next: nine controls give eight `setTabOrder` calls, from
    // `CbColonnesParEnTete` through `ImageValider`.
    QWidget* precedent = nullptr;
    for (QWidget* controle : std::initializer_list<QWidget*>{
             CbColonnesParEnTete, CbIgnorerCasse, CbIgnorerBlancs, CbTolerance, EdTolerance,
             EdColonnesIgnorees, CbIgnorerOrdre, ImageAnnuler, ImageValider}) {
        if (precedent != nullptr) {
            setTabOrder(precedent, controle);
        }
        precedent = controle;
    }
}

void TFormOptionsComparaison::ImageValiderClick() {
    // Built apart from `Options` so that a refused validation changes nothing.
    OptionsComparaison choisies;
    choisies.ColonnesParEnTete = CbColonnesParEnTete->isChecked();
    choisies.IgnorerCasse = CbIgnorerCasse->isChecked();
    choisies.IgnorerBlancs = CbIgnorerBlancs->isChecked();
    if (CbTolerance->isChecked()) {
        std::string tolerance = EdTolerance->text().trimmed().toStdString();
        // A checked box with a blank text is refused; the `&&` keeps `LireTolerance` from being
        // called on it.
        bool valide = !tolerance.empty();
        try {
            // Both an empty result and a thrown `invalid_argument` count as refusal.
            valide = valide && LireTolerance(tolerance).has_value();
        } catch (const std::invalid_argument&) {
            valide = false;
        }
        if (!valide) {
            AfficherMessageInterne(
                this, QString::fromUtf8(
                          anglais_ ? "The tolerance must be a number greater than or equal to 0."
                                   : "La tolérance doit être un nombre positif ou nul."));
            EdTolerance->setFocus();
            return;
        }
        // Stored with "." whatever the region, so a store moves between
        // machines unchanged.
        for (char& c : tolerance) {
            // E.g. "0,5" is stored as "0.5".
            c = c == ',' ? '.' : c;
        }
        choisies.Tolerance = tolerance;
    }
    // The list is checked for its form here, against the tables when they
    // are compared.
    const std::string ignorees = EdColonnesIgnorees->text().trimmed().toStdString();
    try {
        // `ElementsColonnesIgnorees` may itself throw `ErreurOptionsComparaison`, e.g. for an
        // empty item. The letter check below throws the same type, so the one handler builds every
        // message with `MessageColonnesIgnorees`.
        for (const std::string& element : ElementsColonnesIgnorees(ignorees)) {
            // With header matching, any item may name a header. Only with columns paired by
            // position must each item be column letters.
            if (!choisies.ColonnesParEnTete && !ColonneDeLettres(element)) {
                throw ErreurOptionsComparaison(
                    ErreurOptionsComparaison::Nature::ColonneIgnoreeInvalide, 1, 0, -1, element);
            }
        }
    } catch (const ErreurOptionsComparaison& e) {
        AfficherMessageInterne(this, MessageColonnesIgnorees(e, anglais_));
        EdColonnesIgnorees->setFocus();
        return;
    }
    choisies.ColonnesIgnorees = ignorees;
    // Carried over from the loaded options, since no control here edits it.
    choisies.AlignerLignes = Options.AlignerLignes;
    // Read even while the box is disabled, where it still holds the loaded value.
    choisies.IgnorerOrdre = CbIgnorerOrdre->isChecked();
    // Reached only once both checks have passed; `accept()` then closes with the new options in
    // place.
    Options = choisies;
    accept();
}

void TFormOptionsComparaison::ImageAnnulerClick() {
    reject();
}

void TFormOptionsComparaison::keyPressEvent(QKeyEvent* event) {
    // Escape acts on its release, as in the options dialog below: acting on
    // the press would leave the release to that dialog, which would close.
    if (event->key() == Qt::Key_Escape) {
        // Accepting and returning keeps `QDialog::keyPressEvent` from rejecting on the press.
        event->accept();
        return;
    }
    // Return and Enter are not passed on to `QDialog`, so its own default-button handling does not
    // run.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ImageValiderClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFormOptionsComparaison::eventFilter(QObject* objet, QEvent* event) {
    // Only the two edit boxes are watched, and only for Escape; every other key and object goes on
    // to `QDialog::eventFilter`.
    if ((objet == EdTolerance || objet == EdColonnesIgnorees) &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
         event->type() == QEvent::ShortcutOverride)) {
        // All three event types tested are key events, so the cast matches the event.
        auto* touche = static_cast<QKeyEvent*>(event);
        if (touche->key() == Qt::Key_Escape) {
            // The shortcut override and the press are swallowed so the edit box does not act on
            // Escape. Cancelling happens on the release only, as in `keyReleaseEvent`.
            if (event->type() == QEvent::KeyRelease) {
                ImageAnnulerClick();
            }
            event->accept();
            return true;
        }
    }
    return QDialog::eventFilter(objet, event);
}

void TFormOptionsComparaison::keyReleaseEvent(QKeyEvent* event) {
    // Escape released anywhere else in the dialog cancels; other keys go to `QDialog`.
    if (event->key() == Qt::Key_Escape) {
        ImageAnnulerClick();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

}  // namespace velmora
