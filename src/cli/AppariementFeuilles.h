#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

// The worksheets of two workbooks paired for --all-sheets: by name, letter
// case ignored, then the rest by place. Each pair holds 0-based places in
// each workbook, one side empty for a worksheet only one workbook has;
// MASTER's worksheets come in their order, each with its partner, then
// AMENDMENT's unpaired ones.
struct AppariementFeuilles {
    std::vector<std::pair<std::optional<int>, std::optional<int>>> paires;
    int seulement1 = 0;  // worksheets only MASTER has
    int seulement2 = 0;  // worksheets only AMENDMENT has

    int comparees() const { return static_cast<int>(paires.size()) - seulement1 - seulement2; }
};

// The names of the worksheets only MASTER has (`maitre`), or only AMENDMENT,
// in their workbook's order; `noms` are that workbook's names.
std::vector<std::string> FeuillesSeules(const AppariementFeuilles& appariement,
                                        const std::vector<std::string>& noms, bool maitre);

AppariementFeuilles ApparierFeuilles(const std::vector<std::string>& noms1,
                                     const std::vector<std::string>& noms2);

}  // namespace velmora
