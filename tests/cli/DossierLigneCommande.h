#pragma once

// What the command-line tests share: a folder of its own for each test, files
// written into it, and the command line run in this process with what it
// prints kept.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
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
