// The engine input as the run writes it, read back by the engine's own
// reader: every value must land where the engine expects it.
#include <gtest/gtest.h>
#include "engine/derived_values.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "engine/input_reader.h"
#include "engine/run_context.h"
#include "engine/text_helpers.h"
#include "gui/run/strag_dat_layers.h"
#include "gui/run/strag_dat_writer.h"
#include "tests/gui_model/temp_folder.h"
#include "tests/gui_run/strag_test_target.h"

namespace korvane {
namespace {

using testing::StragTestCase;
using testing::TwoLayerCase;

constexpr double kTolerance = 1e-12;
constexpr double kRadiansPerDegree = 0.01745329251993889;

class StragDatRoundTrip : public ::testing::Test {
protected:
    // Writes the case into the folder and lets the engine read it.
    const sintrel::EngineState& Read(const StragTestCase& c) {
        WriteStragDat(folder / "strag.dat", {c.parameters, c.target, c.plan, c.elements});
        const sintrel::RunContext context{
            log, keys, folder.Path(),
            sintrel::DataFileLocator(
                {folder.Path(), std::filesystem::path(KORVANE_PROGRAM_DIR) / "data"})};
        state = sintrel::make_run_state();
        sintrel::read_input(context, *state);
        sintrel::derive_run_values(*state, context.log);
        return *state;
    }

