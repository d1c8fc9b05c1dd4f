#include "gui/results/exp_head_skips.h"

#include <array>
#include <cmath>

#include "gui/results/exp_fields.h"
#include "gui/results/exp_text_file.h"

namespace korvane {
namespace {

// The first data line is a header line when the steps x1 - x0 and x2 - x1
// differ by more than the tolerance, relative to the second step.
bool FirstDataLineIsHeader(const std::array<double, kHeadSkipDataLinesLooked>& x) {
    const double later_step = x[2] - x[1];
    const double first_step = x[1] - x[0];
    const double difference = std::fabs(first_step - later_step);
    if (later_step == 0.0) return difference > 0.0;
    return difference / std::fabs(later_step) > kHeadSkipSpacingTolerance;
}

}  // namespace

int DetectHeadSkips(const std::vector<std::string>& lines) {
    int header_lines = 0;
    std::array<double, kHeadSkipDataLinesLooked> x{};
    int data_lines = 0;
    for (const std::string& line : lines) {
        const std::vector<std::string> fields = LineFields(line);
        if (!IsDataLine(fields)) {
            ++header_lines;
            continue;
        }
        if (data_lines == kHeadSkipDataLinesLooked) break;
        x[static_cast<std::size_t>(data_lines)] = *NumberField(fields[0]);
        ++data_lines;
    }
    if (data_lines == kHeadSkipDataLinesLooked && FirstDataLineIsHeader(x)) ++header_lines;
    return header_lines;
}

int DetectHeadSkips(const std::filesystem::path& path) {
    return DetectHeadSkips(ReadTextLines(path));
}

}  // namespace korvane
