#include "gui/forms/Graph.h"

#include <qcustomplot.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <utility>

#include "gui/forms/Setscale.h"
#include "gui/forms/dialogs.h"
#include "gui/forms/radio_group.h"
#include "gui/model/number_text.h"
#include "gui/model/settings_document.h"
#include "gui/model/settings_sections.h"
#include "gui/model/settings_text_writer.h"
#include "gui/results/axis_rules.h"
#include "gui/results/mouse_readout.h"
#include "gui/results/series_styles.h"
#include "gui/results/smoothing.h"

namespace korvane {

namespace {

constexpr int kBoxLeftPx = 6;
constexpr int kElementBoxTopPx = 88;
constexpr int kExpBoxTopPx = 232;
constexpr int kBoxStepPx = 16;
constexpr int kCheckPanelWidthPx = 110;
constexpr int kCheckPanelHeightPx = kExpBoxTopPx + TFormGraph::kSlotCount * kBoxStepPx + 8;

constexpr double kCompositionMin = -0.01;  // atomic fraction
constexpr double kCompositionMax = 1.05;
constexpr double kCompositionStep = 0.1;
// "PointerSize" starts on its item "2", the experimental points' first size.
constexpr int kDefaultPointerItem = kExperimentalPointSize - 1;
// The results window's keys in the settings file are padded to this width.
constexpr std::size_t kGraphKeyWidth = 18;
// Starts marking a region of interest, as "Sum" does.
const QKeyCombination kSumKey(Qt::CTRL | Qt::Key_M);

QColor ToColour(Rgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

bool IsEnergyTab(int tab) {
    return tab == TFormGraph::EnergySpectra || tab == TFormGraph::EnergySpectra2;
}

QCheckBox* NewBox(QWidget* panel, const QString& object_name, const QString& caption, int top_px) {
    auto* box = new QCheckBox(caption, panel);
    box->setObjectName(object_name);
    box->move(kBoxLeftPx, top_px);
    box->resize(kCheckPanelWidthPx - kBoxLeftPx, kBoxStepPx);
    return box;
}

}  // namespace

TFormGraph::TFormGraph(const MainParameters& parameters, TScaleForm& scale_form, Dialogs& dialogs,
                       GraphViewSetup setup, QWidget* parent)
    : QMainWindow(parent),
      parameters_(parameters),
      scale_form_(scale_form),
      dialogs_(dialogs),
      depth_files_(std::move(setup.depth_files)),
      result_folder_(std::move(setup.result_folder)) {
    setObjectName("FormGraph");
    setWindowTitle("Graph");
    // Files dropped onto the window are measured spectra (graph_measured.h).
    setAcceptDrops(true);
    BuildMenus();

    PageResults_ = new QTabWidget;
    PageResults_->setObjectName("PageResults");
    PageResults_->addTab(BuildTab(EnergySpectra, "Energy Spectra", "Energy (keV)", "Yield"),
                         "Energy Spectra");
    PageResults_->addTab(BuildTab(EnergySpectra2, "Energy Spectra", "Energy (keV)", "Yield"),
                         "Energy Spectra (Detail)");
    PageResults_->addTab(BuildTab(DepthComposition, "Composition", "Depth (A)", "Composition"),
                         "Composition (A)");
    PageResults_->addTab(BuildTab(DepthE15, "Composition", "Depth (1E15 atoms/cm2)", "Composition"),
                         "Composition(atoms/cm2)");
    PageResults_->setCurrentIndex(EnergySpectra);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(PageResults_, 1);
    layout->addWidget(BuildBottomPanel());
    setCentralWidget(central);
    resize(900, 700);
}

TFormGraph::~TFormGraph() = default;

void TFormGraph::BuildMenus() {
    const auto add_action = [this](QMenu* menu, const char* caption, const char* object_name,
                                   GraphMenu entry) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(object_name);
        menu_actions_[static_cast<std::size_t>(entry)] = action;
    };
    auto* file_menu = menuBar()->addMenu("File");
    add_action(file_menu, "Load", "Load1", GraphMenu::Load);
    add_action(file_menu, "Save Chart As...", "SaveAs1", GraphMenu::SaveChartAs);
    add_action(file_menu, "Save All to Dir", "Save1", GraphMenu::SaveAll);
    file_menu->addSeparator();
    add_action(file_menu, "Print", "Print1", GraphMenu::Print);
    add_action(menuBar()->addMenu("Edit"), "Copy", "Copy1", GraphMenu::Copy);
    auto* tools_menu = menuBar()->addMenu("Tools");
    add_action(tools_menu, "Setting Exp. Data", "SettingExpData1", GraphMenu::SettingExpData);
    auto* set_scale = tools_menu->addAction("Set Scale");
    set_scale->setObjectName("SetScaleMenu");
    connect(set_scale, &QAction::triggered, this, [this] { SetScaleMenuClick(); });
    add_action(tools_menu, "Show Summation", "ShowSummation1", GraphMenu::ShowSummation);
    add_action(tools_menu, "Fit...", "Fit1", GraphMenu::Fit);
}

QWidget* TFormGraph::BuildTab(int tab, const QString& title, const QString& bottom_title,
                              const QString& left_title) {
    static const std::array<const char*, kTabCount> kTabNames = {"EnergySpectra", "EnergySpectra2",
                                                                 "DepthComposition", "DepthE15"};
    static const std::array<const char*, kTabCount> kChartNames = {"ChartEng", "ChartEng2",
                                                                   "ChartComp", "ChartComp2"};
    static const std::array<const char*, kTabCount> kPanelNames = {"PanelEngChk", "PanelEngChk2",
                                                                   "PanelDepChk", "PanelDepChk2"};
    auto* page = new QWidget;
    page->setObjectName(kTabNames[tab]);

    auto* chart = new QCustomPlot(page);
    chart->setObjectName(kChartNames[tab]);
    chart->setBackground(Qt::white);
    chart->plotLayout()->insertRow(0);
    chart->plotLayout()->addElement(0, 0, new QCPTextElement(chart, title));
    chart->xAxis->setLabel(bottom_title);
    chart->yAxis->setLabel(left_title);
    chart->legend->setVisible(true);
    chart->setSelectionRectMode(QCP::srmZoom);
    // Connected after the chart's own zoom, so the handler sees the new limits.
    connect(chart->selectionRect(), &QCPSelectionRect::accepted, this,
            [this, tab](const QRect&, QMouseEvent*) { ChartZoomEnded(tab); });
    if (tab != DepthComposition) {
        // Regions of interest: pop-up "Sum", then a drag marks the region.
        chart->setMouseTracking(true);
        chart->setContextMenuPolicy(Qt::CustomContextMenu);
        auto* popup = new QMenu(chart);
        QAction* sum = popup->addAction("Sum");
        sum->setObjectName(QString("Sum1_%1").arg(tab));
        connect(sum, &QAction::triggered, this, &TFormGraph::SumRequested);
        connect(chart, &QWidget::customContextMenuRequested, popup,
                [chart, popup](const QPoint& at) { popup->popup(chart->mapToGlobal(at)); });
        // Told before the chart's own handling, so that marking a region can
        // keep the press from starting a zoom.
        connect(chart, &QCustomPlot::mousePress, this, [this, tab](QMouseEvent* event) {
            if (event->button() == Qt::LeftButton) emit ChartPressed(tab, event->position());
        });
        connect(chart, &QCustomPlot::mouseRelease, this, [this, tab](QMouseEvent* event) {
            if (event->button() == Qt::LeftButton) emit ChartReleased(tab, event->position());
        });
    }
    if (IsEnergyTab(tab)) {
        connect(chart, &QCustomPlot::mouseMove, this,
                [this, tab](QMouseEvent* event) { ChartEngMouseMove(tab, event->position()); });
    } else {
        if (tab == DepthE15) {
            connect(chart, &QCustomPlot::mouseMove, this, [this, tab](QMouseEvent* event) {
                emit ChartMouseMoved(tab, event->position());
            });
        }
        auto ticker = QSharedPointer<QCPAxisTickerFixed>::create();
        ticker->setTickStep(kCompositionStep);
        chart->yAxis->setTicker(ticker);
        chart->yAxis->setRange(kCompositionMin, kCompositionMax);
    }
    charts_[tab] = chart;

    auto* panel = new QWidget(page);
    panel->setObjectName(kPanelNames[tab]);
    panel->setFixedSize(kCheckPanelWidthPx, kCheckPanelHeightPx);
    panels_[tab] = panel;

    for (int slot = 0; slot < kSlotCount; ++slot) {
        auto* box = NewBox(panel, QString("CB_Element%1_%2").arg(tab).arg(slot), "",
                           kElementBoxTopPx + kBoxStepPx * slot);
        box->hide();
        connect(box, &QCheckBox::clicked, this, [this] { RefreshSeries(); });
        element_boxes_[tab][slot] = box;
        element_series_[tab][slot] =
            std::make_unique<GraphSlotSeries>(*chart, ToColour(kElementLineColours[slot]), 1);
    }

    if (IsEnergyTab(tab)) {
        const QString suffix = tab == EnergySpectra ? "" : "2";
        log_boxes_[tab] = NewBox(panel, "CB_log" + suffix, "Log", 8);
        connect(log_boxes_[tab], &QCheckBox::clicked, this,
                [this, tab] { tab == EnergySpectra ? CB_logClick() : CB_log2Click(); });
        total_boxes_[tab] = NewBox(panel, "CB_TotalMEIS" + suffix, "Total", 40);
        pileup_boxes_[tab] = NewBox(panel, "CB_TotalMEIS" + suffix + "pileup", "pileup", 56);
        for (QCheckBox* box : {total_boxes_[tab], pileup_boxes_[tab]}) {
            box->hide();
            connect(box, &QCheckBox::clicked, this, [this] { RefreshSeries(); });
        }
        total_series_[tab] =
            std::make_unique<GraphSlotSeries>(*chart, ToColour(kTotalColour), kTotalPenWidth);
        total_series_[tab]->SetTitle(QString::fromUtf8(kTotalSeriesTitle.data(),
                                                       static_cast<int>(kTotalSeriesTitle.size())));
        pileup_series_[tab] =
            std::make_unique<GraphSlotSeries>(*chart, ToColour(kPileupColour), kPileupPenWidth);
        pileup_series_[tab]->SetTitle(QString::fromUtf8(
            kPileupSeriesTitle.data(), static_cast<int>(kPileupSeriesTitle.size())));
        total_series_[tab]->SetVisible(false);
        pileup_series_[tab]->SetVisible(false);
        for (int slot = 0; slot < kSlotCount; ++slot) {
            auto* box = NewBox(panel, QString("CB_Exp%1_%2").arg(tab).arg(slot), "",
                               kExpBoxTopPx + kBoxStepPx * slot);
            box->hide();
            connect(box, &QCheckBox::clicked, this, [this] { RefreshSeries(); });
            exp_boxes_[tab][slot] = box;
            exp_series_[tab][slot] = std::make_unique<GraphSlotSeries>(
                *chart, ToColour(kExperimentalPointColours[slot]), 1);
            exp_series_[tab][slot]->SetPointStyle(kExperimentalPointSize);
            exp_series_[tab][slot]->SetVisible(false);
        }
    }
    for (auto& series : element_series_[tab]) series->SetVisible(false);

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(chart, 1);
    layout->addWidget(panel, 0, Qt::AlignTop);
    return page;
}

QWidget* TFormGraph::BuildBottomPanel() {
    auto* panel = new QWidget;
    panel->setObjectName("Panel2");

    Energy_ = new QLabel(panel);
    Mass_ = new QLabel(panel);
    Yield_ = new QLabel(panel);
    Elem_ = new QLabel(panel);
    PesudoSigma_ = new QLabel(panel);
    Energy_->setObjectName("Energy");
    Mass_->setObjectName("Mass");
    Yield_->setObjectName("Yield");
    Elem_->setObjectName("Elem");
    PesudoSigma_->setObjectName("PesudoSigma");

    auto* first_line = new QHBoxLayout;
    first_line->addWidget(new QLabel("Energy =", panel));
    first_line->addWidget(Energy_);
    first_line->addWidget(new QLabel(", Mass =", panel));
    first_line->addWidget(Mass_);
    first_line->addWidget(new QLabel(", Yield =", panel));
    first_line->addWidget(Yield_);
    first_line->addStretch();
    auto* second_line = new QHBoxLayout;
    second_line->addWidget(new QLabel("Elem =", panel));
    second_line->addWidget(Elem_);
    second_line->addStretch();
    auto* third_line = new QHBoxLayout;
    auto add_symbol = [&](const QString& text, const QString& hint) {
        auto* label = new QLabel(text, panel);
        if (!hint.isEmpty()) label->setToolTip(hint);
        third_line->addWidget(label);
    };
    add_symbol("Q", "Dose (uC)");
    add_symbol(QString::fromUtf8("d\u03c3/d\u03a9"), "");
    add_symbol(QString::fromUtf8("\u0394\u03a9"), "Solid Angle");
    add_symbol("F", "Ion Fraction");
    add_symbol(QString::fromUtf8("\u03b7"), "Detection Efficiency");
    add_symbol(QString::fromUtf8("/cos(\u03b81) ="), "");
    third_line->addWidget(PesudoSigma_);
    third_line->addWidget(new QLabel("/(1E15/cm2)", panel));
    third_line->addStretch();

    auto* undo = new QPushButton("Undo Zoom", panel);
    undo->setObjectName("UndoZoomBtn");
    connect(undo, &QPushButton::clicked, this, [this] { UndoZoomBtnClick(); });
    auto* reset = new QPushButton("Reset Zoom", panel);
    reset->setObjectName("ZoomResetBtn");
    connect(reset, &QPushButton::clicked, this, [this] { ZoomResetBtnClick(); });
    // "Sum" of the charts' pop-up menu, also as a button and a key.
    auto* sum = new QPushButton("Sum", panel);
    sum->setObjectName("SumBtn");
    sum->setShortcut(kSumKey);
    sum->setToolTip("Mark a region of interest on the chart and sum it (" +
                    QKeySequence(kSumKey).toString(QKeySequence::NativeText) + ")");
    connect(sum, &QPushButton::clicked, this, &TFormGraph::SumRequested);

    PointerSize_ = new RadioGroup("PointerSize", "PointerSize", {"1", "2", "3", "4"},
                                  RadioGroup::Direction::Horizontal, panel);
    PointerSize_->SetItemIndex(kDefaultPointerItem);
    connect(PointerSize_, &RadioGroup::ItemChosen, this, [this](int) { PointerSizeClick(); });

    Smoothing_ = new QScrollBar(Qt::Horizontal, panel);
    Smoothing_->setObjectName("Smoothing");
    Smoothing_->setRange(0, kMaxSmoothingHalfWidth);
    connect(Smoothing_, &QScrollBar::valueChanged, this, &TFormGraph::MeasuredRedrawNeeded);

    auto* read_out = new QVBoxLayout;
    read_out->addLayout(first_line);
    read_out->addLayout(second_line);
    read_out->addLayout(third_line);
    auto* controls = new QHBoxLayout;
    controls->addWidget(undo);
    controls->addWidget(reset);
    controls->addWidget(sum);
    controls->addWidget(PointerSize_);
    controls->addWidget(new QLabel("Smoothing", panel));
    controls->addWidget(Smoothing_, 1);
    auto* layout = new QVBoxLayout(panel);
    layout->addLayout(read_out);
    layout->addLayout(controls);
    return panel;
}

void TFormGraph::WithValueMessages(const std::function<void()>& action) {
    try {
        action();
    } catch (const ValueError& error) {
        dialogs_.ShowError(this, QString::fromStdString(error.what()));
    }
}

int TFormGraph::CountShownExpBoxes() const {
    return static_cast<int>(std::count_if(exp_boxes_[EnergySpectra].begin(),
                                          exp_boxes_[EnergySpectra].end(),
                                          [](const QCheckBox* box) { return !box->isHidden(); }));
}

void TFormGraph::TakeCheckBoxStates() {
    for (int tab = 0; tab < kTabCount; ++tab) {
        for (int slot = 0; slot < kSlotCount; ++slot)
            slots_.elements[slot].boxes[tab].checked = element_boxes_[tab][slot]->isChecked();
    }
    for (int tab = 0; tab < static_cast<int>(kEnergyTabCount); ++tab) {
        slots_.total[tab].checked = total_boxes_[tab]->isChecked();
        slots_.pileup[tab].checked = pileup_boxes_[tab]->isChecked();
    }
}

void TFormGraph::ShowCheckBoxStates() {
    const auto show = [](QCheckBox& box, const CheckBoxState& state) {
        box.setChecked(state.checked);
        box.setVisible(state.visible);
    };
    for (int tab = 0; tab < kTabCount; ++tab) {
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const ElementSlot& element = slots_.elements[slot];
            element_boxes_[tab][slot]->setText(QString::fromStdString(element.name));
            show(*element_boxes_[tab][slot], element.boxes[tab]);
        }
    }
    for (int tab = 0; tab < static_cast<int>(kEnergyTabCount); ++tab) {
        show(*total_boxes_[tab], slots_.total[tab]);
        show(*pileup_boxes_[tab], slots_.pileup[tab]);
    }
}

