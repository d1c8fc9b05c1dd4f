#include "gui/forms/Graph.h"

#include <qcustomplot.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "gui/forms/Debugmessage.h"
#include "gui/forms/Setscale.h"
#include "gui/forms/radio_group.h"

namespace korvane {

namespace {

// Element series and region markers, slot by slot.
const std::array<QColor, TFormGraph::kSlotCount> kLineColours = {
    QColor(0, 0, 255),   QColor(0, 255, 0),  QColor(255, 0, 255), QColor(0, 255, 255),
    QColor(255, 255, 0), QColor(127, 0, 0),  QColor(0, 0, 127),   QColor(0, 127, 0),
    QColor(127, 0, 127), QColor(127, 0, 127)};
// Experimental point series, slot by slot.
const std::array<QColor, TFormGraph::kSlotCount> kPointColours = {
    QColor(0, 0, 0),     QColor(255, 0, 0),   QColor(0, 0, 255),   QColor(0, 255, 0),
    QColor(255, 0, 255), QColor(0, 255, 255), QColor(255, 255, 0), QColor(127, 0, 0),
    QColor(0, 0, 127),   QColor(0, 127, 0)};

constexpr int kBoxLeftPx = 6;
constexpr int kElementBoxTopPx = 88;
constexpr int kExpBoxTopPx = 232;
constexpr int kBoxStepPx = 16;
constexpr int kCheckPanelWidthPx = 110;
constexpr int kCheckPanelHeightPx = kExpBoxTopPx + TFormGraph::kSlotCount * kBoxStepPx + 8;

constexpr double kCompositionMin = -0.01;  // atomic fraction
constexpr double kCompositionMax = 1.05;
constexpr double kCompositionStep = 0.1;
constexpr double kLinearYieldMin = -0.01;
constexpr double kLogYieldMin = 0.001;      // after a reset with "Log" checked
constexpr double kLogSwitchYieldMin = 0.1;  // when "Log" becomes checked
constexpr double kYieldHeadroom = 1.05;
constexpr int kDefaultPointSizePx = 2;
constexpr int kSmoothingMax = 50;
constexpr double kReadOutMinEnergyKev = 1.0;
constexpr double kReadOutMaxOfBeam = 1.1;

const QString kTotalTitle = "Total  ";
const QString kPileupTitle = "pileup";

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

struct DataExtent {
    bool any = false;
    double min_x = std::numeric_limits<double>::max();
    double max_x = std::numeric_limits<double>::lowest();
    double max_y = std::numeric_limits<double>::lowest();
};

DataExtent ExtentOf(const QCustomPlot& chart, bool shown_only) {
    DataExtent extent;
    for (int i = 0; i < chart.graphCount(); ++i) {
        const QCPGraph* graph = chart.graph(i);
        if (shown_only && !graph->visible()) continue;
        for (const auto& point : *graph->data()) {
            if (std::isnan(point.key) || std::isnan(point.value)) continue;
            extent.any = true;
            extent.min_x = std::min(extent.min_x, point.key);
            extent.max_x = std::max(extent.max_x, point.key);
            extent.max_y = std::max(extent.max_y, point.value);
        }
    }
    return extent;
}

}  // namespace

TFormGraph::TFormGraph(const GraphResultSource& results, TScaleForm& scale_form,
                       std::function<GraphMainValues()> main_values, QWidget* parent)
    : QMainWindow(parent),
      results_(results),
      scale_form_(scale_form),
      main_values_(std::move(main_values)) {
    setObjectName("FormGraph");
    setWindowTitle("Graph");

    auto* file_menu = menuBar()->addMenu("File");
    file_menu->addAction("Load");
    file_menu->addAction("Save Chart As...");
    file_menu->addAction("Save All to Dir");
    file_menu->addSeparator();
    file_menu->addAction("Print");
    menuBar()->addMenu("Edit")->addAction("Copy");
    auto* tools_menu = menuBar()->addMenu("Tools");
    tools_menu->addAction("Setting Exp. Data");
    auto* set_scale = tools_menu->addAction("Set Scale");
    set_scale->setObjectName("SetScaleMenu");
    connect(set_scale, &QAction::triggered, this, [this] { SetScaleMenuClick(); });
    tools_menu->addAction("Show Summation");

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
    if (IsEnergyTab(tab)) {
        connect(chart, &QCustomPlot::mouseMove, this,
                [this, tab](QMouseEvent* event) { ChartEngMouseMove(tab, event->position()); });
    } else {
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
            std::make_unique<GraphSlotSeries>(*chart, kLineColours[slot], 1);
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
        total_series_[tab] = std::make_unique<GraphSlotSeries>(*chart, Qt::red, 2);
        total_series_[tab]->SetTitle(kTotalTitle);
        pileup_series_[tab] = std::make_unique<GraphSlotSeries>(*chart, Qt::black, 1);
        pileup_series_[tab]->SetTitle(kPileupTitle);
        for (int slot = 0; slot < kSlotCount; ++slot) {
            auto* box = NewBox(panel, QString("CB_Exp%1_%2").arg(tab).arg(slot), "",
                               kExpBoxTopPx + kBoxStepPx * slot);
            box->hide();
            connect(box, &QCheckBox::clicked, this, [this] { RefreshSeries(); });
            exp_boxes_[tab][slot] = box;
            exp_series_[tab][slot] =
                std::make_unique<GraphSlotSeries>(*chart, kPointColours[slot], 1);
            exp_series_[tab][slot]->SetPointStyle(kDefaultPointSizePx);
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

    PointerSize_ = new RadioGroup("PointerSize", "PointerSize", {"1", "2", "3", "4"},
                                  RadioGroup::Direction::Horizontal, panel);
    PointerSize_->SetItemIndex(kDefaultPointSizePx - 1);
    connect(PointerSize_, &RadioGroup::ItemChosen, this, [this](int) { PointerSizeClick(); });

    Smoothing_ = new QScrollBar(Qt::Horizontal, panel);
    Smoothing_->setObjectName("Smoothing");
    Smoothing_->setRange(0, kSmoothingMax);

    auto* read_out = new QVBoxLayout;
    read_out->addLayout(first_line);
    read_out->addLayout(second_line);
    read_out->addLayout(third_line);
    auto* controls = new QHBoxLayout;
    controls->addWidget(undo);
    controls->addWidget(reset);
    controls->addWidget(PointerSize_);
    controls->addWidget(new QLabel("Smoothing", panel));
    controls->addWidget(Smoothing_, 1);
    auto* layout = new QVBoxLayout(panel);
    layout->addLayout(read_out);
    layout->addLayout(controls);
    return panel;
}

int TFormGraph::CountShownSlots() const {
    int shown = 0;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!element_boxes_[EnergySpectra][slot]->isHidden()) ++shown;
        if (!exp_boxes_[EnergySpectra][slot]->isHidden()) ++shown;
    }
    return shown;
}

void TFormGraph::ShowRunResults(const std::vector<std::string>& names,
                                const std::filesystem::path& result_folder) {
    const int shown_before = CountShownSlots();
    const int active_tab = PageResults_->currentIndex();
    result_folder_ = result_folder;
    SetElementNames(names);
    SetFileKeys(names);
    ClearSimulatedSeries();
    LoadCompositionSeries();
    LoadCompositionE15Series();
    LoadEnergySeries();
    LoadDetailSeries();
    if (shown_before > 1) {
        PageResults_->setCurrentIndex(active_tab);
    } else {
        ResetZoom(-1);
        PageResults_->setCurrentIndex(EnergySpectra2);
    }
    show();
}

void TFormGraph::SetElementNames(const std::vector<std::string>& names) {
    names_.assign(names.begin(),
                  names.begin() + std::min<std::ptrdiff_t>(names.size(), kSlotCount));
    for (int energy_tab : {EnergySpectra, EnergySpectra2}) {
        for (QCheckBox* box : {total_boxes_[energy_tab], pileup_boxes_[energy_tab]}) {
            box->setChecked(true);
            box->show();
        }
    }
    const int count = static_cast<int>(names_.size());
    for (int tab = 0; tab < kTabCount; ++tab) {
        for (int slot = 0; slot < kSlotCount; ++slot) {
            QCheckBox* box = element_boxes_[tab][slot];
            if (slot < count) {
                box->setText(QString::fromStdString(names_[slot]));
                box->setChecked(true);
                box->setEnabled(true);
                box->show();
            } else {
                box->setChecked(false);
                box->hide();
            }
        }
    }
}

void TFormGraph::SetFileKeys(const std::vector<std::string>& names) {
    const std::vector<std::string> keys = results_.FileKeys(names_);
    (void)names;
    for (int slot = 0; slot < kSlotCount; ++slot)
        file_keys_[slot] = slot < static_cast<int>(keys.size()) ? keys[slot] : std::string();
}

void TFormGraph::ClearSimulatedSeries() {
    for (auto& row : element_series_)
        for (auto& series : row) series->Clear();
    for (int energy_tab : {EnergySpectra, EnergySpectra2}) {
        total_series_[energy_tab]->Clear();
        pileup_series_[energy_tab]->Clear();
        const bool pileup_on = main_values_().pileup_on;
        pileup_boxes_[energy_tab]->setChecked(pileup_on);
        pileup_boxes_[energy_tab]->setVisible(pileup_on);
    }
}

void TFormGraph::RefreshSeries() {
    LoadEnergySeries();
    LoadDetailSeries();
    LoadCompositionSeries();
    LoadCompositionE15Series();
}

void TFormGraph::LoadInto(GraphSlotSeries& series, GraphResultFile file, const std::string& key,
                          GraphSlotSeries::Blocks blocks, bool scaled) {
    GraphSeriesData data = results_.Load(result_folder_, file, key);
    if (scaled) {
        const ScaleMarker marker = scale_form_.Marker(main_values_().beam_energy_kev);
        for (auto& block : data.blocks)
            for (auto& point : block)
                if (point.x <= marker.energy_position_kev) point.y *= marker.factor;
    }
    series.SetPoints(data, blocks);
}

void TFormGraph::LoadEnergyChart(int tab, GraphResultFile element_file,
                                 GraphSlotSeries::Blocks blocks) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        GraphSlotSeries& series = *element_series_[tab][slot];
        if (!element_boxes_[tab][slot]->isChecked() || slot >= static_cast<int>(names_.size())) {
            series.SetVisible(false);
            continue;
        }
        if (series.IsEmpty()) LoadInto(series, element_file, file_keys_[slot], blocks, true);
        series.SetTitle(QString::fromStdString(names_[slot].substr(0, 2)));
        series.SetVisible(true);
    }
    const auto load_total = [&](QCheckBox& box, GraphSlotSeries& series, GraphResultFile file) {
        if (!box.isChecked()) {
            series.SetVisible(false);
            return;
        }
        if (series.IsEmpty()) LoadInto(series, file, {}, GraphSlotSeries::Blocks::Joined, true);
        series.SetVisible(true);
    };
    load_total(*total_boxes_[tab], *total_series_[tab], GraphResultFile::TotalEnergy);
    load_total(*pileup_boxes_[tab], *pileup_series_[tab], GraphResultFile::PileupEnergy);
    for (int slot = 0; slot < kSlotCount; ++slot)
        exp_series_[tab][slot]->SetVisible(exp_boxes_[tab][slot]->isChecked());
    charts_[tab]->replot();
}