    testing::TempFolder folder;
    std::ostringstream log;
    std::istringstream keys;
    std::unique_ptr<sintrel::EngineState> state;
};

TEST_F(StragDatRoundTrip, EveryValueOfATwoLayerTargetLandsInItsField) {
    const sintrel::EngineState& s = Read(TwoLayerCase());

    EXPECT_EQ(s.options.mode, sintrel::SpectrometerMode::Rbs);
    EXPECT_EQ(s.options.emergent_energy, sintrel::EmergentEnergy::surface);
    EXPECT_EQ(s.options.cross_section, sintrel::CrossSectionModel::Coulomb);
    EXPECT_EQ(s.options.charge, sintrel::ChargeTreatment::FixedFraction);
    EXPECT_EQ(s.options.stopping, sintrel::StoppingModel::Zig85);
    EXPECT_EQ(s.options.peak_shape, sintrel::PeakShape::AsymmetricGaussian);
    EXPECT_EQ(s.options.solid_angle, sintrel::SolidAngleTreatment::SinglePoint);
    EXPECT_FALSE(s.options.pileup);
    EXPECT_TRUE(s.options.layer_by_layer);

    EXPECT_DOUBLE_EQ(s.beam.incident_energy_eV, 1.5e6);
    EXPECT_EQ(s.beam.z1, 2.0);
    EXPECT_DOUBLE_EQ(s.beam.m1_amu, 4.002603);
    EXPECT_NEAR(s.beam.incident_angle_rad, 0.0, kTolerance);
    EXPECT_NEAR(s.beam.emergent_angle_rad, 10.0 * kRadiansPerDegree, kTolerance);

    // Silicon in column 1 (isotope 28), oxygen in column 2, the rest empty.
    EXPECT_EQ(s.columns[0].z, 14.0);
    EXPECT_EQ(s.columns[1].z, 8.0);
    for (int k = 2; k < 10; ++k) EXPECT_TRUE(sintrel::is_empty_column(s.columns[k])) << k;
    EXPECT_EQ(s.columns[0].chosen_mass_amu.value_or(0.0), 28.0);
    EXPECT_FALSE(s.columns[1].chosen_mass_amu.has_value());
    for (int k = 0; k < 10; ++k) {
        EXPECT_DOUBLE_EQ(s.columns[k].equilibrium_ion_fraction, 0.7) << k;
        EXPECT_DOUBLE_EQ(s.columns[k].initial_ion_fraction, 1.0) << k;
        EXPECT_DOUBLE_EQ(s.columns[k].capture_cross_section_1e15_cm2, 0.2) << k;
        EXPECT_DOUBLE_EQ(s.columns[k].exchange_region_1e15_atoms_cm2, 0.5) << k;
        EXPECT_DOUBLE_EQ(s.columns[k].straggling_coefficient, 1.0) << k;
    }
    EXPECT_DOUBLE_EQ(s.columns[0].stopping_coefficient, 1.0);
    EXPECT_DOUBLE_EQ(s.columns[1].stopping_coefficient, 0.95);

    // Layer 1: 4 slabs of 2.5E15 atoms/cm2, Si 1 : O 2; layer 2: 3 slabs of
    // 10E15, Si 0.33333 : O graded 1.0, 1.5, 2.0. The engine does not read a
    // diffusion value from the END ruler, so nothing is smeared.
    ASSERT_EQ(s.slabs.layer_count, 2);
    ASSERT_EQ(s.slabs.slab_count, 7);
    EXPECT_EQ(s.slabs.layers[0].first_slab, 0);
    EXPECT_EQ(s.slabs.layers[0].end_slab, 4);
    EXPECT_EQ(s.slabs.layers[1].end_slab, 7);
    EXPECT_FALSE(s.slabs.layers[0].ruler_diffusion_1e15_atoms_cm2.has_value());
    EXPECT_FALSE(s.slabs.layers[1].ruler_diffusion_1e15_atoms_cm2.has_value());
    for (int j = 0; j < 4; ++j) {
        const sintrel::Slab& slab = s.slabs.slabs[j];
        EXPECT_NEAR(slab.composition[0], 1.0 / 3.0, kTolerance) << j;
        EXPECT_NEAR(slab.composition[1], 2.0 / 3.0, kTolerance) << j;
        EXPECT_DOUBLE_EQ(slab.thickness_atoms_cm2, 2.5e15) << j;
        EXPECT_DOUBLE_EQ(slab.density_g_cm3, 2.2) << j;
        EXPECT_DOUBLE_EQ(slab.close_encounter[0], 1.0) << j;
        EXPECT_DOUBLE_EQ(slab.close_encounter[1], 0.8) << j;
        EXPECT_DOUBLE_EQ(slab.asymmetry[1], 1.2) << j;
    }
    const double oxygen[] = {1.0, 1.5, 2.0};
    const double oxygen_pcl[] = {0.5, 0.7, 0.9};
    for (int j = 0; j < 3; ++j) {
        const sintrel::Slab& slab = s.slabs.slabs[4 + j];
        const double sum = 0.33333 + oxygen[j];
        EXPECT_NEAR(slab.composition[0], 0.33333 / sum, kTolerance) << j;
        EXPECT_NEAR(slab.composition[1], oxygen[j] / sum, kTolerance) << j;
        EXPECT_NEAR(slab.close_encounter[1], oxygen_pcl[j], kTolerance) << j;
        EXPECT_DOUBLE_EQ(slab.thickness_atoms_cm2, 1e16) << j;
        EXPECT_DOUBLE_EQ(slab.density_g_cm3, 2.33) << j;
        EXPECT_DOUBLE_EQ(slab.asymmetry[1], 1.0) << j;
    }

    const sintrel::DetectorSetup& d = s.detector;
    EXPECT_DOUBLE_EQ(d.rbs_resolution_keV, 13.0);
    EXPECT_DOUBLE_EQ(d.kev_per_channel, 0.04);
    EXPECT_EQ(d.offset_channel, 0);
    EXPECT_EQ(d.automatic_offset_flag, 1);
    EXPECT_DOUBLE_EQ(d.meis_resolution_dE_over_E, 0.001);
    EXPECT_DOUBLE_EQ(d.cutoff_energy_keV, 0.2);
    EXPECT_EQ(d.straggling_model, 1);
    EXPECT_DOUBLE_EQ(d.straggling_ratio, 0.5);
    EXPECT_DOUBLE_EQ(d.emg_ratio, 1.0);
    EXPECT_DOUBLE_EQ(d.target_stopping_coefficient, 1.0);
    EXPECT_DOUBLE_EQ(d.dose_uC, 10.0);
    EXPECT_DOUBLE_EQ(d.solid_angle_sr, 0.000764);
    EXPECT_DOUBLE_EQ(d.detection_efficiency, 0.44);
    EXPECT_DOUBLE_EQ(d.sample_detector_distance_mm, 176.0);
    EXPECT_DOUBLE_EQ(d.detector_radius_mm, 19.5 / 2);
    EXPECT_DOUBLE_EQ(d.pileup_fraction, 2.3);
    EXPECT_EQ(s.files.raw_data, "NULL");
}

TEST_F(StragDatRoundTrip, ValuesTheEngineWouldMisreadAsTypedArriveIntact) {
    StragTestCase c = TwoLayerCase();
    // A four-value gradient over four slabs lands on the slabs as given.
    c.target.SetCell(ElementGrid::Composition, 2, 0, "O 0.125-0.25-0.5-0.875");
    c.target.SetCell(ElementGrid::Pcl, 2, 0, "O 0.1-0.2-0.4-0.8");
    c.target.SetElementCells(1, 1, "Si +0.33333");
    testing::SetListValue(c.target, ElementList::MassList, "Si", "+27.9769265");
    c.parameters.Text(MainEdit::SolidAngle) = "0.0123";  // msr
    c.parameters.mode = MeasurementMode::Meis;
    c.parameters.fraction = FractionModel::ChargeExchange;
    c.parameters.pileup = PileupMode::Pileup;
    testing::SetListValue(c.target, ElementList::ChExcEquili, "O", "0.55");
    const sintrel::EngineState& s = Read(c);

    EXPECT_EQ(s.options.mode, sintrel::SpectrometerMode::Meis);
    EXPECT_EQ(s.options.charge, sintrel::ChargeTreatment::ChargeExchange);
    EXPECT_FALSE(s.options.pileup);  // the engine corrects pile-up in RBS only
    EXPECT_DOUBLE_EQ(s.columns[0].equilibrium_ion_fraction, 1.0);
    EXPECT_DOUBLE_EQ(s.columns[1].equilibrium_ion_fraction, 0.55);
    EXPECT_DOUBLE_EQ(s.columns[0].chosen_mass_amu.value_or(0.0), 27.9769265);
    EXPECT_DOUBLE_EQ(s.detector.solid_angle_sr, 1.23e-5);
    const double oxygen[] = {0.125, 0.25, 0.5, 0.875};
    const double oxygen_pcl[] = {0.1, 0.2, 0.4, 0.8};
    for (int j = 0; j < 4; ++j) {
        const sintrel::Slab& slab = s.slabs.slabs[j];
        EXPECT_NEAR(slab.composition[1], oxygen[j] / (1.0 + oxygen[j]), kTolerance) << j;
        EXPECT_NEAR(slab.close_encounter[1], oxygen_pcl[j], kTolerance) << j;
    }
    EXPECT_NEAR(s.slabs.slabs[4].composition[0], 0.33333 / (0.33333 + 1.0), kTolerance);
}

TEST(LayerRulerAsTheEngineReadsIt, TheDiffusionValueIsTheSecondOfTwoWords) {
    // A layer's ruler splits into the ruler and its diffusion value...
    const std::vector<std::string> words = sintrel::split_line(LayerRuler(false, 3.5));
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(sintrel::parse_real(words[1]), 3.5);
    // ...while the "END" ruler of the last layer holds a blank in its first
    // word, so the engine takes no diffusion value from it.
    EXPECT_EQ(sintrel::split_line(LayerRuler(true, 3.5)).size(), 3u);
}

}  // namespace
}  // namespace korvane
