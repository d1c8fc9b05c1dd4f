#pragma once

#include <cstddef>

#include "gui/model/main_parameters.h"
#include "gui/model/settings_document.h"
#include "gui/model/settings_text_writer.h"

// The main window's entries of a settings file: mode, beam, geometry,
// detector and model choices, and the note.
namespace korvane {

// The main window's keys stand in a field of this width.
inline constexpr std::size_t kMainKeyWidth = 16;

// Appends the main window's lines, in file order.
void WriteMainParameters(const MainParameters& parameters, SettingsTextWriter& writer);

// Applies the main window's keys found in the document; keys that are
// missing leave their values unchanged, a key given twice takes its last
// line, and values that name no item of a choice leave the choice as it is.
// The energy-loss choices are the exception: a document without their lines
// turns them off (ReadEnergyLossChoices).
void ApplyMainParameters(const SettingsDocument& document, MainParameters& parameters);

}  // namespace korvane
