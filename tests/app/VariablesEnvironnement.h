/*
 * Records, for each variable touched, the value it had before this object first changed it, so
 * repeated definir or retirer calls on one name still restore the first value. restaurer also runs
 * in the destructor; after an earlier call the record is empty and recording starts again.
 */
#pragma once

// Environment variables changed for one test and put back after it, as they
// were (unset ones unset again).

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace velmora::test {

class VariablesEnvironnement {
public:
    VariablesEnvironnement() = default;
    ~VariablesEnvironnement() { restaurer(); }
    // Copying is deleted so that two objects never restore the same variables twice.
    VariablesEnvironnement(const VariablesEnvironnement&) = delete;
    VariablesEnvironnement& operator=(const VariablesEnvironnement&) = delete;

    void definir(const std::string& nom, const std::string& valeur) {
        retenir(nom);
        ::setenv(nom.c_str(), valeur.c_str(), 1);
    }
    void retirer(const std::string& nom) {
        retenir(nom);
        ::unsetenv(nom.c_str());
    }
    void restaurer() {
        for (const auto& [nom, valeur] : anciennes_) {
            if (valeur) {
                ::setenv(nom.c_str(), valeur->c_str(), 1);
            } else {
                ::unsetenv(nom.c_str());
            }
        }
        anciennes_.clear();
    }

private:
    void retenir(const std::string& nom) {
        if (anciennes_.count(nom) == 0) {
            const char* valeur = std::getenv(nom.c_str());
            // The null getenv result for an unset variable becomes nullopt, so restaurer unsets it
            // rather than setting it to empty.
            anciennes_[nom] = valeur ? std::optional<std::string>(valeur) : std::nullopt;
        }
    }

    std::map<std::string, std::optional<std::string>> anciennes_;
};

}  // namespace velmora::test
