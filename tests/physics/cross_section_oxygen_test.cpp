#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <numbers>

#include "engine/physics/coulomb_wave.h"
#include "engine/physics/cross_section.h"
#include "engine/physics/oxygen_alpha.h"

namespace sintrel {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHelium4_amu = 4.002603;
constexpr double kOxygen16_amu = 15.994915;

double degrees(double angle_deg) {
    return angle_deg * kPi / 180.0;
}

// Kinematics of alpha + 16O from SI constants (CODATA 2018 and the nuclear
// masses), written out independently of the engine's folded constants.
struct AlphaOxygenChannel {
    static constexpr double kElementaryCharge_C = 1.602176634e-19;
    static constexpr double kHbar_J_s = 1.054571817e-34;
    static constexpr double kSpeedOfLight_m_s = 299792458.0;
    static constexpr double kFineStructure = 1.0 / 137.035999084;
    static constexpr double kAlphaMass_kg = 6.644661640308641e-27;
    static constexpr double kOxygenMass_kg = 2.655291117710692e-26;
    static constexpr double kChannelRadius_m = 5.6e-15;

    explicit AlphaOxygenChannel(double lab_energy_MeV) {
        const double energy_J = lab_energy_MeV * 1e6 * kElementaryCharge_C;
        const double speed = std::sqrt(2.0 * energy_J / kAlphaMass_kg);
        const double reduced_mass =
            kAlphaMass_kg * kOxygenMass_kg / (kAlphaMass_kg + kOxygenMass_kg);
        wave_number_per_m = reduced_mass * speed / kHbar_J_s;
        eta = 2.0 * 8.0 * kFineStructure * kSpeedOfLight_m_s / speed;
        rho = wave_number_per_m * kChannelRadius_m;
    }
    double inverse_k_squared_barn() const {
        return 1.0 / (wave_number_per_m * wave_number_per_m) * 1e28;
    }

