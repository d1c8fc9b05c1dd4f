#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/results/export_error.h"

// "Save All to Dir": the useful files of the result folder (total, layer,
// element and pile-up spectra, depth profiles in Angstrom and the energy
// copies of measured spectra) copied into a folder the user chooses, with a
// summary of what was saved.
namespace korvane {

inline constexpr std::string_view kDestinationFolderTitle = "Destination Folder";
// Shown when the user cancels the folder chooser.
inline constexpr std::string_view kNoDestinationMessage = "Couldn't set destination directory";

// A file name mask and what it decides: whether a matching file is copied,
// and the description it gets in the summary.
struct SaveAllRule {
    std::string_view mask;
    bool copied = false;
    std::string_view description;
};

// The masks in the order they are tried; the last one that matches decides.
inline constexpr std::array<SaveAllRule, 14> kSaveAllRules{{
    {"meis.eng", true, " \t Energy Spectra (Total Energy Spectra)"},
    {"[0-9]*.eng", true, " \t Energy Spectra (layer-by-layer)"},
    {"exp*.eng", true, " \t Energy Spectra (raw data, dE:const)"},
    {"meis.epup", true, " \t pileup component"},
    {"meis.spup", true, " \t pileup component"},
    {"*.pcl", false, " \t "},
    {"*.dep", false, " "},
    {"*.ieng", false, " "},
    {"*.ispc", false, " "},
    {"*.pdep", false, " "},
    {"*.pdepA", true, " \t Composition vs Angstrom"},
    {"*.teng", true, " \t Energy Spectra (Total)"},
    {"*.tspc", false, " "},
    {"*.spc", false, " "},
}};

// The description under which a file is copied, or nothing when it is not
// copied (no mask matches, or the last matching mask says no).
std::optional<std::string_view> SaveAllDescription(std::string_view file_name);

// File names in the order they are copied: by their last four characters,
// then by name, both without regard to case.
std::vector<std::string> SaveAllOrder(std::vector<std::string> file_names);

struct SavedFile {
    std::string name;
    std::string description;
};

struct FailedCopy {
    std::string name;
    std::string reason;
};

struct SaveAllOutcome {
    std::vector<SavedFile> saved;
    std::vector<FailedCopy> failed;
};

// Copies the chosen files of the result folder into the destination,
// replacing files of the same name. A copy that fails is listed among the
// failures, not among the saved files. Throws ResultExportError when the
// result folder cannot be listed.
SaveAllOutcome SaveAllToDir(const std::filesystem::path& result_folder,
                            const std::filesystem::path& destination);

// The closing message: "Files below were saved.\n\n" and a line
// "%-12s %s\n" (name, description) per saved file; when copies failed, a
// second list "Files below could not be saved.\n\n" with the reasons.
std::string SaveAllMessage(const SaveAllOutcome& outcome);

}  // namespace korvane