void TFormGraph::LoadEnergySeries() {
    LoadEnergyChart(EnergySpectra, GraphResultFile::ElementEnergy, GraphSlotSeries::Blocks::Joined);
}

void TFormGraph::LoadDetailSeries() {
    LoadEnergyChart(EnergySpectra2, GraphResultFile::ElementLayerEnergy,
                    GraphSlotSeries::Blocks::Separate);
}

void TFormGraph::LoadCompositionChart(int tab, GraphResultFile element_file,
                                      const char* extension) {
    QCustomPlot& chart = *charts_[tab];
    for (int slot = 0; slot < kSlotCount; ++slot) {
        GraphSlotSeries& series = *element_series_[tab][slot];
        if (!element_boxes_[tab][slot]->isChecked() || slot >= static_cast<int>(names_.size())) {
            series.SetVisible(false);
            continue;
        }
        if (series.IsEmpty()) {
            if (debug_messages_ != nullptr) {
                const auto path = result_folder_ / (file_keys_[slot] + extension);
                debug_messages_->Append(QString::fromStdString(path.string()));
            }
            LoadInto(series, element_file, file_keys_[slot], GraphSlotSeries::Blocks::Joined,
                     false);
        }
        series.SetTitle(QString::fromStdString(names_[slot].substr(0, 2)));
        series.SetPenWidth(2);
        series.SetVisible(true);
        // Until the depth axis has been given a range, it follows the data.
        if (!axes_set_[tab]) {
            const DataExtent extent = ExtentOf(chart, false);
            if (extent.any && extent.max_x > 0) SetRanges(tab, 0, extent.max_x, 0, kCompositionMax);
        }
    }
    chart.replot();
}

