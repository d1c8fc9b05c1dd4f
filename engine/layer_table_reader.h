#pragma once

#include <ostream>

#include "engine/engine_state.h"
#include "engine/free_format_reader.h"

namespace sintrel {

// Reads the layer blocks of the input file, from the line after the "Start"
// ruler to the ruler line that begins "END", into the slab table: four lines
// per layer (composition and thickness; close-encounter probabilities and
// slab count; asymmetry factors and density; ruler with the optional
// diffusion value). Graded words spread over the slabs of their layer.
// Thicknesses are stored in atoms/cm2. Throws EngineStop for a table that is
// too long, a layer without density or without slabs, a layer whose
// compositions add up to 0, and for a value outside its range
// (input_limits.h) or a word that is no number, naming the file, the line and
// the field; lets FreeFormatError through when the file ends early.
void read_layer_table(FreeFormatReader& reader,
                      const std::array<ElementColumn, kMaxColumns>& columns, SlabTable& table,
                      std::ostream& log);

}  // namespace sintrel
