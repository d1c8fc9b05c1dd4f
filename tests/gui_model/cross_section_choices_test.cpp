// The cross-section choices: which isotopes take an R33 table, as the
// settings file stores them and the Correction tab shows them.
#include "gui/model/cross_section_choices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/model/settings_file.h"
#include "gui/model/settings_session.h"
#include "gui/model/target_element_lists.h"
#include "gui/model/unsaved_changes.h"
#include "tests/gui_model/target_test_tables.h"
#include "tests/gui_model/temp_folder.h"

namespace korvane {
namespace {

using testing::MakeTarget;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// Si-28 and O-16 (AME2020), amu.
constexpr double kSilicon28_amu = 27.9769265;
constexpr double kOxygen16_amu = 15.9949146;

// A settings session of its own, as another program folder would have.
struct Session {
    explicit Session(const std::filesystem::path& program_folder)
        : session(program_folder, changes) {
        choices.RegisterSettings(session.Sections());
    }
    UnsavedChanges changes;
    SettingsSession session;
    CrossSectionChoices choices;
};

TEST(CrossSectionSettings, SavedFilesAreRelativeToTheSettingsFileAndComeBackAsFullPaths) {
    TempFolder root;
    const std::filesystem::path samples = root.Path() / "samples";
    const std::filesystem::path tables = root.Path() / "samples" / "tables";
    const std::filesystem::path library = root.Path() / "library";
    std::filesystem::create_directories(tables);
    std::filesystem::create_directories(library);
    std::filesystem::create_directories(root.Path() / "program1");
    std::filesystem::create_directories(root.Path() / "program2");

    Session first(root.Path() / "program1");
    first.choices.Assign({14, kSilicon28_amu, tables / "Si28 pp.r33"});
    first.choices.Assign({8, kOxygen16_amu, library / "O16pp170.r33"});
    first.session.SaveAs(samples / "sample.mei");

    const std::string text = ReadFile(samples / "sample.mei");
    const std::string written =
        "CrossSecRow 2\nCrossSec 14 27.9769265 \"" +
        (std::filesystem::path("tables") / "Si28 pp.r33").string() + "\"\nCrossSec 8 15.9949146 " +
        (std::filesystem::path("..") / "library" / "O16pp170.r33").string() + "\n";
    EXPECT_NE(text.find(written), std::string::npos) << text;

    // Loaded by a program in another folder: the same full paths.
    Session second(root.Path() / "program2");
    second.session.Load(samples / "sample.mei");
    EXPECT_EQ(second.choices.All(), first.choices.All());

    // The settings file moved with its tables folder takes them along; the
    // table outside stays where it was relative to the file.
    const std::filesystem::path moved = root.Path() / "moved";
    std::filesystem::create_directories(moved);
    std::filesystem::copy(samples, moved, std::filesystem::copy_options::recursive);
    Session third(root.Path() / "program2");
    third.session.Load(moved / "sample.mei");
    EXPECT_EQ(third.choices.All(),
              (std::vector<CrossSectionChoice>{
                  {14, kSilicon28_amu, moved / "tables" / "Si28 pp.r33"},
                  {8, kOxygen16_amu, root.Path() / "library" / "O16pp170.r33"}}));

    // A file without choices loaded: none are left (an old choice would
    // change the next run).
    WriteFile(samples / "plain.mei", "Mode RBS\n");
    third.session.Load(samples / "plain.mei");
    EXPECT_TRUE(third.choices.All().empty());
    EXPECT_EQ(ReadFile(samples / "plain.mei").find("CrossSec"), std::string::npos);
}

TEST(CrossSectionSettings, NoChoicesWriteNoLines) {
    SettingsTextWriter writer(std::filesystem::path("/data"));
    WriteCrossSectionLines(writer, {}, "/data");
    EXPECT_EQ(writer.Text(), "");
}

TEST(CrossSectionSettings, UnusableLinesAndRepeatedFilesAreLeftOut) {
    const SettingsDocument document = SettingsDocument::Parse(
        "CrossSecRow 9\n"
        "CrossSec 14 27.977 a.r33\n"
        "CrossSec 0 1.0 zero.r33\n"      // no element 0
        "CrossSec 104 260 big.r33\n"     // beyond the known elements
        "CrossSec 14.5 28 half.r33\n"    // Z not whole
        "CrossSec 8 -16 negative.r33\n"  // mass not positive
        "CrossSec 8 x16 word.r33\n"      // mass no number
        "CrossSec 8 16\n"                // no file
        "CrossSec 14 28.0 b.r33\n"       // a second file of 28Si
        "CrossSec 14 27.98 a.r33\n");    // 28Si's first file again
    EXPECT_EQ(
        ReadCrossSectionLines(document, "/data"),
        (std::vector<CrossSectionChoice>{{14, 27.977, "/data/a.r33"}, {14, 28.0, "/data/b.r33"}}));
}

TEST(CrossSectionChoices, FilesAssignedAddedAndRemovedWithEveryChangeReported) {
    CrossSectionChoices choices;
    int modified = 0;
    int changed = 0;
    choices.SetModifiedListener([&] { ++modified; });
    choices.SetChangeListener([&] { ++changed; });

    choices.Assign({14, kSilicon28_amu, "/t/a.r33"});
    choices.Assign({14, 28.0, "/t/b.r33"});  // the same isotope: replaced
    choices.Assign({14, 29.0, "/t/c.r33"});
    EXPECT_EQ(choices.All(),
              (std::vector<CrossSectionChoice>{{14, 28.0, "/t/b.r33"}, {14, 29.0, "/t/c.r33"}}));
    ASSERT_NE(choices.Find(14, kSilicon28_amu), nullptr);
    EXPECT_EQ(choices.Find(14, kSilicon28_amu)->r33_file, "/t/b.r33");
    EXPECT_EQ(choices.Find(14, 30.0), nullptr);
    EXPECT_EQ(choices.Find(15, 28.0), nullptr);

    // Added files join the isotope's (tables at other angles); the same
    // file twice is no change. Assign leaves the isotope one file again, in
    // the place of its first.
    EXPECT_TRUE(choices.Add({14, 28.0, "/t/d.r33"}));
    EXPECT_FALSE(choices.Add({14, kSilicon28_amu, "/t/d.r33"}));
    EXPECT_EQ(choices.FindAll(14, kSilicon28_amu).size(), 2u);
    choices.Assign({14, 28.0, "/t/e.r33"});
    EXPECT_EQ(choices.All(),
              (std::vector<CrossSectionChoice>{{14, 28.0, "/t/e.r33"}, {14, 29.0, "/t/c.r33"}}));
    EXPECT_TRUE(choices.Add({14, 28.0, "/t/d.r33"}));

    EXPECT_FALSE(choices.Remove(14, 30.0));
    EXPECT_TRUE(choices.Remove(14, 28.4));  // both of its files
    EXPECT_EQ(choices.All(), (std::vector<CrossSectionChoice>{{14, 29.0, "/t/c.r33"}}));
    EXPECT_EQ(modified, 7);
    EXPECT_EQ(changed, 7);

    // Loading redraws but is no change of the user's.
    choices.ApplySettings(SettingsDocument::Parse(""), "/t");
    EXPECT_TRUE(choices.All().empty());
    EXPECT_EQ(modified, 7);
    EXPECT_EQ(changed, 8);
}

TEST(CrossSectionChoiceText, RutherfordOrTheTablesReactionAndAngle) {
    const CrossSectionChoice choice{14, 28.0, "/t/Si28pp.r33"};
    const R33Describer describe =
        [](const std::filesystem::path& file) -> std::optional<R33Summary> {
        if (file.filename() == "Si28pp.r33") return R33Summary{"28Si(p,p)28Si", 165.0};
        if (file.filename() == "half.r33") return R33Summary{"28Si(p,p)28Si", 170.5};
        return std::nullopt;
    };
    EXPECT_EQ(CrossSectionChoiceText(nullptr, describe), "Rutherford");
    EXPECT_EQ(CrossSectionChoiceText(&choice, describe), "28Si(p,p)28Si at 165 deg");
    const CrossSectionChoice half{14, 28.0, "/t/half.r33"};
    EXPECT_EQ(CrossSectionChoiceText(&half, describe), "28Si(p,p)28Si at 170.5 deg");
    const CrossSectionChoice gone{14, 28.0, "/t/gone.r33"};
    EXPECT_EQ(CrossSectionChoiceText(&gone, describe), "gone.r33 (cannot be read)");

    // The Correction tab: every isotope of the target with all its files,
    // then a choice whose isotope the target no longer holds.
    CrossSectionChoices choices;
    choices.Assign(choice);
    choices.Add(half);
    choices.Assign({8, 16.0, "/t/gone.r33"});
    EXPECT_EQ(CrossSectionTabLines({{14, kSilicon28_amu, "28Si"}, {14, 28.9764947, "29Si"}},
                                   choices, describe),
              (std::vector<std::string>{
                  "28Si: 28Si(p,p)28Si at 165 deg and 28Si(p,p)28Si at 170.5 deg",
                  "29Si: Rutherford", "16O: gone.r33 (cannot be read) (not in the target)"}));
}

TEST(TargetIsotopes, TheMassListsIsotopeOrElseTheNaturalOnes) {
    TargetTables tables = MakeTarget({{{"Si 1.0", "O 2.0"}}, {{"Au 1.0"}}});
    RebuildElementLists(tables);
    // Oxygen given as O-18 alone.
    for (ElementListRow& row : tables.List(ElementList::MassList)) {
        if (row.name == "O") row.value = "17.9991596";
    }
    const std::vector<TargetIsotope> isotopes = TargetIsotopes(tables);
    std::vector<std::string> labels;
    for (const TargetIsotope& isotope : isotopes) labels.push_back(isotope.label);
    // Element columns left to right, layers top to bottom within a column.
    EXPECT_EQ(labels, (std::vector<std::string>{"28Si", "29Si", "30Si", "197Au", "18O"}));
    // Natural masses from the isotope table (AME2020 values, within 0.001 amu).
    EXPECT_NEAR(isotopes[0].mass_amu, kSilicon28_amu, 1e-3);
    EXPECT_NEAR(isotopes[3].mass_amu, 196.9665688, 1e-3);
    EXPECT_EQ(isotopes[4].mass_amu, 17.9991596);
}

}  // namespace
}  // namespace korvane
