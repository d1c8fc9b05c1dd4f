#include "engine/physics/stopping_zbl85.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/engine_stop.h"
#include "engine/physics/stopping_nuclear.h"

namespace sintrel {
namespace {

// The test's own evaluations repeat the arithmetic in another order: they agree to rounding.
constexpr double kRelativeTolerance = 1e-9;

const DataFileLocator kFixtures({std::filesystem::path(KORVANE_TEST_FIXTURES) / "stopping"});

// ZBL-1985 proton coefficients A1..A8 and natural atomic weight, copied from
// physdata/zbl85/zbl85_coefficients.txt.
struct ElementData {
    int z;
    double a[8];
    double m2_amu;
    double fermi_velocity;
    double screening_factor;
};
constexpr ElementData kZblCarbon{
    6, {3.2579, 0.0049148, 2.7156, 0.36473, 2092.2, 1.0291, 2643.6, 0.018237}, 12.011, 1.0, 1.03};
constexpr ElementData kZblSilicon{
    14,
    {2.072, 0.0044516, 3.5585, 0.53933, 1515.2, 0.93161, 1790.3, 0.035189},
    28.086,
    0.97411,
    0.88};
constexpr ElementData kZblGold{
    79,
    {2.0035, 0.0040431, 7.4882, 0.3561, 4464.3, 0.88836, 3966.5, 0.012839},
    196.97,
    1.2879,
    1.14};
constexpr double kLithiumScreeningFactor = 1.1;
// SRIM-95 set (physdata/srim95/srim95_proton_coefficients.txt), silicon.
constexpr ElementData kMrsSilicon{
    14,
    {1.33101, 0.00443533, 1.52262, 0.775843, 1227.02, 0.914146, 1091.17, 0.0444972},
    28.086,
    0.974,
    0.88};

// Proton stopping written out: parallel combination of the two fits at x >= 25 keV/amu,
// velocity-proportional scaling with exponent 0.25 (Z2 <= 6) or 0.45 below.
double hand_proton(const ElementData& el, double x) {
    const double p = x < 25.0 ? 25.0 : x;
    const double low = el.a[0] * std::pow(p, el.a[1]) + el.a[2] * std::pow(p, el.a[3]);
    const double high = el.a[4] * std::pow(p, -el.a[5]) * std::log(el.a[6] / p + el.a[7] * p);
    const double s = 1.0 / (1.0 / low + 1.0 / high);
    if (x > 25.0) return s;
    return s * std::pow(x / 25.0, el.z <= 6 ? 0.25 : 0.45);
}

// Helium: proton stopping at the same speed times 4 and the squared effective charge.
double hand_helium(const ElementData& el, double energy_keV, double m1_amu) {
    const double e = energy_keV / m1_amu;
    const double h = e > 1.0 ? e : 1.0;
    const double b = std::log(h);
    double poly = 0.0;
    const double coefficients[6] = {0.2865, 0.1266, -0.001429, 0.02402, -0.01135, 0.001475};
    for (int k = 5; k >= 0; --k) poly = poly * b + coefficients[k];
    const double charge_squared = 1.0 - std::exp(-std::min(30.0, poly));
    const double correction =
        1.0 + (0.007 + 0.00005 * el.z) * std::exp(-std::pow(7.6 - std::max(0.0, std::log(h)), 2));
    double s = hand_proton(el, h) * charge_squared * correction * correction * 4.0;
    if (e <= 1.0) s *= std::sqrt(e);
    return s;
}

// Universal nuclear stopping, written out.
double hand_nuclear(double energy_keV, double z1, double m1, const ElementData& el) {
    const double z2 = el.z;
    const double m2 = el.m2_amu;
    const double screen = std::pow(z1, 0.23) + std::pow(z2, 0.23);
    const double eps = 32.53 * m2 * energy_keV / (z1 * z2 * (m1 + m2) * screen);
    const double reduced =
        eps >= 30.0
            ? std::log(eps) / (2.0 * eps)
            : std::log(1.0 + 1.1383 * eps) /
                  (2.0 * (eps + 0.01321 * std::pow(eps, 0.21226) + 0.19593 * std::sqrt(eps)));
    return reduced * 8.462 * z1 * z2 * m1 / ((m1 + m2) * screen);
}

StoppingParts zbl(double energy_keV, int z1, int z2, double m1_amu, ZblFile file = ZblFile::Zig85) {
    ZblCoefficients coefficients;
    std::ostringstream log;
    const StoppingParts parts =
        stopping_zbl85(coefficients, file, kFixtures, log, energy_keV, z1, z2, m1_amu);
    EXPECT_TRUE(log.str().empty()) << log.str();
    return parts;
}

constexpr double kHelium4_amu = 4.002603;
constexpr double kHydrogen1_amu = 1.007825;
constexpr double kLithium7_amu = 7.016003;

// Published values of the ZBL-85 electronic stopping (eV/(1E15 atoms/cm2)), within 0.2 %.
TEST(StoppingZbl85, KnownValuesForSilicon) {
    EXPECT_NEAR(zbl(2000.0, 2, 14, kHelium4_amu).electronic, 48.47, 48.47 * 0.002);
    EXPECT_NEAR(zbl(100.0, 1, 14, kHydrogen1_amu).electronic, 26.31, 26.31 * 0.002);
}

// H and He in Si, C and Au, above and below 25 keV/amu (and below 1 keV/amu for He),
// against the formulas evaluated by hand from the published coefficients.
TEST(StoppingZbl85, LightIonsAgreeWithTheFormulaFromTheCoefficients) {
    struct Case {
        int z1;
        double m1_amu;
        const ElementData* element;
        double energy_keV;
    };
    const Case cases[] = {
        {1, kHydrogen1_amu, &kZblSilicon, 100.0}, {1, kHydrogen1_amu, &kZblGold, 500.0},
        {1, kHydrogen1_amu, &kZblSilicon, 10.0},  {1, kHydrogen1_amu, &kZblCarbon, 10.0},
        {2, kHelium4_amu, &kZblSilicon, 2000.0},  {2, kHelium4_amu, &kZblGold, 2000.0},
        {2, kHelium4_amu, &kZblSilicon, 50.0},    {2, kHelium4_amu, &kZblCarbon, 400.0},
        {2, kHelium4_amu, &kZblSilicon, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Z1 " << c.z1 << " in Z2 " << c.element->z << " at "
                                          << c.energy_keV << " keV");
        const double expected_electronic = c.z1 == 1
                                               ? hand_proton(*c.element, c.energy_keV / c.m1_amu)
                                               : hand_helium(*c.element, c.energy_keV, c.m1_amu);
        const double expected_nuclear = hand_nuclear(c.energy_keV, c.z1, c.m1_amu, *c.element);
        const StoppingParts parts = zbl(c.energy_keV, c.z1, c.element->z, c.m1_amu);
        EXPECT_NEAR(parts.electronic, expected_electronic,
                    expected_electronic * kRelativeTolerance);
        EXPECT_NEAR(parts.nuclear, expected_nuclear, expected_nuclear * kRelativeTolerance);
    }
}

TEST(StoppingZbl85, NuclearStoppingAtHighAndLowReducedEnergy) {
    // 2 MeV He in Au: reduced energy 32.53*196.97*2000/(2*79*200.97*(1.1728+2.7332)) = 52.5,
    // the high-energy branch ln(eps)/(2 eps); 10 keV He in Au is the low-energy branch.
    const double eps =
        32.53 * 196.97 * 2000.0 /
        (2.0 * 79.0 * (4.002603 + 196.97) * (std::pow(2.0, 0.23) + std::pow(79.0, 0.23)));
    ASSERT_GT(eps, 30.0);
    for (double energy_keV : {2000.0, 10.0}) {
        const double expected = hand_nuclear(energy_keV, 2, kHelium4_amu, kZblGold);
        EXPECT_NEAR(nuclear_stopping(energy_keV, 2, 79, kHelium4_amu, 196.97), expected,
                    expected * kRelativeTolerance);
    }
    const double slow_eps = eps * 10.0 / 2000.0;
    EXPECT_LT(slow_eps, 30.0);
}

// 7Li in Si at 1 MeV (143 keV/amu) by the effective-charge scheme, written out step by step.
TEST(StoppingZbl85, HeavyIonEffectiveChargeScheme) {
    const double z1 = 3.0;
    const double z2 = 14.0;
    const double vf = kZblSilicon.fermi_velocity;
    const double e = 1000.0 / kLithium7_amu;
    const double v = std::sqrt(e / 25.0) / vf;
    const double vr = v >= 1.0 ? v * vf * (1.0 + 1.0 / (5.0 * v * v))
                               : 0.75 * vf * (1.0 + 2.0 * v * v / 3.0 - std::pow(v, 4) / 15.0);
    const double yr = std::max({0.13, vr / std::pow(z1, 0.6667), 1.0 / std::pow(z1, 0.6667)});
    const double a =
        -0.803 * std::pow(yr, 0.3) + 1.3167 * std::pow(yr, 0.6) + 0.38157 * yr + 0.008983 * yr * yr;
    const double q = std::clamp(1.0 - std::exp(-std::min(a, 50.0)), 0.0, 1.0);
    const double b = std::clamp(0.12 + 0.025 * z1, 0.32, 0.43) / std::pow(z1, 0.3333);
    double l1 = 0.0;
    if (q < 0.2) {
        l1 = 0.0;
    } else if (q < 0.9 - 0.025 * z1) {
        l1 = b * (q - 0.2) / std::abs(0.9 - 0.025 * z1 - 0.2000001);
    } else if (q < 1.0 - 0.025 * z1) {
        l1 = b;
    } else {
        l1 = b * (1.0 - q) / (0.025 * z1);
    }
    const double l0 =
        (0.8 - q * std::min(1.2, 0.6 + z1 / 30.0)) / std::pow(z1, 0.3333) * kLithiumScreeningFactor;
    const double l = std::max(l1, l0);
    double zeta =
        q + (1.0 - q) / (2.0 * vf * vf) * std::log(1.0 + std::pow(4.0 * l * vf / 1.919, 2));
    zeta *= 1.0 + (0.18 + 0.0015 * z2) / (z1 * z1) * std::exp(-std::pow(7.6 - std::log(e), 2));
    ASSERT_GT(yr, std::max(0.13, 1.0 / std::pow(z1, 0.6667)));  // not the low-velocity branch
    const double expected = hand_proton(kZblSilicon, e) * std::pow(zeta * z1, 2);

    const StoppingParts parts = zbl(1000.0, 3, 14, kLithium7_amu);
    EXPECT_NEAR(parts.electronic, expected, expected * kRelativeTolerance);
    const ElementData silicon = kZblSilicon;
    EXPECT_NEAR(parts.nuclear, hand_nuclear(1000.0, 3, kLithium7_amu, silicon),
                hand_nuclear(1000.0, 3, kLithium7_amu, silicon) * kRelativeTolerance);
}

// A fully stripped fast ion stops like Z1^2 protons of the same speed: 7Li at 5 MeV/amu in Si
// within 2 % of nine times the proton value.
TEST(StoppingZbl85, FastHeavyIonApproachesZ1SquaredTimesProton) {
    const double e = 5000.0;
    const double lithium = zbl(e * kLithium7_amu, 3, 14, kLithium7_amu).electronic;
    const double proton = hand_proton(kZblSilicon, e);
    EXPECT_NEAR(lithium / (9.0 * proton), 1.0, 0.02);
}

// Slow heavy ions scale from the lowest speed of the fit with a power of energy (0.375 for a
// Si target and Z1 <= 19): two slow energies keep exactly that ratio.
TEST(StoppingZbl85, SlowHeavyIonFollowsThePowerLaw) {
    const double low = zbl(2.0, 3, 14, kLithium7_amu).electronic;
    const double lower = zbl(1.0, 3, 14, kLithium7_amu).electronic;
    EXPECT_NEAR(low / lower, std::pow(2.0, 0.375), 1e-9);
    const double gold_low = zbl(2.0, 3, 79, kLithium7_amu).electronic;
    const double gold_lower = zbl(1.0, 3, 79, kLithium7_amu).electronic;
    EXPECT_NEAR(gold_low / gold_lower, std::pow(2.0, 0.5), 1e-9);
}

TEST(StoppingZbl85, MrsFileGivesTheSrim95Coefficients) {
    const double e = 100.0 / kHydrogen1_amu;
    const StoppingParts mrs = zbl(100.0, 1, 14, kHydrogen1_amu, ZblFile::Mrs);
    EXPECT_NEAR(mrs.electronic, hand_proton(kMrsSilicon, e),
                hand_proton(kMrsSilicon, e) * kRelativeTolerance);
}

// An ion mass of 0 takes the ion's mass from the file (4.003 for He).
TEST(StoppingZbl85, ZeroIonMassUsesTheFileMass) {
    const StoppingParts from_file = zbl(2000.0, 2, 14, 0.0);
    const StoppingParts given = zbl(2000.0, 2, 14, 4.003);
    EXPECT_DOUBLE_EQ(from_file.electronic, given.electronic);
    EXPECT_DOUBLE_EQ(from_file.nuclear, given.nuclear);
}

TEST(StoppingZbl85, BeyondTheLimitsPrintsTheMessageAndGivesZero) {
    struct Case {
        int z1;
        double energy_keV;
    };
    for (const Case c : {Case{93, 1000.0}, Case{1, 101000.0 * kHydrogen1_amu}}) {
        ZblCoefficients coefficients;
        std::ostringstream log;
        const StoppingParts parts = stopping_zbl85(coefficients, ZblFile::Zig85, kFixtures, log,
                                                   c.energy_keV, c.z1, 14, kHydrogen1_amu);
        EXPECT_EQ(parts.total(), 0.0);
        EXPECT_EQ(log.str(), " INPUT PARAMETERS EXCEED LIMTS OF THIS PROGRAM\n");
    }
}

TEST(StoppingZbl85, MissingOrTruncatedFileStopsTheRun) {
    ZblCoefficients coefficients;
    std::ostringstream log;
    const DataFileLocator nowhere({std::filesystem::temp_directory_path() / "korvane_no_such_dir"});
    try {
        stopping_zbl85(coefficients, ZblFile::Zig85, nowhere, log, 100.0, 1, 14, 1.0);
        FAIL() << "no stop without zig85.dat";
    } catch (const EngineStop& stop) {
        EXPECT_EQ(stop.lines().front(), "Cannot open file  zig85.dat ");
        EXPECT_TRUE(stop.wait_for_key());
    }

    // Block 1 ends before the record of Z = 92.
    const auto dir = std::filesystem::temp_directory_path() / "korvane_zbl_truncated";
    std::filesystem::create_directories(dir);
    {
        std::ifstream in(std::filesystem::path(KORVANE_TEST_FIXTURES) / "stopping" / "MRSstop.dat");
        std::ofstream out(dir / "MRSstop.dat");
        std::string line;
        for (int i = 0; i < 50 && std::getline(in, line); ++i) out << line << '\n';
    }
    try {
        stopping_zbl85(coefficients, ZblFile::Mrs, DataFileLocator({dir}), log, 100.0, 1, 14, 1.0);
        FAIL() << "a truncated MRSstop.dat was accepted";
    } catch (const EngineStop& stop) {
        EXPECT_EQ(stop.lines().front(), "Data File Error (MRSstop.dat)");
    }
}

}  // namespace
}  // namespace sintrel