    double wave_number_per_m;
    double eta;
    double rho;
};

// The nuclear phase shifts: hard-sphere phases at 5.6 fm plus the four
// resonances (width, energy in keV) in s, d and f waves.
std::array<double, 6> reference_phase_shifts(double lab_energy_MeV, double eta, double rho) {
    const CoulombWaveFunctions w = coulomb_wave_functions(eta, rho);
    const double e_keV = 1000.0 * lab_energy_MeV;
    auto resonance = [&](double width, double position) {
        return std::atan(width / (2.0 * (position - e_keV)));
    };
    std::array<double, 6> delta{};
    for (int l = 0; l <= 5; ++l) delta[l] = -std::atan(w.F[l] / w.G[l]);
    delta[0] += resonance(24.0, 2484.1) + resonance(3.0, 3078.1);
    delta[2] += resonance(10.0, 3365.1) + resonance(2.0, 3878.1);
    delta[3] += resonance(9.7, 3034.1);
    return delta;
}

// The scattering amplitude in the S-matrix form
//   f = f_C + 1/(2ik) sum_l (2l+1) exp(2i sigma_l) (exp(2i delta_l) - 1) P_l(cos theta),
//   f_C = -eta / (2k sin^2(theta/2)) exp(-i eta ln sin^2(theta/2) + 2i sigma_0),
// with sigma_l - sigma_0 = sum_{s=1}^{l} arctan(eta/s) and sigma_0 = arg Gamma(1 + i eta)
// (any common phase drops out of |f|^2, so sigma_0 = 0.3 is used), std::legendre for
// P_l, and the textbook centre-of-mass to laboratory Jacobian.
double reference_lab_cross_section(double lab_energy_MeV, double theta_lab,
                                   const std::array<double, 6>& delta) {
    using complex = std::complex<double>;
    const complex i(0.0, 1.0);
    const AlphaOxygenChannel channel(lab_energy_MeV);
    const double eta = channel.eta;
    const double g = AlphaOxygenChannel::kAlphaMass_kg / AlphaOxygenChannel::kOxygenMass_kg;
    const double theta_cm = theta_lab + std::asin(g * std::sin(theta_lab));
    const double sin2_half = std::pow(std::sin(theta_cm / 2.0), 2);
    const double sigma0 = 0.3;

    complex f =
        -eta / (2.0 * sin2_half) * std::exp(-i * eta * std::log(sin2_half) + 2.0 * i * sigma0);
    double sigma_l = sigma0;
    for (int l = 0; l <= 5; ++l) {
        if (l > 0) sigma_l += std::atan(eta / l);
        f += (2.0 * l + 1.0) * std::exp(2.0 * i * sigma_l) * (std::exp(2.0 * i * delta[l]) - 1.0) /
             (2.0 * i) * std::legendre(l, std::cos(theta_cm));
    }
    const double jacobian = std::pow(std::sin(theta_cm), 2) /
                            (std::pow(std::sin(theta_lab), 2) * std::cos(theta_cm - theta_lab));
    return std::norm(f) * channel.inverse_k_squared_barn() * jacobian;
}

TEST(OxygenAlphaCrossSection, AgreesWithIndependentPartialWaveSum) {
    struct Point {
        double energy_MeV;
        double angle_deg;
    };
    // Off resonance, on the 3.04 MeV f-wave resonance, between the s- and
    // d-wave resonances, and above them.
    const Point points[] = {{2.5, 150.0}, {3.0341, 170.0}, {3.2, 165.0}, {4.5, 120.0}, {6.0, 95.0}};
    for (const Point& p : points) {
        const AlphaOxygenChannel channel(p.energy_MeV);
        const double theta = degrees(p.angle_deg);
        const double expected = reference_lab_cross_section(
            p.energy_MeV, theta, reference_phase_shifts(p.energy_MeV, channel.eta, channel.rho));
        EXPECT_NEAR(oxygen_alpha_cross_section(p.energy_MeV * 1e6, theta), expected,
                    2e-5 * expected)
            << p.energy_MeV << " MeV, " << p.angle_deg << " deg";
    }
}

TEST(OxygenAlphaCrossSection, ReducesToRutherfordWithoutNuclearPhases) {
    const PartialWavePhases no_nuclear_phase{};
    for (double energy_MeV : {2.5, 5.0}) {
        for (double angle_deg : {30.0, 90.0, 150.0, 170.0, 180.0}) {
            const double theta = degrees(angle_deg);
            const double rutherford =
                rutherford_lab(2, 8, kHelium4_amu, kOxygen16_amu, energy_MeV * 1e6, theta);
            EXPECT_NEAR(oxygen_alpha_partial_wave_sum(energy_MeV, theta, no_nuclear_phase),
                        rutherford, 2e-5 * rutherford)
                << energy_MeV << " MeV, " << angle_deg << " deg";
        }
    }
}

// Exactly on a resonance energy the resonant phase is arctan(Gamma / 0) =
// pi/2; the cross section must be finite and continuous there.
TEST(OxygenAlphaCrossSection, ContinuousThroughAResonanceEnergy) {
    const double theta = degrees(170.0);
    for (double resonance_eV : {3034100.0, 3365100.0}) {
        const double at = oxygen_alpha_cross_section(resonance_eV, theta);
        const double below = oxygen_alpha_cross_section(resonance_eV - 1.0, theta);
        const double above = oxygen_alpha_cross_section(resonance_eV + 1.0, theta);
        ASSERT_TRUE(std::isfinite(at));
        EXPECT_NEAR(at, below, 1e-3 * at);
        EXPECT_NEAR(at, above, 1e-3 * at);
    }
}

// At 180 degrees both sines of the textbook Jacobian vanish; the value must
// continue the curve from just below.
TEST(OxygenAlphaCrossSection, FiniteAt180Degrees) {
    for (double energy_eV : {2.5e6, 3.0341e6, 5.0e6}) {
        const double just_below = oxygen_alpha_cross_section(energy_eV, kPi - 1e-4);
        for (double theta : {3.141592653589, kPi}) {
            EXPECT_NEAR(oxygen_alpha_cross_section(energy_eV, theta), just_below, 1e-6 * just_below)
                << energy_eV << " eV, theta=" << theta;
        }
    }
}

}  // namespace
}  // namespace sintrel