void TFormGraph::ClearDrawnSimulatedSeries() {
    for (auto& row : element_series_)
        for (auto& series : row) series->Clear();
    for (int tab = 0; tab < static_cast<int>(kEnergyTabCount); ++tab) {
        total_series_[tab]->Clear();
        pileup_series_[tab]->Clear();
    }
}

void TFormGraph::DrawSimulatedSeries() {
    // A series is drawn once after it was read; the logic reads it once per run.
    const auto draw = [](GraphSlotSeries& drawn, const Series& loaded, bool shown) {
        if (drawn.IsEmpty() && !loaded.Empty()) drawn.SetPoints(loaded);
        drawn.SetVisible(shown);
    };
    for (int tab = 0; tab < kTabCount; ++tab) {
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const ElementSlot& element = slots_.elements[slot];
            GraphSlotSeries& drawn = *element_series_[tab][slot];
            const CheckBoxState& box = element.boxes[tab];
            if (box.checked) drawn.SetTitle(QString::fromStdString(SeriesTitle(element.name)));
            if (!IsEnergyTab(tab)) drawn.SetPenWidth(kDepthProfilePenWidth);
            draw(drawn, series_.element[slot][tab], box.visible && box.checked);
        }
        if (IsEnergyTab(tab)) {
            draw(*total_series_[tab], series_.total[tab], slots_.total[tab].checked);
            draw(*pileup_series_[tab], series_.pileup[tab], slots_.pileup[tab].checked);
            // A freed slot's box is hidden but may still be checked: its
            // series stays hidden and out of the legend.
            for (int slot = 0; slot < kSlotCount; ++slot)
                exp_series_[tab][slot]->SetVisible(exp_boxes_[tab][slot]->isChecked() &&
                                                   !exp_boxes_[tab][slot]->isHidden());
        } else {
            FitUnsetCompositionAxes(tab);
        }
        charts_[tab]->replot();
    }
}

