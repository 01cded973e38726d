#include "modes/ErreurBase.h"

namespace velmora {

namespace {

std::string Texte(NatureErreurBase nature, const std::string& f, const std::string& detail,
                  bool anglais) {
    switch (nature) {
        case NatureErreurBase::Absente:
            return anglais ? "The mode store " + f + " does not exist."
                           : "La base des modes " + f + " est introuvable.";
        case NatureErreurBase::Inaccessible:
            return anglais
                       ? "The mode store " + f + " cannot be opened (" + detail + ")."
                       : "La base des modes " + f + " ne peut pas être ouverte (" + detail + ").";
        case NatureErreurBase::Vide:
            return anglais ? f + " is an empty file, not a mode store."
                           : f + " est un fichier vide, pas une base des modes.";
        case NatureErreurBase::PasUnMagasin:
            return anglais ? f + " is not a mode store, or it is damaged."
                           : f + " n'est pas une base des modes, ou elle est endommagée.";
        case NatureErreurBase::DejaOuverte:
            return anglais ? "The mode store " + f + " is already open in another copy of Velmora."
                           : "La base des modes " + f +
                                 " est déjà ouverte par une autre copie de Velmora.";
        case NatureErreurBase::Occupee:
            return anglais ? "The mode store " + f +
                                 " is busy: another program is writing to it. Try again in a "
                                 "moment."
                           : "La base des modes " + f +
                                 " est occupée : un autre programme y écrit. Réessayez dans un "
                                 "instant.";
        case NatureErreurBase::LectureSeule:
            return anglais ? "The mode store " + f +
                                 " is read-only: modes can be used but not saved or deleted."
                           : "La base des modes " + f +
                                 " est en lecture seule : les modes peuvent être utilisés, mais "
                                 "ni enregistrés ni supprimés.";
        case NatureErreurBase::Pleine:
            return anglais ? "The disk holding the mode store " + f +
                                 " is full: the change was not saved."
                           : "Le disque de la base des modes " + f +
                                 " est plein : la modification n'a pas été enregistrée.";
        case NatureErreurBase::Autre:
            break;
    }
    return anglais ? "The mode store " + f + " could not be read or written."
                   : "La base des modes " + f + " n'a pas pu être lue ou écrite.";
}

}  // namespace

ErreurBase::ErreurBase(const std::string& texte) : std::runtime_error(texte) {}

ErreurBase::ErreurBase(NatureErreurBase nature_, std::filesystem::path fichier_,
                       std::string detail_)
    : std::runtime_error(Texte(nature_, fichier_.string(), detail_, true)),
      nature(nature_),
      fichier(std::move(fichier_)),
      detail(std::move(detail_)) {}

std::string MessageErreurBase(const ErreurBase& erreur, bool anglais) {
    if (erreur.fichier.empty()) {
        return erreur.what();
    }
    return Texte(erreur.nature, erreur.fichier.string(), erreur.detail, anglais);
}

}  // namespace velmora
