#include "engine/engine_main.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/command_line.h"
#include "tests/engine/engine_test_support.h"

namespace sintrel {
namespace {

using testing::ContextFixture;
using testing::lines_of;
using testing::read_file;
using testing::TempFolder;
using testing::write_file;

const std::filesystem::path kExamples = std::filesystem::path(KORVANE_SOURCE_DIR) / "examples";

// The physical data files a run of the examples reads (SRIM2011 stopping,
// the peak-tail, He+ fraction and 28Si tables), from the shipped data.
const char* const kPhysicsDataFiles[] = {"SRIM2011-H.dat", "SRIM2011-He.dat", "sigma0.dat",
                                         "he1.dat", "28Si-p-p-28Si-150deg.dat"};

// A working folder ready for a run: spc, the data tables and an input file.
void prepare_run_folder(const std::filesystem::path& folder, const std::filesystem::path& input) {
    std::filesystem::create_directory(folder / "spc");
    write_file(folder / "isotope.dat", testing::synthetic_isotope_table());
    write_file(folder / "EBinding.dat", testing::synthetic_binding_table());
    const std::filesystem::path data = std::filesystem::path(KORVANE_SOURCE_DIR) / "data";
    for (const char* name : kPhysicsDataFiles)
        std::filesystem::copy_file(data / name, folder / name);
    std::filesystem::copy_file(input, folder / "strag.dat");
}

// The keyword summary that ends a run: an empty line, the eleven option
// lines and an empty line.
constexpr std::size_t kSummaryLineCount = 13;

std::vector<std::string> summary_of(const std::vector<std::string>& lines) {
    if (lines.size() < kSummaryLineCount) return {};
    return std::vector<std::string>(lines.end() - kSummaryLineCount, lines.end());
}

std::vector<std::string> with_blank(const std::vector<std::string>& lines) {
    std::vector<std::string> result;
    for (const auto& line : lines) result.push_back(" " + line);
    return result;
}

TEST(EngineRun, MissingResultFolderStopsAfterAKeyPress) {
    ContextFixture fixture("first line\nsecond line\n");
    EXPECT_EQ(run_engine({}, fixture.context()), kExitInputError);
    EXPECT_EQ(fixture.log(),
              " Version : 0.98.32\n Please make directory\n Ex.> mkdir spc\n Push RETURN key\n"
              " Run stopped: exit status 2 (input error)\n");
    // Exactly one line was read as the key press.
    std::string rest;
    std::getline(fixture.keys(), rest);
    EXPECT_EQ(rest, "second line");
    EXPECT_FALSE(std::filesystem::exists(fixture.folder() / "strag.chk"));
}

TEST(EngineRun, WrongArgumentsPrintTheUsageAndReadNothing) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-s"}, {"-x", "value"}}) {
        ContextFixture fixture;
        std::filesystem::create_directory(fixture.folder() / "spc");
        EXPECT_EQ(run_engine(args, fixture.context()), kExitInputError);
        std::vector<std::string> expected{" Version : 0.98.32"};
        for (const auto& line : with_blank(usage_lines())) expected.push_back(line);
        expected.push_back(" Run stopped: exit status 2 (input error)");
        EXPECT_EQ(lines_of(fixture.log()), expected) << args.front();
        EXPECT_TRUE(std::filesystem::exists(fixture.folder() / "spc" / "tmp"));
        EXPECT_FALSE(std::filesystem::exists(fixture.folder() / "strag.chk"));
    }
}

TEST(EngineRun, MissingInputOrDataFileAsksForAKeyPress) {
    ContextFixture no_input("\n");
    prepare_run_folder(no_input.folder(), kExamples / "rbs-au-si/strag.dat");
    EXPECT_EQ(run_engine({"-s", "other.dat"}, no_input.context()), kExitInputError);
    EXPECT_EQ(lines_of(no_input.log()),
              (std::vector<std::string>{" Version : 0.98.32", " other.dat NULL NULL",
                                        " Cannot open file  other.dat", " Push RETURN key",
                                        " Run stopped: exit status 2 (input error)"}));

    ContextFixture no_isotopes;
    prepare_run_folder(no_isotopes.folder(), kExamples / "rbs-au-si/strag.dat");
    std::filesystem::remove(no_isotopes.folder() / "isotope.dat");
    EXPECT_EQ(run_engine({}, no_isotopes.context()), kExitDataFileError);
    const auto lines = lines_of(no_isotopes.log());
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], " Cannot open file  isotope.dat");
    EXPECT_EQ(lines[lines.size() - 2], " Push RETURN key");
    EXPECT_EQ(lines.back(), " Run stopped: exit status 3 (data file error)");
}

