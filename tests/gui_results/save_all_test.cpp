#include "gui/results/save_all.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/gui_model/temp_folder.h"

namespace korvane {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A result folder after a run on silicon with pile-up and one measured
// spectrum: every file holds its own name.
void FillResultFolder(const std::filesystem::path& folder) {
    for (const char* name :
         {"meis.eng", "meis.epup", "meis.spup", "meis.spc", "14.eng", "14.teng", "14.pdepA",
          "14.spc", "14.tspc", "14.pdep", "14.dep", "14.pcl", "exp_01.eng"}) {
        WriteFile(folder / name, name);
    }
    std::filesystem::create_directory(folder / "tmp");
}

TEST(SaveAllToDir, CopiesTheUsefulResultFilesAndSummarisesThem) {
    TempFolder results;
    TempFolder destination;
    FillResultFolder(results.Path());
    WriteFile(destination / "meis.eng", "an older total spectrum");

    const SaveAllOutcome outcome = SaveAllToDir(results.Path(), destination.Path());

    EXPECT_EQ(FilesIn(destination.Path()),
              (std::vector<std::string>{"14.eng", "14.pdepA", "14.teng", "exp_01.eng", "meis.eng",
                                        "meis.epup", "meis.spup"}));
    EXPECT_EQ(ReadFile(destination / "meis.eng"), "meis.eng");
    EXPECT_EQ(ReadFile(destination / "14.pdepA"), "14.pdepA");
    EXPECT_TRUE(outcome.failed.empty());
    // Sorted by the last four characters (".eng" < "depA" < "epup" < "spup"
    // < "teng"), then by name.
    EXPECT_EQ(SaveAllMessage(outcome),
              "Files below were saved.\n\n"
              "14.eng        \t Energy Spectra (layer-by-layer)\n"
              "exp_01.eng    \t Energy Spectra (raw data, dE:const)\n"
              "meis.eng      \t Energy Spectra (Total Energy Spectra)\n"
              "14.pdepA      \t Composition vs Angstrom\n"
              "meis.epup     \t pileup component\n"
              "meis.spup     \t pileup component\n"
              "14.teng       \t Energy Spectra (Total)\n");
}

TEST(SaveAllToDir, AFailedCopyIsReportedAndNotListedAsSaved) {
    TempFolder results;
    TempFolder destination;
    WriteFile(results / "meis.eng", "total");
    WriteFile(results / "14.teng", "silicon");
    // A folder in the way of the total spectrum's copy.
    std::filesystem::create_directory(destination / "meis.eng");

    const SaveAllOutcome outcome = SaveAllToDir(results.Path(), destination.Path());

    ASSERT_EQ(outcome.saved.size(), 1u);
    EXPECT_EQ(outcome.saved[0].name, "14.teng");
    ASSERT_EQ(outcome.failed.size(), 1u);
    EXPECT_EQ(outcome.failed[0].name, "meis.eng");
    EXPECT_FALSE(outcome.failed[0].reason.empty());
    const std::string message = SaveAllMessage(outcome);
    EXPECT_EQ(message.rfind("Files below were saved.\n\n"
                            "14.teng       \t Energy Spectra (Total)\n"
                            "\nFiles below could not be saved.\n\n"
                            "meis.eng     ",
                            0),
              0u)
        << message;
}

TEST(SaveAllToDir, AResultFolderThatCannotBeListedIsAnError) {
    TempFolder destination;
    EXPECT_THROW(SaveAllToDir(destination / "no such folder", destination.Path()),
                 ResultExportError);
}

TEST(SaveAllDescription, TheLastMatchingMaskDecidesWithoutRegardToCase) {
    struct Case {
        const char* name;
        const char* description;  // nullptr: not copied
    };
    const Case cases[] = {
        {"MEIS.ENG", " \t Energy Spectra (Total Energy Spectra)"},
        {"14a.eng", " \t Energy Spectra (layer-by-layer)"},
        {"exp_10.ENG", " \t Energy Spectra (raw data, dE:const)"},
        {"Meis.Epup", " \t pileup component"},
        {"08B.PDEPA", " \t Composition vs Angstrom"},
        {"14.teng", " \t Energy Spectra (Total)"},
        // Matched by no copying mask, or last by one that does not copy.
        {"raw.eng", nullptr},
        {"14.ieng", nullptr},
        {"14.ispc", nullptr},
        {"meis.spc", nullptr},
        {"stdout.txt", nullptr},
        {"14.eng.bak", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<std::string_view> description = SaveAllDescription(c.name);
        if (c.description == nullptr) {
            EXPECT_EQ(description, std::nullopt) << c.name;
        } else {
            EXPECT_EQ(description, c.description) << c.name;
        }
    }
}

}  // namespace
}  // namespace korvane
