#pragma once

#include <stdexcept>

namespace korvane {

// An export of the results window could not be done (a file that cannot be
// written, a folder that cannot be read, a value that makes the table
// impossible). The message says what and where.
class ResultExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace korvane