void TFormGraph::FitUnsetCompositionAxes(int tab) {
    // Until the program has given the depth axis a range, it counts as unset
    // (equal minimum and maximum).
    const AxisLimits current = axes_set_[tab] ? Limits(tab) : AxisLimits{};
    if (const std::optional<AxisLimits> limits = CompositionAxesWhenUnset(current, AllSeries(tab)))
        SetLimits(tab, *limits);
}

YieldScale TFormGraph::ScaleInForce() const {
    return scale_form_.Scale();
}

void TFormGraph::ShowRunResults(const std::vector<std::string>& names,
                                const std::filesystem::path& result_folder) {
    WithValueMessages([&] {
        const int active_tab = PageResults_->currentIndex();
        TakeCheckBoxStates();
        const RunResultsInput input{
            .names = names,
            .folder = result_folder,
            .pileup = parameters_.pileup,
            .scale = ScaleInForce(),
            .shown_experimental_boxes = static_cast<std::size_t>(CountShownExpBoxes())};
        result_folder_ = result_folder;
        const ShowRunOutcome outcome =
            korvane::ShowRunResults(slots_, series_, input, depth_files_);
        ClearDrawnSimulatedSeries();
        ShowCheckBoxStates();
        DrawSimulatedSeries();
        // A run may cover other energies and depths than the last one: every
        // chart shows the whole of it, except where the user has zoomed since
        // the last run.
        for (int tab = 0; tab < kTabCount; ++tab) {
            if (!zoomed_since_run_[tab]) ResetZoom(tab);
        }
        zoomed_since_run_ = {};
        PageResults_->setCurrentIndex(outcome.keep_view ? active_tab : EnergySpectra2);
    });
    show();
}

