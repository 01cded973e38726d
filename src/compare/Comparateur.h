#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "compare/BarreProgression.h"
#include "compare/Table.h"
#include "compare/TableauFinal.h"

namespace velmora {

class EgaliteCellules;
struct AlignementLignes;

// The rectangle of an input grid that a comparison covers; ends exclusive.
struct Perimetre {
    int PremiereLigne = 0;
    int FinLigne = 0;
    int PremiereColonne = 0;
    int FinColonne = 0;
};

// Raised when a reference column is neither "NULL" nor a whole number.
class ErreurReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Which rows a comparison paired, as 0-based grid rows of each table, and
// what it found erased without showing it.
struct AppariementLignes {
    std::vector<std::pair<int, int>> paires;  // (master row, amendment row), in final order
    std::vector<int> seulsMaitre;             // erased rows, in the master's order
    std::vector<int> seulsAmendement;         // added rows, in the amendment's order
    // By key: whether some key is held by more than one row of either table
    // (as the comparison folds keys).
    bool clesRepetees = false;
    // Erased master rows left out of the final table because erased cells do
    // not show their old text, and the cells they would have tinted.
    long long lignesEffaceesCachees = 0;
    long long cellulesEffaceesCachees = 0;
};

// Raised when the final table would be larger than a comparison can hold.
class ErreurTaille : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Compares table 1 (the Master File) with table 2 (the Amendment File) into a
// final table. The inputs are read when a comparison starts and never
// modified; the final table and the progress bar belong to the caller and
// must outlive the comparator. The final table's cells refer to the inputs,
// or to copies of their scopes when the final table asks for copies.
class Comparateur {
public:
    // typeTri: 0 compares the whole grids, any other value their selections.
    // afficheSupprime: erased cells keep their old text.
    Comparateur(const TableSource& grille1, const TableSource& grille2, int typeTri,
                bool afficheSupprime, TableauFinal& final, BarreProgression& barre);

    // Pairs rows by position. AncienNumLigne "Oui" inserts the two row-number
    // columns.
    void ComparerTableauxIdentiques(const std::string& AncienNumLigne);
    // Pairs rows by the key made of up to five reference columns, each "NULL"
    // or a 0-based column number of the whole grid.
    void ComparerParReferences(const std::string& AncienNumLigne, const std::string& Ref1,
                               const std::string& Ref2, const std::string& Ref3,
                               const std::string& Ref4, const std::string& Ref5);

    // Pairs rows by content (AlignerLignes): paired rows compared cell by
    // cell, unpaired amendment rows added, unpaired master rows erased and
    // always shown, where the alignment places them. The row-number columns
    // show the true master and amendment row numbers. The final rows of the
    // pairs that moved are marked so (TableauFinal::deplacee) unless the
    // order is ignored. The pairing goes to `alignement` when given.
    void ComparerParAlignement(const std::string& AncienNumLigne,
                               AlignementLignes* alignement = nullptr);

    // The steps both comparisons share; public so that they can be checked
    // one by one.
    void DeterminerPerimetres(const std::string& AncienNumLigne);
    void PreparerTableauFinal();
    // Writes the verdict of old against new into final cell (colonne, ligne),
    // with a copy of the text shown.
    void ClasserCellule(std::string_view ancien, std::string_view nouveau, int colonne, int ligne);
    void AvancerProgression();

    // Texts that differ byte for byte may still count as equal under the
    // comparison options; nullptr (the default) compares bytes only. Not
    // owned; must outlive the comparisons.
    void DefinirEgalite(const EgaliteCellules* egalite) { egalite_ = egalite; }
    // Columns whose cells do not decide whether rows are equal: flagged by
    // scope column (final column less the row-number columns). They still
    // get a verdict here; the caller takes it off. nullptr (the default):
    // none. Not owned; must outlive the comparisons.
    void DefinirColonnesIgnorees(const std::vector<bool>* ignorees) { ignorees_ = ignorees; }
    // Rows paired by alignment out of order are not marked moved: their
    // order does not count. Off by default.
    void DefinirOrdreIgnore(bool ignore) { ordreIgnore_ = ignore; }

    // Filled by each comparison.
    AppariementLignes Appariement;

    Perimetre Perimetre1;
    Perimetre Perimetre2;
    int Hauteur1 = 0;
    int Largeur1 = 0;
    int Hauteur2 = 0;
    int Largeur2 = 0;
    int HauteurMax = 0;
    int LargeurMax = 0;
    int Decalage = 0;

private:
    // Throws ErreurTaille when a final table of this many rows would pass
    // kCellulesTableMax.
    void VerifierTaille(long long lignes) const;
    // Binds the final table to the inputs, or to copies of their scopes.
    void LierSources();
    // The inputs as tables whose rows are compared by their bytes where
    // they can be (Table::sameNonEmptyRow): both scopes span every column of
    // their tables. Null otherwise.
    std::pair<const Table*, const Table*> TablesParOctets() const;
    // Final row `ligne` shows row `ligne2` of table 2's scope and row
    // `ligne1` of table 1's (-1: none).
    void LierLigne(int ligne, int ligne2, int ligne1);
    // The verdict of old against new, under the comparison options if any.
    CouleurCellule Verdict(std::string_view ancien, std::string_view nouveau) const;
    // ClasserCellule for the cells that show the inputs' own texts.
    void Classer(std::string_view ancien, std::string_view nouveau, int colonne, int ligne);
    void EcrireNumerosTableau2(int ligneFinale, int ligneGrille2);
    void EcrireNumerosTableau1(int ligneFinale);
    // Writes `numero` (nothing when it is 0) into final cell (colonne, ligne).
    void EcrireNumero(int colonne, int ligne, int numero, CouleurCellule couleur);
    void TerminerProgression();

    const TableSource& grille1_;
    const TableSource& grille2_;
    int typeTri_;
    bool afficheSupprime_;
    TableauFinal& final_;
    BarreProgression& barre_;
    int compteur_ = 0;
    // What the comparison reads the scopes from: the inputs themselves, or
    // the final table's copies of them (then at column and row 0).
    const TableSource* ancien_ = nullptr;
    const TableSource* nouveau_ = nullptr;
    int colonneAncien_ = 0;
    int ligneAncien_ = 0;
    int colonneNouveau_ = 0;
    int ligneNouveau_ = 0;
    const EgaliteCellules* egalite_ = nullptr;
    const std::vector<bool>* ignorees_ = nullptr;
    bool ordreIgnore_ = false;
};

}  // namespace velmora
