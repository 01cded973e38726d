#pragma once

namespace velmora {

// Qt's own texts (the file dialogs' "Look in", "File name", their messages,
// the standard buttons) in the interface language: French installs Qt's
// French catalogue (qtbase_fr.qm from Qt's translations folder) on the
// application, English removes it. Returns false, the dialogs left in
// English, when French is asked for and the catalogue cannot be loaded.
bool AppliquerLangueQt(bool anglais);

}  // namespace velmora
