#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace sintrel {

// A fatal condition of the run. The lines are what the run log must show
// before the engine stops (each printed as one line); when wait_for_key is
// set the engine then prints "Push RETURN key" and reads one line from
// standard input before it ends.
class EngineStop : public std::runtime_error {
public:
    explicit EngineStop(std::vector<std::string> lines, bool wait_for_key = false)
        : std::runtime_error(lines.empty() ? std::string("engine stop") : lines.front()),
          lines_(std::move(lines)),
          wait_for_key_(wait_for_key) {}

    const std::vector<std::string>& lines() const { return lines_; }
    bool wait_for_key() const { return wait_for_key_; }

private:
    std::vector<std::string> lines_;
    bool wait_for_key_;
};

}  // namespace sintrel
