#pragma once

#include <string>
#include <string_view>

// Numbers as the engine's word reader takes them. Composition words, the
// close-encounter and mass words of the engine input are read by a strict
// reader: digits with an optional decimal point and an optional exponent
// ("E" or "e" with an optional minus sign). A plus sign, a "d" exponent or
// any other character turns the word into -1, and a word is cut after its
// first 30 characters.
namespace korvane {

// The engine cuts every word of a text line to this many characters.
inline constexpr std::size_t kEngineWordLength = 30;

// Whether the engine reads the text as the number it shows: an optional minus
// sign, digits (at least one, before or after an optional decimal point), an
// optional exponent with digits, nothing else, and not longer than a word.
bool IsEngineWordNumber(std::string_view text);

// The shortest text that reads back as exactly this value and that the
// engine reads the same way ("0.1", "1e20", "2.5e-07").
std::string EngineWordNumber(double value);

// The typed text when the engine reads it as typed, otherwise
// EngineWordNumber of its value.
std::string EngineWordText(std::string_view typed, double value);

}  // namespace korvane
