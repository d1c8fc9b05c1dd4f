#include "gui/model/help_pages.h"

#include <string>

namespace korvane {
namespace {

constexpr std::string_view kHelpExtension = ".html";

}  // namespace

std::filesystem::path HelpPage(const std::filesystem::path& program_file, int context) {
    std::string page = program_file.stem().string();
    if (context == static_cast<int>(HelpContext::MainWindow)) page += "-main-window";
    if (context == static_cast<int>(HelpContext::TargetWindow)) page += "-target-window";
    page += kHelpExtension;
    return program_file.parent_path() / page;
}

}  // namespace korvane
