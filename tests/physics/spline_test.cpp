#include "engine/physics/spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine_stop.h"
#include "engine/physics/table_spline.h"

namespace sintrel {
namespace {

// Values computed from closed-form polynomials agree to rounding only.
constexpr double kTolerance = 1e-10;

struct Coefficients {
    std::vector<double> b, c, d;
};

Coefficients splined(const std::vector<double>& x, const std::vector<double>& y) {
    Coefficients k{std::vector<double>(x.size()), std::vector<double>(x.size()),
                   std::vector<double>(x.size())};
    spline_coefficients(x, y, k.b, k.c, k.d);
    return k;
}

double value_at(const std::vector<double>& x, const std::vector<double>& y, const Coefficients& k,
                double u) {
    return spline_value(x, y, k.b, k.c, k.d, u);
}

// p(x) = 2 - x + 0.5 x^2 - 0.3 x^3 and its derivatives.
double cubic(double x) {
    return 2.0 - x + 0.5 * x * x - 0.3 * x * x * x;
}
double cubic_slope(double x) {
    return -1.0 + x - 0.9 * x * x;
}
double cubic_curvature(double x) {
    return 1.0 - 1.8 * x;
}
constexpr double kCubicThirdDerivative = -1.8;

// The end conditions take the third derivative from the cubic through the four end points, so
// data sampled from a cubic come back as that cubic: every interval holds the Taylor
// coefficients of p at its left knot, on unevenly spaced knots and with the fewest (four).
TEST(SplineCoefficients, DataFromACubicGiveThatCubicExactly) {
    const std::vector<std::vector<double>> knot_sets = {
        {0.0, 0.5, 1.7, 2.0, 3.1, 4.0, 5.5},
        {-1.0, 0.25, 2.0, 2.5},
    };
    for (const auto& x : knot_sets) {
        SCOPED_TRACE(::testing::Message() << x.size() << " knots");
        std::vector<double> y;
        for (double xi : x) y.push_back(cubic(xi));
        const Coefficients k = splined(x, y);
        for (std::size_t i = 0; i < x.size(); ++i) {
            EXPECT_NEAR(k.b[i], cubic_slope(x[i]), kTolerance) << "b at knot " << i + 1;
            EXPECT_NEAR(k.c[i], cubic_curvature(x[i]) / 2.0, kTolerance) << "c at knot " << i + 1;
            EXPECT_NEAR(k.d[i], kCubicThirdDerivative / 6.0, kTolerance) << "d at knot " << i + 1;
        }
        for (double u = x.front(); u <= x.back(); u += 0.137) {
            EXPECT_NEAR(value_at(x, y, k, u), cubic(u), kTolerance) << "u = " << u;
        }
    }
}

// With three knots the end conditions are zero (equal second-derivative steps at both ends),
// which makes the spline the parabola through the three points.
TEST(SplineCoefficients, ThreeKnotsGiveTheParabolaThroughThem) {
    auto parabola = [](double x) { return 3.0 - 2.0 * x + 0.75 * x * x; };
    const std::vector<double> x = {1.0, 2.5, 4.0 + 1.0 / 3.0};
    const std::vector<double> y = {parabola(x[0]), parabola(x[1]), parabola(x[2])};
    const Coefficients k = splined(x, y);
    for (std::size_t i = 0; i < x.size(); ++i) {
        EXPECT_NEAR(k.c[i], 0.75, kTolerance);
        EXPECT_NEAR(k.d[i], 0.0, kTolerance);
    }
    for (double u : {1.0, 1.3, 2.5, 3.7, 4.2}) {
        EXPECT_NEAR(value_at(x, y, k, u), parabola(u), kTolerance) << "u = " << u;
    }
}

TEST(SplineCoefficients, TwoKnotsGiveTheStraightLine) {
    const std::vector<double> x = {2.0, 6.0};
    const std::vector<double> y = {10.0, 4.0};
    const Coefficients k = splined(x, y);
    EXPECT_DOUBLE_EQ(k.b[0], -1.5);
    EXPECT_DOUBLE_EQ(k.b[1], -1.5);
    EXPECT_DOUBLE_EQ(value_at(x, y, k, 3.0), 8.5);
    EXPECT_DOUBLE_EQ(value_at(x, y, k, 6.0), 4.0);
    EXPECT_EQ(value_at(x, y, k, 1.999), 0.0);
    EXPECT_EQ(value_at(x, y, k, 6.001), 0.0);
}

TEST(SplineCoefficients, SingleKnotHasOnlyItsOwnValue) {
    const std::vector<double> x = {1.5};
    const std::vector<double> y = {7.0};
    std::vector<double> b = {std::numeric_limits<double>::quiet_NaN()}, c = b, d = b;
    spline_coefficients(x, y, b, c, d);
    EXPECT_EQ(spline_value(x, y, b, c, d, 1.5), 7.0);
    EXPECT_EQ(spline_value(x, y, b, c, d, 1.6), 0.0);
}

// The value at a knot is the knot's own value (the last knot included, where the bisection
// ends past the last interval); outside the knots, and for a NaN, the answer is 0.
TEST(SplineValue, KnotsGiveTheirValuesAndOutsideGivesZero) {
    const std::vector<double> x = {0.0, 1.0, 1.5, 3.0, 3.25, 7.0};
    const std::vector<double> y = {5.0, -2.0, 4.0, 0.5, 9.0, 1.25};
    const Coefficients k = splined(x, y);
    for (std::size_t i = 0; i < x.size(); ++i) {
        EXPECT_EQ(value_at(x, y, k, x[i]), y[i]) << "knot " << i + 1;
    }
    EXPECT_EQ(value_at(x, y, k, -1e-9), 0.0);
    EXPECT_EQ(value_at(x, y, k, 7.0 + 1e-9), 0.0);
    EXPECT_EQ(value_at(x, y, k, std::numeric_limits<double>::quiet_NaN()), 0.0);
}

TEST(SplineSeries, HoldsAFullTableOfKnots) {
    auto series = std::make_unique<SplineSeries>();
    series->knot_count = kMaxSplineKnots;
    for (int i = 0; i < kMaxSplineKnots; ++i) {
        series->x[i] = 0.01 * i * i + i;  // uneven spacing
        series->y[i] = cubic(series->x[i] / 100.0);
    }
    series->compute_coefficients();
    for (double u : {0.0, 3.3, 150.0, 777.7, series->x[kMaxSplineKnots - 1]}) {
        EXPECT_NEAR(series->value(u), cubic(u / 100.0), 1e-9) << "u = " << u;
    }
    series->knot_count = kMaxSplineKnots + 1;
    EXPECT_THROW(series->compute_coefficients(), std::out_of_range);
}

// ---- Named tables -------------------------------------------------------------------------

std::filesystem::path fixture_dir() {
    return std::filesystem::path(KORVANE_TEST_FIXTURES) / "stopping";
}

// A fresh folder per test for files written by the test.
std::filesystem::path scratch_dir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto dir =
        std::filesystem::temp_directory_path() / (std::string("korvane_spline_") + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

double table_cubic(double x) {
    return 1.0 + 0.5 * x - 0.25 * x * x + 0.125 * x * x * x;
}

// The fixture holds eight points of table_cubic between comment lines, plus a point whose X
// goes back (1.2 after 1.5) and one that repeats X (2.0): both are reported and dropped, so
// the spline through the rest reproduces the cubic.
TEST(TableSpline, ReadsPastCommentsAndDropsPointsWhoseXDoesNotIncrease) {
    auto store = std::make_unique<SplineTableStore>();
    const DataFileLocator files({fixture_dir()});
    std::ostringstream log;
    for (double u : {0.0, 0.3, 1.2, 1.75, 2.0, 2.9, 4.0, 6.0}) {
        EXPECT_NEAR(table_spline(*store, files, "spline_comments.dat", u, log), table_cubic(u),
                    kTolerance)
            << "u = " << u;
    }
    EXPECT_EQ(log.str(),
              " X value Error !!\n"
              "X(  5)   <=   X(  4)\n"
              " X value Error !!\n"
              "X(  6)   <=   X(  5)\n");
    EXPECT_EQ(table_spline(*store, files, "spline_comments.dat", 6.01, log), 0.0);
    EXPECT_EQ(store->table_count, 1);
    EXPECT_EQ(store->tables[0].series.knot_count, 8);
}

TEST(TableSpline, ReadsEachFileOnceAndKeepsItForTheRun) {
    const auto dir = scratch_dir();
    {
        std::ofstream(dir / "first.dat") << "1 10\n2 20\n";
        std::ofstream(dir / "second.dat") << "1 -1\n3 -3\n";
    }
    auto store = std::make_unique<SplineTableStore>();
    const DataFileLocator files({dir});
    std::ostringstream log;
    EXPECT_DOUBLE_EQ(table_spline(*store, files, "first.dat", 1.5, log), 15.0);
    EXPECT_DOUBLE_EQ(table_spline(*store, files, "second.dat", 2.0, log), -2.0);
    // A name is the same table with or without trailing blanks (40-character field).
    EXPECT_DOUBLE_EQ(table_spline(*store, files, "first.dat   ", 1.25, log), 12.5);

    std::filesystem::remove(dir / "first.dat");
    EXPECT_DOUBLE_EQ(table_spline(*store, files, "first.dat", 1.75, log), 17.5);
    EXPECT_EQ(store->table_count, 2);
    EXPECT_TRUE(log.str().empty());
}

// 299 points are the most a table holds; the 300th stops the run.
TEST(TableSpline, ThreeHundredPointsStopTheRun) {
    const auto dir = scratch_dir();
    for (int points : {299, 300}) {
        std::ofstream out(dir / ("points" + std::to_string(points) + ".dat"));
        for (int i = 0; i < points; ++i) out << i << ' ' << 2 * i << '\n';
    }
    auto store = std::make_unique<SplineTableStore>();
    const DataFileLocator files({dir});
    std::ostringstream log;
    EXPECT_DOUBLE_EQ(table_spline(*store, files, "points299.dat", 297.5, log), 595.0);
    try {
        table_spline(*store, files, "points300.dat", 1.0, log);
        FAIL() << "a table of 300 points was accepted";
    } catch (const EngineStop& stop) {
        EXPECT_EQ(stop.lines(), (std::vector<std::string>{"Dimension Over !!",
                                                          "You rewrite dimension of fimain."}));
        EXPECT_FALSE(stop.wait_for_key());
    }
    EXPECT_EQ(store->table_count, 1);
}

TEST(TableSpline, MissingOrMalformedFileStopsTheRunNamingTheFile) {
    const auto dir = scratch_dir();
    std::ofstream(dir / "broken.dat") << "1 1\n2 two\n";
    std::ofstream(dir / "short.dat") << "1 1\n2\n3 3\n";
    auto store = std::make_unique<SplineTableStore>();
    const DataFileLocator files({dir});
    std::ostringstream log;
    try {
        table_spline(*store, files, "absent.dat", 1.0, log);
        FAIL() << "a missing table was accepted";
    } catch (const EngineStop& stop) {
        EXPECT_EQ(stop.lines().front(), "Cannot open file  absent.dat");
        EXPECT_TRUE(stop.wait_for_key());
    }
    for (const char* name : {"broken.dat", "short.dat"}) {
        try {
            table_spline(*store, files, name, 1.0, log);
            ADD_FAILURE() << name << " was accepted";
        } catch (const EngineStop& stop) {
            EXPECT_EQ(stop.lines().front(), std::string("Data File Error (") + name + ")");
            ASSERT_EQ(stop.lines().size(), 2u);
            EXPECT_EQ(stop.lines()[1].rfind("line 2:", 0), 0u) << stop.lines()[1];
        }
    }
    EXPECT_EQ(store->table_count, 0);
}

}  // namespace
}  // namespace sintrel
