#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

// The pieces of the row alignment that know nothing of tables: the hash of a
// row's cells, the longest increasing run, and the best ordered pairing of
// two short lists.

namespace velmora {

// The first value of a row's hash, before its first cell.
constexpr std::uint64_t kGraineEmpreinte = 0x8EBC6AF09C88C6E3ULL;

namespace detail_empreinte {

// In the manner of wyhash: one 64 x 64 -> 128-bit product a step.
__extension__ typedef unsigned __int128 Entier128;

inline std::uint64_t Produit(std::uint64_t a, std::uint64_t b) {
    const Entier128 p = static_cast<Entier128>(a) * b;
    return static_cast<std::uint64_t>(p) ^ static_cast<std::uint64_t>(p >> 64);
}

constexpr std::uint64_t kSel1 = 0xA0761D6478BD642FULL;
constexpr std::uint64_t kSel2 = 0xE7037ED1A0B428DBULL;

inline std::uint64_t Lire64(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
inline std::uint64_t Lire32(const char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace detail_empreinte

// Adds one cell to the hash of a row (one 64 x 64 -> 128-bit product for up
// to 16 bytes). The cell's length goes in with its bytes, so that rows whose
// cells would join into the same text still hash apart.
inline std::uint64_t AjouterCellule(std::uint64_t h, std::string_view t) {
    const char* p = t.data();
    std::size_t n = t.size();
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    if (n <= 16) {
        if (n >= 8) {
            a = detail_empreinte::Lire64(p);
            b = detail_empreinte::Lire64(p + n - 8);
        } else if (n >= 4) {
            a = detail_empreinte::Lire32(p);
            b = detail_empreinte::Lire32(p + n - 4);
        } else if (n > 0) {
            a = (std::uint64_t{static_cast<unsigned char>(p[0])} << 16) |
                (std::uint64_t{static_cast<unsigned char>(p[n / 2])} << 8) |
                static_cast<unsigned char>(p[n - 1]);
        }
    } else {
        for (; n > 16; p += 16, n -= 16) {
            h = detail_empreinte::Produit(detail_empreinte::Lire64(p) ^ detail_empreinte::kSel1,
                                          detail_empreinte::Lire64(p + 8) ^ h);
        }
        a = detail_empreinte::Lire64(p + n - 16);
        b = detail_empreinte::Lire64(p + n - 8);
    }
    return detail_empreinte::Produit(a ^ detail_empreinte::kSel2 ^ t.size(),
                                     b ^ h ^ detail_empreinte::kSel1);
}

// The row's hash once its last cell is in.
inline std::uint64_t FinirEmpreinte(std::uint64_t h) {
    return detail_empreinte::Produit(h ^ detail_empreinte::kSel1, h ^ detail_empreinte::kSel2);
}

// Indices into `valeurs` of one of its longest strictly increasing runs, in
// order.
std::vector<int> PlusLongueSuite(const std::vector<int>& valeurs);

// Pairs (x, y) of 0 <= x < p, 0 <= y < q, increasing on both sides, of
// greatest total score(x, y); score < 0 forbids a pair. Only pairs within
// `demiBande` of the diagonal from (0, 0) to (p, q) are weighed (the
// diagonal scaled to the longer side; at least 1): demiBande >= max(p, q)
// weighs all.
// Costs about max(p, q) x (2 demiBande + 1) calls of score and 9 bytes each.
std::vector<std::pair<int, int>> MeilleuresPaires(int p, int q, int demiBande,
                                                  const std::function<int(int, int)>& score);

}  // namespace velmora
