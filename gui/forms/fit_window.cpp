#include "gui/forms/fit_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <cstdint>
#include <exception>

#include "engine/engine_stop.h"
#include "fit/fit_error.h"
#include "gui/forms/dialogs.h"
#include "gui/model/number_text.h"
#include "gui/results/exp_fields.h"

namespace korvane {
namespace {

constexpr int kWindowWidth_px = 760;
constexpr int kWindowHeight_px = 480;
constexpr int kResultDigits = 6;

QString NumberText(double value) {
    return QString::number(value, 'g', kResultDigits);
}

QTableWidgetItem* ReadOnlyItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

std::string ErrorText(const std::exception& error) {
    if (const auto* stop = dynamic_cast<const sintrel::EngineStop*>(&error)) {
        std::string text = "the simulation stopped:";
        for (const std::string& line : stop->lines()) text += " " + line;
        return text;
    }
    return error.what();
}

}  // namespace

// Told by the worker after each iteration.
struct TFitForm::Progress {
    std::uint64_t run = 0;
    int iteration = 0;
    double reduced_chi2 = 0.0;
    std::vector<double> values;
    std::vector<fit::FitCurve> curves;  // empty when they could not be simulated
};

// Told by the worker at its end.
struct TFitForm::Outcome {
    std::uint64_t run = 0;
    std::optional<fit::FitResult> result;
    std::vector<fit::FitCurve> curves;
    std::string error;
};

TFitForm::TFitForm(Dialogs& dialogs, FitWindowPeers peers, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs), peers_(std::move(peers)) {
    setObjectName("FitForm");
    setWindowTitle("Fit");
    resize(kWindowWidth_px, kWindowHeight_px);

    table_ = new QTableWidget(0, kColumnCount, this);
    table_->setObjectName("FitParameters");
    table_->setHorizontalHeaderLabels({"Parameter", "Free", "Start", "Min", "Max", "Result",
                                       QString::fromUtf8("\u00b1"), "Unit"});
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);

    spectra_ = new QLabel(this);
    spectra_->setObjectName("FitSpectra");
    spectra_->setWordWrap(true);
    ranges_ = new QLineEdit(this);
    ranges_->setObjectName("FitRanges");
    ranges_->setPlaceholderText("whole spectrum");
    ranges_->setToolTip("Fit ranges in keV: from-to, several separated by \";\"");
    auto* regions = new QPushButton("From regions", this);
    regions->setObjectName("FitFromRegions");
    connect(regions, &QPushButton::clicked, this, &TFitForm::RegionsClick);
    auto* ranges_row = new QHBoxLayout;
    ranges_row->addWidget(new QLabel("Ranges (keV):", this));
    ranges_row->addWidget(ranges_, 1);
    ranges_row->addWidget(regions);

    status_ = new QLabel(this);
    status_->setObjectName("FitStatus");
    status_->setWordWrap(true);

    const auto button = [this](const char* caption, const char* name, void (TFitForm::*click)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, click);
        return b;
    };
    start_ = button("Start", "FitStart", &TFitForm::StartClick);
    global_search_ = new QCheckBox("Global search first", this);
    global_search_->setObjectName("FitGlobalSearch");
    global_search_->setToolTip(
        "Before the local fit, a derivative-free search over each free parameter's whole range "
        "(NLopt CRS2, at most 400 simulations): for start values far from the answer");
    cancel_button_ = button("Cancel", "FitCancel", &TFitForm::CancelClick);
    accept_ = button("Accept", "FitAccept", &TFitForm::AcceptClick);
    reject_ = button("Reject", "FitReject", &TFitForm::RejectClick);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(start_);
    buttons->addWidget(cancel_button_);
    buttons->addWidget(global_search_);
    buttons->addStretch(1);
    buttons->addWidget(accept_);
    buttons->addWidget(reject_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(spectra_);
    layout->addLayout(ranges_row);
    layout->addWidget(table_, 1);
    layout->addWidget(status_);
    layout->addLayout(buttons);
    SetRunning(false);
}

TFitForm::~TFitForm() {
    StopWorker();
}

void TFitForm::Open() {
    // An open window keeps what the user typed and the fit it shows.
    if (!isVisible() && !Running()) {
        try {
            const fit::FitSessionInput input = peers_.current_state();
            session_ = std::make_unique<fit::FitSession>(input);
            ShowSpectra(input);
            FillTable(session_->DefaultRows());
            ranges_->setText(QString::fromStdString(fit::RangesText(peers_.regions())));
        } catch (const std::exception& error) {
            dialogs_.ShowError(this, QString::fromStdString("Fit: " + ErrorText(error)));
            return;
        }
        model_.reset();
        result_.reset();
        status_->setText("Free the parameters to fit, then Start.");
        SetRunning(false);
    }
    show();
    raise();
    activateWindow();
}

void TFitForm::ShowSpectra(const fit::FitSessionInput& input) {
    QStringList names;
    for (const fit::MeasuredSpectrum& spectrum : input.spectra)
        names << QString::fromStdString(spectrum.file.filename().string());
    spectra_->setText("Spectra: " + names.join(", "));
}

