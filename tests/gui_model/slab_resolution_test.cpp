#include "gui/model/slab_resolution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gui/model/settings_sections.h"
#include "gui/model/slab_run_plan.h"
#include "gui/model/slab_settings.h"
#include "gui/model/target_model.h"
#include "tests/gui_model/target_test_tables.h"

namespace korvane {
namespace {

using testing::MakeTarget;
using testing::TestLayer;

MainParameters Beam(MeasurementMode mode, const std::string& z1, const std::string& energy_keV,
                    const std::string& theta2_deg, const std::string& resolution) {
    MainParameters parameters = InitialMainParameters();
    parameters.mode = mode;
    parameters.Text(MainEdit::Z1Number) = z1;
    parameters.Text(MainEdit::Energy) = energy_keV;
    parameters.Text(MainEdit::Theta1) = "0";
    parameters.Text(MainEdit::Theta2) = theta2_deg;
    parameters.Text(mode == MeasurementMode::Rbs ? MainEdit::SystemResolution
                                                 : MainEdit::MeisResolution) = resolution;
    return parameters;
}

// Slab counts against counts worked by hand: N = ceil(D · S · P / (FWHM/3)),
// D the areal density from thickness and density, S the electronic stopping
// of NIST PSTAR (H) or ASTAR (He) converted to eV per 1E15 atoms/cm2
// (S[MeV cm2/g] · M / 602.2; Bragg's rule for SiO2), P = 1/cos θ1 + 1/cos θ2.
// The program uses a closed-form stopping estimate that lies within 8% of
// these tables in the cases below, so the counts must agree within 10%, plus
// one slab for the rounding up.
TEST(ResolutionSlabCount, AgreesWithCountsFromPublishedStopping) {
    struct Case {
        const char* name;
        MainParameters beam;
        TestLayer layer;
        double hand_count;
    };
    const std::vector<Case> cases = {
        // PSTAR 100 keV: Si 504.4, O 643.3 MeV cm2/g -> 23.52, 17.09; mean
        // 19.23 eV. D = 66.15, P = 2.7322, FWHM 0.003 · 100 keV: 34.76 -> 35.
        {"MEIS H 100 keV in SiO2",
         Beam(MeasurementMode::Meis, "1", "100", "54.74", "0.003"),
         {{"Si 1.", "O 2."}, "100", "2.2", "1"},
         35},
        // ASTAR 2 MeV Si 1023 MeV cm2/g -> 47.71 eV. D = 4996.0, P = 2.0154,
        // FWHM 15 keV: 96.08 -> 97.
        {"RBS He 2 MeV in Si",
         Beam(MeasurementMode::Rbs, "2", "2000", "10", "15"),
         {{"Si 1."}, "10000", "2.33", "1"},
         97},
        // PSTAR 1 MeV Au 62.91 MeV cm2/g -> 20.58 eV. D = 2953.5, FWHM 12 keV:
        // 30.63 -> 31.
        {"RBS H 1 MeV in Au",
         Beam(MeasurementMode::Rbs, "1", "1000", "10", "12"),
         {{"Au 1."}, "5000", "19.32", "1"},
         31},
        // ASTAR 2 MeV Au 346.8 MeV cm2/g -> 113.4 eV. D = 1181.4, FWHM 15 keV:
        // 54.00 -> 55.
        {"RBS He 2 MeV in Au",
         Beam(MeasurementMode::Rbs, "2", "2000", "10", "15"),
         {{"Au 1."}, "2000", "19.32", "1"},
         55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TargetTables target = MakeTarget({c.layer});
        const RunSlabPlan plan = PlanRunSlabs(target, RunSlabBeam(c.beam),
                                              SlabChoice{true, SlabEnergyLimit_keV(c.beam)});
        ASSERT_EQ(plan.layers.size(), 1u);
        EXPECT_NEAR(static_cast<double>(plan.layers[0].slab_count), c.hand_count,
                    0.10 * c.hand_count + 1.0);
        EXPECT_FALSE(plan.budget_scaled);
        EXPECT_FALSE(plan.capped_layer.has_value());
    }
}

TEST(ResolutionSlabCount, EdgesOfTheCriterion) {
    struct Case {
        const char* name;
        double areal_density;   // 1E15 atoms/cm2
        double depth_loss_keV;  // per 1E15 atoms/cm2
        double limit_keV;       // per slab
        std::int64_t count;
    };
    const std::vector<Case> cases = {
        // 0.1 keV / 0.05 keV = slabs of at most 2: exactly 50 fit.
        {"whole number of slabs", 100.0, 0.05, 0.1, 50},
        {"a little more needs one slab more", 100.1, 0.05, 0.1, 51},
        {"thin layer, one slab", 0.5, 0.05, 0.1, 1},
        // Slabs of 0.02 would be thinner than the minimum 0.2: whole slabs of 0.2.
        {"minimum slab", 100.0, 0.05, 0.001, 500},
        {"layer without atoms", 0.0, 0.05, 0.1, 1},
        {"nothing stops the ion", 100.0, 0.0, 0.1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResolutionSlabCount(c.areal_density, c.depth_loss_keV, c.limit_keV), c.count);
    }
}

TEST(DetectorResolution, FromTheActiveMode) {
    EXPECT_DOUBLE_EQ(*DetectorResolution_keV(Beam(MeasurementMode::Rbs, "2", "2000", "10", "15")),
                     15.0);
    EXPECT_DOUBLE_EQ(
        *DetectorResolution_keV(Beam(MeasurementMode::Meis, "1", "100", "54.74", "0.003")), 0.3);
    EXPECT_DOUBLE_EQ(*SlabEnergyLimit_keV(Beam(MeasurementMode::Rbs, "2", "2000", "10", "15")),
                     5.0);
    EXPECT_FALSE(DetectorResolution_keV(Beam(MeasurementMode::Rbs, "2", "2000", "10", "0")));
    EXPECT_FALSE(DetectorResolution_keV(Beam(MeasurementMode::Rbs, "2", "2000", "10", "x")));
    MainParameters meis_without_energy = Beam(MeasurementMode::Meis, "1", "", "54.74", "0.003");
    EXPECT_FALSE(DetectorResolution_keV(meis_without_energy));
}

TEST(FitSlabBudget, ScalesEvenlyOnlyWhenTheBudgetBinds) {
    const SlabBudgetFit fits = FitSlabBudget({1000, 1500}, 2500);
    EXPECT_EQ(fits.counts, (std::vector<std::int64_t>{1000, 1500}));
    EXPECT_FALSE(fits.scaled);

    // 2500/3000 of each, truncated.
    const SlabBudgetFit scaled = FitSlabBudget({2000, 1000}, 2500);
    EXPECT_EQ(scaled.counts, (std::vector<std::int64_t>{1666, 833}));
    EXPECT_TRUE(scaled.scaled);
    EXPECT_EQ(scaled.wanted_total, 3000);

    // A layer scaled below one slab keeps one: 5000 · 2500/5001 = 2499.5.
    EXPECT_EQ(FitSlabBudget({5000, 1}, 2500).counts, (std::vector<std::int64_t>{2499, 1}));
}

// Two thick silicon layers asking for far more than 2500 slabs: the plan
// stays within the budget, the layers keep their thickness and no layer is
// cut short.
TEST(PlanRunSlabs, AutomaticSlabsWithinTheBudget) {
    const MainParameters beam = Beam(MeasurementMode::Meis, "1", "100", "54.74", "0.003");
    const TestLayer thick{{"Si 1."}, "20000", "2.33", "1"};
    const TargetTables target = MakeTarget({thick, thick});
    const RunSlabPlan plan =
        PlanRunSlabs(target, RunSlabBeam(beam), SlabChoice{true, SlabEnergyLimit_keV(beam)});
    EXPECT_TRUE(plan.budget_scaled);
    EXPECT_GT(plan.wanted_total, 2500);
    EXPECT_LE(plan.total_slabs, 2500);
    EXPECT_GE(plan.total_slabs, 2499);
    EXPECT_TRUE(plan.CanRun());
    EXPECT_FALSE(plan.capped_layer.has_value());
    // D = 20000 Å · 4.996E22 atoms/cm3 = 9992.0 E15 atoms/cm2 per layer.
    for (const RunLayerSlabs& layer : plan.layers) {
        EXPECT_NEAR(layer.slab_thickness * static_cast<double>(layer.slab_count), 9992.0, 1.0);
    }
    EXPECT_NE(AutoSlabBudgetNote(plan).find("scaled down"), std::string::npos);
}

TEST(PlanRunSlabs, WithoutTheChoiceTheDivisionIsAsBefore) {
    const MainParameters beam = Beam(MeasurementMode::Meis, "1", "100", "54.74", "0.003");
    const TargetTables target = MakeTarget({{{"Si 1.", "O 2."}, "100", "2.2", "1"}});
    const RunSlabPlan before = PlanRunSlabs(target, RunSlabBeam(beam));
    EXPECT_EQ(before.layers[0].slab_count, 49);
    for (const SlabChoice& choice : {SlabChoice{false, 0.1}, SlabChoice{true, std::nullopt}}) {
        EXPECT_EQ(PlanRunSlabs(target, RunSlabBeam(beam), choice).layers, before.layers);
    }
    // Typed slabs (atoms mode) are the user's own, automatic or not.
    TargetTables typed = MakeTarget({{{"Si 1."}, "100", "2.33", "1"}}, DepthUnit::Atoms);
    typed.Slabs(0) = {"2.5", "4", "10"};
    const RunSlabPlan typed_plan = PlanRunSlabs(typed, RunSlabBeam(beam), SlabChoice{true, 0.1});
    EXPECT_EQ(typed_plan.layers[0].slab_count, 4);
    EXPECT_DOUBLE_EQ(typed_plan.layers[0].slab_thickness, 2.5);
}

// Typed slabs of 20 E15 atoms/cm2 of silicon for 100 keV protons: with the
// estimate's 21.60 eV per 1E15 atoms/cm2 and P = 2.7322 the ion loses
// 20 · 0.02160 · 2.7322 = 1.180 keV per slab against a limit of 0.100 keV; the
// 100 E15 atoms/cm2 need ceil(100 · 0.05901 / 0.1) = 60 slabs.
TEST(CoarseSlabWarnings, NameTheLayerAndTheCountThatMeetsTheLimit) {
    const MainParameters beam = Beam(MeasurementMode::Meis, "1", "100", "54.74", "0.003");
    TargetTables target = MakeTarget(
        {{{"Si 1."}, "100", "2.33", "1"}, {{"Si 1."}, "100", "2.33", "1"}}, DepthUnit::Atoms);
    target.Slabs(0) = {"0.5", "200", "100"};  // fine: 0.030 keV per slab
    target.Slabs(1) = {"20", "5", "100"};
    const RunSlabPlan plan = PlanRunSlabs(target, RunSlabBeam(beam));
    const std::vector<std::string> warnings =
        CoarseSlabWarnings(target, plan, RunSlabBeam(beam), 0.1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0],
              "Warning: the slabs of layer 2 are coarse for the detector resolution: in each of "
              "its 5 slabs of 20.00 E15atoms/cm2 the ion loses 1.180 keV, more than a third of "
              "the FWHM (0.100 keV). 60 slabs would meet it (Automatic slabs).");
}

TEST(AutoSlabsSetting, RoundTripAndOldFilesKeepTheirSlabs) {
    const MainParameters beam = Beam(MeasurementMode::Meis, "1", "100", "54.74", "0.003");
    const DensityList densities;
    TargetModel model(beam, densities);
    EXPECT_TRUE(model.AutomaticSlabs());  // a new target

    SettingsSections sections;
    model.RegisterSettings(sections);
    model.SetAutomaticSlabs(false);
    const std::string off_text = sections.ComposeText();
    const SettingsDocument off_document = SettingsDocument::Parse(off_text);
    const SettingsLine* off_line = off_document.Last(kAutoSlabsKey);
    ASSERT_NE(off_line, nullptr);
    EXPECT_EQ(off_line->Word(1), "0");
    model.SetAutomaticSlabs(true);
    const std::string on_text = sections.ComposeText();

    model.ApplySettings(SettingsDocument::Parse(off_text));
    EXPECT_FALSE(model.AutomaticSlabs());
    model.ApplySettings(SettingsDocument::Parse(on_text));
    EXPECT_TRUE(model.AutomaticSlabs());
    // A file written before the choice existed.
    model.ApplySettings(SettingsDocument::Parse("DepthScale Angstrom\n"));
    EXPECT_FALSE(model.AutomaticSlabs());
    EXPECT_FALSE(ReadAutoSlabs(SettingsDocument::Parse("AutoSlabs yes\n")));
}

}  // namespace
}  // namespace korvane
