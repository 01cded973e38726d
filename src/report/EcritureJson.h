#pragma once

#include <ostream>

#include "compare/TableauFinal.h"

namespace velmora {

// {"columns": C, "rows": R, "cells": [[text, ...], ...],
//  "colours": [[name, ...], ...]}. Bytes that are not valid UTF-8 are written
// as U+FFFD so that the document stays valid JSON.
void EcrireJson(std::ostream& out, const TableauFinal& final);

// The same members without the braces around them, for a document that
// holds several final tables.
void EcrireMembresJson(std::ostream& out, const TableauFinal& final);

}  // namespace velmora
