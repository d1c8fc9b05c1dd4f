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

// Values worked by hand from the published ZBL-1985 proton coefficients
// (physdata/zbl85/zbl85_coefficients.txt) and the published helium, heavy-ion and nuclear
// formulas, given to seven significant digits.
constexpr double kWorkedTolerance = 1e-6;

const DataFileLocator kFixtures({std::filesystem::path(KORVANE_TEST_FIXTURES) / "stopping"});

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

// H and He in Si, C and Au, above and below 25 keV/amu (and below 1 keV/amu for He).
// Protons, x in keV/amu: S_low = A1 x^A2 + A3 x^A4, S_high = (A5 / x^A6) ln(A7/x + A8 x),
// 1/S = 1/S_low + 1/S_high; below 25 keV/amu S(25) (x/25)^0.45 (0.25 for Z2 <= 6).
// Helium: 4 S_p(x) gamma^2 times (1 - exp(-sum c_k (ln x)^k)), c = 0.2865, 0.1266, -0.001429,
// 0.02402, -0.01135, 0.001475, times sqrt(x) below 1 keV/amu. Nuclear: the universal
// reduced stopping at eps = 32.53 M2 E / (Z1 Z2 (M1 + M2)(Z1^0.23 + Z2^0.23)).
TEST(StoppingZbl85, LightIonsGiveTheValuesWorkedFromTheCoefficients) {
    struct Case {
        int z1;
        double m1_amu;
        int z2;
        double energy_keV;
        double electronic;  // eV/(1E15 atoms/cm2)
        double nuclear;     // eV/(1E15 atoms/cm2)
    };
    const Case cases[] = {
        // S_low 44.58670, S_high 64.19400; eps 79.124
        {1, kHydrogen1_amu, 14, 100.0, 26.31164, 0.03998462},
        {1, kHydrogen1_amu, 79, 500.0, 28.51066, 0.03327096},
        // S(25 keV/amu) 20.85833 times (9.922358 / 25)^0.45 = 0.6597869; eps 7.9124
        {1, kHydrogen1_amu, 14, 10.0, 13.76205, 0.1964983},
        {1, kHydrogen1_amu, 6, 10.0, 9.284029, 0.1189707},  // exponent 0.25
        // charge factor 0.970533, gamma 1.001128
        {2, kHelium4_amu, 14, 2000.0, 48.46803, 0.04734876},
        {2, kHelium4_amu, 79, 2000.0, 110.7095, 0.1530147},
        {2, kHelium4_amu, 14, 50.0, 29.93240, 0.8332859},  // charge factor 0.490222
        {2, kHelium4_amu, 6, 400.0, 37.58217, 0.08916262},
        {2, kHelium4_amu, 14, 3.0, 4.227193, 3.078922},  // below 1 keV/amu; eps 1.0143
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "Z1 " << c.z1 << " in Z2 " << c.z2 << " at " << c.energy_keV << " keV");
        const StoppingParts parts = zbl(c.energy_keV, c.z1, c.z2, c.m1_amu);
        EXPECT_NEAR(parts.electronic, c.electronic, c.electronic * kWorkedTolerance);
        EXPECT_NEAR(parts.nuclear, c.nuclear, c.nuclear * kWorkedTolerance);
    }
}

// NIST PSTAR (protons) and ASTAR (alphas) electronic stopping in MeV cm2/g
// (physdata/icru49-nist/): ZBL-85 lies within 12 % of them from 100 keV to 2 MeV in Si and
// Au (largest: protons at 100 keV in Si, +11.9 %).
TEST(StoppingZbl85, LiesNearTheNistTablesForSiliconAndGold) {
    struct Case {
        int z1;
        double m1_amu;
        int z2;
        double target_amu;
        double energy_keV;
        double nist_MeV_cm2_per_g;
    };
    const Case cases[] = {
        {1, kHydrogen1_amu, 14, 28.0855, 100.0, 504.4},
        {1, kHydrogen1_amu, 14, 28.0855, 500.0, 256.7},
        {1, kHydrogen1_amu, 79, 196.96657, 100.0, 108.9},
        {1, kHydrogen1_amu, 79, 196.96657, 500.0, 84.05},
        {2, kHelium4_amu, 14, 28.0855, 100.0, 899.1},
        {2, kHelium4_amu, 14, 28.0855, 2000.0, 1023.0},
        {2, kHelium4_amu, 79, 196.96657, 100.0, 164.7},
        {2, kHelium4_amu, 79, 196.96657, 2000.0, 346.8},
    };
    constexpr double kAvogadro_per_mol = 6.02214076e23;
    constexpr double kTolerance = 0.13;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "Z1 " << c.z1 << " in Z2 " << c.z2 << " at " << c.energy_keV << " keV");
        // MeV cm2/g -> eV cm2/atom -> eV/(1E15 atoms/cm2).
        const double nist = c.nist_MeV_cm2_per_g * 1e6 * c.target_amu / kAvogadro_per_mol * 1e15;
        EXPECT_NEAR(zbl(c.energy_keV, c.z1, c.z2, c.m1_amu).electronic / nist, 1.0, kTolerance);
    }
}

