#pragma once

#include <filesystem>
#include <string>

// The per-instance result folder: every running copy of the program keeps the
// results of its last simulation in a folder of its own below the system
// temporary folder, named after the moment the copy started.
namespace korvane {

struct LocalTime {
    int year = 0;    // e.g. 2024
    int month = 0;   // 1..12
    int day = 0;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..60
    int millisecond = 0;
};

LocalTime CurrentLocalTime();

// "Korvanespc" + date as yymmdd + "-" + hours, minutes, seconds and
// hundredths of a second, two digits each ("Korvanespc240131-14050712").
std::string RunFolderName(const LocalTime& time);

class RunFolder {
public:
    // Makes the folder below the temporary folder, with any missing parents.
    // Should a folder of that name exist already (another copy started in the
    // same hundredth of a second), "-2", "-3", ... is appended so that no two
    // copies share one. Throws ResultFolderError when nothing can be made.
    static RunFolder Create(const std::filesystem::path& temporary_folder, const LocalTime& time);

    // The folder, for every use: it is made again when it has gone.
    // Throws ResultFolderError when it cannot be made.
    const std::filesystem::path& Ensure() const;

    const std::filesystem::path& Path() const { return path_; }

    // When the program ends: the folder goes with its whole content. Throws
    // ResultFolderError when something of it cannot be deleted.
    void Remove() const;

private:
    explicit RunFolder(std::filesystem::path path) : path_(std::move(path)) {}

    std::filesystem::path path_;
};

}  // namespace korvane
