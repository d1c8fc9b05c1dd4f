#pragma once

#include <QWidget>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/physics_data.h"
#include "fit/fit_session.h"
#include "fit/fitter.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The Fit window (results window, Tools "Fit..."): the parameters the
// current sample and detector can fit, each with a free box, start and
// bounds; the fit ranges in keV, taken from the regions of interest or
// typed; the measured spectra loaded in the results window. Start fits on a
// worker thread while the window stays usable; iteration and chi-square are
// shown and the simulated curve on the energy chart follows. Cancel stops
// the fit and keeps the start values; Accept puts the fitted values into the
// main and target windows; Reject (or closing) leaves everything as it was.
namespace korvane {

class Dialogs;
class SettingsDocument;

// What the window works with, given by the program.
struct FitWindowPeers {
    // The program folder: the engine's physical data are found from there.
    std::filesystem::path program_folder;
    // The windows' current state and measured spectra (no ranges). Throws
    // FitError (a spectrum that cannot be read) or ValueError.
    std::function<fit::FitSessionInput()> current_state;
    // The regions of interest of the energy charts.
    std::function<std::vector<fit::FitRange>()> regions;
    // The energy chart: the curves while the fit improves, the finished
    // fit with residuals and reduced chi-square, and nothing of a fit.
    std::function<void(const std::vector<fit::FitCurve>&)> show_progress;
    std::function<void(const std::vector<fit::FitCurve>&, double reduced_chi2)> show_result;
    std::function<void()> clear_result;
    // A fit starts from the current state.
    std::function<void()> started;
    // The fitted values go into the main and target windows. Throws
    // FitError when they changed since the fit started (the fitted state
    // would undo those changes).
    std::function<void(const fit::FitModel&, std::span<const double> values,
                       const SettingsDocument& settings)>
        accept;
};

class TFitForm : public QWidget {
    Q_OBJECT

public:
    enum Column { Name, Free, Start, Min, Max, Result, Uncertainty, Unit };
    static constexpr int kColumnCount = 8;

    TFitForm(Dialogs& dialogs, FitWindowPeers peers, QWidget* parent = nullptr);
    ~TFitForm() override;

    // Tools "Fit...": the rows of the current state and the ranges of the
    // regions, then the window shows. A state that cannot be fitted is told
    // and the window stays closed. A window already open is only raised.
    void Open();

    // Buttons.
    void StartClick();
    void CancelClick();
    void AcceptClick();
    void RejectClick();
    // "From regions": the ranges of the regions of interest again.
    void RegionsClick();

    bool Running() const { return worker_.joinable(); }
    // The last fit that ended (not cancelled) and is not yet accepted or
    // rejected.
    const std::optional<fit::FitResult>& LastResult() const { return result_; }

    // The window's parts, for its tests.
    QTableWidget& ParameterTable() { return *table_; }
    QLineEdit& RangesEdit() { return *ranges_; }
    QLabel& SpectraLabel() { return *spectra_; }
    QLabel& StatusLabel() { return *status_; }
    QPushButton& StartButton() { return *start_; }
    QCheckBox& GlobalSearchBox() { return *global_search_; }
    QPushButton& CancelButton() { return *cancel_button_; }
    QPushButton& AcceptButton() { return *accept_; }
    QPushButton& RejectButton() { return *reject_; }

signals:
    // A fit ended: finished, cancelled or failed.
    void FitEnded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Progress;
    struct Outcome;

    void FillTable(const std::vector<fit::ParameterRow>& rows);
    // The rows as the table holds them, over the state's rows of the same
    // names. Throws FitError naming the parameter and column of a text
    // that is not a number.
    std::vector<fit::ParameterRow> TableRows(std::vector<fit::ParameterRow> rows) const;
    void ShowSpectra(const fit::FitSessionInput& input);
    void ShowValues(const std::vector<double>& values);
    void ClearResults();
    void SetRunning(bool running);
    void RunWorker(std::size_t points, std::size_t free_parameters, const fit::FitOptions& options);
    void OnProgress(const Progress& progress);
    void OnEnded(const Outcome& outcome);
    void StopWorker();
    void ShowError(const QString& text);

    Dialogs& dialogs_;
    FitWindowPeers peers_;
    std::unique_ptr<sintrel::PhysicsData> data_;
    std::unique_ptr<fit::FitSession> session_;
    std::unique_ptr<fit::FitModel> model_;
    std::optional<fit::FitResult> result_;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    // The number of the fit last started; a rejection moves it on.
    std::uint64_t run_ = 0;

    QTableWidget* table_;
    QLineEdit* ranges_;
    QLabel* spectra_;
    QLabel* status_;
    QPushButton* start_;
    QCheckBox* global_search_;
    QPushButton* cancel_button_;
    QPushButton* accept_;
    QPushButton* reject_;
};

}  // namespace korvane
