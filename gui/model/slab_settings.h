#pragma once

#include <string_view>

#include "gui/model/settings_document.h"
#include "gui/model/settings_text_writer.h"

// The settings line of the slab choice: "AutoSlabs 1" when the target is cut
// into slabs by the detector resolution, "AutoSlabs 0" when the slabs are
// computed (or typed) as before. A file without the line keeps its slabs.
namespace korvane {

inline constexpr std::string_view kAutoSlabsKey = "AutoSlabs";

void WriteAutoSlabs(bool automatic, SettingsTextWriter& writer);

// The choice of the document: on only for "AutoSlabs 1"; off when the line
// is missing or says anything else.
bool ReadAutoSlabs(const SettingsDocument& document);

}  // namespace korvane
