#pragma once

#include <array>
#include <filesystem>
#include <string_view>
#include <vector>

#include "gui/model/result_folders.h"
#include "gui/model/run_folder.h"

// Result-folder housekeeping around a simulation run: the old results go
// from "spc" below the program folder before the engine starts; after a
// normal end they go from the per-instance result folder and the engine's
// new "spc" is copied into it.
namespace korvane {

// The result files a run replaces. Element spectra begin with a digit, so
// other ".eng" files of the folders (the experimental energy copies, the
// engine's energy scale) stay; the total spectrum goes by its name, so that
// a run that ends early never shows the total of the run before. A file
// the engine was still writing when it was killed keeps its temporary name
// ("14.spc.part"); it goes too.
inline constexpr std::array<std::string_view, 14> kRunResultMasks{
    "[0-9]*.eng", "meis.eng", "*.epup",  "*.spup", "*.pcl",  "*.dep", "*.ieng",
    "*.ispc",     "*.pdep",   "*.pdepA", "*.teng", "*.tspc", "*.spc", "*.part"};

// "spc" below the program folder, made when missing (ResultFolderError
// "Cannot create spc directory." when it cannot be), cleared of old results.
// Throws FolderListingError when it cannot be listed; returns the files that
// could not be deleted.
std::vector<UndeletedFile> CleanSpcForRun(const std::filesystem::path& program_folder);

// The per-instance result folder of this copy of the program: below the
// system temporary folder, named after this moment ("Korvanespc240131-
// 14050712"). Throws ResultFolderError when it cannot be made.
RunFolder MakeRunDir();

// The per-instance result folder, made again when it has gone (a cancelled
// close deletes it), cleared of old results the same way.
std::vector<UndeletedFile> CleanRunDir(const RunFolder& run_folder);

// Copies "spc" of the program folder with its subfolders into the result
// folder (made when missing), replacing files of the same name. Throws
// ResultFolderError naming the file when something cannot be copied.
void CopySpcToRunDir(const std::filesystem::path& program_folder, const RunFolder& run_folder);

}  // namespace korvane
