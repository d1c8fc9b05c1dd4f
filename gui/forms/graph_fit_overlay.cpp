#include "gui/forms/graph_fit_overlay.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

namespace korvane {
namespace {

// Apart from the red of the simulated total.
const QColor kFitColour(255, 140, 0);
constexpr int kFitPenWidth_px = 2;
constexpr double kResidualPointSize_px = 3.0;
// The strip's height beside the spectrum's.
constexpr double kStripStretch = 0.3;
// The strip shows at least +-3 (three standard deviations).
constexpr double kSmallestResidualSpan = 3.0;
// Labelled ticks of the strip's axis, about.
constexpr int kResidualTicks = 3;
// Room above and below the largest residual.
constexpr double kResidualMargin = 1.1;

std::vector<SeriesPoint> PointsOf(const std::vector<QCPGraph*>& graphs) {
    std::vector<SeriesPoint> points;
    for (const QCPGraph* graph : graphs) {
        for (const QCPGraphData& point : *graph->data()) points.push_back({point.key, point.value});
    }
    return points;
}

}  // namespace

GraphFitOverlay::GraphFitOverlay(QCustomPlot& chart) : chart_(chart) {}

GraphFitOverlay::~GraphFitOverlay() = default;

void GraphFitOverlay::ShowCurves(const std::vector<fit::FitCurve>& curves,
                                 const YieldScale& scale) {
    RemoveCurves();
    for (const fit::FitCurve& curve : curves) {
        QCPGraph* graph = chart_.addGraph(chart_.xAxis, chart_.yAxis);
        graph->setPen(QPen(kFitColour, kFitPenWidth_px));
        graph->setName("Fit");
        if (!curves_.empty()) graph->removeFromLegend();
        for (std::size_t i = 0; i < curve.energies_keV.size(); ++i) {
            const double energy_keV = curve.energies_keV[i];
            graph->addData(energy_keV, scale.SimulatedYield(energy_keV, curve.simulated[i]));
        }
        curves_.push_back(graph);
    }
    chart_.replot();
}

void GraphFitOverlay::ShowResult(const std::vector<fit::FitCurve>& curves, const YieldScale& scale,
                                 double reduced_chi2) {
    RemoveStrip();
    ShowCurves(curves, scale);

    residual_rect_ = new QCPAxisRect(&chart_);
    chart_.plotLayout()->addElement(chart_.plotLayout()->rowCount(), 0, residual_rect_);
    chart_.plotLayout()->setRowStretchFactor(chart_.plotLayout()->rowCount() - 1, kStripStretch);
    auto* margins = new QCPMarginGroup(&chart_);
    chart_.axisRect()->setMarginGroup(QCP::msLeft | QCP::msRight, margins);
    residual_rect_->setMarginGroup(QCP::msLeft | QCP::msRight, margins);
    // The strip follows the spectrum's energy axis; a zoom is made on the
    // spectrum.
    residual_rect_->setRangeZoomAxes(QList<QCPAxis*>());
    residual_rect_->setRangeDragAxes(QList<QCPAxis*>());
    QCPAxis* bottom = residual_rect_->axis(QCPAxis::atBottom);
    QCPAxis* left = residual_rect_->axis(QCPAxis::atLeft);
    bottom->setLabel(chart_.xAxis->label());
    left->setLabel("Residual");
    left->grid()->setZeroLinePen(QPen(Qt::darkGray));
    left->ticker()->setTickCount(kResidualTicks);
    bottom->setRange(chart_.xAxis->range());
    QObject::connect(chart_.xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), bottom,
                     qOverload<const QCPRange&>(&QCPAxis::setRange));

    double largest = kSmallestResidualSpan;
    for (const fit::FitCurve& curve : curves) {
        QCPGraph* graph = chart_.addGraph(bottom, left);
        graph->removeFromLegend();
        graph->setLineStyle(QCPGraph::lsNone);
        graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, kFitColour, kFitColour,
                                               kResidualPointSize_px));
        for (std::size_t i = 0; i < curve.residuals.size(); ++i) {
            if (!curve.in_fit[i]) continue;
            graph->addData(curve.energies_keV[i], curve.residuals[i]);
            largest = std::max(largest, std::abs(curve.residuals[i]));
        }
        residuals_.push_back(graph);
    }
    left->setRange(-largest * kResidualMargin, largest * kResidualMargin);

    chi2_text_ = new QCPItemText(&chart_);
    chi2_text_->setClipAxisRect(chart_.axisRect());
    chi2_text_->position->setType(QCPItemPosition::ptAxisRectRatio);
    chi2_text_->position->setAxisRect(chart_.axisRect());
    // Top left, away from the legend.
    chi2_text_->position->setCoords(0.02, 0.04);
    chi2_text_->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
    chi2_text_->setText(
        QString::fromUtf8("reduced \u03c7\u00b2 = %1").arg(reduced_chi2, 0, 'f', 3));
    chart_.replot();
}

void GraphFitOverlay::Clear() {
    RemoveStrip();
    RemoveCurves();
    chart_.replot();
}

void GraphFitOverlay::RemoveCurves() {
    for (QCPGraph* graph : curves_) chart_.removeGraph(graph);
    curves_.clear();
}

void GraphFitOverlay::RemoveStrip() {
    for (QCPGraph* graph : residuals_) chart_.removeGraph(graph);
    residuals_.clear();
    if (chi2_text_) chart_.removeItem(chi2_text_);
    chi2_text_ = nullptr;
    if (!residual_rect_) return;
    QCPMarginGroup* margins = residual_rect_->marginGroup(QCP::msLeft);
    chart_.axisRect()->setMarginGroup(QCP::msLeft | QCP::msRight, nullptr);
    chart_.plotLayout()->remove(residual_rect_);
    chart_.plotLayout()->simplify();
    residual_rect_ = nullptr;
    delete margins;
}

std::vector<SeriesPoint> GraphFitOverlay::CurvePoints() const {
    return PointsOf(curves_);
}

std::vector<SeriesPoint> GraphFitOverlay::ResidualPoints() const {
    return PointsOf(residuals_);
}

QString GraphFitOverlay::Chi2Text() const {
    return chi2_text_ ? chi2_text_->text() : QString();
}

}  // namespace korvane