void TFormGraph::LoadCompositionSeries() {
    LoadCompositionChart(DepthComposition, GraphResultFile::ElementDepthAngstrom, ".pdepA");
}

void TFormGraph::LoadCompositionE15Series() {
    LoadCompositionChart(DepthE15, GraphResultFile::ElementDepthAreal, ".pdep");
}

void TFormGraph::SetRanges(int tab, double bottom_min, double bottom_max, double left_min,
                           double left_max) {
    QCustomPlot& chart = *charts_[tab];
    axes_set_[tab] = true;
    chart.xAxis->setRange(bottom_min, bottom_max);
    chart.yAxis->setRange(left_min, left_max);
    chart.replot();
}

void TFormGraph::ResetZoom(int tab) {
    if (tab < 0) {
        for (int each = 0; each < kTabCount; ++each) ResetZoom(each);
        return;
    }
    QCustomPlot& chart = *charts_[tab];
    if (IsEnergyTab(tab)) {
        const DataExtent extent = ExtentOf(chart, true);
        const double y_min = log_boxes_[tab]->isChecked() ? kLogYieldMin : kLinearYieldMin;
        if (extent.any) {
            SetRanges(tab, extent.min_x, extent.max_x, y_min,
                      extent.max_y * kYieldHeadroom * kYieldHeadroom);
        } else {
            chart.yAxis->setRangeLower(y_min);
            chart.replot();
        }
    } else {
        const DataExtent extent = ExtentOf(chart, false);
        SetRanges(tab, 0, extent.any ? extent.max_x : 0, kCompositionMin, kCompositionMax);
    }
    zoom_history_[tab].Reset(chart.xAxis->range().lower, chart.xAxis->range().upper,
                             chart.yAxis->range().lower, chart.yAxis->range().upper);
}

