/*
 * Builds the texts shown for mode-store failures, in English or French. Phrase turns a
 * NatureErreurBase into one sentence, and only the Inaccessible sentence includes the engine's
 * detail. PhraseCauseLectureSeule does the same for a read-only cause. The constructor that takes
 * a file always uses the English sentence for what(). MessageErreurBase builds the text again in
 * the language asked for and adds the cause on a third line for read-only errors.
 */
#include "modes/ErreurBase.h"

namespace velmora {

namespace {

// What is wrong, in one sentence without the file's name.
std::string Phrase(NatureErreurBase nature, const std::string& detail, bool anglais) {
    // The switch has no default: Autre, and any value not listed, falls through to the generic
    // sentence after it.
    switch (nature) {
        case NatureErreurBase::Absente:
            return anglais ? "The mode store does not exist."
                           : "La base des modes est introuvable.";
        case NatureErreurBase::Inaccessible:
            // The only sentence that shows detail, e.g. "(Permission denied)" from strerror when
            // stat fails with EACCES; ENOENT becomes Absente instead.
            return anglais ? "The mode store cannot be opened (" + detail + ")."
                           : "La base des modes ne peut pas être ouverte (" + detail + ").";
        case NatureErreurBase::Vide:
            return anglais ? "This file is empty: it is not a mode store."
                           : "Ce fichier est vide : ce n'est pas une base des modes.";
        case NatureErreurBase::PasUnMagasin:
            return anglais ? "This file is not a mode store, or the store is damaged."
                           : "Ce fichier n'est pas une base des modes, ou elle est endommagée.";
        case NatureErreurBase::DejaOuverte:
            return anglais ? "The mode store is already open in another copy of Velmora."
                           : "La base des modes est déjà ouverte par une autre copie de Velmora.";
        case NatureErreurBase::Occupee:
            return anglais ? "The mode store is busy: another program is writing to it. Try "
                             "again in a moment."
                           : "La base des modes est occupée : un autre programme y écrit. "
                             "Réessayez dans un instant.";
        case NatureErreurBase::LectureSeule:
            return anglais ? "The mode store is read-only: modes can be used but not saved or "
                             "deleted."
                           : "La base des modes est en lecture seule : les modes ne peuvent être "
                             "ni enregistrés ni supprimés.";
        case NatureErreurBase::Pleine:
            return anglais ? "The disk holding the mode store is full: the change was not saved."
                           : "Le disque de la base des modes est plein : la modification n'a pas "
                             "été enregistrée.";
        case NatureErreurBase::Autre:
            break;
    }
    // Reached by Autre, and by any value the switch does not match.
    return anglais ? "The mode store could not be read or written."
                   : "La base des modes n'a pas pu être lue ou écrite.";
}

}  // namespace

std::string PhraseCauseLectureSeule(CauseLectureSeule cause, bool anglais) {
    switch (cause) {
        case CauseLectureSeule::Ouverture:
            return anglais ? "Reason: the store was opened for reading only."
                           : "Raison : la base a été ouverte en lecture seule.";
        case CauseLectureSeule::Droits:
            return anglais ? "Reason: you are not allowed to write this file (permissions)."
                           : "Raison : vous n'avez pas le droit d'écrire ce fichier "
                             "(permissions).";
        case CauseLectureSeule::Dossier:
            return anglais ? "Reason: you are not allowed to write the folder holding it "
                             "(permissions)."
                           : "Raison : vous n'avez pas le droit d'écrire dans son dossier "
                             "(permissions).";
        case CauseLectureSeule::Immuable:
            return anglais ? "Reason: the file is marked immutable; nobody may change it."
                           : "Raison : le fichier est marqué non modifiable (immuable) ; "
                             "personne ne peut le changer.";
        case CauseLectureSeule::Montage:
            return anglais ? "Reason: the disk or folder holding it is mounted read-only."
                           : "Raison : le disque ou le dossier qui la contient est monté en "
                             "lecture seule.";
        case CauseLectureSeule::Aucune:
            break;
    }
    // Aucune gives an empty string, so callers check the cause before adding a line.
    return {};
}

ErreurBase ErreurLectureSeule(const std::filesystem::path& fichier, CauseLectureSeule cause) {
    // The English reason goes into detail, which the LectureSeule sentence does not show. The
    // message box gets the reason through the cause field instead.
    ErreurBase erreur(NatureErreurBase::LectureSeule, fichier,
                      PhraseCauseLectureSeule(cause, true));
    // Set after construction, since neither constructor takes a cause.
    erreur.cause = cause;
    return erreur;
}

// nature stays Autre and fichier stays empty, so MessageErreurBase returns this text unchanged.
ErreurBase::ErreurBase(const std::string& texte) : std::runtime_error(texte) {}

// The base is built before the members, so fichier_ is read before it is moved. Example what():
// "/x/modes.db: This file is empty: it is not a mode store."
ErreurBase::ErreurBase(NatureErreurBase nature_, std::filesystem::path fichier_,
                       std::string detail_)
    : std::runtime_error(fichier_.string() + ": " + Phrase(nature_, detail_, true)),
      nature(nature_),
      fichier(std::move(fichier_)),
      detail(std::move(detail_)) {}

std::string MessageErreurBase(const ErreurBase& erreur, bool anglais) {
    // An error built from a bare text has no file, and its text is shown as written, in whatever
    // language that is.
    if (erreur.fichier.empty()) {
        return erreur.what();
    }
    // Example for Vide in French: "Ce fichier est vide : ce n'est pas une base des modes.", then
    // "\r\n", then the path.
    std::string texte =
        Phrase(erreur.nature, erreur.detail, anglais) + "\r\n" + erreur.fichier.string();
    // A third line is added only for LectureSeule with a known cause; other natures never carry
    // one.
    if (erreur.nature == NatureErreurBase::LectureSeule &&
        erreur.cause != CauseLectureSeule::Aucune) {
        texte += "\r\n" + PhraseCauseLectureSeule(erreur.cause, anglais);
    }
    return texte;
}

}  // namespace velmora
