#include "gui/run/engine_process.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "gui/run/engine_command.h"
#include "gui/run/run_error.h"
#include "tests/gui_model/temp_folder.h"

namespace korvane {
namespace {

// The stand-in for the engine (tests/gui_run/engine_stand_in.cpp) in the
// place of "Sintrel".
EngineCommand StandInCommand(const std::filesystem::path& folder,
                             std::vector<std::string> arguments = {}) {
    EngineCommand command = EngineCommandFor(folder);
    command.program = ENGINE_STAND_IN;
    command.arguments = std::move(arguments);
    return command;
}

TEST(EngineCommandFor, TheEngineOfTheProgramFolderWritesItsMessagesThere) {
    const EngineCommand command = EngineCommandFor("/opt/korvane");
    EXPECT_EQ(command.program, "/opt/korvane/Sintrel");
    EXPECT_TRUE(command.arguments.empty());
    EXPECT_EQ(command.working_folder, "/opt/korvane");
    EXPECT_EQ(command.stdout_file, "/opt/korvane/stdout.txt");
    EXPECT_EQ(command.stderr_file, "/opt/korvane/stderr.txt");
}

TEST(EngineProcess, RunsInTheProgramFolderWithItsStreamsInTheMessageFiles) {
    testing::TempFolder folder;
    testing::WriteFile(folder / "stdout.txt",
                       "the output of an earlier run, longer than this one\n");
    EngineProcess process = EngineProcess::Start(StandInCommand(folder.Path()));
    const EngineEnd end = process.Wait();
    EXPECT_EQ(end.exit_code, 0);
    EXPECT_FALSE(end.signal.has_value());
    EXPECT_EQ(end.AbnormalEndNote(), "");
    const std::string folder_text = std::filesystem::canonical(folder.Path()).string();
    // Standard input is at its end at once, and nothing but the three
    // standard streams is passed on.
    EXPECT_EQ(testing::ReadFile(folder / "stdout.txt"),
              "cwd=" + folder_text + "\nstdin bytes=0\nopen descriptors above 2:\n");
    EXPECT_EQ(testing::ReadFile(folder / "stderr.txt"), "a line on standard error\n");
}

TEST(EngineProcess, PollDoesNotWaitAndTellsTheEndOnce) {
    testing::TempFolder folder;
    EngineProcess process = EngineProcess::Start(StandInCommand(folder.Path(), {"sleep", "300"}));
    EXPECT_FALSE(process.Poll().has_value());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::optional<EngineEnd> end;
    while (!end && std::chrono::steady_clock::now() < deadline) end = process.Poll();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->exit_code, 0);
    // Later calls give the same end.
    EXPECT_EQ(process.Wait().exit_code, 0);
}

TEST(EngineProcess, ACrashIsToldInWords) {
    testing::TempFolder folder;
    const EngineEnd end = EngineProcess::Start(StandInCommand(folder.Path(), {"crash"})).Wait();
    EXPECT_EQ(end.signal, SIGABRT);
    EXPECT_NE(end.AbnormalEndNote().find("Sintrel was ended by signal 6"), std::string::npos)
        << end.AbnormalEndNote();
}

TEST(EngineProcess, TheExitStatusIsKept) {
    testing::TempFolder folder;
    EXPECT_EQ(EngineProcess::Start(StandInCommand(folder.Path(), {"exit", "3"})).Wait().exit_code,
              3);
}

TEST(EngineProcess, AMissingProgramIsReportedWithItsPath) {
    testing::TempFolder folder;
    try {
        EngineProcess::Start(EngineCommandFor(folder.Path()));
        ADD_FAILURE() << "started a program that does not exist";
    } catch (const RunError& error) {
        EXPECT_NE(std::string(error.what()).find((folder / "Sintrel").string()), std::string::npos)
            << error.what();
    }
}

TEST(EngineProcess, AMissingWorkingFolderIsReported) {
    testing::TempFolder folder;
    EngineCommand command = StandInCommand(folder.Path());
    command.working_folder = folder / "missing";
    EXPECT_THROW(EngineProcess::Start(command), RunError);
}

}  // namespace
}  // namespace korvane
