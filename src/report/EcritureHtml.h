#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "compare/BilanComparaison.h"
#include "compare/TableauFinal.h"

namespace velmora {

// What the page says besides the table.
struct OptionsHtml {
    const ResumeComparaison* resume = nullptr;  // the counts on top, when given
    bool numerosLignes = false;                 // the first two columns hold the row numbers
    bool parReferences = false;                 // rows paired by key: column 0 holds the rank
    bool francais = false;                      // the page's texts in French, else English
};

// A self-contained page showing the table with its tints and the legend; a
// modified cell shows its new text with the old one struck through beside it.
// A moved row is a changed row whose number is marked "> " with the class
// "d"; when the counts say moved rows count, they and the legend tell how
// many and what the mark means.
void EcrireHtml(std::ostream& out, const TableauFinal& final, const OptionsHtml& options = {});

// One pair of worksheets compared, for the page of whole workbooks.
struct SectionHtml {
    std::string maitre;      // the worksheet's name in MASTER
    std::string amendement;  // in AMENDMENT
    const TableauFinal* final = nullptr;
    OptionsHtml options;
};

// The same page with one section for each pair of worksheets, under a
// heading naming them, each with its own switch and pages, then the names of
// the worksheets only one workbook has; the language is `francais`.
void EcrireHtmlClasseurs(std::ostream& out, const std::vector<SectionHtml>& sections,
                         const std::vector<std::string>& seulementMaitre,
                         const std::vector<std::string>& seulementAmendement, bool francais);

}  // namespace velmora
