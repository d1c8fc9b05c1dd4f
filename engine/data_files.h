#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sintrel {

// Where the engine looks for its data files ("isotope.dat", stopping tables,
// ...): the working folder first, then the data folder installed beside the
// executable. Set up once at the start of a run.
class DataFileLocator {
public:
    DataFileLocator() = default;
    explicit DataFileLocator(std::vector<std::filesystem::path> folders)
        : folders_(std::move(folders)) {}

    // The working folder, then <folder of the executable>/data.
    static DataFileLocator for_executable(const std::filesystem::path& executable_path);

    // Path of the first existing file of that name; throws EngineStop with
    // "Cannot open file  <name>" (and the key-press wait) when none exists.
    std::filesystem::path find(const std::string& name) const;

    // Same search without the stop: empty path when not found.
    std::filesystem::path find_optional(const std::string& name) const;

    const std::vector<std::filesystem::path>& folders() const { return folders_; }

private:
    std::vector<std::filesystem::path> folders_{"."};
};

}  // namespace sintrel
