#pragma once

#include <ostream>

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
void EcrireHtml(std::ostream& out, const TableauFinal& final, const OptionsHtml& options = {});

}  // namespace velmora
