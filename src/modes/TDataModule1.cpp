#include "modes/TDataModule1.h"

#include <exception>

#include "app/Emplacements.h"

namespace velmora {

namespace {

// A value holding the string's separator ';' or a double quote is written
// between double quotes, its double quotes doubled, as ChaineConnexion reads it.
std::string ValeurConnexion(const std::string& valeur) {
    if (valeur.find_first_of(";\"") == std::string::npos) {
        return valeur;
    }
    std::string citee = "\"";
    for (char c : valeur) {
        citee += c;
        if (c == '"') {
            citee += '"';
        }
    }
    return citee + '"';
}

}  // namespace

std::string ChaineConnexionModes(const std::filesystem::path& dossier, AccesModes acces) {
    std::string avecSeparateur = dossier.string();
    if (avecSeparateur.empty() || avecSeparateur.back() != '/') {
        avecSeparateur += '/';
    }
    return std::string("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
           ValeurConnexion(avecSeparateur + "Comp.qnr") + ";" +
           (acces == AccesModes::Edition ? "Mode=Share Deny Read|Share Deny Write;"
                                         : "Mode=Read|Share Deny None;") +
           "Persist Security Info=False;" + "Jet OLEDB:Database Password=" + kMotDePasseModes;
}

TDataModule1::TDataModule1(AccesModes acces) {
    std::filesystem::path dossier;
    try {
        dossier = DossierDonnees();
    } catch (const std::exception& e) {
        // No folder, no database: the connection string stays empty.
        erreurOuverture_.emplace(e.what());
        return;
    }
    try {
        // An installed program gives each user a copy of its first store.
        PreparerBaseModes();
    } catch (const ErreurDossierUtilisateur& e) {
        // No copy can be made: the installed modes still compare, read-only.
        DossierUtilisateur = DossierNonModifiable{e.dossier, e.raison};
        DataModuleCreate(ModeleBaseModes().parent_path(), AccesModes::Lecture);
        return;
    } catch (const std::exception&) {
        // The opening below fails in turn, and the start-up check reports it.
    }
    DataModuleCreate(dossier, acces);
}

TDataModule1::TDataModule1(const std::filesystem::path& dossier, AccesModes acces) {
    DataModuleCreate(dossier, acces);
}

void TDataModule1::DataModuleCreate(const std::filesystem::path& dossier, AccesModes acces) {
    const std::string chaine = ChaineConnexionModes(dossier, acces);
    try {
        ADOConnection1.SetConnected(false);
        ADOConnection1.SetConnectionString(chaine);
        ADOConnection1.SetConnected(true);
    } catch (const ErreurBase& e) {
        erreurOuverture_ = e;
        ADOConnection1.SetConnectionString("");
    } catch (const std::exception& e) {
        erreurOuverture_.emplace(e.what());
        ADOConnection1.SetConnectionString("");
    }
}

}  // namespace velmora
