#pragma once

#include <optional>
#include <string>
#include <vector>

#include "modes/ErreurBase.h"
#include "modes/ModeComparaison.h"

namespace velmora {

class TDataModule1;

// Quoting of a title for the INSERT: blanks and control characters trimmed at
// both ends, every double quote made an apostrophe, every apostrophe doubled.
std::string DoublerApostrophes(const std::string& texte);

// The four statements on the table Comparaison, word for word.
std::string InstructionSelectModes();
// Saves every field but the title of the mode whose key is mode.RefComparaison.
std::string InstructionUpdate(const ModeComparaison& mode);
// A new mode titled `titre` with the other fields of `mode`; the key is
// assigned by the database.
std::string InstructionInsert(const std::string& titre, const ModeComparaison& mode);
std::string InstructionDelete(const std::string& refComparaison);

// The table of the modes' options, keyed by the mode's RefComparaison. A
// store made before options existed lacks it: it is created by the first
// save of a mode with options, and until then every mode has none.
std::string InstructionCreerTableOptions();

// Every stored mode, in the order of their titles, with its options. Leaves the result open in
// ADOQuery1. Throws ErreurBase (a null value in a column names it).
std::vector<ModeComparaison> ChargerModes(TDataModule1& module);

// The save, save-as and delete of the options dialog. Each is committed when
// the call returns, the mode's options with it (the four statements on the
// table Comparaison come first, unchanged). Throw ErreurBase; UPDATE and DELETE throw
// std::invalid_argument for a key that is not a decimal integer.
void EnregistrerMode(TDataModule1& module, const ModeComparaison& mode);
void EnregistrerModeSous(TDataModule1& module, const std::string& titre,
                         const ModeComparaison& mode);
void SupprimerMode(TDataModule1& module, const std::string& refComparaison);
// A store that cannot be written (read-only from the start or made so while
// open: permissions, immutable, read-only mount) refuses the three before
// writing anything, with ErreurBase of nature LectureSeule and its cause.

// The start-up check: a cheap SELECT on the table through the shared query,
// whose result is left open. false when the database cannot be used.
bool VerifierBase(TDataModule1& module);
// The same check with the reason: nothing when the store can be used, else
// why not (the failed opening, or the probe's error).
std::optional<ErreurBase> ProblemeBase(TDataModule1& module);

}  // namespace velmora
