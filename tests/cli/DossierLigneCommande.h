#pragma once

// What the command-line tests share: a folder of its own for each test, files
// written into it, and the command line run in this process with what it
// prints kept.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/VelmoraCompare.h"

namespace velmora::test {

class DossierLigneCommande : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dossier_ = std::filesystem::temp_directory_path() /
                   ("velmora-cli-" + std::to_string(::getpid()) + "-" + test->test_suite_name() +
                    "-" + test->name());
        std::filesystem::remove_all(dossier_);
        std::filesystem::create_directories(dossier_);
    }
    void TearDown() override { std::filesystem::remove_all(dossier_); }

    std::string Fichier(const std::string& nom, const std::string& contenu) {
        const std::filesystem::path p = dossier_ / nom;
        std::ofstream(p, std::ios::binary) << contenu;
        return p.string();
    }
    static std::string Lire(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // What a shell command line prints on standard output and its exit
    // status, run in the test's folder.
    std::pair<std::string, int> Shell(const std::string& ligne) const {
        const std::string commande = "cd '" + dossier_.string() + "' && " + ligne;
        FILE* p = ::popen(commande.c_str(), "r");
        std::string sortie;
        char tampon[4096];
        for (std::size_t n; (n = std::fread(tampon, 1, sizeof tampon, p)) > 0;) {
            sortie.append(tampon, n);
        }
        const int statut = ::pclose(p);
        return {sortie, WIFEXITED(statut) ? WEXITSTATUS(statut) : -1};
    }

    int Executer(const std::vector<std::string>& arguments) {
        out_.str("");
        err_.str("");
        return ExecuterLigneCommande(arguments, out_, err_);
    }

    std::filesystem::path dossier_;
    std::ostringstream out_;
    std::ostringstream err_;
};

}  // namespace velmora::test
