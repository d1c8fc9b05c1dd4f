#include "gui/model/settings_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/model/main_window_model.h"
#include "gui/model/settings_file.h"
#include "tests/gui_model/main_parameters_printer.h"
#include "tests/gui_model/temp_folder.h"

namespace korvane {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

const std::string kFixtures = std::string(KORVANE_TEST_FIXTURES) + "/gui_model/";

// The main window and the settings session, wired as the program wires them.
struct Program {
    explicit Program(const std::filesystem::path& program_folder)
        : session(program_folder, main.Changes()) {
        main.RegisterSettings(session.Sections());
    }
    bool StartUp(const std::vector<std::string>& arguments, const std::filesystem::path& start) {
        return session.StartUp(arguments, start, [this] { main.ApplyModeDefaultMEIS(); });
    }
    MainWindowModel main;
    SettingsSession session;
};

TEST(SettingsSession, StartUpWithoutASettingsFileUsesTheMeisPreset) {
    TempFolder program;
    Program korvane(program.Path());
    korvane.main.MarkModified();
    EXPECT_FALSE(korvane.StartUp({}, program.Path()));
    EXPECT_EQ(korvane.session.IniFileName(), program / "Korvane.mei");
    EXPECT_EQ(korvane.session.DialogFolder(), program.Path());
    EXPECT_EQ(korvane.main.Parameters().Text(MainEdit::TotalCurrent), "10.000000");
    EXPECT_EQ(korvane.main.Parameters().Text(MainEdit::ScatteringAngle), "125.26");
    EXPECT_FALSE(korvane.main.IsModified());
    EXPECT_EQ(korvane.session.WindowCaption("MEIS"),
              "MEIS  - " + (program / "Korvane.mei").string());
    EXPECT_EQ(korvane.session.ApplicationTitle("/tmp/"), "Korvane,Korvane.mei,/tmp/");
}

TEST(SettingsSession, AMissingFileOnTheCommandLineIsToldAndTheDefaultFileUsed) {
    TempFolder program;
    TempFolder start;
    WriteFile(program / "Korvane.mei", "Mode 0\nEditTheta2 20\n");
    Program korvane(program.Path());
    EXPECT_TRUE(korvane.StartUp({"typo.mei"}, start.Path()));
    ASSERT_TRUE(korvane.session.StartUpProblem().has_value());
    EXPECT_NE(korvane.session.StartUpProblem()->find((start / "typo.mei").string()),
              std::string::npos);
    // The default file's settings, under the default file's name: a later
    // Save does not create the missing file with them.
    EXPECT_EQ(korvane.session.IniFileName(), program / "Korvane.mei");
    EXPECT_EQ(korvane.main.Parameters().mode, MeasurementMode::Rbs);
    EXPECT_EQ(korvane.session.SaveDialogFileName(), "Korvane.mei");
    EXPECT_FALSE(std::filesystem::exists(start / "typo.mei"));

    Program named(program.Path());
    WriteFile(start / "there.mei", "Mode 1\n");
    EXPECT_TRUE(named.StartUp({"there.mei"}, start.Path()));
    EXPECT_FALSE(named.session.StartUpProblem().has_value());
    EXPECT_EQ(named.session.IniFileName(), start / "there.mei");
}

TEST(SettingsSession, ReplacingAskFirstOnlyWithUnsavedChanges) {
    TempFolder program;
    Program korvane(program.Path());
    korvane.StartUp({}, program.Path());
    EXPECT_FALSE(korvane.session.ReplaceNeedsQuestion());
    korvane.main.MarkModified();
    // Also for the default file: loading another would lose the edits.
    EXPECT_TRUE(korvane.session.ReplaceNeedsQuestion());
    EXPECT_NE(korvane.session.UnsavedChangesQuestion().find((program / "Korvane.mei").string()),
              std::string::npos);
}

TEST(SettingsSession, CommandLineArgument) {
    TempFolder program;
    TempFolder start;
    std::filesystem::create_directory(start / "runs");
    WriteFile(start / "runs" / "x.MEI", "Mode 0\nEditTheta2 20\n");
    struct Case {
        std::vector<std::string> arguments;
        bool names_the_file;
    };
    const Case cases[] = {
        {{"runs/x.MEI"}, true},                         // relative: against the start folder
        {{(start / "runs" / "x.MEI").string()}, true},  // absolute
        {{"runs/x.txt"}, false},
        {{"runs/x.MEI", "other.mei"}, false},
    };
    for (const Case& c : cases) {
        Program korvane(program.Path());
        const bool read = korvane.StartUp(c.arguments, start.Path());
        if (c.names_the_file) {
            EXPECT_TRUE(read);
            EXPECT_EQ(korvane.session.IniFileName(), start / "runs" / "x.MEI");
            EXPECT_EQ(korvane.session.SaveDialogFileName(), "x.MEI");
            EXPECT_EQ(korvane.session.DialogFolder(), start / "runs");
            EXPECT_EQ(korvane.main.Parameters().mode, MeasurementMode::Rbs);
            EXPECT_EQ(korvane.main.Parameters().Text(MainEdit::ScatteringAngle), "160.00");
        } else {
            EXPECT_FALSE(read) << c.arguments.front();
            EXPECT_EQ(korvane.session.IniFileName(), program / "Korvane.mei");
            EXPECT_EQ(korvane.session.SaveDialogFileName(), "Korvane.mei");
        }
    }
}

TEST(SettingsSession, SaveLoadAndTheUnsavedState) {
    TempFolder program;
    Program writer(program.Path());
    writer.StartUp({}, program.Path());
    writer.main.ModeClick(MeasurementMode::Rbs);
    writer.main.HeliumClick();
    writer.main.SetText(MainEdit::Note, "two words");
    writer.session.Placements().SetPlacement("MainForm", {10, 20, 800, 600});
    const auto file = program / "rbs.mei";
    ASSERT_FALSE(writer.session.SaveAsNeedsConfirmation(file));
    writer.session.SaveAs(file);
    EXPECT_FALSE(writer.main.IsModified());
    EXPECT_EQ(writer.session.IniFileName(), file);
    EXPECT_TRUE(writer.session.SaveAsNeedsConfirmation(file));
    EXPECT_EQ(SettingsSession::ReplaceQuestion(file),
              file.string() + "  already exists.\nDo you want to replace it?");

    writer.main.SetText(MainEdit::Energy, "1500");
    EXPECT_TRUE(writer.main.IsModified());
    EXPECT_EQ(writer.session.Save(), file.string() + " was saved");
    EXPECT_FALSE(writer.main.IsModified());

    Program reader(program.Path());
    reader.StartUp({}, program.Path());
    reader.main.SetText(MainEdit::Energy, "1");
    reader.main.SetText(MainEdit::Theta2, "junk");
    ASSERT_TRUE(reader.main.IsModified());
    reader.session.Load(file);
    EXPECT_EQ(reader.main.Parameters(), writer.main.Parameters());
    EXPECT_FALSE(reader.main.IsModified());
    EXPECT_EQ(reader.session.IniFileName(), file);
    EXPECT_EQ(reader.session.WindowCaption("MEIS"), "MEIS  - " + file.string());

    const auto document = ReadSettingsFile(file);
    ASSERT_TRUE(document);
    EXPECT_EQ(ReadWindowPlacement(*document, "MainForm", {1920, 1080}),
              (WindowPlacement{10, 20, 800, 600}));
}

TEST(SettingsSession, LoadingAFileThatCannotBeReadChangesNothing) {
    TempFolder program;
    Program korvane(program.Path());
    korvane.StartUp({}, program.Path());
    korvane.main.SetText(MainEdit::Energy, "123");
    const MainParameters before = korvane.main.Parameters();
    EXPECT_THROW(korvane.session.Load(program / "missing.mei"), SettingsFileError);
    EXPECT_EQ(korvane.main.Parameters(), before);
    EXPECT_TRUE(korvane.main.IsModified());
    EXPECT_EQ(korvane.session.IniFileName(), program / "Korvane.mei");
}

TEST(SettingsSession, AUtf16FileIsRefusedOnLoadNotLoadedEmpty) {
    TempFolder program;
    Program korvane(program.Path());
    korvane.StartUp({}, program.Path());
    korvane.main.SetText(MainEdit::Energy, "123");
    const MainParameters before = korvane.main.Parameters();
    // "Eng 50" saved as UTF-16 by an editor.
    std::string utf16 = "\xFF\xFE";
    for (const char c : std::string("Eng 50\r\n")) utf16 += std::string(1, c) + '\0';
    const auto file = program / "wide.mei";
    WriteFile(file, utf16);
    try {
        korvane.session.Load(file);
        ADD_FAILURE() << "the file was loaded";
    } catch (const SettingsFileError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_NE(message.find("UTF-16"), std::string::npos) << message;
    }
    EXPECT_EQ(korvane.main.Parameters(), before);
    EXPECT_EQ(korvane.session.IniFileName(), program / "Korvane.mei");
}

TEST(SettingsSession, LoadDerivesTheScatteringAngleAndKeepsAnglesThatAreNotNumbers) {
    TempFolder program;
    WriteFile(program / "a.mei", "EditTheta1 10\nEditTheta2 30\nEditSang 1\n");
    WriteFile(program / "b.mei", "EditTheta1 x\nEditSang 99\nEng 300\n");
    Program korvane(program.Path());
    korvane.StartUp({}, program.Path());
    korvane.session.Load(program / "a.mei");
    EXPECT_EQ(korvane.main.Parameters().Text(MainEdit::ScatteringAngle), "140.00");
    korvane.session.Load(program / "b.mei");
    EXPECT_EQ(korvane.main.Parameters().Text(MainEdit::Theta1), "x");
    EXPECT_EQ(korvane.main.Parameters().Text(MainEdit::ScatteringAngle), "99");
    EXPECT_EQ(korvane.main.Parameters().Text(MainEdit::Energy), "300");
    EXPECT_EQ(korvane.session.IniFileName(), program / "b.mei");
}

TEST(SettingsSession, FailedSavesKeepTheStateAndTheCurrentFile) {
    TempFolder program;
    Program korvane(program.Path());
    korvane.StartUp({}, program.Path());
    korvane.main.SetText(MainEdit::Note, "unsaved");
    const auto unreachable = program / "missing folder" / "x.mei";
    EXPECT_THROW(korvane.session.SaveAs(unreachable), SettingsFileError);
    EXPECT_TRUE(korvane.main.IsModified());
    EXPECT_EQ(korvane.session.IniFileName(), program / "Korvane.mei");
    EXPECT_EQ(korvane.session.DialogFolder(), program.Path());
}

TEST(SettingsSession, ClosingAsksOnlyForAnotherModifiedFile) {
    TempFolder program;
    Program korvane(program.Path());
    korvane.StartUp({}, program.Path());
    korvane.main.SetText(MainEdit::Note, "changed");
    EXPECT_FALSE(korvane.session.CloseNeedsQuestion());  // the default file is current
    korvane.session.WriteDefaultSettings();
    EXPECT_TRUE(std::filesystem::exists(program / "Korvane.mei"));

    korvane.session.SaveAs(program / "other.mei");
    EXPECT_FALSE(korvane.session.CloseNeedsQuestion());  // saved
    korvane.main.SetText(MainEdit::Note, "changed again");
    EXPECT_TRUE(korvane.session.CloseNeedsQuestion());
    EXPECT_EQ(korvane.session.CloseQuestion(),
              "Do you want to save " + (program / "other.mei").string() + " ?");

    // The default file reached by another spelling is still the default file.
    std::filesystem::create_directory(program / "sub");
    korvane.session.SaveAs(program / "sub" / ".." / "Korvane.mei");
    korvane.main.SetText(MainEdit::Note, "once more");
    EXPECT_FALSE(korvane.session.CloseNeedsQuestion());
}

TEST(SettingsSession, WindowsPlugInTheirLinesInFileOrder) {
    TempFolder program;
    Program korvane(program.Path());
    korvane.StartUp({}, program.Path());
    std::vector<std::string> target_read;
    // Stand-ins for the target window's sections and the results window's.
    korvane.session.Sections().AddWriter(SettingsSlot::TargetStructure,
                                         [](SettingsTextWriter& writer) {
                                             writer.Line("TargetColRow", 0, {"2", "1"});
                                         });
    korvane.session.Sections().AddWriter(SettingsSlot::DepthScale, [](SettingsTextWriter& writer) {
        writer.Line("DepthScale", 18, {"Angstrom"});
    });
    korvane.session.Sections().AddWriter(SettingsSlot::ExperimentalFiles,
                                         [](SettingsTextWriter& writer) {
                                             writer.Line("ExpFile", 9, {"my data/a.dat", "0"});
                                         });
    korvane.session.Sections().AddReader([&](const SettingsDocument& document) {
        for (const SettingsLine* line : document.All("ExpFile"))
            target_read.push_back(line->Text(1));
    });
    korvane.session.Placements().SetPlacement("FormTarget", {1, 2, 3, 4});

    korvane.session.WriteDefaultSettings();
    const std::optional<SettingsDocument> written = ReadSettingsFile(program / "Korvane.mei");
    ASSERT_TRUE(written);
    std::vector<std::string> keys;
    for (const SettingsLine& line : written->Lines()) {
        keys.push_back(std::string(line.Key()));
    }
    // The main window's 32 lines, Mode first and Note last, then the others.
    ASSERT_EQ(keys.size(), 32u + 5u);
    EXPECT_EQ(keys[0], "Mode");
    EXPECT_EQ(keys[31], "Note");
    EXPECT_EQ(std::vector<std::string>(keys.begin() + 32, keys.end()),
              (std::vector<std::string>{"IniDataDir", "DepthScale", "FormTarget", "TargetColRow",
                                        "ExpFile"}));
    korvane.session.Load(program / "Korvane.mei");
    EXPECT_EQ(target_read, (std::vector<std::string>{"my data/a.dat"}));
}

TEST(SettingsSession, ReadsTheFileOfTheWindowsProgram) {
    TempFolder program;
    std::filesystem::copy_file(kFixtures + "legacy_windows.mei", program / "Korvane.mei");
    Program korvane(program.Path());
    EXPECT_TRUE(korvane.StartUp({}, program.Path()));
    EXPECT_EQ(korvane.main.Parameters().Text(MainEdit::Note), "Au on Si, 2 MeV He");
    EXPECT_EQ(korvane.main.Parameters().Text(MainEdit::ScatteringAngle), "160.00");
    const auto defaults = korvane.session.ReadDefaultSettings();
    ASSERT_TRUE(defaults);
    // Saved beyond a 1920 x 1080 screen: moved back onto it.
    EXPECT_EQ(ReadWindowPlacement(*defaults, "FormSimMsg", {1920, 1080}),
              (WindowPlacement{1820, 980, 500, 400}));
    EXPECT_EQ(ReadPaneWidth(*defaults, "FormTargetPanel4"), 300);
}

}  // namespace
}  // namespace korvane
