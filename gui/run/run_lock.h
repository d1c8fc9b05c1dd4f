#pragma once

#include <filesystem>
#include <string_view>

// Copies of the program started from the same program folder share the
// engine's input, message and result files there, so only one of them may
// run a simulation at a time. The lock is an advisory lock on a file in the
// program folder: the system releases it when its holder ends, however it
// ends, so a crashed copy never leaves a stale lock behind.
namespace korvane {

inline constexpr std::string_view kRunLockFileName = "Korvane.lock";
inline constexpr std::string_view kAnotherCopyRunningMessage =
    "Another copy of Korvane is running a simulation in this program folder.\n"
    "Please start the simulation again when it has finished.";

class RunLock {
public:
    // Takes the lock of the program folder. Throws RunError with
    // kAnotherCopyRunningMessage when another holder has it (another copy of
    // the program, or another run of this one), and RunError naming the file
    // when the lock file cannot be opened.
    static RunLock Acquire(const std::filesystem::path& program_folder);

    RunLock(RunLock&& other) noexcept;
    RunLock& operator=(RunLock&& other) noexcept;
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;
    ~RunLock();

    // Gives the lock back before the object ends.
    void Release();
    bool Held() const { return descriptor_ >= 0; }

private:
    explicit RunLock(int descriptor) : descriptor_(descriptor) {}

    int descriptor_ = -1;
};

}  // namespace korvane
