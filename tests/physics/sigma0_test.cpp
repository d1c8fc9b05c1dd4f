#include "engine/physics/sigma0.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/engine_stop.h"

namespace sintrel {
namespace {

const std::filesystem::path kFixtureFolder =
    std::filesystem::path(KORVANE_TEST_FIXTURES) / "spectrum";

// The fixture holds a0 = Z1 + 0.1 Z2, a1 = 0.5 Z1, a2 = 0.01 Z2 for every
// pair, the hydrogen block in falling Z2 order and the helium block with
// commas and records split over two lines.
TEST(Sigma0, EvaluatesTheThreeTermPolynomialInTheSquareRootOfEnergy) {
    const Sigma0Table table = Sigma0Table::read(kFixtureFolder / "sigma0.dat");
    const struct {
        double z1, z2, e_kev_per_amu, expected_ev;
    } cases[] = {
        // 3.4 x 5 + 1.0 x 25 + 0.14 x 125
        {2.0, 14.0, 25.0, 59.5},
        // 8.9 x 2 + 0.5 x 4 + 0.79 x 8
        {1.0, 79.0, 4.0, 26.12},
        // 1.1 x 1 + 0.5 x 1 + 0.01 x 1
        {1.0, 1.0, 1.0, 1.61},
        // 11.2 x 3 + 1.0 x 9 + 0.92 x 27
        {2.0, 92.0, 9.0, 67.44},
        // Z values are truncated: 14.6 is silicon.
        {2.0, 14.6, 25.0, 59.5},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(sigma0_value(table, c.z1, c.z2, c.e_kev_per_amu), c.expected_ev, 1e-9)
            << c.z1 << " " << c.z2;
    }
}

TEST(Sigma0, OutsideTheTableIsOneAndWithoutEnergyZero) {
    const Sigma0Table table = Sigma0Table::read(kFixtureFolder / "sigma0.dat");
    EXPECT_EQ(sigma0_value(table, 3.0, 14.0, 25.0), 1.0);
    EXPECT_EQ(sigma0_value(table, 2.0, 93.0, 25.0), 1.0);
    EXPECT_EQ(sigma0_value(table, 2.0, 0.0, 25.0), 1.0);
    EXPECT_EQ(sigma0_value(table, 2.0, 14.0, 0.0), 0.0);
    EXPECT_EQ(sigma0_value(table, 2.0, 14.0, -3.0), 0.0);
}

class Sigma0File : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("sigma0_test_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path write(const std::string& text) {
        const std::filesystem::path file = folder_ / "sigma0.dat";
        std::ofstream(file) << text;
        return file;
    }

    std::filesystem::path folder_;
};

TEST_F(Sigma0File, IsFoundThroughTheLocator) {
    std::filesystem::copy_file(kFixtureFolder / "sigma0.dat", folder_ / "sigma0.dat");
    const Sigma0Table table = Sigma0Table::read(DataFileLocator({folder_}));
    EXPECT_NEAR(sigma0_value(table, 2.0, 14.0, 25.0), 59.5, 1e-9);
}

TEST_F(Sigma0File, MissingFileStopsWithTheKeyPress) {
    try {
        Sigma0Table::read(DataFileLocator({folder_}));
        FAIL() << "no stop";
    } catch (const EngineStop& stop) {
        ASSERT_EQ(stop.lines().size(), 1u);
        EXPECT_EQ(stop.lines()[0], "Cannot open file  sigma0.dat ");
        EXPECT_TRUE(stop.wait_for_key());
    }
}

TEST_F(Sigma0File, ShortOrOutOfRangeFilesAreDataErrors) {
    std::string one_block;
    for (int z2 = 1; z2 <= 92; ++z2) one_block += "1 " + std::to_string(z2) + " 1.0 0.0 0.0\n";
    const std::string bad_record = one_block + "2 95 1.0 0.0 0.0\n";
    const std::string bad_number = one_block + "2 1 1.0 x 0.0\n";
    for (const std::string& text : {one_block, bad_record, bad_number}) {
        const std::filesystem::path file = write(text);
        try {
            Sigma0Table::read(file);
            FAIL() << "no stop";
        } catch (const EngineStop& stop) {
            EXPECT_EQ(stop.lines().front(), "Data File Error (sigma0.dat)");
        }
    }
}

}  // namespace
}  // namespace sintrel
