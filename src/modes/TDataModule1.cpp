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

std::string ChaineConnexionModes(const std::filesystem::path& dossier, bool lectureSeule) {
    std::string avecSeparateur = dossier.string();
    if (avecSeparateur.empty() || avecSeparateur.back() != '/') {
        avecSeparateur += '/';
    }
    return std::string("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
           ValeurConnexion(avecSeparateur + "Comp.qnr") + ";" +
           (lectureSeule ? "Mode=Read;" : "Mode=Share Deny Read|Share Deny Write;") +
           "Persist Security Info=False;" + "Jet OLEDB:Database Password=" + kMotDePasseModes;
}

TDataModule1::TDataModule1() {
    std::filesystem::path dossier;
    try {
        dossier = DossierDonnees();
    } catch (const std::exception&) {
        // No folder, no database: the connection string stays empty.
        return;
    }
    try {
        // An installed program gives each user a copy of its first store.
        PreparerBaseModes();
    } catch (const ErreurDossierUtilisateur& e) {
        // No copy can be made: the installed modes still compare, read-only.
        DossierUtilisateur = DossierNonModifiable{e.dossier, e.raison};
        DataModuleCreate(ModeleBaseModes().parent_path(), true);
        return;
    } catch (const std::exception&) {
        // The opening below fails in turn, and the start-up check reports it.
    }
    DataModuleCreate(dossier);
}

TDataModule1::TDataModule1(const std::filesystem::path& dossier) {
    DataModuleCreate(dossier);
}

void TDataModule1::DataModuleCreate(const std::filesystem::path& dossier, bool lectureSeule) {
    const std::string chaine = ChaineConnexionModes(dossier, lectureSeule);
    try {
        ADOConnection1.SetConnected(false);
        ADOConnection1.SetConnectionString(chaine);
        ADOConnection1.SetConnected(true);
    } catch (const std::exception&) {
        ADOConnection1.SetConnectionString("");
    }
}

}  // namespace velmora
