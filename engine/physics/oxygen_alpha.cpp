#include "engine/physics/oxygen_alpha.h"

#include <cmath>
#include <complex>
#include <string>

#include "engine/engine_stop.h"
#include "engine/physics/kinematics.h"
#include "engine/units_and_constants.h"

namespace sintrel {
namespace {

// Sommerfeld parameter eta = 5.0404834329517465 / sqrt(E_lab / MeV) and
// k R = 1.9598555085098013 sqrt(E_lab / MeV) at R = 5.6 fm, for alpha + 16O.
constexpr double kSommerfeldTimesRootMeV = 5.0404834329517465;
constexpr double kChannelRadiusWaveNumberPerRootMeV = 1.9598555085098013;

// 1/k^2 in barn at E_lab = 1 MeV (it scales as 1/E_lab).
constexpr double kInverseWaveNumberSquared_barn_MeV = 0.08164469033483304;

// Only the ratio of the nuclear masses enters.
constexpr double kMassRatio = kAlphaParticleMass_kg / kOxygen16NucleusMass_kg;

// A narrow resonance of width Gamma (keV) at the laboratory energy E_R (keV).
struct Resonance {
    double width_keV;
    double energy_keV;
};

// Resonant phase arctan(Gamma / (2 (E_R - E))) at the laboratory energy E (keV).
double resonance_phase(const Resonance& resonance, double energy_keV) {
    return std::atan(resonance.width_keV / (2.0 * (resonance.energy_keV - energy_keV)));
}

constexpr Resonance kS0a{24.0, 2484.1};
constexpr Resonance kS0b{3.0, 3078.1};
constexpr Resonance kD2a{10.0, 3365.1};
constexpr Resonance kD2b{2.0, 3878.1};
constexpr Resonance kF3{9.7, 3034.1};

// Legendre polynomials P_0 .. P_5 at x.
std::array<double, kCoulombMaxL + 1> legendre_polynomials(double x) {
    std::array<double, kCoulombMaxL + 1> p{};
    p[0] = 1.0;
    p[1] = x;
    p[2] = 1.5 * x * x - 0.5;
    p[3] = x * (5.0 * p[2] - 2.0) / 3.0;
    p[4] = 1.75 * x * p[3] - 0.75 * p[2];
    p[5] = 1.8 * x * p[4] - 0.8 * p[3];
    return p;
}

}  // namespace

double oxygen_alpha_sommerfeld(double alpha_energy_MeV) {
    return kSommerfeldTimesRootMeV / std::sqrt(alpha_energy_MeV);
}

PartialWavePhases oxygen_alpha_phase_shifts(double alpha_energy_MeV) {
    const double eta = oxygen_alpha_sommerfeld(alpha_energy_MeV);
    const double rho = kChannelRadiusWaveNumberPerRootMeV * std::sqrt(alpha_energy_MeV);
    const CoulombWaveFunctions coulomb = coulomb_wave_functions(eta, rho);

    PartialWavePhases hard_sphere{};
    for (int l = 0; l <= kCoulombMaxL; ++l) {
        hard_sphere[l] = std::atan(coulomb.F[l] / coulomb.G[l]);
    }
    const double energy_keV = kKevPerMev * alpha_energy_MeV;
    PartialWavePhases delta{};
    delta[0] =
        resonance_phase(kS0a, energy_keV) + resonance_phase(kS0b, energy_keV) - hard_sphere[0];
    delta[1] = -hard_sphere[1];
    delta[2] =
        resonance_phase(kD2a, energy_keV) + resonance_phase(kD2b, energy_keV) - hard_sphere[2];
    delta[3] = resonance_phase(kF3, energy_keV) - hard_sphere[3];
    delta[4] = -hard_sphere[4];
    delta[5] = -hard_sphere[5];
    return delta;
}

double oxygen_alpha_partial_wave_sum(double alpha_energy_MeV, double scattering_angle_rad,
                                     const PartialWavePhases& nuclear_phases) {
    using complex = std::complex<double>;
    const double theta_lab = equivalent_scattering_angle(scattering_angle_rad);
    if (!(theta_lab > 0.0)) {
        throw EngineStop({"16O(alpha,alpha) cross section: scattering angle must not be 0 (" +
                          std::to_string(scattering_angle_rad) + " rad)"});
    }
    const double eta = oxygen_alpha_sommerfeld(alpha_energy_MeV);

    const double theta_cm = theta_lab + std::asin(kMassRatio * std::sin(theta_lab));
    const double half_sin_squared = std::pow(std::sin(0.5 * theta_cm), 2);
    const std::array<double, kCoulombMaxL + 1> legendre = legendre_polynomials(std::cos(theta_cm));

    // Amplitude in units of 1/k; Coulomb phases relative to sigma_0.
    complex amplitude = 0.0;
    complex coulomb_phase_factor = 1.0;
    for (int l = 0; l <= kCoulombMaxL; ++l) {
        if (l > 0) {
            coulomb_phase_factor *= complex(l, eta) / complex(l, -eta);
        }
        const double delta = nuclear_phases[l];
        amplitude += static_cast<double>(2 * l + 1) * coulomb_phase_factor *
                     std::polar(1.0, delta) * std::sin(delta) * legendre[l];
    }
    amplitude -=
        eta / (2.0 * half_sin_squared) * std::polar(1.0, eta * std::log(1.0 / half_sin_squared));

    // Centre-of-mass to laboratory solid angle, d Omega_cm / d Omega_lab =
    // sin^2(theta_cm) / (sin^2(theta_lab) cos(theta_cm - theta_lab)), written in
    // the equivalent form (1 + g^2 + 2 g cos theta_cm)^(3/2) / |1 + g cos theta_cm|
    // with g = m_alpha/m_O, which stays exact at 180 degrees where both sines vanish.
    const double cos_cm = std::cos(theta_cm);
    const double jacobian =
        std::pow(1.0 + kMassRatio * kMassRatio + 2.0 * kMassRatio * cos_cm, 1.5) /
        std::fabs(1.0 + kMassRatio * cos_cm);

    return std::norm(amplitude) * kInverseWaveNumberSquared_barn_MeV / alpha_energy_MeV * jacobian;
}

double oxygen_alpha_cross_section(double alpha_energy_eV, double scattering_angle_rad) {
    const double energy_MeV = alpha_energy_eV * kMevPerEv;
    return oxygen_alpha_partial_wave_sum(energy_MeV, scattering_angle_rad,
                                         oxygen_alpha_phase_shifts(energy_MeV));
}

}  // namespace sintrel
