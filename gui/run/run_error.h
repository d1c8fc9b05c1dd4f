#pragma once

#include <stdexcept>

namespace korvane {

// A simulation run that cannot go on: another copy holds the program folder,
// the engine cannot be started, or a file of the run cannot be read or
// copied. The message is meant for the user.
class RunError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace korvane
