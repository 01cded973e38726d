#pragma once

namespace velmora {

// From now on input files are mapped rather than copied (FichierEnMemoire),
// and a SIGBUS on one of them (another program shortened the file while it
// was read) ends the process as an error: the temporary files being written
// are removed, "<prefix><file>: the file changed while it was read" goes to
// standard error and the exit status is 2. A SIGBUS anywhere else keeps its
// default action. The windows leave this alone: their files are read into
// memory of their own (a copy that costs about a quarter more reading time).
void InstallerGardeFichiersProjetes(const char* prefix) noexcept;

}  // namespace velmora
