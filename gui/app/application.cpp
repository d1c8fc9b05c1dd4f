#include "gui/app/application.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <string_view>
#include <system_error>

#include "fit/fit_error.h"
#include "gui/app/program_start.h"
#include "gui/forms/About.h"
#include "gui/forms/Debugmessage.h"
#include "gui/forms/Density.h"
#include "gui/forms/Graph.h"
#include "gui/forms/Main.h"
#include "gui/forms/Ndose.h"
#include "gui/forms/Perio.h"
#include "gui/forms/Readexpdata.h"
#include "gui/forms/Setexpdata.h"
#include "gui/forms/Setscale.h"
#include "gui/forms/Simmessage.h"
#include "gui/forms/Summation.h"
#include "gui/forms/Target.h"
#include "gui/forms/cross_sections_window.h"
#include "gui/forms/edit_history.h"
#include "gui/forms/fit_window.h"
#include "gui/forms/graph_export.h"
#include "gui/forms/graph_fit_overlay.h"
#include "gui/forms/graph_measured.h"
#include "gui/forms/graph_regions.h"
#include "gui/forms/simulation_controller.h"
#include "gui/model/exp_file_settings.h"
#include "gui/model/number_text.h"
#include "gui/model/result_folders.h"
#include "gui/model/settings_file.h"
#include "gui/results/yield_scale.h"

