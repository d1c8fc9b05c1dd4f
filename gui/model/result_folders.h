#pragma once

#include <array>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The engine's result folder "spc" below the program folder, and the removal
// of old result files from it and from the per-instance result folder.
namespace korvane {

// A result folder that cannot be created or listed; the message says which.
class ResultFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A folder whose entries cannot be listed.
class FolderListingError : public ResultFolderError {
public:
    using ResultFolderError::ResultFolderError;
};

inline constexpr std::string_view kSpcFolderName = "spc";
inline constexpr std::string_view kCannotCreateSpcMessage = "Cannot create spc directory.";
inline constexpr std::string_view kCannotListFolderMessage = "Unable to open directory";

// Every result file the engine writes, removed when the program starts.
inline constexpr std::array<std::string_view, 12> kStartUpResultMasks{
    "*.eng",   "*.pcl",  "*.dep",  "*.ieng", "*.ispc", "*.pdep",
    "*.pdepA", "*.teng", "*.tspc", "*.spc",  "*.epup", "*.spup"};

// Whether a file name matches a mask, without regard to letter case: "*" is
// any run of characters, "?" one character, "[0-9]" one character of the
// range (several ranges and single characters may share the brackets); every
// other character stands for itself. The whole name must match.
bool MatchesMask(std::string_view mask, std::string_view name);

// A file that matched a mask but could not be deleted.
struct UndeletedFile {
    std::filesystem::path path;
    std::string reason;
};

// Deletes every file directly in the folder whose name matches one of the
// masks; subfolders are left alone. Throws FolderListingError when the folder
// cannot be listed; files that cannot be deleted are returned.
std::vector<UndeletedFile> DeleteMatchingFiles(const std::filesystem::path& folder,
                                               std::span<const std::string_view> masks);

// Makes sure "spc" exists below the program folder (ResultFolderError
// "Cannot create spc directory." when it cannot be made) and deletes the old
// result files in it: at start-up those of the start-up masks, before a run
// those the run replaces.
std::vector<UndeletedFile> CleanSpcDir(
    const std::filesystem::path& program_folder,
    std::span<const std::string_view> masks = kStartUpResultMasks);

}  // namespace korvane
