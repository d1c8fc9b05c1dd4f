#include "gui/run/run_folders.h"

#include <string>
#include <system_error>

namespace korvane {

std::vector<UndeletedFile> CleanSpcForRun(const std::filesystem::path& program_folder) {
    return CleanSpcDir(program_folder, kRunResultMasks);
}

RunFolder MakeRunDir() {
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error) {
        throw ResultFolderError("Cannot find the temporary folder: " + error.message());
    }
    return RunFolder::Create(temporary, CurrentLocalTime());
}

std::vector<UndeletedFile> CleanRunDir(const RunFolder& run_folder) {
    return DeleteMatchingFiles(run_folder.Ensure(), kRunResultMasks);
}

void CopySpcToRunDir(const std::filesystem::path& program_folder, const RunFolder& run_folder) {
    const std::filesystem::path spc = program_folder / kSpcFolderName;
    const std::filesystem::path& target = run_folder.Ensure();
    std::error_code error;
    std::filesystem::copy(spc, target,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing,
                          error);
    if (error) {
        throw ResultFolderError("Cannot copy the results from " + spc.string() + " to " +
                                target.string() + ": " + error.message());
    }
}

}  // namespace korvane
