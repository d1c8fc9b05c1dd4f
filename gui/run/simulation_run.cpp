#include "gui/run/simulation_run.h"

#include <stdexcept>
#include <system_error>
#include <utility>

#include "gui/model/replace_file.h"
#include "gui/model/slab_computation.h"
#include "gui/model/slab_run_plan.h"
#include "gui/run/cross_section_input.h"
#include "gui/run/engine_verdict.h"
#include "gui/run/run_error.h"
#include "gui/run/run_folders.h"
#include "gui/run/run_messages.h"
#include "gui/run/strag_dat_writer.h"

namespace korvane {
namespace {

constexpr std::string_view kNoElementMessage =
    "The target has no element: there is nothing to simulate.";

const char* StageName(RunStage stage) {
    switch (stage) {
        case RunStage::Ready:
            return "ready";
        case RunStage::Prepared:
            return "prepared";
        case RunStage::EngineRunning:
            return "engine running";
        case RunStage::Finished:
            return "finished";
    }
    return "unknown";
}

void RemoveIfPresent(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error) throw std::filesystem::filesystem_error("cannot delete", path, error);
}

}  // namespace

std::vector<std::string> SlabResolutionWarnings(const TargetTables& tables, const RunSlabPlan& plan,
                                                const SlabBeam& beam, const SlabChoice& choice) {
    if (!choice.slab_energy_limit_keV) return {};
    // Typed slabs (atoms mode) are the user's own even with automatic slabs.
    if (!choice.automatic || tables.Unit() == DepthUnit::Atoms) {
        return CoarseSlabWarnings(tables, plan, beam, *choice.slab_energy_limit_keV);
    }
    if (plan.budget_scaled) return {AutoSlabBudgetNote(plan)};
    return {};
}

SimulationRun::SimulationRun(const RunSetup& setup, RunProgress progress)
    : setup_(setup), progress_(std::move(progress)) {}

void SimulationRun::Mark(std::string_view mark) const {
    if (progress_) progress_(mark);
}

void SimulationRun::Expect(RunStage stage, std::string_view step) const {
    if (stage_ != stage) {
        throw std::logic_error(std::string(step) + " in the run stage '" + StageName(stage_) + "'");
    }
}

const PreparedRun& SimulationRun::Prepare() {
    Expect(RunStage::Ready, "Prepare");
    const std::filesystem::path& program_folder = setup_.settings.ProgramFolder();
    RunLock lock = RunLock::Acquire(program_folder);

    PreparedRun prepared;
    prepared.elements = setup_.target.CollectElementsForRun();
    Mark("simulation 1");
    if (prepared.elements.empty()) throw RunError(std::string(kNoElementMessage));
    const TargetTables& tables = setup_.target.Tables();
    CheckBeamValues(setup_.parameters);
    const SlabBeam beam = RunSlabBeam(setup_.parameters);
    const SlabChoice choice = setup_.target.RunSlabChoice();
    const RunSlabPlan plan = PlanRunSlabs(tables, beam, choice);
    if (!plan.CanRun()) throw RunError(NoSlabsLeftMessage(plan.layers_without_slabs));
    if (plan.capped_layer) prepared.slab_warning = std::string(kSlabLimitWarning);
    prepared.slab_resolution_warnings = SlabResolutionWarnings(tables, plan, beam, choice);
    prepared.density_warnings = RoughDensityWarnings(tables);
    const std::string input_text =
        StragDatText({setup_.parameters, tables, plan, prepared.elements});
    const std::optional<std::string> cross_section_text = CrossSectionInputText(
        setup_.cross_sections ? setup_.cross_sections->All() : std::vector<CrossSectionChoice>{});
    // The engine runs in the program folder; this program's own current
    // folder is left alone.
    Mark("simulation 2");

    setup_.settings.WriteIniData(setup_.settings.DefaultFile());
    Mark("simulation 3");
    prepared.undeleted_files = CleanSpcForRun(program_folder);
    Mark("simulation 4");
    // The result folder keeps the last good results until this run has
    // ended normally: the results window may read them again meanwhile.
    Mark("simulation 4.1");
    ReplaceFileWithText(program_folder / kStragDatFileName, input_text);
    WriteCrossSectionInput(program_folder, cross_section_text);
    Mark("simulation 4.2");
    prepared.command = EngineCommandFor(program_folder);
    RemoveIfPresent(prepared.command.stderr_file);
    RemoveIfPresent(prepared.command.stdout_file);
    Mark("simulation 5");

    lock_ = std::move(lock);
    prepared_ = std::move(prepared);
    stage_ = RunStage::Prepared;
    return prepared_;
}

EngineProcess SimulationRun::StartEngine() {
    Expect(RunStage::Prepared, "StartEngine");
    try {
        EngineProcess process = EngineProcess::Start(prepared_.command);
        stage_ = RunStage::EngineRunning;
        Mark("simulation 6");
        return process;
    } catch (const RunError&) {
        stage_ = RunStage::Finished;
        lock_.reset();
        throw;
    }
}

FinishedRun SimulationRun::Finish(const EngineEnd& end) {
    Expect(RunStage::EngineRunning, "Finish");
    stage_ = RunStage::Finished;
    // Held until the results are copied and read, given back however this ends.
    const std::optional<RunLock> lock = std::exchange(lock_, std::nullopt);
    Mark("simulation 7");

    FinishedRun finished;
    finished.elements = prepared_.elements;
    finished.result_folder = setup_.run_folder.Path();
    finished.stdout_text = ReadMessageFile(prepared_.command.stdout_file);
    finished.stderr_text = ReadMessageFile(prepared_.command.stderr_file);
    if (const std::string note = end.AbnormalEndNote(); !note.empty()) {
        if (!finished.stderr_text.empty() && finished.stderr_text.back() != '\n') {
            finished.stderr_text += "\n";
        }
        finished.stderr_text += note + "\n";
    }
    finished.scroll_steps = StdoutScrollSteps(CountLines(finished.stdout_text));
    finished.failure = EngineRunFailure(end, finished.stdout_text);
    // Only a normal end replaces the last good results; the partial results
    // of a failed run stay in "spc" until the next run clears them.
    if (!finished.failure) {
        finished.undeleted_files = CleanRunDir(setup_.run_folder);
        CopySpcToRunDir(setup_.settings.ProgramFolder(), setup_.run_folder);
    }
    Mark(setup_.run_folder.Path().string());
    return finished;
}

CompletedRun RunSimulation(const RunSetup& setup, RunProgress progress) {
    SimulationRun run(setup, std::move(progress));
    CompletedRun completed;
    completed.prepared = run.Prepare();
    EngineProcess engine = run.StartEngine();
    completed.finished = run.Finish(engine.Wait());
    return completed;
}

}  // namespace korvane
