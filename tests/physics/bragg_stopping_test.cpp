#include "engine/physics/bragg_stopping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "tests/physics/energy_loss_fixture.h"

namespace sintrel::testing {
namespace {

using Fractions = std::array<double, kMaxColumns>;

// SiO2, Au and a gold-silicide mix with a nitrogen trace at exactly the 1E-5
// threshold (left out of Bragg's rule), stacked SiO2 / Au / SiO2 / mix so
// that one composition comes back after another.
const Fractions kSilica = {1.0 / 3.0, 2.0 / 3.0, 0, 0, 0, 0, 0, 0, 0, 0};
const Fractions kGold = {0, 0, 1.0, 0, 0, 0, 0, 0, 0, 0};
const Fractions kMix = {0.5, 0, 0.49999, 1e-5, 0, 0, 0, 0, 0, 0};

struct BraggTarget : EnergyLossFixture {
    BraggTarget() {
        column(0, 14.0, 1.0);
        column(1, 8.0, 0.9);
        column(2, 79.0, 1.1);
        column(3, 7.0, 1.0);
        slabs(3, 10.0, kSilica);
        slabs(2, 20.0, kGold);
        slabs(4, 10.0, kSilica);
        slabs(1, 5.0, kMix);
        prepare();
    }
    const BraggStoppingTable& bragg() const { return state->physics.bragg_stopping; }
    double tabulated(int slab_index, double energy_keV) {
        RunPhysics& p = state->physics;
        return tabulated_slab_stopping(p.bragg_stopping, p.stopping, p.stopping_setup,
                                       p.stopping_columns, state->slabs, slab_index, energy_keV);
    }
    double direct(const Fractions& fractions, double energy_keV) {
        RunPhysics& p = state->physics;
        return slab_stopping(p.stopping, p.stopping_setup, p.stopping_columns, fractions,
                             energy_keV);
    }
    // Bragg's rule from the model itself, outside any table (exact at grid energies).
    double from_model(const Fractions& fractions, double energy_keV) {
        const RunPhysics& p = state->physics;
        auto own = std::make_unique<StoppingState>();
        double sum = 0.0;
        for (int j = 0; j < kMaxColumns; ++j) {
            if (fractions[j] <= 1e-5) continue;
            sum += fractions[j] * p.stopping_columns.stopping_coefficient[j] *
                   model_stopping(*own, p.stopping_setup, energy_keV,
                                  static_cast<int>(p.stopping_columns.z2[j]));
        }
        return sum;
    }
    double grid_energy_keV(double i) const {
        const StoppingTable& table = state->physics.stopping.table;
        return table.cutoff_keV * std::exp(i * std::log(table.top_keV / table.cutoff_keV) / 1000.0);
    }
};

TEST(BraggStopping, OneRowPerDistinctCompositionEvenWhenItComesBack) {
    BraggTarget target;
    ASSERT_TRUE(target.bragg().built);
    EXPECT_EQ(target.bragg().sums.size(), 3u);
    const int silica = target.bragg().composition_of_slab[0];
    for (int k : {1, 2, 5, 6, 7, 8}) EXPECT_EQ(target.bragg().composition_of_slab[k], silica) << k;
    EXPECT_NE(target.bragg().composition_of_slab[3], silica);
    EXPECT_EQ(target.bragg().composition_of_slab[3], target.bragg().composition_of_slab[4]);
    EXPECT_NE(target.bragg().composition_of_slab[9], target.bragg().composition_of_slab[3]);
}

// At grid and mid-grid energies the tabulated sum is the sum of the
// interpolated elements; at grid energies both are the model's own Bragg sum.
TEST(BraggStopping, EqualsTheDirectSumOnAndBetweenGridEnergies) {
    BraggTarget target;
    const struct {
        int slab_index;
        const Fractions& fractions;
    } slabs[] = {{0, kSilica}, {3, kGold}, {9, kMix}};
    for (const auto& slab : slabs) {
        for (double i : {0.0, 1.0, 250.0, 777.0, 999.0, 1000.0, 0.5, 123.5, 640.25, 999.5}) {
            const double energy_keV = target.grid_energy_keV(i);
            const double tabulated = target.tabulated(slab.slab_index, energy_keV);
            const double direct = target.direct(slab.fractions, energy_keV);
            EXPECT_NEAR(tabulated, direct, 1e-13 * direct) << slab.slab_index << " " << i;
            if (i == std::floor(i)) {
                const double model = target.from_model(slab.fractions, energy_keV);
                EXPECT_NEAR(tabulated, model, 1e-9 * model) << slab.slab_index << " " << i;
            }
        }
    }
}

// Outside the grid the value is 0 and the range warning is printed once per
// element of the slab, as the direct sum prints it.
TEST(BraggStopping, OutsideTheGridGivesZeroWithTheDirectSumsWarnings) {
    BraggTarget target;
    target.log.str("");
    const double above_top_keV = target.grid_energy_keV(1000.0) * 1.01;
    EXPECT_EQ(target.tabulated(0, above_top_keV), 0.0);
    const std::string text = target.log.str();
    std::size_t warnings = 0;
    for (std::size_t at = text.find("Energy Region Over"); at != std::string::npos;
         at = text.find("Energy Region Over", at + 1)) {
        ++warnings;
    }
    EXPECT_EQ(warnings, 2u);  // silicon and oxygen
    EXPECT_EQ(target.tabulated(3, target.grid_energy_keV(0.0) * 0.5), 0.0);
}

// Before the table is built the direct sum answers.
TEST(BraggStopping, UnbuiltTableFallsBackToTheDirectSum) {
    EnergyLossFixture fixture;
    fixture.column(0, 14.0);
    fixture.column(1, 8.0);
    fixture.slabs(2, 10.0, kSilica);
    RunPhysics& p = fixture.state->physics;
    prepare_run_physics(*fixture.state, DataFileLocator({EnergyLossFixture::data_folder()}),
                        fixture.log);
    ASSERT_FALSE(p.bragg_stopping.built);
    const double energy_keV = 1234.0;
    const double tabulated =
        tabulated_slab_stopping(p.bragg_stopping, p.stopping, p.stopping_setup, p.stopping_columns,
                                fixture.state->slabs, 1, energy_keV);
    EXPECT_GT(tabulated, 0.0);
    EXPECT_EQ(tabulated,
              slab_stopping(p.stopping, p.stopping_setup, p.stopping_columns, kSilica, energy_keV));
}

}  // namespace
}  // namespace sintrel::testing
