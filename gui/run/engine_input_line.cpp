#include "gui/run/engine_input_line.h"

#include <cstddef>

#include "engine/engine_limits.h"
#include "gui/model/number_text.h"

namespace korvane {

std::string EngineInputLine(std::string_view values, std::string_view comment,
                            std::string_view field) {
    constexpr auto kLineLength = static_cast<std::size_t>(sintrel::kInputLineLength);
    if (values.size() > kLineLength) {
        throw ValueError("The engine input cannot be written: " + std::string(field) +
                         " makes a line of " +
                         FormatInteger(static_cast<std::int64_t>(values.size())) +
                         " characters, and the engine reads only the first " +
                         FormatInteger(static_cast<std::int64_t>(kLineLength)) + ".");
    }
    std::string line(values);
    line += comment.substr(0, kLineLength - values.size());
    line += '\n';
    return line;
}

}  // namespace korvane
