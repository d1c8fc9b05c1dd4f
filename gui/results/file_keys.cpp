#include "gui/results/file_keys.h"

#include <cstdio>

#include "gui/model/element_table.h"

namespace korvane {

std::string_view NameBase(std::string_view name) {
    return name.substr(0, name.find('_'));
}

std::vector<std::string> FileKeys(const std::vector<std::string>& names) {
    std::vector<std::string> keys;
    for (std::size_t k = 0; k < names.size(); ++k) {
        const std::string_view base = NameBase(names[k]);
        std::size_t same_base = 0;  // among all names
        std::size_t rank = 0;       // among names 0 to k
        for (std::size_t j = 0; j < names.size(); ++j) {
            if (NameBase(names[j]) != base) continue;
            ++same_base;
            if (j <= k) ++rank;
        }
        char key[16];
        std::snprintf(key, sizeof key, "%02d", SymbolToZ(base));
        std::string text = key;
        if (same_base > 1) text += static_cast<char>('a' + rank - 1);
        keys.push_back(std::move(text));
    }
    return keys;
}

}  // namespace korvane