namespace korvane {

namespace {

// A first argument matching this names a settings file, never a measured
// spectrum.
constexpr std::string_view kSettingsFileMask = "*.mei";

}  // namespace

// Each object is made after everything it works with, and is given it when
// it is made; the links that run both ways between the main window and the
// windows made after it are made last, in ConnectWindows.
KorvaneApplication::KorvaneApplication(const StartUpContext& context, Dialogs& dialogs)
    : session_(context.program_file.parent_path(), main_model_.Changes()),
      placements_(session_.Placements(), session_.ReadDefaultSettings(), PrimaryScreenSize()) {
    main_model_.RegisterSettings(session_.Sections());
    StartProgram(context, main_model_, session_, dialogs);

    scale_form_ = std::make_unique<TScaleForm>();
    placements_.Track(*scale_form_, "ScaleForm");
    scale_form_->RegisterSettings(session_.Sections());
    // The scale keys come from the settings file named on the command line,
    // else from the default file.
    if (const auto settings = ReadSettingsFile(session_.IniFileName()))
        scale_form_->ReadSettings(*settings);
    set_exp_data_dlg_ = std::make_unique<TSetExpDataDlg>();
    placements_.Track(*set_exp_data_dlg_, "SetExpDataDlg");
    set_exp_data_dlg_->FormCreate(session_.ProgramFolder());
    set_exp_data_dlg_->RegisterSettings(session_.Sections());

    // The density list is written into every settings file, but read only
    // from the default one, here.
    density_form_ = std::make_unique<TDensityForm>(density_list_);
    placements_.Track(*density_form_, "DensityForm");
    density_form_->FormCreate(session_.DefaultFile());
    density_list_.RegisterSettings(session_.Sections());

    periodic_table_ = std::make_unique<TPeriodicTable>();
    placements_.Track(*periodic_table_, "PeriodicTable");

    // The target comes from the settings file the program started with, and
    // from every file loaded later (its keys are read after the main
    // window's).
    target_model_.RegisterSettings(session_.Sections());
    target_model_.ReadTargetData(session_.IniFileName());
    CreateCrossSectionsWindow(dialogs);
    ConnectTargetToMainWindow(main_model_, target_model_, density_list_);

    // This copy's result folder, named in the program's title.
    run_folder_ = RunFolder::Create(context.temporary_folder, CurrentLocalTime());

    // The results window and its controllers, each given what it works
    // with when it is made.
    debug_message_form_ = std::make_unique<TDebugMessageForm>();
    TDebugMessageForm* debug_messages = debug_message_form_.get();
    form_graph_ = std::make_unique<TFormGraph>(
        main_model_.Parameters(), *scale_form_, dialogs,
        GraphViewSetup{.result_folder = run_folder_->Path(),
                       .depth_files = [debug_messages](const std::filesystem::path& path) {
                           debug_messages->Append(QString::fromStdString(path.string()));
                       }});
    form_graph_->RegisterSettings(session_.Sections());
    placements_.Track(*form_graph_, "FormGraph");
    form_sim_msg_ = std::make_unique<TFormSimMsg>();
    placements_.Track(*form_sim_msg_, "FormSimMsg");
    CreateSimulation(dialogs);

    form_target_ = std::make_unique<TFormTarget>(
        target_model_, session_, dialogs, [this] { return PickElement(); }, context.program_file,
        TargetFormPeers{.message_window = *form_sim_msg_,
                        .density_window = *density_form_,
                        .simulation = *simulation_,
                        .cross_sections = cross_sections_,
                        .describe_r33 = DescribeR33File});
    placements_.Track(*form_target_, "FormTarget");
    about_box_ = std::make_unique<TAboutBox>();
    main_form_ = std::make_unique<TMainForm>(main_model_, session_, placements_, dialogs, context,
                                             MainFormPeers{.target_window = *form_target_,
                                                           .about_box = *about_box_,
                                                           .debug_messages = *debug_message_form_,
                                                           .messages = *form_sim_msg_,
                                                           .run_folder = *run_folder_});

    CreateMergeWindows(dialogs);
    measured_spectra_ =
        std::make_unique<GraphMeasuredSpectra>(*form_graph_, main_model_.Parameters(), dialogs,
                                               *set_exp_data_dlg_, read_exp_data_form_.get());
    RegisterExpFileSettings(session_.Sections(),
                            [this] { return measured_spectra_->SavedExpFiles(); });
    LoadStartUpSpectra(context);
    summation_ = std::make_unique<TSummation>(result_regions_, [this] {
        return SummationContext{.active_tab = form_graph_->ActiveTab(),
                                .view = form_graph_->CurrentView()};
    });
    placements_.Track(*summation_, "Summation");
    graph_regions_ = std::make_unique<GraphRegions>(*form_graph_, result_regions_, *summation_);
    graph_export_ = std::make_unique<GraphExport>(*form_graph_, main_model_.Parameters(), dialogs,
                                                  measured_spectra_->ExperimentalSlots(),
                                                  [this] { return session_.IniFileName(); });
    edit_history_ = std::make_unique<EditHistory>(main_model_, target_model_,
                                                  [this] { main_form_->ShowModelParameters(); });
    CreateFitWindow(dialogs, session_.ProgramFolder());
    ConnectWindows();
}

// The main window reaches the windows made after it through its signals, and
// they reach it back; the program adds its own entries to the windows' menus.
void KorvaneApplication::ConnectWindows() {
    TMainForm* main_form = main_form_.get();
    QObject::connect(main_form, &TMainForm::ExperimentalDataUpdateRequested,
                     measured_spectra_.get(), &GraphMeasuredSpectra::RereadExpData);
    QObject::connect(main_form, &TMainForm::SettingsFileLoaded, measured_spectra_.get(),
                     [this](const std::filesystem::path& settings_file) {
                         // What the last sample brought goes.
                         summation_->DeleteAllRegions();
                         fit_overlay_->Clear();
                         measured_spectra_->ReplaceExpFromSettings(settings_file);
                         edit_history_->Forget();
                     });

    // A change of the isotopes' cross sections shows in the target window's
    // Correction tab and in the Cross Sections window.
    cross_sections_.SetChangeListener([this] {
        form_target_->ShowCrossSections();
        cross_sections_form_->ShowChoices();
    });
    if (auto* menu_entry = main_form->findChild<QAction*>("CrossSections1")) {
        QObject::connect(menu_entry, &QAction::triggered, cross_sections_form_.get(),
                         [this] { cross_sections_form_->Open(); });
    }
    AddUndoRedoMenu(*main_form, edit_history_->Stack());
    AddUndoRedoMenu(*form_target_, edit_history_->Stack());

    // Exit ends the program: every window closes with the main window.
    QObject::connect(main_form, &TMainForm::Closed, main_form, [this] {
        for (QWidget* window : Windows()) {
            if (window != main_form_.get()) window->close();
        }
        QCoreApplication::quit();
    });
}

KorvaneApplication::~KorvaneApplication() = default;

// Several files chosen at once in the results window's "Load" are listed in
// the merge window; its dose dialog sets the main window's dose.
void KorvaneApplication::CreateMergeWindows(Dialogs& dialogs) {
    n_dose_ = std::make_unique<TNDose>(dialogs, [this](const QString& dose) { SetMainDose(dose); });
    read_exp_data_form_ = std::make_unique<TReadExpDataForm>(dialogs, *n_dose_);
    placements_.Track(*read_exp_data_form_, "ReadExpDataForm");
}

void KorvaneApplication::SetMainDose(const QString& dose) {
    main_model_.SetText(MainEdit::TotalCurrent, dose.toStdString());
    main_form_->Controls().Edit(MainEdit::TotalCurrent)->setText(dose);
}

void KorvaneApplication::LoadStartUpSpectra(const StartUpContext& context) {
    if (const auto settings_file = SettingsFileArgument(context.arguments, context.start_folder)) {
        measured_spectra_->LoadExpFromSettings(*settings_file);
        return;
    }
    if (context.arguments.empty() || MatchesMask(kSettingsFileMask, context.arguments.front()))
        return;
    // Any other first argument is a measured spectrum, read with the
    // calibration of the default settings file the main window holds.
    const std::filesystem::path data_file =
        (context.start_folder / std::filesystem::path(context.arguments.front()))
            .lexically_normal();
    measured_spectra_->LoadExpFiles({data_file});
    form_graph_->PageResults().setCurrentIndex(TFormGraph::EnergySpectra);
    show_results_at_start_ = true;
}

void KorvaneApplication::CreateFitWindow(Dialogs& dialogs,
                                         const std::filesystem::path& program_folder) {
    fit_overlay_ = std::make_unique<GraphFitOverlay>(form_graph_->Chart(TFormGraph::EnergySpectra));
    // The fit curve is scaled as the simulated spectra are; a scale that is
    // no number leaves it unscaled (the results window tells about it).
    const auto scale = [this] {
        try {
            return form_graph_->ScaleInForce();
        } catch (const ValueError&) {
            return YieldScale{};
        }
    };
    fit_form_ = std::make_unique<TFitForm>(
        dialogs,
        FitWindowPeers{
            .program_folder = program_folder,
            .current_state =
                [this] {
                    return fit::FitSessionInput{.parameters = main_model_.Parameters(),
                                                .settings_text = session_.Sections().ComposeText(),
                                                .spectra = fit::MeasuredSpectraOfSlots(
                                                    measured_spectra_->ExperimentalSlots()),
                                                .ranges = {}};
                },
            .regions = [this] { return fit::RangesOfRegions(result_regions_); },
            .show_progress =
                [this, scale](const std::vector<fit::FitCurve>& curves) {
                    fit_overlay_->ShowCurves(curves, scale());
                },
            .show_result =
                [this, scale](const std::vector<fit::FitCurve>& curves, double reduced_chi2) {
                    fit_overlay_->ShowResult(curves, scale(), reduced_chi2);
                },
            .clear_result = [this] { fit_overlay_->Clear(); },
            .started =
                [this] {
                    fit_start_state_ = EditState{main_model_.Parameters(), target_model_.Tables()};
                },
            .accept =
                [this](const fit::FitModel& model, std::span<const double> values,
                       const SettingsDocument& settings) {
                    if (fit_start_state_ !=
                        EditState{main_model_.Parameters(), target_model_.Tables()}) {
                        throw fit::FitError(
                            "the main or target window changed while the fit ran; start it "
                            "again to fit the values as they are now");
                    }
                    const fit::FittedWindows fitted = fit::FittedWindowsState(
                        model, values, settings, main_model_.Parameters(), target_model_.Tables());
                    edit_history_->ApplyAsStep(EditState{fitted.parameters, fitted.tables});
                }});
    QObject::connect(&form_graph_->MenuAction(GraphMenu::Fit), &QAction::triggered, fit_form_.get(),
                     [this] { fit_form_->Open(); });
}

// The isotopes' R33 tables are written into every settings file and read
// from the start-up file and every file loaded; the target window's
// Correction tab shows them. The main window's menu entry opens the window.
void KorvaneApplication::CreateCrossSectionsWindow(Dialogs& dialogs) {
    cross_sections_.RegisterSettings(session_.Sections());
    if (const auto settings = ReadSettingsFile(session_.IniFileName())) {
        std::error_code error;
        const std::filesystem::path file = std::filesystem::absolute(session_.IniFileName(), error);
        cross_sections_.ApplySettings(
            *settings, (error ? session_.IniFileName() : file).lexically_normal().parent_path());
    }
    cross_sections_form_ = std::make_unique<TCrossSectionsForm>(
        cross_sections_, dialogs,
        CrossSectionsWindowPeers{
            .target_isotopes = [this] { return TargetIsotopes(target_model_.Tables()); },
            .start_folder = [this] { return session_.DialogFolder(); }});
    cross_sections_.SetModifiedListener([this] { main_model_.MarkModified(); });
}

// The run writes its progress marks into the debug window, its messages into
// the message window, and hands its results to the results window.
void KorvaneApplication::CreateSimulation(Dialogs& dialogs) {
    TDebugMessageForm* debug_messages = debug_message_form_.get();
    simulation_ = std::make_unique<SimulationController>(
        RunSetup{.settings = session_,
                 .run_folder = *run_folder_,
                 .parameters = main_model_.Parameters(),
                 .target = target_model_,
                 .cross_sections = &cross_sections_},
        SimulationPeers{.messages = *form_sim_msg_,
                        .progress =
                            [debug_messages](std::string_view mark) {
                                debug_messages->Append(QString::fromUtf8(
                                    mark.data(), static_cast<qsizetype>(mark.size())));
                            },
                        .show_results =
                            [this](const std::vector<std::string>& names,
                                   const std::filesystem::path& result_folder) {
                                form_graph_->ShowRunResults(names, result_folder);
                            }},
        dialogs);
}

std::optional<std::string> KorvaneApplication::PickElement() {
    const std::optional<PeriodicPick> pick = periodic_table_->Pick();
    if (!pick) return std::nullopt;
    return pick->symbol;
}

void KorvaneApplication::Show() {
    main_form_->show();
    if (placements_.HadDefaultFile()) {
        form_target_->show();
        form_sim_msg_->show();
    }
    if (show_results_at_start_ || placements_.HadDefaultFile()) form_graph_->show();
}

std::vector<QWidget*> KorvaneApplication::Windows() const {
    return {main_form_.get(),          scale_form_.get(),     set_exp_data_dlg_.get(),
            density_form_.get(),       periodic_table_.get(), form_target_.get(),
            form_graph_.get(),         about_box_.get(),      read_exp_data_form_.get(),
            summation_.get(),          n_dose_.get(),         form_sim_msg_.get(),
            debug_message_form_.get(), fit_form_.get(),       cross_sections_form_.get()};
}

}  // namespace korvane
