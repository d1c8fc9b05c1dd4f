#include "gui/model/run_folder.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "gui/model/result_folders.h"

namespace korvane {
namespace {

constexpr std::string_view kRunFolderPrefix = "Korvanespc";
constexpr int kYearsPerCentury = 100;
constexpr int kMillisecondsPerHundredth = 10;
// Suffixes tried when the folder name is taken; far more copies than anyone
// starts within one hundredth of a second.
constexpr int kMaxNameAttempts = 1000;

[[noreturn]] void ThrowCannotCreate(const std::filesystem::path& path,
                                    const std::error_code& error) {
    throw ResultFolderError("Cannot create the result folder " + path.string() + ": " +
                            error.message());
}

}  // namespace

LocalTime CurrentLocalTime() {
    using namespace std::chrono;
    const system_clock::time_point now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto since_second = now - system_clock::from_time_t(seconds);
    return {.year = local.tm_year + 1900,
            .month = local.tm_mon + 1,
            .day = local.tm_mday,
            .hour = local.tm_hour,
            .minute = local.tm_min,
            .second = local.tm_sec,
            .millisecond = static_cast<int>(duration_cast<milliseconds>(since_second).count())};
}

std::string RunFolderName(const LocalTime& time) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%02d%02d%02d-%02d%02d%02d%02d",
                  time.year % kYearsPerCentury, time.month, time.day, time.hour, time.minute,
                  time.second, time.millisecond / kMillisecondsPerHundredth);
    return std::string(kRunFolderPrefix) + stamp;
}

RunFolder RunFolder::Create(const std::filesystem::path& temporary_folder, const LocalTime& time) {
    const std::string name = RunFolderName(time);
    std::error_code error;
    std::filesystem::create_directories(temporary_folder, error);
    if (error) ThrowCannotCreate(temporary_folder / name, error);
    for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
        std::filesystem::path path =
            temporary_folder / (attempt == 1 ? name : name + "-" + std::to_string(attempt));
        // create_directory reports false, without error, for a folder that
        // exists: that name belongs to another copy.
        if (std::filesystem::create_directory(path, error)) return RunFolder(std::move(path));
        if (error) ThrowCannotCreate(path, error);
    }
    throw ResultFolderError("Cannot create the result folder " +
                            (temporary_folder / name).string() + ": every name is taken");
}

const std::filesystem::path& RunFolder::Ensure() const {
    std::error_code error;
    std::filesystem::create_directories(path_, error);
    if (error) ThrowCannotCreate(path_, error);
    return path_;
}

void RunFolder::Remove() const {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
    if (error) {
        throw ResultFolderError("Cannot delete the result folder " + path_.string() + ": " +
                                error.message());
    }
}

}  // namespace korvane
