#pragma once

#include "gui/forms/graph_result_source.h"

// The results the program hands its results window until the readers of the
// engine's result files are connected: every file reads as empty and every
// slot has an empty key, so the window shows its slots without curves.
namespace korvane {

class GraphNoResults : public GraphResultSource {
public:
    std::vector<std::string> FileKeys(const std::vector<std::string>& names) const override {
        return std::vector<std::string>(names.size());
    }

    GraphSeriesData Load(const std::filesystem::path&, GraphResultFile,
                         const std::string&) const override {
        return {};
    }
};

}  // namespace korvane
