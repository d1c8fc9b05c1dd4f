// The results window finds an element's result files by the same stem the
// engine writes them under.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/element_file_stem.h"
#include "engine/engine_state.h"
#include "gui/model/element_table.h"
#include "gui/results/file_keys.h"

namespace korvane {
namespace {

TEST(FileKeys, AreTheEnginesFileStems) {
    const std::vector<std::vector<std::string>> element_lists{
        {"Si_a", "Si_b", "Si_c", "O"},
        {"O"},
        {"Si", "O", "Si_x"},
        {"O_1", "Hf", "O_2", "Si", "N", "Ti", "Al", "C", "H", "Ga"},
    };
    for (const std::vector<std::string>& names : element_lists) {
        std::array<sintrel::ElementColumn, sintrel::kMaxColumns> columns{};
        for (std::size_t k = 0; k < names.size(); ++k) {
            columns[k].z = SymbolToZ(NameBase(names[k]));
        }
        const std::vector<std::string> keys = FileKeys(names);
        for (std::size_t k = 0; k < names.size(); ++k) {
            EXPECT_EQ(keys[k], sintrel::element_file_stem(columns, static_cast<int>(k)))
                << names[k];
        }
    }
}

}  // namespace
}  // namespace korvane
