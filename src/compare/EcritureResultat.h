#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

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

// One pair of worksheets compared, for the page of a whole workbook.
struct SectionHtml {
    std::string maitre;      // the worksheet's name in MASTER
    std::string amendement;  // in AMENDMENT
    const TableauFinal* final = nullptr;
    OptionsHtml options;
};

// The same page with one section for each pair of worksheets, under a
// heading naming them; the language is the first section's.
void EcrireHtmlClasseurs(std::ostream& out, const std::vector<SectionHtml>& sections);

// Writes a file through `ecrire` into a temporary file beside it, then renames
// it over the target, so that a failure never leaves a truncated file in
// place of a good one. Throws std::runtime_error naming the file.
void EcrireFichierAtomique(const std::filesystem::path& chemin,
                           const std::function<void(std::ostream&)>& ecrire);

}  // namespace velmora
