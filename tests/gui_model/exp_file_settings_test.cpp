#include "gui/model/exp_file_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/model/settings_file.h"
#include "gui/model/settings_session.h"
#include "gui/model/unsaved_changes.h"
#include "tests/gui_model/temp_folder.h"

namespace korvane {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

std::filesystem::path Path(std::initializer_list<const char*> parts) {
    std::filesystem::path path = std::filesystem::path("/") / "data";
    for (const char* part : parts) path /= part;
    return path;
}

TEST(StoredExpFilePath, RelativeToTheSettingsFolderWhenItCanBe) {
    const std::filesystem::path folder = Path({"settings"});
    EXPECT_EQ(StoredExpFilePath(Path({"settings", "a.dat"}), folder), "a.dat");
    EXPECT_EQ(StoredExpFilePath(Path({"settings", "run1", "a.dat"}), folder),
              (std::filesystem::path("run1") / "a.dat").string());
    EXPECT_EQ(StoredExpFilePath(Path({"measured", "a.dat"}), folder),
              (std::filesystem::path("..") / "measured" / "a.dat").string());
    // Without a folder the full path is stored.
    EXPECT_EQ(StoredExpFilePath(Path({"a.dat"}), {}), Path({"a.dat"}).string());
}

TEST(ExpFilePath, TheSettingsFolderJoinedWithTheStoredPathBackslashesIncluded) {
    const std::filesystem::path folder = Path({"settings"});
    EXPECT_EQ(ExpFilePath(folder, "a.dat"), Path({"settings", "a.dat"}));
    EXPECT_EQ(ExpFilePath(folder, "run1\\a.dat"), Path({"settings", "run1", "a.dat"}));
    EXPECT_EQ(ExpFilePath(folder, "..\\measured\\a.dat"), Path({"measured", "a.dat"}));
    EXPECT_EQ(ExpFilePath(folder, "run1/a.dat"), Path({"settings", "run1", "a.dat"}));
    // A stored full path stays as it is.
    EXPECT_EQ(ExpFilePath(folder, Path({"elsewhere", "b.dat"}).string()),
              Path({"elsewhere", "b.dat"}));
}

TEST(WriteExpFileLines, OneLinePerEntryWithItsChannelFlag) {
    SettingsTextWriter writer;
    WriteExpFileLines(writer,
                      {{Path({"settings", "a.dat"}), false}, {Path({"settings", "b c.dat"}), true}},
                      Path({"settings"}));
    // A path with a blank is quoted so that it is read back whole.
    EXPECT_EQ(writer.Text(), "ExpFile  a.dat 0\nExpFile  \"b c.dat\" 1\n");
}

TEST(ExpFileSettings, EveryFileWrittenListsThePathsRelativeToItsOwnFolder) {
    TempFolder program;
    UnsavedChanges changes;
    SettingsSession session(program.Path(), changes);
    const std::filesystem::path measured = program / "measured";
    std::vector<ExpFileEntry> entries{{measured / "au.dat", true}, {measured / "si.dat", false}};
    RegisterExpFileSettings(session.Sections(), [&entries] { return entries; });

    std::filesystem::create_directories(program / "sub");
    session.WriteIniData(program / "Korvane.mei");
    session.WriteIniData(program / "sub" / "other.mei");
    const std::string separator(1, static_cast<char>(std::filesystem::path::preferred_separator));
    EXPECT_NE(ReadFile(program / "Korvane.mei")
                  .find("ExpFile  measured" + separator + "au.dat 1\nExpFile  measured" +
                        separator + "si.dat 0\n"),
              std::string::npos);

    for (const auto& settings : {program / "Korvane.mei", program / "sub" / "other.mei"}) {
        const std::optional<SettingsDocument> document = ReadSettingsFile(settings);
        ASSERT_TRUE(document);
        const std::vector<const SettingsLine*> lines = document->All(kExpFileKey);
        ASSERT_EQ(lines.size(), 2u) << settings;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(ExpFilePath(settings.parent_path(), lines[i]->Text(1)), entries[i].file);
            EXPECT_EQ(lines[i]->Integer(2), entries[i].channel_numbers ? 1 : 0);
        }
    }
}

}  // namespace
}  // namespace korvane