void TFitForm::FillTable(const std::vector<fit::ParameterRow>& rows) {
    table_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < table_->rowCount(); ++r) {
        const fit::FitParameter& p = rows[static_cast<std::size_t>(r)].parameter;
        table_->setItem(r, Name,
                        ReadOnlyItem(QString::fromStdString(fit::ParameterNameText(p.name))));
        auto* free = new QTableWidgetItem;
        free->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        free->setCheckState(p.free ? Qt::Checked : Qt::Unchecked);
        table_->setItem(r, Free, free);
        table_->setItem(r, Start, new QTableWidgetItem(NumberText(p.start)));
        table_->setItem(r, Min, new QTableWidgetItem(NumberText(p.min)));
        table_->setItem(r, Max, new QTableWidgetItem(NumberText(p.max)));
        table_->setItem(r, Result, ReadOnlyItem(""));
        table_->setItem(r, Uncertainty, ReadOnlyItem(""));
        table_->setItem(r, Unit,
                        ReadOnlyItem(QString::fromUtf8(
                            fit::ParameterUnit(p.name.kind).data(),
                            static_cast<qsizetype>(fit::ParameterUnit(p.name.kind).size()))));
    }
}

std::vector<fit::ParameterRow> TFitForm::TableRows(std::vector<fit::ParameterRow> rows) const {
    for (fit::ParameterRow& row : rows) {
        const std::string name = fit::ParameterNameText(row.parameter.name);
        for (int r = 0; r < table_->rowCount(); ++r) {
            if (table_->item(r, Name)->text().toStdString() != name) continue;
            const auto number = [&](int column, const char* caption) {
                const std::string text = table_->item(r, column)->text().trimmed().toStdString();
                if (!IsNumber(text)) {
                    throw fit::FitError("parameter \"" + name + "\": " + caption + " \"" + text +
                                        "\" is not a number");
                }
                return ParseReal(text);
            };
            row.parameter.free = table_->item(r, Free)->checkState() == Qt::Checked;
            row.parameter.start = number(Start, "Start");
            row.parameter.min = number(Min, "Min");
            row.parameter.max = number(Max, "Max");
        }
    }
    return rows;
}

void TFitForm::RegionsClick() {
    ranges_->setText(QString::fromStdString(fit::RangesText(peers_.regions())));
}

void TFitForm::StartClick() {
    if (Running()) return;
    try {
        fit::FitSessionInput input = peers_.current_state();
        input.ranges = fit::ParseRangesText(ranges_->text().toStdString());
        auto session = std::make_unique<fit::FitSession>(input);
        const std::vector<fit::ParameterRow> rows = TableRows(session->DefaultRows());
        if (!data_) {
            data_ = std::make_unique<sintrel::PhysicsData>(
                fit::ProgramDataFiles(peers_.program_folder));
        }
        auto model = session->MakeModel(*data_, rows);
        ShowSpectra(input);
        FillTable(rows);
        session_ = std::move(session);
        model_ = std::move(model);
    } catch (const std::exception& error) {
        ShowError(QString::fromStdString(ErrorText(error)));
        return;
    }
    result_.reset();
    ClearResults();
    peers_.clear_result();
    peers_.started();
    status_->setText(QString("Fitting %1 points with %2 free parameters...")
                         .arg(model_->FitCounts().size())
                         .arg(model_->FreeParameters().size()));
    fit::FitOptions options;
    if (global_search_->isChecked()) options.global_search = fit::GlobalSearch{};
    RunWorker(model_->FitCounts().size(), model_->FreeParameters().size(), options);
}

void TFitForm::RunWorker(std::size_t points, std::size_t free_parameters,
                         const fit::FitOptions& options) {
    cancel_ = false;
    SetRunning(true);
    const double degrees_of_freedom =
        points > free_parameters ? static_cast<double>(points - free_parameters) : 1.0;
    const fit::FitModel* model = model_.get();
    const std::uint64_t run = ++run_;
    // Only the worker touches the model while it runs; the window hears of
    // it through queued calls, which are dropped once the window is gone
    // and ignored once it has moved on to another run or was rejected.
    worker_ = std::thread([this, model, degrees_of_freedom, run, options] {
        auto outcome = std::make_shared<Outcome>();
        outcome->run = run;
        try {
            const fit::FitResult result = fit::RunFit(
                *model, options,
                [this, model, degrees_of_freedom, run](const fit::FitProgress& step) {
                    auto progress = std::make_shared<Progress>();
                    progress->run = run;
                    progress->iteration = step.iteration;
                    progress->reduced_chi2 = step.deviance / degrees_of_freedom;
                    progress->values = step.values;
                    try {
                        progress->curves = fit::FitCurves(*model, step.values);
                    } catch (const std::exception&) {
                        // The table and chi-square still follow; the chart
                        // keeps the curve before.
                    }
                    QMetaObject::invokeMethod(
                        this, [this, progress] { OnProgress(*progress); }, Qt::QueuedConnection);
                },
                &cancel_);
            if (!result.cancelled) {
                std::vector<double> values;
                for (const fit::ParameterResult& value : result.values)
                    values.push_back(value.value);
                outcome->curves = fit::FitCurves(*model, values);
            }
            outcome->result = result;
        } catch (const std::exception& error) {
            outcome->error = ErrorText(error);
        }
        QMetaObject::invokeMethod(
            this, [this, outcome] { OnEnded(*outcome); }, Qt::QueuedConnection);
    });
}

