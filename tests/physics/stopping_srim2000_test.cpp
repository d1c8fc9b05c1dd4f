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

constexpr double kRelativeTolerance = 1e-9;

const std::filesystem::path kFixtureDir = std::filesystem::path(KORVANE_TEST_FIXTURES) / "stopping";

// SRIM-95 coefficients copied from physdata/srim95/SCOEF.95A.numeric (atomic weight, A1..A8)
// and SCOEF.95B.numeric (C1..C4).
struct Element {
    int z;
    double m2_amu;
    double a[8];
    double c[4];
};
constexpr Element kCarbon{
    6,
    12.011,
    {2.40289, 4.91497E-03, 2.49101, 4.14939E-01, 1.85836E03, 1.01581, 2.50417E03, 1.81984E-02},
    {2.26335E-02, 9.31677E02, -5.31703E04, 5.32503E-08}};
constexpr Element kSilicon{
    14,
    28.086,
    {1.33101, 4.43533E-03, 1.52262, 7.75843E-01, 1.22702E03, 9.14146E-01, 1.09117E03, 4.44972E-02},
    {4.96588E-02, 1.97624E03, -2.49433E05, 1.16662E-07}};
constexpr Element kGold{
    79,
    196.970,
    {1.04066, 4.05071E-03, 5.61035, 4.39133E-01, 3.64613E03, 8.69259E-01, 2.87840E03, 1.39437E-02},
    {2.48347E-01, 8.43061E03, -2.46244E06, 5.05766E-07}};

// Proton stopping at x keV/amu, written out from the fit description.
double hand_proton(const Element& el, double x) {
    if (x >= 10000.0) {
        const double t = std::log(x) / x;
        return el.c[0] + el.c[1] * t + el.c[2] * t * t + el.c[3] / t;
    }
    const double p = x > 10.0 ? x : 10.0;
    const double low = el.a[0] * std::pow(p, el.a[1]) + el.a[2] * std::pow(p, el.a[3]);
    const double high = el.a[4] / std::pow(p, el.a[5]) * std::log(el.a[6] / p + el.a[7] * p);
    const double s = 1.0 / (1.0 / low + 1.0 / high);
    if (x > 10.0) return s;
    return s * std::pow(x / 10.0, el.z < 7 ? 0.35 : 0.45);
}

// Helium from protons of the same speed (the ZBL helium rule).
double hand_helium(const Element& el, double e) {
    const double h = std::max(e, 1.0);
    const double b = std::log(h);
    const double a =
        0.2865 + b * (0.1266 + b * (-0.001429 + b * (0.02402 + b * (-0.01135 + b * 0.001475))));
    const double g =
        1.0 + (0.007 + 0.00005 * el.z) * std::exp(-std::pow(7.6 - std::max(0.0, b), 2));
    const double s = hand_proton(el, h) * (1.0 - std::exp(-std::min(30.0, a))) * g * g * 4.0;
    return e <= 1.0 ? s * std::sqrt(e) : s;
}

double hand_nuclear(double energy_keV, double z1, double m1, const Element& el) {
    const double screen = std::pow(z1, 0.23) + std::pow(el.z, 0.23);
    const double eps = 32.53 * el.m2_amu * energy_keV / (z1 * el.z * (m1 + el.m2_amu) * screen);
    const double s = eps >= 30.0
                         ? std::log(eps) / (2.0 * eps)
                         : 0.5 * std::log(1.0 + 1.1383 * eps) /
                               (eps + 0.01321 * std::pow(eps, 0.21226) + 0.19593 * std::sqrt(eps));
    return s * 8.462 * z1 * el.z * m1 / ((m1 + el.m2_amu) * screen);
}

constexpr double kHydrogen1_amu = 1.007825;
constexpr double kHelium4_amu = 4.002603;

TEST(StoppingSrim2000, LightIonsAgreeWithTheFormulaFromTheCoefficients) {
    struct Case {
        int z1;
        double m1_amu;
        const Element* element;
        double energy_keV;
    };
    const Case cases[] = {
        {1, kHydrogen1_amu, &kSilicon, 100.0},  // low-energy fit
        {1, kHydrogen1_amu, &kGold, 500.0},
        {1, kHydrogen1_amu, &kSilicon, 5.0},      // below 10 keV/amu, exponent 0.45
        {1, kHydrogen1_amu, &kCarbon, 5.0},       // below 10 keV/amu, exponent 0.35
        {1, kHydrogen1_amu, &kSilicon, 20000.0},  // high-energy fit
        {2, kHelium4_amu, &kSilicon, 2000.0},
        {2, kHelium4_amu, &kGold, 2000.0},
        {2, kHelium4_amu, &kSilicon, 30.0},
        {2, kHelium4_amu, &kSilicon, 2.0},  // below 1 keV/amu
    };
    auto coefficients = std::make_unique<Srim2000Coefficients>();
    const DataFileLocator files({kFixtureDir});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Z1 " << c.z1 << " in Z2 " << c.element->z << " at "
                                          << c.energy_keV << " keV");
        const double e = c.energy_keV / c.m1_amu;
        const double electronic =
            c.z1 == 1 ? hand_proton(*c.element, e) : hand_helium(*c.element, e);
        const double nuclear = hand_nuclear(c.energy_keV, c.z1, c.m1_amu, *c.element);
        std::ostringstream log;
        const StoppingParts parts = stopping_srim2000(*coefficients, files, log, c.energy_keV, c.z1,
                                                      c.element->z, c.m1_amu);
        EXPECT_NEAR(parts.electronic, electronic, electronic * kRelativeTolerance);
        EXPECT_NEAR(parts.nuclear, nuclear, nuclear * kRelativeTolerance);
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
