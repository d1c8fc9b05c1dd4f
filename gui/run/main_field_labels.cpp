#include "gui/run/main_field_labels.h"

namespace korvane {

std::string_view FieldLabel(MainEdit edit) {
    switch (edit) {
        case MainEdit::Z1Number:
            return "Z1";
        case MainEdit::Z1Mass:
            return "ion Mass";
        case MainEdit::Energy:
            return "Incident Energy";
        case MainEdit::Theta1:
            return "Incident Angle";
        case MainEdit::Theta2:
            return "Exit Angle";
        case MainEdit::ScatteringAngle:
            return "Scattering Angle";
        case MainEdit::KeVPerChannel:
            return "keV/Channel";
        case MainEdit::OffsetChannel:
            return "Offset Channel";
        case MainEdit::SystemResolution:
            return "System Energy Resolution";
        case MainEdit::MeisResolution:
            return "dE/E (MEIS resolution)";
        case MainEdit::BohrRatio:
            return "Bohr straggling ratio";
        case MainEdit::LindhardSharffRatio:
            return "Lindhard Sharff straggling ratio";
        case MainEdit::EmgRatio:
            return "EMG ratio";
        case MainEdit::TotalCurrent:
            return "dose Q";
        case MainEdit::SolidAngle:
            return "Solid Angle";
        case MainEdit::LengthSample2Detector:
            return "sample to detector length";
        case MainEdit::DetectorDiameter:
            return "detector Diameter";
        case MainEdit::EditFraction:
            return "Ion Fraction F";
        case MainEdit::DetecEfficiency:
            return "Detection Efficiency";
        case MainEdit::PileupFraction:
            return "pileup fraction";
        case MainEdit::Note:
            return "Note";
    }
    return "value";
}

}  // namespace korvane
