#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gui/model/cross_section_choices.h"

// The engine's assignment file ("crosssec.dat", beside "strag.dat") from the
// cross-section choices: full paths to the R33 files, so that the engine
// finds them from the program folder.
namespace korvane {

// The file's text, or nothing when there are no choices. Throws RunError
// naming the R33 file when a choice cannot be written (a file name with a
// line break or a double quote).
std::optional<std::string> CrossSectionInputText(const std::vector<CrossSectionChoice>& choices);

// Writes the text into the program folder, or removes an old file there when
// there is none, so that a file of an earlier run never changes this one.
// Throws std::filesystem::filesystem_error when it cannot.
void WriteCrossSectionInput(const std::filesystem::path& program_folder,
                            const std::optional<std::string>& text);

}  // namespace korvane