void TFormGraph::ClearSimulatedSeries() {
    TakeCheckBoxStates();
    korvane::ClearSimulatedSeries(series_, slots_, parameters_.pileup);
    ClearDrawnSimulatedSeries();
    ShowCheckBoxStates();
    DrawSimulatedSeries();
}

void TFormGraph::RefreshSeries() {
    WithValueMessages([this] {
        TakeCheckBoxStates();
        korvane::RefreshSeries(series_, slots_, result_folder_, ScaleInForce(), depth_files_);
        DrawSimulatedSeries();
    });
}

void TFormGraph::LoadEnergySeries() {
    WithValueMessages([this] {
        TakeCheckBoxStates();
        korvane::LoadEnergySeries(series_, slots_, result_folder_, ScaleInForce());
        DrawSimulatedSeries();
    });
}

void TFormGraph::LoadDetailSeries() {
    WithValueMessages([this] {
        TakeCheckBoxStates();
        korvane::LoadDetailSeries(series_, slots_, result_folder_, ScaleInForce());
        DrawSimulatedSeries();
    });
}

void TFormGraph::LoadCompositionSeries() {
    TakeCheckBoxStates();
    korvane::LoadCompositionSeries(series_, slots_, result_folder_, depth_files_);
    DrawSimulatedSeries();
}