void TFormGraph::ChartZoomEnded(int tab) {
    const QCustomPlot& chart = *charts_[tab];
    zoom_history_[tab].Record(chart.xAxis->range().lower, chart.xAxis->range().upper,
                              chart.yAxis->range().lower, chart.yAxis->range().upper);
}

void TFormGraph::UndoZoomBtnClick() {
    const int tab = PageResults_->currentIndex();
    GraphZoomHistory& history = zoom_history_[tab];
    if (!history.Undo()) return;
    const GraphAxisLimits& limits = history.Current();
    SetRanges(tab, limits.bottom_min, limits.bottom_max, limits.left_min, limits.left_max);
}

void TFormGraph::ZoomResetBtnClick() {
    ResetZoom(PageResults_->currentIndex());
}

void TFormGraph::ApplyLog(int energy_tab) {
    QCPAxis& axis = *charts_[energy_tab]->yAxis;
    if (log_boxes_[energy_tab]->isChecked()) {
        axis.setRangeLower(kLogSwitchYieldMin);
        axis.setScaleType(QCPAxis::stLogarithmic);
        axis.setTicker(QSharedPointer<QCPAxisTickerLog>::create());
    } else {
        axis.setScaleType(QCPAxis::stLinear);
        axis.setTicker(QSharedPointer<QCPAxisTicker>::create());
        axis.setRangeLower(0);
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
    if (main_values_().kev_per_channel == 0) return;
    const int tab = PageResults_->currentIndex();
    if (!IsEnergyTab(tab)) return;
    const double size_px = PointerSize_->ItemIndex() + 2;
    for (auto& series : exp_series_[tab]) series->SetPointStyle(size_px);
    charts_[tab]->replot();
}

void TFormGraph::SetScaleMenuClick() {
    const int active_tab = PageResults_->currentIndex();
    if (scale_form_.exec() != QDialog::Accepted) return;
    try {
        ClearSimulatedSeries();
        LoadEnergySeries();
        LoadDetailSeries();
        LoadCompositionSeries();
        LoadCompositionE15Series();
    } catch (const std::exception& error) {
        QMessageBox::critical(this, "Graph", QString::fromStdString(error.what()));
    }
    PageResults_->setCurrentIndex(active_tab);
}

void TFormGraph::ChartEngMouseMove(int tab, const QPointF& pixel) {
    if (PageResults_->currentIndex() != tab) return;
    const QCustomPlot& chart = *charts_[tab];
    const double energy_kev = chart.xAxis->pixelToCoord(pixel.x());
    const double beam_kev = main_values_().beam_energy_kev;
    if (!(energy_kev > kReadOutMinEnergyKev && energy_kev < kReadOutMaxOfBeam * beam_kev)) return;
    Energy_->setText(QString::number(energy_kev, 'f', 3));
    Yield_->setText(QString::number(chart.yAxis->pixelToCoord(pixel.y()), 'f', 3));
}

}  // namespace korvane
