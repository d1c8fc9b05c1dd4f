// Evaluated cross sections in whole runs, checked against physics worked out
// here: a narrow resonance deep in a thick target appears where the depth of
// the resonance energy puts it, and an evaluated table of an isotope replaces
// the engine's built-in nuclear cross section of that isotope.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "engine/crosssec/r33_file.h"
#include "engine/input_reader.h"
#include "engine/physics/stopping_table.h"
#include "engine/simulate.h"
#include "engine_test_support.h"
#include "tests/engine/backscattering_formulas.h"

namespace sintrel {
namespace {

using testing::ContextFixture;
using testing::InputFile;
using testing::kDegree;
using testing::kElementaryCharge_C;
using testing::kHelium4_amu;
using testing::kinematic;
using testing::kPi;
using testing::kProton_amu;
using testing::make_layer;
using testing::rutherford_cm2;

const std::filesystem::path kData = std::filesystem::path(KORVANE_SOURCE_DIR) / "data";

constexpr double kOxygen16_amu = 15.99491462;
constexpr double kDose_uC = 10.0;
constexpr double kSolidAngle_sr = 0.002;

// An RBS input at normal incidence, exit 10 degrees from the normal (170
// degrees scattering), a detector of 1 keV per channel from 0 keV with the
// given resolution, 10 uC, 2 msr, efficiency 1, cut-off 10 keV,
// Lindhard-Scharff straggling, every stopping and straggling factor 1.
InputFile rbs_input(const std::string& keywords, const std::string& beam, double energy_keV,
                    double fwhm_keV) {
    InputFile input;
    input.keywords = keywords;
    input.beam = beam;
    input.energy = std::to_string(energy_keV);
    input.stopping_row =
        " 1.000, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000,  Stopping";
    input.straggling_row =
        " 1.000, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000,  Straggling";
    input.plus(1) = " 0.00, 10.00,   Incident and Emergent Angles";
    input.plus(3) = std::to_string(fwhm_keV) + ",     System Energy Resolution FWHM";
    input.plus(4) = " 1.000000, 0.000000, 0, keV/channel (RBS,MEIS), Offset Channel";
    input.plus(17) = "10.0,           Cut Off Energy (keV)";
    input.plus(18) = "0, 1.000000, 1.000000 0 :  Linhard Sharf  ,  1: Bohr";
    input.plus(20) = "10.000000, 0.002000, 1.000000,   Dose (uC), Solid Angle (sr), Efficiency";
    return input;
}

// The run described by `input`, read as the console program reads it, with
// the shipped physical data.
RunInput read_input(const InputFile& input) {
    ContextFixture fixture;
    for (const auto& entry : std::filesystem::directory_iterator(kData)) {
        if (entry.is_regular_file())
            std::filesystem::copy_file(entry.path(), fixture.folder() / entry.path().filename());
    }
    testing::write_file(fixture.folder() / "strag.dat", input.text());
    return read_run_input(fixture.context(), RunFiles{});
}

// A made-up 16O table (not physical data) in ratio-to-Rutherford units at
// 170 degrees: the (energy keV, ratio) points given, for the reaction with
// the masses and atomic numbers given as the R33 header lines write them.
std::vector<IsotopeCrossSections> oxygen_table(
    const std::string& reaction, const std::string& masses, const std::string& zeds,
    const std::vector<std::pair<double, double>>& points) {
    std::ostringstream text;
    text << "Comment: made up for the tests, not physical data\n"
         << "Reaction: " << reaction << "\n"
         << "Masses: " << masses << "\n"
         << "Zeds: " << zeds << "\n"
         << "Qvalue: 0, 0, 0, 0, 0\n"
         << "Theta: 170\n"
         << "Units: rr\n"
         << "Data:\n";
    for (const auto& [energy_keV, ratio] : points) text << energy_keV << " 0 " << ratio << " 0\n";
    text << "EndData:\n";
    std::istringstream in(text.str());
    std::vector<R33Table> tables;
    tables.push_back(read_r33(in, "oxygen.r33"));
    std::vector<IsotopeCrossSections> isotopes;
    isotopes.emplace_back(8, kOxygen16_amu, std::move(tables));
    return isotopes;
}

// Mid energy of channel c (keV) of a run's scale.
double mid_energy_keV(const RunResult& result, int channel) {
    return 0.5e-3 * (result.boundary_energy_eV[channel] + result.boundary_energy_eV[channel + 1]);
}

// Fourth-order Runge-Kutta solution of dE/dx = -S(E) over a path of
// `path_1e15` (1E15 atoms/cm2) from energy_keV, S in eV/(1E15 atoms/cm2).
double slow_down_keV(double energy_keV, double path_1e15,
                     const std::function<double(double)>& stopping_eV) {
    constexpr int kSteps = 20000;
    const double h = path_1e15 / kSteps;
    const auto rate = [&](double e_keV) { return -1e-3 * stopping_eV(e_keV); };
    for (int i = 0; i < kSteps; ++i) {
        const double k1 = rate(energy_keV);
        const double k2 = rate(energy_keV + 0.5 * h * k1);
        const double k3 = rate(energy_keV + 0.5 * h * k2);
        const double k4 = rate(energy_keV + h * k3);
        energy_keV += h / 6.0 * (k1 + 2.0 * k2 + 2.0 * k3 + k4);
    }
    return energy_keV;
}

// Depth (1E15 atoms/cm2) at which an ion entering at normal incidence with
// e0_keV has slowed to e_keV: the integral of dE / S(E), by Simpson's rule.
double depth_of_energy_1e15(double e0_keV, double e_keV,
                            const std::function<double(double)>& stopping_eV) {
    constexpr int kIntervals = 20000;  // even
    const double h = (e0_keV - e_keV) / kIntervals;
    double sum = 0.0;
    for (int i = 0; i <= kIntervals; ++i) {
        const double weight = (i == 0 || i == kIntervals) ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
        sum += weight * 1e3 / stopping_eV(e_keV + i * h);
    }
    return sum * h / 3.0;
}

// 2 MeV protons on thick SiO2 (1000 slabs of 100E15 atoms/cm2, 1E20
// atoms/cm2 in all) at 170 degrees. A made-up 16O(p,p) table of ratio 1 with
// a triangular resonance of ratio 11 at E_R = 1700 keV (10 keV half width)
// adds counts to the oxygen signal only where the protons scattered at the
// depth x_R at which they had slowed from 2000 to 1700 keV. Those leave the
// target with the energy E_det of an ion starting at K E_R on the path
// x_R / cos(10 deg). Both steps are integrated here from the run's stopping
// table (Bragg's rule for 0.6667 O + 0.3333 Si). The centroid of the added
// counts must lie within 2 keV of E_det, some 600 keV below the oxygen
// surface edge: half a slab (0.35 keV of energy loss on the way in, about
// 0.8 keV in detected energy), the skew of the resonance's weight across its
// depth by the 1/E^2 of Rutherford's value and the change of stopping over
// it (each a few tenths of a keV) stay well inside that, while a table read
// at the wrong energy (the surface energy, the exit energy or a slab off by
// one tenth of the depth) moves the centroid by tens of keV or more.
TEST(EvaluatedCrossSectionPhysics, AResonanceAppearsWhereItsDepthPutsIt) {
    InputFile input = rbs_input("RBS,SURFACE,LLSON,COULOMB,EXCOFF,SRIM2011,AGAUS,EXACT,RK4",
                                "1, 1.007825", 2000.0, 15.0);
    input.z_row = "     8,    14,     0,     0,     0,     0,     0,     0,     0,     0,";
    input.mass_row = "15.99491462, *, *, *, *, *, *, *, *, *,  Mass";
    input.layers = {make_layer({"0.6667", "0.3333"}, "100.000000", "1000", "2.200000", true)};
    RunInput run = read_input(input);
    const PhysicsData data(DataFileLocator({kData}));
    const RunResult model = simulate(run, data);

    constexpr double kResonance_keV = 1700.0;
    run.evaluated_cross_sections =
        oxygen_table("16O(p,p)16O", "15.995, 1.0078, 1.0078, 15.995", "8, 1, 1, 8",
                     {{500.0, 1.0},
                      {kResonance_keV - 10.0, 1.0},
                      {kResonance_keV, 11.0},
                      {kResonance_keV + 10.0, 1.0},
                      {2100.0, 1.0}});
    const RunResult resonant = simulate(run, data);

    // The added counts and their centroid in energy.
    const ChannelSpectrum& with = resonant.columns[0].element;
    const ChannelSpectrum& without = model.columns[0].element;
    double added = 0.0;
    double moment = 0.0;
    for (int c = std::min(with.first_channel, without.first_channel);
         c <= std::max(with.last_channel(), without.last_channel()); ++c) {
        const double excess = std::fabs(with.at(c)) - std::fabs(without.at(c));
        added += excess;
        moment += excess * mid_energy_keV(resonant, c);
    }
    ASSERT_GT(added, 0.0);
    const double centroid_keV = moment / added;

    std::ostringstream log;
    const StoppingSetup setup =
        make_stopping_setup(StoppingModel::Srim2011, SpectrometerMode::Rbs, 1, kProton_amu, 10.0,
                            2000.0, DataFileLocator({kData}), log);
    auto state = std::make_unique<StoppingState>();
    const auto sio2_stopping = [&](double e_keV) {
        return 0.6667 * stopping_cross_section(*state, setup, e_keV, 8) +
               0.3333 * stopping_cross_section(*state, setup, e_keV, 14);
    };
    const double depth_1e15 = depth_of_energy_1e15(2000.0, kResonance_keV, sio2_stopping);
    ASSERT_LT(depth_1e15, 0.9 * 1000 * 100.0);  // well inside the target
    const double k = kinematic(kProton_amu, kOxygen16_amu, 170.0 * kDegree);
    const double detected_keV =
        slow_down_keV(k * kResonance_keV, depth_1e15 / std::cos(10.0 * kDegree), sio2_stopping);
    const double surface_edge_keV = k * 2000.0;
    ASSERT_GT(surface_edge_keV - detected_keV, 400.0);

    EXPECT_NEAR(centroid_keV, detected_keV, 2.0)
        << "resonance depth " << depth_1e15 << "E15 atoms/cm2";
    // Only oxygen's signal changes.
    EXPECT_EQ(resonant.columns[1].element.values, model.columns[1].element.values);
}

// A thin 16O film (10E15 atoms/cm2) under 3.04 MeV 4He at 170 degrees, near
// the 3.04 MeV resonance of the engine's own 16O(alpha,alpha) cross section,
// far from Rutherford's value there. With a table of ratio 1 assigned to
// 16O, the counts are Rutherford's, N Omega sigma_R(E0) N t within 0.5 %
// (the film's own loss of about a keV moves sigma_R by 0.1 %): the table,
// not the built-in case, decides.
TEST(EvaluatedCrossSectionPhysics, ATableOverridesTheBuiltInOxygenAlphaCrossSection) {
    constexpr double kEnergy_keV = 3040.0;
    InputFile input = rbs_input("RBS,SURFACE,LLSON,COULOMB,EXCOFF,ZIG85,AGAUS,EXACT", "2, 4.002603",
                                kEnergy_keV, 15.0);
    input.z_row = "     8,     0,     0,     0,     0,     0,     0,     0,     0,     0,";
    input.mass_row = "15.99491462, *, *, *, *, *, *, *, *, *,  Mass";
    input.layers = {make_layer({"1.0000"}, "1.000000", "10", "1.400000", true)};
    RunInput run = read_input(input);
    const PhysicsData data(DataFileLocator({kData}));

    const auto counts = [](const RunResult& result) {
        const std::vector<double>& values = result.columns[0].element.values;
        return std::fabs(std::accumulate(values.begin(), values.end(), 0.0));
    };
    const double ions = kDose_uC * 1e-6 / kElementaryCharge_C;
    const double rutherford_counts =
        ions * kSolidAngle_sr *
        rutherford_cm2(2, 8, kHelium4_amu, kOxygen16_amu, kEnergy_keV * 1e3, 170.0 * kDegree) *
        10e15;

    const double built_in = counts(simulate(run, data));
    ASSERT_GT(std::fabs(built_in / rutherford_counts - 1.0), 0.5)
        << "the built-in case should be far from Rutherford here: " << built_in / rutherford_counts;

    run.evaluated_cross_sections = oxygen_table("16O(4He,4He)16O", "15.995, 4.0026, 4.0026, 15.995",
                                                "8, 2, 2, 8", {{2000.0, 1.0}, {4000.0, 1.0}});
    const RunResult evaluated = simulate(run, data);
    EXPECT_NEAR(counts(evaluated), rutherford_counts, 0.005 * rutherford_counts);
    EXPECT_NE(evaluated.log.find(" Cross section : 16O(4He,4He)16O"), std::string::npos)
        << evaluated.log;
}

}  // namespace
}  // namespace sintrel
