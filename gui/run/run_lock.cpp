#include "gui/run/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "gui/run/run_error.h"

namespace korvane {
namespace {

constexpr mode_t kLockFileMode = 0644;

// The holder's process id, for whoever looks at the file.
void WriteHolder(int descriptor) {
    const std::string holder = std::to_string(::getpid()) + "\n";
    if (::ftruncate(descriptor, 0) != 0) return;
    // The content is informative only; the lock itself is what counts.
    [[maybe_unused]] const ssize_t written = ::pwrite(descriptor, holder.data(), holder.size(), 0);
}

}  // namespace

RunLock RunLock::Acquire(const std::filesystem::path& program_folder) {
    const std::filesystem::path path = program_folder / kRunLockFileName;
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kLockFileMode);
    if (descriptor < 0) {
        throw RunError("Cannot open the run lock " + path.string() + ": " + std::strerror(errno));
    }
    int result = 0;
    do {
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        ::close(descriptor);
        if (error == EWOULDBLOCK) throw RunError(std::string(kAnotherCopyRunningMessage));
        throw RunError("Cannot lock " + path.string() + ": " + std::strerror(error));
    }
    WriteHolder(descriptor);
    return RunLock(descriptor);
}

RunLock::RunLock(RunLock&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

RunLock& RunLock::operator=(RunLock&& other) noexcept {
    if (this != &other) {
        Release();
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

RunLock::~RunLock() {
    Release();
}

void RunLock::Release() {
    if (descriptor_ < 0) return;
    // Closing the only descriptor of the lock file releases the lock. The
    // file stays: removing it could let a waiting copy lock a file that is
    // no longer the one others open.
    ::close(std::exchange(descriptor_, -1));
}

}  // namespace korvane