TEST(StoppingZbl85, NuclearStoppingAtHighAndLowReducedEnergy) {
    // He in Au: eps = 32.53 * 196.97 * E / (2 * 79 * 200.9726 * (2^0.23 + 79^0.23)), 103.356
    // at 2 MeV, on the high-energy branch ln(eps)/(2 eps) = 0.0224379; 0.51678 at 10 keV, on
    // the fitted branch, 0.345707. Times 8.462 Z1 Z2 M1 / ((M1 + M2)(Z1^0.23 + Z2^0.23)).
    struct Case {
        double energy_keV;
        double nuclear;  // eV/(1E15 atoms/cm2)
    };
    for (const Case c : {Case{2000.0, 0.1530147}, Case{10.0, 2.357543}}) {
        EXPECT_NEAR(nuclear_stopping(c.energy_keV, 2, 79, kHelium4_amu, 196.97), c.nuclear,
                    c.nuclear * kWorkedTolerance)
            << c.energy_keV << " keV";
    }
}

// 7Li in Si at 1 MeV (142.5313 keV/amu) by the effective-charge scheme, worked step by step
// with VF = 0.97411 and the lithium screening factor 1.1: v = sqrt(E/25)/VF = 2.451191,
// relative speed vr = 2.467210, yr = vr / 3^0.6667 = 1.186067, ionisation q = 0.6599562,
// screening lengths L1 = 0.1632909 and L0 = 0.2578245 (L = L0), effective charge fraction
// zeta = 0.7033688; proton stopping at the same speed 23.82079, so
// S_e = 23.82079 (3 zeta)^2 = 106.0633 eV/(1E15 atoms/cm2), S_n = 0.3032273.
TEST(StoppingZbl85, HeavyIonEffectiveChargeScheme) {
    const StoppingParts parts = zbl(1000.0, 3, 14, kLithium7_amu);
    EXPECT_NEAR(parts.electronic, 106.0633, 106.0633 * kWorkedTolerance);
    EXPECT_NEAR(parts.nuclear, 0.3032273, 0.3032273 * kWorkedTolerance);
    EXPECT_NEAR(zbl(1000.0 / kLithium7_amu * kHydrogen1_amu, 1, 14, kHydrogen1_amu).electronic,
                23.82079, 23.82079 * kWorkedTolerance);
}

// A fully stripped fast ion stops like Z1^2 protons of the same speed: 7Li at 5 MeV/amu in Si
// within 2 % of nine times the proton value (2.784312 eV/(1E15 atoms/cm2), worked from the
// coefficients).
TEST(StoppingZbl85, FastHeavyIonApproachesZ1SquaredTimesProton) {
    const double e = 5000.0;
    const double lithium = zbl(e * kLithium7_amu, 3, 14, kLithium7_amu).electronic;
    const double proton = zbl(e * kHydrogen1_amu, 1, 14, kHydrogen1_amu).electronic;
    EXPECT_NEAR(proton, 2.784312, 2.784312 * kWorkedTolerance);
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
    // 100 keV protons in Si with the SRIM-95 set (A1..A8 = 1.33101, 0.00443533, 1.52262,
    // 0.775843, 1227.02, 0.914146, 1091.17, 0.0444972): S_low 55.26618, S_high 50.19233,
    // S = 26.30360 eV/(1E15 atoms/cm2), against 26.31164 with the ZBL-85 set.
    const StoppingParts mrs = zbl(100.0, 1, 14, kHydrogen1_amu, ZblFile::Mrs);
    EXPECT_NEAR(mrs.electronic, 26.30360, 26.30360 * kWorkedTolerance);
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
