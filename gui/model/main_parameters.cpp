#include "gui/model/main_parameters.h"

namespace korvane {

MainParameters InitialMainParameters() {
    MainParameters parameters;
    auto set = [&parameters](MainEdit edit, std::string_view text) {
        parameters.Text(edit) = std::string(text);
    };
    set(MainEdit::Z1Number, kProtonZ1);
    set(MainEdit::Z1Mass, kProtonMass_u);
    set(MainEdit::Energy, "100.0");
    set(MainEdit::Theta1, "0.0");
    set(MainEdit::Theta2, "54.74");
    set(MainEdit::ScatteringAngle, "125.26");
    set(MainEdit::KeVPerChannel, "0.04");
    set(MainEdit::OffsetChannel, "0");
    set(MainEdit::SystemResolution, "13.0");
    set(MainEdit::MeisResolution, "0.001");
    set(MainEdit::BohrRatio, "0.5");
    set(MainEdit::LindhardSharffRatio, "1.0");
    set(MainEdit::EmgRatio, "1.0");
    set(MainEdit::TotalCurrent, "1.0");
    set(MainEdit::SolidAngle, "0.764");
    set(MainEdit::LengthSample2Detector, "176");
    set(MainEdit::DetectorDiameter, "19.5");
    set(MainEdit::EditFraction, "0.7");
    set(MainEdit::DetecEfficiency, "0.44");
    set(MainEdit::PileupFraction, "2.3");
    set(MainEdit::Note, "");
    return parameters;
}

}  // namespace korvane
