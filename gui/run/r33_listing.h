#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gui/model/cross_section_choices.h"

// The R33 files of a folder as the Cross Sections window lists them.
namespace korvane {

struct R33ListingRow {
    std::filesystem::path file;
    // The reader's message when the file cannot be used; the fields below
    // are then empty.
    std::optional<std::string> problem;
    std::string reaction;  // "28Si(p,p)28Si"
    int target_z = 0;
    int target_mass_number = 0;  // 0 for a natural element
    double theta_deg = 0.0;
    double lowest_energy_keV = 0.0;
    double highest_energy_keV = 0.0;
    std::string units;   // as the file writes them ("rr", "mb/sr")
    std::string source;  // the "Source:" line, else the first "Comment:" line
};

// Every file of the folder whose extension is ".r33" in any letter case,
// sorted by name; files that cannot be read are listed with the reader's
// message. Throws std::filesystem::filesystem_error when the folder cannot
// be read.
std::vector<R33ListingRow> ListR33Folder(const std::filesystem::path& folder);

// One file.
R33ListingRow ListR33File(const std::filesystem::path& file);

// The reaction and angle of a file, for the Correction tab; nothing when it
// cannot be read.
std::optional<R33Summary> DescribeR33File(const std::filesystem::path& file);

// Why the table may not serve the isotope: a file that cannot be read, or a
// table of another nucleus. Nothing when it may.
std::optional<std::string> AssignmentProblem(const R33ListingRow& row,
                                             const TargetIsotope& isotope);

}  // namespace korvane
