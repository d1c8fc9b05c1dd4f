#pragma once

#include <filesystem>
#include <ostream>

#include "engine/engine_state.h"

namespace sintrel {

// The depth profiles of one element column, one line per slab of the table
// (also where the column is absent):
//   ".dep"   F11.3, 1X, F11.5, 1X, F11.4: depth of the slab's middle
//            (1E15 atoms/cm2), composition, slab thickness (1E15 atoms/cm2)
//   ".pcl"   F11.3, 1X, F11.5: middle depth, close-encounter probability
//   ".pdep"  F11.3, 1X, F11.5, 1X, F11.4: middle depth, composition x
//            probability, slab thickness
//   ".pdepA" F11.3, 1X, F11.5: depth of the slab's top (Angstrom),
//            composition x probability
// The Angstrom depths come from slab_thickness_angstrom: a slab without a
// positive density adds no length.
struct DepthFileStreams {
    std::ostream& composition;        // ".dep"
    std::ostream& close_encounter;    // ".pcl"
    std::ostream& weighted;           // ".pdep"
    std::ostream& weighted_angstrom;  // ".pdepA"
};

// Writes the four profiles of column column_index (0-based) into the streams.
// Throws std::domain_error if a value to be written is not finite.
void write_depth_profiles(const EngineState& state, int column_index,
                          const DepthFileStreams& streams);

// Writes stem + ".dep", ".pcl", ".pdep", ".pdepA" into result_folder for
// every non-empty column, in column order, each file created or rewritten
// and closed before the next column. Throws std::runtime_error naming the
// file when one cannot be created or written.
void write_depth_files(const EngineState& state, const std::filesystem::path& result_folder);

}  // namespace sintrel