TEST(EngineRun, NormalRunWritesTheCheckFileAndPrintsTheSummary) {
    ContextFixture fixture;
    prepare_run_folder(fixture.folder(), kExamples / "meis-sio2-si/strag.dat");
    EXPECT_EQ(run_engine({}, fixture.context()), kExitNormal);
    const auto lines = lines_of(fixture.log());
    ASSERT_GT(lines.size(), 4 + kSummaryLineCount) << fixture.log();
    EXPECT_EQ(lines[0], " Version : 0.98.32");
    EXPECT_EQ(lines[1], " NULL NULL NULL");
    EXPECT_EQ(lines[2], " Warning.  There is no rawdata file written in strag.dat file.");
    EXPECT_EQ(lines[3], "");
    const auto summary = summary_of(lines);
    EXPECT_EQ(summary[0], "");
    EXPECT_EQ(summary[1], "Simulation Mode        (MEIS,RBS,CAICISS,SORIS)  MEIS    ");
    EXPECT_EQ(summary[3], "Stopping Power         (ZIG77,ZIG85,MRS,SRIM2K,SRSRIM2011");
    EXPECT_EQ(summary[4], "Cross Section          (COULOMB,ZBL,LEE)         LEE     ");
    EXPECT_EQ(summary[7], "Charge Exc. or Frac.   (EXCON,EXCOFF,FFIX,FENG)  FENG    ");
    EXPECT_EQ(summary[11], "Pileup correction      (PILON,PILOFF)            PILOFF  ");
    EXPECT_EQ(summary[12], "");

    const auto check = lines_of(read_file(fixture.folder() / "strag.chk"));
    ASSERT_GT(check.size(), 20u);
    EXPECT_EQ(check[3], " 100");
    EXPECT_EQ(check[14].substr(0, 14), "    14,     8,");
}

// The check file echoes the input's mass row as the file gives it, also
// the mass word of an empty column, which the run description does not
// keep (its column is absent).
TEST(EngineRun, TheCheckFileEchoesTheMassWordOfAnEmptyColumn) {
    ContextFixture fixture;
    prepare_run_folder(fixture.folder(), kExamples / "rbs-au-si/strag.dat");
    std::string text = read_file(fixture.folder() / "strag.dat");
    const std::string masses = "     *,     *,     *,";
    const auto at = text.find(masses);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, masses.size(), "     *,     *,    28,");
    write_file(fixture.folder() / "strag.dat", text);
    EXPECT_EQ(run_engine({}, fixture.context()), kExitNormal) << fixture.log();
    const auto check = lines_of(read_file(fixture.folder() / "strag.chk"));
    ASSERT_GT(check.size(), 15u);
    EXPECT_EQ(check[14].substr(0, 21), "    79,    14,     0,");
    EXPECT_EQ(check[15].substr(0, 21), " 0.000, 0.000,28.000,");
}

TEST(EngineRun, EveryStopEndsWithItsExitStatus) {
    // One change to the RBS example's run folder per case.
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> damage;
        int status;
    };
    const auto replace_in_input = [](const std::string& from, const std::string& to) {
        return [from, to](const std::filesystem::path& folder) {
            std::string text = read_file(folder / "strag.dat");
            const auto at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
            write_file(folder / "strag.dat", text);
        };
    };
    const Case cases[] = {
        {"binding energies missing",
         [](const std::filesystem::path& f) { std::filesystem::remove(f / "EBinding.dat"); },
         kExitDataFileError},
        // Read during the simulation, not before it: still a data-file error.
        {"helium stopping table missing",
         [](const std::filesystem::path& f) { std::filesystem::remove(f / "SRIM2011-He.dat"); },
         kExitDataFileError},
        {"isotope table cut short",
         [](const std::filesystem::path& f) { write_file(f / "isotope.dat", "H, 1, 1.0\n"); },
         kExitDataFileError},
        {"element column beyond the isotope table",
         replace_in_input("    79,    14,", "    95,    14,"), kExitInputError},
        {"a channel scale of no width, refused as it is read",
         replace_in_input(" 2.000000, 0.000000, 1, keV/channel",
                          " 0.000000, 0.000000, 1, keV/channel"),
         kExitInputError},
    };
    for (const Case& c : cases) {
        ContextFixture fixture("\n");
        prepare_run_folder(fixture.folder(), kExamples / "rbs-au-si/strag.dat");
        c.damage(fixture.folder());
        EXPECT_EQ(run_engine({}, fixture.context()), c.status) << c.what;
        const auto lines = lines_of(fixture.log());
        ASSERT_FALSE(lines.empty()) << c.what;
        EXPECT_EQ(lines.back().rfind(" Run stopped: exit status " + std::to_string(c.status), 0),
                  0u)
            << c.what << ": " << lines.back();
        // A stopped run writes no total spectrum.
        EXPECT_FALSE(std::filesystem::exists(fixture.folder() / "spc" / "meis.spc")) << c.what;
    }
}

