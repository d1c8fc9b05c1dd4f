#include "gui/model/slab_resolution.h"

#include <cmath>

#include "gui/model/slab_division.h"
#include "gui/model/target_number_text.h"

namespace korvane {
namespace {

// Counts beyond this are meaningless against the budget and would not fit
// an integer.
constexpr double kLargestCount = 1e15;
// A quotient that should be whole but comes out a rounding error above it
// still counts as whole (no extra slab for it).
constexpr double kWholeCountTolerance = 1e-12;

std::optional<double> PositiveNumber(const std::string& text) {
    const std::optional<double> value = ReadNumber(text);
    if (!value || !(*value > 0.0)) return std::nullopt;
    return value;
}

std::int64_t ClampedCount(double count) {
    if (!(count >= 1.0)) return 1;
    if (count >= kLargestCount) return static_cast<std::int64_t>(kLargestCount);
    return static_cast<std::int64_t>(count);
}

}  // namespace

std::optional<double> DetectorResolution_keV(const MainParameters& parameters) {
    if (parameters.mode == MeasurementMode::Rbs) {
        return PositiveNumber(parameters.Text(MainEdit::SystemResolution));
    }
    const std::optional<double> relative =
        PositiveNumber(parameters.Text(MainEdit::MeisResolution));
    const std::optional<double> energy_keV = PositiveNumber(parameters.Text(MainEdit::Energy));
    if (!relative || !energy_keV) return std::nullopt;
    return *relative * *energy_keV;
}

std::optional<double> SlabEnergyLimit_keV(const MainParameters& parameters) {
    const std::optional<double> fwhm_keV = DetectorResolution_keV(parameters);
    if (!fwhm_keV) return std::nullopt;
    return *fwhm_keV * kResolutionFractionPerSlab;
}

std::int64_t ResolutionSlabCount(double areal_density_1e15atoms_cm2, double depth_energy_loss_keV,
                                 double slab_energy_limit_keV) {
    if (!(areal_density_1e15atoms_cm2 > 0.0) || !(depth_energy_loss_keV > 0.0)) return 1;
    const double thickest_slab = slab_energy_limit_keV / depth_energy_loss_keV;
    if (!(thickest_slab >= kMinimumSlab_1e15atoms_cm2)) {
        return ClampedCount(areal_density_1e15atoms_cm2 / kMinimumSlab_1e15atoms_cm2 *
                            (1.0 + kWholeCountTolerance));
    }
    return ClampedCount(
        std::ceil(areal_density_1e15atoms_cm2 / thickest_slab * (1.0 - kWholeCountTolerance)));
}

SlabBudgetFit FitSlabBudget(const std::vector<std::int64_t>& wanted, std::int64_t budget) {
    SlabBudgetFit fit;
    fit.counts = wanted;
    for (std::int64_t count : wanted) fit.wanted_total += count;
    if (fit.wanted_total <= budget) return fit;
    fit.scaled = true;
    const double scale = static_cast<double>(budget) / static_cast<double>(fit.wanted_total);
    for (std::int64_t& count : fit.counts) {
        count = ClampedCount(std::floor(static_cast<double>(count) * scale));
    }
    return fit;
}

}  // namespace korvane
