#include "gui/model/slab_computation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "gui/model/layer_composition.h"
#include "gui/model/slab_stopping.h"
#include "tests/gui_model/target_test_tables.h"

namespace korvane {
namespace {

using testing::MakeTarget;
using testing::ProtonBeam100keV;
using testing::TestLayer;

constexpr double kAmu_g = 1.6605402e-24;
constexpr double kMassSi_u = 28.0855;
constexpr double kMassO_u = 15.9994;

// The stopping estimate written as a harmonic sum of the two branches,
// 1/S = 1/(√Z2·A·E^p) + 1/(√Z2·(B/E)·ln(1 + C/E + G·E)).
double HarmonicStopping(double a, double p, double b, double c, double g, int z2, double e_keV) {
    const double low = std::sqrt(z2) * a * std::pow(e_keV, p);
    const double high = std::sqrt(z2) * (b / e_keV) * std::log(1.0 + c / e_keV + g * e_keV);
    return 1.0 / (1.0 / low + 1.0 / high);
}

double ProtonStopping(int z2, double e_keV) {
    return HarmonicStopping(1.07337797149215, 0.43105721813249, 1008.97444597237, 655.43200468623,
                            0.0138141612401787, z2, e_keV);
}

double HeliumStopping(int z2, double e_keV) {
    return HarmonicStopping(0.773687294534251, 0.534818153173983, 15001.0486407179, 3396.1731461714,
                            0.00510007178375269, z2, e_keV);
}

TEST(StoppingEstimate, BothBranchesCombined) {
    struct Case {
        int z1;
        int z2;
        double energy_keV;
        double expected_eV;
    };
    const Case cases[] = {
        {1, 14, 100.0, ProtonStopping(14, 100.0)},
        {1, 1, 10.0, ProtonStopping(1, 10.0)},
        {2, 79, 2000.0, HeliumStopping(79, 2000.0)},
        {2, 8, 50.0, HeliumStopping(8, 50.0)},
        {3, 14, 500.0, HeliumStopping(14, 500.0)},  // any ion but hydrogen: helium
        {1, 0, 100.0, 0.0},                         // unknown element
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(StoppingEstimate(c.z1, c.z2, c.energy_keV), c.expected_eV,
                    1e-9 * (1.0 + c.expected_eV))
            << c.z1 << " in " << c.z2 << " at " << c.energy_keV;
    }
}

// Protons of 100 keV at θ1 = 0, θ2 = 54.74 on Si 1, O 2, 100 Å: the worked
// example of the slab division.
TEST(CalcLayerSlabs, SilicaExampleWithFixedDensity) {
    TargetTables target = MakeTarget({{{"Si 1.", "O  2."}, "100", "2.2", "1"}});
    EXPECT_NEAR(*LayerMeanMass(target, 0), 20.0281, 1e-4);
    EXPECT_NEAR(*LayerStopping(target, 0, 1, 100.0), 18.08, 0.005);

    ASSERT_TRUE(CalcLayerSlabs(target, 0, EditTimeSlabBeam(ProtonBeam100keV()), DensityList{}));
    // D = 66.15; E/A/1500 = 1.349 is below 0.05·D = 3.308: 49 slabs of 1.35.
    EXPECT_EQ(target.Slabs(0), (LayerSlabs{"1.35", "49", "66.15"}));
    EXPECT_EQ(target.Thickness(0), (LayerThickness{"100", "2.2", "1"}));
}

TEST(CalcLayerSlabs, DensityFollowsItsFlag) {
    DensityList user_list;
    ASSERT_TRUE(user_list.AddToList("SiO2", "2.2"));
    struct Case {
        const char* name;
        std::vector<std::string> cells;
        std::string flag;
        LayerThickness expected;
    };
    const Case cases[] = {
        // fixed: the typed density stays
        {"fixed", {"Si 1.", "O  2."}, "1", {"100", "3.0", "1"}},
        // rough: M·5.5e22·1.66e-24 = 20.0281·0.0913 = 1.83
        {"rough", {"Si 0.5", "O  1.0"}, "0", {"100", "1.8", "0"}},
        // a match in the user list
        {"listed", {"Si 1.", "O  2."}, "0", {"100", "2.2", "U"}},
        {"listed again", {"Si 1.", "O  2."}, "U", {"100", "2.2", "U"}},
        // no longer in the list: rough, the flag is kept
        {"no longer listed", {"Si 1.", "O  3."}, "U", {"100", "1.7", "U"}},
        // a tag keeps the layer out of the list
        {"tagged", {"Si_a 1.", "O  2."}, "0", {"100", "1.8", "0"}},
    };
    for (const Case& c : cases) {
        TargetTables target = MakeTarget({{c.cells, "100", "3.0", c.flag}});
        CalcLayerSlabs(target, 0, EditTimeSlabBeam(ProtonBeam100keV()), user_list);
        EXPECT_EQ(target.Thickness(0), c.expected) << c.name;
    }
}

TEST(CalcLayerSlabs, RoughDensityGivesItsOwnDivision) {
    TargetTables target = MakeTarget({{{"Si 1.", "O  2."}, "100", "5.0", "0"}});
    ASSERT_TRUE(CalcLayerSlabs(target, 0, EditTimeSlabBeam(ProtonBeam100keV()), DensityList{}));
    // With 1.8 g/cm3: D = 100·1.8/(20.0281·amu)·1e-23 = 54.12, still cut by
    // energy (1.349): 40 slabs of 1.353.
    const double areal_density = 100 * 1.8 / (20.0281 * kAmu_g) * 1e-23;
    EXPECT_EQ(target.Slabs(0).slab_count, "40");
    EXPECT_NEAR(std::stod(target.Slabs(0).slab_thickness), areal_density / 40, 0.005);
    EXPECT_NEAR(std::stod(target.Slabs(0).total), areal_density, 0.005);
}

TEST(CalcLayerSlabs, ThinAndEmptyLayersGetOneSlab) {
    struct Case {
        const char* name;
        std::string thickness_A;
        std::string density;
        LayerSlabs expected;
    };
    // 0.3 Å of silicon at 2.33 g/cm3: D = 0.3·2.33/(28.0855·amu)·1e-23 = 0.15,
    // below the minimum slab of 0.2.
    const Case cases[] = {
        {"below the minimum slab", "0.3", "2.33", {"0.15", "1", "0.15"}},
        {"zero thickness", "0", "2.33", {"0.00", "1", "0.00"}},
        {"zero density", "100", "0", {"0.00", "1", "0.00"}},
    };
    for (const Case& c : cases) {
        TargetTables target = MakeTarget({{{"Si 1."}, c.thickness_A, c.density, "1"}});
        ASSERT_TRUE(CalcLayerSlabs(target, 0, EditTimeSlabBeam(ProtonBeam100keV()), DensityList{}))
            << c.name;
        EXPECT_EQ(target.Slabs(0), c.expected) << c.name;
    }
}

TEST(CalcLayerSlabs, LayerThinnerThanTheEnergyStepIsCutInTwenty) {
    // Helium of 2000 keV in 25 Å of gold: a twentieth of the layer is
    // thinner than the depth over which the ion loses 1/1500 of its energy.
    MainParameters beam = ProtonBeam100keV();
    beam.Text(MainEdit::Z1Number) = "2";
    beam.Text(MainEdit::Energy) = "2000";
    const double areal_density = 25 * 19.3 / (196.9665 * kAmu_g) * 1e-23;
    const double path_factor = 1 + 1 / std::cos(54.74 * 0.0174532925);
    const double energy_step_depth =
        2000.0 / (HeliumStopping(79, 2000) * 1e-3 * path_factor) / 1500;
    ASSERT_LT(0.05 * areal_density, energy_step_depth);
    ASSERT_GT(0.05 * areal_density, 0.2);

    TargetTables target = MakeTarget({{{"Au 1."}, "25", "19.3", "1"}});
    ASSERT_TRUE(CalcLayerSlabs(target, 0, EditTimeSlabBeam(beam), DensityList{}));
    // Exactly twenty, although D / (0.05·D) comes out just below 20 here.
    EXPECT_EQ(target.Slabs(0).slab_count, "20");
    EXPECT_NEAR(std::stod(target.Slabs(0).slab_thickness), areal_density / 20, 0.005);
    EXPECT_NEAR(std::stod(target.Slabs(0).total), areal_density, 0.005);
}

TEST(CalcLayerSlabs, AtomsModeDerivesTheThickness) {
    TargetTables target = MakeTarget({{{"Si 1."}, "100", "2.33", "1"}}, DepthUnit::Atoms);
    target.Slabs(0) = {"2.5", "4", "7"};
    ASSERT_TRUE(CalcLayerSlabs(target, 0, EditTimeSlabBeam(ProtonBeam100keV()), DensityList{}));
    EXPECT_EQ(target.Slabs(0), (LayerSlabs{"2.5", "4", "10"}));
    // 10E15 atoms/cm2 of silicon at 2.33 g/cm3: 10e15 / (2.33/(28.0855·amu)) cm.
    const double thickness_A = 10e15 / (2.33 / (kMassSi_u * kAmu_g)) * 1e8;
    EXPECT_NEAR(thickness_A, 20.02, 0.005);
    EXPECT_EQ(target.Thickness(0).thickness_A, "20.02");
}

TEST(CalcLayerSlabs, GradientCountsByItsMeanOnlyInTheMass) {
    TargetTables target = MakeTarget({{{"Si 1.0-3.0", "O  2."}, "100", "2.2", "1"}});
    const double mean_mass_u = (kMassSi_u * 2.0 + kMassO_u * 2.0) / 4.0;
    EXPECT_NEAR(*LayerMeanMass(target, 0), mean_mass_u, 1e-9);
    const double stopping_eV = (1.0 * ProtonStopping(14, 100) + 2.0 * ProtonStopping(8, 100)) / 3;
    EXPECT_NEAR(*LayerStopping(target, 0, 1, 100.0), stopping_eV, 1e-9);

    target.Slabs(0).total = "66.15";
    EXPECT_NEAR(*ElementArealDensity(target, 1, 0), 66.15 / 3, 1e-9);
    EXPECT_EQ(*CompositionHint(target, 1, 0),
              "Wrong value since gradient! Si (1,1) : 22.05 E15atoms/cm2");
    EXPECT_EQ(*CompositionHint(target, 2, 0), "O (1,2) : 44.10 E15atoms/cm2");
}

TEST(CalcLayerSlabs, LayerLeftAsItIsWithoutUsableInput) {
    struct Case {
        const char* name;
        std::string energy;
        std::string theta1;
        std::string z1;
        std::vector<std::string> cells;
        std::string thickness_A;
    };
    const Case cases[] = {
        {"energy not a number", "1OO", "0", "1", {"Si 1."}, "100"},
        {"energy below 1 keV", "0.5", "0", "1", {"Si 1."}, "100"},
        {"angle not a number", "100", "", "1", {"Si 1."}, "100"},
        {"ion not a whole number", "100", "0", "1.5", {"Si 1."}, "100"},
        {"amounts sum to 0", "100", "0", "1", {"Si 0", "O 0.0"}, "100"},
        {"no element", "100", "0", "1", {}, "100"},
        {"thickness not a number", "100", "0", "1", {"Si 1."}, "abc"},
    };
    for (const Case& c : cases) {
        MainParameters beam = ProtonBeam100keV();
        beam.Text(MainEdit::Energy) = c.energy;
        beam.Text(MainEdit::Theta1) = c.theta1;
        beam.Text(MainEdit::Z1Number) = c.z1;
        TargetTables target = MakeTarget({{c.cells, c.thickness_A, "2.33", "1"}});
        const TargetTables before = target;
        EXPECT_FALSE(CalcLayerSlabs(target, 0, EditTimeSlabBeam(beam), DensityList{})) << c.name;
        EXPECT_EQ(target, before) << c.name;
    }
}

TEST(CalcAllSlabs, EveryLayerAndTheMassList) {
    TargetTables target =
        MakeTarget({{{"Si 1.", "O  2."}, "100", "2.2", "1"}, {{"Si 1."}, "0.3", "2.33", "1"}});
    CalcAllSlabs(target, EditTimeSlabBeam(ProtonBeam100keV()), DensityList{});
    EXPECT_EQ(target.Slabs(0), (LayerSlabs{"1.35", "49", "66.15"}));
    EXPECT_EQ(target.Slabs(1), (LayerSlabs{"0.15", "1", "0.15"}));
    EXPECT_EQ(target.List(ElementList::MassList),
              (std::vector<ElementListRow>{{"Si", "*"}, {"O", "*"}}));
}

TEST(CompositionHint, OnlyForNonZeroAmounts) {
    TargetTables target = MakeTarget({{{"Si 1.", "O 0", "N x"}, "100", "2.2", "1"}});
    target.Slabs(0).total = "30";
    EXPECT_EQ(*CompositionHint(target, 1, 0), "Si (1,1) : 30.00 E15atoms/cm2");
    EXPECT_FALSE(CompositionHint(target, 2, 0));  // amount 0
    EXPECT_FALSE(CompositionHint(target, 3, 0));  // not a number
    EXPECT_FALSE(CompositionHint(target, 4, 0));  // empty column
}

TEST(UpdateSlabTotal, ProductOfTypedValues) {
    struct Case {
        LayerSlabs typed;
        bool updated;
        std::string total;
    };
    const Case cases[] = {
        {{"2.5", "4", "?"}, true, "10"},   {{"0.1", "3", "?"}, true, "0.3"},
        {{"1.25", "8", "?"}, true, "10"},  {{"x", "3", "?"}, false, "?"},
        {{"2.5", "4.5", "?"}, false, "?"},  // the count must be whole
    };
    for (const Case& c : cases) {
        LayerSlabs slabs = c.typed;
        EXPECT_EQ(UpdateSlabTotal(slabs), c.updated) << c.typed.slab_thickness;
        EXPECT_EQ(slabs.total, c.total) << c.typed.slab_thickness;
    }
}

}  // namespace
}  // namespace korvane
