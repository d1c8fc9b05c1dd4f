#include "gui/run/cross_section_input.h"

#include <stdexcept>
#include <system_error>

#include "engine/crosssec/crosssec_assignments.h"
#include "gui/model/replace_file.h"
#include "gui/run/run_error.h"

namespace korvane {

std::optional<std::string> CrossSectionInputText(const std::vector<CrossSectionChoice>& choices) {
    if (choices.empty()) return std::nullopt;
    std::vector<sintrel::CrossSectionAssignment> assignments;
    for (const CrossSectionChoice& choice : choices) {
        std::error_code error;
        const std::filesystem::path full = std::filesystem::absolute(choice.r33_file, error);
        assignments.push_back({.z = choice.z,
                               .mass_amu = choice.mass_amu,
                               .r33_file = (error ? choice.r33_file : full).lexically_normal()});
    }
    try {
        return sintrel::crosssec_assignment_text(assignments);
    } catch (const std::invalid_argument& error) {
        throw RunError("The cross-section choices cannot be given to the engine: " +
                       std::string(error.what()));
    }
}

void WriteCrossSectionInput(const std::filesystem::path& program_folder,
                            const std::optional<std::string>& text) {
    const std::filesystem::path file = program_folder / sintrel::kCrossSectionAssignmentFile;
    if (text) {
        ReplaceFileWithText(file, *text);
        return;
    }
    std::error_code error;
    std::filesystem::remove(file, error);
    if (error) throw std::filesystem::filesystem_error("cannot delete", file, error);
}

}  // namespace korvane
