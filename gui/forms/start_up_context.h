#pragma once

#include <QLocale>
#include <filesystem>
#include <string>
#include <vector>

// What the program finds when it starts.
namespace korvane {

struct StartUpContext {
    std::filesystem::path program_file;      // the Korvane program itself
    std::vector<std::string> arguments;      // the command line after the program name
    std::filesystem::path start_folder;      // the current folder when it was started
    std::filesystem::path temporary_folder;  // the system temporary folder
    QLocale system_locale;                   // the desktop's number and language settings
};

}  // namespace korvane
