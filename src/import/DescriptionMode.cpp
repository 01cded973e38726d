/*
 * Builds the text that tells a user, in English or French, what a comparison mode does: how the
 * two tables' rows are paired, which reference columns are used, which rows are output, whether
 * old row numbers are added, and which comparison options are on. Lines are separated by CRLF.
 * ModeParDefaut fills a mode with the stored words that DescriptionMode reads as identical-table
 * pairing, no reference columns, full output and no old row numbers.
 */
#include "import/DescriptionMode.h"

namespace velmora {

namespace {

// The stored word is matched exactly and case matters, so "complet" gets the changed-lines phrase.
QString PhraseSortie(const std::string& sortie, bool anglais) {
    if (sortie == "Complet") {
        return anglais ? "Show the full table (the modified cells will be tinted)"
                       : "Sortir le tableau complet (les cellules modifiées seront teintées)";
    }
    if (sortie == "Ajoutees") {
        return anglais ? "Show only added rows" : "Sortir uniquement les lignes ajoutées";
    }
    if (sortie == "Doublons") {
        return anglais ? "Show only duplicate references"
                       : "Sortir uniquement les doublons de références";
    }
    if (sortie == "Inchangees") {
        return anglais ? "Show only duplicate rows" : "Sortir uniquement les doublons de lignes";
    }
    // "Lignes", and any word the program did not write.
    return anglais ? "show only changed lines" : "Sortir uniquement les lignes modifiées";
}

// The letter of a stored column number, "0" → A to "25" → Z. A number the
// program did not write (out of range, not decimal) is shown as it is.
QString LettreReference(const std::string& reference) {
    // A non-numeric text such as "NULL" fails toInt and is returned unchanged.
    bool nombre = false;
    const int colonne = QString::fromStdString(reference).toInt(&nombre);
    // For example, "3" gives 'A' + 3 = D, while "26" or "-1" fall through and are shown as digits.
    if (nombre && colonne >= 0 && colonne < 26) {
        return QString(QChar('A' + colonne));
    }
    return QString::fromStdString(reference);
}

}  // namespace

ModeComparaison ModeParDefaut(bool anglais) {
    ModeComparaison mode;
    mode.RefComparaison = "-1";
    mode.Intitule = anglais ? "Comparison mode by default" : "Mode de comparaison par défaut";
    mode.EntreeTableau = "Identique";
    // "NULL" marks an unused reference slot; DescriptionMode lists only the slots holding another
    // value.
    mode.Ref1 = mode.Ref2 = mode.Ref3 = mode.Ref4 = mode.Ref5 = "NULL";
    mode.SortieTableau = "Complet";
    mode.AncienNumLigne = "Non";
    return mode;
}

QString DescriptionMode(const ModeComparaison& mode, bool anglais) {
    QString texte;
    // Alignment counts only with "Identique"; any other input word takes the reference-column
    // branch, whatever AlignerLignes holds.
    if (mode.EntreeTableau == "Identique" && mode.Options.AlignerLignes) {
        texte = anglais ? "Compare 2 tables by aligning rows (inserted, deleted or moved rows "
                          "found)\r\n"
                        : "Comparer 2 tableaux en alignant les lignes (lignes insérées, "
                          "supprimées ou déplacées détectées)\r\n";
    } else if (mode.EntreeTableau == "Identique") {
        texte = anglais ? "Comparing 2 identical tables (line numbers serve as reference)\r\n"
                        : "Comparer 2 tableaux identiques (les numéros de lignes servent de "
                          "référence)\r\n";
    } else {
        texte = anglais ? "Comparing 2 tables based on columns of reference\r\n"
                        : "Comparer 2 tableaux en fonction de colonnes de référence\r\n";
        texte += anglais ? "    Columns of reference : " : "    Colonne(s) servant de référence : ";
        // The heading ends its own line, so with all five slots "NULL" it stands alone with
        // nothing under it.
        texte += "\r\n";
        // Slots are listed in order Ref1 to Ref5, and a column stored twice is listed twice.
        for (const std::string* reference :
             {&mode.Ref1, &mode.Ref2, &mode.Ref3, &mode.Ref4, &mode.Ref5}) {
            if (*reference != "NULL") {
                texte += QString("       ") + (anglais ? "Columns" : "Colonne") + " " +
                         LettreReference(*reference) + "\r\n";
            }
        }
    }
    texte += "\r\n";
    texte += PhraseSortie(mode.SortieTableau, anglais);
    if (mode.AncienNumLigne == "Oui") {
        texte += "\r\n";
        texte += anglais ? "Insert 2 columns with old numbers lines"
                         : "Insérer 2 colonnes avec les anciens n° de lignes";
    }
    // The alignment is the way rows are paired, told above, not an option;
    // the row order means something only with it.
    const bool aligne = mode.EntreeTableau == "Identique" && mode.Options.AlignerLignes;
    // A copy is edited so the caller's mode is left unchanged.
    OptionsComparaison o = mode.Options;
    o.AlignerLignes = false;
    // For example, a reference-column mode with IgnorerOrdre set prints no row-order line.
    o.IgnorerOrdre = o.IgnorerOrdre && aligne;
    if (o.Actives()) {
        texte += "\r\n\r\n";
        texte += anglais ? "Comparison options :" : "Options de comparaison :";
        // Each option opens a new indented line; the tolerance and ignored-column values are then
        // appended to that same line.
        const auto ligne = [&texte](const char* phrase) {
            texte += "\r\n    ";
            texte += QString::fromUtf8(phrase);
        };
        if (o.ColonnesParEnTete) {
            ligne(anglais ? "Columns matched by header (first row)"
                          : "Colonnes associées par leur en-tête (1re ligne)");
        }
        if (o.IgnorerCasse) {
            ligne(anglais ? "Letter case ignored" : "Majuscules et minuscules ignorées");
        }
        if (o.IgnorerBlancs) {
            ligne(anglais ? "Leading, trailing and repeated blanks ignored"
                          : "Espaces en début, en fin et répétés ignorés");
        }
        if (!o.Tolerance.empty()) {
            QString tolerance = QString::fromStdString(o.Tolerance);
            if (!anglais) {
                // Every dot becomes a comma for the French decimal form, so "0.01" is shown as
                // "0,01".
                tolerance.replace('.', ',');
            }
            ligne(anglais ? "Tolerance on numbers : " : "Tolérance sur les nombres : ");
            texte += tolerance;
        }
        if (!o.ColonnesIgnorees.empty()) {
            ligne(anglais ? "Ignored columns : " : "Colonnes ignorées : ");
            texte += QString::fromStdString(o.ColonnesIgnorees);
        }
        if (o.IgnorerOrdre) {
            ligne(anglais ? "Row order ignored (moved rows do not count)"
                          : "Ordre des lignes ignoré (les lignes déplacées ne comptent pas)");
        }
    }
    // The text has no trailing CRLF; it ends with the output phrase, the old-row-number line or
    // the last option.
    return texte;
}

}  // namespace velmora
