#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// One released version of CHANGELOG.md.
struct VersionPubliee {
    std::string Version;                   // "1.0.0"
    std::string Date;                      // "2026-12-13"
    std::vector<std::string> Changements;  // one line each, Markdown marks removed
};

// The released versions of CHANGELOG.md, newest first as written:
//   ## 1.0.0 - 2026-12-13        (also "## [1.0.0] - ..." or an em dash)
//   - A change the user sees,
//     continued on lines indented by two spaces.
// A "## Unreleased" section and the text before the first version are left
// out. Throws std::invalid_argument naming the line for a version heading
// without a valid date, a line of a version that is no change, or a version
// without changes.
std::vector<VersionPubliee> LireJournal(std::string_view markdown);

// The Debian changelog (deb-changelog(5)) of `versions`: one entry each,
// changes wrapped at 80 columns, signed by `responsable` at midnight UTC of the
// version's date.
std::string JournalDebian(const std::vector<VersionPubliee>& versions, std::string_view paquet,
                          std::string_view responsable);

// The AppStream <releases> element of `versions`, each change an item of the
// release's description, indented by `retrait`.
std::string VersionsAppStream(const std::vector<VersionPubliee>& versions,
                              const std::string& retrait);

}  // namespace velmora
