#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "modes/ConnexionBase.h"
#include "modes/ErreurBase.h"
#include "modes/RequeteBase.h"

namespace velmora {

// Password of "Comp.qnr".
inline constexpr const char* kMotDePasseModes = "m3xq7vwe2k";

// How a program uses the store: the window edits it (one copy at a time);
// the command line and other readers only read it, alongside the window.
enum class AccesModes { Edition, Lecture };

// The connection string of the mode database in `dossier` (a folder): the
// file, exclusive access (Edition) or reading only (Lecture), and the
// password. A path holding ';' or '"' is quoted, so that any folder name
// reads back whole.
std::string ChaineConnexionModes(const std::filesystem::path& dossier,
                                 AccesModes acces = AccesModes::Edition);

// The user's folder for the mode store that could not be made, and why.
struct DossierNonModifiable {
    std::filesystem::path Dossier;
    std::string Raison;
};

// The database module: one connection to "Comp.qnr" (CheminBaseModes()),
// held exclusively for the whole run, and the one query every statement goes
// through. Create one at start, before any window.
class TDataModule1 {
public:
    // Opens the database in DossierDonnees(), copying the installed template
    // there first when the user has no store yet. When that folder cannot be
    // created or written, opens the installed template read-only instead, so
    // its modes still compare, and says why in DossierUtilisateur.
    explicit TDataModule1(AccesModes acces = AccesModes::Edition);
    // Opens the database in `dossier` instead (tests, tools).
    explicit TDataModule1(const std::filesystem::path& dossier,
                          AccesModes acces = AccesModes::Edition);

    TDataModule1(const TDataModule1&) = delete;
    TDataModule1& operator=(const TDataModule1&) = delete;

    ConnexionBase ADOConnection1;
    RequeteBase ADOQuery1{ADOConnection1};

    // Why the opening at creation failed, for the message that reports it.
    const std::optional<ErreurBase>& ErreurOuverture() const { return erreurOuverture_; }

    // Set when the store is the installed template, read-only, because the
    // user's folder could not be written; the windows and the command line
    // show MessageDossierNonModifiable for it.
    std::optional<DossierNonModifiable> DossierUtilisateur;

private:
    std::optional<ErreurBase> erreurOuverture_;

    // Opens the connection; on any failure empties the connection string and
    // carries on without a word, so every later statement fails and the
    // start-up check reports it.
    void DataModuleCreate(const std::filesystem::path& dossier, AccesModes acces);
};

}  // namespace velmora
