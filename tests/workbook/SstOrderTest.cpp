#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "workbook/xls/SharedStringsWriter.h"

namespace velmora {
namespace {

// What SstOrder must give, worked out the plain way: each distinct text once
// in order of first use, and every used id mapped to its text's place.
void Reference(const SharedStringsWriter& strings, const std::vector<std::uint32_t>& used,
               std::vector<std::uint32_t>& order, std::vector<std::uint32_t>& index) {
    std::map<std::string, std::uint32_t, std::less<>> places;
    index.assign(strings.size(), UINT32_MAX);
    for (std::uint32_t id : used) {
        const auto [it, added] = places.try_emplace(std::string(strings.text(id)),
                                                    static_cast<std::uint32_t>(order.size()));
        if (added) {
            order.push_back(id);
        }
        index[id] = it->second;
    }
}

struct Cas {
    const char* nom;
    std::size_t cellules;
    std::size_t distincts;  // texts cycle through this many values
    bool idsRepetes;        // the same id used by more than one cell
};

// Sizes on both sides of the point where the work is split in two halves;
// texts seen first in the second half, texts of both halves, texts that
// differ only past their first eight bytes or in length, the empty text.
TEST(SstOrder, MatchesFirstUseOrderOnEitherSideOfTheSplit) {
    for (const Cas& cas :
         {Cas{"petit", 1000, 37, false}, Cas{"grand_repetitif", 600000, 5000, false},
          Cas{"grand_distinct", 600000, 600000, false}, Cas{"ids_repetes", 600000, 20000, true}}) {
        SCOPED_TRACE(cas.nom);
        SharedStringsWriter strings;
        std::vector<std::uint32_t> used;
        for (std::size_t i = 0; i < cas.cellules; ++i) {
            // The second half brings new texts of its own as well as the
            // first half's.
            const std::size_t k = (i * 7919 + (i >= cas.cellules / 2 ? 3 : 0)) % cas.distincts;
            std::string text;
            switch (k % 4) {
                case 0:
                    text = "prefixe-commun-" + std::to_string(k);
                    break;
                case 1:
                    text = std::to_string(k);
                    break;
                case 2:
                    text = k % 8 == 2 ? "" : std::string(k % 13, 'x');
                    break;
                default:
                    text = "é" + std::to_string(k) + "ü";
                    break;
            }
            if (cas.idsRepetes && i % 5 == 4) {
                used.push_back(used[(i * 31) % used.size()]);
            } else {
                used.push_back(strings.add(text));
            }
        }
        std::vector<std::uint32_t> order;
        std::vector<std::uint32_t> index;
        SstOrder(strings, used, order, index);
        std::vector<std::uint32_t> attenduOrder;
        std::vector<std::uint32_t> attenduIndex;
        Reference(strings, used, attenduOrder, attenduIndex);
        ASSERT_EQ(order.size(), attenduOrder.size());
        for (std::size_t p = 0; p < order.size(); ++p) {
            ASSERT_EQ(strings.text(order[p]), strings.text(attenduOrder[p])) << "place " << p;
        }
        EXPECT_EQ(index, attenduIndex);
    }
}

}  // namespace
}  // namespace velmora
