/*
 * Runs SQL through SQLite for a query object. The lines held in SQL are joined and prepared as
 * exactly one statement. ExecSQL steps that statement to completion, and Open reads its whole
 * result into memory. After Open the rows are held as strings, with NULL kept apart from text, and
 * are read through a cursor with Eof, MoveNext and Fields by column name. Close drops them. An
 * engine failure becomes an ErreurBase carrying its nature and the connection's file.
 */
#include "modes/RequeteBase.h"

#include <sqlcipher/sqlite3.h>

#include <memory>

#include "app/NomsSansCasse.h"
#include "modes/ConnexionBase.h"
#include "modes/ErreurBase.h"

namespace velmora {

namespace {

// The deleter finalizes the statement on every exit, including each throw after preparation.
struct FinaliserInstruction {
    void operator()(sqlite3_stmt* instruction) const { sqlite3_finalize(instruction); }
};
using Instruction = std::unique_ptr<sqlite3_stmt, FinaliserInstruction>;

// The user hears what went wrong with which file; the statement stays in
// the detail, never in the message.
[[noreturn]] void Echec(sqlite3* base, const ConnexionBase& connexion, const std::string& sql) {
    throw ErreurBase(NatureErreurMoteur(sqlite3_extended_errcode(base)), connexion.Fichier(),
                     std::string(sqlite3_errmsg(base)) + " (" + sql + ")");
}

// Prepares the one statement of `sql`; a second statement after it is refused
// so that a value can never smuggle in another command.
Instruction Preparer(sqlite3* base, const ConnexionBase& connexion, const std::string& sql) {
    sqlite3_stmt* brut = nullptr;
    const char* reste = nullptr;
    if (sqlite3_prepare_v2(base, sql.c_str(), static_cast<int>(sql.size()), &brut, &reste) !=
        SQLITE_OK) {
        // A failed prepare may leave brut null, and finalizing null does nothing in SQLite.
        sqlite3_finalize(brut);
        Echec(base, connexion, sql);
    }
    Instruction instruction(brut);
    // Text holding only blanks or comments prepares with SQLITE_OK to a null statement.
    if (!instruction) {
        throw ErreurBase("Instruction vide (" + sql + ")");
    }
    // Whatever follows the first statement may only be blanks or semicolons. "SELECT 1; " passes,
    // but "SELECT 1; DELETE FROM T" throws.
    for (; reste != nullptr && *reste != '\0'; ++reste) {
        if (*reste != ' ' && *reste != '\t' && *reste != '\r' && *reste != '\n' && *reste != ';') {
            throw ErreurBase("Une seule instruction à la fois (" + sql + ")");
        }
    }
    return instruction;
}

}  // namespace

// Lines are joined with newlines and no trailing one, so "A" and "B" give "A\nB".
std::string TexteRequete::Text() const {
    std::string texte;
    for (std::size_t i = 0; i < lignes_.size(); ++i) {
        if (i > 0) {
            texte += '\n';
        }
        texte += lignes_[i];
    }
    return texte;
}

void RequeteBase::Close() {
    actif_ = false;
    colonnes_.clear();
    lignes_.clear();
    position_ = 0;
}

void RequeteBase::Open() {
    // Closing first means a failed Open leaves no stale result: actif_ is false and Eof is true.
    Close();
    sqlite3* base = connexion_.Base();
    const std::string sql = SQL.Text();
    Instruction instruction = Preparer(base, connexion_, sql);
    int nombreColonnes = sqlite3_column_count(instruction.get());
    // Statements with no result columns, such as INSERT, are refused here and belong to ExecSQL.
    if (nombreColonnes == 0) {
        throw ErreurBase("L'instruction ne renvoie aucun résultat (" + sql + ")");
    }
    std::vector<std::string> colonnes;
    for (int c = 0; c < nombreColonnes; ++c) {
        const char* nom = sqlite3_column_name(instruction.get(), c);
        colonnes.emplace_back(nom ? nom : "");
    }
    std::vector<std::vector<std::optional<std::string>>> lignes;
    for (;;) {
        int etat = sqlite3_step(instruction.get());
        if (etat == SQLITE_DONE) {
            break;
        }
        if (etat != SQLITE_ROW) {
            Echec(base, connexion_, sql);
        }
        auto& ligne = lignes.emplace_back();
        for (int c = 0; c < nombreColonnes; ++c) {
            // NULL is kept as an empty optional so that Fields can tell it apart from empty text.
            if (sqlite3_column_type(instruction.get(), c) == SQLITE_NULL) {
                ligne.emplace_back();
                continue;
            }
            const auto* texte =
                reinterpret_cast<const char*>(sqlite3_column_text(instruction.get(), c));
            // The length comes from sqlite3_column_bytes, called after sqlite3_column_text, so
            // bytes after an embedded NUL are kept.
            int longueur = sqlite3_column_bytes(instruction.get(), c);
            ligne.emplace_back(std::string(texte ? texte : "", static_cast<std::size_t>(longueur)));
        }
    }
    // The result is installed only after every row is read, so an error while stepping leaves the
    // query closed.
    colonnes_ = std::move(colonnes);
    lignes_ = std::move(lignes);
    position_ = 0;
    actif_ = true;
}

void RequeteBase::ExecSQL() {
    Close();
    sqlite3* base = connexion_.Base();
    const std::string sql = SQL.Text();
    Instruction instruction = Preparer(base, connexion_, sql);
    int etat = SQLITE_ROW;
    // Any rows the statement produces are stepped past and discarded.
    while (etat == SQLITE_ROW) {
        etat = sqlite3_step(instruction.get());
    }
    if (etat != SQLITE_DONE) {
        Echec(base, connexion_, sql);
    }
}

// Unlike Eof, which reports the end when nothing is open, this throws.
std::size_t RequeteBase::RecordCount() const {
    if (!actif_) {
        throw ErreurBase("Aucun résultat ouvert");
    }
    return lignes_.size();
}

bool RequeteBase::Eof() const {
    return !actif_ || position_ >= lignes_.size();
}

void RequeteBase::MoveNext() {
    if (!Eof()) {
        ++position_;
    }
}

std::string RequeteBase::Fields(const std::string& nom) const {
    if (Eof()) {
        throw ErreurBase("Aucun enregistrement courant pour lire le champ " + nom);
    }
    for (std::size_t c = 0; c < colonnes_.size(); ++c) {
        // The first column that MemeNom matches wins.
        if (MemeNom(colonnes_[c], nom)) {
            const auto& valeur = lignes_[position_][c];
            if (!valeur) {
                throw ErreurBase("Le champ " + nom + " est vide (NULL)");
            }
            return *valeur;
        }
    }
    throw ErreurBase("Champ inconnu : " + nom);
}

}  // namespace velmora
