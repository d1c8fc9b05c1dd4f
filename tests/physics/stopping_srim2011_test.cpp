#include "engine/physics/stopping_srim2011.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_stop.h"

namespace sintrel {
namespace {

const std::filesystem::path kFixtureDir = std::filesystem::path(KORVANE_TEST_FIXTURES) / "stopping";

// The fixture tables are cubics in x = ln(E/keV) (see tests/fixtures/stopping/README.md),
// which the spline reproduces to rounding.
double fixture_stopping(int z1, int z2, double energy_keV) {
    const double x = std::log(energy_keV);
    if (z1 == 1) return (1.0 + z2 / 10.0) * (20.0 + 3.0 * x - 0.2 * x * x + 0.01 * x * x * x);
    return (2.0 + z2 / 10.0) * (30.0 + 5.0 * x - 0.4 * x * x + 0.02 * x * x * x);
}

TEST(StoppingSrim2011, SplinesTheTablesAgainstLnE) {
    auto tables = std::make_unique<Srim2011Tables>();
    const DataFileLocator files({kFixtureDir});
    std::ostringstream log;
    for (int z1 : {1, 2}) {
        for (int z2 : {1, 14, 79, 92}) {
            for (double energy_keV : {1.0, 3.7, 100.0, 2000.0, 9999.0, 10000.0}) {
                const double expected = fixture_stopping(z1, z2, energy_keV);
                EXPECT_NEAR(stopping_srim2011(*tables, files, log, energy_keV, z1, z2), expected,
                            expected * 1e-9)
                    << "Z1 " << z1 << " Z2 " << z2 << " E " << energy_keV;
            }
        }
    }
    EXPECT_EQ(tables->energy_count[0], 41);
    EXPECT_EQ(tables->energy_count[1], 41);
    EXPECT_TRUE(log.str().empty());
}

// A run keeps the values of its target's elements only; an element or ion
// asked for later is read again from its file and splined as well.
TEST(StoppingSrim2011, ElementsOutsideTheTargetAreReadWhenAskedFor) {
    auto tables = std::make_unique<Srim2011Tables>();
    const DataFileLocator files({kFixtureDir});
    std::ostringstream log;
    const std::vector<int> target{14, 79};
    for (const auto& [z1, z2] : {std::pair{2, 14}, std::pair{2, 79}, std::pair{2, 8},
                                 std::pair{1, 14}, std::pair{2, 92}, std::pair{2, 14}}) {
        const double energy_keV = 37.5;
        const double expected = fixture_stopping(z1, z2, energy_keV);
        EXPECT_NEAR(stopping_srim2011(*tables, files, log, energy_keV, z1, z2, target), expected,
                    expected * 1e-9)
            << "Z1 " << z1 << " Z2 " << z2;
    }
    EXPECT_FALSE(tables->stopping_kept[1][0]);  // hydrogen in the helium table: never asked
    EXPECT_TRUE(tables->stopping_kept[1][7]);   // oxygen, asked after the first reading
    EXPECT_TRUE(log.str().empty());
}

TEST(StoppingSrim2011, BelowTheTableGivesZeroWithoutAMessageAboveItStopsTheRun) {
    auto tables = std::make_unique<Srim2011Tables>();
    const DataFileLocator files({kFixtureDir});
    std::ostringstream log;
    EXPECT_EQ(stopping_srim2011(*tables, files, log, 0.99, 1, 14), 0.0);
    EXPECT_TRUE(log.str().empty());
    // Above the last energy the spline would give 0: a table cut short at a
    // line end must not take the stopping away silently.
    try {
        stopping_srim2011(*tables, files, log, 10200.0, 2, 14);
        FAIL() << "no stop above the table";
    } catch (const EngineStop& stop) {
        ASSERT_EQ(stop.lines().size(), 2u);
        EXPECT_EQ(stop.lines()[0], "Data File Error (SRIM2011-He.dat)");
        EXPECT_EQ(stop.lines()[1], "the table ends at 10000 keV; the run needs 10200 keV");
    }
    // The last energy itself is inside; the 1% margin of the run's stopping
    // table above the beam reads 0 beyond the end, as it always did.
    EXPECT_GT(stopping_srim2011(*tables, files, log, 10000.0, 2, 14), 0.0);
    EXPECT_EQ(stopping_srim2011(*tables, files, log, 10099.0, 2, 14), 0.0);
    EXPECT_TRUE(log.str().empty());
}

TEST(StoppingSrim2011, OtherIonsPrintTheMessageAndGiveZero) {
    auto tables = std::make_unique<Srim2011Tables>();
    std::ostringstream log;
    EXPECT_EQ(stopping_srim2011(*tables, DataFileLocator({kFixtureDir}), log, 100.0, 3, 14), 0.0);
    EXPECT_EQ(log.str(), " Error in sub. SRIM08!,  Z1 != 1 and 2  3\n");
}

// Writes a table file of `energies` records (stopping 1 everywhere) after seven header lines.
void write_table(const std::filesystem::path& path, const std::vector<double>& energies) {
    std::ofstream out(path);
    for (int i = 0; i < 7; ++i) out << "header\n";
    for (double energy : energies) {
        out << energy;
        for (int z2 = 1; z2 <= 92; ++z2) out << " 1.0";
        out << '\n';
    }
}

TEST(StoppingSrim2011, BadTablesStopTheRunNamingTheFile) {
    const auto dir = std::filesystem::temp_directory_path() / "korvane_srim2011_bad";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const DataFileLocator files({dir});
    std::vector<double> too_many;
    for (int i = 1; i <= 301; ++i) too_many.push_back(i);
    std::vector<double> three_hundred(too_many.begin(), too_many.end() - 1);

    struct Case {
        std::vector<double> proton_energies;
        std::string first_line;
        bool wait_for_key;
    };
    const Case cases[] = {
        {{1.0, 10.0, 10.0, 100.0}, "Data File Error (SRIM2011-H.dat)", false},
        {{1.0, 10.0, 5.0}, "Data File Error (SRIM2011-H.dat)", false},
        {{0.0, 10.0}, "Data File Error (SRIM2011-H.dat)", false},
        {too_many, "Data File Error (SRIM2011-H.dat)", false},
        {three_hundred, "Cannot open file  SRIM2011-He.dat ", true},  // H file accepted
    };
    for (const Case& c : cases) {
        write_table(dir / "SRIM2011-H.dat", c.proton_energies);
        auto tables = std::make_unique<Srim2011Tables>();
        std::ostringstream log;
        try {
            stopping_srim2011(*tables, files, log, 5.0, 1, 14);
            ADD_FAILURE() << "accepted: " << c.first_line;
        } catch (const EngineStop& stop) {
            EXPECT_EQ(stop.lines().front(), c.first_line);
            EXPECT_EQ(stop.wait_for_key(), c.wait_for_key);
        }
        EXPECT_FALSE(tables->loaded);
    }
}

// A proton run keeps only the proton values, but the helium file is read and
// checked all the same.
TEST(StoppingSrim2011, BothFilesAreCheckedWhicheverIonIsAskedFor) {
    const auto dir = std::filesystem::temp_directory_path() / "korvane_srim2011_bad_helium";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    write_table(dir / "SRIM2011-H.dat", {1.0, 10.0, 100.0});
    write_table(dir / "SRIM2011-He.dat", {1.0, 10.0, 5.0});
    auto tables = std::make_unique<Srim2011Tables>();
    std::ostringstream log;
    try {
        stopping_srim2011(*tables, DataFileLocator({dir}), log, 5.0, 1, 14);
        ADD_FAILURE() << "a helium file with falling energies was accepted";
    } catch (const EngineStop& stop) {
        EXPECT_EQ(stop.lines().front(), "Data File Error (SRIM2011-He.dat)");
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sintrel
