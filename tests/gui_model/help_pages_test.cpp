#include "gui/model/help_pages.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(HelpPage, ContentsAndTheTwoWindowEntryPoints) {
    const std::filesystem::path program = "/opt/korvane/Korvane";
    EXPECT_EQ(HelpPage(program, 0), "/opt/korvane/Korvane.html");
    EXPECT_EQ(HelpPage(program, 5), "/opt/korvane/Korvane-main-window.html");
    EXPECT_EQ(HelpPage(program, 15), "/opt/korvane/Korvane-target-window.html");
    EXPECT_EQ(HelpPage(program, 7), "/opt/korvane/Korvane.html");
    EXPECT_EQ(HelpPage("C:/Korvane/Korvane.exe", 5), "C:/Korvane/Korvane-main-window.html");
}

}  // namespace
}  // namespace korvane
