#include "modes/MagasinModes.h"

#include <map>
#include <stdexcept>

#include "modes/ErreurBase.h"
#include "modes/TDataModule1.h"

namespace velmora {

namespace {

// The values other than the title come from fixed vocabularies without
// apostrophes, where this changes nothing; a value read back from a file
// edited by hand still cannot break out of its quotes.
std::string Cite(const std::string& valeur) {
    std::string resultat;
    for (char c : valeur) {
        resultat += c;
        if (c == '\'') {
            resultat += '\'';
        }
    }
    return resultat;
}

// The key goes into the statement without quotes: only a decimal integer may.
const std::string& Cle(const std::string& refComparaison) {
    std::size_t debut = (!refComparaison.empty() && refComparaison[0] == '-') ? 1 : 0;
    bool valide = refComparaison.size() > debut;
    for (std::size_t i = debut; i < refComparaison.size(); ++i) {
        valide = valide && refComparaison[i] >= '0' && refComparaison[i] <= '9';
    }
    if (!valide) {
        throw std::invalid_argument("Clé de mode invalide : « " + refComparaison + " »");
    }
    return refComparaison;
}

void Executer(TDataModule1& module, const std::string& instruction) {
    module.ADOQuery1.Close();
    module.ADOQuery1.SQL.Clear();
    module.ADOQuery1.SQL.Add(instruction);
    module.ADOQuery1.ExecSQL();
}

const char* Mot(bool oui) {
    return oui ? "Oui" : "Non";
}

bool TableOptionsPresente(TDataModule1& module) {
    RequeteBase& requete = module.ADOQuery1;
    requete.Close();
    requete.SQL.Clear();
    requete.SQL.Add(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'OptionsComparaison';");
    requete.Open();
    const bool presente = requete.RecordCount() > 0;
    requete.Close();
    return presente;
}

// Whether the options table has column `nom`: stores made before the
// alignment, the ignored columns or the ignored row order lack theirs.
bool ColonnePresente(TDataModule1& module, const std::string& nom) {
    RequeteBase& requete = module.ADOQuery1;
    requete.Close();
    requete.SQL.Clear();
    requete.SQL.Add("PRAGMA table_info(OptionsComparaison);");
    requete.Open();
    bool presente = false;
    for (; !requete.Eof(); requete.MoveNext()) {
        presente = presente || requete.Fields("name") == nom;
    }
    requete.Close();
    return presente;
}

// Creates the options table, or adds the columns an older one lacks.
void PreparerTableOptions(TDataModule1& module) {
    Executer(module, InstructionCreerTableOptions());
    if (!ColonnePresente(module, "AlignerLignes")) {
        Executer(module, "ALTER TABLE OptionsComparaison ADD COLUMN AlignerLignes TEXT;");
    }
    if (!ColonnePresente(module, "ColonnesIgnorees")) {
        Executer(module, "ALTER TABLE OptionsComparaison ADD COLUMN ColonnesIgnorees TEXT;");
    }
    if (!ColonnePresente(module, "IgnorerOrdre")) {
        Executer(module, "ALTER TABLE OptionsComparaison ADD COLUMN IgnorerOrdre TEXT;");
    }
}

// The options row of a mode; `cle` is a decimal key or an SQL expression
// giving it.
std::string InstructionEcrireOptions(const std::string& cle, const OptionsComparaison& options) {
    return "INSERT OR REPLACE INTO OptionsComparaison (RefComparaison, ColonnesParEnTete, "
           "IgnorerCasse, IgnorerBlancs, Tolerance, AlignerLignes, ColonnesIgnorees, "
           "IgnorerOrdre) VALUES (" +
           cle + ", '" + Mot(options.ColonnesParEnTete) + "', '" + Mot(options.IgnorerCasse) +
           "', '" + Mot(options.IgnorerBlancs) + "', '" + Cite(options.Tolerance) + "', '" +
           Mot(options.AlignerLignes) + "', '" + Cite(options.ColonnesIgnorees) + "', '" +
           Mot(options.IgnorerOrdre) + "');";
}

std::string InstructionSupprimerOptions(const std::string& refComparaison) {
    return "DELETE FROM OptionsComparaison WHERE RefComparaison = " + Cle(refComparaison) + ";";
}

}  // namespace

std::string DoublerApostrophes(const std::string& texte) {
    std::size_t debut = 0;
    std::size_t fin = texte.size();
    auto blanc = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (debut < fin && blanc(texte[debut])) {
        ++debut;
    }
    while (fin > debut && blanc(texte[fin - 1])) {
        --fin;
    }
    std::string resultat;
    for (std::size_t i = debut; i < fin; ++i) {
        char c = texte[i] == '"' ? '\'' : texte[i];
        resultat += c;
        if (c == '\'') {
            resultat += '\'';
        }
    }
    return resultat;
}

std::string InstructionSelectModes() {
    return "SELECT RefComparaison, Intitule, EntreeTableau, Ref1, Ref2, Ref3, Ref4, Ref5, "
           "SortieTableau, AncienNumLigne FROM Comparaison ORDER BY Intitule;";
}

std::string InstructionUpdate(const ModeComparaison& mode) {
    return std::string("UPDATE Comparaison SET EntreeTableau = '") + Cite(mode.EntreeTableau) +
           "', " + "Ref1 = '" + Cite(mode.Ref1) + "', " + "Ref2 = '" + Cite(mode.Ref2) + "', " +
           "Ref3 = '" + Cite(mode.Ref3) + "', " + "Ref4 = '" + Cite(mode.Ref4) + "', " +
           "Ref5 = '" + Cite(mode.Ref5) + "', " + "SortieTableau = '" + Cite(mode.SortieTableau) +
           "', " + "AncienNumLigne = '" + Cite(mode.AncienNumLigne) + "', " +
           "DateModifServeur = Now() " + "WHERE " + "RefComparaison = " + Cle(mode.RefComparaison) +
           ";";
}

std::string InstructionInsert(const std::string& titre, const ModeComparaison& mode) {
    std::string instruction =
        "INSERT INTO Comparaison (Intitule, EntreeTableau, Ref1, Ref2, Ref3, Ref4, Ref5, "
        "SortieTableau, AncienNumLigne, DateModifServeur )VALUES( '" +
        DoublerApostrophes(titre) + "', ";
    for (const std::string* valeur :
         {&mode.EntreeTableau, &mode.Ref1, &mode.Ref2, &mode.Ref3, &mode.Ref4, &mode.Ref5,
          &mode.SortieTableau, &mode.AncienNumLigne}) {
        instruction += "'" + Cite(*valeur) + "', ";
    }
    return instruction + "Now() " + ");";
}

std::string InstructionDelete(const std::string& refComparaison) {
    return "DELETE FROM Comparaison WHERE RefComparaison = " + Cle(refComparaison) + ";";
}

std::string InstructionCreerTableOptions() {
    return "CREATE TABLE IF NOT EXISTS OptionsComparaison (RefComparaison INTEGER PRIMARY KEY, "
           "ColonnesParEnTete TEXT, IgnorerCasse TEXT, IgnorerBlancs TEXT, Tolerance TEXT, "
           "AlignerLignes TEXT, ColonnesIgnorees TEXT, IgnorerOrdre TEXT);";
}

std::vector<ModeComparaison> ChargerModes(TDataModule1& module) {
    RequeteBase& requete = module.ADOQuery1;
    // The options first, so that the modes' SELECT is the result left open.
    std::map<std::string, OptionsComparaison> options;
    if (TableOptionsPresente(module)) {
        // A row written by a program without the alignment column holds no
        // value there: no alignment.
        const std::string alignement =
            ColonnePresente(module, "AlignerLignes") ? "COALESCE(AlignerLignes, 'Non')" : "'Non'";
        // Nor, in the ignored columns', any list: every column compared.
        const std::string ignorees =
            ColonnePresente(module, "ColonnesIgnorees") ? "COALESCE(ColonnesIgnorees, '')" : "''";
        // Nor, in the ignored order's, a flag: moved rows count.
        const std::string ordre =
            ColonnePresente(module, "IgnorerOrdre") ? "COALESCE(IgnorerOrdre, 'Non')" : "'Non'";
        requete.Close();
        requete.SQL.Clear();
        requete.SQL.Add(
            "SELECT RefComparaison, ColonnesParEnTete, IgnorerCasse, IgnorerBlancs, Tolerance, " +
            alignement + " AS AlignerLignes, " + ignorees + " AS ColonnesIgnorees, " + ordre +
            " AS IgnorerOrdre FROM OptionsComparaison;");
        requete.Open();
        for (; !requete.Eof(); requete.MoveNext()) {
            OptionsComparaison o;
            o.ColonnesParEnTete = requete.Fields("ColonnesParEnTete") == "Oui";
            o.IgnorerCasse = requete.Fields("IgnorerCasse") == "Oui";
            o.IgnorerBlancs = requete.Fields("IgnorerBlancs") == "Oui";
            o.Tolerance = requete.Fields("Tolerance");
            o.AlignerLignes = requete.Fields("AlignerLignes") == "Oui";
            o.ColonnesIgnorees = requete.Fields("ColonnesIgnorees");
            o.IgnorerOrdre = requete.Fields("IgnorerOrdre") == "Oui";
            options[requete.Fields("RefComparaison")] = o;
        }
    }
    requete.Close();
    requete.SQL.Clear();
    requete.SQL.Add(InstructionSelectModes());
    requete.Open();
    std::vector<ModeComparaison> modes;
    modes.reserve(requete.RecordCount());
    for (std::size_t i = 0; i < requete.RecordCount(); ++i) {
        ModeComparaison mode;
        mode.RefComparaison = requete.Fields("RefComparaison");
        mode.Intitule = requete.Fields("Intitule");
        mode.EntreeTableau = requete.Fields("EntreeTableau");
        mode.Ref1 = requete.Fields("Ref1");
        mode.Ref2 = requete.Fields("Ref2");
        mode.Ref3 = requete.Fields("Ref3");
        mode.Ref4 = requete.Fields("Ref4");
        mode.Ref5 = requete.Fields("Ref5");
        mode.SortieTableau = requete.Fields("SortieTableau");
        mode.AncienNumLigne = requete.Fields("AncienNumLigne");
        if (const auto trouve = options.find(mode.RefComparaison); trouve != options.end()) {
            mode.Options = trouve->second;
        }
        modes.push_back(std::move(mode));
        requete.MoveNext();
    }
    return modes;
}

namespace {

// Runs a write of the store: refused before anything is written when the
// store cannot be written now (read-only from the start or made so while
// open); a write the engine refuses because the file became unwritable
// meanwhile says so the same way, with the reason.
template <typename Ecriture>
void Ecrire(TDataModule1& module, Ecriture ecriture) {
    module.ADOConnection1.VerifierEcriture();
    try {
        ecriture();
    } catch (const ErreurBase& e) {
        const CauseLectureSeule cause = module.ADOConnection1.CauseLectureSeuleActuelle();
        if (e.fichier.empty() || cause == CauseLectureSeule::Aucune) {
            throw;
        }
        throw ErreurLectureSeule(e.fichier, cause);
    }
}

void EcrireMode(TDataModule1& module, const ModeComparaison& mode) {
    Executer(module, InstructionUpdate(mode));
    // A store without the table is left as it is while no mode has options.
    if (mode.Options.Actives()) {
        PreparerTableOptions(module);
        Executer(module, InstructionEcrireOptions(Cle(mode.RefComparaison), mode.Options));
    } else if (TableOptionsPresente(module)) {
        Executer(module, InstructionSupprimerOptions(mode.RefComparaison));
    }
}

void EcrireModeSous(TDataModule1& module, const std::string& titre, const ModeComparaison& mode) {
    if (mode.Options.Actives()) {
        // Created first: the options row takes the key of the INSERT just
        // before it.
        PreparerTableOptions(module);
    }
    Executer(module, InstructionInsert(titre, mode));
    if (mode.Options.Actives()) {
        Executer(module, InstructionEcrireOptions("last_insert_rowid()", mode.Options));
    }
}

void EffacerMode(TDataModule1& module, const std::string& refComparaison) {
    Executer(module, InstructionDelete(refComparaison));
    if (TableOptionsPresente(module)) {
        Executer(module, InstructionSupprimerOptions(refComparaison));
    }
}

}  // namespace

void EnregistrerMode(TDataModule1& module, const ModeComparaison& mode) {
    Ecrire(module, [&] { EcrireMode(module, mode); });
}

void EnregistrerModeSous(TDataModule1& module, const std::string& titre,
                         const ModeComparaison& mode) {
    Ecrire(module, [&] { EcrireModeSous(module, titre, mode); });
}

void SupprimerMode(TDataModule1& module, const std::string& refComparaison) {
    Ecrire(module, [&] { EffacerMode(module, refComparaison); });
}

std::optional<ErreurBase> ProblemeBase(TDataModule1& module) {
    if (!module.ADOConnection1.Connected() && module.ErreurOuverture()) {
        return module.ErreurOuverture();
    }
    try {
        RequeteBase& requete = module.ADOQuery1;
        requete.Close();
        requete.SQL.Clear();
        // Names every column, so a table missing one fails here rather than
        // at the first load or save.
        requete.SQL.Add(
            "SELECT RefComparaison, Intitule, EntreeTableau, Ref1, Ref2, Ref3, Ref4, Ref5, "
            "SortieTableau, AncienNumLigne, DateModifServeur FROM Comparaison "
            "WHERE RefComparaison = -1;");
        requete.Open();
        (void)requete.RecordCount();
        return std::nullopt;
    } catch (const ErreurBase& e) {
        return e;
    }
}

bool VerifierBase(TDataModule1& module) {
    return !ProblemeBase(module).has_value();
}

}  // namespace velmora
