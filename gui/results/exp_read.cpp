#include "gui/results/exp_read.h"

#include <algorithm>

#include "gui/model/number_text.h"
#include "gui/results/exp_fields.h"
#include "gui/results/exp_point_limits.h"
#include "gui/results/exp_text_file.h"

namespace korvane {
namespace {

// The header lines are counted from 1 in the dialog.
constexpr int kFirstLineNumber = 1;

// Asks about the dose when the dose line of the header holds a number that
// differs from the main window's dose; returns the factor for the counts and
// rewrites the kept copy of that line after a normalisation.
double DoseFactor(const std::string& line, const std::filesystem::path& file,
                  const ExpReadSettings& settings, ExpReadQuestions& questions,
                  std::string* kept_line) {
    const std::vector<std::string> fields = LineFields(line);
    const int column = settings.dose.column;
    if (column < kFirstLineNumber || fields.size() < static_cast<std::size_t>(column)) return 1.0;
    const std::string& field = fields[static_cast<std::size_t>(column - 1)];
    const std::optional<double> file_dose = NumberField(field);
    if (!file_dose) return 1.0;
    const double main_dose = ParseReal(settings.main_dose_text);
    if (*file_dose == main_dose) return 1.0;
    if (!questions.NormalizeDose(DoseQuestion(settings.main_dose_text, file, field))) return 1.0;
    if (*file_dose <= 0.0) return 1.0;
    if (kept_line) {
        // The line keeps its words but the last (the dose), each after a blank.
        kept_line->clear();
        for (std::size_t i = 0; i + 1 < fields.size(); ++i) *kept_line += " " + fields[i];
    }
    return main_dose / *file_dose;
}

bool EveryStepIsOne(const std::vector<SeriesPoint>& points) {
    if (points.size() < 2) return false;
    for (std::size_t j = 1; j < points.size(); ++j) {
        if (points[j].x - points[j - 1].x != 1.0) return false;
    }
    return true;
}

bool FirstColumnHoldsChannels(const std::vector<SeriesPoint>& points, ChannelMode mode,
                              ExpReadQuestions& questions) {
    switch (mode) {
        case ChannelMode::Channel:
            return true;
        case ChannelMode::Energy:
            return false;
        case ChannelMode::Ask:
            break;
    }
    return EveryStepIsOne(points) &&
           questions.XAxisIsChannelNumber(std::string(kChannelNumberQuestion));
}

}  // namespace

ChannelMode ChannelModeFromInteger(long long value) {
    if (value == static_cast<long long>(ChannelMode::Ask)) return ChannelMode::Ask;
    if (value == static_cast<long long>(ChannelMode::Channel)) return ChannelMode::Channel;
    return ChannelMode::Energy;
}

std::string DoseQuestion(std::string_view main_dose_text, const std::filesystem::path& file,
                         std::string_view dose_field) {
    return "Do you want to normalize the dose to " + std::string(main_dose_text) + "?\n" +
           "File (" + file.string() + ") has Value = " + std::string(dose_field);
}

ExpReadResult ReadExpLines(const std::vector<std::string>& lines, const std::filesystem::path& file,
                           const ExpReadSettings& settings, ExpReadQuestions& questions) {
    ExpReadResult result;
    const std::size_t header_lines =
        std::min(lines.size(), static_cast<std::size_t>(std::max(settings.header_lines, 0)));
    for (std::size_t i = 0; i < header_lines; ++i) {
        if (i < kMaxKeptHeaderLines) result.kept_header_lines.push_back(lines[i]);
        const bool dose_line = settings.dose.on && settings.ask_dose &&
                               static_cast<long long>(i) + kFirstLineNumber == settings.dose.line;
        if (!dose_line) continue;
        std::string* kept = i < kMaxKeptHeaderLines ? &result.kept_header_lines.back() : nullptr;
        result.dose_factor = DoseFactor(lines[i], file, settings, questions, kept);
    }

    // The line (from 1) of every point, for the messages.
    std::vector<std::size_t> point_lines;
    for (std::size_t i = header_lines; i < lines.size(); ++i) {
        if (result.points.size() == kMaxExpPoints) break;
        const std::vector<std::string> fields = LineFields(lines[i]);
        if (!IsDataLine(fields)) continue;
        const std::size_t line_number = i + 1;
        const std::optional<double> counts = NumberField(fields[1]);
        if (!counts) {
            throw ExpDataError(file.string() + ", line " + std::to_string(line_number) +
                               ": the count '" + fields[1] + "' is not a number");
        }
        const double x = *NumberField(fields[0]);
        CheckExpAbscissa(x, "first-column value", file, line_number);
        const double scaled_counts = *counts * result.dose_factor;
        CheckExpCount(scaled_counts, file, line_number);
        result.points.push_back({x, scaled_counts});
        point_lines.push_back(line_number);
    }

    result.channel_numbers =
        FirstColumnHoldsChannels(result.points, settings.channel_mode, questions);
    if (result.channel_numbers) {
        for (std::size_t j = 0; j < result.points.size(); ++j) {
            SeriesPoint& point = result.points[j];
            point.x = settings.kev_per_channel * (point.x - settings.offset_channel);
            CheckExpAbscissa(point.x, "energy (keV) made from the channel number", file,
                             point_lines[j]);
        }
    }
    return result;
}

ExpReadResult ReadExpData(const std::filesystem::path& file, const ExpReadSettings& settings,
                          ExpReadQuestions& questions) {
    return ReadExpLines(ReadTextLines(file), file, settings, questions);
}

}  // namespace korvane
