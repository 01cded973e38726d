#pragma once

// The texts of the program's internal message boxes, in French and English,
// in one place so that every one of them can be laid out and checked
// (a box must fit the text it shows). "\r\n" separates the lines.
//
// Texts built at run time (the export's access message, which names a path,
// and its completion message with the counts) are made by the functions of
// report/classeur/ExporterTableauFinal.h.

#include <array>
#include <string_view>

namespace velmora {

struct MessageBilingue {
    std::string_view francais;
    std::string_view anglais;

    // English for the language word "anglais", French for any other.
    constexpr std::string_view dans(std::string_view langue) const {
        return langue == "anglais" ? anglais : francais;
    }
    constexpr std::string_view dans(bool enAnglais) const { return enAnglais ? anglais : francais; }
};

namespace messages {

// The splash's database probe failed; the program then ends.
inline constexpr MessageBilingue BaseInaccessible{
    "Une erreur est survenue lors de la connexion à la base de donnée\r\nContactez le service "
    "technique afin de remédier à ce problème",
    "An error occurred while connecting to the database\r\nCall for service in order to remedy "
    "this problem"};

// Question before each import.
inline constexpr MessageBilingue CellulesFusionnees{
    "Prise en charge des cellules fusionnées ?\r\n(provoque des ralentissements lors de "
    "l'import)",
    "Support fused cells ?\r\n(causing slowdowns in the import)"};

// Options dialog.
inline constexpr MessageBilingue ReferenceRequise{
    "Vous devez sélectionner une colonne de référence.", "You must select a column of reference."};
inline constexpr MessageBilingue DernierMode{
    "Vous ne pouvez pas supprimer tous les modes de comparaison.",
    "You can not remove all means of comparison."};
inline constexpr MessageBilingue SuppressionMode{
    "Etes vous sûr de vouloir supprimer ce mode de comparaison ?",
    "Are you sure you want to delete this comparison ?"};

// Mode-title dialog.
inline constexpr MessageBilingue IntituleRequis{"Vous devez saisir l'intitulé",
                                                "You must enter the title"};

// Update.
inline constexpr MessageBilingue TelechargerMiseAJour{
    "Vous devez télécharger le fichier MAJ_Compare.exe !\r\nVoulez-vous continuer la mise à "
    "jour ?",
    "You must download the file MAJ_Compare.exe !\r\nDo you want to continue updating ?"};
inline constexpr MessageBilingue NouvelEssaiTelechargement{
    "Le téléchargement à échoué, voulez vous réessayer ?",
    "The download failed, you want to retry ?"};
inline constexpr MessageBilingue ErreurMiseAJour{
    "Une erreur (TelMaj01) est survenue lors de la mise à jour.\r\nContactez le service "
    "technique afin de remédier à ce problème",
    "An error (TelMaj01) occurred during the update.\r\nCall for service in order to remedy this "
    "problem"};

// Final-table window: the completion notice, and the save button pressed
// before the comparison has finished (a half-made table is not exported).
inline constexpr MessageBilingue ComparaisonTerminee{
    "\r\nComparaison terminée.\r\nLe tableau final est prêt à être enregistrer",
    "\r\nComparison completed.\r\nThe final table is ready for record"};
inline constexpr MessageBilingue ComparaisonEnCours{
    "La comparaison est en cours.\r\nLe tableau final pourra être enregistré une fois terminé.",
    "The comparison is still running.\r\nThe final table can be saved once it is completed."};

// Final-table window: a comparison that failed part-way; %1 is the cause.
inline constexpr MessageBilingue ComparaisonEchouee{"La comparaison n'a pas pu aboutir :\r\n%1",
                                                    "The comparison could not be completed:\r\n%1"};
inline constexpr MessageBilingue MemoireInsuffisante{"mémoire insuffisante", "not enough memory"};
// An export that failed; %1 names the file and the cause.
inline constexpr MessageBilingue EnregistrementEchoue{
    "Le tableau final n'a pas pu être enregistré :\r\n%1",
    "The final table could not be saved:\r\n%1"};
// A workbook that cannot be imported; %1 is the file, %2 the cause.
inline constexpr MessageBilingue LectureImpossible{"Le fichier %1 n'a pas pu être lu :\r\n%2",
                                                   "The file %1 could not be read:\r\n%2"};

}  // namespace messages

// Every fixed text above, for the checks that go over all of them.
inline constexpr std::array<const MessageBilingue*, 15> kMessagesProgramme{
    &messages::BaseInaccessible,     &messages::CellulesFusionnees,
    &messages::ReferenceRequise,     &messages::DernierMode,
    &messages::SuppressionMode,      &messages::IntituleRequis,
    &messages::TelechargerMiseAJour, &messages::NouvelEssaiTelechargement,
    &messages::ErreurMiseAJour,      &messages::ComparaisonTerminee,
    &messages::ComparaisonEnCours,   &messages::ComparaisonEchouee,
    &messages::MemoireInsuffisante,  &messages::EnregistrementEchoue,
    &messages::LectureImpossible};

}  // namespace velmora
