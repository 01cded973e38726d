/*
 * Checks the generated documentation against its sources: man pages made from the --help texts,
 * the package changelog and AppStream releases made from CHANGELOG.md, and the pictures and
 * in-page links of README.md. Each unit test feeds a small text to one generator or checker
 * (ManuelDepuisAide, LireJournal, JournalDebian, VersionsAppStream, ImagesNommees,
 * AncresSansTitre, ProblemesImages) and compares its exact output. The remaining tests read the
 * built files under VELMORA_DOC_DIR and SOURCE_DIR. They run external tools (groff, gzip,
 * dpkg-parsechangelog) through the shell only when those tools are found, so the same suite runs
 * on machines without them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/AideVelmora.h"
#include "cli/OptionsLigneCommande.h"
#include "doc/ImagesDocument.h"
#include "doc/JournalDebian.h"
#include "doc/ManuelDepuisAide.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes; a file that cannot be opened yields an empty string rather than
// an error, which the groff check below relies on when it reads an empty stderr file.
std::string Lire(const fs::path& chemin) {
    std::ifstream entree(chemin, std::ios::binary);
    std::ostringstream texte;
    texte << entree.rdbuf();
    return texte.str();
}

// Asks the shell whether the command is on the PATH, with all output discarded; only a zero exit
// status counts as available.
bool Disponible(const char* commande) {
    return std::system((std::string("command -v ") + commande + " >/dev/null 2>&1").c_str()) == 0;
}

// Every layout rule of the help text on one small text.
TEST(ManuelDepuisAide, ChaqueFormeDuTexteDAide) {
    // The help covers every shape the converter handles: a second usage line, paragraphs, a
    // leading dot, a backslash, hyphenated plain words next to options, option descriptions
    // continued or placed on the next line, and headings that become subsections or named
    // sections.
    const char* aide = R"(Usage: outil [options] SOURCE
       outil --list

Reads SOURCE and writes
its copy.

.dot at the start, a back\slash, non-negative but -x and --long-name.

Scope:
  --range RANGE       only this rectangle, e.g. B3
                      (continued here)
  -o, --output FILE   the file written
  --a-very-long-option-name VALUE
                      its description on the next line

Without -o nothing is written.

Files:
  ~/.config/outil/x.ini
                      the settings

Exit status: 0 when equal, 2 on any error.
)";
    // In the expected page, the leading dot gets \& and the backslash becomes \e; option hyphens
    // become \- while "non-negative" keeps its hyphen. "Files:" and "Exit status:" become their
    // own .SH sections, and "Scope:" becomes a .SS under OPTIONS.
    const std::string attendu =
        R"(.\" Made from the text of 'outil --help' when the program is built; edit that text, not this file.
.TH OUTIL 1 "2026-12-13" "Velmora 1.2.3" "User Commands"
.nh
.SH NAME
outil \- copy a table
.SH SYNOPSIS
\fBoutil\fR [\fIoptions\fR] \fISOURCE\fR
.br
\fBoutil\fR \fB\-\-list\fR
.SH DESCRIPTION
Reads SOURCE and writes
its copy.
.PP
\&.dot at the start, a back\eslash, non-negative but \-x and \-\-long\-name.
.SH OPTIONS
.SS "Scope"
.TP
\fB\-\-range\fR \fIRANGE\fR
only this rectangle, e.g. B3
(continued here)
.TP
\fB\-o\fR, \fB\-\-output\fR \fIFILE\fR
the file written
.TP
\fB\-\-a\-very\-long\-option\-name\fR \fIVALUE\fR
its description on the next line
.PP
Without \-o nothing is written.
.SH FILES
.TP
\fI~/.config/outil/x.ini\fR
the settings
.SH EXIT STATUS
0 when equal, 2 on any error.
.SH SEE ALSO
.BR autre (1) ,
.BR encore (5)
)";
    // The fields are name, summary, version, date and the see-also list; "autre(1), encore(5)"
    // becomes one .BR line per page, each with a trailing comma except the last.
    EXPECT_EQ(ManuelDepuisAide(
                  aide, {"outil", "copy a table", "1.2.3", "2026-12-13", "autre(1), encore(5)"}),
              attendu);
    // A help text that does not begin in the form the converter expects, here with a lowercase
    // "usage:", must throw rather than produce a page.
    EXPECT_THROW(ManuelDepuisAide("usage: outil\n", {"outil", "", "1", "", ""}),
                 std::invalid_argument);
}

// Pairs an installed program name with the help text compiled into it, so each page can be rebuilt
// in memory and compared.
struct Programme {
    const char* nom;
    const char* aide;
};

// The installed pages are the ones made from today's --help texts, every
// option of which they name, and groff formats them without a warning.
TEST(ManuelDepuisAide, PagesConstruitesSuiventLAide) {
    // The page date comes from the first version listed in CHANGELOG.md; the ASSERT stops the test
    // before front() could be called on an empty list.
    const std::vector<VersionPubliee> versions = LireJournal(Lire(SOURCE_DIR "/CHANGELOG.md"));
    ASSERT_FALSE(versions.empty());
    const Programme programmes[] = {
        {"velmora-compare", kAideLigneCommande},
        {"velmora", kAideVelmora},
    };
    // Group 2 captures an option only when it follows the start, a space, '[', '(' or ','; so
    // "[--range" yields "--range", but "non-negative" yields nothing because its hyphen follows a
    // letter.
    const std::regex option(R"((^|[\s\[(,])(--?[a-z][a-z0-9-]*))");
    for (const Programme& p : programmes) {
        SCOPED_TRACE(p.nom);
        const fs::path page = fs::path(VELMORA_DOC_DIR) / (std::string(p.nom) + ".1");
        ASSERT_TRUE(fs::exists(page)) << page;
        const std::string texte = Lire(page);
        const std::string attendu =
            ManuelDepuisAide(p.aide, {p.nom, "", VELMORA_VERSION, versions.front().Date, ""});
        // Everything after the NAME line, up to SEE ALSO, comes from the help.
        const auto corps = [](const std::string& man) {
            // Compares only SYNOPSIS up to SEE ALSO, leaving out the header comment, the .TH line
            // and the NAME line. If SEE ALSO is absent, find returns npos and substr keeps the
            // rest of the page.
            const std::size_t debut = man.find(".SH SYNOPSIS");
            return man.substr(debut, man.find(".SH SEE ALSO") - debut);
        };
        EXPECT_EQ(corps(texte), corps(attendu)) << "rebuild: the page is older than --help";
        // The .TH line lies outside the compared body, so the version in the installed page is
        // checked on its own.
        EXPECT_NE(texte.find("\"Velmora " VELMORA_VERSION "\""), std::string::npos);

        std::set<std::string> options;
        const std::string aide = p.aide;
        // Collects every distinct option named in the help text; the set makes each option checked
        // once, however often the help repeats it.
        for (auto it = std::sregex_iterator(aide.begin(), aide.end(), option);
             it != std::sregex_iterator(); ++it) {
            options.insert((*it)[2]);
        }
        EXPECT_GE(options.size(), 1U);
        for (const std::string& o : options) {
            std::string echappe;
            // Each hyphen is escaped as the page writes it: "-o" must appear as "\-o" and
            // "--output" as "\-\-output".
            for (char c : o) {
                echappe += c == '-' ? std::string("\\-") : std::string(1, c);
            }
            EXPECT_NE(texte.find(echappe), std::string::npos) << o;
        }
        if (Disponible("groff")) {
            // The process id in the file name keeps concurrent test runs from sharing a stderr
            // file.
            const fs::path sortie =
                fs::temp_directory_path() / ("velmora-man-" + std::to_string(::getpid()) + ".txt");
            const std::string commande =
                "groff -man -Tutf8 -ww -z '" + page.string() + "' 2>'" + sortie.string() + "'";
            EXPECT_EQ(std::system(commande.c_str()), 0);
            // An empty stderr means groff formatted the page without a single warning; a nonzero
            // exit is reported separately above.
            EXPECT_EQ(Lire(sortie), "");
            fs::remove(sortie);
        }
        // The compressed page installed is the same page.
        if (Disponible("gzip")) {
            const std::string commande =
                "gzip -dc '" + page.string() + ".gz' | cmp -s - '" + page.string() + "'";
            EXPECT_EQ(std::system(commande.c_str()), 0);
        }
    }
}

TEST(LireJournal, VersionsPublieesSeulement) {
    // Covers both heading forms, "[1.1.0] - date" and "1.0.0 — date". The Unreleased section and
    // the text before the versions are dropped. Inline code and bold marks are stripped, a
    // continued item is joined with one space, and '-' and '*' both start an item.
    const auto versions = LireJournal(R"(# Changelog

Text before the versions.

## Unreleased

- Not in a package yet.

## [1.1.0] - 2027-02-01

- A `mark` and **bold** text,
  continued here.
* Second change.

## 1.0.0 — 2026-12-13

- First release.
)");
    ASSERT_EQ(versions.size(), 2U);
    EXPECT_EQ(versions[0].Version, "1.1.0");
    EXPECT_EQ(versions[0].Date, "2027-02-01");
    EXPECT_EQ(
        versions[0].Changements,
        (std::vector<std::string>{"A mark and bold text, continued here.", "Second change."}));
    EXPECT_EQ(versions[1].Version, "1.0.0");
    EXPECT_EQ(versions[1].Changements, std::vector<std::string>{"First release."});
}

TEST(LireJournal, ErreursNommentLaLigne) {
    struct Cas {
        const char* texte;
        const char* attendu;
    };
    // Each expected message is matched as a substring, so the test pins its wording but not any
    // prefix or suffix. The "2026-02-30" case shows that dates are checked for real days, not just
    // their shape. A version left empty at the end of the text is reported without a line number.
    const Cas cas[] = {
        {"## 1.0.0\n- x\n", "line 1: '1.0.0' is not '## VERSION - YYYY-MM-DD'"},
        {"# T\n## 1.0.0 - 2026-02-30\n- x\n", "line 2: '2026-02-30' is not a date"},
        {"## v1 - 2026-01-01\n- x\n", "line 1: 'v1' is not a version"},
        {"## 1.0.1 - 2026-01-02\n\n## 1.0.0 - 2026-01-01\n- x\n",
         "line 3: version 1.0.1 lists no change"},
        {"## 1.0.0 - 2026-01-01\n", "version 1.0.0 lists no change"},
        {"## 1.0.0 - 2026-01-01\n- x\nLoose text.\n", "line 3: text in version 1.0.0"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        try {
            LireJournal(c.texte);
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.attendu), std::string::npos) << e.what();
        }
    }
}

TEST(JournalDebian, EntreesSigneesEtEnveloppees) {
    const std::vector<VersionPubliee> versions = {
        {"1.1.0",
         "2027-02-01",
         {"A change long enough to be wrapped by the changelog at eighty columns, never "
          "further, word by word.",
          "Short."}},
        {"1.0.0", "2026-12-13", {"First release."}},
    };
    // Versions are written in the order given, newest first. An item wraps before column 80 with
    // its continuation indented four spaces. The sign-off line has two spaces before a full
    // weekday date at midnight UTC.
    EXPECT_EQ(JournalDebian(versions, "velmora", "Support <s@v.example>"),
              R"(velmora (1.1.0) unstable; urgency=medium

  * A change long enough to be wrapped by the changelog at eighty columns, never
    further, word by word.
  * Short.

 -- Support <s@v.example>  Mon, 01 Feb 2027 00:00:00 +0000

velmora (1.0.0) unstable; urgency=medium

  * First release.

 -- Support <s@v.example>  Sun, 13 Dec 2026 00:00:00 +0000
)");
    // The second argument is prefixed to every line as indentation, and '<' and '&' in change text
    // are escaped as XML entities.
    EXPECT_EQ(VersionsAppStream({{"1.0", "2026-12-13", {"a < b & c"}}}, "  "),
              R"(  <releases>
    <release version="1.0" date="2026-12-13">
      <description>
        <ul>
          <li>a &lt; b &amp; c</li>
        </ul>
      </description>
    </release>
  </releases>
)");
}

// The package's changelog, made from CHANGELOG.md, as Debian's own parser
// reads it.
TEST(JournalDebian, JournalConstruitLuParDpkg) {
    // The file's existence is asserted before the tool check, so a missing changelog fails even
    // where dpkg-parsechangelog cannot run.
    const fs::path journal = fs::path(VELMORA_DOC_DIR) / "changelog";
    ASSERT_TRUE(fs::exists(journal));
    if (!Disponible("dpkg-parsechangelog")) {
        GTEST_SKIP() << "dpkg-parsechangelog is not installed";
    }
    // Errors are merged into the pipe, and grep -x needs a whole line equal to the version, so any
    // parser complaint makes the status nonzero.
    const std::string commande = "dpkg-parsechangelog -l '" + journal.string() +
                                 "' -S Version 2>&1 | grep -qx '" VELMORA_VERSION "'";
    EXPECT_EQ(std::system(commande.c_str()), 0);
}

TEST(ImagesNommees, FormesDuMarkdown) {
    struct Cas {
        const char* markdown;
        std::vector<std::string> attendu;
    };
    // From these cases: image syntax accepts titles and angle-bracketed paths with spaces. Plain
    // links count only when they end in .png, while HTML img tags count in any letter case. Fenced
    // code is ignored, data: URIs and external links are skipped, and each path is listed once in
    // order of first appearance.
    const Cas cas[] = {
        {"![Main window](docs/main.png)\n", {"docs/main.png"}},
        {"Text ![a](docs/a.png \"Title\") and ![b](<docs/with space.png>).\n",
         {"docs/a.png", "docs/with space.png"}},
        {"[in French](docs/main-fr.png), [the guide](GUIDE.md), [site](https://x.example/a.png)\n",
         {"docs/main-fr.png"}},
        {"![diagram](docs/flow) <img src=\"docs/b.png\" width=\"400\"> <IMG SRC='docs/c.PNG'>\n",
         {"docs/flow", "docs/b.png", "docs/c.PNG"}},
        {"```md\n![not shown](docs/in-code.png)\n```\n![twice](docs/a.png) ![again](docs/a.png)\n",
         {"docs/a.png"}},
        {"![inline](data:image/png;base64,AAAA) ![](docs/empty-text.png)", {"docs/empty-text.png"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.markdown);
        EXPECT_EQ(ImagesNommees(c.markdown), c.attendu);
    }
}

TEST(AncresSansTitre, LiensVersDesTitresAbsents) {
    struct Cas {
        const char* markdown;
        std::vector<std::string> attendu;
    };
    // Anchors follow the heading text lowercased, with punctuation dropped and each space turned
    // into a hyphen. So "Résultat — Détails « Écrits »" gives "résultat--détails--écrits-".
    // Repeated headings take -1, -2 in order; a missing anchor is reported once; links naming
    // another file or a site are not checked.
    const Cas cas[] = {
        {"# Velmora\n## A first comparison\nSee [it](#a-first-comparison), [top](#velmora).\n", {}},
        {"### Pairing rows: position, key or alignment\n"
         "[details](#pairing-rows-position-key-or-alignment)\n",
         {}},
        {"## Formats `.xls` and C++ (Qt_6)\n[a](#formats-xls-and-c-qt_6)\n", {}},
        {"## Résultat — Détails « Écrits »\n[a](#résultat--détails--écrits-)\n", {}},
        {"## Options\n## Options\n[one](#options) [two](#options-1) [three](#options-2)\n",
         {"#options-2"}},
        {"## Install\n[a](#instal) [b](#install) [again](#instal)\n", {"#instal"}},
        {"```sh\n# not a heading\n```\n[a](#not-a-heading)\n#NoSpace\n[b](#nospace)\n",
         {"#not-a-heading", "#nospace"}},
        {"[other file](GUIDE.md#install) [site](https://x.example/#a)\n", {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.markdown);
        EXPECT_EQ(AncresSansTitre(c.markdown), c.attendu);
    }
}

// Each fault named once, on pictures made here: a good one, one a byte too
// large, a text file named .png, a missing one and two outside the folder.
TEST(ProblemesImages, ChaqueDefautNomme) {
    const fs::path dossier =
        fs::temp_directory_path() / ("velmora-images-" + std::to_string(::getpid()));
    fs::create_directories(dossier / "docs");
    const auto ecrire = [&dossier](const char* nom, const std::string& contenu) {
        std::ofstream(dossier / nom, std::ios::binary) << contenu;
    };
    // The header is 8 bytes, so good.png is exactly 100 bytes, the limit passed below, and
    // large.png is 101, showing that the limit is inclusive.
    const std::string png("\x89PNG\r\n\x1a\n", 8);
    ecrire("docs/good.png", png + std::string(92, 'x'));
    ecrire("docs/large.png", png + std::string(93, 'x'));
    ecrire("docs/text.png", "not a picture, but long enough");
    ecrire("outside.png", png);
    const std::vector<std::string> problemes =
        ProblemesImages({"docs/good.png", "docs/./good.png", "docs/large.png", "docs/text.png",
                         "docs/none.png", "docs/../../outside.png", "/etc/x.png"},
                        dossier, 100);
    // The folder is removed before comparing, so a failed expectation does not leave it behind;
    // only its path string is still used afterwards.
    fs::remove_all(dossier);
    // "docs/./good.png" produces no message, so paths are resolved before the checks. Each faulty
    // path yields one message in input order, and paths escaping by ".." or given as absolute both
    // name the folder they left.
    EXPECT_EQ(problemes, (std::vector<std::string>{
                             "docs/large.png: 101 bytes, more than 100",
                             "docs/text.png: not a PNG file",
                             "docs/none.png: missing",
                             "docs/../../outside.png: outside " + dossier.string(),
                             "/etc/x.png: outside " + dossier.string(),
                         }));
}

// The README shows a picture before its first section, every picture it
// names is a small PNG of the repository, docs/ holds no picture it does
// not name, and its links to its own sections lead somewhere.
TEST(Readme, ImagesPresentesEtLegeres) {
    const std::string readme = Lire(SOURCE_DIR "/README.md");
    const std::vector<std::string> images = ImagesNommees(readme);
    ASSERT_FALSE(images.empty());
    // Everything before the first second-level heading; without one, find returns npos and the
    // whole README counts.
    const std::string premierEcran = readme.substr(0, readme.find("\n## "));
    EXPECT_FALSE(ImagesNommees(premierEcran).empty()) << "no picture before the first section";
    // Every picture the README names must exist under SOURCE_DIR, be a PNG and weigh at most
    // 150000 bytes.
    EXPECT_EQ(ProblemesImages(images, SOURCE_DIR, 150000), std::vector<std::string>{});
    EXPECT_EQ(AncresSansTitre(readme), std::vector<std::string>{}) << "links to no heading";
    for (const fs::directory_entry& entree : fs::directory_iterator(SOURCE_DIR "/docs")) {
        // The name is rebuilt as "docs/" plus the file name, so the README must name each file in
        // exactly that form for the lookup to succeed.
        const std::string nom = "docs/" + entree.path().filename().string();
        EXPECT_TRUE(std::find(images.begin(), images.end(), nom) != images.end())
            << nom << " is not shown by README.md";
    }
}

}  // namespace
}  // namespace velmora
