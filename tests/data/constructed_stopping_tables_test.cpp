// "SRIM2011-H.dat" and "SRIM2011-He.dat": the ICRU-49 / NIST based tables in
// the slot the program calls SRIM2011, checked for layout and against real
// SRIM-2006 / SRIM-2008 output for solid targets.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tests/data/data_text.h"
#include "tests/data/engine_spline.h"

namespace {

using data_test::numbers;
using data_test::read_lines;

struct Table {
    std::vector<std::string> header;
    std::vector<double> energies_kev;
    std::vector<std::vector<double>> stopping;  // [energy][Z2 - 1]
};

Table read_table(const std::string& name) {
    const auto lines = read_lines(data_test::data_file(name));
    Table t;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i < 7) {
            t.header.push_back(lines[i]);
            continue;
        }
        const auto v = numbers(lines[i]);
        EXPECT_EQ(v.size(), 93u) << name << " line " << i + 1;
        t.energies_kev.push_back(v.at(0));
        t.stopping.emplace_back(v.begin() + 1, v.end());
    }
    return t;
}

// The engine's evaluation: a cubic spline of S against ln E.
data_test::EngineSpline column_spline(const Table& t, int z2) {
    std::vector<double> x, y;
    for (std::size_t i = 0; i < t.energies_kev.size(); ++i) {
        x.push_back(std::log(t.energies_kev[i]));
        y.push_back(t.stopping[i].at(static_cast<std::size_t>(z2 - 1)));
    }
    return data_test::EngineSpline(x, y);
}

TEST(ConstructedStoppingTables, HaveSevenHonestHeaderLinesAndAtMost299IncreasingEnergies) {
    for (const std::string name : {"SRIM2011-H.dat", "SRIM2011-He.dat"}) {
        const Table t = read_table(name);
        ASSERT_EQ(t.header.size(), 7u);
        std::string header;
        for (const auto& line : t.header) header += line + "\n";
        EXPECT_NE(header.find("NOT SRIM output"), std::string::npos) << name;
        EXPECT_NE(header.find("ICRU-49 / NIST"), std::string::npos) << name;
        EXPECT_LE(t.energies_kev.size(), 299u) << name;
        EXPECT_GE(t.energies_kev.size(), 100u) << name;
        for (std::size_t i = 1; i < t.energies_kev.size(); ++i) {
            EXPECT_GT(t.energies_kev[i], t.energies_kev[i - 1]) << name << " record " << i;
        }
        // The engine's energy grids run up to 3500 keV (RBS).
        EXPECT_LE(t.energies_kev.front(), 1.0) << name;
        EXPECT_GE(t.energies_kev.back(), 3500.0) << name;
        for (const auto& row : t.stopping) {
            for (double s : row) EXPECT_TRUE(s > 0.0 && std::isfinite(s)) << name;
        }
    }
}

struct ReferenceCase {
    const char* table;
    const char* reference;  // fixture: E[keV] Se Sn (file units) Se Sn [eV/(1E15 atoms/cm2)]
    int z2;
    double low_kev;
    double high_kev;
    double bound;  // largest relative difference of the total stopping
};

