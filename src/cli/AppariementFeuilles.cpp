#include "cli/AppariementFeuilles.h"

#include <QString>

namespace velmora {
namespace {

// Worksheet names are compared as the spreadsheet programs compare them:
// letter case ignored, in any script.
QString Pliee(const std::string& nom) {
    return QString::fromStdString(nom).toCaseFolded();
}

}  // namespace

AppariementFeuilles ApparierFeuilles(const std::vector<std::string>& noms1,
                                     const std::vector<std::string>& noms2) {
    std::vector<std::optional<int>> partenaire1(noms1.size());
    std::vector<bool> pris2(noms2.size(), false);
    std::vector<QString> plies2;
    plies2.reserve(noms2.size());
    for (const std::string& nom : noms2) {
        plies2.push_back(Pliee(nom));
    }
    // An exact name first, so that "Data" and "DATA" in one workbook pair
    // with their own spelling in the other.
    for (const bool exact : {true, false}) {
        for (std::size_t i = 0; i < noms1.size(); ++i) {
            if (partenaire1[i]) {
                continue;
            }
            const QString plie = Pliee(noms1[i]);
            for (std::size_t k = 0; k < noms2.size(); ++k) {
                if (!pris2[k] && (exact ? noms2[k] == noms1[i] : plies2[k] == plie)) {
                    partenaire1[i] = static_cast<int>(k);
                    pris2[k] = true;
                    break;
                }
            }
        }
    }
    // The rest by place: the n-th unpaired worksheet of each.
    std::size_t k = 0;
    for (std::size_t i = 0; i < noms1.size(); ++i) {
        if (partenaire1[i]) {
            continue;
        }
        while (k < noms2.size() && pris2[k]) {
            ++k;
        }
        if (k < noms2.size()) {
            partenaire1[i] = static_cast<int>(k);
            pris2[k] = true;
        }
    }
    AppariementFeuilles a;
    for (std::size_t i = 0; i < noms1.size(); ++i) {
        a.paires.emplace_back(static_cast<int>(i), partenaire1[i]);
        a.seulement1 += partenaire1[i] ? 0 : 1;
    }
    for (std::size_t j = 0; j < noms2.size(); ++j) {
        if (!pris2[j]) {
            a.paires.emplace_back(std::nullopt, static_cast<int>(j));
            ++a.seulement2;
        }
    }
    return a;
}

std::vector<std::string> FeuillesSeules(const AppariementFeuilles& appariement,
                                        const std::vector<std::string>& noms, bool maitre) {
    std::vector<std::string> seules;
    for (const auto& [f1, f2] : appariement.paires) {
        if (maitre ? (f1 && !f2) : (f2 && !f1)) {
            seules.push_back(noms[static_cast<std::size_t>(maitre ? *f1 : *f2)]);
        }
    }
    return seules;
}

}  // namespace velmora
