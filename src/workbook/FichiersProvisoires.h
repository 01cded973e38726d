#pragma once

namespace velmora {

// The temporary files a process is writing beside their targets, so that a
// signal that ends the process can remove them before it goes. A path is
// registered once the file exists and withdrawn once it has been renamed over
// its target or removed. At most 64 paths of up to 4,095 bytes are held; a
// path past those bounds is simply not registered.
void EnregistrerFichierProvisoire(const char* chemin) noexcept;
void RetirerFichierProvisoire(const char* chemin) noexcept;

// Unlinks every registered path. Async-signal-safe: only unlink(2) and
// atomic loads; a signal handler may call it.
void SupprimerFichiersProvisoires() noexcept;

}  // namespace velmora
