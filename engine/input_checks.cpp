#include "engine/input_checks.h"

#include <cmath>
#include <sstream>

#include "engine/engine_stop.h"
#include "engine/fortran_format.h"

namespace sintrel {

namespace {

std::string place_text(const ValuePlace& place) {
    return "(" + std::string(place.file_name) + ", line " + std::to_string(place.line_number) + ")";
}

std::string range_text(const ValueRange& range) {
    return (range.above_lowest ? "above " : "from ") + free_format_real(range.lowest) + " to " +
           free_format_real(range.highest);
}

// Turns a word that is no number into a message that names the field; the
// end of the file goes on to the caller's end-of-file message.
[[noreturn]] void stop_on_read_error(const FreeFormatError& error, std::string_view field) {
    if (error.kind() != FreeFormatError::Kind::conversion) throw error;
    stop_not_a_number({error.file_name(), error.line_number(), field}, error.text());
}

}  // namespace

std::string value_text(double value) {
    // free_format_real wants finite numbers; infinities and NaN are named.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return free_format_real(value);
}

bool in_range(double value, const ValueRange& range) {
    if (!std::isfinite(value) || value > range.highest) return false;
    return range.above_lowest ? value > range.lowest : value >= range.lowest;
}

void stop_out_of_range(const ValuePlace& place, double value, const ValueRange& range) {
    throw EngineStop({"Input Error! " + std::string(place.field) + " = " + value_text(value) + " " +
                      place_text(place) + ": allowed " + range_text(range)});
}

void stop_not_a_number(const ValuePlace& place, std::string_view word) {
    throw EngineStop({"Input Error! " + std::string(place.field) + " \"" + std::string(word) +
                      "\" is not a number " + place_text(place)});
}

double checked_value(const ValuePlace& place, double value, const ValueRange& range) {
    if (!in_range(value, range)) stop_out_of_range(place, value, range);
    return value;
}

double next_checked_real(FreeFormatReader& reader, std::string_view field,
                         const ValueRange& range) {
    double value = 0.0;
    try {
        value = reader.next_real();
    } catch (const FreeFormatError& error) {
        stop_on_read_error(error, field);
    }
    return checked_value({reader.file_name(), reader.line_number(), field}, value, range);
}

int next_checked_integer(FreeFormatReader& reader, std::string_view field,
                         const ValueRange& range) {
    const double value = next_checked_real(reader, field, range);
    return static_cast<int>(std::trunc(value));
}

double checked_word(const ValuePlace& place, std::string_view word, const ValueRange& range) {
    double value = 0.0;
    if (!word.empty() && !parse_free_format_real(word, value)) stop_not_a_number(place, word);
    return checked_value(place, value, range);
}

}  // namespace sintrel
