#pragma once

#include <filesystem>
#include <string>
#include <vector>

// What the results window draws, independent of how the result files are
// read: a series is a list of blocks, each block a run of points in file
// order; a new block starts where the file has an empty line.
namespace korvane {

struct GraphPoint {
    double x = 0.0;  // energy in keV or depth (A, 1E15 atoms/cm2)
    double y = 0.0;  // yield in counts or atomic fraction
};

struct GraphSeriesData {
    std::vector<std::vector<GraphPoint>> blocks;

    std::size_t PointCount() const;
};

// The result files the window reads from a run's result folder.
enum class GraphResultFile {
    ElementEnergy,         // element spectrum against energy
    ElementLayerEnergy,    // layer blocks against energy (Detail tab)
    ElementDepthAngstrom,  // depth profile against depth in A
    ElementDepthAreal,     // depth profile against depth in 1E15 atoms/cm2
    TotalEnergy,           // total spectrum
    PileupEnergy,          // pile-up spectrum
};

// Reads the run's results for the window. The file key names an element slot's
// files; it is ignored for the total and pile-up files. A missing or
// unreadable file gives an empty series.
class GraphResultSource {
public:
    virtual ~GraphResultSource() = default;

    // The file keys of the element slots, one per name ("14a", "14b", "08").
    virtual std::vector<std::string> FileKeys(const std::vector<std::string>& names) const = 0;

    virtual GraphSeriesData Load(const std::filesystem::path& folder, GraphResultFile file,
                                 const std::string& file_key) const = 0;
};

}  // namespace korvane
