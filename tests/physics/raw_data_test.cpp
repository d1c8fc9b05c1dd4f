#include "engine/raw_data.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine_stop.h"

namespace sintrel {
namespace {

using Boundaries = std::array<double, kChannelBoundaryCount>;

const std::filesystem::path kFixtureFolder =
    std::filesystem::path(KORVANE_TEST_FIXTURES) / "spectrum";

std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class RawData : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("raw_data_test_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path write(const std::string& name, const std::string& text) {
        const std::filesystem::path file = folder_ / name;
        std::ofstream(file) << text;
        return file;
    }

    static Boundaries scale(SpectrometerMode mode) {
        EnergyScaleInputs in;
        in.mode = mode;
        in.kev_per_channel = 2.0;
        in.offset_channel = 10;
        in.seconds_per_channel = 10e-9;
        in.flight_path_cm = 71.0;
        in.incident_energy_ev = 2000.0;
        in.projectile_mass_amu = 4.0026;
        Boundaries e{};
        std::ostringstream log;
        build_energy_scale(in, e, log);
        return e;
    }

    std::filesystem::path folder_;
};

TEST_F(RawData, PutsTheMeasuredChannelsOnTheEnergyScale) {
    // RBS, 2 keV per channel, offset 10: channel c is centred at
    // (c - 10) x 2 + 1 keV. Comments (first word "#") and blank lines give no
    // point; channels are truncated; channels off the scale and words that
    // are not numbers (-1) are left out; a count too wide for F12.6 gets a
    // field just wide enough (no asterisks); a DOS line end does not spoil the count.
    const std::filesystem::path raw_eng = folder_ / "raw.eng";
    const int written = read_raw_spectrum(kFixtureFolder / "raw_rbs.txt", SpectrometerMode::Rbs,
                                          scale(SpectrometerMode::Rbs), raw_eng);
    const std::string expected =
        "      1.000000   123.000000\n"
        "      3.000000   456.500000\n"
        "      5.000000     7.000000\n"
        "      7.000000     8.000000\n"
        "  16363.000000     1.000000\n"
        "      9.000000 10000000.000000\n"
        "     11.000000    25.000000\n";
    EXPECT_EQ(read_file(raw_eng), expected);
    EXPECT_EQ(written, 7);
}

TEST_F(RawData, CaicissRawChannelsAreTenthsOfAChannel) {
    const Boundaries e = scale(SpectrometerMode::Caiciss);
    const std::filesystem::path raw = write("caiciss.txt", "815 3\n4567 2\n81925 1\n81919 4\n");
    const std::filesystem::path raw_eng = folder_ / "raw.eng";
    EXPECT_EQ(read_raw_spectrum(raw, SpectrometerMode::Caiciss, e, raw_eng), 3);
    char line[3][64];
    std::snprintf(line[0], sizeof line[0], "  %12.6f %12.6f\n", (e[81] + e[82]) * 0.0005, 3.0);
    std::snprintf(line[1], sizeof line[1], "  %12.6f %12.6f\n", (e[456] + e[457]) * 0.0005, 2.0);
    std::snprintf(line[2], sizeof line[2], "  %12.6f %12.6f\n", (e[8191] + e[8192]) * 0.0005, 4.0);
    EXPECT_EQ(read_file(raw_eng), std::string(line[0]) + line[1] + line[2]);
}

TEST_F(RawData, ReadsAtMost8192LinesCountingComments) {
    std::string text = "# header\n";
    for (int k = 0; k < 8199; ++k) text += std::to_string(k) + " 1\n";
    const std::filesystem::path raw = write("long.txt", text);
    // Line 8192 of the file is the data line of channel 8190.
    EXPECT_EQ(read_raw_spectrum(raw, SpectrometerMode::Rbs, scale(SpectrometerMode::Rbs),
                                folder_ / "raw.eng"),
              8191);
}

TEST_F(RawData, MissingRawFileStopsWithTheKeyPress) {
    const std::filesystem::path missing = folder_ / "nothere.dat";
    for (int reader = 0; reader < 2; ++reader) {
        try {
            if (reader == 0) {
                read_raw_spectrum(missing, SpectrometerMode::Rbs, scale(SpectrometerMode::Rbs),
                                  folder_ / "raw.eng");
            } else {
                const std::vector<std::string> stems{"14"};
                read_raw_depth(missing, stems, folder_);
            }
            FAIL() << "no stop";
        } catch (const EngineStop& stop) {
            ASSERT_EQ(stop.lines().size(), 1u);
            EXPECT_EQ(stop.lines()[0], "Cannot open file  " + missing.string());
            EXPECT_TRUE(stop.wait_for_key());
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder_ / "raw.eng"));
}

TEST_F(RawData, DepthFilesAreCreatedEmptyAndExistingOnesKept) {
    write("rawdep.08", "earlier content\n");
    const std::vector<std::string> stems{"08", "14a", "14b"};
    read_raw_depth(kFixtureFolder / "raw_rbs.txt", stems, folder_);
    EXPECT_EQ(read_file(folder_ / "rawdep.08"), "earlier content\n");
    for (const char* created : {"rawdep.14a", "rawdep.14b"}) {
        ASSERT_TRUE(std::filesystem::exists(folder_ / created)) << created;
        EXPECT_EQ(std::filesystem::file_size(folder_ / created), 0u) << created;
    }
}

}  // namespace
}  // namespace sintrel
