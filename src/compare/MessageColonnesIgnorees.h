/*
 * Turns an error about the list of ignored columns into the message shown to the user, in French
 * or English by the flag. The message quotes the offending item, the column's letters or a count.
 * Error natures other than the five handled here give an empty string, so a non-empty result marks
 * an error about the ignored columns.
 */
#pragma once

#include <QString>

#include "compare/AppariementColonnes.h"

namespace velmora {

// What the windows say of a bad list of ignored columns, in French or in
// English; empty for an error about anything else. Shared by the comparison
// options dialog (which checks the list as it is typed) and the final-table
// window (which checks it against the tables).
inline QString MessageColonnesIgnorees(const ErreurOptionsComparaison& e, bool anglais) {
    using Nature = ErreurOptionsComparaison::Nature;
    // The item text is converted once; each case that quotes it uses the same string.
    const QString texte = QString::fromStdString(e.texte);
    switch (e.nature) {
        case Nature::ColonneIgnoreeInvalide:
            // An empty item gets its own message instead of quoting an empty name.
            if (e.texte.empty()) {
                return anglais ? QString("The list of ignored columns holds an empty item.")
                               : QString::fromUtf8(
                                     "La liste des colonnes ignorées contient un élément vide.");
            }
            // French texts go through fromUtf8 for their accents and guillemets; the English ones
            // are plain ASCII.
            return anglais ? QString("Ignored columns: '%1' is not a column letter.").arg(texte)
                           : QString::fromUtf8(
                                 "Colonnes ignorées : « %1 » n'est pas une lettre de colonne.")
                                 .arg(texte);
        // This case names the column by its letters, derived from the column index rather than
        // from the item text.
        case Nature::ColonneIgnoreeHorsTable:
            return anglais ? QString(
                                 "Ignored columns: column %1 is outside the compared columns of "
                                 "table 1.")
                                 .arg(QString::fromStdString(LettresDe(e.colonne)))
                           : QString::fromUtf8(
                                 "Colonnes ignorées : la colonne %1 est hors des colonnes "
                                 "comparées du tableau 1.")
                                 .arg(QString::fromStdString(LettresDe(e.colonne)));
        case Nature::EnTeteIgnoreInconnu:
            return anglais ? QString("Ignored columns: no column has the header '%1'.").arg(texte)
                           : QString::fromUtf8(
                                 "Colonnes ignorées : aucune colonne n'a l'en-tête « %1 ».")
                                 .arg(texte);
        case Nature::ColonneIgnoreeCle:
            return anglais ? QString("Ignored columns: '%1' is a reference column.").arg(texte)
                           : QString::fromUtf8(
                                 "Colonnes ignorées : « %1 » est une colonne de référence.")
                                 .arg(texte);
        // Here `colonne` carries the largest allowed count, not a column.
        case Nature::TropDeColonnesIgnorees:
            return anglais ? QString("Ignored columns: more than %1 columns listed.").arg(e.colonne)
                           : QString::fromUtf8("Colonnes ignorées : plus de %1 colonnes listées.")
                                 .arg(e.colonne);
        // Any other nature is not an ignored-columns error.
        default:
            return {};
    }
}

}  // namespace velmora
