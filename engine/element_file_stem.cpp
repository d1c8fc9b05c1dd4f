#include "engine/element_file_stem.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace sintrel {

namespace {

long long truncated_z(const ElementColumn& column) {
    return static_cast<long long>(std::trunc(column.z));
}

}  // namespace

std::string element_file_stem(const std::array<ElementColumn, kMaxColumns>& columns,
                              int column_index) {
    if (column_index < 0 || column_index >= kMaxColumns || is_empty_column(columns[column_index])) {
        throw std::invalid_argument("element_file_stem: column " + std::to_string(column_index) +
                                    " is not a non-empty element column");
    }
    const long long z = truncated_z(columns[column_index]);
    char digits[32];
    std::snprintf(digits, sizeof digits, "%02lld", z);
    std::string stem(digits);

    int columns_with_z = 0;
    int rank_among_them = 0;
    for (int index = 0; index < kMaxColumns; ++index) {
        if (is_empty_column(columns[index]) || truncated_z(columns[index]) != z) continue;
        if (index < column_index) ++rank_among_them;
        ++columns_with_z;
    }
    if (columns_with_z > 1) stem += static_cast<char>('a' + rank_among_them);
    return stem;
}

}  // namespace sintrel
