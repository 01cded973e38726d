// Rows that alignment must never hide: a near copy of a row far from its
// place, rows moved and edited, moved rows whose cells differ only as the
// options allow, empty rows inside a moved block. Each case on the command
// line, the summary line and the exit status together.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/DossierLigneCommande.h"

namespace velmora {
namespace {

class AppariementSansPerte : public test::DossierLigneCommande {};

std::string Csv(const std::vector<std::string>& lignes) {
    std::string s;
    for (const std::string& l : lignes) {
        s += l + "\n";
    }
    return s;
}

const std::vector<std::string> kStock = {"ref,article,prix", "A1,vis,0.10",      "A2,ecrou,2100.00",
                                         "A3,rondelle,0.02", "A4,cheville,0.08", "A5,equerre,1.90"};

// kStock with A2 moved to the end as `a2`.
std::vector<std::string> A2AuBout(const std::string& a2) {
    return {kStock[0], kStock[1], kStock[3], kStock[4], kStock[5], a2};
}

struct Cas {
    const char* nom;
    std::vector<std::string> maitre;
    std::vector<std::string> amendement;
    std::vector<std::string> options;
    int statut;
    std::string resume;
};

class AppariementSansPerteCas : public AppariementSansPerte,
                                public ::testing::WithParamInterface<Cas> {};

TEST_P(AppariementSansPerteCas, SummaryAndExitStatus) {
    const Cas& c = GetParam();
    std::vector<std::string> arguments = c.options;
    arguments.push_back(Fichier("m.csv", Csv(c.maitre)));
    arguments.push_back(Fichier("a.csv", Csv(c.amendement)));
    EXPECT_EQ(Executer(arguments), c.statut) << err_.str();
    EXPECT_EQ(out_.str(), c.resume);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, AppariementSansPerteCas,
    ::testing::Values(
        Cas{"OnlyMoved",
            kStock,
            A2AuBout(kStock[2]),
            {"--align"},
            1,
            "final table: 6 rows x 3 columns; 0 added, 0 modified, 0 erased, 1 moved\n"},
        Cas{"OnlyMovedIgnoringOrder",
            kStock,
            A2AuBout(kStock[2]),
            {"--align", "--ignore-order"},
            0,
            "final table: 6 rows x 3 columns; 0 added, 0 modified, 0 erased\n"},
        Cas{"MovedAndEdited",
            kStock,
            A2AuBout("A2,ecrou,2200.00"),
            {"--align"},
            1,
            "final table: 6 rows x 3 columns; 0 added, 1 modified, 0 erased, 1 moved\n"},
        // Equal as the options read them: paired, unchanged, only moved.
        Cas{"MovedWithinTolerance",
            kStock,
            A2AuBout("A2,ecrou,2100.001"),
            {"--align", "--tolerance", "0.01", "--ignore-order"},
            0,
            "final table: 6 rows x 3 columns; 0 added, 0 modified, 0 erased\n"},
        Cas{"MovedWithOtherCase",
            kStock,
            A2AuBout("a2,ECROU,2100.00"),
            {"--align", "--ignore-case", "--ignore-order"},
            0,
            "final table: 6 rows x 3 columns; 0 added, 0 modified, 0 erased\n"},
        Cas{"MovedWithOtherBlanks",
            kStock,
            A2AuBout("A2 , ecrou,2100.00"),
            {"--align", "--ignore-blanks", "--ignore-order"},
            0,
            "final table: 6 rows x 3 columns; 0 added, 0 modified, 0 erased\n"},
        // Without the options the moved row is still paired (two cells of
        // three equal), its third cell modified.
        Cas{"MovedWithOtherCaseWithoutTheOption",
            kStock,
            A2AuBout("A2,ECROU,2100.00"),
            {"--align"},
            1,
            "final table: 6 rows x 3 columns; 0 added, 1 modified, 0 erased, 1 moved\n"},
        Cas{"EmptyRowInsideAMovedBlock",
            {kStock[0], kStock[1], kStock[2], kStock[3], ",,", kStock[4], kStock[5]},
            {kStock[3], ",,", kStock[4], kStock[0], kStock[1], kStock[2], kStock[5]},
            {"--align", "--ignore-order"},
            0,
            "final table: 7 rows x 3 columns; 0 added, 0 modified, 0 erased\n"}),
    [](const auto& ligne) { return std::string(ligne.param.nom); });

// Every salary raised by 1,000, and master row 702 a copy of row 102 with
// its raise made: the amendment's row 102 equals it exactly. Every agent
// keeps its partner; only the copy is erased, and agent 700, whose master
// row it replaced, added.
TEST_F(AppariementSansPerte, NearDuplicateOutOfPlaceDoesNotPartTheRowsAround) {
    std::vector<std::string> maitre{"Agent,Service,Salaire"}, amendement{"Agent,Service,Salaire"};
    for (int i = 0; i < 1000; ++i) {
        const std::string agent =
            "Agent " + std::to_string(i) + ",Service " + std::to_string(i % 7) + ",";
        maitre.push_back(agent + std::to_string(20000 + i));
        amendement.push_back(agent + std::to_string(21000 + i));
    }
    maitre[701] = "Agent 100,Service 2,21100";
    const std::string m = Fichier("m.csv", Csv(maitre));
    const std::string a = Fichier("a.csv", Csv(amendement));
    EXPECT_EQ(Executer({"--align", m, a}), 1);
    EXPECT_EQ(out_.str(),
              "final table: 1002 rows x 3 columns; 3 added, 999 modified, 3 erased, 0 moved\n");
}

}  // namespace
}  // namespace velmora
