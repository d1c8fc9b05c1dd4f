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

constexpr double kRelativeTolerance = 1e-9;

const std::filesystem::path kFixtureDir = std::filesystem::path(KORVANE_TEST_FIXTURES) / "stopping";

// Andersen-Ziegler 1977 hydrogen A2..A5 and Ziegler 1977 helium A1..A5, copied from
// physdata/az77/.
struct Coefficients {
    int z2;
    double a[5];
};
constexpr Coefficients kHydrogenSilicon{14, {0.0, 4.7, 3329, 550, 0.01321}};  // a[0] unused
constexpr Coefficients kHydrogenGold{79, {0.0, 5.46, 18320, 438.5, 0.002542}};
constexpr Coefficients kHeliumSilicon{14, {2.1, 0.65, 49.34, 1.788, 4.133}};
constexpr Coefficients kHeliumGold{79, {3.223, 0.5883, 232.7, 2.954, 1.05}};

// Hydrogen, E in keV: S_low = A2 E^0.45, S_high = (A3/E) ln(1 + A4/E + A5 E).
double hand_hydrogen(const Coefficients& c, double e_keV) {
    const double low = c.a[1] * std::pow(e_keV, 0.45);
    const double high = c.a[2] / e_keV * std::log(1.0 + c.a[3] / e_keV + c.a[4] * e_keV);
    return 1.0 / (1.0 / low + 1.0 / high);
}

// Helium: S_low = A1 E_keV^A2, S_high = (A3/E_MeV) ln(1 + A4/E_MeV + A5 E_MeV).
double hand_helium(const Coefficients& c, double e_keV) {
    const double e_MeV = e_keV / 1000.0;
    const double low = c.a[0] * std::pow(e_keV, c.a[1]);
    const double high = c.a[2] / e_MeV * std::log(1.0 + c.a[3] / e_MeV + c.a[4] * e_MeV);
    return 1.0 / (1.0 / low + 1.0 / high);
}

TEST(StoppingZig77, HydrogenAndHeliumAgreeWithTheFormulaFromTheCoefficients) {
    struct Case {
        int z1;
        const Coefficients* coefficients;
        double energy_keV;
    };
    const Case cases[] = {
        {1, &kHydrogenSilicon, 100.0}, {1, &kHydrogenGold, 500.0}, {1, &kHydrogenSilicon, 15.0},
        {2, &kHeliumSilicon, 2000.0},  {2, &kHeliumGold, 2000.0},  {2, &kHeliumSilicon, 50.0},
    };
    Zig77Coefficients store;
    const DataFileLocator files({kFixtureDir});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Z1 " << c.z1 << " in Z2 " << c.coefficients->z2
                                          << " at " << c.energy_keV << " keV");
        const double expected = c.z1 == 1 ? hand_hydrogen(*c.coefficients, c.energy_keV)
                                          : hand_helium(*c.coefficients, c.energy_keV);
        EXPECT_NEAR(stopping_zig77(store, files, c.energy_keV, c.z1, c.coefficients->z2), expected,
                    expected * kRelativeTolerance);
    }
    // Published order of magnitude: 2 MeV He in Si about 46 eV/(1E15 atoms/cm2).
    EXPECT_NEAR(stopping_zig77(store, files, 2000.0, 2, 14), 46.0, 3.0);
}

// The helium file holds the low-energy factor before the exponent, the hydrogen file the
// exponent first: the same numbers read as the other ion's file give another value.
TEST(StoppingZig77, HeliumAndHydrogenFilesReadTheirColumnsInOppositeOrder) {
    const auto dir = std::filesystem::temp_directory_path() / "korvane_zig77_swapped";
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(kFixtureDir / "h-stop.dat", dir / "he-stop.dat",
                               std::filesystem::copy_options::overwrite_existing);
    Zig77Coefficients store;
    // Read as helium, the hydrogen row of Si gives S_low = 0.45 * E^4.7 and the MeV form.
    const Coefficients swapped{14, {0.45, 4.7, 3329, 550, 0.01321}};
    const double value = stopping_zig77(store, DataFileLocator({dir}), 2000.0, 2, 14);
    EXPECT_NEAR(value, hand_helium(swapped, 2000.0),
                hand_helium(swapped, 2000.0) * kRelativeTolerance);
    EXPECT_GT(std::abs(value - hand_hydrogen(kHydrogenSilicon, 2000.0)), 1.0);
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
