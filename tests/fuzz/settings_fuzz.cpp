// Fuzz target: a settings file (".mei") as the desktop program opens it and
// runs it. The bytes are checked for text, split into lines and applied to
// the main parameters, the target, the measured-spectrum settings and the
// window placements. When the engine input file can then be made from them
// (the program refuses bad values where they are typed, with ValueError),
// the engine must read that file without a stop: an input the program writes
// and the engine refuses would be a run that fails after it was allowed.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "gui/model/main_settings.h"
#include "gui/model/number_text.h"
#include "gui/model/settings_document.h"
#include "gui/model/settings_text_check.h"
#include "gui/model/slab_run_plan.h"
#include "gui/model/slab_settings.h"
#include "gui/model/target_element_lists.h"
#include "gui/model/target_settings.h"
#include "gui/model/window_placement.h"
#include "gui/results/exp_data_settings.h"
#include "gui/results/exp_settings_load.h"
#include "gui/run/strag_dat_writer.h"
#include "tests/fuzz/engine_fuzz_run.h"

namespace {

constexpr korvane::ScreenSize kScreen{1920, 1080};
constexpr std::string_view kStopsLeftToEngine[] = {
    "The compositions of the layer add up to 0",
    "; the engine calculates Z 1 to ",
};

// The engine input made from the settings must be one the engine reads.
void check_engine_reads(const std::string& input_text) {
    const korvane::fuzz::ScratchFolder folder;
    const sintrel::RunFiles files;
    korvane::fuzz::write_bytes(folder.path() / std::string(files.input.trimmed()), input_text);
    std::ostringstream log;
    std::istringstream keys;
    const sintrel::RunContext context{
        log, keys, folder.path(), sintrel::DataFileLocator({korvane::fuzz::kShippedDataFolder})};
    try {
        (void)sintrel::read_run_input(context, files);
    } catch (const sintrel::EngineStop& stop) {
        // Left to the engine's own checks, which stop the run with these
        // messages: a layer whose element cells are all empty or 0, an
        // element beyond the engine's isotope table.
        const std::string message = stop.what();
        for (std::string_view left_to_engine : kStopsLeftToEngine)
            if (message.find(left_to_engine) != std::string::npos) return;
        korvane::fuzz::wrong_result("the engine refuses the input written: " + message);
    }
}

void write_and_check_engine_input(const korvane::MainParameters& parameters,
                                  const korvane::TargetTables& tables) {
    const auto elements = korvane::CollectElements(tables);
    if (elements.empty()) return;  // the program refuses a run without elements
    std::string input_text;
    try {
        korvane::CheckBeamValues(parameters);
        const korvane::RunSlabPlan plan =
            korvane::PlanRunSlabs(tables, korvane::RunSlabBeam(parameters));
        if (!plan.CanRun()) return;  // the program refuses it, naming the layers
        input_text = korvane::StragDatText({parameters, tables, plan, elements});
    } catch (const korvane::ValueError&) {
        return;
    } catch (const std::invalid_argument&) {
        return;  // more than ten elements
    }
    check_engine_reads(input_text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = korvane::fuzz::text_of(data, size);
    if (korvane::NonTextReason(bytes)) return 0;  // refused as not a settings file
    const korvane::SettingsDocument document = korvane::SettingsDocument::Parse(bytes);

    korvane::MainParameters parameters = korvane::InitialMainParameters();
    korvane::ApplyMainParameters(document, parameters);
    korvane::TargetTables tables;
    korvane::ApplyTargetSettings(document, tables);
    (void)korvane::ReadAutoSlabs(document);

    korvane::ExpDataSettingsTexts exp_texts;
    korvane::ApplyExpDataSettings(document, exp_texts);
    (void)korvane::ParseExpSettings(document, "/nonexistent-folder/fuzz.mei");
    (void)korvane::ReadWindowPlacement(document, "MainForm", kScreen);
    (void)korvane::ReadWindowPosition(document, "SetExpDataDlg", kScreen);
    (void)korvane::ReadPaneWidth(document, "FormTargetPanel4");

    write_and_check_engine_input(parameters, tables);
    return 0;
}
