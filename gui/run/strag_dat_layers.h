#pragma once

#include <string>
#include <vector>

#include "gui/model/slab_run_plan.h"
#include "gui/model/target_tables.h"

// The layer table of the engine input: four lines per layer, from the
// surface down.
//   A  composition of the ten element columns, then the slab thickness
//      (1E15 atoms/cm2);
//   B  close-encounter probability of the ten columns, then the slab count;
//   C  asymmetry factor of the ten columns, then the density (g/cm3);
//   D  a ruler ("END --+..." for the last layer) and the diffusion value.
// Column k belongs to element k of the element list; an element is found in
// a layer through the rightmost composition cell that names it.
namespace korvane {

// Throws ValueError, naming the layer, the table and the element, when a
// value the engine needs is missing or not a number, when a gradient has
// fewer than 2 or more than 4 values or is too long for the engine to read,
// when an asymmetry factor varies through a layer (the engine takes one
// factor per layer), and when a layer line would be longer than the engine
// reads (naming the layer and the line). Throws std::invalid_argument when
// the plan does not give one entry per layer.
std::string StragDatLayerLines(const TargetTables& tables, const RunSlabPlan& plan,
                               const std::vector<std::string>& elements);

// The ruler that ends a layer block: "END --+" for the last layer,
// "------+" for the others, eight "------+" (63 characters so far), then
// "-- " and the diffusion value in "%7.2f" form, and the line end.
std::string LayerRuler(bool last_layer, double diffusion);

}  // namespace korvane
