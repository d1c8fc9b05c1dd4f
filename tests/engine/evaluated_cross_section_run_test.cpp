// Whole runs with evaluated cross sections (R33 tables assigned in
// "crosssec.dat"): the tables replace the model's cross section of their
// isotope within their energy range, and only there.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "engine/crosssec/crosssec_assignments.h"
#include "engine/crosssec/r33_file.h"
#include "engine/engine_main.h"
#include "engine/input_reader.h"
#include "engine/simulate.h"
#include "engine/units_and_constants.h"
#include "engine_test_support.h"

namespace sintrel {
namespace {

using testing::ContextFixture;
using testing::read_file;
using testing::write_file;

const std::filesystem::path kSource = KORVANE_SOURCE_DIR;

// A made-up 12C(4He,4He)12C table (not physical data): the ratio to
// Rutherford `ratio` from `from_keV` to `to_keV` at `angle_deg`.
std::string carbon_ratio_table(double angle_deg, double ratio, double from_keV, double to_keV) {
    std::ostringstream text;
    text << "Comment: made up for the tests, not physical data\n"
         << "Reaction: 12C(4He,4He)12C\n"
         << "Masses: 12.000, 4.0026, 4.0026, 12.000\n"
         << "Zeds: 6, 2, 2, 6\n"
         << "Qvalue: 0, 0, 0, 0, 0\n"
         << "Distribution: Energy\n"
         << "Theta: " << angle_deg << "\n"
         << "Units: rr\n"
         << "Data:\n"
         << from_keV << " 0.0 " << ratio << " 0.0\n"
         << to_keV << " 0.0 " << ratio << " 0.0\n"
         << "EndData:\n";
    return text.str();
}

// The RBS example (2 MeV 4He, 170 degrees, Rutherford) with its gold layer
// made carbon of mass 12 alone: 100E15 C atoms/cm2 on Si.
RunInput carbon_on_silicon(double scattering_angle_deg = 170.0) {
    ContextFixture fixture;
    std::filesystem::copy_file(kSource / "examples" / "rbs-au-si" / "strag.dat",
                               fixture.folder() / "strag.dat");
    RunInput input = read_run_input(fixture.context(), RunFiles{});
    input.columns[0]->z = 6.0;
    input.columns[0]->chosen_mass_amu = 12.0;
    input.columns[0]->isotopes = {};
    input.beam.emergent_angle_rad = (180.0 - scattering_angle_deg) * kLegacyRadiansPerDegree;
    return input;
}

std::vector<IsotopeCrossSections> carbon_tables(const std::vector<std::string>& r33_texts) {
    std::vector<R33Table> tables;
    for (const std::string& text : r33_texts) {
        std::istringstream in(text);
        tables.push_back(read_r33(in, "carbon.r33"));
    }
    std::vector<IsotopeCrossSections> isotopes;
    isotopes.emplace_back(6, 12.0, std::move(tables));
    return isotopes;
}

double area(const ChannelSpectrum& spectrum) {
    return std::accumulate(spectrum.values.begin(), spectrum.values.end(), 0.0);
}

// Rutherford's laboratory cross section at angle theta apart from the factor
// (Z1 Z2 e^2 / 4E)^2 that does not depend on the angle:
// 4 (cos t + sqrt(1 - (r sin t)^2))^2 / (sin^4 t sqrt(1 - (r sin t)^2)), r = M1/M2.
double rutherford_angular(double theta_deg, double mass_ratio) {
    const double t = theta_deg * M_PI / 180.0;
    const double root = std::sqrt(1.0 - std::pow(mass_ratio * std::sin(t), 2));
    return 4.0 * std::pow(std::cos(t) + root, 2) / (std::pow(std::sin(t), 4) * root);
}

TEST(EvaluatedCrossSectionRun, ARatioTableDoublesTheIsotopeWithinItsRangeOnly) {
    const PhysicsData data(DataFileLocator({kSource / "data"}));
    const RunInput model_input = carbon_on_silicon();
    const RunResult model = simulate(model_input, data);

    RunInput within = model_input;
    within.evaluated_cross_sections = carbon_tables({carbon_ratio_table(170, 2.0, 1500, 2100)});
    const RunResult doubled = simulate(within, data);
    // Twice the model's value, within the 1e-6 by which the table's own
    // Rutherford value (its masses 4.0026 and 12.000, its angle of exactly
    // 170 degrees) differs from the run's.
    ASSERT_EQ(doubled.columns[0].element.values.size(), model.columns[0].element.values.size());
    for (std::size_t c = 0; c < model.columns[0].element.values.size(); ++c) {
        EXPECT_NEAR(doubled.columns[0].element.values[c], 2.0 * model.columns[0].element.values[c],
                    1e-5 * std::fabs(model.columns[0].element.values[c]))
            << "channel " << c;
    }
    // Silicon is not carbon: bit for bit as before.
    EXPECT_EQ(doubled.columns[1].element.values, model.columns[1].element.values);
    EXPECT_NE(doubled.log.find(" Cross section : 12C(4He,4He)12C"), std::string::npos)
        << doubled.log;

    // The carbon layer sees 1.99 to 2 MeV: a table for 500 to 1400 keV has
    // no value there, and the model's value stands.
    RunInput outside = model_input;
    outside.evaluated_cross_sections = carbon_tables({carbon_ratio_table(170, 2.0, 500, 1400)});
    const RunResult unchanged = simulate(outside, data);
    EXPECT_EQ(unchanged.columns[0].element.values, model.columns[0].element.values);
    EXPECT_EQ(unchanged.columns[1].element.values, model.columns[1].element.values);
}

TEST(EvaluatedCrossSectionRun, TablesAt160And170DegreesGiveTheInterpolatedYieldAt165) {
    const PhysicsData data(DataFileLocator({kSource / "data"}));
    const RunInput model_input = carbon_on_silicon(165.0);
    const RunResult model = simulate(model_input, data);
    RunInput bracketed = model_input;
    bracketed.evaluated_cross_sections = carbon_tables(
        {carbon_ratio_table(160, 1.5, 1500, 2100), carbon_ratio_table(170, 2.5, 1500, 2100)});
    const RunResult interpolated = simulate(bracketed, data);

    // Halfway in angle: sigma = (1.5 R(160) + 2.5 R(170)) / 2, each R at its
    // table's angle; the ratio to R(165) does not depend on the energy.
    const double r = 4.002603 / 12.0;
    const double expected_ratio =
        (0.5 * 1.5 * rutherford_angular(160.0, r) + 0.5 * 2.5 * rutherford_angular(170.0, r)) /
        rutherford_angular(165.0, r);
    EXPECT_NEAR(area(interpolated.columns[0].element) / area(model.columns[0].element),
                expected_ratio, 1e-6 * expected_ratio);
}

TEST(EvaluatedCrossSectionRun, NoTableAtOrAroundTheAngleStopsTheRunNamingTheIsotope) {
    const PhysicsData data(DataFileLocator({kSource / "data"}));
    RunInput input = carbon_on_silicon(150.0);
    input.evaluated_cross_sections = carbon_tables({carbon_ratio_table(170, 2.0, 1500, 2100)});
    try {
        simulate(input, data);
        ADD_FAILURE() << "the run did not stop";
    } catch (const SimulationError& stop) {
        EXPECT_EQ(stop.kind(), StopKind::input);
        ASSERT_FALSE(stop.lines().empty());
        EXPECT_NE(stop.lines()[0].find("12C"), std::string::npos) << stop.lines()[0];
        EXPECT_NE(stop.lines()[0].find("170"), std::string::npos) << stop.lines()[0];
    }
}

TEST(EvaluatedCrossSectionRun, TheConsoleRunReadsTheAssignmentFileBesideTheInput) {
    // The RBS example with an assignment file giving 28Si a ratio of 2: the
    // run ends normally and says where silicon's cross section comes from;
    // once the R33 file is moved away the run stops as an input error that
    // names it.
    ContextFixture fixture;
    std::filesystem::create_directory(fixture.folder() / "spc");
    std::filesystem::copy_file(kSource / "examples" / "rbs-au-si" / "strag.dat",
                               fixture.folder() / "strag.dat");
    for (const auto& entry : std::filesystem::directory_iterator(kSource / "data")) {
        if (entry.is_regular_file())
            std::filesystem::copy_file(entry.path(), fixture.folder() / entry.path().filename());
    }
    std::string silicon = carbon_ratio_table(170, 2.0, 1000, 2100);
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"12C(4He,4He)12C", "28Si(4He,4He)28Si"},
             {"12.000, 4.0026, 4.0026, 12.000", "27.977, 4.0026, 4.0026, 27.977"},
             {"Zeds: 6, 2, 2, 6", "Zeds: 14, 2, 2, 14"}}) {
        silicon.replace(silicon.find(from), from.size(), to);
    }
    write_file(fixture.folder() / "Si28aa170.r33", silicon);
    write_crosssec_assignment_file(fixture.folder() / "crosssec.dat",
                                   {{14, 27.977, "Si28aa170.r33"}});
    EXPECT_EQ(run_engine({}, fixture.context()), 0);
    EXPECT_NE(fixture.log().find(" Evaluated cross sections : crosssec.dat (1 isotope)"),
              std::string::npos);
    EXPECT_NE(fixture.log().find(" Cross section : 28Si(4He,4He)28Si"), std::string::npos);

    std::filesystem::rename(fixture.folder() / "Si28aa170.r33", fixture.folder() / "moved.r33");
    ContextFixture second;
    std::filesystem::create_directory(second.folder() / "spc");
    for (const auto& entry : std::filesystem::directory_iterator(fixture.folder())) {
        if (entry.is_regular_file())
            std::filesystem::copy_file(entry.path(), second.folder() / entry.path().filename());
    }
    EXPECT_EQ(run_engine({}, second.context()), 2);
    EXPECT_NE(second.log().find("Si28aa170.r33"), std::string::npos) << second.log();
}

}  // namespace
}  // namespace sintrel
