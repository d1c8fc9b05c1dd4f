// Which edits of the main and target windows belong to one undo step: those
// that type into the same field or cell.
#include "gui/model/edit_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "gui/model/density_list.h"
#include "gui/model/settings_document.h"
#include "gui/model/target_model.h"

namespace korvane {
namespace {

constexpr const char* kTwoLayers =
    "TargetColRow 4 3\n"
    "Target 1 0 Si 1. Si 0.5 Si 1.1\n"
    "Target 2 0 O 2. O 0.6 O 1.2\n"
    "Target 1 1 Hf 1. Hf 0.7 Hf 1.3\n"
    "Thick 0 100 2.2 1\n"
    "Thick 1 30 13.3 1\n";

// Moves a built string in (GCC 12 warns falsely when a short literal is
// assigned to a string).
void Put(std::string& field, std::string text) {
    field = std::move(text);
}

EditState Start() {
    const MainParameters main = InitialMainParameters();
    DensityList densities;
    TargetModel target(main, densities);
    target.ApplySettings(SettingsDocument::Parse(kTwoLayers));
    return {main, target.Tables()};
}

TEST(EditMergeKey, OneFieldOrCellTypedIntoIsOneStep) {
    const EditState before = Start();
    struct Case {
        const char* name;
        void (*edit)(EditState&);
        std::optional<std::string> key;
    };
    const Case cases[] = {
        {"an energy typed", [](EditState& s) { Put(s.main.Text(MainEdit::Energy), "12"); },
         "main " + std::to_string(static_cast<int>(MainEdit::Energy))},
        {"two texts at once",
         [](EditState& s) {
             Put(s.main.Text(MainEdit::Energy), "12");
             Put(s.main.Text(MainEdit::Theta1), "5");
         },
         std::nullopt},
        {"a choice clicked", [](EditState& s) { s.main.mode = MeasurementMode::Rbs; },
         std::nullopt},
        {"a text and a choice",
         [](EditState& s) {
             Put(s.main.Text(MainEdit::Energy), "12");
             s.main.mode = MeasurementMode::Rbs;
         },
         std::nullopt},
        {"a composition cell typed",
         [](EditState& s) { s.target.SetCell(ElementGrid::Composition, 1, 0, "Si 3"); },
         "cell 0 1 0"},
        {"a PCL cell typed", [](EditState& s) { s.target.SetCell(ElementGrid::Pcl, 2, 1, "x"); },
         "cell 1 2 1"},
        {"two cells",
         [](EditState& s) {
             s.target.SetCell(ElementGrid::Composition, 1, 0, "Si 3");
             s.target.SetCell(ElementGrid::Composition, 2, 0, "O 3");
         },
         std::nullopt},
        {"a thickness with its slabs",
         [](EditState& s) {
             Put(s.target.Thickness(1).thickness_A, "31");
             Put(s.target.Slabs(1).slab_count, "7");
         },
         "layer 1"},
        {"a layer deleted", [](EditState& s) { s.target.DeleteLayer(0); }, std::nullopt},
        {"main text and target cell",
         [](EditState& s) {
             Put(s.main.Text(MainEdit::Energy), "12");
             s.target.SetCell(ElementGrid::Composition, 1, 0, "Si 3");
         },
         std::nullopt},
    };
    for (const Case& c : cases) {
        EditState after = before;
        c.edit(after);
        EXPECT_EQ(EditMergeKey(before, after), c.key) << c.name;
    }
}

}  // namespace
}  // namespace korvane
