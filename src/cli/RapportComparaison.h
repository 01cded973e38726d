#pragma once

#include <ostream>
#include <string>

#include "compare/ComparaisonOptions.h"

namespace velmora {

// The --report document: {"rows": {...}, "cells": {...}, "columns":
// {"paired": [["A", "B"], ...], "master_only": [...], "amendment_only":
// [...]}, "duplicate_keys": {"master": [{"key": "...", "rows": [3, 9]}],
// "amendment": [...]}}, and after rows paired by alignment "moved": [[m,
// a], ...] and "position_fallback": [{"master": [m1, m2], "amendment": [a1,
// a2]}, ...]. Column letters of each table, row numbers 1-based.
void EcrireRapport(std::ostream& out, const BilanComparaison& bilan);

// The refusal of a comparison option, naming the command-line option and
// the file or column concerned.
std::string MessageErreurOptions(const ErreurOptionsComparaison& e, const std::string& maitre,
                                 const std::string& amendement);

}  // namespace velmora
