#include "gui/run/run_folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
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

// One file of every kind a folder of results may hold, with what a killed
// engine leaves (files under their temporary name).
void FillWithResults(const std::filesystem::path& folder) {
    for (const char* name :
         {"14.eng",    "08a.ENG",     "14.teng",      "14.tspc", "14.spc",     "14.ispc",
          "14.ieng",   "14.dep",      "14.pcl",       "14.pdep", "14.pdepA",   "meis.spc",
          "meis.eng",  "meis.spup",   "meis.epup",    "raw.eng", "exp_01.eng", "tmp",
          "notes.txt", "14.spc.part", "meis.eng.part"}) {
        WriteFile(folder / name, "1 2\n");
    }
}

// What a run keeps: the energy scale, the experimental energy copies and
// files that are no results.
const std::vector<std::string> kKept{"exp_01.eng", "notes.txt", "raw.eng", "tmp"};

TEST(CleanSpcForRun, MakesSpcAndDeletesOnlyTheResultsOfARun) {
    TempFolder program;
    EXPECT_TRUE(CleanSpcForRun(program.Path()).empty());
    ASSERT_TRUE(std::filesystem::is_directory(program / "spc"));
    FillWithResults(program / "spc");
    std::filesystem::create_directory(program / "spc" / "sub");
    WriteFile(program / "spc" / "sub" / "14.eng", "");
    EXPECT_TRUE(CleanSpcForRun(program.Path()).empty());
    std::vector<std::string> kept = kKept;
    kept.push_back("sub");
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(NamesIn(program / "spc"), kept);
    EXPECT_EQ(NamesIn(program / "spc" / "sub"), std::vector<std::string>{"14.eng"});
}

TEST(CleanSpcForRun, ASpcThatCannotBeMadeIsReported) {
    TempFolder program;
    WriteFile(program / "spc", "a file where the folder should be");
    try {
        CleanSpcForRun(program.Path());
        ADD_FAILURE() << "no error";
    } catch (const ResultFolderError& error) {
        EXPECT_EQ(std::string(error.what()), kCannotCreateSpcMessage);
    }
}

TEST(CleanRunDir, ClearsTheResultFolderAndMakesItAgainWhenItHasGone) {
    TempFolder temporary;
    const RunFolder run_folder = RunFolder::Create(temporary.Path(), {2024, 1, 31, 14, 5, 7, 120});
    FillWithResults(run_folder.Path());
    EXPECT_TRUE(CleanRunDir(run_folder).empty());
    EXPECT_EQ(NamesIn(run_folder.Path()), kKept);

    std::filesystem::remove_all(run_folder.Path());
    EXPECT_TRUE(CleanRunDir(run_folder).empty());
    EXPECT_TRUE(std::filesystem::is_directory(run_folder.Path()));
}

TEST(MakeRunDir, AFolderOfItsOwnBelowTheTemporaryFolder) {
    TempFolder temporary;
    ::setenv("TMPDIR", temporary.Path().c_str(), 1);
    const RunFolder first = MakeRunDir();
    const RunFolder second = MakeRunDir();
    ::unsetenv("TMPDIR");
    for (const RunFolder* folder : {&first, &second}) {
        EXPECT_EQ(folder->Path().parent_path(), temporary.Path());
        EXPECT_EQ(folder->Path().filename().string().rfind("Korvanespc", 0), 0u);
        EXPECT_TRUE(std::filesystem::is_directory(folder->Path()));
    }
    EXPECT_NE(first.Path(), second.Path());
}

TEST(CopySpcToRunDir, CopiesEverythingAndReplacesFilesOfTheSameName) {
    TempFolder program;
    TempFolder temporary;
    const RunFolder run_folder = RunFolder::Create(temporary.Path(), {2024, 1, 31, 14, 5, 7, 120});
    std::filesystem::create_directories(program / "spc" / "sub");
    WriteFile(program / "spc" / "14.teng", "new spectrum\n");
    WriteFile(program / "spc" / "sub" / "deep.txt", "deep\n");
    WriteFile(run_folder.Path() / "14.teng", "old spectrum\n");
    WriteFile(run_folder.Path() / "exp_01.eng", "experiment\n");
    std::filesystem::remove_all(run_folder.Path() / "gone");

    CopySpcToRunDir(program.Path(), run_folder);
    EXPECT_EQ(testing::ReadFile(run_folder.Path() / "14.teng"), "new spectrum\n");
    EXPECT_EQ(testing::ReadFile(run_folder.Path() / "sub" / "deep.txt"), "deep\n");
    EXPECT_EQ(testing::ReadFile(run_folder.Path() / "exp_01.eng"), "experiment\n");

    // A result folder that has gone is made again.
    std::filesystem::remove_all(run_folder.Path());
    CopySpcToRunDir(program.Path(), run_folder);
    EXPECT_EQ(testing::ReadFile(run_folder.Path() / "14.teng"), "new spectrum\n");
}

TEST(CopySpcToRunDir, AMissingSpcIsReported) {
    TempFolder program;
    TempFolder temporary;
    const RunFolder run_folder = RunFolder::Create(temporary.Path(), {2024, 1, 31, 14, 5, 7, 120});
    EXPECT_THROW(CopySpcToRunDir(program.Path(), run_folder), ResultFolderError);
}

}  // namespace
}  // namespace korvane
