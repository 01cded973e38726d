#pragma once

#include <string>
#include <string_view>

namespace velmora {

// What a manual page needs beyond the help text.
struct EnteteManuel {
    std::string Programme;  // "velmora-compare"
    std::string Resume;     // the NAME line after the dash
    std::string Version;    // "1.0.0"
    std::string Date;       // "2026-12-13"
    std::string VoirAussi;  // "velmora(1)", or empty
};

// A section-1 manual page (man(7) macros) made from the text `--help` prints,
// so that the two never drift apart. The help text is read as:
//   - "Usage: PROG ARGS" and the lines under it indented to line up: SYNOPSIS;
//   - the paragraphs before the first heading: DESCRIPTION;
//   - a line at the left margin ending with ':' is a heading: "Files",
//     "Environment" and "Options" become sections of their own, any other a
//     subsection of OPTIONS;
//   - a line indented by two spaces starts an item: the term up to the first
//     run of two or more spaces, then its description, continued on the lines
//     indented further; a term too long for its column stands alone;
//   - a paragraph beginning "Exit status:" is the EXIT STATUS section;
//   - any other paragraph stays in the section it follows.
// Throws std::invalid_argument when the text does not start with "Usage: ".
std::string ManuelDepuisAide(std::string_view aide, const EnteteManuel& entete);

}  // namespace velmora
