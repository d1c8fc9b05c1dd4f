#pragma once

#include <filesystem>
#include <istream>
#include <ostream>
#include <string>

#include "engine/data_files.h"

namespace sintrel {

// Where a run talks and where it finds its files: the run log (standard
// output), the stream a key press is read from after a fatal stop (standard
// input), the working folder that relative file names refer to, and the
// search path of the data files.
struct RunContext {
    std::ostream& log;
    std::istream& keys;
    std::filesystem::path working_folder;
    DataFileLocator data_files;

    // A file name of the input or the command line, relative to the working
    // folder unless it is absolute.
    std::filesystem::path in_working_folder(const std::string& name) const {
        const std::filesystem::path path(name);
        return path.is_absolute() ? path : working_folder / path;
    }
};

}  // namespace sintrel
