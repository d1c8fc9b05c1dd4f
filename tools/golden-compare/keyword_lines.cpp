#include "tools/golden-compare/keyword_lines.h"

#include <stdexcept>

namespace korvane::golden {

void fail_at_line(const std::string& source_name, int line_number, const std::string& what) {
    throw std::runtime_error(source_name + ":" + std::to_string(line_number) + ": " + what);
}

}  // namespace korvane::golden
