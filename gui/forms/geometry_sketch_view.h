#pragma once

#include <QWidget>

// The scattering geometry as the main window sketches it: incident beam,
// sample turned by the incidence angle, exit beam. It shows the angles last
// given to it, so it changes only when the geometry is written.
namespace korvane {

class GeometrySketchView : public QWidget {
    Q_OBJECT

public:
    explicit GeometrySketchView(QWidget* parent = nullptr);

    void SetAngles(double theta1_deg, double theta2_deg);
    double Theta1_deg() const { return theta1_deg_; }
    double Theta2_deg() const { return theta2_deg_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double theta1_deg_ = 0.0;
    double theta2_deg_ = 0.0;
};

}  // namespace korvane
