#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/model/cross_section_choices.h"
#include "gui/model/main_parameters.h"
#include "gui/model/result_folders.h"
#include "gui/model/run_folder.h"
#include "gui/model/settings_session.h"
#include "gui/model/target_model.h"
#include "gui/run/engine_command.h"
#include "gui/run/engine_process.h"
#include "gui/run/run_lock.h"

// One simulation run, as steps a window drives: Prepare (the element list,
// the slab division, the saved settings, the old results cleared from "spc",
// the engine input written), StartEngine, then, once the engine has ended,
// Finish (the engine's messages read and, after a normal end only, the
// per-instance result folder's old results replaced by the new ones). The window keeps responding
// while the engine computes: it polls the engine process, or waits for it on a thread of its own.
//
// The program folder is held by the run lock from Prepare to Finish, so no
// other copy of the program started there touches its shared files
// meanwhile. A run that fails or is dropped gives the lock back.
namespace korvane {

enum class RunStage { Ready, Prepared, EngineRunning, Finished };

// What a run works on. Everything must outlive the run.
struct RunSetup {
    // The program folder and the default settings file that each run saves.
    const SettingsSession& settings;
    // The per-instance result folder the results window reads from.
    const RunFolder& run_folder;
    const MainParameters& parameters;
    TargetModel& target;
    // The isotopes whose cross section comes from an R33 file; none when
    // null.
    const CrossSectionChoices* cross_sections = nullptr;
};

// Progress marks for the debug message window ("simulation 1", ...); they
// carry no data.
using RunProgress = std::function<void(std::string_view)>;

struct PreparedRun {
    // The element list of the run (at most ten names), for the results window.
    std::vector<std::string> elements;
    // kSlabLimitWarning when a layer got only the slabs left within the
    // budget; the run goes on.
    std::optional<std::string> slab_warning;
    // Old result files that could not be deleted.
    std::vector<UndeletedFile> undeleted_files;
    // Layers whose density is only the rough estimate (RoughDensityWarnings).
    std::vector<std::string> density_warnings;
    // Slabs coarse against the detector resolution, or automatic slabs
    // scaled down to the budget (SlabResolutionWarnings); the run goes on.
    std::vector<std::string> slab_resolution_warnings;
    EngineCommand command;
};

struct FinishedRun {
    std::vector<std::string> elements;
    // Where the results window reads the results (a copy of "spc").
    std::filesystem::path result_folder;
    std::string stdout_text;
    // The engine's standard error, and a note when the engine crashed.
    std::string stderr_text;
    // How often the output memo scrolls down one line (StdoutScrollSteps).
    std::size_t scroll_steps = 0;
    // Why the engine did not end normally (EngineRunFailure); its results
    // are then not to be shown, and the result folder keeps the last good
    // results.
    std::optional<std::string> failure;
    // Old results in the result folder that could not be deleted before the
    // new ones were copied in.
    std::vector<UndeletedFile> undeleted_files;
};

// The warnings a run gives on its slabs: without automatic slabs (or with
// typed slabs, atoms mode), one for each layer whose slabs are coarser than
// a third of the detector resolution (CoarseSlabWarnings); with them, a note
// when the budget made them coarser.
// None without a usable detector resolution.
std::vector<std::string> SlabResolutionWarnings(const TargetTables& tables, const RunSlabPlan& plan,
                                                const SlabBeam& beam, const SlabChoice& choice);

class SimulationRun {
public:
    explicit SimulationRun(const RunSetup& setup, RunProgress progress = {});

    RunStage Stage() const { return stage_; }

    // Takes the run lock of the program folder, collects the element list
    // (the per-element lists are rebuilt to follow it), divides the layers
    // into slabs and builds the engine input; only when all of that holds
    // are the shared files touched: the settings saved to the default file,
    // "spc" cleared of old results, "strag.dat" written, "crosssec.dat"
    // written from the cross-section choices (or removed when there are
    // none), "stdout.txt" and "stderr.txt" deleted. The result folder is left as it is.
    // Throws, with nothing of the program folder changed:
    //   RunError with kAnotherCopyRunningMessage when the folder is locked,
    //   RunError when the target has no element, or (NoSlabsLeftMessage)
    //   when a layer gets no slab within the budget, or when a cross-section
    //   choice names a file the engine's input cannot hold,
    //   ValueError / NumberFormatError naming a value that is not a number.
    // Later failures (settings, folders, writing) throw SettingsFileError,
    // ResultFolderError or std::filesystem::filesystem_error.
    // On any failure the lock is given back and the stage stays Ready.
    const PreparedRun& Prepare();

    // Starts the engine with the prepared command. Throws RunError when it
    // cannot be started; the run then ends (stage Finished, lock given back).
    EngineProcess StartEngine();

    // After the engine has ended: the two message files are read; a run the
    // engine did not end normally carries its failure and leaves the result
    // folder alone, any other has the folder cleared of old results and
    // "spc" copied into it. Gives the lock back, also when it
    // throws (ResultFolderError, RunError).
    FinishedRun Finish(const EngineEnd& end);

private:
    void Mark(std::string_view mark) const;
    void Expect(RunStage stage, std::string_view step) const;

    RunSetup setup_;
    RunProgress progress_;
    RunStage stage_ = RunStage::Ready;
    std::optional<RunLock> lock_;
    PreparedRun prepared_;
};

struct CompletedRun {
    PreparedRun prepared;
    FinishedRun finished;
};

// The whole run on the calling thread, waiting for the engine without time
// limit. Throws as the steps do.
CompletedRun RunSimulation(const RunSetup& setup, RunProgress progress = {});

}  // namespace korvane
