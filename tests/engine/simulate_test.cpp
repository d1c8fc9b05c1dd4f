#include "engine/simulate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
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

// The RBS example's input file (Au in column 1, Si in column 2) with
// silicon moved to column 3, column 2 left empty (Z 0) and silicon's mass
// word `silicon_mass`: the value lines from the Z row to the END ruler have
// their second and third fields exchanged.
std::string silicon_in_third_column(const std::string& silicon_mass) {
    std::istringstream example(read_file(kSource / kCases[0].folder / "strag.dat"));
    std::string text;
    bool in_columns = false;
    for (std::string line; std::getline(example, line);) {
        in_columns = in_columns || line.find("79,    14,") != std::string::npos;
        std::vector<std::string> fields{""};  // the text between commas, the last one too
        for (const char ch : line) {
            if (ch == ',') {
                fields.emplace_back();
            } else {
                fields.back() += ch;
            }
        }
        if (in_columns && fields.size() > kMaxColumns) {
            std::swap(fields[1], fields[2]);
            if (line.find("Mass (") != std::string::npos) fields[2] = silicon_mass;
            line.clear();
            for (std::size_t k = 0; k < fields.size(); ++k) line += (k ? "," : "") + fields[k];
        }
        if (line.starts_with("END")) in_columns = false;
        text += line + "\n";
    }
    return text;
}

TEST(Simulate, AnAbsentColumnAndAChosenMassRunAsTheInputFileSaysThem) {
    // The same target built in code: the example as read, silicon's column
    // moved to index 2, index 1 left absent. All other values come from the
    // reader, so the spectra must agree bit for bit.
    const PhysicsData data = shipped_data();
    const struct {
        const char* mass_word;
        std::optional<double> chosen_mass_amu;
    } cases[] = {{"*", std::nullopt}, {"28.0", 28.0}};
    std::vector<RunResult> silicon_results;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mass_word);
        RunInput built = read_case(kCases[0]);
        ASSERT_TRUE(built.columns[1].has_value());
        built.columns[2] = built.columns[1];
        built.columns[2]->chosen_mass_amu = c.chosen_mass_amu;
        built.columns[1] = std::nullopt;
        for (int k = 0; k < built.slabs.slab_count; ++k) {
            Slab& slab = built.slabs.slabs[k];
            std::swap(slab.composition[1], slab.composition[2]);
            std::swap(slab.close_encounter[1], slab.close_encounter[2]);
            std::swap(slab.asymmetry[1], slab.asymmetry[2]);
        }

        ContextFixture fixture;
        testing::write_file(fixture.folder() / "strag.dat", silicon_in_third_column(c.mass_word));
        const RunInput read = read_run_input(fixture.context(), RunFiles{});
        EXPECT_FALSE(read.columns[1].has_value());
        ASSERT_TRUE(read.columns[2].has_value());
        EXPECT_EQ(read.columns[2]->z, 14.0);
        EXPECT_EQ(read.columns[2]->chosen_mass_amu, c.chosen_mass_amu);

        const RunResult from_code = simulate(built, data);
        const RunResult from_file = simulate(read, data);
        ASSERT_EQ(from_code.columns.size(), 2u);
        EXPECT_EQ(from_code.columns[1].column_index, 2);
        expect_identical(from_code, from_file, c.mass_word);
        silicon_results.push_back(from_code);
    }
    // The chosen mass reaches the physics: one isotope of 28 u scatters
    // otherwise than natural silicon.
    EXPECT_NE(silicon_results[0].columns[1].element.values,
              silicon_results[1].columns[1].element.values);
}

TEST(Simulate, StopsOnAPresentColumnItCannotCalculate) {
    const PhysicsData data = shipped_data();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        double z;
        std::optional<double> chosen_mass_amu;
        const char* message_part;
    } cases[] = {
        {"Z 0 (an empty column is nullopt)", 0.0, std::nullopt, "Z = 0"},
        {"Z beyond the isotope table", 84.0, std::nullopt, "Z = 84"},
        {"Z not a number", nan, std::nullopt, "Z = NaN"},
        {"mass 0", 14.0, 0.0, "mass = 0"},
        {"negative mass", 14.0, -28.0, "mass = -28"},
        {"mass above 300 u", 14.0, 301.0, "mass = 301"},
    };
    for (const auto& c : cases) {
        RunInput input = read_case(kCases[0]);
        input.columns[1]->z = c.z;
        input.columns[1]->chosen_mass_amu = c.chosen_mass_amu;
        try {
            (void)simulate(input, data);
            ADD_FAILURE() << c.name << ": the run must stop";
        } catch (const SimulationError& error) {
            ASSERT_FALSE(error.lines().empty()) << c.name;
            const std::string& line = error.lines().front();
            EXPECT_TRUE(line.starts_with("Input Error! Element column 2: "))
                << c.name << ": " << line;
            EXPECT_NE(line.find(c.message_part), std::string::npos) << c.name << ": " << line;
        }
    }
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

// Columns shared between threads: every case, its present columns dealt
// into two groups, into one group per column and by depth into two and
// three groups, gives the whole run's
// spectra, totals and pile-up bit for bit (the log is not kept). Groups
// that miss a column, repeat one or name an empty one are refused.
TEST(Simulate, ColumnGroupsOnThreadsGiveTheWholeRunsSpectra) {
    const PhysicsData data = shipped_data();
    int split_runs = 0;
    for (const CaseInput& c : kCases) {
        const RunInput input = read_case(c);
        RunResult whole = simulate(input, data);
        whole.log.clear();
        std::vector<int> present;
        for (int j = 0; j < kMaxColumns; ++j) {
            if (input.columns[static_cast<std::size_t>(j)]) present.push_back(j);
        }
        std::vector<std::vector<int>> two_groups(2);
        std::vector<std::vector<int>> one_each;
        for (std::size_t k = 0; k < present.size(); ++k) {
            // The later columns first: a group's columns in any order.
            two_groups[k % 2].insert(two_groups[k % 2].begin(), present[k]);
            one_each.push_back({present[k]});
        }
        for (const auto& groups : {two_groups, one_each, deal_columns_by_depth(input, 2),
                                   deal_columns_by_depth(input, 3)}) {
            expect_identical(simulate_column_groups(input, data, groups), whole, c.folder);
            if (groups.size() > 1 && !groups[1].empty()) ++split_runs;
        }
    }
    EXPECT_GE(split_runs, 8);

    const RunInput example = read_case(kCases[0]);  // Au in column 0, Si in column 1
    // Silicon's walks reach the deepest slab: it goes first, gold beside it.
    EXPECT_EQ(deal_columns_by_depth(example, 2), (std::vector<std::vector<int>>{{1}, {0}}));
    EXPECT_EQ(deal_columns_by_depth(example, 5), (std::vector<std::vector<int>>{{1}, {0}}));
    EXPECT_EQ(deal_columns_by_depth(example, 1), (std::vector<std::vector<int>>{{1, 0}}));
    const std::vector<std::vector<std::vector<int>>> refused = {
        {{0}}, {{0, 1}, {1}}, {{0}, {1, 2}}, {{0, 1, 7}}, {{0}, {1}, {-1}}};
    for (const auto& groups : refused) {
        EXPECT_THROW(simulate_column_groups(example, data, groups), std::invalid_argument);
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
