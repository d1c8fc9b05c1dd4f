#include "tools/golden-compare/tolerance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tools/golden-compare/keyword_lines.h"

namespace korvane::golden {
namespace {

// Decimal numbers parsed from text carry a binary representation error of a
// few units in the 16th digit; a difference of exactly one printed unit must
// not fail because of it.
constexpr double kParseSlackFraction = 1e-9;

struct ToleranceKey {
    const char* name;
    double Tolerance::*field;
};
constexpr std::array<ToleranceKey, 3> kToleranceKeys{{
    {"relative", &Tolerance::relative},
    {"absolute", &Tolerance::absolute},
    {"last_place_units", &Tolerance::last_place_units},
}};

double parse_allowance(const std::string& word, const std::string& source_name, int line_number) {
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (end == word.c_str() || *end != '\0' || !std::isfinite(value) || value < 0.0)
        fail_at_line(source_name, line_number, "\"" + word + "\" is not a non-negative number");
    return value;
}

}  // namespace

Tolerance parse_tolerance_text(const std::string& text, const std::string& source_name) {
    Tolerance tolerance;
    std::array<bool, kToleranceKeys.size()> seen{};
    for_each_keyword_line(text, [&](int line_number, const std::string& line,
                                    const std::string& key, std::istringstream& words) {
        std::string value;
        std::string surplus;
        if (!(words >> value) || (words >> surplus))
            fail_at_line(source_name, line_number, "expected \"key value\", got \"" + line + "\"");
        const auto known = std::find_if(kToleranceKeys.begin(), kToleranceKeys.end(),
                                        [&](const ToleranceKey& k) { return key == k.name; });
        if (known == kToleranceKeys.end())
            fail_at_line(source_name, line_number, "unknown key \"" + key + "\"");
        const auto index = static_cast<std::size_t>(known - kToleranceKeys.begin());
        if (seen[index]) fail_at_line(source_name, line_number, "key \"" + key + "\" given twice");
        seen[index] = true;
        tolerance.*(known->field) = parse_allowance(value, source_name, line_number);
    });
    for (std::size_t i = 0; i < kToleranceKeys.size(); ++i) {
        if (!seen[i])
            throw std::runtime_error(source_name + ": key \"" + kToleranceKeys[i].name +
                                     "\" is missing");
    }
    return tolerance;
}

Tolerance read_tolerance_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the tolerance file " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return parse_tolerance_text(text.str(), path.string());
}

std::string describe_tolerance(const Tolerance& tolerance) {
    std::ostringstream out;
    out << "relative " << tolerance.relative << ", absolute " << tolerance.absolute << ", "
        << tolerance.last_place_units << " unit(s) in the last printed digit";
    return out.str();
}

bool numbers_agree(const LineToken& expected, const LineToken& actual, const Tolerance& tolerance) {
    const double difference = std::fabs(expected.value - actual.value);
    if (difference == 0.0) return true;
    double allowed =
        std::max(tolerance.absolute,
                 tolerance.relative * std::max(std::fabs(expected.value), std::fabs(actual.value)));
    if (expected.has_decimal_point && actual.has_decimal_point) {
        // The coarser of the two printed precisions decides what one digit is.
        const int last_digit_exponent =
            std::max(expected.last_digit_exponent, actual.last_digit_exponent);
        allowed =
            std::max(allowed, tolerance.last_place_units * std::pow(10.0, last_digit_exponent));
    }
    return difference <= allowed * (1.0 + kParseSlackFraction);
}

}  // namespace korvane::golden
