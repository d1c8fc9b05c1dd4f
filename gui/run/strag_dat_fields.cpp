#include "gui/run/strag_dat_fields.h"

#include <cstdint>
#include <optional>

#include "gui/model/number_text.h"
#include "gui/model/target_number_text.h"
#include "gui/run/engine_number_text.h"

namespace korvane {

std::string FieldPlace::Describe() const {
    return "Layer " + FormatInteger(row + 1) + ", " + std::string(table) + " of " +
           std::string(element);
}

double AmountValue(const std::string& text, const FieldPlace& place) {
    const std::optional<double> value = ReadNumber(text);
    if (!value) throw ValueError(place.Describe() + ": '" + text + "' is not a number");
    return *value;
}

std::string GradientWord(const std::vector<std::string>& amounts, const FieldPlace& place) {
    if (amounts.size() < kMinGradientValues || amounts.size() > kMaxGradientValues) {
        throw ValueError(place.Describe() + ": a gradient takes 2 to 4 values, not " +
                         FormatInteger(static_cast<std::int64_t>(amounts.size())));
    }
    std::vector<double> values;
    for (const std::string& amount : amounts) values.push_back(AmountValue(amount, place));
    auto joined = [&values](auto format) {
        std::string word;
        for (double value : values) {
            if (!word.empty()) word += "-";
            word += format(value);
        }
        return word;
    };
    std::string word = joined([](double value) { return FormatFixed(value, 6); });
    if (word.size() > kEngineWordLength) word = joined(EngineWordNumber);
    if (word.size() > kEngineWordLength) {
        throw ValueError(place.Describe() + ": the gradient '" + word +
                         "' is longer than the engine reads (30 characters)");
    }
    return word;
}

}  // namespace korvane
