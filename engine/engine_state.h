#pragma once

#include <array>
#include <memory>
#include <optional>

#include "engine/column_table.h"
#include "engine/energy_scale.h"
#include "engine/engine_limits.h"
#include "engine/fixed_text.h"
#include "engine/lazy_array.h"
#include "engine/physics/pileup.h"
#include "engine/physics/sub_angles.h"
#include "engine/physics/xray_lines.h"
#include "engine/run_input.h"
#include "engine/run_options.h"
#include "engine/run_physics.h"

namespace sintrel {

// The one record of a run. It is created once at the start of a run (it is
// large: create it on the heap, make_run_state) and passed by reference to
// every routine; all its tables have fixed sizes, set by the largest target,
// and cost a run only the part it touches. Indices are 0-based in
// code: slab 0 is the surface slab, column 0 the first element column.

using FileName = FixedText<kFileNameLength>;
using RawDataName = FixedText<kRawDataNameLength>;

struct RunFiles {
    FileName input{"strag.dat"};
    FileName close_encounter_in{"NULL"};
    FileName close_encounter_out{"NULL"};
    RawDataName raw_data{"NULL"};
};

// The detector's sub-angles: one entry, or up to 11 strips of a large
// detector, each with its emergent angle and yield factor (ion count factor
// times the solid angle of the entry).
using SubAngle = DetectorSubAngle;
using SubAngleList = DetectorSubAngles;

struct EnergyScale {
    std::array<double, kChannelBoundaryCount> boundary_energy_eV{};  // boundaries 0 .. 8192
};

using Spectrum = LazyArray<double, kChannelBoundaryCount>;

// The layer-by-layer spectra of the first 50 layers. A run writes only as
// many as its target has layers; create_layers takes their memory before
// the passes, so the passes allocate nothing.
class LayerSpectra {
public:
    // Layer `index` (0-based, below 50).
    Spectrum& operator[](int index);
    const Spectrum& operator[](int index) const;
    // Takes the memory of the first layer_count layers (at most 50).
    void create_layers(int layer_count);

private:
    std::array<Spectrum, kMaxLayerSpectra> spectra_;
};

struct SpectrumStore {
    std::array<Spectrum, kMaxColumns> element;
    LayerSpectra layer;
    Spectrum slab_contribution;
    int slab_first_channel = 0;
    int slab_last_channel = 0;
    LazyArray<double, kChannelCount> isotope_layer;
    double isotope_layer_sum = 0.0;
    Spectrum total;
    // Pile-up spreads counts up to twice the highest channel.
    LazyArray<double, kPileupChannelCount> pileup_removed;
    LazyArray<double, kPileupChannelCount> pileup_added;
};

struct EngineState {
    RunOptions options;
    RunFiles files;
    XrayLineTable xray_lines;
    BeamSetup beam;
    ColumnTable columns{};  // an empty column has z = 0
    SlabTable slabs;
    DetectorSetup detector;
    SubAngleList sub_angles;
    // Evaluated cross sections of isotopes (RunInput).
    std::vector<IsotopeCrossSections> evaluated_cross_sections;
    EnergyScale energy_scale;
    SpectrumStore spectra;
    // Stopping, data tables and the arrays of the energy-loss passes
    // (incident path, emergent sets).
    RunPhysics physics;
};

// A cleared run state: compositions, thicknesses, densities and
// close-encounter probabilities 0, asymmetry factors 1, all spectra, buffers
// and incident-path arrays 0.
inline std::unique_ptr<EngineState> make_run_state() {
    return std::make_unique<EngineState>();
}

}  // namespace sintrel
