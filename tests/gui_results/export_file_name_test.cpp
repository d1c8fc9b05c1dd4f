// Names of exported files: the type chosen in the save dialog supplies the
// extension a typed name lacks.
#include "gui/results/export_file_name.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(FilterSuffix, TakesTheExtensionOfTheFiltersPattern) {
    const std::pair<const char*, const char*> cases[] = {
        {"*.svg (Scalable Vector Graphics) (*.svg)", "svg"},
        {"*.csv (CSV File) (*.csv)", "csv"},
        {"PDF (*.pdf)", "pdf"},
        {"Pictures (*.png *.jpg)", "png"},
        {"*.* (all files) (*)", ""},
        {"All (*.*)", ""},
        {"", ""},
    };
    for (const auto& [filter, suffix] : cases) EXPECT_EQ(FilterSuffix(filter), suffix) << filter;
}

TEST(WithTypeSuffix, AddsTheSuffixOnlyToANameWithoutExtension) {
    EXPECT_EQ(WithTypeSuffix("/runs/chart", "svg"), std::filesystem::path("/runs/chart.svg"));
    EXPECT_EQ(WithTypeSuffix("/runs/chart.pdf", "svg"), std::filesystem::path("/runs/chart.pdf"));
    EXPECT_EQ(WithTypeSuffix("/runs.v2/chart", "csv"), std::filesystem::path("/runs.v2/chart.csv"));
    EXPECT_EQ(WithTypeSuffix("/runs/chart", ""), std::filesystem::path("/runs/chart"));
}

}  // namespace
}  // namespace korvane