void TFitForm::OnProgress(const Progress& progress) {
    if (progress.run != run_ || cancel_) return;
    status_->setText(QString::fromUtf8("Iteration %1: reduced \u03c7\u00b2 = %2")
                         .arg(progress.iteration)
                         .arg(progress.reduced_chi2, 0, 'f', 4));
    ShowValues(progress.values);
    if (!progress.curves.empty()) peers_.show_progress(progress.curves);
}

void TFitForm::OnEnded(const Outcome& outcome) {
    if (outcome.run != run_) return;
    StopWorker();
    SetRunning(false);
    if (!outcome.error.empty()) {
        ClearResults();
        peers_.clear_result();
        ShowError(QString::fromStdString(outcome.error));
    } else if (outcome.result->cancelled) {
        ClearResults();
        peers_.clear_result();
        status_->setText("Cancelled: the start values are kept.");
    } else {
        const fit::FitResult& result = *outcome.result;
        result_ = result;
        for (std::size_t p = 0; p < result.values.size(); ++p) {
            const std::string name = fit::ParameterNameText(model_->Parameters()[p].name);
            for (int r = 0; r < table_->rowCount(); ++r) {
                if (table_->item(r, Name)->text().toStdString() != name) continue;
                const fit::ParameterResult& value = result.values[p];
                table_->item(r, Result)->setText(NumberText(value.value) +
                                                 (value.at_bound ? " (at bound)" : ""));
                table_->item(r, Uncertainty)
                    ->setText(std::isnan(value.uncertainty) ? QString()
                                                            : NumberText(value.uncertainty));
            }
        }
        const QString global =
            result.global_evaluations > 0
                ? QString(", %1 of them in the global search").arg(result.global_evaluations)
                : QString();
        status_->setText(QString::fromUtf8("%1 after %2 iterations: reduced \u03c7\u00b2 = %3 (%4 "
                                           "points, %5 free parameters, %6 simulations%7)")
                             .arg(result.converged ? "Converged" : "Not converged")
                             .arg(result.iterations)
                             .arg(result.reduced_chi2, 0, 'f', 4)
                             .arg(result.points)
                             .arg(result.free_parameters)
                             .arg(result.simulations)
                             .arg(global));
        peers_.show_result(outcome.curves, result.reduced_chi2);
    }
    SetRunning(false);
    emit FitEnded();
}

void TFitForm::ShowValues(const std::vector<double>& values) {
    for (std::size_t p = 0; p < values.size() && p < model_->Parameters().size(); ++p) {
        if (!model_->Parameters()[p].free) continue;
        const std::string name = fit::ParameterNameText(model_->Parameters()[p].name);
        for (int r = 0; r < table_->rowCount(); ++r) {
            if (table_->item(r, Name)->text().toStdString() != name) continue;
            table_->item(r, Result)->setText(NumberText(values[p]));
            table_->item(r, Uncertainty)->setText("");
        }
    }
}

void TFitForm::ClearResults() {
    for (int r = 0; r < table_->rowCount(); ++r) {
        table_->item(r, Result)->setText("");
        table_->item(r, Uncertainty)->setText("");
    }
}

void TFitForm::CancelClick() {
    if (!Running()) return;
    cancel_ = true;
    status_->setText("Cancelling...");
}

void TFitForm::AcceptClick() {
    if (Running() || !result_ || !model_ || !session_) return;
    std::vector<double> values;
    for (const fit::ParameterResult& value : result_->values) values.push_back(value.value);
    try {
        peers_.accept(*model_, values, session_->Settings());
    } catch (const std::exception& error) {
        ShowError(QString::fromStdString(ErrorText(error)));
        return;
    }
    result_.reset();
    model_.reset();
    status_->setText("Accepted.");
    SetRunning(false);
    hide();
}

void TFitForm::RejectClick() {
    StopWorker();
    ++run_;  // what the stopped run still tells is not shown
    if (model_) peers_.clear_result();
    model_.reset();
    result_.reset();
    ClearResults();
    SetRunning(false);
    hide();
}

void TFitForm::closeEvent(QCloseEvent* event) {
    RejectClick();
    event->accept();
}

void TFitForm::StopWorker() {
    if (!worker_.joinable()) return;
    cancel_ = true;
    worker_.join();
}

void TFitForm::SetRunning(bool running) {
    start_->setEnabled(!running);
    cancel_button_->setEnabled(running);
    accept_->setEnabled(!running && result_.has_value());
    table_->setEnabled(!running);
    ranges_->setEnabled(!running);
    global_search_->setEnabled(!running);
}

void TFitForm::ShowError(const QString& text) {
    status_->setText("Fit: " + text);
    dialogs_.ShowError(this, "Fit: " + text);
}

}  // namespace korvane
