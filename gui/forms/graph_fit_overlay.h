#pragma once

#include <QString>
#include <vector>

#include "fit/fit_session.h"
#include "gui/results/series.h"
#include "gui/results/yield_scale.h"

class QCustomPlot;
class QCPAxisRect;
class QCPGraph;
class QCPItemText;

// A fit drawn on the results window's energy chart: the simulated counts of
// every fitted spectrum over its measured points, and after the fit a strip
// under the spectrum with the residual (measured - simulated) /
// sqrt(max(measured, 1)) of every point in the fit and the reduced
// chi-square written in the chart.
namespace korvane {

class GraphFitOverlay {
public:
    explicit GraphFitOverlay(QCustomPlot& chart);
    ~GraphFitOverlay();
    GraphFitOverlay(const GraphFitOverlay&) = delete;
    GraphFitOverlay& operator=(const GraphFitOverlay&) = delete;

    // The simulated curves at the fit's current values (redrawn while it
    // improves); the yields scaled as the chart's simulated series are.
    void ShowCurves(const std::vector<fit::FitCurve>& curves, const YieldScale& scale);
    // The finished fit: curves, residual strip and reduced chi-square.
    void ShowResult(const std::vector<fit::FitCurve>& curves, const YieldScale& scale,
                    double reduced_chi2);
    // Everything of the fit leaves the chart.
    void Clear();

    // What is drawn, for the program's tests.
    std::vector<SeriesPoint> CurvePoints() const;
    std::vector<SeriesPoint> ResidualPoints() const;
    bool HasResidualStrip() const { return residual_rect_ != nullptr; }
    QString Chi2Text() const;

private:
    void RemoveCurves();
    void RemoveStrip();

    QCustomPlot& chart_;
    std::vector<QCPGraph*> curves_;  // one per spectrum, on the spectrum's axes
    QCPAxisRect* residual_rect_ = nullptr;
    std::vector<QCPGraph*> residuals_;  // one per spectrum, in the strip
    QCPItemText* chi2_text_ = nullptr;
};

}  // namespace korvane
