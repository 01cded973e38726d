#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "compare/BilanComparaison.h"
#include "compare/TableauFinal.h"

namespace velmora {

// {"columns": C, "rows": R, "cells": [[text, ...], ...],
//  "colours": [[name, ...], ...]}. Bytes that are not valid UTF-8 are written
// as U+FFFD so that the document stays valid JSON.
void EcrireJson(std::ostream& out, const TableauFinal& final);

// The texts, one record a row, quoted where RFC 4180 needs it, CRLF breaks.
void EcrireCsv(std::ostream& out, const TableauFinal& final);
// One CSV field appended to `sortie`, quoted where RFC 4180 needs it.
void AjouterChampCsv(std::string& sortie, std::string_view texte);

// What the page says besides the table.
struct OptionsHtml {
    const ResumeComparaison* resume = nullptr;  // the counts on top, when given
    bool numerosLignes = false;                 // the first two columns hold the row numbers
    bool parReferences = false;                 // rows paired by key: column 0 holds the rank
    bool francais = false;                      // the page's texts in French, else English
};

// A self-contained page showing the table with its tints and the legend; a
// modified cell shows its new text with the old one struck through beside it.
void EcrireHtml(std::ostream& out, const TableauFinal& final, const OptionsHtml& options = {});

// Writes a file through `ecrire` into a temporary file beside it, then renames
// it over the target, so that a failure never leaves a truncated file in
// place of a good one. Throws std::runtime_error naming the file.
void EcrireFichierAtomique(const std::filesystem::path& chemin,
                           const std::function<void(std::ostream&)>& ecrire);

}  // namespace velmora
