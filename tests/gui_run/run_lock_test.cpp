/*
 * Exercises RunLock, which lets only one run at a time use a program folder, first within one
 * process and then across processes. AcquireFailure turns a refused Acquire into its message so
 * that tests can compare it with kAnotherCopyRunningMessage. OtherCopy forks a child that takes
 * the lock and reports back over a pipe. Tests use it to see the lock held by another process,
 * released by a clean end, and freed after SIGKILL even though the lock file stays.
 */
#include "gui/run/run_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "gui/run/run_error.h"
#include "tests/gui_model/temp_folder.h"

namespace korvane {
namespace {

// Returns the empty string when Acquire succeeds; the lock it returns is dropped at once.
std::string AcquireFailure(const std::filesystem::path& folder) {
    try {
        RunLock::Acquire(folder);
    } catch (const RunError& error) {
        return error.what();
    }
    return "";
}

TEST(RunLock, ASecondRunInTheSameFolderIsRefusedUntilTheFirstEnds) {
    testing::TempFolder program;
    std::optional<RunLock> first = RunLock::Acquire(program.Path());
    EXPECT_TRUE(first->Held());
    EXPECT_EQ(AcquireFailure(program.Path()), kAnotherCopyRunningMessage);
    first->Release();
    EXPECT_FALSE(first->Held());
    EXPECT_NO_THROW(RunLock::Acquire(program.Path()));
    // Another folder is not affected.
    testing::TempFolder other;
    // The first folder is taken again, so the next check runs while that folder is held.
    first = RunLock::Acquire(program.Path());
    EXPECT_NO_THROW(RunLock::Acquire(other.Path()));
}

TEST(RunLock, MovedLockIsReleasedOnceByItsLastOwner) {
    testing::TempFolder program;
    std::optional<RunLock> moved;
    {
        RunLock lock = RunLock::Acquire(program.Path());
        // The moved-from lock is destroyed at the closing brace; the check below shows that this
        // destruction leaves the folder held.
        moved.emplace(std::move(lock));
    }
    EXPECT_EQ(AcquireFailure(program.Path()), kAnotherCopyRunningMessage);
    moved.reset();
    EXPECT_NO_THROW(RunLock::Acquire(program.Path()));
}

// Another copy of the program: a child process that takes the lock, tells
// the test through a pipe, and then waits to be told to end (or is killed).
class OtherCopy {
public:
    explicit OtherCopy(const std::filesystem::path& folder) {
        int ready[2];
        int finish[2];
        if (::pipe(ready) != 0 || ::pipe(finish) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        // In the child, it writes 1 once it holds the lock, then blocks until the parent closes
        // the finish pipe (read sees end of file) or kills it; on RunError it writes 0. _exit
        // skips the atexit handlers and stdio flushing inherited from the test process.
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(finish[1]);
            char done = 0;
            try {
                RunLock lock = RunLock::Acquire(folder);
                done = 1;
                [[maybe_unused]] const auto w = ::write(ready[1], &done, 1);
                [[maybe_unused]] const auto r = ::read(finish[0], &done, 1);
            } catch (const RunError&) {
                [[maybe_unused]] const auto w = ::write(ready[1], &done, 1);
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(finish[0]);
        finish_ = finish[1];
        char done = 0;
        // The parent has already closed its write end of the ready pipe, so a child that exits
        // without writing makes read return 0 instead of blocking; that and a 0 byte both mean the
        // lock is not held.
        holds_lock_ = ::read(ready[0], &done, 1) == 1 && done == 1;
        ::close(ready[0]);
    }
    // Runs only if End and Kill have not, since both set pid_ to -1; this way the child is closed
    // and reaped once.
    ~OtherCopy() {
        if (pid_ > 0) {
            ::close(finish_);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool HoldsLock() const { return holds_lock_; }
    void End() {
        ::close(finish_);
        ::waitpid(std::exchange(pid_, -1), nullptr, 0);
    }
    void Kill() {
        ::kill(pid_, SIGKILL);
        ::close(finish_);
        ::waitpid(std::exchange(pid_, -1), nullptr, 0);
    }

private:
    pid_t pid_ = -1;
    int finish_ = -1;
    bool holds_lock_ = false;
};

TEST(RunLock, AnotherCopysRunIsSeenAndItsEndFreesTheFolder) {
    testing::TempFolder program;
    OtherCopy other(program.Path());
    ASSERT_TRUE(other.HoldsLock());
    EXPECT_EQ(AcquireFailure(program.Path()), kAnotherCopyRunningMessage);
    other.End();
    EXPECT_NO_THROW(RunLock::Acquire(program.Path()));
}

TEST(RunLock, ACopyThatCrashedLeavesNoStaleLock) {
    testing::TempFolder program;
    OtherCopy other(program.Path());
    ASSERT_TRUE(other.HoldsLock());
    other.Kill();
    // The lock file is still there; the lock is not.
    EXPECT_TRUE(std::filesystem::exists(program / std::string(kRunLockFileName)));
    EXPECT_NO_THROW(RunLock::Acquire(program.Path()));
}

TEST(RunLock, WhileThisCopyHoldsItAnotherCopyCannotTakeIt) {
    testing::TempFolder program;
    RunLock lock = RunLock::Acquire(program.Path());
    OtherCopy other(program.Path());
    EXPECT_FALSE(other.HoldsLock());
}

TEST(RunLock, AFolderThatCannotHoldTheLockFileIsReported) {
    testing::TempFolder program;
    // The "missing" subfolder is never created, so the lock file inside it cannot be opened.
    const std::string message = AcquireFailure(program / "missing");
    EXPECT_NE(message.find("Cannot open the run lock"), std::string::npos) << message;
}

}  // namespace
}  // namespace korvane