void TFormGraph::LoadCompositionE15Series() {
    TakeCheckBoxStates();
    korvane::LoadCompositionE15Series(series_, slots_, result_folder_);
    DrawSimulatedSeries();
}

std::vector<const Series*> TFormGraph::AllSeries(int tab) const {
    std::vector<const Series*> all;
    for (int slot = 0; slot < kSlotCount; ++slot) all.push_back(&series_.element[slot][tab]);
    if (IsEnergyTab(tab)) {
        all.push_back(&series_.total[tab]);
        all.push_back(&series_.pileup[tab]);
        for (const Series& exp : exp_drawn_[tab]) all.push_back(&exp);
    }
    return all;
}

std::vector<const Series*> TFormGraph::ShownSeries(int tab) const {
    std::vector<const Series*> shown;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (element_series_[tab][slot]->IsVisible()) shown.push_back(&series_.element[slot][tab]);
    }
    if (IsEnergyTab(tab)) {
        if (total_series_[tab]->IsVisible()) shown.push_back(&series_.total[tab]);
        if (pileup_series_[tab]->IsVisible()) shown.push_back(&series_.pileup[tab]);
        for (int slot = 0; slot < kSlotCount; ++slot) {
            if (exp_series_[tab][slot]->IsVisible()) shown.push_back(&exp_drawn_[tab][slot]);
        }
    }
    return shown;
}

