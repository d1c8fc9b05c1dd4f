#include "engine/physics/stopping_zig77.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/engine_stop.h"
#include "engine/physics/stopping_table.h"
#include "engine/physics/stopping_zbl85.h"

namespace sintrel {
namespace {

const std::filesystem::path kFixtureDir = std::filesystem::path(KORVANE_TEST_FIXTURES) / "stopping";

// Values worked by hand from the published coefficients (physdata/az77/), given to seven
// significant digits.
constexpr double kWorkedTolerance = 1e-6;

// Hydrogen (Andersen-Ziegler 1977), E in keV: S_low = A2 E^0.45,
// S_high = (A3/E) ln(1 + A4/E + A5 E), 1/S = 1/S_low + 1/S_high.
// Helium (Ziegler 1977): S_low = A1 E_keV^A2, S_high = (A3/E_MeV) ln(1 + A4/E_MeV + A5 E_MeV).
// Si: H A2..A5 = 4.7, 3329, 550, 0.01321; He A1..A5 = 2.1, 0.65, 49.34, 1.788, 4.133.
// Au: H A2..A5 = 5.46, 18320, 438.5, 0.002542; He A1..A5 = 3.223, 0.5883, 232.7, 2.954, 1.05.
TEST(StoppingZig77, HydrogenAndHeliumGiveTheValuesWorkedFromTheCoefficients) {
    struct Case {
        int z1;
        int z2;
        double energy_keV;
        double stopping;  // eV/(1E15 atoms/cm2)
    };
    const Case cases[] = {
        {1, 14, 100.0, 24.16024},   // S_low 37.33343, S_high 68.47129
        {1, 79, 500.0, 28.59171},   // S_low 89.48065, S_high 42.01755
        {1, 14, 15.0, 15.59055},    // S_low 15.89787, S_high 806.5107
        {2, 14, 2000.0, 47.87305},  // S_low 293.6898, S_high 57.19637
        {2, 79, 2000.0, 108.7358},  // S_low 282.0046, S_high 176.9734
        {2, 14, 50.0, 26.50371},    // S_low 26.70237, S_high 3562.364
    };
    Zig77Coefficients store;
    const DataFileLocator files({kFixtureDir});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "Z1 " << c.z1 << " in Z2 " << c.z2 << " at " << c.energy_keV << " keV");
        EXPECT_NEAR(stopping_zig77(store, files, c.energy_keV, c.z1, c.z2), c.stopping,
                    c.stopping * kWorkedTolerance);
    }
}

// NIST PSTAR (protons) and ASTAR (alphas) electronic stopping, MeV cm2/g, from
// physdata/icru49-nist/. The 1977 fits lie within 11 % of them over 0.1 to 2 MeV in Si and Au
// (largest: He in Au at 100 keV, -10.7 %); a swapped column or a keV/MeV mix-up misses by far
// more.
TEST(StoppingZig77, LiesNearTheNistTablesForSiliconAndGold) {
    struct Case {
        int z1;
        int z2;
        double target_amu;
        double energy_keV;
        double nist_MeV_cm2_per_g;
    };
    const Case cases[] = {
        {1, 14, 28.0855, 100.0, 504.4},   {1, 14, 28.0855, 500.0, 256.7},
        {1, 79, 196.96657, 100.0, 108.9}, {1, 79, 196.96657, 500.0, 84.05},
        {2, 14, 28.0855, 100.0, 899.1},   {2, 14, 28.0855, 2000.0, 1023.0},
        {2, 79, 196.96657, 100.0, 164.7}, {2, 79, 196.96657, 2000.0, 346.8},
    };
    constexpr double kAvogadro_per_mol = 6.02214076e23;
    constexpr double kTolerance = 0.12;
    Zig77Coefficients store;
    const DataFileLocator files({kFixtureDir});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "Z1 " << c.z1 << " in Z2 " << c.z2 << " at " << c.energy_keV << " keV");
        // MeV cm2/g -> eV cm2/atom -> eV/(1E15 atoms/cm2).
        const double nist = c.nist_MeV_cm2_per_g * 1e6 * c.target_amu / kAvogadro_per_mol * 1e15;
        EXPECT_NEAR(stopping_zig77(store, files, c.energy_keV, c.z1, c.z2) / nist, 1.0, kTolerance);
    }
}

// The helium file holds the low-energy factor before the exponent, the hydrogen file the
// exponent first: the same numbers read as the other ion's file give another value.
TEST(StoppingZig77, HeliumAndHydrogenFilesReadTheirColumnsInOppositeOrder) {
    const auto dir = std::filesystem::temp_directory_path() / "korvane_zig77_swapped";
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(kFixtureDir / "h-stop.dat", dir / "he-stop.dat",
                               std::filesystem::copy_options::overwrite_existing);
    Zig77Coefficients store;
    // Read as helium, the hydrogen row of Si (0.45, 4.7, 3329, 550, 0.01321) gives
    // S_low = 0.45 * 2000^4.7 = 1.5E15, so S is S_high alone:
    // (3329 / 2) ln(1 + 550/2 + 0.01321 * 2) = 1664.5 ln 276.02642 = 9355.317.
    const double value = stopping_zig77(store, DataFileLocator({dir}), 2000.0, 2, 14);
    EXPECT_NEAR(value, 9355.317, 9355.317 * kWorkedTolerance);
    // Read right, 2 MeV He in Si is about 46 eV/(1E15 atoms/cm2) (ASTAR: 47.7).
    Zig77Coefficients right;
    EXPECT_NEAR(stopping_zig77(right, DataFileLocator({kFixtureDir}), 2000.0, 2, 14), 46.0, 3.0);
}

TEST(StoppingZig77, MissingFileStopsWithItsMessage) {
    Zig77Coefficients store;
    const DataFileLocator nowhere({std::filesystem::temp_directory_path() / "korvane_no_such_dir"});
    for (int z1 : {1, 2}) {
        try {
            stopping_zig77(store, nowhere, 100.0, z1, 14);
            ADD_FAILURE() << "no stop for Z1 " << z1;
        } catch (const EngineStop& stop) {
            EXPECT_EQ(stop.lines().front(),
                      z1 == 1 ? "Cannot open file  h-stop.dat " : "Cannot open file  he-stop.dat ");
            EXPECT_TRUE(stop.wait_for_key());
        }
    }
}

// ZIG77 has no data beyond helium: a lithium run uses ZIG85 (electronic + nuclear) and says
// so once.
TEST(StoppingZig77, HeavierIonsUseZig85WithOneWarning) {
    auto state = std::make_unique<StoppingState>();
    std::ostringstream log;
    StoppingSetup setup =
        make_stopping_setup(StoppingModel::Zig77, SpectrometerMode::Rbs, 3, 7.016003, 10.0, 2000.0,
                            DataFileLocator({kFixtureDir}), log);
    const double first = model_stopping(*state, setup, 1000.0, 14);
    model_stopping(*state, setup, 500.0, 79);

    ZblCoefficients zbl;
    std::ostringstream zbl_log;
    const double expected = stopping_zbl85(zbl, ZblFile::Zig85, DataFileLocator({kFixtureDir}),
                                           zbl_log, 1000.0, 3, 14, 7.016003)
                                .total();
    EXPECT_DOUBLE_EQ(first, expected);
    EXPECT_EQ(log.str(),
              " Warning !! ZIG77 has no stopping data for Z1 = 3 : ZIG85 stopping is used\n");
}

}  // namespace
}  // namespace sintrel
