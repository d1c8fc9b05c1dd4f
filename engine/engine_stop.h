#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace sintrel {

// What a stop is about, for the console program's exit status.
enum class StopKind {
    run,        // the run cannot go on (the default)
    input,      // the input file, the command line or the close-encounter files
    data_file,  // a physical data file is missing or damaged
};

// A fatal condition of the run. The lines are what the run log must show
// before the engine stops (each printed as one line); when wait_for_key is
// set the engine then prints "Push RETURN key" and reads one line from
// standard input before it ends.
class EngineStop : public std::runtime_error {
public:
    explicit EngineStop(std::vector<std::string> lines, bool wait_for_key = false,
                        StopKind kind = StopKind::run)
        : std::runtime_error(lines.empty() ? std::string("engine stop") : lines.front()),
          lines_(std::move(lines)),
          wait_for_key_(wait_for_key),
          kind_(kind) {}

    const std::vector<std::string>& lines() const { return lines_; }
    bool wait_for_key() const { return wait_for_key_; }
    StopKind kind() const { return kind_; }

private:
    std::vector<std::string> lines_;
    bool wait_for_key_;
    StopKind kind_;
};

}  // namespace sintrel
