/*
 * Defines the program's usage text as one constant string literal, which has static storage and so
 * stays valid for the whole run without being built at start.
 */
#include "app/AideVelmora.h"

namespace velmora {

// The raw literal keeps its line breaks and spaces as typed. The text starts at "Usage:" with no
// leading newline and ends with a newline before the closing delimiter. The option and file
// columns line up only through the typed spaces. A sequence of ')' followed by '"' inside the text
// would end the literal early.
const char* const kAideVelmora = R"(Usage: velmora [--help]

Opens the Velmora window, which compares an Amendment table with a Master
table and shows the final table, in which every added, modified or erased cell
is tinted. The tables are imported from workbooks (.xls, .xlsx, .xlsm, .ods);
rows are paired by position, by up to five reference columns or by aligning
them (inserted, deleted and moved rows found, moved rows counted apart), and
the final table can keep all rows or only the modified, added, unchanged or
shared ones. More options pair columns by header, and ignore letter case,
blanks, small gaps between numbers, given columns or the order of aligned rows.
It can be saved as a workbook with the same fills. Comparison modes are stored
by title. The windows speak French or English. velmora-compare runs the same
comparison on the command line.

Options:
  -h, --help          show this help and stop

Files:
  ~/.config/velmora/Param.ini
                      the settings (under $XDG_CONFIG_HOME when it is set)
  ~/.local/share/velmora/Comp.qnr
                      the stored comparison modes (under $XDG_DATA_HOME when
                      it is set), copied at the first start from
                      PREFIX/share/velmora/Comp.qnr and never overwritten
  velmora.portable    beside the program: a portable copy, which keeps
                      Param.ini, Comp.qnr and its exports in its own folder;
                      a copy without PREFIX/share/velmora/Comp.qnr is
                      portable too

When the home folder or these folders cannot be written, the window says which
folder and why, then compares with the installed modes, read-only.
)";

}  // namespace velmora
