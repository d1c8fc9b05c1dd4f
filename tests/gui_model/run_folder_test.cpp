#include "gui/model/run_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/gui_model/temp_folder.h"

namespace korvane {
namespace {

using testing::TempFolder;
using testing::WriteFile;

TEST(RunFolder, NameCarriesDateAndTimeToTheHundredth) {
    const LocalTime time{.year = 2024,
                         .month = 1,
                         .day = 5,
                         .hour = 9,
                         .minute = 3,
                         .second = 7,
                         .millisecond = 129};
    EXPECT_EQ(RunFolderName(time), "Korvanespc240105-09030712");
}

TEST(RunFolder, EachCopyGetsItsOwnFolderWhichComesBackWhenDeleted) {
    TempFolder temporary;
    const LocalTime time{.year = 2031,
                         .month = 12,
                         .day = 31,
                         .hour = 23,
                         .minute = 59,
                         .second = 59,
                         .millisecond = 999};
    const std::filesystem::path below = temporary / "not" / "yet";

    const RunFolder first = RunFolder::Create(below, time);
    const RunFolder second = RunFolder::Create(below, time);
    EXPECT_EQ(first.Path(), below / "Korvanespc311231-23595999");
    EXPECT_EQ(second.Path(), below / "Korvanespc311231-23595999-2");
    EXPECT_TRUE(std::filesystem::is_directory(first.Path()));
    EXPECT_TRUE(std::filesystem::is_directory(second.Path()));

    WriteFile(first.Path() / "14.eng", "1 2\n");
    std::filesystem::create_directory(first.Path() / "spc");
    first.Remove();
    EXPECT_FALSE(std::filesystem::exists(first.Path()));
    EXPECT_TRUE(std::filesystem::is_directory(second.Path()));

    EXPECT_EQ(first.Ensure(), first.Path());
    EXPECT_TRUE(std::filesystem::is_directory(first.Path()));
}

}  // namespace
}  // namespace korvane
