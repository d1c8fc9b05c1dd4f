#pragma once

#include <stdexcept>

// A fit that cannot be set up or run: a bad job, a parameter that names
// nothing of the sample, a measured spectrum that cannot be read. The
// message names the file, key or value.
namespace korvane::fit {

class FitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace korvane::fit
