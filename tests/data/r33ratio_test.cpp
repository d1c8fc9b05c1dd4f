// r33ratio: an R33 cross-section file into the 28Si(p,p) ratio table.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "engine/crosssec/r33_file.h"
#include "tools/r33ratio/ratio_table.h"

namespace {

using namespace sintrel::r33ratio;
using sintrel::FileLineError;
using sintrel::R33Values;
using sintrel::read_r33_file;

const std::string kFixture =
    std::string(KORVANE_DATA_TEST_FIXTURES) + "/synthetic_28Si_pp_150deg.r33";

// Laboratory Rutherford cross section of protons on 28Si at 150 degrees,
// mb/sr, written out independently of the converter.
double rutherford_mb(double e_kev) {
    const double m1 = 1.007825, m2 = 27.976927;
    const double theta = 150.0 * std::numbers::pi / 180.0;
    const double x = m1 / m2 * std::sin(theta);
    const double r = std::sqrt(1.0 - x * x);
    const double d_cm = 1.439968e-7 * 14.0 / (2.0 * e_kev * 1000.0);
    return d_cm * d_cm * std::pow(std::cos(theta) + r, 2) / (r * std::pow(std::sin(theta), 4)) *
           1e27;
}

std::filesystem::path temp_file(const std::string& name, const std::string& contents) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path) << contents;
    return path;
}

TEST(R33File, ReadsAndAveragesPointsAtOneEnergy) {
    const R33Table r33 = read_r33_file(kFixture);
    EXPECT_DOUBLE_EQ(r33.theta_deg, 150.0);
    EXPECT_EQ(r33.values_are, R33Values::CrossSection_barn_per_sr);
    const std::vector<double> energies{900, 1100, 1600, 2000, 2500, 3100};
    EXPECT_EQ(r33.energies_keV, energies);
    EXPECT_DOUBLE_EQ(r33.values[2], 0.140);  // two points at 1600 keV: 150 and 130 mb/sr
}

TEST(R33File, RefusesEnergiesOutOfOrder) {
    // The converter once sorted such files; an energy below the one before
    // is now taken as a fault of the file and named with its line.
    const std::string file =
        "Reaction: 28Si(p,p)28Si\nMasses: 1.007825, 27.976927\nTheta: 150\nUnits: mb\n"
        "Data:\n900 0 400 0\n2000 0 60 0\n1600 0 130 0\nEndData:\n";
    try {
        read_r33_file(temp_file("unsorted.r33", file));
        ADD_FAILURE() << "an unsorted file was read";
    } catch (const FileLineError& error) {
        EXPECT_EQ(error.line(), 8);
    }
}

TEST(RatioTable, SpansTheEngineWindowWithRatiosToRutherford) {
    const R33Table r33 = read_r33_file(kFixture);
    const RatioTable table = build_ratio_table(r33);
    // 1000 (interpolated), 1100, 1600, 2000, 2500, 2992 (interpolated).
    ASSERT_EQ(table.energies_kev.size(), 6u);
    EXPECT_EQ(table.energies_kev.front(), 1000.0);
    EXPECT_EQ(table.energies_kev.back(), 2992.0);
    EXPECT_NEAR(table.ratios[1], 240.0 / rutherford_mb(1100.0), 1e-9);
    EXPECT_NEAR(table.ratios[2], 140.0 / rutherford_mb(1600.0), 1e-9);
    const double low = 400.0 / rutherford_mb(900.0), next = 240.0 / rutherford_mb(1100.0);
    EXPECT_NEAR(table.ratios[0], low + (next - low) * 0.5, 1e-9);
    const double at2500 = 50.0 / rutherford_mb(2500.0), at3100 = 30.0 / rutherford_mb(3100.0);
    EXPECT_NEAR(table.ratios[5], at2500 + (at3100 - at2500) * (492.0 / 600.0), 1e-9);

    const std::string text = write_ratio_table(table, "synthetic.r33", r33);
    EXPECT_NE(text.find("# converted by r33ratio from synthetic.r33"), std::string::npos);
    EXPECT_NE(text.find(" 2992.000  "), std::string::npos);
}

TEST(RatioTable, ThinsLongTablesToTheEngineLimitWithinTheReportedDeviation) {
    // 1 keV steps from 990 to 3000 keV in ratio units, with a narrow resonance.
    std::string file =
        "Reaction: 28Si(p,p)28Si\nMasses: 27.977, 1.008, 1.008, 27.977\nTheta: 150\nUnits: rr\n"
        "Zeds: 14, 1, 1, 14\nData:\n";
    auto ratio = [](double e) {
        return 1.0 + 0.3 * std::exp(-std::pow((e - 1670.0) / 8.0, 2)) + 0.05 * std::sin(e / 150.0);
    };
    for (int e = 990; e <= 3000; ++e) {
        file += std::to_string(e) + " 0 " + std::to_string(ratio(e)) + " 0\n";
    }
    file += "EndData:\n";
    const R33Table r33 = read_r33_file(temp_file("long.r33", file));
    const RatioTable table = build_ratio_table(r33);
    EXPECT_GT(table.points_in_window, 299u);
    EXPECT_LE(table.energies_kev.size(), 299u);
    EXPECT_GT(table.thinning_deviation, 0.0);
    EXPECT_LT(table.thinning_deviation, 0.01);
    // Linear interpolation through the kept points reproduces every input
    // point inside the window within the reported deviation.
    for (int e = 1000; e <= 2992; ++e) {
        std::size_t i = 0;
        while (table.energies_kev[i + 1] < e) ++i;
        const double x0 = table.energies_kev[i], x1 = table.energies_kev[i + 1];
        const double y =
            table.ratios[i] + (table.ratios[i + 1] - table.ratios[i]) * (e - x0) / (x1 - x0);
        EXPECT_NEAR(y, std::stod(std::to_string(ratio(e))), table.thinning_deviation + 1e-9) << e;
    }
}

TEST(RatioTable, RefusesDataTheEngineCannotUse) {
    const std::string silicon =
        "Reaction: 28Si(p,p)28Si\nMasses: 27.977, 1.008, 1.008, 27.977\nZeds: 14, 1, 1, 14\n";
    const std::string head = silicon + "Units: rr\n";
    const std::string data = "Data:\n900 0 1.0 0\n3000 0 1.0 0\nEndData:\n";
    const struct {
        const char* name;
        std::string text;
        const char* message_part;
    } bad[] = {
        {"angle", "Theta: 165\n" + head + data, "the table at 150 degrees only"},
        {"window", "Theta: 150\n" + head + "Data:\n1200 0 1.0 0\n3000 0 1.0 0\nEndData:\n",
         "must cover 1000 to 2992 keV"},
        {"reaction",
         "Theta: 150\nReaction: 16O(a,a)16O\nMasses: 15.995, 4.003, 4.003, 15.995\n"
         "Zeds: 8, 2, 2, 8\nUnits: rr\n" +
             data,
         "not for protons on silicon"},
        {"units", "Theta: 150\n" + silicon + "Units: furlongs\n" + data, "unknown units"},
        {"offset", "Theta: 150\nEnfactors: 1.0, 5.0, 0.0, 1.0\n" + head + data,
         "only a scale factor"},
        {"angular", "Theta: 150\nDistribution: Angle\n" + head + data, "angular distribution"},
    };
    for (const auto& b : bad) {
        try {
            build_ratio_table(
                read_r33_file(temp_file(std::string("bad_") + b.name + ".r33", b.text)));
            ADD_FAILURE() << b.name << " was converted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(b.message_part), std::string::npos)
                << b.name << ": " << error.what();
        }
    }
}

}  // namespace
