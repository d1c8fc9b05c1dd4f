#pragma once

#include <string>
#include <string_view>

// One line of the engine input. The engine keeps only the first 200
// characters of a line (sintrel::kInputLineLength): a value beyond them would
// be lost, and a value list cut short goes on with the next line's values.
namespace korvane {

// The values, then a comment, then the line end. Throws ValueError naming
// `field` when the values alone are longer than the engine reads; a comment
// (which the engine passes over) is shortened so that the line fits.
std::string EngineInputLine(std::string_view values, std::string_view comment,
                            std::string_view field);

}  // namespace korvane