// Measured largest differences (electronic + nuclear) against the SRIM files:
//   H in Si  (SRIM-2006.02 and -2008): 2.5% at 25-2000 keV, 2.2% at 2-10 MeV, 6.0% at 10-25 keV
//   H in Al  (SRIM-2008):              2.0% at 25-2000 keV, 1.2% at 2-10 MeV
//   H in C   (SRIM-2006.02):           2.8% at 100-2000 keV, 7.9% at 25-100 keV (NIST
//                                      amorphous carbon lies below SRIM's carbon there)
//   He in Si (SRIM-2008):              2.5% at 25-2000 keV, 3.1% at 2-10 MeV
//   He in Al (SRIM-2008):              3.5% at 25-2000 keV, 2.2% at 2-10 MeV
// The bounds below are these figures rounded up by half a percent.
constexpr ReferenceCase kCases[] = {
    {"SRIM2011-H.dat", "TRIM3D_SRIM2006_H_in_Si.dat", 14, 25.0, 2000.0, 0.030},
    {"SRIM2011-H.dat", "TRIM3D_SRIM2006_H_in_Si.dat", 14, 2000.0, 10000.0, 0.027},
    {"SRIM2011-H.dat", "TRIM3D_SRIM2006_H_in_Si.dat", 14, 10.0, 25.0, 0.065},
    {"SRIM2011-H.dat", "nptool_proton_Si.dat", 14, 25.0, 2000.0, 0.030},
    {"SRIM2011-H.dat", "nptool_proton_Al.dat", 13, 25.0, 2000.0, 0.025},
    {"SRIM2011-H.dat", "nptool_proton_Al.dat", 13, 2000.0, 10000.0, 0.017},
    {"SRIM2011-H.dat", "TRIM3D_SRIM2006_H_in_C.dat", 6, 100.0, 2000.0, 0.033},
    {"SRIM2011-H.dat", "TRIM3D_SRIM2006_H_in_C.dat", 6, 25.0, 100.0, 0.084},
    {"SRIM2011-He.dat", "nptool_He4_Si.dat", 14, 25.0, 2000.0, 0.030},
    {"SRIM2011-He.dat", "nptool_He4_Si.dat", 14, 2000.0, 10000.0, 0.036},
    {"SRIM2011-He.dat", "nptool_He4_Al.dat", 13, 25.0, 2000.0, 0.040},
    {"SRIM2011-He.dat", "nptool_He4_Al.dat", 13, 2000.0, 10000.0, 0.027},
};

TEST(ConstructedStoppingTables, AgreeWithSrimSolidTargetOutputWithinTheMeasuredBounds) {
    for (const ReferenceCase& c : kCases) {
        const data_test::EngineSpline spline = column_spline(read_table(c.table), c.z2);
        const std::string path =
            std::string(KORVANE_DATA_TEST_FIXTURES) + "/srim-reference/" + c.reference;
        double worst = 0.0;
        double worst_kev = 0.0;
        int compared = 0;
        for (const std::string& line : read_lines(path)) {
            if (line.empty() || line[0] == '#') continue;
            const auto v = numbers(line);
            const double e_kev = v.at(0);
            if (e_kev < c.low_kev || e_kev > c.high_kev) continue;
            const double srim_total = v.at(3) + v.at(4);
            const double difference = spline(std::log(e_kev)) / srim_total - 1.0;
            if (std::fabs(difference) > std::fabs(worst)) {
                worst = difference;
                worst_kev = e_kev;
            }
            ++compared;
        }
        EXPECT_GE(compared, 5) << c.reference;
        EXPECT_LE(std::fabs(worst), c.bound)
            << c.table << " vs " << c.reference << " " << c.low_kev << "-" << c.high_kev
            << " keV: " << 100.0 * worst << "% at " << worst_kev << " keV";
    }
}

TEST(ConstructedStoppingTables, HeliumStopsAboutFourTimesHarderThanHydrogenAtEqualSpeed) {
    // At 2 MeV/u both ions are bare: S_He / S_H at equal speed approaches
    // Z1^2 = 4 (within 3%: residual effective-charge and Barkas terms).
    const Table h = read_table("SRIM2011-H.dat");
    const Table he = read_table("SRIM2011-He.dat");
    for (int z2 : {6, 14, 29, 47, 79}) {
        const double he_kev = 8000.0;
        const double h_kev = he_kev * 1.007276 / 4.001506;  // proton of the same speed
        const double ratio =
            column_spline(he, z2)(std::log(he_kev)) / column_spline(h, z2)(std::log(h_kev));
        EXPECT_NEAR(ratio, 4.0, 0.12) << "Z2=" << z2;
    }
}

}  // namespace
