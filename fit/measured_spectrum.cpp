#include "fit/measured_spectrum.h"

#include <cmath>
#include <string>

#include "fit/fit_error.h"
#include "gui/results/exp_fields.h"
#include "gui/results/exp_head_skips.h"
#include "gui/results/exp_read.h"

namespace korvane::fit {
namespace {

// A fit never asks: the counts stay as measured, and the job says what the
// first column holds.
class NoQuestions : public ExpReadQuestions {
public:
    bool NormalizeDose(const std::string&) override { return false; }
    bool XAxisIsChannelNumber(const std::string&) override { return false; }
};

std::string PointText(const MeasuredSpectrum& spectrum, std::size_t index) {
    return spectrum.file.string() + ", data point " + std::to_string(index + 1);
}

std::string Number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

MeasuredSpectrum CheckedMeasuredSpectrum(MeasuredSpectrum spectrum) {
    if (spectrum.x.empty()) throw FitError(spectrum.file.string() + ": no data points");
    if (spectrum.x.size() != spectrum.counts.size()) {
        throw FitError(spectrum.file.string() + ": as many counts as x values are needed");
    }
    for (std::size_t i = 0; i < spectrum.x.size(); ++i) {
        if (!std::isfinite(spectrum.x[i])) {
            throw FitError(PointText(spectrum, i) + ": x is not a finite number");
        }
        if (!std::isfinite(spectrum.counts[i]) || spectrum.counts[i] < 0.0) {
            throw FitError(PointText(spectrum, i) + ": the count " + Number(spectrum.counts[i]) +
                           " is not a finite number of at least 0");
        }
        if (i > 0 && !(spectrum.x[i] > spectrum.x[i - 1])) {
            throw FitError(PointText(spectrum, i) + ": x " + Number(spectrum.x[i]) +
                           " does not rise above the point before it");
        }
    }
    return spectrum;
}

MeasuredSpectrum ReadMeasuredSpectrum(const std::filesystem::path& file, XAxis axis,
                                      std::optional<int> header_lines) {
    if (!std::filesystem::is_regular_file(file)) {
        throw FitError(file.string() + ": measured spectrum not found");
    }
    MeasuredSpectrum spectrum{file, axis, {}, {}};
    try {
        ExpReadSettings settings;
        settings.header_lines = header_lines ? *header_lines : DetectHeadSkips(file);
        settings.ask_dose = false;
        settings.channel_mode = ChannelMode::Energy;  // x as it stands
        NoQuestions no_questions;
        const ExpReadResult read = ReadExpData(file, settings, no_questions);
        for (const SeriesPoint& point : read.points) {
            spectrum.x.push_back(point.x);
            spectrum.counts.push_back(point.y);
        }
    } catch (const ExpDataError& error) {
        throw FitError(error.what());
    }
    return CheckedMeasuredSpectrum(std::move(spectrum));
}

std::vector<std::size_t> PointsInRanges(const MeasuredSpectrum& spectrum,
                                        const std::vector<FitRange>& ranges,
                                        double gain_keV_per_channel, double offset_channel) {
    if (ranges.empty()) throw FitError(spectrum.file.string() + ": no fit range");
    for (const FitRange& range : ranges) {
        if (!(range.to >= range.from) || !std::isfinite(range.from) || !std::isfinite(range.to)) {
            throw FitError(spectrum.file.string() + ": the fit range " + Number(range.from) +
                           " .. " + Number(range.to) + " is not an interval");
        }
    }
    std::vector<std::size_t> points;
    for (std::size_t i = 0; i < spectrum.x.size(); ++i) {
        const double x = spectrum.x[i];
        // The middle of a channel's energy bin: the channel number is its
        // upper edge.
        const double energy_keV = (x - 0.5 - offset_channel) * gain_keV_per_channel;
        for (const FitRange& range : ranges) {
            const double position =
                spectrum.axis == XAxis::Channel && range.unit == XAxis::Energy ? energy_keV : x;
            if (spectrum.axis == XAxis::Energy && range.unit == XAxis::Channel) {
                throw FitError(spectrum.file.string() +
                               ": fit ranges in channels need a spectrum over channels");
            }
            if (position >= range.from && position <= range.to) {
                points.push_back(i);
                break;
            }
        }
    }
    if (points.empty()) {
        throw FitError(spectrum.file.string() + ": the fit ranges hold no data point");
    }
    return points;
}

}  // namespace korvane::fit
