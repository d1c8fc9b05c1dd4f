// The two-column tables read through the engine's spline store: "he1.dat"
// (He+ fraction against speed) and "28Si-p-p-28Si-150deg.dat" (ratio of the
// 28Si(p,p) cross section to Rutherford).

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "tests/data/data_text.h"
#include "tests/data/engine_spline.h"

namespace {

using data_test::numbers;
using data_test::read_lines;

struct TwoColumns {
    std::vector<std::string> comments;
    std::vector<double> x, y;
};

// As the engine reads them: lines beginning with "#" are comments, every
// other line is an X, Y pair.
TwoColumns read_two_columns(const std::string& path) {
    TwoColumns t;
    for (const std::string& line : read_lines(path)) {
        if (!line.empty() && line[0] == '#') {
            t.comments.push_back(line);
            continue;
        }
        const auto v = numbers(line);
        EXPECT_EQ(v.size(), 2u) << line;
        t.x.push_back(v.at(0));
        t.y.push_back(v.at(1));
    }
    return t;
}

void expect_engine_readable(const TwoColumns& t, const std::string& name) {
    EXPECT_GE(t.x.size(), 2u) << name;
    EXPECT_LE(t.x.size(), 299u) << name;  // the 300th point stops the run
    for (std::size_t i = 1; i < t.x.size(); ++i) EXPECT_GT(t.x[i], t.x[i - 1]) << name;
    for (const std::string& c : t.comments) EXPECT_LE(c.size(), 80u) << name << ": " << c;
}

// Speed of a 4He atom of kinetic energy e_kev, 1E8 cm/s (as the engine forms it).
double helium_speed(double e_kev) {
    return std::sqrt(2.0 * e_kev * 1000.0 * 1.6021e-12 / 6.64647820452e-24) / 1e8;
}

TEST(HeliumChargeTable, IsReadableAndCoversTheMeisEnergies) {
    const TwoColumns t = read_two_columns(data_test::data_file("he1.dat"));
    expect_engine_readable(t, "he1.dat");
    EXPECT_LE(t.x.front(), helium_speed(10.0));
    EXPECT_GE(t.x.back(), helium_speed(3500.0));
}

TEST(HeliumChargeTable, SplineStaysAFraction) {
    // Between its points the engine's spline may ring slightly where the
    // fraction falls to zero; it must stay within [-1E-6, 1].
    const TwoColumns t = read_two_columns(data_test::data_file("he1.dat"));
    const data_test::EngineSpline spline(t.x, t.y);
    for (int k = 0; k <= 20000; ++k) {
        const double v = t.x.front() + (t.x.back() - t.x.front()) * k / 20000.0;
        const double f = spline(v);
        ASSERT_GE(f, -1e-6) << "v=" << v;
        ASSERT_LE(f, 1.0) << "v=" << v;
    }
}

TEST(HeliumChargeTable, MatchesAnIndependentSchiwietzGrandeCalculation) {
    // Fixture: the same published formulas evaluated by other code, printed
    // with four decimals.
    const TwoColumns reference = read_two_columns(std::string(KORVANE_DATA_TEST_FIXTURES) +
                                                  "/he-charge/he_plus_fraction_2col_SG2001_Si.dat");
    const TwoColumns t = read_two_columns(data_test::data_file("he1.dat"));
    std::map<long, double> table;
    for (std::size_t i = 0; i < t.x.size(); ++i) table[std::lround(t.x[i] * 100)] = t.y[i];
    int compared = 0;
    for (std::size_t i = 0; i < reference.x.size(); ++i) {
        const auto found = table.find(std::lround(reference.x[i] * 100));
        if (found == table.end()) continue;
        EXPECT_NEAR(found->second, reference.y[i], 6e-5) << "v=" << reference.x[i];
        ++compared;
    }
    EXPECT_GE(compared, 40);
}

TEST(HeliumChargeTable, DeviatesFromTheOnlyMeasuredPointsAsDocumented) {
    // Buck et al. 1973 (He backscattered from Cu, Au, Si): 0.10 at 30 keV and
    // 0.58 at 150 keV. The model gives 0.050 and 0.672 there.
    const TwoColumns t = read_two_columns(data_test::data_file("he1.dat"));
    const data_test::EngineSpline spline(t.x, t.y);
    EXPECT_NEAR(spline(helium_speed(30.0)), 0.050, 0.005);
    EXPECT_NEAR(spline(helium_speed(150.0)), 0.672, 0.005);
}

TEST(SiliconProtonRatioTable, IsRutherfordOverExactlyTheEngineWindow) {
    const TwoColumns t = read_two_columns(data_test::data_file("28Si-p-p-28Si-150deg.dat"));
    expect_engine_readable(t, "28Si table");
    // The engine asks for 1000..2992 keV and gets 0 outside the table.
    EXPECT_EQ(t.x.front(), 1000.0);
    EXPECT_EQ(t.x.back(), 2992.0);
    for (double ratio : t.y) EXPECT_EQ(ratio, 1.0);
    const data_test::EngineSpline spline(t.x, t.y);
    for (double e : {1000.0, 1234.5, 2500.0, 2992.0}) EXPECT_DOUBLE_EQ(spline(e), 1.0);
    std::string comments;
    for (const auto& c : t.comments) comments += c + "\n";
    EXPECT_NE(comments.find("NO EVALUATED CROSS SECTION IS BUNDLED"), std::string::npos);
}

}  // namespace