// The real program, started in a temporary folder with standard input at
// its end, as the desktop program starts it.
class SintrelProgram : public ::testing::Test {
protected:
    std::string run_in(const std::filesystem::path& folder, const std::string& arguments = "") {
        const std::filesystem::path program =
            std::filesystem::path(KORVANE_PROGRAM_DIR) / "Sintrel";
        const std::string command = "cd '" + folder.string() + "' && timeout 60 '" +
                                    program.string() + "' " + arguments +
                                    " < /dev/null > stdout.txt 2> stderr.txt";
        exit_status_ = std::system(command.c_str());
        return read_file(folder / "stdout.txt");
    }
    int exit_status_ = -1;
};

TEST_F(SintrelProgram, MissingResultFolder) {
    TempFolder folder;
    const std::string out = run_in(folder.path());
    // The wait on a closed input returns at once; the status says why the run ended.
    ASSERT_TRUE(WIFEXITED(exit_status_));
    EXPECT_EQ(WEXITSTATUS(exit_status_), kExitInputError);
    EXPECT_EQ(out,
              " Version : 0.98.32\n Please make directory\n Ex.> mkdir spc\n Push RETURN key\n"
              " Run stopped: exit status 2 (input error)\n");
    EXPECT_EQ(read_file(folder.path() / "stderr.txt"), "");
}

TEST_F(SintrelProgram, RunsTheRbsExample) {
    TempFolder folder;
    prepare_run_folder(folder.path(), kExamples / "rbs-au-si/strag.dat");
    const auto lines = lines_of(run_in(folder.path()));
    EXPECT_EQ(exit_status_, 0);
    ASSERT_GT(lines.size(), kSummaryLineCount);
    EXPECT_EQ(lines[0], " Version : 0.98.32");
    const auto summary = summary_of(lines);
    EXPECT_EQ(summary[1], "Simulation Mode        (MEIS,RBS,CAICISS,SORIS)  RBS     ");
    EXPECT_EQ(summary[5], "Target Isotope         (ALL,AVEMASS)             ALL     ");
    EXPECT_EQ(summary[6], "Emergent Energy        (HALF,SURFACE)            SURFACE ");
    EXPECT_EQ(summary[7], "Charge Exc. or Frac.   (EXCON,EXCOFF,FFIX,FENG)  FFIX    ");
    EXPECT_EQ(summary[8], "Layer-by-Layer Spectra (LLSON,LLSOFF)            LLSON   ");
    EXPECT_EQ(summary[10], "Solid angle            (LSLDANG,ONESLD)          ONESLD  ");
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "strag.chk"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "spc" / "tmp"));
    EXPECT_EQ(read_file(folder.path() / "stderr.txt"), "");
}

TEST_F(SintrelProgram, FindsItsDataBesideTheProgram) {
    // No data files in the working folder: program/data is used.
    TempFolder folder;
    std::filesystem::create_directory(folder.path() / "spc");
    std::filesystem::copy_file(kExamples / "meis-sio2-si/strag.dat", folder.path() / "strag.dat");
    const auto lines = lines_of(run_in(folder.path()));
    ASSERT_GT(lines.size(), kSummaryLineCount) << read_file(folder.path() / "stdout.txt");
    EXPECT_EQ(summary_of(lines)[1], "Simulation Mode        (MEIS,RBS,CAICISS,SORIS)  MEIS    ");
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "strag.chk"));
}

TEST_F(SintrelProgram, UsageForAnUnknownOption) {
    TempFolder folder;
    std::filesystem::create_directory(folder.path() / "spc");
    const auto lines = lines_of(run_in(folder.path(), "-x value"));
    ASSERT_TRUE(WIFEXITED(exit_status_));
    EXPECT_EQ(WEXITSTATUS(exit_status_), kExitInputError);
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[1], " *****************************");
    EXPECT_EQ(lines[4], " Usage : % a.out [-s strag_file] [-in pcl_file]");
}

}  // namespace
}  // namespace sintrel
