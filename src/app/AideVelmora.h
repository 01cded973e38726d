#pragma once

namespace velmora {

// What `velmora --help` prints; its manual page is made from it.
extern const char* const kAideVelmora;

}  // namespace velmora
