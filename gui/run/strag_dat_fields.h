#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// The engine's graded words hold 2 to 4 values.
inline constexpr std::size_t kMinGradientValues = 2;
inline constexpr std::size_t kMaxGradientValues = 4;

// Where a value of the layer table stands, for the error messages.
struct FieldPlace {
    int row = 0;
    std::string_view table;
    std::string_view element;

    std::string Describe() const;
};

// An amount typed in a layer cell; throws ValueError naming the place when it
// is not a number.
double AmountValue(const std::string& text, const FieldPlace& place);

// A gradient as the engine reads it: the values joined by "-", in "%f" form
// when that fits into one engine word, else in their shortest form. Throws
// ValueError for other than 2 to 4 values and for a word the engine would cut.
std::string GradientWord(const std::vector<std::string>& amounts, const FieldPlace& place);

}  // namespace korvane
