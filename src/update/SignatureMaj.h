#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

namespace velmora {

// An Ed25519 public key (32 bytes).
using ClePubliqueMaj = std::array<unsigned char, 32>;

// The vendor's key that signs the update program, set at build time
// (VELMORA_UPDATE_PUBLIC_KEY, 64 hexadecimal digits).
extern const std::string_view kClePubliqueMiseAJour;

// The key written as 64 hexadecimal digits; nothing for any other text.
std::optional<ClePubliqueMaj> LireClePublique(std::string_view hex);

// Whether `signature` holds exactly a 64-byte detached Ed25519 signature of
// the whole content of `fichier` made with the secret twin of `cle`. A file
// or signature that cannot be read is not valid. The file is mapped, not
// copied, so an update of a few hundred megabytes costs no extra memory.
bool SignatureValide(const std::filesystem::path& fichier, const std::filesystem::path& signature,
                     const ClePubliqueMaj& cle);

}  // namespace velmora