AxisLimits TFormGraph::Limits(int tab) const {
    const QCustomPlot& chart = *charts_[tab];
    return {chart.xAxis->range().lower, chart.xAxis->range().upper, chart.yAxis->range().lower,
            chart.yAxis->range().upper};
}

void TFormGraph::SetLimits(int tab, const AxisLimits& limits) {
    QCustomPlot& chart = *charts_[tab];
    // An empty range is no range: the axis keeps counting as unset.
    if (limits.bottom_min < limits.bottom_max) axes_set_[tab] = true;
    chart.xAxis->setRange(limits.bottom_min, limits.bottom_max);
    chart.yAxis->setRange(limits.left_min, limits.left_max);
    chart.replot();
}

void TFormGraph::ResetZoom(int tab) {
    if (tab < 0) {
        for (int each = 0; each < kTabCount; ++each) ResetZoom(each);
        return;
    }
    if (IsEnergyTab(tab)) {
        // Without a shown point the axes stay as they are.
        if (const std::optional<AxisLimits> limits =
                EnergyResetLimits(ShownSeries(tab), log_boxes_[tab]->isChecked()))
            SetLimits(tab, *limits);
    } else {
        SetLimits(tab, CompositionResetLimits(AllSeries(tab)));
    }
    zoom_history_[tab].Reset(Limits(tab));
}

