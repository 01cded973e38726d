#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "compare/Table.h"
#include "compare/TableauFinal.h"

namespace velmora {

// A key that more than one row of a table holds, as the first of those rows
// spells it, with the 1-based grid row numbers of all of them.
struct CleEnDouble {
    std::string cle;
    std::vector<int> lignes;

    friend bool operator==(const CleEnDouble&, const CleEnDouble&) = default;
};

// The keys of rows PremiereLigne .. FinLigne - 1 of `grille` that occur more
// than once, compared upper-cased as the reference comparison pairs them,
// in the order of their first row. `colonnes`: the key's grid columns.
// Costs a few bytes a row besides the keys' texts, whatever the keys.
std::vector<CleEnDouble> ClesEnDouble(const TableSource& grille, int premiereLigne, int finLigne,
                                      const std::vector<int>& colonnes,
                                      const std::function<void()>& patienter = {});

// How much a comparison changed, counted on its final table before the
// output filter, leaving out the row-number columns. A row is added when all
// its tinted cells are added, erased when all are erased, unchanged when none
// is added, modified or erased, and modified otherwise; cells without a
// verdict are not counted. A moved row (TableauFinal::deplacee) is counted
// besides: it is also unchanged or modified by its cells.
struct ResumeComparaison {
    long long lignesAjoutees = 0;
    long long lignesModifiees = 0;
    long long lignesEffacees = 0;
    long long lignesInchangees = 0;
    long long cellulesAjoutees = 0;
    long long cellulesModifiees = 0;
    long long cellulesEffacees = 0;
    long long lignesDeplacees = 0;
    // The rows were paired by alignment with their order counting: the
    // summaries then say how many moved, even none.
    bool deplaceesComptees = false;

    long long cellulesChangees() const {
        return cellulesAjoutees + cellulesModifiees + cellulesEffacees;
    }
    // Some cell changed or some row moved.
    bool differences() const { return cellulesChangees() != 0 || lignesDeplacees != 0; }
    friend bool operator==(const ResumeComparaison&, const ResumeComparaison&) = default;
};

ResumeComparaison Resumer(const TableauFinal& final, int premiereColonne);

// The verdicts of one row of the final table from column premiereColonne on,
// counted as Resumer counts them.
struct ComptesLigne {
    long long ajoutees = 0;
    long long modifiees = 0;
    long long effacees = 0;
    long long teintees = 0;  // cells with a verdict

    enum class Verdict : std::uint8_t { Inchangee, Ajoutee, Modifiee, Effacee };
    Verdict verdict() const {
        if (ajoutees + modifiees + effacees == 0) {
            return Verdict::Inchangee;
        }
        if (ajoutees == teintees) {
            return Verdict::Ajoutee;
        }
        return effacees == teintees ? Verdict::Effacee : Verdict::Modifiee;
    }
};
ComptesLigne CompterLigne(const TableauFinal& final, int ligne, int premiereColonne);

}  // namespace velmora
