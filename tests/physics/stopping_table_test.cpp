#include "engine/physics/stopping_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "engine/engine_stop.h"

namespace sintrel {
namespace {

const DataFileLocator kFixtures({std::filesystem::path(KORVANE_TEST_FIXTURES) / "stopping"});
constexpr double kHelium4_amu = 4.002603;
constexpr double kCutoff_keV = 10.0;

// A run of He in the given mode with the ZIG85 coefficients of the fixtures.
struct HeliumRun {
    std::ostringstream log;
    StoppingSetup setup;
    std::unique_ptr<StoppingState> state = std::make_unique<StoppingState>();

    explicit HeliumRun(SpectrometerMode mode = SpectrometerMode::Rbs, double incident_keV = 2000.0,
                       StoppingModel model = StoppingModel::Zig85) {
        setup = make_stopping_setup(model, mode, 2, kHelium4_amu, kCutoff_keV, incident_keV,
                                    kFixtures, log);
    }
    double stopping(double energy_keV, double z2) {
        return stopping_cross_section(*state, setup, energy_keV, z2);
    }
    // The model evaluated directly, with a state of its own.
    double direct(double energy_keV, int z2) {
        auto own = std::make_unique<StoppingState>();
        return model_stopping(*own, setup, energy_keV, z2);
    }
};

// The grid energy i of a table from cutoff to top, computed here from its definition.
double grid_energy(double cutoff_keV, double top_keV, int i) {
    return cutoff_keV * std::exp(i * std::log(top_keV / cutoff_keV) / 1000.0);
}

TEST(StoppingTable, ModesGiveTheTableTopAndWordsTheModel) {
    EXPECT_EQ(mode_stopping_table_top_keV(SpectrometerMode::Rbs), 3500.0);
    EXPECT_EQ(mode_stopping_table_top_keV(SpectrometerMode::Meis), 420.0);
    EXPECT_EQ(mode_stopping_table_top_keV(SpectrometerMode::Soris), 300.0);
    EXPECT_EQ(mode_stopping_table_top_keV(SpectrometerMode::Caiciss), 5.0);

    EXPECT_EQ(stopping_model_from_word("ZIG77   "), StoppingModel::Zig77);
    EXPECT_EQ(stopping_model_from_word("MRS"), StoppingModel::Mrs);
    EXPECT_EQ(stopping_model_from_word("SRIM2K"), StoppingModel::Srim2000);
    EXPECT_EQ(stopping_model_from_word("SRIM2011"), StoppingModel::Srim2011);
    EXPECT_EQ(stopping_model_from_word("ZIG85"), StoppingModel::Zig85);
    EXPECT_EQ(stopping_model_from_word("NULL"), StoppingModel::Zig85);
}

// The ends of the grid are the cut-off and the top energy, and the table answers there with
// the model's own values.
TEST(StoppingTable, GridEndsGiveTheModelValuesThere) {
    HeliumRun run;
    EXPECT_NEAR(run.stopping(kCutoff_keV, 14), run.direct(kCutoff_keV, 14), 1e-12);
    EXPECT_NEAR(run.stopping(3500.0, 14), run.direct(3500.0, 14), 1e-12);
    const StoppingTable& table = run.state->table;
    EXPECT_EQ(table.energy_keV[0], kCutoff_keV);
    EXPECT_NEAR(table.energy_keV[1000], 3500.0, 3500.0 * 1e-14);
    EXPECT_NEAR(table.energy_keV[500], grid_energy(kCutoff_keV, 3500.0, 500), 1e-9);
    EXPECT_TRUE(run.log.str().empty());
}

// Between two grid points the answer is the straight line between the model's values there:
// the geometric mean of grid energies 500 and 501 lies half-way in ln E.
TEST(StoppingTable, InterpolatesLinearlyInTheIndexBetweenGridPoints) {
    HeliumRun run;
    const double lower = grid_energy(kCutoff_keV, 3500.0, 500);
    const double upper = grid_energy(kCutoff_keV, 3500.0, 501);
    const double expected = 0.5 * (run.direct(lower, 79) + run.direct(upper, 79));
    EXPECT_NEAR(run.stopping(std::sqrt(lower * upper), 79), expected, expected * 1e-9);
    // And the 1001-point table stays within 1E-4 of the model over the whole range.
    for (double energy_keV : {12.3, 47.0, 333.3, 1234.5, 3499.0}) {
        const double model = run.direct(energy_keV, 79);
        EXPECT_NEAR(run.stopping(energy_keV, 79), model, model * 1e-4) << energy_keV << " keV";
    }
}

// Outside the grid the value is 0; only the first five such requests of the run are reported.
TEST(StoppingTable, OutsideTheGridGivesZeroAndFiveWarningsAtMost) {
    HeliumRun run;
    for (double energy_keV : {9.99, 3500.5, 1.0, 5000.0, 0.0, 9.0, 4000.0}) {
        EXPECT_EQ(run.stopping(energy_keV, 14), 0.0) << energy_keV;
    }
    const std::string log = run.log.str();
    EXPECT_EQ(log.substr(0, log.find('\n')), " Energy Region Over       9.990000 keV");
    int lines = 0;
    for (char ch : log) lines += ch == '\n';
    EXPECT_EQ(lines, 5);
    EXPECT_EQ(run.state->table.range_warnings, 5);
    EXPECT_EQ(run.state->table.slots_in_use, 0);  // nothing was tabulated
}

TEST(StoppingTable, TenElementsFitAndTheEleventhStopsTheRun) {
    HeliumRun run;
    for (int z2 = 1; z2 <= 10; ++z2) {
        EXPECT_GT(run.stopping(1000.0, z2 + 0.7), 0.0) << "Z2 " << z2;  // Z2 is truncated
    }
    // The same element again, as from another column, uses its slot.
    EXPECT_EQ(run.stopping(1000.0, 6.0), run.stopping(1000.0, 6.2));
    EXPECT_EQ(run.state->table.slots_in_use, 10);
    EXPECT_EQ(run.state->table.slot_of_z2[6], 6);
    try {
        run.stopping(1000.0, 14.0);
        FAIL() << "an eleventh element was accepted";
    } catch (const EngineStop& stop) {
        EXPECT_EQ(stop.lines(), std::vector<std::string>{"Not support any target!!"});
        EXPECT_FALSE(stop.wait_for_key());
    }
}

// A 4 MeV He beam in RBS mode starts above the mode's 3500 keV: the table reaches 1 % above
// the beam, so the ion loses energy from its first slab on. A 2 MeV beam keeps the 3500 keV grid.
TEST(StoppingTable, TableTopRisesAboveAFastBeam) {
    HeliumRun fast(SpectrometerMode::Rbs, 4000.0);
    EXPECT_DOUBLE_EQ(fast.setup.table_top_keV, 4040.0);
    const double at_beam = fast.stopping(4000.0, 14);
    EXPECT_NEAR(at_beam, fast.direct(4000.0, 14), at_beam * 1e-4);
    EXPECT_GT(at_beam, 0.0);
    EXPECT_NEAR(fast.state->table.energy_keV[1000], 4040.0, 1e-9);
    EXPECT_TRUE(fast.log.str().empty());

    HeliumRun usual(SpectrometerMode::Rbs, 2000.0);
    EXPECT_EQ(usual.setup.table_top_keV, 3500.0);
    usual.stopping(1000.0, 14);
    EXPECT_NEAR(usual.state->table.energy_keV[1], grid_energy(kCutoff_keV, 3500.0, 1), 1e-12);

    EXPECT_EQ(stopping_table_top_keV(SpectrometerMode::Meis, 420.0), 420.0);
    EXPECT_EQ(stopping_table_top_keV(SpectrometerMode::Meis, 100.0), 420.0);
    EXPECT_DOUBLE_EQ(stopping_table_top_keV(SpectrometerMode::Meis, 500.0), 505.0);
    EXPECT_DOUBLE_EQ(stopping_table_top_keV(SpectrometerMode::Caiciss, 3.0), 5.0);
}

// A cut-off at or below 0, or at or above the table top, has no logarithmic grid.
TEST(StoppingTable, CutoffOutsideTheTableStopsTheRun) {
    for (double cutoff_keV : {0.0, -5.0, 420.0, 500.0}) {
        auto state = std::make_unique<StoppingState>();
        std::ostringstream log;
        const StoppingSetup setup =
            make_stopping_setup(StoppingModel::Zig85, SpectrometerMode::Meis, 1, 1.007825,
                                cutoff_keV, 100.0, kFixtures, log);
        EXPECT_THROW(stopping_cross_section(*state, setup, 50.0, 14), EngineStop) << cutoff_keV;
    }
}

TEST(StoppingTable, ElementNumberOutsideTheDataStopsTheRun) {
    HeliumRun run;
    EXPECT_THROW(run.stopping(1000.0, 93.0), EngineStop);
    EXPECT_THROW(run.stopping(1000.0, 0.5), EngineStop);
}

// Bragg's rule: fraction x coefficient x stopping over the columns above 1E-5. A column at
// exactly 1E-5 is not evaluated at all (its Z2 of 0 would otherwise stop the run).
TEST(SlabStopping, SumsTheColumnsAboveTheThreshold) {
    HeliumRun run;
    StoppingColumns columns;
    columns.z2 = {14, 8, 79, 0, 7, 0, 0, 0, 0, 0};
    columns.stopping_coefficient = {1.0, 0.9, 1.1, 1.0, 1.0, 1, 1, 1, 1, 1};
    const std::array<double, kMaxColumns> fractions = {0.6, 0.3, 0.09998, 1e-5, 2e-5,
                                                       0,   0,   0,       0,    0};
    const double energy_keV = 1500.0;
    const double expected =
        0.6 * 1.0 * run.stopping(energy_keV, 14) + 0.3 * 0.9 * run.stopping(energy_keV, 8) +
        0.09998 * 1.1 * run.stopping(energy_keV, 79) + 2e-5 * 1.0 * run.stopping(energy_keV, 7);
    EXPECT_NEAR(slab_stopping(*run.state, run.setup, columns, fractions, energy_keV), expected,
                expected * 1e-14);
    EXPECT_EQ(run.state->table.slots_in_use, 4);
}

}  // namespace
}  // namespace sintrel
