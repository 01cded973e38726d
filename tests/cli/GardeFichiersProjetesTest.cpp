// An input shortened by another program while it is read: an error with
// status 2 when the command line maps its files, nothing at all when a
// file is read into memory of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli/DossierLigneCommande.h"
#include "cli/GardeFichiersProjetes.h"
#include "workbook/FichierEnMemoire.h"
#include "workbook/FichiersProvisoires.h"
#include "workbook/csv/CsvReader.h"

namespace velmora {
namespace {

class GardeFichiersProjetes : public test::DossierLigneCommande {
protected:
    // A CSV table over many pages, so that its end is well past the first.
    std::string Table() {
        std::string texte;
        for (int r = 0; r < 20000; ++r) {
            texte += std::to_string(r) + ",alpha bravo,charlie\n";
        }
        return Fichier("table.csv", texte);
    }
};

TEST_F(GardeFichiersProjetes, ShortenedCsvEndsAsAnErrorAndRemovesTheTemporaryOutputs) {
    const std::string csv = Table();
    const std::string provisoire = Fichier("result.xlsx.tmp", "partial");
    EXPECT_EXIT(
        {
            EnregistrerFichierProvisoire(provisoire.c_str());
            InstallerGardeFichiersProjetes("velmora-compare: ");
            // The cells stay views into the mapped file, as the command
            // line's table keeps them.
            const CsvRecords records = CsvReader::cutFile(csv, OptionsCsv{});
            if (::truncate(csv.c_str(), 0) != 0) {
                std::exit(3);
            }
            std::size_t octets = 0;
            for (std::size_t r = records.size(); r-- > 0;) {
                octets += records.field(r, 1).size();
            }
            std::fprintf(stderr, "read %zu bytes\n", octets);
            std::exit(0);
        },
        ::testing::ExitedWithCode(2),
        "^velmora-compare: " + csv + ": the file changed while it was read\n$");
    EXPECT_FALSE(std::filesystem::exists(provisoire));
}

TEST_F(GardeFichiersProjetes, OtherBusErrorsKeepTheirDefaultAction) {
    EXPECT_EXIT(
        {
            InstallerGardeFichiersProjetes("velmora-compare: ");
            std::raise(SIGBUS);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGBUS), "");
}

// Without the guard a file is read into memory of its own: shortened
// afterwards, it reads as it was.
TEST_F(GardeFichiersProjetes, WithoutTheGuardFilesAreCopied) {
    const std::string csv = Table();
    const CsvRecords records = CsvReader::cutFile(csv, OptionsCsv{});
    const FichierEnMemoire fichier(csv);
    EXPECT_FALSE(fichier.projete());
    ASSERT_EQ(::truncate(csv.c_str(), 0), 0);
    EXPECT_EQ(records.field(records.size() - 1, 0), "19999");
    EXPECT_EQ(fichier.data()[fichier.size() - 1], '\n');
}

}  // namespace
}  // namespace velmora
