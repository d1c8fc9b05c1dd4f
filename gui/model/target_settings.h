#pragma once

#include "gui/model/settings_document.h"
#include "gui/model/settings_text_writer.h"
#include "gui/model/target_tables.h"

// The target's lines of a settings file: the depth unit ("DepthScale"), the
// shape of the element tables ("TargetColRow"), one "Target" line per element
// cell (column, row, then name and amount of the composition, PCL and
// asymmetry cells), the thickness, diffusion and slab rows, and the seven
// per-element lists.
namespace korvane {

void WriteDepthScale(const TargetTables& tables, SettingsTextWriter& writer);
void WriteTargetStructure(const TargetTables& tables, SettingsTextWriter& writer);

// Replaces the target by the one of the document: every per-layer cell is
// emptied, then the document's target keys are applied (an empty target when
// it has none). The per-element lists keep rows that the document does not
// give. Values are taken as they stand; cells outside the shape the document
// names are ignored. An old "Target" line without the asymmetry pair gives
// the asymmetry cell the PCL cell's name with the factor 1.0.
void ApplyTargetSettings(const SettingsDocument& document, TargetTables& tables);

}  // namespace korvane
