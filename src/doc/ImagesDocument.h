#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The pictures a Markdown text names, in order, each once: the targets of
// images `![text](target)`, of links whose target is a picture file
// (`.png`, `.jpg`, `.jpeg`, `.gif`, `.svg`) and of HTML `<img src="target">`.
// A title after the target ("...") is left out; fenced code blocks and
// targets with a scheme (https:, data:) are skipped.
std::vector<std::string> ImagesNommees(std::string_view markdown);

// One line for each picture of `images` (paths relative to `dossier`) that
// is not a PNG file of at most `tailleMax` bytes inside `dossier`: missing,
// leaving the folder (absolute or through ".."), not a PNG, or too large
// (its size named). Empty when every picture is fine.
std::vector<std::string> ProblemesImages(const std::vector<std::string>& images,
                                         const std::filesystem::path& dossier,
                                         std::uintmax_t tailleMax);

// The links of a Markdown text to a place of the same text (`[text](#anchor)`)
// whose anchor is no heading's, each once, in order. A heading's anchor is
// made as the usual renderers make it: lower case, spaces turned into "-",
// punctuation other than "-" and "_" dropped, letters beyond ASCII kept; a
// second heading of the same anchor takes "-1", a third "-2".
std::vector<std::string> AncresSansTitre(std::string_view markdown);

}  // namespace velmora
