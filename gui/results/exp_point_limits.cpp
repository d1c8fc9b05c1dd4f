#include "gui/results/exp_point_limits.h"

#include <cmath>
#include <string>

#include "gui/model/target_number_text.h"
#include "gui/results/exp_fields.h"

namespace korvane {
namespace {

std::string Place(const std::filesystem::path& file, std::size_t line_number) {
    return file.string() + ", line " + std::to_string(line_number);
}

bool Within(double value, double bound) {
    return std::isfinite(value) && std::fabs(value) <= bound;
}

}  // namespace

void CheckExpAbscissa(double x, std::string_view what, const std::filesystem::path& file,
                      std::size_t line_number) {
    if (Within(x, kMaxExpAbscissa)) return;
    throw ExpDataError(Place(file, line_number) + ": the " + std::string(what) + " " +
                       FormatGeneral(x) + " lies outside -" + FormatGeneral(kMaxExpAbscissa) +
                       " to " + FormatGeneral(kMaxExpAbscissa));
}

void CheckExpCount(double count, const std::filesystem::path& file, std::size_t line_number) {
    if (Within(count, kMaxExpCountMagnitude)) return;
    throw ExpDataError(Place(file, line_number) + ": the count " + FormatGeneral(count) +
                       " lies outside -" + FormatGeneral(kMaxExpCountMagnitude) + " to " +
                       FormatGeneral(kMaxExpCountMagnitude));
}

}  // namespace korvane
