#include "gui/forms/simulation_controller.h"

#include <QWidget>
#include <filesystem>
#include <utility>

#include "gui/forms/Simmessage.h"
#include "gui/forms/dialogs.h"
#include "gui/forms/simulation_controls.h"
#include "gui/model/number_text.h"
#include "gui/model/result_folders.h"
#include "gui/model/settings_file.h"
#include "gui/run/run_error.h"
#include "gui/run/run_messages.h"

namespace korvane {
namespace {

QString ToText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The engine writes its messages in the system's character set.
QString EngineText(const std::string& text) {
    return QString::fromLocal8Bit(text);
}

QString UndeletedNote(const std::vector<UndeletedFile>& files) {
    QString note;
    for (const UndeletedFile& file : files) {
        note += "The old result file " + QString::fromStdString(file.path.string()) +
                " could not be deleted (" + QString::fromStdString(file.reason) + ").\n";
    }
    return note;
}

// Runs one step of a run. What keeps the run from going on comes back as the
// message for the user; nothing when the step went through.
template <typename Step>
std::optional<QString> FailureOf(Step&& step) {
    try {
        step();
        return std::nullopt;
    } catch (const RunError& error) {
        return QString::fromUtf8(error.what());
    } catch (const ValueError& error) {
        return QString::fromUtf8(error.what());
    } catch (const SettingsFileError& error) {
        return QString::fromUtf8(error.what());
    } catch (const ResultFolderError& error) {
        return QString::fromUtf8(error.what());
    } catch (const std::filesystem::filesystem_error& error) {
        return QString::fromUtf8(error.what());
    }
}

}  // namespace

SimulationController::SimulationController(const RunSetup& setup, SimulationPeers peers,
                                           Dialogs& dialogs, QObject* parent)
    : QObject(parent), setup_(setup), peers_(std::move(peers)), dialogs_(dialogs) {
    poll_timer_.setInterval(kEnginePollInterval_ms);
    connect(&poll_timer_, &QTimer::timeout, this, &SimulationController::PollEngine);
    scroll_timer_.setInterval(kScrollPause_ms);
    connect(&scroll_timer_, &QTimer::timeout, this, &SimulationController::ScrollStep);
}

SimulationController::~SimulationController() {
    poll_timer_.stop();
    scroll_timer_.stop();
    // The engine process ends with its owner; the run gives the folder back.
    engine_.reset();
    run_.reset();
}

bool SimulationController::Start(QWidget* dialog_parent) {
    if (Running()) return false;
    dialog_parent_ = dialog_parent;
    SetPhase(Phase::Starting);
    run_ = std::make_unique<SimulationRun>(setup_, peers_.progress);

    const PreparedRun* prepared = nullptr;
    if (const std::optional<QString> failure = FailureOf([&] { prepared = &run_->Prepare(); })) {
        // Nothing of the last run's messages is touched.
        Fail(*failure, MessageMemos::Keep);
        return false;
    }
    run_notes_ = UndeletedNote(prepared->undeleted_files);
    // The run goes on with the layers cut short.
    if (prepared->slab_warning) dialogs_.Inform(dialog_parent_, ToText(*prepared->slab_warning));

    peers_.messages.ClearMessages();
    // Told below the engine's errors once they are shown, and at once here.
    for (const std::string& warning : prepared->density_warnings)
        run_notes_ += ToText(warning) + "\n";
    for (const std::string& warning : prepared->slab_resolution_warnings)
        run_notes_ += ToText(warning) + "\n";
    if (!run_notes_.isEmpty()) peers_.messages.AddErrorNote(run_notes_);
    output_tail_.emplace(prepared->command.stdout_file);
    if (const std::optional<QString> failure =
            FailureOf([&] { engine_.emplace(run_->StartEngine()); })) {
        Fail(*failure, MessageMemos::Tell);
        return false;
    }
    peers_.messages.AppendOutput(ToText(kWaitingMessage));
    SetPhase(Phase::EngineRunning);
    poll_timer_.start();
    return true;
}

void SimulationController::PollEngine() {
    if (phase_ != Phase::EngineRunning) return;
    peers_.messages.AppendOutput(EngineText(output_tail_->ReadNewLines()));
    if (const std::optional<EngineEnd> end = engine_->Poll()) EngineEnded(*end);
}

void SimulationController::EngineEnded(const EngineEnd& end) {
    poll_timer_.stop();
    engine_.reset();
    output_tail_.reset();
    if (const std::optional<QString> failure = FailureOf([&] { finished_ = run_->Finish(end); })) {
        Fail(*failure, MessageMemos::Tell);
        return;
    }
    run_.reset();
    SetPhase(Phase::ShowingMessages);
    peers_.messages.ShowMessages(EngineText(finished_->stdout_text),
                                 EngineText(finished_->stderr_text));
    run_notes_ += UndeletedNote(finished_->undeleted_files);
    if (!run_notes_.isEmpty()) peers_.messages.AddErrorNote(run_notes_);
    if (finished_->failure) {
        // The results window keeps the last good run's spectra.
        const QString message = EngineText(*finished_->failure);
        finished_.reset();
        Fail(message, MessageMemos::Tell, QString(kFailedStatus) + "\n" + message);
        return;
    }
    scroll_steps_left_ = finished_->scroll_steps;
    if (scroll_steps_left_ == 0) {
        ShowRunResults();
    } else {
        scroll_timer_.start();
    }
}

// One line further down, then a short pause, until the end of the output is
// in view.
void SimulationController::ScrollStep() {
    if (phase_ != Phase::ShowingMessages) return;
    peers_.messages.ScrollOutputOneLine();
    if (--scroll_steps_left_ > 0) return;
    scroll_timer_.stop();
    ShowRunResults();
}

void SimulationController::ShowRunResults() {
    const FinishedRun finished = std::exchange(finished_, std::nullopt).value();
    if (peers_.show_results) peers_.show_results(finished.elements, finished.result_folder);
    EndRun(SimulationOutcome::Completed);
}

void SimulationController::Cancel() {
    if (phase_ != Phase::EngineRunning) return;
    poll_timer_.stop();
    // The engine is ended and reaped before its output is read to the end.
    engine_.reset();
    peers_.messages.AppendOutput(EngineText(output_tail_->ReadRest()));
    output_tail_.reset();
    peers_.messages.AddOutputNote(ToText(kCancelledMessage));
    // Dropping the run gives the program folder back; its partial results
    // stay in "spc" until the next run clears them and never reach the
    // result folder.
    run_.reset();
    EndRun(SimulationOutcome::Cancelled);
}

void SimulationController::Fail(const QString& message, MessageMemos memos,
                                const QString& box_text) {
    poll_timer_.stop();
    scroll_timer_.stop();
    engine_.reset();
    output_tail_.reset();
    run_.reset();
    finished_.reset();
    if (memos == MessageMemos::Tell) peers_.messages.AddErrorNote(message + "\n");
    dialogs_.ShowError(dialog_parent_, box_text.isEmpty() ? message : box_text);
    EndRun(SimulationOutcome::Failed);
}

void SimulationController::EndRun(SimulationOutcome outcome) {
    SetPhase(Phase::Idle);
    emit RunEnded(outcome);
}

void SimulationController::SetPhase(Phase phase) {
    const bool was_running = Running();
    const bool engine_was_running = EngineRunning();
    phase_ = phase;
    if (Running() != was_running) emit RunningChanged(Running());
    if (EngineRunning() != engine_was_running) emit EngineRunningChanged(EngineRunning());
}

}  // namespace korvane
