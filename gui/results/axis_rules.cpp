#include "gui/results/axis_rules.h"

#include "gui/model/target_number_text.h"

namespace korvane {
namespace {

constexpr double kLogYieldMinimum = 0.001;
constexpr double kLinearYieldMinimum = -0.01;
constexpr double kYieldHeadroom = 1.05;  // applied twice
constexpr double kCompositionMinimum = -0.01;
constexpr double kCompositionMaximum = 1.05;
constexpr double kLogSwitchMinimum = 0.1;

}  // namespace

std::optional<AxisLimits> EnergyResetLimits(const std::vector<const Series*>& shown_series,
                                            bool log_axis) {
    const std::optional<Range> x = XRange(shown_series);
    const std::optional<Range> y = YRange(shown_series);
    if (!x || !y) return std::nullopt;
    return AxisLimits{.bottom_min = x->min,
                      .bottom_max = x->max,
                      .left_min = log_axis ? kLogYieldMinimum : kLinearYieldMinimum,
                      .left_max = y->max * kYieldHeadroom * kYieldHeadroom};
}

AxisLimits CompositionResetLimits(const std::vector<const Series*>& all_series) {
    const std::optional<Range> x = XRange(all_series);
    return AxisLimits{.bottom_min = 0.0,
                      .bottom_max = x ? x->max : 0.0,
                      .left_min = kCompositionMinimum,
                      .left_max = kCompositionMaximum};
}

std::optional<AxisLimits> CompositionAxesWhenUnset(const AxisLimits& current,
                                                   const std::vector<const Series*>& all_series) {
    if (current.bottom_min != current.bottom_max) return std::nullopt;
    const std::optional<Range> x = XRange(all_series);
    if (!x) return std::nullopt;
    return AxisLimits{
        .bottom_min = 0.0, .bottom_max = x->max, .left_min = 0.0, .left_max = kCompositionMaximum};
}

YieldAxisSwitch LogAxisSwitch(bool log_checked) {
    return log_checked ? YieldAxisSwitch{.logarithmic = true, .minimum = kLogSwitchMinimum}
                       : YieldAxisSwitch{.logarithmic = false, .minimum = 0.0};
}

std::optional<int> PointerSizePixels(int item, ResultsTab active_tab,
                                     const std::string& kev_per_channel_text) {
    if (active_tab != ResultsTab::EnergySpectra && active_tab != ResultsTab::EnergyDetail) {
        return std::nullopt;
    }
    const std::optional<double> kev_per_channel = ReadNumber(kev_per_channel_text);
    if (!kev_per_channel || *kev_per_channel == 0.0) return std::nullopt;
    return item + 1;
}

}  // namespace korvane
