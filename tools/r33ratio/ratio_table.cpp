#include "tools/r33ratio/ratio_table.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/physics/cross_section.h"
#include "engine/units_and_constants.h"

namespace sintrel::r33ratio {

namespace {

constexpr int kProtonZ = 1;
constexpr int kSiliconZ = 14;

std::string formatted(const char* pattern, double a, double b = 0.0) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

double ratio_at(const R33Table& r33, std::size_t i) {
    if (r33.values_are == R33Values::RatioToRutherford) return r33.values[i];
    const double rutherford_barn_per_sr =
        rutherford_lab(r33.incident_z, r33.target_z, r33.incident_mass_amu, r33.target_mass_amu,
                       r33.energies_keV[i] * kEvPerKev, r33.theta_deg * kLegacyRadiansPerDegree);
    return r33.values[i] / rutherford_barn_per_sr;
}

double interpolate(double x0, double y0, double x1, double y1, double x) {
    return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

// Keeps the points of [first, last] needed so that linear interpolation
// through the kept points stays within tolerance of every dropped one.
void douglas_peucker(const std::vector<double>& x, const std::vector<double>& y, std::size_t first,
                     std::size_t last, double tolerance, std::vector<bool>& keep) {
    double worst = 0.0;
    std::size_t worst_index = first;
    for (std::size_t i = first + 1; i < last; ++i) {
        const double d = std::fabs(y[i] - interpolate(x[first], y[first], x[last], y[last], x[i]));
        if (d > worst) {
            worst = d;
            worst_index = i;
        }
    }
    if (worst <= tolerance) return;
    keep[worst_index] = true;
    douglas_peucker(x, y, first, worst_index, tolerance, keep);
    douglas_peucker(x, y, worst_index, last, tolerance, keep);
}

std::vector<bool> thin(const std::vector<double>& x, const std::vector<double>& y,
                       double tolerance) {
    std::vector<bool> keep(x.size(), false);
    keep.front() = keep.back() = true;
    douglas_peucker(x, y, 0, x.size() - 1, tolerance, keep);
    return keep;
}

std::size_t count(const std::vector<bool>& keep) {
    std::size_t n = 0;
    for (bool k : keep) n += k ? 1 : 0;
    return n;
}

}  // namespace

RatioTable build_ratio_table(const R33Table& r33) {
    if (r33.incident_z != kProtonZ || r33.target_z != kSiliconZ) {
        throw std::runtime_error("the R33 data are not for protons on silicon (Zeds " +
                                 std::to_string(r33.incident_z) + ", " +
                                 std::to_string(r33.target_z) + ")");
    }
    if (std::fabs(r33.theta_deg - kEngineAngleDeg) > kAngleToleranceDeg) {
        throw std::runtime_error(
            formatted("the R33 data are for %.2f degrees; the program uses the "
                      "table at 150 degrees only",
                      r33.theta_deg));
    }
    const std::vector<double>& e = r33.energies_keV;
    if (e.size() < 2 || e.front() > kWindowLowKeV || e.back() < kWindowHighKeV) {
        throw std::runtime_error(
            formatted("the data (%.1f to %.1f keV) must cover 1000 to 2992 keV: the program "
                      "computes no cross section where the table ends",
                      e.empty() ? 0.0 : e.front(), e.empty() ? 0.0 : e.back()));
    }
    std::vector<double> x;
    std::vector<double> y;
    for (std::size_t i = 0; i < e.size(); ++i) {
        const bool before_low =
            i + 1 < e.size() && e[i] < kWindowLowKeV && e[i + 1] > kWindowLowKeV;
        if (before_low) {
            x.push_back(kWindowLowKeV);
            y.push_back(
                interpolate(e[i], ratio_at(r33, i), e[i + 1], ratio_at(r33, i + 1), kWindowLowKeV));
        }
        if (e[i] >= kWindowLowKeV && e[i] <= kWindowHighKeV) {
            x.push_back(e[i]);
            y.push_back(ratio_at(r33, i));
        }
        const bool before_high =
            i + 1 < e.size() && e[i] < kWindowHighKeV && e[i + 1] > kWindowHighKeV;
        if (before_high) {
            x.push_back(kWindowHighKeV);
            y.push_back(interpolate(e[i], ratio_at(r33, i), e[i + 1], ratio_at(r33, i + 1),
                                    kWindowHighKeV));
        }
    }
    RatioTable table;
    table.points_in_window = x.size();
    std::vector<bool> keep(x.size(), true);
    if (x.size() > kMaxPoints) {
        // Smallest tolerance that leaves at most kMaxPoints points.
        double low = 0.0;
        double high = 1.0;
        while (count(thin(x, y, high)) > kMaxPoints) high *= 2.0;
        for (int i = 0; i < 60; ++i) {
            const double mid = 0.5 * (low + high);
            (count(thin(x, y, mid)) > kMaxPoints ? low : high) = mid;
        }
        keep = thin(x, y, high);
        table.thinning_deviation = high;
    }
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (!keep[i]) continue;
        table.energies_kev.push_back(x[i]);
        table.ratios.push_back(y[i]);
    }
    return table;
}

std::string write_ratio_table(const RatioTable& table, const std::string& source_name,
                              const R33Table& r33) {
    std::string text = "# 28Si(p,p)28Si: ratio of the cross section to Rutherford\n";
    text += "# converted by r33ratio from " + source_name + "\n";
    text += "# reaction " + r33.reaction.text + "\n";
    text += formatted("# theta %.2f degrees; ", r33.theta_deg);
    text += r33.values_are == R33Values::RatioToRutherford
                ? "source values are ratios to Rutherford\n"
                : "source mb/sr divided by lab Rutherford\n";
    text +=
        formatted("# %.0f points in 1000..2992 keV", static_cast<double>(table.points_in_window));
    if (table.thinning_deviation > 0.0) {
        text += formatted(", thinned to %.0f (ratio within %.4f)",
                          static_cast<double>(table.energies_kev.size()), table.thinning_deviation);
    }
    text += "\n#  E[keV]   ratio\n";
    for (std::size_t i = 0; i < table.energies_kev.size(); ++i) {
        text += formatted("%9.3f  %.6f\n", table.energies_kev[i], table.ratios[i]);
    }
    return text;
}

}  // namespace sintrel::r33ratio