void TFormGraph::ChartZoomEnded(int tab) {
    zoom_history_[tab].Zoomed(Limits(tab));
    zoomed_since_run_[tab] = true;
}

void TFormGraph::UndoZoomBtnClick() {
    const int tab = PageResults_->currentIndex();
    if (const std::optional<AxisLimits> limits = zoom_history_[tab].Undo()) SetLimits(tab, *limits);
    zoomed_since_run_[tab] = zoomed_since_run_[tab] && zoom_history_[tab].Position() > 0;
}

void TFormGraph::ZoomResetBtnClick() {
    const int tab = PageResults_->currentIndex();
    ResetZoom(tab);
    zoomed_since_run_[tab] = false;
}

void TFormGraph::ApplyLog(int energy_tab) {
    QCPAxis& axis = *charts_[energy_tab]->yAxis;
    const YieldAxisSwitch change = LogAxisSwitch(log_boxes_[energy_tab]->isChecked());
    if (change.logarithmic) {
        axis.setRangeLower(change.minimum);
        axis.setScaleType(QCPAxis::stLogarithmic);
        axis.setTicker(QSharedPointer<QCPAxisTickerLog>::create());
    } else {
        axis.setScaleType(QCPAxis::stLinear);
        axis.setTicker(QSharedPointer<QCPAxisTicker>::create());
        axis.setRangeLower(change.minimum);
    }
    charts_[energy_tab]->replot();
}

void TFormGraph::CB_logClick() {
    ApplyLog(EnergySpectra);
}

void TFormGraph::CB_log2Click() {
    ApplyLog(EnergySpectra2);
}

void TFormGraph::PointerSizeClick() {
    const int tab = PageResults_->currentIndex();
    const std::optional<int> size_px =
        PointerSizePixels(PointerSize_->ItemIndex(), static_cast<ResultsTab>(tab),
                          parameters_.Text(MainEdit::KeVPerChannel));
    if (!size_px) return;
    for (auto& series : exp_series_[tab]) series->SetPointStyle(*size_px);
    charts_[tab]->replot();
}

void TFormGraph::SetScaleMenuClick() {
    const int active_tab = PageResults_->currentIndex();
    if (scale_form_.exec() != QDialog::Accepted) return;
    WithValueMessages([this] {
        // Checked before anything is emptied, so a typing error loses nothing.
        (void)ScaleInForce();
        ClearSimulatedSeries();
        LoadEnergySeries();
        LoadDetailSeries();
        LoadCompositionSeries();
        LoadCompositionE15Series();
        emit MeasuredRedrawNeeded();
    });
    PageResults_->setCurrentIndex(active_tab);
}

