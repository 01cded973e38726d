#pragma once

#include <ostream>
#include <string>

#include <string_view>
#include <vector>

#include "cli/AppariementFeuilles.h"
#include "compare/ComparaisonOptions.h"
#include "compare/TableauFinal.h"

namespace velmora {

// The --report document: {"rows": {...}, "cells": {...}, "columns":
// {"paired": [["A", "B"], ...], "master_only": [...], "amendment_only":
// [...]}, "duplicate_keys": {"master": [{"key": "...", "rows": [3, 9]}],
// "amendment": [...]}}, and after rows paired by alignment "moved_rows": N
// (the rows counted as moved, 0 when the order is ignored), "moved": [[m,
// a], ...] and "position_fallback": [{"master": [m1, m2], "amendment": [a1,
// a2]}, ...]. Column letters of each table, row numbers 1-based.
void EcrireRapport(std::ostream& out, const BilanComparaison& bilan);

// One pair of worksheets compared under --all-sheets.
struct FeuilleResultat {
    std::string maitre;      // the worksheet's name in MASTER
    std::string amendement;  // in AMENDMENT
    const TableauFinal* final = nullptr;
    const BilanComparaison* bilan = nullptr;
};

// The --report document of --all-sheets: {"sheets": [{"master": NAME,
// "amendment": NAME, ...the members of one comparison's report...}],
// "master_only_sheets": [NAME, ...], "amendment_only_sheets": [...]}.
void EcrireRapportClasseurs(std::ostream& out, const std::vector<FeuilleResultat>& feuilles,
                            const AppariementFeuilles& appariement,
                            const std::vector<std::string>& noms1,
                            const std::vector<std::string>& noms2);

// ,\n "master_only_sheets": [NAME, ...],\n "amendment_only_sheets": [...]
void EcrireFeuillesSeules(std::ostream& out, const AppariementFeuilles& appariement,
                          const std::vector<std::string>& noms1,
                          const std::vector<std::string>& noms2);

// A JSON string, invalid UTF-8 bytes as U+FFFD.
void EcrireChaineRapport(std::ostream& out, std::string_view texte);

// One line (without its end) naming the first key that more than one row
// holds in either table (the master's first) and its rows in each file,
// 1-based, with how the rows of a key are paired; empty when no key repeats.
// The names are escaped for a terminal. At most kLignesCleRepeteeMontrees
// rows of each file are listed.
inline constexpr std::size_t kLignesCleRepeteeMontrees = 10;
std::string AvertissementClesRepetees(const BilanComparaison& bilan, const std::string& maitre,
                                      const std::string& amendement);

// The refusal of a comparison option, naming the command-line option and
// the file or column concerned. `optionCles`: what gave the reference
// columns (--keys, or --mode and its title).
std::string MessageErreurOptions(const ErreurOptionsComparaison& e, const std::string& maitre,
                                 const std::string& amendement,
                                 const std::string& optionCles = "--keys");

// What a pairing of columns by content did, in one line without its end:
// "columns paired by content: AMENDMENT's C has no partner (added); ...",
// runs of columns in the amendment's order, then the master's columns
// without partner; at most kMorceauxColonnesMax runs, then how many more.
// Column letters only, so nothing in it needs escaping.
inline constexpr std::size_t kMorceauxColonnesMax = 8;
std::string MessageColonnesParContenu(const AppariementColonnes& a);

}  // namespace velmora
