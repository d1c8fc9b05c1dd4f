#include "engine/physics/stopping_srim2000.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "engine/engine_stop.h"
#include "engine/physics/stopping_table.h"

namespace sintrel {
namespace {

const std::filesystem::path kFixtureDir = std::filesystem::path(KORVANE_TEST_FIXTURES) / "stopping";

// Values worked by hand from the SRIM-95 coefficients (physdata/srim95/SCOEF.95A.numeric,
// A1..A8, and SCOEF.95B.numeric, C1..C4) and the published helium and nuclear formulas,
// given to seven significant digits.
constexpr double kWorkedTolerance = 1e-6;

constexpr double kHydrogen1_amu = 1.007825;
constexpr double kHelium4_amu = 4.002603;

// Protons, x in keV/amu: S_low = A1 x^A2 + A3 x^A4, S_high = (A5 / x^A6) ln(A7/x + A8 x),
// 1/S = 1/S_low + 1/S_high from 10 keV/amu; below, S(10) (x/10)^0.45 (0.35 for Z2 < 7); from
// 10 MeV/amu, S = C1 + C2 t + C3 t^2 + C4 / t with t = ln(x)/x. Helium from protons of the
// same speed by the ZBL helium rule; nuclear stopping by the universal ZBL formula.
// Si: A = 1.33101, 4.43533E-03, 1.52262, 7.75843E-01, 1.22702E03, 9.14146E-01, 1.09117E03,
// 4.44972E-02; C = 4.96588E-02, 1.97624E03, -2.49433E05, 1.16662E-07.
TEST(StoppingSrim2000, LightIonsGiveTheValuesWorkedFromTheCoefficients) {
    struct Case {
        int z1;
        double m1_amu;
        int z2;
        double energy_keV;
        double electronic;  // eV/(1E15 atoms/cm2)
        double nuclear;     // eV/(1E15 atoms/cm2)
    };
    const Case cases[] = {
        // low-energy fit: S_low 55.26618, S_high 50.19233; eps 79.124
        {1, kHydrogen1_amu, 14, 100.0, 26.30360, 0.03998462},
        {1, kHydrogen1_amu, 79, 500.0, 28.32995, 0.03327096},
        // below 10 keV/amu: S(10) 10.27926 times (4.961179 / 10)^0.45
        {1, kHydrogen1_amu, 14, 5.0, 7.498513, 0.2828716},
        // below 10 keV/amu in C: S(10) 8.826929 times (4.961179 / 10)^0.35
        {1, kHydrogen1_amu, 6, 5.0, 6.906600, 0.1855486},
        // high-energy fit at 19844.71 keV/amu
        {1, kHydrogen1_amu, 14, 20000.0, 0.9733338, 0.0004422592},
        // charge factor 0.970533, gamma 1.001128
        {2, kHelium4_amu, 14, 2000.0, 48.63165, 0.04734876},
        {2, kHelium4_amu, 79, 2000.0, 110.0025, 0.1530147},
        {2, kHelium4_amu, 14, 30.0, 16.17637, 1.151902},  // charge factor 0.447929
        {2, kHelium4_amu, 14, 2.0, 2.568987, 3.301469},   // below 1 keV/amu
    };
    auto coefficients = std::make_unique<Srim2000Coefficients>();
    const DataFileLocator files({kFixtureDir});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "Z1 " << c.z1 << " in Z2 " << c.z2 << " at " << c.energy_keV << " keV");
        std::ostringstream log;
        const StoppingParts parts =
            stopping_srim2000(*coefficients, files, log, c.energy_keV, c.z1, c.z2, c.m1_amu);
        EXPECT_NEAR(parts.electronic, c.electronic, c.electronic * kWorkedTolerance);
        EXPECT_NEAR(parts.nuclear, c.nuclear, c.nuclear * kWorkedTolerance);
        EXPECT_TRUE(log.str().empty());
    }
}

TEST(StoppingSrim2000, ColumnsOfBothFilesLandInOneArray) {
    auto coefficients = std::make_unique<Srim2000Coefficients>();
    load_srim2000_coefficients(*coefficients, DataFileLocator({kFixtureDir}));
    EXPECT_EQ(coefficients->at(14, 4), 28.086);        // SCOEF.95A column 4
    EXPECT_EQ(coefficients->at(14, 17), 4.96588E-02);  // SCOEF.95B column 1
    EXPECT_EQ(coefficients->at(93, 54), 10000.0);      // last grid value of row 93
    EXPECT_THROW(coefficients->at(94, 1), std::out_of_range);
}

// The SCOEF files stop the run without the key-press wait and without the trailing blank.
TEST(StoppingSrim2000, MissingFileStopsAtOnce) {
    const auto dir = std::filesystem::temp_directory_path() / "korvane_scoef_only_a";
    std::filesystem::create_directories(dir);
    std::filesystem::remove(dir / "SCOEF.95B");
    std::filesystem::copy_file(kFixtureDir / "SCOEF.95A", dir / "SCOEF.95A",
                               std::filesystem::copy_options::overwrite_existing);
    for (const auto& [folder, message] : {std::pair{dir / "none", "Cannot open file  SCOEF.95A"},
                                          std::pair{dir, "Cannot open file  SCOEF.95B"}}) {
        auto coefficients = std::make_unique<Srim2000Coefficients>();
        try {
            load_srim2000_coefficients(*coefficients, DataFileLocator({folder}));
            ADD_FAILURE() << "no stop for " << message;
        } catch (const EngineStop& stop) {
            EXPECT_EQ(stop.lines().front(), message);
            EXPECT_FALSE(stop.wait_for_key());
        }
        EXPECT_FALSE(coefficients->loaded);
    }
}

TEST(StoppingSrim2000, IonsBeyondTheTablesAreRefusedOrHandedToZig85) {
    const DataFileLocator files({kFixtureDir});
    auto coefficients = std::make_unique<Srim2000Coefficients>();
    std::ostringstream log;
    EXPECT_EQ(stopping_srim2000(*coefficients, files, log, 1000.0, 93, 14, 240.0).total(), 0.0);
    EXPECT_EQ(log.str(), " INPUT PARAMETERS EXCEED LIMTS OF THIS PROGRAM\n");

    // Through the model dispatch, lithium gets the ZIG85 value and one warning.
    auto state = std::make_unique<StoppingState>();
    std::ostringstream run_log;
    const StoppingSetup setup = make_stopping_setup(StoppingModel::Srim2000, SpectrometerMode::Rbs,
                                                    3, 7.016003, 10.0, 2000.0, files, run_log);
    const double lithium = model_stopping(*state, setup, 1000.0, 14);
    EXPECT_DOUBLE_EQ(
        lithium,
        stopping_zbl85(state->zbl, ZblFile::Zig85, files, log, 1000.0, 3, 14, 7.016003).total());
    EXPECT_EQ(run_log.str(),
              " Warning !! SRIM2K has no stopping data for Z1 = 3 : ZIG85 stopping is used\n");
}

}  // namespace
}  // namespace sintrel