// The simulated total (as drawn, on the chart's scale) and the first
// measured spectrum shown, at the energy.
SpectrumValues TFormGraph::SpectrumValuesAt(int tab, double energy_keV) const {
    SpectrumValues values;
    if (!IsEnergyTab(tab)) return values;
    values.simulated = ValueAt(series_.total[tab], energy_keV);
    for (int slot = 0; slot < kSlotCount && !values.measured; ++slot) {
        if (exp_series_[tab][slot]->IsVisible())
            values.measured = ValueAt(exp_drawn_[tab][slot], energy_keV);
    }
    return values;
}

void TFormGraph::ChartEngMouseMove(int tab, const QPointF& pixel) {
    if (PageResults_->currentIndex() != tab) return;
    emit ChartMouseMoved(tab, pixel);
    const QCustomPlot& chart = *charts_[tab];
    const double energy_keV = chart.xAxis->pixelToCoord(pixel.x());
    const std::optional<ReadOutLabels> labels =
        MouseReadOut(energy_keV, SpectrumValuesAt(tab, energy_keV), parameters_);
    if (!labels) return;
    Energy_->setText(QString::fromStdString(labels->energy));
    Yield_->setText(QString::fromStdString(labels->yield));
    if (labels->mass) Mass_->setText(QString::fromStdString(*labels->mass));
    if (labels->element) Elem_->setText(QString::fromStdString(*labels->element));
    if (labels->pseudo_sigma) PesudoSigma_->setText(QString::fromStdString(*labels->pseudo_sigma));
}

void TFormGraph::ShowExpPoints(int energy_tab, int slot, std::vector<SeriesPoint> points) {
    Series& drawn = exp_drawn_[energy_tab][slot];
    drawn.curves.clear();
    if (!points.empty()) drawn.curves.push_back(std::move(points));
    exp_series_[energy_tab][slot]->SetPoints(drawn);
    exp_series_[energy_tab][slot]->SetVisible(exp_boxes_[energy_tab][slot]->isChecked());
}

void TFormGraph::ClearExpPoints(int slot) {
    for (int tab = 0; tab < static_cast<int>(kEnergyTabCount); ++tab) {
        exp_drawn_[tab][slot] = Series{};
        exp_series_[tab][slot]->Clear();
        exp_series_[tab][slot]->SetVisible(false);
    }
}

void TFormGraph::ReplotChart(int tab) {
    charts_[tab]->replot();
}

ResultsTab TFormGraph::ActiveTab() const {
    return static_cast<ResultsTab>(PageResults_->currentIndex());
}

ResultsView TFormGraph::CurrentView() const {
    ResultsView view;
    view.folder = result_folder_;
    SetSimulatedView(view, slots_, series_);
    for (int tab = 0; tab < static_cast<int>(kEnergyTabCount); ++tab) {
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const QCheckBox& box = *exp_boxes_[tab][slot];
            view.experimental[slot][tab] = {.visible = !box.isHidden(),
                                            .checked = box.isChecked(),
                                            .has_points = !exp_series_[tab][slot]->IsEmpty()};
        }
    }
    return view;
}

void TFormGraph::ReadSettings(const SettingsDocument& document) {
    if (const SettingsLine* line = document.Last("Smoothing")) {
        const std::int64_t position = std::clamp<std::int64_t>(
            line->Integer(1), Smoothing_->minimum(), Smoothing_->maximum());
        Smoothing_->setValue(static_cast<int>(position));
    }
}

void TFormGraph::WriteSettings(SettingsTextWriter& writer) const {
    writer.Line("Smoothing", kGraphKeyWidth, {FormatInteger(Smoothing_->value())});
}

void TFormGraph::RegisterSettings(SettingsSections& sections) {
    sections.AddWriter(SettingsSlot::Smoothing,
                       [this](SettingsTextWriter& writer) { WriteSettings(writer); });
    sections.AddReader([this](const SettingsDocument& document) { ReadSettings(document); });
}

}  // namespace korvane
