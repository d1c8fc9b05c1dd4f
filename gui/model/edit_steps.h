#pragma once

#include <optional>
#include <string>

#include "gui/model/main_parameters.h"
#include "gui/model/target_tables.h"

// The steps of the undo history of the main and target windows: the
// parameters and the target tables before and after each edit. Typing into
// one field makes several edits that belong to one step; they share a merge
// key.
namespace korvane {

struct EditState {
    MainParameters main;
    TargetTables target;
    friend bool operator==(const EditState&, const EditState&) = default;
};

// What an edit from `before` to `after` changed, when it is one text being
// typed: "main <edit>" when only one main-window text differs, "cell <grid>
// <column> <row>" when only one element cell differs, "layer <row>" when only
// one layer's thickness, density and slabs differ. Nothing for any other
// change (a click, a layer inserted or deleted, two fields at once).
std::optional<std::string> EditMergeKey(const EditState& before, const EditState& after);

}  // namespace korvane
