#include "engine/simulate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine_main.h"
#include "engine/input_reader.h"
#include "engine/run_output.h"
#include "tests/engine/engine_test_support.h"

namespace sintrel {
namespace {

using testing::ContextFixture;
using testing::read_file;
using testing::TempFolder;

const std::filesystem::path kSource = KORVANE_SOURCE_DIR;

// Inputs of several modes and options: RBS, MEIS with all isotopes,
// close-encounter files, SORIS, pile-up, EXACT, the large detector,
// diffusion.
struct CaseInput {
    const char* folder;  // below the source tree, holding strag.dat
    const char* pcl_in = nullptr;
    const char* pcl_out = nullptr;
};

const CaseInput kCases[] = {
    {"examples/rbs-au-si"},
    {"examples/meis-sio2-si"},
    {"examples/meis-pcl-si", "p0000p0000.pcl", "p4500p18000.pcl"},
    {"tests/golden/inputs/soris-ta2o5-si"},
    {"tests/golden/inputs/rbs-pileup-srim2k"},
    {"tests/golden/inputs/rbs-exact-zig77"},
    {"tests/golden/inputs/meis-lsldang-hfo2-si"},
    {"tests/golden/inputs/rbs-diffusion-au-ni-si"},
};

RunInput read_case(const CaseInput& c) {
    ContextFixture fixture;
    const std::filesystem::path folder = kSource / c.folder;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::copy_file(entry.path(), fixture.folder() / entry.path().filename());
    RunFiles files;
    if (c.pcl_in) files.close_encounter_in = FileName(c.pcl_in);
    if (c.pcl_out) files.close_encounter_out = FileName(c.pcl_out);
    return read_run_input(fixture.context(), files);
}

PhysicsData shipped_data() {
    return PhysicsData(DataFileLocator({kSource / "data"}));
}

// Two results agree bit for bit: spectra, energy scale and run log.
void expect_identical(const RunResult& a, const RunResult& b, const std::string& what) {
    EXPECT_EQ(a.boundary_energy_eV, b.boundary_energy_eV) << what;
    EXPECT_EQ(a.log, b.log) << what;
    ASSERT_EQ(a.columns.size(), b.columns.size()) << what;
    for (std::size_t j = 0; j < a.columns.size(); ++j) {
        EXPECT_EQ(a.columns[j].element.values, b.columns[j].element.values) << what;
        EXPECT_EQ(a.columns[j].element.first_channel, b.columns[j].element.first_channel) << what;
        ASSERT_EQ(a.columns[j].isotope_blocks.size(), b.columns[j].isotope_blocks.size()) << what;
        for (std::size_t k = 0; k < a.columns[j].isotope_blocks.size(); ++k)
            EXPECT_EQ(a.columns[j].isotope_blocks[k].values, b.columns[j].isotope_blocks[k].values);
        ASSERT_EQ(a.columns[j].layers.size(), b.columns[j].layers.size()) << what;
        for (std::size_t k = 0; k < a.columns[j].layers.size(); ++k)
            EXPECT_EQ(a.columns[j].layers[k].values, b.columns[j].layers[k].values) << what;
    }
    EXPECT_EQ(a.total.values, b.total.values) << what;
    EXPECT_EQ(a.pileup_added.values, b.pileup_added.values) << what;
    EXPECT_EQ(a.pileup_removed.values, b.pileup_removed.values) << what;
}

TEST(Simulate, WritesWhatTheConsoleProgramWrites) {
    // The whole console run of the RBS example, and simulate() of the same
    // input with its result written by the console program's writers: every
    // spectrum file equal byte for byte.
    const PhysicsData data = shipped_data();
    for (const CaseInput& c : {kCases[0], kCases[1], kCases[4]}) {
        ContextFixture program("");
        const RunContext context{program.context().log, program.keys(), program.folder(),
                                 DataFileLocator({kSource / "data"})};
        std::filesystem::create_directory(program.folder() / "spc");
        std::filesystem::copy_file(kSource / c.folder / "strag.dat",
                                   program.folder() / "strag.dat");
        run_engine({}, context);

        const RunResult result = simulate(read_case(c), data);
        TempFolder library;
        write_result_files(result, library.path());

        int compared = 0;
        for (const auto& entry : std::filesystem::directory_iterator(library.path())) {
            const auto name = entry.path().filename();
            EXPECT_EQ(read_file(entry.path()), read_file(program.folder() / "spc" / name))
                << c.folder << " " << name;
            ++compared;
        }
        EXPECT_GE(compared, 10) << c.folder;  // six per column and four totals
        // The simulation's log is the part of the console log between the
        // check file and the keyword summary.
        EXPECT_NE(program.log().find(result.log.substr(0, 200)), std::string::npos) << c.folder;
    }
}

TEST(Simulate, ConcurrentRunsEqualTheSameRunsOneAfterAnother) {
    const PhysicsData data = shipped_data();
    std::vector<RunInput> inputs;
    for (const CaseInput& c : kCases) inputs.push_back(read_case(c));

    std::vector<RunResult> sequential;
    for (const RunInput& input : inputs) sequential.push_back(simulate(input, data));

    // Every case on its own thread, twice over, all at once, with one shared
    // PhysicsData (whose tables the first simulation of each kind reads).
    const PhysicsData shared = shipped_data();
    std::vector<RunResult> concurrent(2 * inputs.size());
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < concurrent.size(); ++k) {
        threads.emplace_back(
            [&, k] { concurrent[k] = simulate(inputs[k % inputs.size()], shared); });
    }
    for (std::thread& thread : threads) thread.join();

    for (std::size_t k = 0; k < concurrent.size(); ++k) {
        expect_identical(concurrent[k], sequential[k % inputs.size()],
                         kCases[k % inputs.size()].folder);
    }
}

TEST(Simulate, AStopCarriesItsMessageAndTheLogBeforeIt) {
    // A proton beam with a mass the stopping tables cannot serve... simplest
    // stop of the run proper: no data files at all.
    const PhysicsData nowhere(DataFileLocator({std::filesystem::path("/nonexistent-folder")}));
    const RunInput input = read_case(kCases[0]);
    try {
        (void)simulate(input, nowhere);
        FAIL() << "a run without isotope.dat must stop";
    } catch (const SimulationError& error) {
        ASSERT_FALSE(error.lines().empty());
        EXPECT_NE(error.lines().front().find("isotope.dat"), std::string::npos);
        EXPECT_TRUE(error.wait_for_key());
    }
}

TEST(Simulate, LiveLogSeesTheSameLines) {
    const PhysicsData data = shipped_data();
    std::ostringstream live;
    const RunResult result = simulate(read_case(kCases[0]), data, &live);
    EXPECT_FALSE(result.log.empty());
    EXPECT_EQ(live.str(), result.log);
}

}  // namespace
}  // namespace sintrel
