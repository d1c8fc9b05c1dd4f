#pragma once

#include <filesystem>

// The help document: HTML pages beside the program, named after it. The
// contents page carries the program's name with the extension ".html"; each
// window with a help entry point has a page of its own beside it.
namespace korvane {

// The context numbers the windows ask help for.
enum class HelpContext {
    Contents = 0,
    MainWindow = 5,
    TargetWindow = 15,
};

// The page for a context: "<program>.html" for the contents,
// "<program>-main-window.html" and "<program>-target-window.html" for the two
// windows; any other number gives the contents.
std::filesystem::path HelpPage(const std::filesystem::path& program_file, int context);

}  // namespace korvane
