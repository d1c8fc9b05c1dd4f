#include "gui/model/result_folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/gui_model/temp_folder.h"

namespace korvane {
namespace {

using testing::TempFolder;
using testing::WriteFile;

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(MatchesMask, StarQuestionMarkAndRangesOnTheWholeNameWithoutRegardToCase) {
    struct Case {
        const char* mask;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.eng", "14.eng", true},
        {"*.eng", "14.ENG", true},
        {"*.eng", "14.eng.bak", false},  // the whole name must match
        {"*.eng", ".eng", true},
        {"*.pdep", "14.pdepA", false},
        {"*.pdepA", "14.PDEPA", true},
        {"*.spc", "spc", false},
        {"[0-9]*.eng", "14a.eng", true},
        {"[0-9]*.eng", "raw.eng", false},  // the engine's own energy scale stays
        {"[0-9]*.eng", ".eng", false},
        {"?4.eng", "14.eng", true},
        {"?4.eng", "4.eng", false},
        {"[ab]x", "Bx", true},
        {"[0-9", "[0-9", true},  // an unclosed bracket stands for itself
        {"*", "", true},
        {"a**b", "aXYb", true},
        {"[0-9]*.eng", "a4.eng", false},
        {"[0-9]*.eng", "1.eng", true},
        {"*", "14.eng", true},
        {"??.eng", "14.eng", true},
        {"??.eng", "140.eng", false},
        {"*.pdepA", "14.pdep", false},
        {"*.pdep", "14.pdepA", false},
        {"[xyz].ENG", "x.eng", true},
        {"[A-C]", "b", true},  // ranges ignore case too
        {"[.eng", "[.eng", true},
        {"exp*.eng", "EXP_01.eng", true},
        {"meis.eng", "meis.engx", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesMask(c.mask, c.name), c.matches) << c.mask << " vs " << c.name;
    }
}

TEST(CleanSpcDir, DeletesOldResultFilesOnly) {
    TempFolder program;
    const std::filesystem::path spc = program / "spc";
    std::filesystem::create_directory(spc);
    for (const char* name : {"14.eng", "raw.eng", "08a.spc", "14.pdepA", "14.dep", "total.tspc",
                             "notes.txt", "strag.dat"}) {
        WriteFile(spc / name, "x");
    }
    std::filesystem::create_directory(spc / "tmp.eng");  // folders are never deleted

    const std::vector<UndeletedFile> undeleted = CleanSpcDir(program.Path());

    EXPECT_TRUE(undeleted.empty());
    EXPECT_EQ(NamesIn(spc), (std::vector<std::string>{"notes.txt", "strag.dat", "tmp.eng"}));
}

TEST(CleanSpcDir, CreatesTheFolderWhenMissing) {
    TempFolder program;
    EXPECT_TRUE(CleanSpcDir(program.Path()).empty());
    EXPECT_TRUE(std::filesystem::is_directory(program / "spc"));
}

TEST(CleanSpcDir, FailuresNameTheirCause) {
    TempFolder program;
    WriteFile(program / "spc", "a file where the folder should be");
    try {
        CleanSpcDir(program.Path());
        FAIL() << "no error";
    } catch (const ResultFolderError& error) {
        EXPECT_STREQ(error.what(), "Cannot create spc directory.");
    }

    try {
        const std::array<std::string_view, 1> masks{"*.eng"};
        DeleteMatchingFiles(program / "missing", masks);
        FAIL() << "no error";
    } catch (const FolderListingError& error) {
        EXPECT_EQ(
            std::string(error.what())
                .rfind("Unable to open directory " + (program / "missing").string() + ": ", 0),
            0u)
            << error.what();
    }
}

}  // namespace
}  // namespace korvane
