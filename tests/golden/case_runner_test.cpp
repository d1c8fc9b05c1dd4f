// The case runner with a stand-in engine: a shell script that writes result
// files the way the engine does, so that the run folder layout, the choice of
// files compared and the handling of a failed engine can be seen in isolation.

#include "tools/golden-compare/case_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/golden-compare/folder_compare.h"
#include "tools/golden-compare/scratch_folder.h"

namespace korvane::golden {
namespace {

namespace fs = std::filesystem;

void write_text(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

class GoldenCaseRunner : public ::testing::Test {
protected:
    void SetUp() override {
        write_text(source_root() / "examples/tiny/strag.dat", "RBS,SURFACE\n");
        write_text(source_root() / "examples/tiny/in.pcl", "# 100.0 0.0 0.0\n");
        write_text(case_folder() / "case.txt",
                   "input examples/tiny/strag.dat\ninput examples/tiny/in.pcl\n"
                   "arguments -in in.pcl\n");
        write_text(case_folder() / "tolerance.txt",
                   "relative 1e-6\nabsolute 1e-9\nlast_place_units 1\n");
    }

    fs::path source_root() const { return scratch_.path() / "source"; }
    fs::path case_folder() const { return scratch_.path() / "golden" / "tiny"; }
    fs::path engine() const { return scratch_.path() / "engine.sh"; }
    fs::path run_folder_note() const { return scratch_.path() / "run-folder.txt"; }
    CaseRunRequest request() const { return {engine(), source_root(), case_folder()}; }

    // A stand-in engine that checks its inputs and command line, notes where
    // it ran, and writes a spectrum with the given yield plus a check file.
    void install_engine(const std::string& yield, const std::string& spectrum_name = "14.tspc",
                        const std::string& last_command = "") {
        write_text(engine(),
                   "#!/bin/sh\n"
                   "pwd > '" +
                       run_folder_note().string() +
                       "'\n"
                       "echo ' Version : stand-in' \"$@\"\n"
                       "test -f strag.dat && test -f in.pcl && test -d spc || exit 3\n"
                       "printf '  5865   %13.3f\\n' " +
                       yield + " > spc/" + spectrum_name +
                       "\n"
                       "printf 'RBS\\n\\n' > strag.chk\n" +
                       last_command);
        fs::permissions(engine(), fs::perms::owner_all);
    }

    fs::path last_run_folder() const {
        std::ifstream in(run_folder_note());
        std::string line;
        std::getline(in, line);
        return line;
    }

    ScratchFolder scratch_{"korvane-golden-runner-test"};
};

TEST_F(GoldenCaseRunner, UpdateWritesEveryOutputButNoInputAndCheckThenPasses) {
    install_engine("1234.5674");
    std::ostringstream update_report;
    ASSERT_TRUE(update_case(request(), update_report)) << update_report.str();
    EXPECT_EQ(list_files(case_folder() / "expected"),
              (std::vector<std::string>{"spc/14.tspc", "stderr.txt", "stdout.txt", "strag.chk"}));
    EXPECT_EQ(read_whole_file(case_folder() / "expected/stdout.txt"),
              " Version : stand-in -in in.pcl\n");
    EXPECT_FALSE(fs::exists(last_run_folder())) << "run folder left behind";

    // The same engine with a rounding change in the last printed digit.
    install_engine("1234.5676");
    std::ostringstream check_report;
    EXPECT_TRUE(check_case(request(), check_report)) << check_report.str();
    EXPECT_NE(check_report.str().find("4 file(s) compared, 0 differ, 0 missing, 0 extra"),
              std::string::npos)
        << check_report.str();
    EXPECT_FALSE(fs::exists(last_run_folder())) << "run folder left behind";
    EXPECT_TRUE(fs::exists(case_folder() / "case.txt"));
    EXPECT_TRUE(fs::exists(case_folder() / "tolerance.txt"));
}

TEST_F(GoldenCaseRunner, CheckFailsOnAChangedSpectrumAndShowsTheLine) {
    install_engine("1234.567");
    std::ostringstream ignored;
    ASSERT_TRUE(update_case(request(), ignored));

    install_engine("1246.913");  // 1 % more
    std::ostringstream report;
    EXPECT_FALSE(check_case(request(), report));
    EXPECT_NE(report.str().find("spc/14.tspc: 1 line(s) differ"), std::string::npos)
        << report.str();
    EXPECT_NE(report.str().find("line 1, field 2: expected \"1234.567\", actual \"1246.913\""),
              std::string::npos)
        << report.str();
    EXPECT_NE(report.str().find("FAILED"), std::string::npos);
}

TEST_F(GoldenCaseRunner, CheckFailsOnFilesMissingOrExtra) {
    install_engine("1.000");
    std::ostringstream ignored;
    ASSERT_TRUE(update_case(request(), ignored));

    install_engine("1.000", "14.teng");
    std::ostringstream report;
    EXPECT_FALSE(check_case(request(), report));
    EXPECT_NE(report.str().find("spc/14.tspc: expected, but the run did not write it"),
              std::string::npos)
        << report.str();
    EXPECT_NE(report.str().find("spc/14.teng: written by the run, but not in the expected set"),
              std::string::npos)
        << report.str();
}

TEST_F(GoldenCaseRunner, AnEngineThatDiesFailsTheCheckAndIsNeverRecorded) {
    install_engine("1.000");
    std::ostringstream ignored;
    ASSERT_TRUE(update_case(request(), ignored));
    const std::string recorded = read_whole_file(case_folder() / "expected/spc/14.tspc");

    install_engine("2.000", "14.tspc", "kill -SEGV $$\n");
    std::ostringstream check_report;
    EXPECT_FALSE(check_case(request(), check_report));
    EXPECT_NE(check_report.str().find("ended by signal 11"), std::string::npos)
        << check_report.str();

    std::ostringstream update_report;
    EXPECT_FALSE(update_case(request(), update_report));
    EXPECT_EQ(read_whole_file(case_folder() / "expected/spc/14.tspc"), recorded);
    EXPECT_FALSE(fs::exists(last_run_folder())) << "run folder left behind";
}

TEST_F(GoldenCaseRunner, KeptRunFolderIsNamedAndRemains) {
    install_engine("1.000");
    std::ostringstream ignored;
    ASSERT_TRUE(update_case(request(), ignored));
    std::ostringstream report;
    EXPECT_TRUE(check_case(request(), report, true));
    const fs::path kept = last_run_folder();
    EXPECT_TRUE(fs::is_regular_file(kept / "spc/14.tspc"));
    EXPECT_NE(report.str().find("run folder kept: " + kept.string()), std::string::npos)
        << report.str();
    fs::remove_all(kept);
}

TEST_F(GoldenCaseRunner, CheckWithoutAnExpectedSetSaysHowToMakeOne) {
    install_engine("1.000");
    std::ostringstream report;
    EXPECT_THROW(
        {
            try {
                check_case(request(), report);
            } catch (const std::runtime_error& error) {
                EXPECT_NE(std::string(error.what()).find("make golden-update"), std::string::npos);
                throw;
            }
        },
        std::runtime_error);
}

}  // namespace
}  // namespace korvane::golden
